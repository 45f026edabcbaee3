/*
 * Loads the tier table and checks that its numbers make a playable progression. Load only reads
 * the file; Check then tests each tier alone and against the tier below it, and returns all
 * problems as text instead of stopping at the first. ValidateDataFile joins both steps on a
 * temporary table, so a table already in use is not touched.
 */
#include "floor/board/cMergeItemDataTable.h"

#include "core/utils/cLocalization.h"
#include "engine/Json.h"
#include "floor/board/cMergeItemsManager.h"

#include <cmath>
#include <string>

namespace
{
// Zero passes here, which suits rewards; prices and earnings go through Positive instead.
bool Usable(const cCurrencyTier& amount)
{
    return amount.m_Tier >= 0 && std::isfinite(amount.m_Currency) && amount.m_Currency >= 0.0;
}

bool Positive(const cCurrencyTier& amount)
{
    return Usable(amount) && amount.m_Currency > 0.0;
}

// The value of an amount as a plain number, for comparing tiers of the table (a table's values are
// far below the double's range, and a larger one compares as infinite).
double ValueOf(const cCurrencyTier& amount)
{
    // Each m_Tier step is a factor of 1000, so 1.5 at m_Tier 2 is 1,500,000. Comparing m_Currency
    // alone would put 900 at m_Tier 0 above 1 at m_Tier 1.
    return amount.m_Currency * std::pow(1000.0, amount.m_Tier);
}
} // namespace

bool cMergeItemDataTable::Load(const std::string& relativePath)
{
    return Json::LoadDataFile(relativePath, *this);
}

std::vector<std::string> cMergeItemDataTable::Check() const
{
    std::vector<std::string> problems;
    if (m_Data.size() < 2)
        problems.push_back("m_Data: needs at least 2 tiers (a merge makes the next tier)");
    if (m_Data.size() > MAX_TIERS)
        problems.push_back("m_Data: more than 512 tiers (the player record counts 512)");
    // Shared by all picture checks; it is written only when one fails, so read it only right after
    // a failure.
    std::string error;
    if (!m_AnyCakeImage.Check(error))
        problems.push_back("m_AnyCakeImage: " + error);

    for (std::size_t i = 0; i < m_Data.size(); ++i)
    {
        const cMergeItemData& tier = m_Data[i];
        const std::string at = "m_Data[" + std::to_string(i) + "].";
        // Builds lines such as "m_Data[3].m_Title: is empty", so each problem names its tier and
        // field.
        const auto add = [&](const char* field, const std::string& message)
        { problems.push_back(at + field + ": " + message); };
        const float index = static_cast<float>(i);

        // The result depends on the texts cLocalization holds at the time of the call.
        if (tier.m_Title.empty())
            add("m_Title", "is empty");
        else if (!cLocalization::HasTranslation(tier.m_Title))
            add("m_Title", "\"" + tier.m_Title + "\" has no text in the current language");
        if (!tier.m_Image.Check(error))
            add("m_Image", error);
        if (!tier.m_3DImage.Check(error))
            add("m_3DImage", error);
        if (!Positive(tier.m_StartingPrice))
            add("m_StartingPrice", "must be above 0");
        if (!Positive(tier.m_EarnPerSecond))
            add("m_EarnPerSecond", "must be above 0");
        // Written as a negated "is good" test, so NaN and infinity are reported along with zero
        // and negative lengths.
        if (!(std::isfinite(tier.m_fTimeToEarn) && tier.m_fTimeToEarn > 0.0f))
            add("m_fTimeToEarn", "must be above 0 seconds");
        if (!(std::isfinite(tier.m_fPriceMultiplier) && tier.m_fPriceMultiplier >= 1.0f))
            add("m_fPriceMultiplier", "must be at least 1");
        if (tier.m_iMaxPriceIncrements < 0)
            add("m_iMaxPriceIncrements", "must not be negative");
        // A merge makes at least tier 1, so only tier 0 may have no XP.
        if (tier.m_EarnXP < 0 || (i > 0 && tier.m_EarnXP == 0))
            add("m_EarnXP", i > 0 ? "must be above 0 (every merge gives XP)" : "must not be negative");
        if (!(std::isfinite(tier.m_ImageScale) && tier.m_ImageScale > 0.0f))
            add("m_ImageScale", "must be above 0");
        // The raw values are compared before any truncation: for tier 3 an upper level of 3
        // passes, while 3.5 is reported although it would truncate to 3.
        if (!(std::isfinite(tier.m_DropLevels.x) && std::isfinite(tier.m_DropLevels.y) &&
              tier.m_DropLevels.x >= 0.0f && tier.m_DropLevels.x <= tier.m_DropLevels.y &&
              tier.m_DropLevels.y <= index))
            add("m_DropLevels", "needs 0 <= x <= y <= the tier's own index " + std::to_string(i));
        // Equal ends are allowed and give a fixed interval.
        if (!(std::isfinite(tier.m_SpawnIntervals.x) && std::isfinite(tier.m_SpawnIntervals.y) &&
              tier.m_SpawnIntervals.x > 0.0f && tier.m_SpawnIntervals.x <= tier.m_SpawnIntervals.y))
            add("m_SpawnIntervals", "needs 0 < x <= y seconds");
        if (!Usable(tier.m_UnlockingReward))
            add("m_UnlockingReward", "must be a finite amount of at least 0");
        if (!Usable(tier.m_UnlockingShareReward))
            add("m_UnlockingShareReward", "must be a finite amount of at least 0");

        // Tier 0 has nothing below it. Equal values pass; only a drop from one tier to the next is
        // reported.
        if (i > 0)
        {
            const cMergeItemData& below = m_Data[i - 1];
            if (ValueOf(tier.m_StartingPrice) < ValueOf(below.m_StartingPrice))
                add("m_StartingPrice", "is below the tier under it");
            // Compares a whole earning cycle, not the rate: 15 per second for 1 s is reported
            // after 10 per second for 2 s, since 15 is less than 20. Bonuses and the VIP factor
            // are left out.
            if (ValueOf(tier.m_EarnPerSecond) * tier.m_fTimeToEarn <
                ValueOf(below.m_EarnPerSecond) * below.m_fTimeToEarn)
                add("m_EarnPerSecond", "one earning is below the tier under it");
            if (tier.m_EarnXP < below.m_EarnXP)
                add("m_EarnXP", "is below the tier under it");
        }
    }
    return problems;
}

void cMergeItemDataTable::ValidateDataFile(std::vector<std::string>& problems)
{
    // Created before the load so that it can gather the warnings the load gives.
    Json::WarningCollector collector;
    cMergeItemDataTable table;
    const bool loaded = table.Load(cMergeItemsManager::DATA_FILE);
    // Copied before the result is tested, so a failed load still reports its warnings. Lines are
    // appended, and what the caller already had in the list stays.
    for (const std::string& line : collector.Lines())
        problems.push_back(line);
    if (!loaded)
    {
        problems.push_back(std::string(cMergeItemsManager::DATA_FILE) + ": cannot be read");
        return;
    }
    for (const std::string& problem : table.Check())
        problems.push_back(std::string(cMergeItemsManager::DATA_FILE) + ": " + problem);
}
