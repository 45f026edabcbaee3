/*
 * Ties the statistics record to the save cycle: it is repaired and its session counters are
 * cleared after a load, and it is reset before its file is deleted.
 */
#include "core/savedata/cSaveDataComponent_Stats.h"

#include "core/Main.h"
#include "services/social/SocialPlay.h"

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
    // The local player's social-play scores go with the statistics.
    if (AbstractSocialPlayManager* social = SocialPlay::Manager())
    {
        // Without a manager or a local player there are no scores to reset.
        if (SocialPlayer* me = social->Me())
        {
            me->ResetAllData();
        }
    }
}
