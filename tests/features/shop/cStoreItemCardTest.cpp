// The shop's cake cards: which way a card sells (coins, a video, gems or locked) against the shop
// coins tier, the prices, and purchases that take their price at the moment of the press; the boost
// cards and bonus income likewise, and the bonus kept across a restart.

#include "features/shop/cStoreItemCard.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "features/boosts/cBonusIncomeScreen.h"
#include "features/boosts/cBonusManager.h"
#include "features/boosts/cBoostsManager.h"
#include "features/shop/cStoreBoostCard.h"
#include "features/shop/cStoreManager.h"
#include "features/shop/cStoreScreen.h"
#include "features/upgrades/cUpgradeManager.h"
#include "floor/board/cMergeItemData.h"
#include "floor/board/cMergeItemsManager.h"
#include "interface/pages/cButton.h"
#include "interface/pages/cButtonCommands.h"
#include "tests/support/GameFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
using eButtonType = cStoreItemCard::eButtonType;
using eCurrencies = cCurrencyManager::eCurrencies;

double ValueOf(const cCurrencyTier& amount)
{
    return amount.m_Currency * std::pow(1000.0, amount.m_Tier);
}
} // namespace

// (quick buy, tier, shop coins tier, free video on offer) -> button, with m_iGemItemsCount 2 and
// m_iFreeVideoStoreTier 3. A highest tier of 10 gives a coins tier of 6.
TEST(StoreItemCardRules, TheButtonOfACardAgainstTheCoinsTier)
{
    struct Case
    {
        bool m_bQuickBuy;
        int m_Tier;
        int m_CoinsTier;
        bool m_bVideo;
        eButtonType m_Expected;
    };
    const Case cases[] = {
        {true, 25, 6, false, eButtonType::COINS}, // the quick-buy card always sells for coins
        {true, -1, 6, true, eButtonType::COINS},
        {false, -1, 6, false, eButtonType::LOCKED}, // a card without a tier
        {false, 0, 6, false, eButtonType::COINS},
        {false, 5, 6, false, eButtonType::COINS},
        {false, 6, 6, false, eButtonType::COINS}, // at the coins tier without an offer
        {false, 6, 6, true, eButtonType::VIDEOS}, // ... and with the free video cake on offer
        {false, 2, 2, true, eButtonType::COINS},  // below the free video tier: coins, offer or not
        {false, 3, 3, true, eButtonType::VIDEOS},
        {false, 7, 6, false, eButtonType::GEMS},
        {false, 8, 6, true, eButtonType::GEMS},
        {false, 9, 6, false, eButtonType::LOCKED},
        {false, 20, 6, false, eButtonType::LOCKED},
        {false, 0, -5, false, eButtonType::COINS}, // tiers 0 and 1 sell for coins even then
        {false, 1, -5, false, eButtonType::COINS},
        {false, 2, -5, false, eButtonType::GEMS}, // within m_iGemItemsCount of tier 0
        {false, 3, -5, false, eButtonType::LOCKED},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "quick " << c.m_bQuickBuy << " tier " << c.m_Tier << " coins tier "
                                        << c.m_CoinsTier << " video " << c.m_bVideo);
        cStoreItemCard::cButtonInputs in;
        in.m_bQuickBuy = c.m_bQuickBuy;
        in.m_Tier = c.m_Tier;
        in.m_CoinsTier = c.m_CoinsTier;
        in.m_GemItems = 2;
        in.m_bVideoOffered = c.m_bVideo;
        in.m_FreeVideoTier = 3;
        EXPECT_EQ(cStoreItemCard::ComputeButton(in), c.m_Expected);
    }
}

// Coin price = start x multiplier^min(bought, max) x (1 - cost reduction); 500 without a tier.
// Gem price = 5 x tier + 5; 5 without a tier.
TEST(StoreItemCardRules, ThePrices)
{
    cMergeItemData tier;
    tier.m_Level = 7;
    tier.m_StartingPrice = cCurrencyTier(0, 200.0, true);
    tier.m_fPriceMultiplier = 1.5f;
    tier.m_iMaxPriceIncrements = 3;
    struct Case
    {
        int m_iBought;
        float m_fReduction;
        double m_fExpected;
    };
    const Case cases[] = {
        {0, 0.0f, 200.0},  {1, 0.0f, 300.0}, {2, 0.0f, 450.0},
        {3, 0.0f, 675.0},  {4, 0.0f, 675.0}, {100, 0.0f, 675.0}, // the price stops rising after the maximum
        {0, 0.25f, 150.0}, {2, 0.5f, 225.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "bought " << c.m_iBought << " reduction " << c.m_fReduction);
        EXPECT_NEAR(ValueOf(cStoreItemCard::CoinPrice(&tier, c.m_iBought, c.m_fReduction)), c.m_fExpected,
                    1e-3);
    }
    EXPECT_NEAR(ValueOf(cStoreItemCard::CoinPrice(nullptr, 4, 0.5f)), 500.0, 1e-9);
    EXPECT_EQ(cStoreItemCard::GemPrice(&tier), 40);
    EXPECT_EQ(cStoreItemCard::GemPrice(nullptr), 5);
    tier.m_Level = 8;
    EXPECT_EQ(cStoreItemCard::GemPrice(&tier), 45);
}

