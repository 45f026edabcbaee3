/*
 * Answers questions about the decor upgrade table by searches in list order, so the first matching
 * entry wins. The states come from the player record, looked up by each entry's m_ID, not from the
 * table. GetUpgradeReachedIndex keeps its answer in mutable fields: sInputs tells whether anything
 * the last pass read has changed, and FirstReached makes a new pass with its own store of
 * converted prices. FinishTests passes the entries that are unlocking on to their timer test.
 * CheckValues reports broken rules that these searches and the record rely on.
 */
#include "features/upgrades/cUpgradeData.h"

#include "core/Main.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/utils/cLocalization.h"
#include "features/upgrades/cUpgradeLevelData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <type_traits>
#include <utility>

namespace
{
using eState = cUpgradeManager::eState;
} // namespace

// These are defined here, where cUpgradeLevelData is complete: the header only declares it, and a
// std::vector of it cannot be copied or destroyed without the full type.
cUpgradeData::cUpgradeData() = default;
cUpgradeData::~cUpgradeData() = default;
cUpgradeData::cUpgradeData(const cUpgradeData&) = default;
cUpgradeData& cUpgradeData::operator=(const cUpgradeData&) = default;

cUpgradeLevelData* cUpgradeData::GetLevelData(int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < m_LevelDatas.size()
               ? &m_LevelDatas[static_cast<std::size_t>(index)]
               : nullptr;
}

const cUpgradeLevelData* cUpgradeData::GetLevelData(int index) const
{
    // The lookup called only reads, and its result becomes const again, so one search serves both
    // versions.
    return const_cast<cUpgradeData*>(this)->GetLevelData(index);
}

cUpgradeLevelData* cUpgradeData::GetLevelData(std::int32_t type, int level)
{
    for (cUpgradeLevelData& entry : m_LevelDatas)
    {
        if (static_cast<std::int32_t>(entry.m_Type) == type && entry.m_Level == level)
        {
            return &entry;
        }
    }
    return nullptr;
}

const cUpgradeLevelData* cUpgradeData::GetLevelData(std::int32_t type, int level) const
{
    return const_cast<cUpgradeData*>(this)->GetLevelData(type, level);
}

// The 0 for a type without entries makes CanUpgrade false for it, as no owned level lies below 0.
int cUpgradeData::GetHighestLevel(std::int32_t type) const
{
    int highest = 0;
    for (const cUpgradeLevelData& entry : m_LevelDatas)
    {
        if (static_cast<std::int32_t>(entry.m_Type) == type && entry.m_Level > highest)
        {
            highest = entry.m_Level;
        }
    }
    return highest;
}

bool cUpgradeData::sInputs::Unchanged(const cSaveDataPlayer& record,
                                      const std::vector<cUpgradeLevelData>& levels, std::size_t read) const
{
    // The items are plain numbers without padding: their bytes compare as their values.
    static_assert(std::has_unique_object_representations_v<cSaveDataPlayer::cUpgradeItem>);
    const List<cSaveDataPlayer::cUpgradeItem>& items = record.m_UpgradeItems;
    // Equal lengths are tested first, since memcmp reads items.size() elements from both lists;
    // empty lists skip it because their data() may be null.
    if (m_bSet && m_Items.size() == items.size() && m_Entries.size() == levels.size() &&
        (items.empty() || std::memcmp(m_Items.data(), items.data(), items.size() * sizeof(items[0])) == 0))
    {
        // One pass without early exits over bits: the table is short and rarely differs.
        const sEntryKey* key = m_Entries.data();
        const cUpgradeLevelData* entry = levels.data();
        const cUpgradeLevelData* end = entry + std::min(read, levels.size());
        // XOR gives 0 for equal bits and OR keeps every difference: IDs 5 and 7 give 2, so the
        // result is not 0 and a new pass runs. A price of -0.0 against 0.0 counts as changed too,
        // which costs only a pass.
        std::uint64_t differs = 0;
        for (; entry != end; ++entry, ++key)
        {
            differs |= (key->m_uPriceBits ^ std::bit_cast<std::uint64_t>(entry->m_Price.m_Currency)) |
                       static_cast<std::uint32_t>((key->m_ID ^ entry->m_ID) |
                                                  (key->m_iPriceTier ^ entry->m_Price.m_Tier));
        }
        return differs == 0;
    }
    return false;
}

void cUpgradeData::sInputs::Take(const cSaveDataPlayer& record, const std::vector<cUpgradeLevelData>& levels)
{
    const List<cSaveDataPlayer::cUpgradeItem>& items = record.m_UpgradeItems;
    m_Items.assign(items.begin(), items.end());
    // The whole table is copied because the new pass has not run yet, so how far it will read is
    // still unknown.
    m_Entries.resize(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        m_Entries[i] = {std::bit_cast<std::uint64_t>(levels[i].m_Price.m_Currency), levels[i].m_Price.m_Tier,
                        levels[i].m_ID};
    }
    m_bSet = true;
}

