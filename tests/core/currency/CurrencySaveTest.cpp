/*
 * Checks that coin and like balances and a pending offline earning get through the save data. Some
 * tests play a little, call SaveGame, then Restart, which quits, resets the statics and builds the
 * scene again on the same folder, so what they read afterwards came from the record. The others
 * build without running a frame, because the data loads in the first frame and they need to act
 * before it.
 */
#include "tests/core/currency/CurrencyScene.h"

#include "core/savedata/cSaveDataPlayer.h"

namespace
{
using namespace CurrencyTest;
using eCurrencies = cCurrencyManager::eCurrencies;

class CurrencySave : public Fixture
{
protected:
    cSaveDataManager* Saves() const { return Main::SaveDataManager; }
};

TEST_F(CurrencySave, BalancesSurviveASaveAndARestart)
{
    Build();
    // The spendable balance and the lifetime total part here: 12500 - 2500 leaves 10000 to spend,
    // while the total stays at 12500 because a removal does not lower it.
    m_Currencies->AddCurrency(eCurrencies::COINS, Coins(12500.0));
    m_Currencies->RemoveCurrency(eCurrencies::COINS, Coins(2500.0));
    m_Currencies->AddCurrency(eCurrencies::LIKES, Coins(7.0));
    ASSERT_TRUE(Saves()->SaveGame());
    Restart();
    EXPECT_EQ(m_Currencies->GetCurrencyText(eCurrencies::COINS), "10.0K");
    EXPECT_EQ(m_Currencies->GetTotalCurrencyText(eCurrencies::COINS), "12.5K");
    EXPECT_EQ(m_Currencies->GetCurrencyText(eCurrencies::LIKES), "7");
    EXPECT_EQ(m_Currencies->GetTotalCurrencyText(eCurrencies::LIKES), "7");
}

TEST_F(CurrencySave, APendingOfflineEarningSurvivesQuittingBeforeItIsCollected)
{
    Build();
    // An hour at 10 coins a second in the full-rate first band gives 36000, which is left pending
    // rather than credited.
    m_Currencies->ResumeGame(3600.0f);
    ASSERT_NE(m_Currencies->GetOfflineEarning(), nullptr);
    ASSERT_TRUE(Saves()->SaveGame());
    Restart();
    ASSERT_NE(m_Currencies->GetOfflineEarning(), nullptr);
    EXPECT_DOUBLE_EQ(ValueOf(*m_Currencies->GetOfflineEarning()), 36000.0);
    // The next absence joins it, and collecting pays both once.
    m_Currencies->ResumeGame(60.0f);
    m_Currencies->ConsumeOfflineEarning(1.0f, false);
    // The extra minute adds 60 * 10 = 600 to the 36000, so one collection credits 36600.
    EXPECT_DOUBLE_EQ(ValueOf(m_Currencies->GetCurrency(eCurrencies::COINS)), 36600.0);
    ASSERT_TRUE(Saves()->SaveGame());
    Restart();
    EXPECT_EQ(m_Currencies->GetOfflineEarning(), nullptr);
    // Collecting has to clear the earning from the saved record too, or the next start would offer
    // it again.
    EXPECT_FALSE(Main::SaveDataPlayer()->GetPendingOfflineEarningJSON());
    EXPECT_DOUBLE_EQ(ValueOf(m_Currencies->GetCurrency(eCurrencies::COINS)), 36600.0);
}

TEST_F(CurrencySave, TheGameDataStartRebuildsTheBalancesFromTheRecord)
{
    // Without the first frame there is still time to add a handler that fills the record before
    // the balances are read from it.
    Build({}, false);
    // Held as a reference on purpose, to be read again after the load.
    const cCurrencyTier& coins = m_Currencies->GetCurrency(eCurrencies::COINS);
    std::string heard;
    cSaveDataManager::OnGameDataLoaded.Add(this, 0,
                                           [&]
                                           {
                                               // The record as a file would hold it.
                                               cSaveDataPlayer* record = Main::SaveDataPlayer();
                                               cCurrencyData saved;
                                               saved.Add(cCurrencyTier(2, 1.25, true));
                                               record->SetCoinsJSON(saved);
                                               record->SetTotalCoinsJSON(saved);
                                               record->m_Likes = "not a balance";
                                           });
    Log::Capture capture;
    Frame();
    EXPECT_TRUE(m_Currencies->HasLoadedSaveData());
    EXPECT_EQ(m_Currencies->GetCurrencyText(eCurrencies::COINS), "1.25M");
    EXPECT_EQ(m_Currencies->GetTotalCurrencyText(eCurrencies::COINS), "1.25M");
    // The object handed out before the load follows it.
    EXPECT_EQ(coins.m_Tier, 2);
    EXPECT_DOUBLE_EQ(coins.m_Currency, 1.25);
    // An unreadable text leaves that balance as it was, with a log line.
    EXPECT_EQ(m_Currencies->GetCurrencyText(eCurrencies::LIKES), "0");
    EXPECT_TRUE(capture.Contains("m_Likes cannot be read"));
}

TEST_F(CurrencySave, ADamagedPendingEarningIsDroppedWithALogLine)
{
    Build({}, false);
    cSaveDataManager::OnGameDataLoaded.Add(
        this, 0, [] { Main::SaveDataPlayer()->m_PendingOfflineEarning = "{\"m_Curr"; });
    Log::Capture capture;
    Frame();
    EXPECT_EQ(m_Currencies->GetOfflineEarning(), nullptr);
    EXPECT_TRUE(capture.Contains("pending offline earning cannot be read"));
}

TEST_F(CurrencySave, NothingIsWrittenBeforeTheSavedBalancesAreIn)
{
    Build({}, false);
    m_Currencies->AddCurrency(eCurrencies::COINS, Coins(5.0));
    cSaveDataPlayer record;
    // A marker text that no balance would produce, so any write to the field shows.
    record.m_Coins = "kept";
    m_Currencies->WriteToSaveData(record);
    EXPECT_EQ(record.m_Coins, "kept");
    Frame();
    m_Currencies->WriteToSaveData(record);
    // After the frame has loaded the data, the same call does replace the marker.
    EXPECT_NE(record.m_Coins, "kept");
    EXPECT_FALSE(record.m_PendingOfflineEarning);
}
} // namespace
