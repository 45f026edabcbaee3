#include "core/savedata/cSaveDataComponent_Player.h"

#include "core/Main.h"
#include "core/currency/cCurrencyManager.h"
#include "engine/Settings.h"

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
    // The play time is not copied in (there is no analytics): the record keeps what was set through
    // its own accessors.
}

void cSaveDataComponent_Player::AfterLoad()
{
    m_SaveData.FixSaveData(AppVersion());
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