// The weighted draw: a weight of 0 is never drawn, a total of 0 gives 1.
TEST(StoreManagerRules, TheWeightedDrawOfTheOffer)
{
    EXPECT_EQ(cStoreManager::WeightedDraw({0, 1, 2}, {0, 0, 0}), 1);
    for (int i = 0; i < 50; ++i)
    {
        EXPECT_EQ(cStoreManager::WeightedDraw({0, 1, 2}, {0, 7, 0}), 1);
        EXPECT_EQ(cStoreManager::WeightedDraw({0}, {5}), 0); // a sole weight of k = 0: no offer
        const int k = cStoreManager::WeightedDraw({0, 2}, {3, 9, 1});
        EXPECT_TRUE(k == 0 || k == 2) << k;
    }
}

namespace
{
// The whole game on a new save, on its title screen, with the shop's page built.
class StoreGameTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Options.m_Settings.push_back("tutorial.disabled=1");
        ASSERT_TRUE(StartSession());
        ASSERT_NE(Main::StoreScreen, nullptr);
        ASSERT_NE(Main::StoreManager, nullptr);
        ASSERT_GE(Main::StoreScreen->m_StoreItemCards.size(), 2u);
        ASSERT_TRUE(RunUntil([] { return Main::MergeItemsManager->HasLoaded(); }));
    }

    cStoreItemCard& Card(int tier)
    {
        return *Main::StoreScreen->m_StoreItemCards[static_cast<std::size_t>(tier)];
    }

    static double Coins() { return ValueOf(Main::CurrencyManager->GetCurrency(eCurrencies::COINS)); }

    static void SetCoins(double amount)
    {
        cCurrencyManager& currencies = *Main::CurrencyManager;
        currencies.RemoveCurrency(eCurrencies::COINS, currencies.GetCurrency(eCurrencies::COINS));
        currencies.AddCurrency(eCurrencies::COINS, cCurrencyTier(0, amount, true));
    }

    static int Bought(int tier) { return Main::SaveDataPlayer()->GetMergeItemBuyCounter(tier); }
    static int Queue() { return Main::SaveDataPlayer()->GetQueueLength(); }
};
} // namespace

TEST_F(StoreGameTest, ACoinCakeIsPaidAtThePressAndAShortBalanceGivesNothing)
{
    cStoreItemCard& card = Card(0);
    card.Refresh();
    ASSERT_EQ(card.GetButtonState(), eButtonType::COINS);
    const double price = ValueOf(card.m_CoinPrice);
    ASSERT_GT(price, 0.0);

    // Short by one coin at the moment of the press: no cake, no coins taken, nothing counted.
    SetCoins(price - 1.0);
    const int queued = Queue();
    card.OnButtonPress();
    EXPECT_EQ(Bought(0), 0);
    EXPECT_EQ(Queue(), queued);
    EXPECT_NEAR(Coins(), price - 1.0, 1e-6);

    // With the coins the same press buys one cake, at the price it showed.
    SetCoins(price + 10.0);
    card.OnButtonPress();
    EXPECT_EQ(Bought(0), 1);
    EXPECT_NEAR(Coins(), 10.0, 1e-6);
    ASSERT_TRUE(RunUntil([] { return Main::SaveDataPlayer()->GetQueueLength() == 0; }));
    // The next one costs more.
    EXPECT_GT(ValueOf(card.m_CoinPrice), price);
}

TEST_F(StoreGameTest, AGemCakeOrBoostWithoutTheGemsGivesNothing)
{
    // Tier 2 sells for gems on a new save (the coins tier is below it).
    cStoreItemCard& card = Card(2);
    card.Refresh();
    ASSERT_EQ(card.GetButtonState(), eButtonType::GEMS);
    Main::Gems->Draw(Main::Gems->BalanceToReport(), "test", false);
    ASSERT_EQ(Main::Gems->BalanceToReport(), 0);
    const int requests = Main::Gems->GemStoreRequests();
    card.OnButtonPress();
    EXPECT_EQ(Bought(2), 0);
    EXPECT_EQ(Queue(), 0);
    EXPECT_EQ(Main::Gems->GemStoreRequests(), requests + 1); // the gem store was asked for instead

    ASSERT_FALSE(Main::StoreScreen->m_StoreBoostCards.empty());
    cStoreBoostCard& boost = *Main::StoreScreen->m_StoreBoostCards.front();
    const double coins = Coins();
    boost.OnButtonPress();
    EXPECT_NEAR(Coins(), coins, 1e-6);

    // With the gems the cake comes.
    Main::Gems->DepositReward(card.m_GemPrice, "test");
    card.OnButtonPress();
    EXPECT_EQ(Bought(2), 1);
    EXPECT_EQ(Main::Gems->BalanceToReport(), 0);
}