int cUpgradeData::GetUpgradeReachedIndex() const
{
    // Asked every frame on the title screen: the entry that CanUnlock would accept first, with the
    // record and the likes balance read once for the pass rather than once an entry.
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    const cCurrencyManager* currencies = Main::CurrencyManager;
    if (record == nullptr || currencies == nullptr)
    {
        // The kept answer and its inputs stay untouched, so they can be used again once both
        // objects exist.
        return -1;
    }
    const cCurrencyData::sCoverage likes =
        currencies->GetCurrencyData(cCurrencyManager::eCurrencies::LIKES).Coverage();
    // An answer of 2 means entries 0 to 2 were read, so 3 are compared; -1 means the pass read
    // them all. A change after the answer cannot alter it, because the first match wins.
    const std::size_t read =
        m_iReachedIndex < 0 ? m_LevelDatas.size() : static_cast<std::size_t>(m_iReachedIndex) + 1;
    // m_ReachedInputs starts unset, so the first call makes a pass even when the balance equals
    // the starting zeros of the fields.
    if (m_iReachedTier == likes.m_iTier && m_fReachedTotal == likes.m_fTotal &&
        m_ReachedInputs.Unchanged(*record, m_LevelDatas, read))
    {
        return m_iReachedIndex;
    }
    m_ReachedInputs.Take(*record, m_LevelDatas);
    m_iReachedTier = likes.m_iTier;
    m_fReachedTotal = likes.m_fTotal;
    m_iReachedIndex = FirstReached(*record, likes);
    return m_iReachedIndex;
}

