#pragma once
// The save component of the statistics record (Main.SaveDataComponentStats; the record through
// Main::SaveDataStats()). The session counters start at 0 on every run: a loaded record has its
// session array cleared after the load.

#include "core/savedata/cSaveDataComponent.h"
#include "core/savedata/cSaveDataStats.h"

class cSaveDataComponent_Stats : public cSaveDataComponentOf<cSaveDataStats>
{
public:
    using cSaveDataStats = ::cSaveDataStats;
    using eStats = cSaveDataStats::eStats;
    using eStatType = cSaveDataStats::eStatType;

    // Registers in Main.
    void Awake() override;
    void BeforeSave() override {}
    // Repairs the loaded record and clears its session counters.
    void AfterLoad() override;
    // Back to an all-zero record.
    void BeforeDelete() override;
    void AfterDelete() override;
};
