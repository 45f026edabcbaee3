#include "core/savedata/cSaveDataComponent_Stats.h"

#include "core/Main.h"

cSaveDataStats* Main::SaveDataStats()
{
    return SaveDataComponentStats != nullptr ? &SaveDataComponentStats->GetSaveData() : nullptr;
}

void cSaveDataComponent_Stats::Awake()
{
    Main::SaveDataComponentStats = this;
}

void cSaveDataComponent_Stats::AfterLoad()
{
    m_SaveData.FixSaveData();
    m_SaveData.ResetThisSessionStats();
}

void cSaveDataComponent_Stats::BeforeDelete()
{
    m_SaveData.ResetToDefault();
}

void cSaveDataComponent_Stats::AfterDelete()
{
    // There is no social-play player, so nothing else is reset.
}
