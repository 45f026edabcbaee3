#pragma once
// The board's small calls into the interface and the records: each is a no-op while its manager or
// record does not exist yet (tests that build only part of the game, the first frames).

#include "core/savedata/cSaveDataStats.h"
#include "interface/audio/cAudioManager.h"
#include "interface/presentation/cHapticFeedbackManager.h"

namespace BoardCalls
{
void Haptic(cHapticFeedbackManager::eHapticType type);
// cAudioManager::TryPlaySound with the board's usual arguments (no delay, duplicates allowed,
// reverb bypassed, pitch 1, no volume factor, no fade-in).
void Sound(cAudioManager::eSound sound);
// Adds to a statistic in both counters.
void Stat(cSaveDataStats::eStats stat, int amount = 1);
} // namespace BoardCalls
