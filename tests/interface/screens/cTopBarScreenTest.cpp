// The top bar on the game's page file: the upgrade call-to-action (shown once per turn, held back
// by the blocker pages until the last of them has finished hiding), the two bonus icons and the
// balance labels.

#include "ScreenSceneTest.h"

#include "core/cEventManager.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "floor/board/cSlot.h"
#include "floor/tables/cEarningSlotManager.h"
#include "interface/screens/cTopBarScreen.h"

#include <algorithm>

namespace
{
using ePage = cPage::ePage;
constexpr ePage TOP_BAR = ePage::TOP_BAR_SCREEN;

// Every test here begins with the bar shown and settled, the save data and the currency manager
// alive in the scene, and m_Activations counting the raises of OnUpgradeCTAActivate since SetUp.
class TopBarScreenTest : public ScreenSceneTest
{
protected:
    void SetUp() override
    {
        ScreenSceneTest::SetUp();
        // The events are reset before the counter is added; in the other order the reset could
        // take the new listener away again.
        cEventManager::Reset();
        cEventManager::OnUpgradeCTAActivate.Add(this, 1, [this] { ++m_Activations; });
        // The object is made inactive and switched on once both components are on it, so neither
        // starts up while the other is still absent.
        GameObject* services = m_Scene->CreateObject("Services", false);
        services->AddComponent<cSaveDataComponent_Player>();
        m_Currencies = services->AddComponent<cCurrencyManager>();
        services->SetActive(true);
        Frames(1);

        // Two blocker pages of the data file and one page that is not a blocker.
        MakeScreens({TOP_BAR}, {ePage::STORE_SCREEN, ePage::MISSION_SCREEN, ePage::CREDITS_SCREEN});
        m_Bar = Script<cTopBarScreen>(TOP_BAR);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use m_Bar
        // without checking it.
        ASSERT_NE(m_Bar, nullptr);
        m_UI->ShowPage(TOP_BAR);
        Settle();
    }

    void TearDown() override
    {
        // A test may point this global at a manager on its own stack, which is gone by the time
        // TearDown runs, so it is cleared before the scene is taken down.
        Main::EarningSlotManager = nullptr;
        ScreenSceneTest::TearDown();
        // The counting callback captures this fixture, which gtest destroys after TearDown, so the
        // events are reset a last time here.
        cEventManager::Reset();
    }

    void Open(ePage page)
    {
        m_UI->ShowPage(page);
        Settle();
    }
    // Returns only after the out-transition has had time to finish, which is the moment a blocker
    // page stops holding the call-to-action back.
    void Close(ePage page)
    {
        m_UI->HidePage(page);
        Settle();
    }

    // A missing animator also reads as false here, so an expected false says nothing about the
    // animator being there; RegistersAndFindsItsParts asserts that separately.
    bool AnimatorSaysActive() const
    {
        return m_Bar->m_LikesCTAAnimator != nullptr && m_Bar->m_LikesCTAAnimator->GetBool("active");
    }

