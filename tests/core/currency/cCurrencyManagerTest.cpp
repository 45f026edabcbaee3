/*
 * Checks the player's balances and lifetime totals as callers see them: through the live
 * references and texts handed out and through the events raised on a change. The fixture writes
 * both kinds of event into one list of strings, so a test can check their order as well as their
 * content. Amounts are compared by their full value where the tier does not matter, and by tier
 * and mantissa where it does.
 */
#include "tests/core/currency/CurrencyScene.h"

#include <string>
#include <vector>

namespace
{
using namespace CurrencyTest;
using eCurrencies = cCurrencyManager::eCurrencies;

class CurrencyManager : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Build();
        cEventManager::OnCurrencyChanged.Add(
            this, 0,
            [this](eCurrencies currency, const std::string& text)
            { m_Heard.push_back(std::string(cCurrencyManager::CurrencyName(currency)) + " " + text); });
        // Each currency has an event of its own, which carries no value. The ids start at 1
        // because 0 is taken by the observer above, and i is captured by value since it changes
        // with the loop.
        for (int i = 0; i < cCurrencyManager::CURRENCY_COUNT; ++i)
        {
            cEventManager::OnCurrencyTypeChanged[static_cast<std::size_t>(i)].Add(
                this, 1 + i, [this, i] { m_Heard.push_back(std::string("type ") + std::to_string(i)); });
        }
    }

    std::vector<std::string> m_Heard;
};

TEST_F(CurrencyManager, AddCurrencyRaisesTheTextThenTheCurrencysOwnEntry)
{
    m_Currencies->AddCurrency(eCurrencies::COINS, Coins(10000.0));
    EXPECT_EQ(m_Currencies->GetCurrencyText(eCurrencies::COINS), "10.0K");
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"COINS 10.0K", "type 0"}));

    m_Heard.clear();
    m_Currencies->AddCurrency(eCurrencies::LIKES, Coins(3.0));
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"LIKES 3", "type 1"}));
    EXPECT_EQ(m_Currencies->GetCurrencyText(eCurrencies::COINS), "10.0K");
}

TEST_F(CurrencyManager, TheLifetimeTotalGrowsOnlyOnGains)
{
    m_Currencies->AddCurrency(eCurrencies::COINS, Coins(500.0));
    EXPECT_TRUE(m_Currencies->RemoveCurrency(eCurrencies::COINS, Coins(200.0)));
    // A negative gain lowers the balance but not the lifetime total: 500 - 200 - 100 = 200 held,
    // 500 ever gained.
    m_Currencies->AddCurrency(eCurrencies::COINS, Coins(-100.0));
    EXPECT_DOUBLE_EQ(ValueOf(m_Currencies->GetCurrency(eCurrencies::COINS)), 200.0);
    EXPECT_DOUBLE_EQ(ValueOf(m_Currencies->GetTotalCurrency(eCurrencies::COINS)), 500.0);
    EXPECT_EQ(m_Currencies->GetCurrencyText(eCurrencies::COINS), "200");
    EXPECT_EQ(m_Currencies->GetTotalCurrencyText(eCurrencies::COINS), "500");
    EXPECT_DOUBLE_EQ(ValueOf(m_Currencies->GetTotalCurrency(eCurrencies::LIKES)), 0.0);
}

TEST_F(CurrencyManager, RemovingMoreThanHeldIsRefusedButStillAnnounced)
{
    m_Currencies->AddCurrency(eCurrencies::LIKES, Coins(40.0));
    m_Heard.clear();
    // The refusal changes nothing, yet both events go out again with the old amount, so a listener
    // must not take an event as proof of a change.
    EXPECT_FALSE(m_Currencies->RemoveCurrency(eCurrencies::LIKES, Coins(41.0)));
    EXPECT_DOUBLE_EQ(ValueOf(m_Currencies->GetCurrency(eCurrencies::LIKES)), 40.0);
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"LIKES 40", "type 1"}));
    EXPECT_TRUE(m_Currencies->HasCurrency(eCurrencies::LIKES, Coins(40.0)));
    EXPECT_FALSE(m_Currencies->HasCurrency(eCurrencies::LIKES, Coins(40.5)));
}

TEST_F(CurrencyManager, TheBalancesHandedOutAreLive)
{
    // Both references are taken before any change and must keep following the amounts: 2500 is 2.5
    // at tier 1, and 2500 - 500 leaves 2.0.
    const cCurrencyTier& coins = m_Currencies->GetCurrency(eCurrencies::COINS);
    const cCurrencyTier& lifetime = m_Currencies->GetTotalCurrency(eCurrencies::COINS);
    m_Currencies->AddCurrency(eCurrencies::COINS, Coins(2500.0));
    EXPECT_EQ(coins.m_Tier, 1);
    EXPECT_DOUBLE_EQ(coins.m_Currency, 2.5);
    m_Currencies->RemoveCurrency(eCurrencies::COINS, Coins(500.0));
    EXPECT_DOUBLE_EQ(coins.m_Currency, 2.0);
    EXPECT_DOUBLE_EQ(lifetime.m_Currency, 2.5);
}

