// The new-tier popup from its page file, over a small tier table of fixtures: what it shows for the
// highest tier, the unlocking reward paid once per showing (also when the reward popup interrupts
// it), the share offer, and the top tier.

#include "ScreenSceneTest.h"

#include "core/cEventManager.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "features/chef/cChefManager.h"
#include "features/rewards/cRewardManager.h"
#include "floor/board/cMergeItemsManager.h"
#include "interface/screens/cNewTierScreen.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"
#include "services/analytics/cAnalyticsManager.h"

namespace
{
using ePage = cPage::ePage;
using ePopup = cPopupManager::ePopup;
using eCurrencies = cCurrencyManager::eCurrencies;
constexpr ePage NEW_TIER = ePage::NEW_TIER_POPUP_SCREEN;

// Four tiers; tier 2 has a share reward, the others none.
std::vector<cMergeItemData> Tiers()
{
    std::vector<cMergeItemData> tiers(4);
    const char* titles[] = {"UI/General/On", "UI/General/Off", "UI/General/NA", "UI/Career/Level"};
    // Each tier has its own colour, so a test can tell which tier's cake an image shows by
    // comparing colours alone.
    const char* colours[] = {"#F7A8B8", "#F3C98B", "#7FCFB8", "#9B59B6"};
    for (int i = 0; i < 4; ++i)
    {
        // Numbers grow with the zero-based index i, so each tier can be told apart by its values:
        // tier 1 takes 2.5 + 1 = 3.5 seconds, earns 20 and pays an unlocking reward of 200; tier 2
        // pays 300.
        cMergeItemData& tier = tiers[static_cast<std::size_t>(i)];
        tier.m_Level = i;
        tier.m_Title = titles[i];
        tier.m_Image.m_sColor = colours[i];
        tier.m_fTimeToEarn = 2.5f + static_cast<float>(i);
        tier.m_EarnPerSecond = cCurrencyTier(0, 10.0 * (i + 1), true);
        tier.m_UnlockingReward = cCurrencyTier(0, 100.0 * (i + 1), true);
    }
    tiers[2].m_UnlockingShareReward = cCurrencyTier(0, 50.0, true);
    return tiers;
}

// Puts the new-tier page and the reward popup's page over a board whose tier table is Tiers(). A
// test picks a tier with ShowForTier, then reads the page's parts, the coin balance and the
// captured log. m_Screen and m_Currencies point into the scene, while m_Board and m_Analytics
// belong to the fixture and are lent out by pointer.
class NewTierScreenTest : public ScreenSceneTest
{
protected:
    void SetUp() override
    {
        ScreenSceneTest::SetUp();
        // These events are static and outlive a test, so handlers are cleared before the scene is
        // filled and again in TearDown.
        cEventManager::Reset();
        cRewardManager::OnRewardGiven.Clear();
        cAnalyticsManager::SetCurrent(&m_Analytics);
        // Created inactive so that all three components are in place before SetActive starts them
        // together; the frame after it lets them run before a page needs them.
        GameObject* services = m_Scene->CreateObject("Services", false);
        services->AddComponent<cSaveDataComponent_Player>();
        m_Currencies = services->AddComponent<cCurrencyManager>();
        services->AddComponent<cChefManager>();
        services->SetActive(true);
        Frames(1);

        m_Board.m_InstanstiatedData = Tiers();
        // The count is held apart from the vector, so it has to be set again whenever the table is
        // replaced.
        m_Board.m_DataCount = static_cast<std::int32_t>(m_Board.m_InstanstiatedData.size());
        Main::MergeItemsManager = &m_Board;

        // The board is in place before the pages exist. The reward popup's page is included
        // because the interruption tests open it over the new-tier page.
        MakeScreens({NEW_TIER, ePage::PURCHASE_SUCCESSFUL_POPUP_SCREEN});
        m_Screen = Script<cNewTierScreen>(NEW_TIER);
        ASSERT_NE(m_Screen, nullptr);
    }
    void TearDown() override
    {
        // The scene goes first, while m_Analytics is still the current manager; the pointer is
        // cleared afterwards, before the fixture and its member are destroyed.
        ScreenSceneTest::TearDown();
        cAnalyticsManager::SetCurrent(nullptr);
        cRewardManager::OnRewardGiven.Clear();
        cEventManager::Reset();
    }

