/*
 * Drives the Gems account through a save-and-store scene and checks two things side by side: the
 * amount the store holds and the reports the account sends to its observers. The fixture
 * subscribes before the save data is loaded, so the opening balance arrives as a report once a
 * test calls Load. Tests that study later reports clear the list after loading, since the opening
 * balance would still be in it.
 */
#include "core/currency/cCurrencyDealer.h"

#include "tests/core/savedata/StoreSaveScene.h"

#include <limits>
#include <utility>

namespace
{
using namespace StoreSave;
using EventType = cCurrencyDealer::EventType;
using Report = std::pair<EventType, std::int32_t>;

class GemsAccount : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Build();
        m_Gems = Main::Gems;
        ASSERT_NE(m_Gems, nullptr);
        m_Gems->Subscribe(
            this, 0, [this](EventType type, std::int32_t value) { m_Reports.emplace_back(type, value); });
    }

    // Loads the save data, which connects the account.
    void Load() { Frame(); }

    cCurrencyDealer* m_Gems = nullptr;
    std::vector<Report> m_Reports;
};

TEST_F(GemsAccount, TheStoreManagerMakesTheAccountForGems)
{
    EXPECT_EQ(m_Gems, m_StoreManager->Gems());
    EXPECT_EQ(m_Gems->CurrencyID(), "Gems");
    EXPECT_TRUE(m_Gems->UseLocalStoreConnection());
    // Switching the local store off is ignored: the getter still answers true.
    m_Gems->SetUseLocalStoreConnection(false);
    EXPECT_TRUE(m_Gems->UseLocalStoreConnection());
}

TEST_F(GemsAccount, ANewPlayerIsGivenTheStartingGemsOnceWithoutAnUpdate)
{
    // Before the load the amount is just remembered. The 5 gems are granted on connecting, and
    // Gems_starting records that they were.
    m_Gems->SetStartingAmount(5);
    EXPECT_TRUE(m_Reports.empty());
    EXPECT_FALSE(m_Gems->IsConnected());
    Load();
    EXPECT_TRUE(m_Gems->IsConnected());
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 5);
    EXPECT_EQ(m_Store->GetCurrency("Gems_starting"), 5);
    EXPECT_EQ(m_Reports, (std::vector<Report>{{EventType::OPENING_BALANCE, 5}}));
    EXPECT_EQ(m_Gems->BalanceToReport(), 5);
    EXPECT_EQ(m_Gems->PersistedBalance(), 5);

    // A restart gives nothing more.
    ASSERT_TRUE(m_Manager->SaveGame());
    Restart();
    // The account is read afresh from Main::Gems, as m_Gems was taken before the restart. The
    // saved record of 5 matches the amount set, so 5 - 5 = 0 is granted.
    Main::Gems->SetStartingAmount(5);
    Frame();
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 5);
    EXPECT_EQ(m_Store->GetCurrency("Gems_starting"), 5);
}

TEST_F(GemsAccount, RaisingTheStartingAmountGrantsOnlyTheDifference)
{
    m_Gems->SetStartingAmount(5);
    Load();
    m_Reports.clear();
    // The record says 5 were granted, so 8 - 5 = 3 are added, and the news goes out as an opening
    // balance and not as an update.
    m_Gems->SetStartingAmount(8);
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 8);
    EXPECT_EQ(m_Store->GetCurrency("Gems_starting"), 8);
    EXPECT_EQ(m_Reports, (std::vector<Report>{{EventType::OPENING_BALANCE, 8}}));
    m_Reports.clear();
    // A lower amount takes nothing back and leaves the record at 8. Lowering the record would let
    // a later raise grant the same gems twice.
    m_Gems->SetStartingAmount(2);
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 8);
    EXPECT_EQ(m_Store->GetCurrency("Gems_starting"), 8);
    EXPECT_TRUE(m_Reports.empty());
}

TEST_F(GemsAccount, DrawSpendsOnlyWhatIsThere)
{
    Load();
    m_Store->AddCurrency("Gems", 49);
    // 49 is one short of the price. The last argument decides whether a refused draw also asks for
    // the gem store.
    EXPECT_FALSE(m_Gems->Draw(50, "Buy spinner spin", true));
    EXPECT_EQ(m_Gems->GemStoreRequests(), 1);
    EXPECT_FALSE(m_Gems->Draw(50, "Buy spinner spin", false));
    EXPECT_EQ(m_Gems->GemStoreRequests(), 1);
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 49);

    m_Store->AddCurrency("Gems", 1);
    m_Reports.clear();
    EXPECT_TRUE(m_Gems->Draw(50, "purchase boost", true));
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 0);
    EXPECT_EQ(m_Gems->GemStoreRequests(), 1);
    EXPECT_EQ(m_Reports, (std::vector<Report>{{EventType::UPDATED_BALANCE, 0}}));
}

TEST_F(GemsAccount, ANegativePriceIsRefused)
{
    Load();
    Log::Capture capture;
    // Taking away -10 would hand out 10 gems, so the balance has to stay at 0.
    EXPECT_FALSE(m_Gems->Draw(-10, "bad price", true));
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 0);
    EXPECT_TRUE(capture.Contains("refused"));
}