TEST_F(StoreGameTest, ABoostPaysTheTablesEarningsForItsTime)
{
    ASSERT_NE(Main::BoostsManager, nullptr);
    ASSERT_EQ(Main::BoostsManager->m_BoostData.size(), 3u);
    EXPECT_EQ(Main::BoostsManager->m_BoostData[0].GetTitle(), "6 hour boost");
    // A cake on the board earns: the boost pays its rate (upgrades and full tables counted, bonus
    // income not) for the boost's seconds.
    Main::MergeItemsManager->GiveItem(3, cMergeItemBox::eBoxType::NONE);
    ASSERT_TRUE(RunUntil([] { return Main::SaveDataPlayer()->GetQueueLength() == 0; }));
    const cCurrencyTier earning = Main::BoostsManager->GetEarningForTime(3600);
    ASSERT_GT(ValueOf(earning), 0.0);
    Main::SaveDataPlayer()->AddBonusIncomeTime(
        -1, cGameManager::ActiveConfiguration().m_BonusIncomeTimeIncreases);
    EXPECT_NEAR(ValueOf(Main::BoostsManager->GetEarningForTime(3600)), ValueOf(earning),
                ValueOf(earning) * 1e-5);
    EXPECT_NEAR(ValueOf(Main::BoostsManager->GetEarningForTime(7200)), 2.0 * ValueOf(earning),
                ValueOf(earning) * 1e-4);

    cStoreBoostCard& boost = *Main::StoreScreen->m_StoreBoostCards.front();
    boost.Refresh();
    EXPECT_FALSE(boost.IsLocked());
    Main::Gems->DepositReward(boost.m_BoostData->m_Price, "test");
    const double coins = Coins();
    const double paid = ValueOf(Main::BoostsManager->GetEarningForTime(boost.m_BoostData->m_TimeSpan));
    boost.OnButtonPress();
    EXPECT_NEAR(Coins() - coins, paid, paid * 1e-4);
}

TEST_F(StoreGameTest, BonusIncomeBoughtWithGemsRunsForItsTimeAcrossARestart)
{
    // A copy: the game manager that holds the tuning goes with the restart.
    const cGameplayConfiguration config = cGameManager::ActiveConfiguration();
    ASSERT_FALSE(config.m_BonusIncomeTimeIncreases.empty());
    const double step = config.m_BonusIncomeTimeIncreases[0];
    Main::Gems->DepositReward(config.m_iBonusIncomeGemCost, "test");
    const std::int32_t gems = Main::Gems->BalanceToReport();
    GameObject pressed("BonusIncomePurchase", nullptr);
    auto* button = pressed.AddComponent<cButton>();
    button->m_Button = cButton::eButton::BONUS_INCOME_PURCHASE;
    cButtonCommands::Run(*button);
    EXPECT_EQ(Main::Gems->BalanceToReport(), gems - config.m_iBonusIncomeGemCost);
    ASSERT_TRUE(Main::SaveDataPlayer()->HasBonusIncome());
    Frame();
    EXPECT_TRUE(Main::BonusManager->m_bHasBonus);
    const double left = Main::SaveDataPlayer()->GetBonusIncomeTimeStamp().SecondsSince(Clock::Now());
    EXPECT_NEAR(left, step, 2.0);

    // Kept across a restart.
    ASSERT_TRUE(RestartSession());
    ASSERT_TRUE(Main::SaveDataPlayer()->HasBonusIncome());
    Frame();
    EXPECT_TRUE(Main::BonusManager->m_bHasBonus);
    const float withBonus = Main::BonusManager->GetMultiplyBonus(true, true, true, true);
    EXPECT_NEAR(withBonus,
                Main::BonusManager->GetMultiplyBonus(true, true, true, false) *
                    config.m_fBonusIncomeMulitplier,
                1e-4f);

    // It ends after its time, and the multiplier falls back.
    Clock::Advance(step + 1.0);
    Frame();
    EXPECT_FALSE(Main::SaveDataPlayer()->HasBonusIncome());
    EXPECT_FALSE(Main::BonusManager->m_bHasBonus);
    EXPECT_NEAR(Main::BonusManager->m_fMultiplyBonus,
                Main::BonusManager->GetMultiplyBonus(true, true, true, false), 1e-6f);
}