    cCurrencyManager* m_Currencies = nullptr;
    cTopBarScreen* m_Bar = nullptr;
    int m_Activations = 0;
};

TEST_F(TopBarScreenTest, RegistersAndFindsItsParts)
{
    EXPECT_EQ(Main::TopBarScreen, m_Bar);
    ASSERT_NE(m_Bar->m_LikesCTAAnimator, nullptr);
    EXPECT_TRUE(m_Bar->m_LikesCTAAnimator->HasController());
    EXPECT_EQ(m_Bar->GetCTAButtonTransform(), Part(TOP_BAR, "UpgradeCTA"));
    EXPECT_NE(m_Bar->m_VIPCustomerBonusIcon, nullptr);
    EXPECT_NE(m_Bar->m_PlatesFullBonusIcon, nullptr);
    for (const Text* text : {m_Bar->m_CoinsText, m_Bar->m_LikesText, m_Bar->m_GemsText, m_Bar->m_IncomeText})
    {
        EXPECT_NE(text, nullptr);
    }
    auto has = [this](ePage page)
    {
        return std::find(m_Bar->m_CTABlockerPages.begin(), m_Bar->m_CTABlockerPages.end(), page) !=
               m_Bar->m_CTABlockerPages.end();
    };
    EXPECT_TRUE(has(ePage::STORE_SCREEN));
    EXPECT_TRUE(has(ePage::MISSION_SCREEN));
    EXPECT_FALSE(has(ePage::CREDITS_SCREEN));
    EXPECT_FALSE(m_Bar->m_bCTAActive());
    EXPECT_FALSE(AnimatorSaysActive());
    EXPECT_FALSE(PartActive(TOP_BAR, "VIPBonusIcon"));
    EXPECT_FALSE(PartActive(TOP_BAR, "PlatesFullBonusIcon"));
}

TEST_F(TopBarScreenTest, RepeatedAnswersChangeNothingAndRaiseNothing)
{
    struct sStep
    {
        bool m_bAsk;
        bool m_bShown;
        int m_Activations; // in total so far
    };
    // The answers run no, yes, yes, yes, no, no, yes. Only the second and the seventh turn a
    // hidden button into a shown one, so the total ends at 2.
    const sStep steps[] = {{false, false, 0}, {true, true, 1},   {true, true, 1}, {true, true, 1},
                           {false, false, 1}, {false, false, 1}, {true, true, 2}};
    for (const sStep& step : steps)
    {
        m_Bar->SetCTAActive(step.m_bAsk);
        EXPECT_EQ(m_Bar->m_bCTAActive(), step.m_bShown);
        EXPECT_EQ(AnimatorSaysActive(), step.m_bShown);
        // The bar remembers the last answer apart from what it shows. The two agree in this test
        // because no blocker page is open.
        EXPECT_EQ(m_Bar->m_bCTALikesOk(), step.m_bAsk);
        EXPECT_EQ(m_Activations, step.m_Activations);
    }
}

TEST_F(TopBarScreenTest, ABlockerPageThatStartsShowingHidesItAtOnce)
{
    m_Bar->SetCTAActive(true);
    ASSERT_TRUE(m_Bar->m_bCTAActive());
    // ShowPage is called directly, not through Open, so the checks below run before a single frame
    // has passed.
    m_UI->ShowPage(ePage::STORE_SCREEN); // the in-transition starts now
    EXPECT_TRUE(m_Bar->m_bCTABlocked());
    EXPECT_FALSE(m_Bar->m_bCTAActive());
    EXPECT_FALSE(AnimatorSaysActive());
    EXPECT_TRUE(m_Bar->m_bCTALikesOk()); // still affordable: it comes back after the page
    Settle();
    Close(ePage::STORE_SCREEN);
    EXPECT_TRUE(m_Bar->m_bCTAActive());
    // One raise came from SetCTAActive and one from the return after the store closed, though
    // nobody asked again in between.
    EXPECT_EQ(m_Activations, 2);
}

TEST_F(TopBarScreenTest, AffordableBehindBlockersItShowsOnceAfterTheLastHasHidden)
{
    Open(ePage::STORE_SCREEN);
    Open(ePage::MISSION_SCREEN);
    m_Bar->SetCTAActive(true); // an upgrade becomes affordable behind two blocker pages
    // Asking twice while blocked must not store up two activations: the count at the end of the
    // test is 1.
    m_Bar->SetCTAActive(true);
    EXPECT_FALSE(m_Bar->m_bCTAActive());
    EXPECT_EQ(m_Activations, 0);

    Close(ePage::STORE_SCREEN); // the missions page is still open
    EXPECT_TRUE(m_Bar->m_bCTABlocked());
    EXPECT_FALSE(m_Bar->m_bCTAActive());
    EXPECT_EQ(m_Activations, 0);

    // No new SetCTAActive call follows; the bar has to act on the remembered answer when the last
    // blocker has gone.
    Close(ePage::MISSION_SCREEN);
    EXPECT_FALSE(m_Bar->m_bCTABlocked());
    EXPECT_TRUE(m_Bar->m_bCTAActive());
    EXPECT_TRUE(AnimatorSaysActive());
    EXPECT_EQ(m_Activations, 1);
}

TEST_F(TopBarScreenTest, APageThatIsNoBlockerLeavesItAlone)
{
    m_Bar->SetCTAActive(true);
    Open(ePage::CREDITS_SCREEN);
    EXPECT_TRUE(m_Bar->m_bCTAActive());
    Close(ePage::CREDITS_SCREEN);
    EXPECT_TRUE(m_Bar->m_bCTAActive());
    // A count still at 1 also rules out a short hide and show between the checks, since showing
    // again would have raised the event a second time.
    EXPECT_EQ(m_Activations, 1);
}

TEST_F(TopBarScreenTest, WithNoOpenTableThePlatesIconShows)
{
    cEarningSlotManager tables; // the shop's tables, none open
    GameObject* tableObject = m_Scene->CreateObject("Table0");
    auto* table = tableObject->AddComponent<cSlot>();
    table->m_bActive = false;
    tables.m_Slots = {table};
    Main::EarningSlotManager = &tables;
    // The bar works the icon out again when this event is raised, so each change to the tables in
    // this test is followed by a raise.
    cEventManager::OnEarningSlotChanged.Raise();
    EXPECT_TRUE(PartActive(TOP_BAR, "PlatesFullBonusIcon"));

    // An open table without a cake: not full.
    table->m_bActive = true;
    cEventManager::OnEarningSlotChanged.Raise();
    EXPECT_FALSE(PartActive(TOP_BAR, "PlatesFullBonusIcon"));

    // No table manager at all: nothing to show.
    Main::EarningSlotManager = nullptr;
    cEventManager::OnEarningSlotChanged.Raise();
    EXPECT_FALSE(PartActive(TOP_BAR, "PlatesFullBonusIcon"));
}

TEST_F(TopBarScreenTest, WithoutAPremiumCustomerTheVIPIconStaysHidden)
{
    // The icon is forced on from outside, so finding it hidden one frame later proves that the bar
    // switched it off and not merely that it started hidden.
    m_Bar->m_VIPCustomerBonusIcon->SetActive(true);
    Frames(1);
    EXPECT_FALSE(PartActive(TOP_BAR, "VIPBonusIcon"));
}

TEST_F(TopBarScreenTest, TheBalancesFollowTheCurrencies)
{
    using eCurrencies = cCurrencyManager::eCurrencies;
    m_Currencies->AddCurrency(eCurrencies::COINS, cCurrencyTier(0, 250.0, true));
    m_Currencies->AddCurrency(eCurrencies::LIKES, cCurrencyTier(0, 12.0, true));
    // The labels are compared with the manager's own text, which keeps the test free of the number
    // format. No frame runs after the currency is added, so the labels must follow at once.
    EXPECT_EQ(m_Bar->m_CoinsText->GetText(), m_Currencies->GetCurrencyText(eCurrencies::COINS));
    EXPECT_EQ(m_Bar->m_LikesText->GetText(), m_Currencies->GetCurrencyText(eCurrencies::LIKES));
    // The equality above would also hold if the balance had never moved from zero; this rules that
    // out.
    EXPECT_NE(m_Bar->m_CoinsText->GetText(), "0");

    // A fixed rate replaces the real calculation, so the income label does not depend on tables;
    // the raise below makes the bar read it.
    m_Currencies->m_Income.m_EarnPerSecond = [](bool, bool) { return cCurrencyTier(0, 2.5, true); };
    cEventManager::OnEarningSlotChanged.Raise();
    EXPECT_EQ(m_Bar->m_IncomeText->GetText(), cCurrencyTier(0, 2.5, true).GenerateText(true));
}

TEST(TopBarData, TheBlockerPagesAndTheControllerAreValid)
{
    std::vector<std::string> problems;
    cTopBarScreen::ValidateData(problems);
    // Each problem becomes a failure of its own, so one run lists them all; an empty list passes.
    for (const std::string& problem : problems)
    {
        ADD_FAILURE() << problem;
    }
}
} // namespace
