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
    // The social-play player's synchronised data is cleared here too once social play joins the
    // game; until then there is nothing else to reset.
}
