/*
 * Checks the popup that offers the coins earned while the player was away. ResumeGame adds to a
 * pending earning, the popup shows it on opening, and one of three routes pays it out: as it is,
 * tripled for gems, or doubled for a video. A payout clears the pending earning, while a refused
 * gem payment leaves it and the gem balance untouched.
 */
#include "tests/core/currency/CurrencyScene.h"

#include "core/currency/cCurrencyDealer.h"
#include "core/savedata/cSaveDataStats.h"
#include "core/utils/cLocalization.h"
#include "engine/ui/Text.h"
#include "interface/screens/cWelcomeBack.h"

#include <string>

namespace
{
using namespace CurrencyTest;
using eCurrencies = cCurrencyManager::eCurrencies;
using eStats = cSaveDataStats::eStats;

TEST(WelcomeBackMultiplier, ShowsAtMostOneDecimalLikeTheHashFormat)
{
    EXPECT_EQ(cWelcomeBack::FormatMultiplier(3.0f), "3");
    EXPECT_EQ(cWelcomeBack::FormatMultiplier(2.5f), "2.5");
    // 2.25 is exact in binary, so "2.3" shows that halves round up rather than to the even digit.
    // The format also drops a leading zero (".5"), a trailing one ("10") and a lone zero, which
    // gives empty text.
    EXPECT_EQ(cWelcomeBack::FormatMultiplier(2.25f), "2.3");
    EXPECT_EQ(cWelcomeBack::FormatMultiplier(0.5f), ".5");
    EXPECT_EQ(cWelcomeBack::FormatMultiplier(10.04f), "10");
    EXPECT_EQ(cWelcomeBack::FormatMultiplier(0.0f), "");
}

class WelcomeBack : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Build();
        m_Store->AddCurrency("Gems", 20);
        // The page starts inactive so that its texts, buttons and conditions are all in place
        // before Open activates it.
        GameObject* page = World::Get().ActiveScene()->CreateObject("WelcomeBackPage", false);
        m_Popup = page->AddComponent<cWelcomeBack>();
        m_Popup->m_RewardText = page->AddComponent<Text>();
        GameObject* gems = World::Get().ActiveScene()->CreateObject("GemText");
        m_Popup->m_GemText = gems->AddComponent<Text>();
        m_Popup->m_VideoButton = World::Get().ActiveScene()->CreateObject("Video");
        m_Popup->m_DisabledVideoButton = World::Get().ActiveScene()->CreateObject("NoVideo");
        m_Popup->m_PassRateMeConditions = [] { return true; };
    }

    void Open() { m_Popup->GetGameObject()->SetActive(true); }
    double CoinsHeld() const { return ValueOf(m_Currencies->GetCurrency(eCurrencies::COINS)); }
    int Stat(eStats stat) const
    {
        return Main::SaveDataStats()->GetStatAsInt(stat, cSaveDataStats::eStatType::SAVE_STAT);
    }

    cWelcomeBack* m_Popup = nullptr;
};

TEST_F(WelcomeBack, ShowsThePendingEarningAndFollowsItsGrowth)
{
    // The scene earns 10 coins a second: 3600 seconds give 36000, shown as "36.0K", and 600 more
    // add 6000 for "42.0K".
    m_Currencies->ResumeGame(3600.0f);
    Open();
    EXPECT_EQ(m_Popup->m_RewardText->GetText(), "36.0K");
    // The gem offer's text: the translated term with the multiplier (3 by default).
    std::string expected(cLocalization::GetTranslation(cWelcomeBack::MULTIPLIER_TERM));
    if (const std::size_t at = expected.find("{value}"); at != std::string::npos)
    {
        // 7 is the length of "{value}". A translation without the placeholder is expected
        // unchanged.
        expected.replace(at, 7, "3");
    }
    EXPECT_EQ(m_Popup->m_GemText->GetText(), expected);
    m_Currencies->ResumeGame(600.0f);
    EXPECT_EQ(m_Popup->m_RewardText->GetText(), "42.0K");
    // Closed, it no longer listens.
    m_Popup->GetGameObject()->SetActive(false);
    m_Currencies->ResumeGame(600.0f);
    EXPECT_EQ(m_Popup->m_RewardText->GetText(), "42.0K");
    // The unchanged text alone could hide a leftover listener, so the count is checked too.
    EXPECT_EQ(m_Currencies->OfflineEarningMerged.Count(), 0u);
}