    // The saved tier is set before the popup is requested, because the page takes the tier to show
    // from the save data. On return the page has finished its transition.
    void ShowForTier(int tier)
    {
        Main::SaveDataPlayer()->m_HighestMergeItemLevel = tier;
        ASSERT_TRUE(m_Popups->TryShowPopup(ePopup::NEW_TIER, true, false));
        Settle();
    }
    void Close(ePopup popup)
    {
        m_Popups->HidePopup(popup, true);
        Settle();
    }

    double Coins() const { return m_Currencies->GetCurrency(eCurrencies::COINS).m_Currency; }
    std::string TextOf(std::string_view name) const
    {
        // A missing part gives a text that fails the comparison instead of a null dereference. The
        // Text has to sit on the named part itself, not on a child.
        GameObject* part = Part(NEW_TIER, name);
        return part != nullptr ? part->GetComponent<Text>()->GetText() : "<missing>";
    }

    cMergeItemsManager m_Board;
    cAnalyticsManager m_Analytics;
    cCurrencyManager* m_Currencies = nullptr;
    cNewTierScreen* m_Screen = nullptr;
};

TEST_F(NewTierScreenTest, ShowsTheNewCakeWhatMadeItItsSpeedAndEarningsAndPaysItsReward)
{
    // The balance is read before the showing, since the reward is paid while the popup opens, not
    // when it closes.
    const double before = Coins();
    Log::Capture log;
    ShowForTier(1);
    const cMergeItemData& tier = m_Board.m_InstanstiatedData[1];
    EXPECT_EQ(Main::NewTierScreen, m_Screen);
    EXPECT_EQ(TextOf("CakeNameText"), "Off");
    EXPECT_EQ(TextOf("RewardText"), "+" + tier.m_UnlockingReward.GenerateText(false));
    EXPECT_EQ(TextOf("SpeedText"), "3.5 sec");
    EXPECT_EQ(TextOf("EarningsText"), tier.m_EarnPerSecond.GenerateText(true));
    EXPECT_DOUBLE_EQ(Coins() - before, 200.0);

    EXPECT_EQ(m_Screen->m_NewCake->m_Color, tier.m_Image.ToSprite(tier.m_Title).m_Color);
    const Sprite previous = m_Board.m_InstanstiatedData[0].m_Image.ToSprite("");
    // Both old cakes show the tier below, tier 0, and the next cake shows tier 2.
    EXPECT_EQ(m_Screen->m_OldCakeLeft->m_Color, previous.m_Color);
    EXPECT_EQ(m_Screen->m_OldCakeRight->m_Color, previous.m_Color);
    EXPECT_TRUE(m_Screen->m_NextCake->GetGameObject()->ActiveSelf());
    EXPECT_EQ(m_Screen->m_NextCake->m_Color, m_Board.m_InstanstiatedData[2].m_Image.ToSprite("").m_Color);

    EXPECT_TRUE(m_Screen->m_EarningsSlider->WholeNumbers());
    // The slider runs to the number of tiers, 4, and stands at the zero-based tier plus one: 1 + 1
    // = 2.
    EXPECT_EQ(m_Screen->m_EarningsSlider->MaxValue(), 4.0f);
    EXPECT_EQ(m_Screen->m_EarningsSlider->Value(), 2.0f);
    EXPECT_FALSE(PartActive(NEW_TIER, "StoreCakeUnlockedHolder"));
    EXPECT_FALSE(PartActive(NEW_TIER, "BonusCoinsHolder"));
    EXPECT_TRUE(PartActive(NEW_TIER, "TapToContinueHolder"));
    EXPECT_EQ(log.Count("cAnalyticsManager.CakeLevelUp"), 1);
}

TEST_F(NewTierScreenTest, AtTheTopTierTheNextCakeIsHidden)
{
    // Tier 3 is the last of the four, so there is no entry after it to draw.
    ShowForTier(3);
    EXPECT_FALSE(m_Screen->m_NextCake->GetGameObject()->ActiveSelf());
}

TEST_F(NewTierScreenTest, TheShareOfferShowsForATierWithAShareRewardUntilTheRewardIsGiven)
{
    ShowForTier(1);
    EXPECT_FALSE(m_Screen->m_bHasShareReward);
    EXPECT_FALSE(PartActive(NEW_TIER, "ShareHolder"));
    // Ends the first showing, so that tier 2 is set up as a new one.
    Close(ePopup::NEW_TIER);

    Log::Capture log;
    ShowForTier(2);
    EXPECT_TRUE(m_Screen->m_bHasShareReward);
    EXPECT_FALSE(m_Screen->m_bReceivedShareReward);
    EXPECT_EQ(m_Screen->m_nLastShareLevel, 2);
    EXPECT_TRUE(PartActive(NEW_TIER, "ShareHolder"));
    EXPECT_TRUE(
        log.Contains("cChefManager.ShowMessage 1 \"" + cCurrencyTier(0, 50.0, true).GenerateText(false)));

    // A different reward comes first, to show that the offer reacts to SHARE and not to just any
    // reward given.
    cRewardManager::OnRewardGiven.Raise(cRewardManager::eRewards::RATE_ME);
    EXPECT_TRUE(PartActive(NEW_TIER, "ShareHolder"));
    cRewardManager::OnRewardGiven.Raise(cRewardManager::eRewards::SHARE);
    EXPECT_FALSE(PartActive(NEW_TIER, "ShareHolder"));
}

// The reward popup takes priority over the new-tier popup, which comes back when it closes: the
// unlocking reward and the analytics event happen once for the one showing.
TEST_F(NewTierScreenTest, InterruptedByTheRewardPopupItPaysAndReportsOnlyOnce)
{
    Log::Capture log;
    const double before = Coins();
    ShowForTier(1);
    ASSERT_NE(Main::PurchaseSuccessfulScreen, nullptr);
    Main::PurchaseSuccessfulScreen->ShowGems(5);
    // Waiting here lets the new-tier page finish hiding, which is what keeps the popup on the
    // stack to return later.
    Settle();
    EXPECT_EQ(StateOfPage(NEW_TIER), "HIDDEN");
    EXPECT_EQ(m_Popups->m_PopupStack, std::vector<ePopup>{ePopup::NEW_TIER});
    EXPECT_TRUE(cPopupShowing::IsPageWaitingToReturn(NEW_TIER));

    Close(ePopup::PURCHASE_SUCCESSFUL);
    ASSERT_TRUE(m_Popups->IsPopupShown(ePopup::NEW_TIER));
    EXPECT_EQ(TextOf("CakeNameText"), "Off");
    // Still one payment of 200, although the page has now been shown twice.
    EXPECT_DOUBLE_EQ(Coins() - before, 200.0);
    EXPECT_EQ(log.Count("cAnalyticsManager.CakeLevelUp"), 1);

    Close(ePopup::NEW_TIER);
    EXPECT_FALSE(cPopupShowing::IsPageWaitingToReturn(NEW_TIER));
    // The next new tier is a new showing again.
    ShowForTier(2);
    // 200 for tier 1 plus 300 for tier 2.
    EXPECT_DOUBLE_EQ(Coins() - before, 500.0);
    EXPECT_EQ(log.Count("cAnalyticsManager.CakeLevelUp"), 2);
}

// Dropped from the stack (the reward popup closed while the new-tier page was still leaving): the
// showing ends there, and the next new tier pays again.
TEST_F(NewTierScreenTest, ADroppedNewTierPopupEndsItsShowing)
{
    const double before = Coins();
    ShowForTier(1);
    Main::PurchaseSuccessfulScreen->ShowGems(5);
    // No Settle after ShowGems: the page must still be on its way out when the reward popup
    // closes, or this would be the ordinary return of the test above.
    ASSERT_EQ(StateOfPage(NEW_TIER), "LEAVING");
    m_Popups->HidePopup(ePopup::PURCHASE_SUCCESSFUL, true);
    Settle();
    EXPECT_FALSE(m_Popups->IsAnyPopupShown());
    ShowForTier(2);
    // 200 + 300 again: the dropped showing does not keep the next one from paying.
    EXPECT_DOUBLE_EQ(Coins() - before, 500.0);
}

TEST_F(NewTierScreenTest, ATierMissingFromTheTableLeavesThePopupAsItWas)
{
    const double before = Coins();
    Log::Capture log;
    // The table ends at index 3. The popup still opens, as ShowForTier requires, but the missing
    // tier is logged and nothing is paid, so the balance stays exactly equal.
    ShowForTier(9);
    EXPECT_TRUE(log.Contains("tier 9 is not in the tier table"));
    EXPECT_DOUBLE_EQ(Coins(), before);
}
} // namespace
