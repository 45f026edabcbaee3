#pragma once
// The `play` player's mission moves: when a mission's reward is ready it opens the missions page
// from the main view, picks the tab that has something to collect, presses the ready card's collect
// button (and the daily reward panel's), and leaves the page when nothing is left. Every press goes
// through the real input path.

#include "app/play/ScreenPoints.h"
#include "engine/Math.h"

#include <functional>

namespace PlayMissions
{
// One move towards collecting a finished mission; false (nothing pressed) when there is none to
// make. A press of a card's or the reward panel's collect button adds one to collected.
bool CollectFinished(const std::function<void(const Vec2&)>& tap, ScreenPoints::ButtonFinder& buttons,
                     int& collected);
} // namespace PlayMissions
