/*
 * Keeps platform achievement progress as percentages and forwards changes to the game services.
 * SetAchievementProgress writes the record and raises a flag per achievement; SubmitAchievements
 * gathers the flagged values into one batch, lowers their flags and sends it. The routine begun in
 * Start makes the same call at the end of a frame when one was requested, so the immediate and the
 * deferred path share the flags and the request.
 */
#include "core/savedata/cSaveDataComponent_Achievements.h"

#include "core/Main.h"
#include "services/social/GameServices.h"

#include <cmath>

cSaveDataAchievements* Main::SaveDataAchievements()
{
    return SaveDataComponentAchievements != nullptr ? &SaveDataComponentAchievements->GetSaveData() : nullptr;
}

namespace
{
// GetName looks names up by position, so the order must follow eAchievements.
constexpr std::array<const char*, cSaveDataComponent_Achievements::cAchievements::NumAchievements> NAMES = {
    "REACH_LEVEL_10", "REACH_LEVEL_25",      "REACH_LEVEL_50",   "UNLOCK_TIER_12", "UNLOCK_TIER_40",
    "VIP_SERVED",     "SERVE_200_CUSTOMERS", "MERGE_1337_CAKES", "TAP_9001_TIMES", "GET_5000_LIKES",
};
} // namespace

const char* cSaveDataComponent_Achievements::cAchievements::GetName(int index)
{
    if (index < 0 || index >= NumAchievements)
    {
        return "";
    }
    return NAMES[static_cast<std::size_t>(index)];
}

void cSaveDataComponent_Achievements::Awake()
{
    Main::SaveDataComponentAchievements = this;
    m_bAchievementChanged.fill(false);
    Load();
}

void cSaveDataComponent_Achievements::Start()
{
    StartRoutine(SubmitAtEndOfEachFrame());
}

Routine cSaveDataComponent_Achievements::SubmitAtEndOfEachFrame()
{
    for (;;)
    {
        co_await EndOfFrame{};
        if (m_bSubmitAchievementAtEndOfFrame)
        {
            SubmitAchievements();
        }
    }
}

bool cSaveDataComponent_Achievements::SetAchievementProgress(int index, float progress, bool forceSubmit)
{
    if (index < 0 || index >= cAchievements::NumAchievements)
    {
        return false;
    }
    float percent = progress * 100.0f;
    // NaN fails both range checks below and differs even from itself, so it would be stored and
    // count as a change on every call.
    if (std::isnan(percent))
    {
        percent = 0.0f;
    }
    // A progress of 0.5 gives 50; 1.7 gives 170 and is cut to 100.
    if (percent > 100.0f)
    {
        percent = 100.0f;
    }
    if (percent <= 0.0f)
    {
        percent = 0.0f;
    }
    float& stored = m_SaveData.m_AchievementProgressData[static_cast<std::size_t>(index)];
    const bool changed = stored != percent;
    if (changed)
    {
        stored = percent;
        m_bAchievementChanged[static_cast<std::size_t>(index)] = true;
    }
    // This also sends changes flagged by earlier calls, even when the value given here was already
    // stored.
    if (forceSubmit)
    {
        SubmitAchievements();
    }
    return changed;
}

void cSaveDataComponent_Achievements::SubmitAchievements()
{
    AchievementProgress progress;
    for (int i = 0; i < cAchievements::NumAchievements; ++i)
    {
        const auto index = static_cast<std::size_t>(i);
        if (m_bAchievementChanged[index])
        {
            progress.emplace_back(cAchievements::GetName(i), m_SaveData.m_AchievementProgressData[index]);
            m_bAchievementChanged[index] = false;
        }
    }
    if (!progress.empty())
    {
        GameServices::Agent().SubmitAchievements(progress, true);
    }
    m_bSubmitAchievementAtEndOfFrame = false;
}

// Goes by the stored percentages alone and leaves the changed flags as they are.
void cSaveDataComponent_Achievements::ResubmitCompletedAchievements()
{
    AchievementProgress progress;
    for (int i = 0; i < cAchievements::NumAchievements; ++i)
    {
        const float percent = m_SaveData.m_AchievementProgressData[static_cast<std::size_t>(i)];
        if (percent >= 1.0f)
        {
            progress.emplace_back(cAchievements::GetName(i), percent);
        }
    }
    if (!progress.empty())
    {
        GameServices::Agent().SubmitAchievements(progress, true);
    }
}

bool cSaveDataComponent_Achievements::ObjectToSaveData(const Nrbf::Graph& graph, std::string& error)
{
    // When the base class cannot read the graph, the clamping is skipped and the failure passed
    // on.
    if (!cSaveDataComponentOf<cSaveDataAchievements>::ObjectToSaveData(graph, error))
    {
        return false;
    }
    m_SaveData.FixSaveData();
    return true;
}
