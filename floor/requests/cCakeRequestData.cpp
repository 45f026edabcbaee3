/*
 * Holds the dice tests of one request band and the checks on the loaded table. Each test first
 * picks the chance that fits the situation, then compares it with a roll the caller has already
 * drawn, so no state changes and equal arguments give equal answers. The checks only collect
 * texts: a band names the key, the table adds the row, and the file check adds the file name.
 */
#include "floor/requests/cCakeRequestData.h"

#include "engine/Json.h"

#include <cmath>
#include <fmt/format.h>

bool cCakeRequestData::OwnedCakeChance(bool inCoolDown, int roll) const
{
    // Rolls are whole numbers, so a fraction in a chance has no effect: 50.5 passes a roll of 50
    // and fails 51, just as 50 does.
    return Passes(inCoolDown ? m_fCoolDown_OwnedCakeChance : m_fOwnedCakeChance, roll);
}

bool cCakeRequestData::OwnedCakeAvailableChance(bool inCoolDown, int roll) const
{
    // The field without a prefix is the one for a running cool-down here, and the NotTapped field
    // serves the normal case. This is the reverse of OwnedCakeChance, so take care when swapping
    // or renaming them.
    return Passes(inCoolDown ? m_fOwnedCake_AvailableChance : m_fNotTapped_OwnedCake_AvailableChance, roll);
}

bool cCakeRequestData::AboveMaxTierChance(bool inCoolDown, int freeBoardSlots, int roll) const
{
    // The cool-down is tested first and hides the board: with 0 free slots during a cool-down, the
    // cool-down's chance decides, not the GridSpace0 one.
    if (inCoolDown)
    {
        return Passes(m_fCoolDown_NonOwnedCake_AboveMaxTierChance, roll);
    }
    if (freeBoardSlots <= 0)
    {
        return Passes(m_fGridSpace0_NonOwnedCake_AboveMaxTierChance, roll);
    }
    if (freeBoardSlots == 1)
    {
        return Passes(m_fGridSpace1_NonOwnedCake_AboveMaxTierChance, roll);
    }
    if (freeBoardSlots == 2)
    {
        return Passes(m_fGridSpace2_NonOwnedCake_AboveMaxTierChance, roll);
    }
    return Passes(m_fNonOwnedCake_AboveMaxTierChance, roll);
}

bool cCakeRequestData::CheckCantAffordQB(bool canAffordQuickBuy, int roll) const
{
    return !canAffordQuickBuy && Passes(m_fCantAffordQBPickHighestTier, roll);
}