TEST_F(GemsAccount, BeforeTheSaveDataLoadsTheAccountReportsNothingAndHasNoGems)
{
    m_Store->AddCurrency("Gems", 100);
    // The store already holds 100, but the account is not connected yet, so even a price of 1 is
    // refused.
    EXPECT_FALSE(m_Gems->Draw(1, "early", true));
    EXPECT_TRUE(m_Gems->CheckStoreConnection() == false);
    std::vector<Report> late;
    m_Gems->Subscribe(this, 1, [&](EventType type, std::int32_t value) { late.emplace_back(type, value); });
    EXPECT_TRUE(late.empty());
    EXPECT_TRUE(m_Reports.empty());
}

TEST_F(GemsAccount, DepositsAreReportedOnce)
{
    Load();
    m_Reports.clear();
    m_Gems->DepositReward(25, "Spinner");
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 25);
    EXPECT_EQ(m_Reports, (std::vector<Report>{{EventType::UPDATED_BALANCE, 25}}));
    // A deposit, unlike a draw, accepts a negative amount: 25 - 5 = 20.
    m_Gems->DepositReward(-5, "correction");
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 20);
}

TEST_F(GemsAccount, EnsuringAMinimumDepositsTheDifference)
{
    Load();
    m_Store->AddCurrency("Gems", 12);
    // 30 - 12 = 18 are deposited. The result tells whether a deposit was needed, so it is false at
    // 30 and for the lower minimum of 10.
    EXPECT_TRUE(m_Gems->EnsureHaveMinBalance(30));
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 30);
    EXPECT_FALSE(m_Gems->EnsureHaveMinBalance(30));
    EXPECT_FALSE(m_Gems->EnsureHaveMinBalance(10));
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 30);
}

TEST_F(GemsAccount, ALateObserverHearsTheOpeningBalanceAtOnce)
{
    Load();
    m_Store->AddCurrency("Gems", 7);
    std::vector<Report> late;
    m_Gems->Subscribe(this, 1, [&](EventType type, std::int32_t value) { late.emplace_back(type, value); });
    EXPECT_EQ(late, (std::vector<Report>{{EventType::OPENING_BALANCE, 7}}));
    m_Gems->Unsubscribe(this, 1);
    m_Gems->DepositReward(1, "x");
    EXPECT_EQ(late.size(), 1u);
}

TEST_F(GemsAccount, OtherCurrenciesAreIgnored)
{
    Load();
    m_Reports.clear();
    m_Store->AddCurrency("Coins", 3);
    EXPECT_TRUE(m_Reports.empty());
    EXPECT_EQ(m_Gems->BalanceToReport(), 0);
}

TEST_F(GemsAccount, ConnectsOnceEvenWhenTheDataLoadsAgain)
{
    m_Gems->SetStartingAmount(5);
    Load();
    cSaveDataManager::OnGameDataLoaded.Raise();
    m_Manager->LoadSaveGame();
    EXPECT_EQ(m_Reports, (std::vector<Report>{{EventType::OPENING_BALANCE, 5}}));
    m_Gems->DepositReward(1, "x");
    // Subscribed to the store's balance once: one report per change.
    EXPECT_EQ(m_Reports.size(), 2u);
}

TEST_F(GemsAccount, CollectedGemsShowAtOnceAndDepositWithoutAJump)
{
    Load();
    m_Reports.clear();
    m_Gems->Collect(4);
    EXPECT_EQ(m_Reports, (std::vector<Report>{{EventType::UPDATED_BALANCE, 4}}));
    // The 4 collected gems move into the store, so the sum shown goes from 0 + 4 to 4 + 0 and
    // there is no change to report.
    m_Gems->DepositCollected("pickup");
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 4);
    EXPECT_EQ(m_Gems->BalanceToReport(), 4);
    EXPECT_EQ(m_Reports.size(), 1u);
}

TEST_F(GemsAccount, ADelayedDepositIsReportedWhenTheStoreAnnouncesIt)
{
    Load();
    m_Reports.clear();
    m_Gems->DepositRewardDelayed(6, "later", 0.5f);
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 6);
    EXPECT_TRUE(m_Reports.empty());
    // Eight frames of 0.1 s make 0.8 s, which is past the 0.5 s delay.
    for (int i = 0; i < 8; ++i)
    {
        Frame(0.1f);
    }
    EXPECT_EQ(m_Reports, (std::vector<Report>{{EventType::UPDATED_BALANCE, 6}}));
}

TEST_F(GemsAccount, TheReportedBalanceStopsAtTheInt32Limit)
{
    Load();
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    m_Gems->DepositReward(max, "a lot");
    // max + max does not fit a std::int32_t, so the store's amount, and its sum with the collected
    // gems, stop at max instead of wrapping to a negative balance.
    m_Gems->DepositReward(max, "more");
    m_Gems->Collect(max);
    EXPECT_EQ(m_Store->GetCurrency("Gems"), max);
    EXPECT_EQ(m_Gems->BalanceToReport(), max);
    EXPECT_TRUE(m_Gems->Draw(max, "all of it", false));
}

TEST_F(GemsAccount, AGoneAccountHearsNothingMore)
{
    Load();
    GameObject::Destroy(m_StoreManager->GetGameObject());
    // The frame lets the destruction take effect. From here on m_Gems points to a destroyed
    // account and must not be used.
    Frame();
    EXPECT_EQ(Main::Gems, nullptr);
    m_Store->AddCurrency("Gems", 1); // would reach a destroyed account if it still listened
    cSaveDataManager::OnGameDataLoaded.Raise();
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 1);
}
} // namespace
