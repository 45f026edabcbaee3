#pragma once
// The simple player's moves for the prize wheel and the balloon: it spins the wheel's free (video)
// spins while any are left and a video is loaded, leaves the wheel page when it has nothing to spin,
// pops a balloon flying over the main view, and on the balloon page takes the boxes when the gems
// cover them (else it closes the page). Every move is a tap through the real input path.

#include "app/play/ScreenPoints.h"
#include "engine/Math.h"

#include <functional>

namespace PlayWheel
{
using TapFn = std::function<void(const Vec2& point)>;

// One wheel move; true when it tapped. `spins` counts the free spins started.
bool SpinFreeWheel(const TapFn& tap, ScreenPoints::ButtonFinder& buttons, int& spins);
// One balloon move; true when it tapped. `popped` counts the balloons popped.
bool PopBalloon(const TapFn& tap, ScreenPoints::ButtonFinder& buttons, int& popped);
} // namespace PlayWheel