std::vector<std::string> cCakeRequestData::CheckValues() const
{
    std::vector<std::string> problems;
    const auto chance = [&problems](const char* key, float value)
    {
        // NaN compares false with both bounds, so without the isfinite test it would pass as a
        // valid chance. The bounds 0 and 100 themselves are allowed.
        if (!std::isfinite(value) || value < 0.0f || value > 100.0f)
        {
            problems.push_back(
                fmt::format("{}: a chance is a percentage from 0 to 100 (found {})", key, value));
        }
    };
    const auto time = [&problems](const char* key, float value)
    {
        // Zero is accepted because it switches some timed rules off; a negative time is reported
        // even where it would have the same effect.
        if (!std::isfinite(value) || value < 0.0f)
        {
            problems.push_back(fmt::format("{}: seconds must be 0 or more (found {})", key, value));
        }
    };
    chance("m_fCantAffordQBPickHighestTier", m_fCantAffordQBPickHighestTier);
    chance("m_fADLowerThanQBChance", m_fADLowerThanQBChance);
    chance("m_fOwnedCakeChance", m_fOwnedCakeChance);
    chance("m_fOwnedCake_AnyCakeChance", m_fOwnedCake_AnyCakeChance);
    chance("m_fOwnedCake_AvailableChance", m_fOwnedCake_AvailableChance);
    chance("m_fNotTapped_OwnedCake_AvailableChance", m_fNotTapped_OwnedCake_AvailableChance);
    chance("m_fNonOwnedCake_AboveMaxTierChance", m_fNonOwnedCake_AboveMaxTierChance);
    chance("m_fNonOwnedCake_DuplicateChance", m_fNonOwnedCake_DuplicateChance);
    chance("m_fCoolDown_OwnedCakeChance", m_fCoolDown_OwnedCakeChance);
    chance("m_fCoolDown_NonOwnedCake_AboveMaxTierChance", m_fCoolDown_NonOwnedCake_AboveMaxTierChance);
    chance("m_fGridSpace0_NonOwnedCake_AboveMaxTierChance", m_fGridSpace0_NonOwnedCake_AboveMaxTierChance);
    chance("m_fGridSpace1_NonOwnedCake_AboveMaxTierChance", m_fGridSpace1_NonOwnedCake_AboveMaxTierChance);
    chance("m_fGridSpace2_NonOwnedCake_AboveMaxTierChance", m_fGridSpace2_NonOwnedCake_AboveMaxTierChance);
    chance("m_fUpgradeOfferRequestedCake", m_fUpgradeOfferRequestedCake);
    time("m_fMergeTimerForceNonOwned", m_fMergeTimerForceNonOwned);
    time("m_fAdTime", m_fAdTime);
    time("m_fTappedCoolDown_Timer", m_fTappedCoolDown_Timer);
    time("m_fCoolDown_Timer", m_fCoolDown_Timer);
    if (m_iDupiicateMax < 1)
    {
        // 0 would replace every request, including the first one for a tier.
        problems.push_back(fmt::format("m_iDupiicateMax: must be 1 or more (found {})", m_iDupiicateMax));
    }
    if (m_iCustomersServedWhileRequestingAboveMaxTier < 0)
    {
        problems.push_back(
            fmt::format("m_iCustomersServedWhileRequestingAboveMaxTier: must be 0 or more (found {})",
                        m_iCustomersServedWhileRequestingAboveMaxTier));
    }
    if (m_iMaxTierForThisData < 0)
    {
        problems.push_back(
            fmt::format("m_iMaxTierForThisData: must be 0 or more (found {})", m_iMaxTierForThisData));
    }
    return problems;
}

std::vector<std::string> cCakeRequestTable::CheckValues() const
{
    std::vector<std::string> problems;
    if (m_Datas.empty())
    {
        problems.emplace_back("m_Datas: the chooser needs at least one band");
    }
    for (std::size_t i = 0; i < m_Datas.size(); ++i)
    {
        for (const std::string& problem : m_Datas[i].CheckValues())
        {
            problems.push_back(fmt::format("m_Datas[{}].{}", i, problem));
        }
        // Looking only at earlier rows reports each clashing pair once, under the later row. Three
        // bands with the same bound give three problems: 1 with 0, 2 with 0 and 2 with 1.
        for (std::size_t j = 0; j < i; ++j)
        {
            if (m_Datas[j].m_iMaxTierForThisData == m_Datas[i].m_iMaxTierForThisData)
            {
                // Two bands for the same tiers: the second could never be chosen.
                problems.push_back(
                    fmt::format("m_Datas[{}].m_iMaxTierForThisData: {} is already the bound of m_Datas[{}]",
                                i, m_Datas[i].m_iMaxTierForThisData, j));
            }
        }
    }
    return problems;
}

void cCakeRequestTable::ValidateDataFile(std::vector<std::string>& problems)
{
    // The collector is created before the load so that it exists when the load's warnings are
    // raised.
    Json::WarningCollector collector;
    cCakeRequestTable table;
    const bool loaded = Json::LoadDataFile(DATA_FILE, table);
    for (const std::string& line : collector.Lines())
    {
        problems.push_back(line);
    }
    // The warnings are already copied by now, so a failed load still reports them. Stopping here
    // keeps a table that was not read from adding complaints about its missing bands.
    if (!loaded)
    {
        return;
    }
    for (const std::string& problem : table.CheckValues())
    {
        // CheckValues does not know which file the table came from, so the name is put in front
        // here.
        problems.push_back(std::string(DATA_FILE) + ": " + problem);
    }
}