TEST_F(CurrencyManager, ALiveTotalHandedBackInIsTakenAsItWas)
{
    // The argument in the next call is a reference to the very balance being changed. Its value
    // has to be used as it stood at the call: 300 + 300 = 600 for the balance and for the lifetime
    // total.
    m_Currencies->AddCurrency(eCurrencies::COINS, Coins(300.0));
    // Doubling the balance with its own live total, and then taking it all.
    m_Currencies->AddCurrency(eCurrencies::COINS, m_Currencies->GetCurrency(eCurrencies::COINS));
    EXPECT_DOUBLE_EQ(ValueOf(m_Currencies->GetCurrency(eCurrencies::COINS)), 600.0);
    EXPECT_DOUBLE_EQ(ValueOf(m_Currencies->GetTotalCurrency(eCurrencies::COINS)), 600.0);
    EXPECT_TRUE(
        m_Currencies->RemoveCurrency(eCurrencies::COINS, m_Currencies->GetCurrency(eCurrencies::COINS)));
    EXPECT_DOUBLE_EQ(ValueOf(m_Currencies->GetCurrency(eCurrencies::COINS)), 0.0);
}

TEST_F(CurrencyManager, ACurrencyOutsideTheTableIsNeutral)
{
    Log::Capture capture;
    const auto bad = static_cast<eCurrencies>(7);
    m_Currencies->AddCurrency(bad, Coins(1.0));
    EXPECT_FALSE(m_Currencies->RemoveCurrency(bad, Coins(1.0)));
    // Even an amount of 0 is not held in a currency outside the table, although 0 >= 0 would say
    // so.
    EXPECT_FALSE(m_Currencies->HasCurrency(bad, Coins(0.0)));
    EXPECT_EQ(m_Currencies->GetCurrencyText(bad), "");
    EXPECT_DOUBLE_EQ(m_Currencies->GetCurrency(bad).m_Currency, 0.0);
    EXPECT_EQ(m_Currencies->GetTopTierPercent(-1, false), 0.0f);
    EXPECT_TRUE(m_Heard.empty());
    EXPECT_TRUE(capture.Contains("there is no currency 7"));
}

TEST_F(CurrencyManager, AnalyticsFigures)
{
    // Lifetime likes 2.5M (buckets [0, 500, 2]); 1.5M of them still held.
    m_Currencies->AddCurrency(eCurrencies::LIKES, cCurrencyTier(2, 2.5, true));
    m_Currencies->RemoveCurrency(eCurrencies::LIKES, cCurrencyTier(2, 1.0, true));
    // The flag picks the lifetime total, 2.5, or the balance, 1.5; either gives a tenth of its top
    // mantissa here.
    EXPECT_FLOAT_EQ(m_Currencies->GetTopTierPercent(1, true), 0.25f);
    EXPECT_FLOAT_EQ(m_Currencies->GetTopTierPercent(1, false), 0.15f);
    EXPECT_EQ(m_Currencies->GetFullAmountOfTotalLikesEver(), 2);
    EXPECT_EQ(m_Currencies->GetFullAmountOfTotalDislikesEver(), 1);
}

TEST_F(CurrencyManager, DeveloperGifts)
{
    // An empty balance gets 100 as well, which doubling it could not give.
    m_Currencies->DebugGiveCoins(eCurrencies::COINS);
    EXPECT_DOUBLE_EQ(ValueOf(m_Currencies->GetCurrency(eCurrencies::COINS)), 100.0);
    m_Currencies->DebugGiveCoins(eCurrencies::COINS);
    EXPECT_DOUBLE_EQ(ValueOf(m_Currencies->GetCurrency(eCurrencies::COINS)), 200.0);
    m_Currencies->DebugGiveLikes(eCurrencies::LIKES);
    EXPECT_DOUBLE_EQ(ValueOf(m_Currencies->GetCurrency(eCurrencies::LIKES)), 100.0);
}

TEST_F(CurrencyManager, TheShippedDataLoadsCleanly)
{
    std::vector<std::string> problems;
    cCurrencyManager::ValidateDataFile(problems);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

TEST_F(CurrencyManager, DataThatCannotBeUsedIsReported)
{
    cCurrencyManager manager;
    manager.m_TierMultiplier = 1;
    // One problem for the multiplier, one for each of the two offline entries and one for the
    // popup time make 4.
    manager.m_OfflineEarnings = {{-1.0f, 1.0f}, {2.0f, std::nanf("")}};
    manager.m_OfflineEarningPopupTime = -5;
    EXPECT_EQ(manager.CheckValues().size(), 4u);
    manager.m_OfflineEarnings.clear();
    // An empty list is a problem in itself, so the count drops by one and not by two.
    EXPECT_EQ(manager.CheckValues().size(), 3u);
}
} // namespace
