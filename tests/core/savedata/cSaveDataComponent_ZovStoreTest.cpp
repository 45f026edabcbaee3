/*
 * Checks the store's currency balances at two levels: the bare record, and the component that owns
 * it inside a built scene. The record tests change cSaveDataZovStore directly, covering its
 * defaults, serialising, repair and numeric limits. The StoreComponent fixture listens to the
 * static balance event and gathers what it announces in m_Changes. Its tests then compare that
 * list, and the order within it, with the balance the store returns.
 */
#include "tests/core/savedata/StoreSaveScene.h"

#include "engine/nrbf/Nrbf.h"

#include <limits>
#include <tuple>

namespace
{
using namespace StoreSave;
using Change = std::tuple<std::string, std::int32_t, std::int32_t>;

TEST(StoreRecord, ANewRecordHoldsTheCatalogueCurrencies)
{
    // The record is const, so asking for the unknown Coins has to yield 0 without adding an entry.
    const cSaveDataZovStore record;
    EXPECT_EQ(record.m_ZovStoreCurrencies, (cZovStoreStrInt{{"Gems", 0}}));
    EXPECT_TRUE(record.HaveCurrency("Gems"));
    EXPECT_FALSE(record.HaveCurrency("Gems_starting"));
    EXPECT_EQ(record.GetCurrency("Coins"), 0);
}

TEST(StoreRecord, RoundTripsEveryBalance)
{
    cSaveDataZovStore written;
    written.AddCurrency("Gems", 1234);
    written.AddCurrency("Gems_starting", 5);
    written.AddCurrency("Old", -77);
    const Nrbf::Bytes bytes = Nrbf::Serialize(written);
    cSaveDataZovStore read;
    // A new record already holds Gems, so it is emptied first; whatever is there afterwards came
    // from the bytes.
    read.m_ZovStoreCurrencies.clear();
    std::string error;
    ASSERT_TRUE(Nrbf::Deserialize(bytes, read, &error)) << error;
    EXPECT_EQ(read.m_ZovStoreCurrencies, written.m_ZovStoreCurrencies);
    EXPECT_EQ(read.GetCurrency("Old"), -77);
}

TEST(StoreRecord, DefaultsFillOnlyWhatIsMissing)
{
    cSaveDataZovStore record;
    // A currency outside the catalogue keeps its balance of 3, while the missing Gems is added at
    // 0.
    record.m_ZovStoreCurrencies = {{"Removed", 3}};
    record.FixSaveData();
    EXPECT_EQ(record.m_ZovStoreCurrencies, (cZovStoreStrInt{{"Gems", 0}, {"Removed", 3}}));
    record.m_ZovStoreCurrencies = {{"Gems", 40}};
    record.FixSaveData();
    EXPECT_EQ(record.GetCurrency("Gems"), 40);
    record.ResetToDefault();
    EXPECT_EQ(record.m_ZovStoreCurrencies, (cZovStoreStrInt{{"Gems", 0}}));
}

TEST(StoreRecord, BalancesStopAtTheInt32Limits)
{
    cSaveDataZovStore record;
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(record.AddCurrency("Gems", max), max);
    EXPECT_EQ(record.AddCurrency("Gems", 1), max);
    EXPECT_EQ(record.AddCurrency("Gems", max), max);
    // 2147483647 + (-2147483648) is -1, which fits and is not clamped. Adding the minimum once
    // more would go below the range, so the balance stops there.
    EXPECT_EQ(record.AddCurrency("Gems", min), -1);
    EXPECT_EQ(record.AddCurrency("Gems", min), min);
    EXPECT_EQ(record.AddCurrency("Gems", -5), min);
}

class StoreComponent : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Build();
        Frame();
        // Subscribing after the scene is built and has run a frame keeps start-up announcements
        // out of m_Changes.
        cSaveDataComponent_ZovStore::OnCurrencyBalanceChanged.Add(
            this, 0,
            [this](const std::string& c, std::int32_t b, std::int32_t a)
            { m_Changes.emplace_back(c, b, a); });
    }

    // Each entry holds the currency, the balance after the change and the amount added, in that
    // order.
    std::vector<Change> m_Changes;
};

