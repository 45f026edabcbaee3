/*
 * Moves the saved free-coins threshold between three tuned values and compares the saved game
 * count with it. UpdateTweakables copies the values from the tweakables manager, Start seeds a
 * record that has no threshold, and LeavePopup and WatchedVideo both go through
 * CalculateThreshold. The current threshold lives in the player record; this object holds just the
 * tuned values.
 */
#include "features/rewards/cFreeCoinsManager.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/cTweakablesManager.h"
#include "core/savedata/cSaveDataPlayer.h"

void cFreeCoinsManager::Awake()
{
    Main::FreeCoinsManager = this;
    RegisterForTweakablesUpdate();
}

void cFreeCoinsManager::Start()
{
    cSaveDataPlayer* record = Main::SaveDataPlayer();
    // -1 marks a record without a threshold; any other saved value is kept, so a restart does not
    // reset the offer's progress.
    if (record != nullptr && record->GetFreeCoinsThreshold() == -1)
    {
        record->SetFreeCoinsThreshold(m_FirstThreshold);
    }
}

void cFreeCoinsManager::OnDestroy()
{
    if (Main::TweakablesManager != nullptr)
    {
        Main::TweakablesManager->UnregisterForTweakablesUpdate(this);
    }
    if (Main::FreeCoinsManager == this)
    {
        Main::FreeCoinsManager = nullptr;
    }
}

void cFreeCoinsManager::RegisterForTweakablesUpdate()
{
    if (Main::TweakablesManager != nullptr)
    {
        Main::TweakablesManager->RegisterForTweakablesUpdate(this);
    }
}

void cFreeCoinsManager::UpdateTweakables()
{
    const cTweakablesManager* tweakables = Main::TweakablesManager;
    if (tweakables == nullptr)
    {
        return;
    }
    m_FirstThreshold = tweakables->m_FreeCoinsFirstThreshold;
    m_WatchedOneVideoThreshold = tweakables->m_FreeCoinsWatchedOneVideoThreshold;
    m_ContinuingThreshold = tweakables->m_FreeCoinsContinuingThreshold;
}

void cFreeCoinsManager::CalculateThreshold(bool bVideoWatched)
{
    cSaveDataPlayer* record = Main::SaveDataPlayer();
    if (record == nullptr)
    {
        return;
    }
    if (!bVideoWatched)
    {
        record->SetFreeCoinsThreshold(m_FirstThreshold);
        return;
    }
    // The step is read from the saved value, since no count of videos is kept: with the default
    // values a saved 8 becomes 3, and a saved 3 becomes 8.
    record->SetFreeCoinsThreshold(record->GetFreeCoinsThreshold() == m_FirstThreshold
                                      ? m_WatchedOneVideoThreshold
                                      : m_ContinuingThreshold);
}

bool cFreeCoinsManager::CanShowFreeCoins() const
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    return record != nullptr && record->GetFreeCoinsGameCount() >= record->GetFreeCoinsThreshold();
}

void cFreeCoinsManager::LeavePopup()
{
    CalculateThreshold(false);
    if (Main::GameManager != nullptr)
    {
        Main::GameManager->StartState(cGameManager::eState::TITLE_SCREEN);
    }
}

void cFreeCoinsManager::WatchedVideo()
{
    CalculateThreshold(true);
}
