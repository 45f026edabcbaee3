/*
 * Drives the game's resume, frame and save steps through three lists of registered components.
 * Resuming turns the gap between the record's stamp and the clock into seconds for the resume
 * list. Saving lets the save components write their state, stamps the record and then hands over
 * to the save data manager. Both kinds of save go through PrepareSave, so either one restarts the
 * autosave interval.
 */
#include "core/cTimeManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/savedata/cSaveDataManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "features/shop/cStoreManager.h"
#include "floor/board/cInputManager.h"
#include "floor/board/cMergeItemsManager.h"

#include <cmath>

void cTimeManager::Awake()
{
    if (cSaveDataPlayer* record = Main::SaveDataPlayer())
    {
        record->CreateFirstSessionTimeStamp();
    }
    Main::TimeManager = this;
    cEventManager::OnXPLevelChanged.Add(this, &cTimeManager::SaveGameInBackground);
    cEventManager::OnNewTierUnlocked.Add(this, &cTimeManager::SaveGameInBackground);
    m_bStarted = false;
}

void cTimeManager::OnDestroy()
{
    cEventManager::OnXPLevelChanged.Remove(this, &cTimeManager::SaveGameInBackground);
    cEventManager::OnNewTierUnlocked.Remove(this, &cTimeManager::SaveGameInBackground);
    if (Main::TimeManager == this)
    {
        Main::TimeManager = nullptr;
    }
}

void cTimeManager::RegisterResumeComponent(IResumeComponent* component)
{
    // Null is ignored, but duplicates are not filtered: a component registered twice is called
    // twice.
    if (component != nullptr)
    {
        m_ResumeComponents.push_back(component);
    }
}

void cTimeManager::RegisterUpdateComponent(IUpdateComponent* component)
{
    if (component != nullptr)
    {
        m_UpdateComponents.push_back(component);
    }
}

void cTimeManager::RegisterSaveComponent(ISaveComponent* component)
{
    if (component != nullptr)
    {
        m_SaveComponents.push_back(component);
    }
}

void cTimeManager::StartGame()
{
    m_bStarted = true;
    ResumeGame();
}

void cTimeManager::ResumeGame()
{
    cSaveDataPlayer* record = Main::SaveDataPlayer();
    if (record == nullptr)
    {
        Log::Error("cTimeManager.ResumeGame: there is no player record; no time away is handed over");
        return;
    }
    if (record->GetTimeStamp() == 0)
    {
        record->CreateTimeStamp();
    }
    const DateTime stamped = cSaveDataPlayer::ReadStamp(record->GetTimeStamp());
    ProcessResume(Clock::Now().SecondsSince(stamped));
}

void cTimeManager::ProcessResume(double seconds)
{
    // NaN compares false with everything, so the sign test alone would let it through to the
    // components; the finite test catches it.
    if (!std::isfinite(seconds) || seconds < 0.0)
    {
        // The device clock was set back past the last save: no time has been away.
        Log::Warning("cTimeManager: the clock reads {} seconds since the last save; handing over 0", seconds);
        seconds = 0.0;
    }
    for (IResumeComponent* component : m_ResumeComponents)
    {
        component->ResumeGame(static_cast<float>(seconds));
    }
}

void cTimeManager::PrepareSave()
{
    // Reset here rather than in LateUpdate, so that other saves count too: after a level-up save 7
    // seconds into the default interval, the next timed save is a full 10 seconds away.
    m_fSaveTimer = 0.0f;
    for (ISaveComponent* component : m_SaveComponents)
    {
        component->SaveGame();
    }
    if (cSaveDataPlayer* record = Main::SaveDataPlayer())
    {
        // Stamped after the components have run and before the files are written, so that the
        // stamp is saved together with the state it belongs to and the next resume counts from it.
        record->CreateTimeStamp();
    }
}

void cTimeManager::SaveGame()
{
    PrepareSave();
    if (Main::SaveDataManager != nullptr)
    {
        Main::SaveDataManager->SaveGame();
    }
}

void cTimeManager::SaveGameInBackground()
{
    PrepareSave();
    if (Main::SaveDataManager != nullptr)
    {
        Main::SaveDataManager->SaveGameInBackground();
    }
}

void cTimeManager::Update()
{
    if (!m_bStarted)
    {
        return;
    }
    // The multiplier scales only what the update components receive; the save timer in LateUpdate
    // runs on the plain frame time.
    const float dt = Time::DeltaTime() * m_TimeMultiplier;
    for (IUpdateComponent* component : m_UpdateComponents)
    {
        component->UpdateGame(dt);
    }
    if (m_SaveDirty)
    {
        // Cleared before the save, so that a mark made by a save component while it runs survives
        // and brings another save on the next frame.
        m_SaveDirty = false;
        SaveGameInBackground();
    }
}

void cTimeManager::LateUpdate()
{
    if (!m_bStarted)
    {
        return;
    }
    m_fSaveTimer += Time::DeltaTime();
    // Until the board has loaded the timer keeps growing; the save then comes at the first end of
    // frame after loading.
    if (m_fSaveTimer >= m_SaveInterval && Main::MergeItemsManager != nullptr &&
        Main::MergeItemsManager->m_bLoaded)
    {
        SaveGameInBackground();
    }
}

void cTimeManager::OnApplicationPause(bool paused)
{
    // While the advert blocker is active a return is handled like a pause: the save stamps the
    // record anew, so the time up to this point is not handed to the resume components.
    const bool advertOnScreen =
        Main::InputManager != nullptr &&
        Main::InputManager->IsInputBlockerActive(cInputManager::InputBlocker::AdFramework);
    if (paused || advertOnScreen)
    {
        SaveGame();
        return;
    }
    m_fSaveTimer = 0.0f;
    // Before StartGame nothing is handed over here: StartGame makes its own ResumeGame call, and
    // the same span would otherwise be counted twice.
    if (m_bStarted)
    {
        ResumeGame();
    }
}

void cTimeManager::OnApplicationQuit()
{
    // The shop's running offer timers go into the player record first (the customers' open
    // requests join the save with the customers).
    if (Main::StoreManager != nullptr)
    {
        if (cSaveDataPlayer* player = Main::SaveDataPlayer())
        {
            player->SetShopVideoTimeRemaining(Main::StoreManager->GetItemVideoTimeRemaining());
            player->SetShopUpgradeChanceTimeRemaining(Main::StoreManager->GetUpgradeChanceTimeRemaining());
        }
    }
    SaveGame();
    // The last save of the run: should it fail, the player must hear of it now.
    if (Main::SaveDataManager != nullptr && Main::SaveDataManager->LastSaveFailed())
    {
        Main::SaveDataManager->ReportSaveFailedAtQuit();
    }
}
