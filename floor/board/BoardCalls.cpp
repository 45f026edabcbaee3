/*
 * Looks up the manager or record afresh on each call and forwards to it; a request made while it
 * is missing is dropped, not kept for later.
 */
#include "floor/board/BoardCalls.h"

#include "core/Main.h"

namespace BoardCalls
{
void Haptic(cHapticFeedbackManager::eHapticType type)
{
    if (Main::HapticManager != nullptr)
        Main::HapticManager->TriggerHaptic(type);
}

void Sound(cAudioManager::eSound sound)
{
    if (Main::AudioManager != nullptr)
        Main::AudioManager->TryPlaySound(sound);
}

void Stat(cSaveDataStats::eStats stat, int amount)
{
    if (cSaveDataStats* stats = Main::SaveDataStats())
        stats->IncreaseStat(stat, static_cast<std::int32_t>(amount), true);
}
} // namespace BoardCalls
