#pragma once
// The decor upgrade table (editor data, data/config/upgrades.json; remote data may replace its
// values). The list order is the order of the shop's upgrade cards and of every search below.
//
// Rules a table must keep (`--validate-data` rejects one that breaks them):
// - per type the levels 1, 2, 3 ... without gaps, each (type, level) pair once;
// - ids distinct and within 0..31 (the player record keeps 32 upgrade items);
// - prices above 0 and not falling along the list, effects within 0..1, times not negative;
// - every name and description term has an English text.

#include "core/currency/cCurrencyData.h"
#include "core/currency/cCurrencyTier.h"
#include "core/savedata/cSaveDataPlayer.h"

#include <cstdint>
#include <string>
#include <vector>

class cUpgradeLevelData;

class cUpgradeData
{
public:
    cUpgradeData();
    ~cUpgradeData();
    cUpgradeData(const cUpgradeData&);
    cUpgradeData& operator=(const cUpgradeData&);

    std::vector<cUpgradeLevelData> m_LevelDatas;

    template <class V> void Visit(V& v) { v("m_LevelDatas", m_LevelDatas); }

    // The entry at the index, none outside the list.
    cUpgradeLevelData* GetLevelData(int index);
    const cUpgradeLevelData* GetLevelData(int index) const;
    // The first entry of that type and level, none when the table has none.
    const cUpgradeLevelData* GetLevelData(std::int32_t type, int level) const;
    cUpgradeLevelData* GetLevelData(std::int32_t type, int level);
    // The largest level of the type, 0 when it has none.
    int GetHighestLevel(std::int32_t type) const;
    // The index of the first entry the likes can buy now, -1 when none.
    int GetUpgradeReachedIndex() const;
    // The likes balance's progress from the price before the first LOCKED entry to its price (1
    // when nothing is LOCKED; two equal prices in a row count as full progress).
    double GetNextUpgradeProgress() const;
    // Runs every entry's finish test in list order.
    void FinishTests();

    // The broken rules, each naming its entry and field.
    std::vector<std::string> CheckValues() const;

private:
    // The pass behind GetUpgradeReachedIndex.
    int FirstReached(const cSaveDataPlayer& record, const cCurrencyData::sCoverage& likes) const;

    // Each entry's price brought to the tier of the likes balance, as the balance's Covers test
    // compares them. GetUpgradeReachedIndex runs every frame on the title screen while the prices
    // and the balance's tier rarely change, so a price is brought again only when it or the tier
    // has changed.
    struct sPriceAtTier
    {
        double m_fPrice = 0.0;
        int m_iPriceTier = 0;
        double m_fValue = 0.0;
        bool m_bSet = false;
    };
    mutable std::vector<sPriceAtTier> m_PricesAtTier; // one per entry of m_LevelDatas
    mutable int m_iPricesTier = 0;                    // the tier they are brought to

    // GetUpgradeReachedIndex runs every frame, while the record's upgrade states, the table's ids
    // and prices and the likes balance rarely change: it keeps compact copies of what its last
    // pass read and passes again only when one of them differs.
    struct sEntryKey
    {
        std::uint64_t m_uPriceBits = 0; // the price's bits: equal bits are an equal price
        std::int32_t m_iPriceTier = 0;
        std::int32_t m_ID = 0;
    };
    struct sInputs
    {
        List<cSaveDataPlayer::cUpgradeItem> m_Items;
        std::vector<sEntryKey> m_Entries;
        bool m_bSet = false;
        // Whether the record's items, the table's length and its first `read` entries are as they
        // were when the copies were taken (the pass stops at the entry it answers, so the entries
        // after it were not read).
        bool Unchanged(const cSaveDataPlayer& record, const std::vector<cUpgradeLevelData>& levels,
                       std::size_t read) const;
        // Copies the record's items and the whole table, as a new pass reads them.
        void Take(const cSaveDataPlayer& record, const std::vector<cUpgradeLevelData>& levels);
    };
    mutable sInputs m_ReachedInputs;
    mutable int m_iReachedTier = 0;
    mutable double m_fReachedTotal = 0.0;
    mutable int m_iReachedIndex = -1;
};