TEST_F(StoreComponent, AChangeIsStoredThenAnnouncedWithTheNewBalance)
{
    m_Store->AddCurrency("Gems", 10);
    std::int32_t seen = 0;
    // This listener reads the store from inside the announcement; seeing -20 there proves the
    // balance is written before listeners run.
    cSaveDataComponent_ZovStore::OnCurrencyBalanceChanged.Add(
        this, 1, [&](const std::string& c, std::int32_t, std::int32_t) { seen = m_Store->GetCurrency(c); });
    EXPECT_EQ(m_Store->AddCurrency("Gems", -30), -20);
    EXPECT_EQ(m_Store->GetCurrency("Gems"), -20);
    EXPECT_EQ(seen, -20);
    EXPECT_EQ(m_Changes, (std::vector<Change>{{"Gems", 10, 10}, {"Gems", -20, -30}}));
}

TEST_F(StoreComponent, ADelayedChangeIsAnnouncedLaterWithItsOwnBalance)
{
    m_Store->AddCurrency("Gems", 10);
    m_Changes.clear();
    // The balance moves to 15 at once; the two seconds hold back just the announcement.
    EXPECT_EQ(m_Store->AddCurrencyDelayed("Gems", 5, 2.0f), 15);
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 15);
    m_Store->AddCurrency("Gems", 1);
    EXPECT_EQ(m_Changes, (std::vector<Change>{{"Gems", 16, 1}}));
    // Nineteen frames reach 1.9 s, short of the delay. Two more pass 2.0 s even if the summed 0.1
    // steps round slightly low.
    for (int i = 0; i < 19; ++i)
    {
        Frame(0.1f);
    }
    EXPECT_EQ(m_Changes.size(), 1u);
    Frame(0.1f);
    Frame(0.1f);
    // The late announcement carries 15, the balance when that change was made, although the store
    // has held 16 since.
    EXPECT_EQ(m_Changes, (std::vector<Change>{{"Gems", 16, 1}, {"Gems", 15, 5}}));
}

TEST_F(StoreComponent, ADelayedChangeOnAnInactiveObjectIsAnnouncedAtOnce)
{
    m_Store->GetGameObject()->SetActive(false);
    // No frame runs before the check, so the announcement has to come from within this call.
    m_Store->AddCurrencyDelayed("Gems", 4, 1.0f);
    EXPECT_EQ(m_Changes, (std::vector<Change>{{"Gems", 4, 4}}));
}

struct cStoreWithout
{
    // Borrowing the record's type name lets these bytes load as the store's record, with an
    // unknown field and no currencies.
    static constexpr const char* TYPE_NAME = "cSaveDataComponent_ZovStore+cSaveDataZovStore";
    std::int32_t m_iUnknown = 1;
    template <class V> void Visit(V& v) { v("m_iUnknown", m_iUnknown); }
};

TEST_F(StoreComponent, ALoadedFileGainsTheCatalogueCurrenciesItLacks)
{
    m_Store->AddCurrency("Other", 8);
    ASSERT_TRUE(m_Manager->SaveGame());
    Restart();
    Frame();
    EXPECT_EQ(m_Store->GetSaveData().m_ZovStoreCurrencies, (cZovStoreStrInt{{"Gems", 0}, {"Other", 8}}));

    // The file is written below as plain serialised bytes, so the component must read it without
    // decryption.
    m_Store->SetUseEncryption(false);
    ASSERT_TRUE(Files::WriteAtomic(PathOf(*m_Store), Nrbf::Serialize(cStoreWithout{})));
    // This balance exists in memory alone; ending at 0 instead of 3 shows that loading discards
    // it.
    m_Store->AddCurrency("Gems", 3);
    m_Manager->LoadSaveGame(*m_Store);
    EXPECT_EQ(m_Store->GetSaveData().m_ZovStoreCurrencies, (cZovStoreStrInt{{"Gems", 0}}));
}
} // namespace