TEST_F(WelcomeBack, WithNothingPendingItShowsZero)
{
    Open();
    EXPECT_EQ(m_Popup->m_RewardText->GetText(), "0");
}

TEST_F(WelcomeBack, TheVideoButtonShowsOnlyWhenAVideoCanPlay)
{
    bool canShow = false;
    // The lambda captures canShow by reference, so changing the variable later alters the answer
    // the popup gets on the next frame.
    m_Popup->m_CanShowVideo = [&] { return canShow; };
    Open();
    Frame();
    EXPECT_FALSE(m_Popup->m_VideoButton->ActiveSelf());
    EXPECT_TRUE(m_Popup->m_DisabledVideoButton->ActiveSelf());
    canShow = true;
    Frame();
    EXPECT_TRUE(m_Popup->m_VideoButton->ActiveSelf());
    EXPECT_FALSE(m_Popup->m_DisabledVideoButton->ActiveSelf());
}

TEST_F(WelcomeBack, WithoutTheRateMePromptItSaysSo)
{
    m_Popup->m_PassRateMeConditions = nullptr;
    Log::Capture capture;
    Open();
    EXPECT_TRUE(capture.Contains("cWelcomeBack: RateMeManager or its GetRateMeRules is NULL!"));
}

TEST_F(WelcomeBack, CollectingPaysTheEarningAsItIs)
{
    m_Currencies->ResumeGame(3600.0f);
    Open();
    m_Popup->Collect();
    EXPECT_DOUBLE_EQ(CoinsHeld(), 36000.0);
    EXPECT_EQ(m_Currencies->GetOfflineEarning(), nullptr);
}

TEST_F(WelcomeBack, GemsTripleTheEarning)
{
    m_Currencies->ResumeGame(3600.0f);
    Open();
    EXPECT_TRUE(m_Popup->SpendPremium());
    // 36000 times the default multiplier 3 is 108000. The price is 5 of the 20 gems, yet the
    // statistic rises by 1: it counts purchases, not gems.
    EXPECT_DOUBLE_EQ(CoinsHeld(), 108000.0);
    EXPECT_EQ(Main::Gems->BalanceToReport(), 15);
    EXPECT_EQ(Stat(eStats::WELCOME_BACK_GEMS_SPENT), 1);
}

TEST_F(WelcomeBack, ShortOfGemsNothingIsPaidAndTheEarningWaits)
{
    m_Currencies->ResumeGame(3600.0f);
    // Drawing 18 of 20 leaves 2, below the price of 5. The failed purchase asks for the gem store
    // once and keeps the earning for a later try.
    Main::Gems->Draw(18, "test", false);
    Open();
    EXPECT_FALSE(m_Popup->SpendPremium());
    EXPECT_EQ(Main::Gems->BalanceToReport(), 2);
    EXPECT_EQ(Main::Gems->GemStoreRequests(), 1);
    EXPECT_NE(m_Currencies->GetOfflineEarning(), nullptr);
    EXPECT_DOUBLE_EQ(CoinsHeld(), 0.0);
    EXPECT_EQ(Stat(eStats::WELCOME_BACK_GEMS_SPENT), 0);
}

TEST_F(WelcomeBack, NoGemsAreTakenWhenNothingIsPending)
{
    Open();
    // The pending earning has to be checked before the gems are drawn, or the player would pay for
    // nothing.
    EXPECT_FALSE(m_Popup->SpendPremium());
    EXPECT_EQ(Main::Gems->BalanceToReport(), 20);
}

TEST_F(WelcomeBack, AWatchedVideoDoublesTheEarning)
{
    m_Currencies->ResumeGame(3600.0f);
    Open();
    m_Popup->OnVideoWatched();
    EXPECT_DOUBLE_EQ(CoinsHeld(), 72000.0);
    EXPECT_EQ(Stat(eStats::WELCOME_BACK_VIDEO_WATCHED), 1);
    EXPECT_EQ(m_Currencies->GetOfflineEarning(), nullptr);
}
} // namespace