// Time away pays the board's rate with bonus income only while the bonus still runs at the return:
// the stamps decide, so a bonus that ended while the game was closed pays nothing extra.
TEST_F(StoreGameTest, BonusIncomePaysWhileClosedOnlyWhileItRuns)
{
    Main::MergeItemsManager->GiveItem(3, cMergeItemBox::eBoxType::NONE);
    ASSERT_TRUE(RunUntil([] { return Main::SaveDataPlayer()->GetQueueLength() == 0; }));
    auto away = [this](double seconds)
    {
        StopSession();
        Clock::Advance(seconds);
        EXPECT_TRUE(StartSession());
        const cCurrencyTier* pending = Main::CurrencyManager->GetOfflineEarning();
        const double paid = pending != nullptr ? ValueOf(*pending) : 0.0;
        if (pending != nullptr)
        {
            Main::CurrencyManager->ConsumeOfflineEarning(1.0f, false);
        }
        return paid;
    };
    const double plain = away(600.0);
    ASSERT_GT(plain, 0.0);

    const std::vector<std::int32_t> steps{1800};
    Main::SaveDataPlayer()->AddBonusIncomeTime(-1, steps);
    ASSERT_TRUE(Main::SaveDataPlayer()->HasBonusIncome());
    const double bonused = away(600.0);
    EXPECT_NEAR(bonused, plain * cGameManager::ActiveConfiguration().m_fBonusIncomeMulitplier, plain * 0.02);

    // 1,200 s of bonus were left; an hour away ends it, and the hour pays at the plain rate.
    const double afterEnd = away(3600.0);
    EXPECT_FALSE(Main::SaveDataPlayer()->HasBonusIncome());
    EXPECT_LE(afterEnd, plain * 6.0 * 1.02);
}

// The bonus income page's texts: the time a step adds, the next step as a clock, the multiplier.
TEST_F(StoreGameTest, TheBonusIncomePageTexts)
{
    struct Case
    {
        std::int32_t m_Seconds;
        const char* m_Expected;
    };
    const Case cases[] = {
        {3600, "1 hour"}, {3605, "1 hour 5 seconds"}, {7200, "2 hours"},           {1800, "30 minutes"},
        {60, "1 min"},    {61, "1 min 1 sec"},        {5400, "1 hour 30 minutes"}, {1, "1 sec"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(cBonusIncomeScreen::DescribeTime(c.m_Seconds), c.m_Expected) << c.m_Seconds;
    }
    EXPECT_EQ(cBonusIncomeScreen::FormatMultiplier(2.0f), "2");
    EXPECT_EQ(cBonusIncomeScreen::FormatMultiplier(1.5f), "1.5");
    EXPECT_EQ(cBonusIncomeScreen::FormatMultiplier(0.5f), ".5");
    // A new save's next step is the first of the table (30 minutes).
    EXPECT_EQ(cBonusIncomeScreen::GetTimeReward(), "30:00");
}

// The eating-time text is made again only for another time: a card switched on again shows the
// time of the cake it sells then, whether its cake or that cake's time changed.
TEST_F(StoreGameTest, TheEatingTimeTextFollowsTheTimeOfTheCakeAtEachSwitchOn)
{
    cStoreItemCard& card = Card(0);
    ASSERT_FALSE(card.m_ConsumeTimeText.empty());
    const Text& shown = *card.m_ConsumeTimeText.front();
    cMergeItemData& first = const_cast<cMergeItemData&>(*Main::MergeItemsManager->GetMergeItemData(0));
    const cMergeItemData& second = *Main::MergeItemsManager->GetMergeItemData(1);
    const float kept = first.m_fTimeToEarn;
    const bool wasOn = card.IsActiveAndEnabled();
    struct Step
    {
        const char* m_sWhat;
        std::function<void()> m_Change;
        const cMergeItemData* m_Data;
    };
    const std::vector<Step> steps = {
        {"as made", [] {}, &first},
        {"switched on again", [] {}, &first},
        {"its cake's time changed", [&] { first.m_fTimeToEarn = kept + 2.5f; }, &first},
        {"another cake", [&] { card.SetData(&second); }, &second},
        {"the first cake again", [&] { card.SetData(&first); }, &first},
    };
    for (const Step& step : steps)
    {
        step.m_Change();
        card.OnDisable();
        card.OnEnable();
        EXPECT_EQ(shown.GetText(), fmt::format("{:.1f}s", step.m_Data->GetTimeToEarn())) << step.m_sWhat;
    }
    first.m_fTimeToEarn = kept;
    card.OnDisable();
    if (wasOn)
    {
        card.OnEnable();
    }
}
