#include "core/savedata/cSaveDataComponent_Player.h"

#include "core/Main.h"
#include "core/currency/cCurrencyManager.h"
#include "engine/Settings.h"
#include "services/analytics/cAnalyticsManager.h"

cSaveDataPlayer* Main::SaveDataPlayer()
{
    return SaveDataComponentPlayer == nullptr ? nullptr : &SaveDataComponentPlayer->GetSaveData();
}

void cSaveDataComponent_Player::Awake()
{
    Main::SaveDataComponentPlayer = this;
}

void cSaveDataComponent_Player::BeforeSave()
{
    // The balances and the pending offline earning, from the currency manager.
    if (Main::CurrencyManager != nullptr)
    {
        Main::CurrencyManager->WriteToSaveData(m_SaveData);
    }
    // The in-game play time, from the analytics manager that counts it (once it has read the saved
    // one, so a save before its first frame keeps the record's).
    const cAnalyticsManager* analytics = cAnalyticsManager::Current();
    if (analytics != nullptr && analytics->HasLoadedTotalTimePlayed())
    {
        m_SaveData.SetTotalTimePlayed(analytics->TotalTimePlayedSeconds());
    }
}

void cSaveDataComponent_Player::AfterLoad()
{
    m_SaveData.FixSaveData(AppVersion());
}

void cSaveDataComponent_Player::FileNotFound()
{
    m_SaveData.m_bUpdatedVersionTutorial = true;
}

void cSaveDataComponent_Player::BeforeDelete()
{
    ResetData();
}

void cSaveDataComponent_Player::ResetData()
{
    m_SaveData.ResetToDefault();
}

std::string cSaveDataComponent_Player::AppVersion()
{
    return Settings::Get(APP_VERSION_SETTING, DEFAULT_APP_VERSION);
}