int cUpgradeData::FirstReached(const cSaveDataPlayer& record, const cCurrencyData::sCoverage& likes) const
{
    // A stored value fits only one balance tier and one list length. The fresh elements have
    // m_bSet false, so each price is converted again when a pass next reaches it.
    if (m_PricesAtTier.size() != m_LevelDatas.size() || m_iPricesTier != likes.m_iTier)
    {
        m_PricesAtTier.assign(m_LevelDatas.size(), sPriceAtTier{});
        m_iPricesTier = likes.m_iTier;
    }
    for (std::size_t i = 0; i < m_LevelDatas.size(); ++i)
    {
        const cUpgradeLevelData& entry = m_LevelDatas[i];
        const cSaveDataPlayer::cUpgradeItem* item = record.GetUpgradeItem(entry.m_ID);
        // An entry without a saved item is skipped, as CanUnlock refuses it too.
        if (item == nullptr || cUpgradeLevelData::StateOf(item->m_State) != eState::LOCKED)
        {
            continue;
        }
        // likes.Covers(entry.m_Price), with the brought price kept.
        sPriceAtTier& price = m_PricesAtTier[i];
        // The source price is compared by value, so a price replaced in place is noticed and only
        // that entry is converted again.
        if (!price.m_bSet || price.m_fPrice != entry.m_Price.m_Currency ||
            price.m_iPriceTier != entry.m_Price.m_Tier)
        {
            price = {
                entry.m_Price.m_Currency, entry.m_Price.m_Tier,
                cCurrencyTier::BringToTier(entry.m_Price.m_Currency, entry.m_Price.m_Tier, likes.m_iTier),
                true};
        }
        if (likes.m_fTotal >= price.m_fValue)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

double cUpgradeData::GetNextUpgradeProgress() const
{
    for (std::size_t i = 0; i < m_LevelDatas.size(); ++i)
    {
        // GetState gives LOCKED for an entry without a saved item too, so such an entry ends this
        // search, while FirstReached passes over it.
        if (m_LevelDatas[i].GetState() != eState::LOCKED)
        {
            continue;
        }
        const cCurrencyTier previous = i > 0 ? m_LevelDatas[i - 1].m_Price : cCurrencyTier();
        const cCurrencyTier& price = m_LevelDatas[i].m_Price;
        // Two equal prices in a row (or a free first level) leave nothing to progress through: the
        // step is complete rather than a division by zero.
        if (price <= previous)
        {
            return 1.0;
        }
        const cCurrencyTier likes =
            Main::CurrencyManager != nullptr
                ? Main::CurrencyManager->GetCurrency(cCurrencyManager::eCurrencies::LIKES)
                : cCurrencyTier();
        // Below the previous price the difference would be negative, so the progress stays at 0.
        if (likes <= previous)
        {
            return 0.0;
        }
        // With prices of 100 and 300 and a balance of 150 this is 50 / 200 = 0.25. Nothing here
        // caps the ratio at 1 when the balance exceeds the price.
        const double ratio = ((likes - previous) / (price - previous)).m_Currency;
        return std::isfinite(ratio) ? ratio : 1.0;
    }
    return 1.0;
}

void cUpgradeData::FinishTests()
{
    // Run every frame: only a level that is unlocking has a test to run, so the others are passed
    // by their saved state. The record is read again after a test, whose popup may change it.
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    if (record == nullptr)
    {
        return;
    }
    // An entry is tested only while its record item is UNLOCKING: with no item unlocking there is
    // nothing to test, whatever the table holds.
    const bool anyUnlocking =
        std::any_of(record->m_UpgradeItems.begin(), record->m_UpgradeItems.end(),
                    [](const cSaveDataPlayer::cUpgradeItem& item)
                    { return cUpgradeLevelData::StateOf(item.m_State) == eState::UNLOCKING; });
    if (!anyUnlocking)
    {
        return;
    }
    for (cUpgradeLevelData& entry : m_LevelDatas)
    {
        if (record == nullptr)
        {
            return;
        }
        // The item is looked up anew for each entry, since an earlier test may have changed the
        // states after anyUnlocking was worked out.
        const cSaveDataPlayer::cUpgradeItem* item = record->GetUpgradeItem(entry.m_ID);
        if (item == nullptr || cUpgradeLevelData::StateOf(item->m_State) != eState::UNLOCKING)
        {
            continue;
        }
        entry.FinishTest();
        record = Main::SaveDataPlayer();
    }
}

std::vector<std::string> cUpgradeData::CheckValues() const
{
    std::vector<std::string> problems;
    std::set<int> ids;
    std::map<std::int32_t, std::set<int>> levels;
    for (std::size_t i = 0; i < m_LevelDatas.size(); ++i)
    {
        const cUpgradeLevelData& entry = m_LevelDatas[i];
        const std::string at = "m_LevelDatas[" + std::to_string(i) + "].";
        const auto type = static_cast<std::int32_t>(entry.m_Type);
        // Only an ID in range goes into ids, so a bad one gets one message here, not two.
        if (entry.m_ID < 0 || static_cast<std::size_t>(entry.m_ID) >= cSaveDataPlayer::m_NumUpgradeTypes)
        {
            problems.push_back(at + "m_ID: must lie in 0..31 (the record keeps 32 upgrade items)");
        }
        else if (!ids.insert(entry.m_ID).second)
        {
            problems.push_back(at + "m_ID: " + std::to_string(entry.m_ID) + " is used twice");
        }
        if (type < 0 || type >= static_cast<std::int32_t>(cUpgradeManager::eUpgradeTypes::COUNT))
        {
            problems.push_back(at + "m_Type: must be a decor type 0..9");
        }
        // A level below 1 is reported without entering the set, so it does not disturb the gap
        // check at the end. A repeated level is caught by insert, which refuses it.
        if (entry.m_Level < 1 || !levels[type].insert(entry.m_Level).second)
        {
            problems.push_back(at + "m_Level: must be 1 or more and appear once per type");
        }
        const auto category = static_cast<std::int32_t>(entry.m_Category);
        if (category < 0 || category >= static_cast<std::int32_t>(cUpgradeManager::eUpgradeCategory::COUNT))
        {
            problems.push_back(at + "m_Category: must be 0 (earnings), 1 (cost reduction) or 2 (tapping)");
        }
        // Written as a negation so that NaN, for which both comparisons are false, is reported.
        if (!(entry.m_Effect >= 0.0f && entry.m_Effect <= 1.0f))
        {
            problems.push_back(at + "m_Effect: must lie in 0..1 (a fraction)");
        }
        if (entry.m_Price.m_Tier < 0 || !std::isfinite(entry.m_Price.m_Currency) ||
            entry.m_Price.m_Currency <= 0.0)
        {
            problems.push_back(at + "m_Price: must be a finite amount of likes above 0");
        }
        else if (i > 0 && entry.m_Price < m_LevelDatas[i - 1].m_Price)
        {
            // Equal neighbours pass: 100, 100, 300 is accepted, while 300, 100 is not.
            // GetNextUpgradeProgress has its own answer for an equal pair.
            problems.push_back(at + "m_Price: cheaper than the card before (the cards open in list order)");
        }
        if (entry.m_SkipCost < 0 || entry.m_UnlockTime < 0 || entry.m_VideoTimeReduction < 0)
        {
            problems.push_back(at + "m_SkipCost, m_UnlockTime, m_VideoTimeReduction: must not be negative");
        }
        for (const std::string* term : {&entry.m_Name, &entry.m_Description})
        {
            if (term->empty() || !cLocalization::HasTranslation(*term))
            {
                problems.push_back(at + "'" + *term + "': the term has no English text");
            }
        }
    }
    for (const auto& [type, set] : levels)
    {
        // The set yields the levels in rising order, so 1, 2, 4 meets 4 while 3 is expected. The
        // break keeps it to one message per type.
        int expected = 1;
        for (int level : set)
        {
            if (level != expected)
            {
                problems.push_back("type " + std::to_string(type) +
                                   ": levels must run 1, 2, 3 ... without gaps");
                break;
            }
            ++expected;
        }
    }
    return problems;
}
