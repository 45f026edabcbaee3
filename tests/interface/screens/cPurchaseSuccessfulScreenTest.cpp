// The reward popup on its own page: each show operation's look and text, the popup manager's rules
// around it (priority over another popup, refusal while it is up), the upgrade completed once on the
// real close, and a reward popup interrupted by a priority popup keeping its look and its upgrade.

#include "ScreenSceneTest.h"

#include "core/cEventManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "features/boosts/cBoostData.h"
#include "features/shop/cGemStoreScreen.h"
#include "features/spinner/cSpinnerPrize.h"
#include "features/upgrades/cUpgradeLevelData.h"
#include "floor/board/cMergeItemData.h"
#include "interface/audio/cAudioManager.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"

#include <functional>

namespace
{
using ePopup = cPopupManager::ePopup;
using ePage = cPage::ePage;
constexpr ePage REWARD = ePage::PURCHASE_SUCCESSFUL_POPUP_SCREEN;

// Makes a flat rectangle whose colour is distinct per test object, so a later comparison of an
// image's colour tells which sprite reached it.
Sprite TestSprite(const char* label, Color color)
{
    Sprite sprite;
    sprite.m_Shape = Sprite::eShape::RECTANGLE;
    sprite.m_Color = color;
    sprite.m_sLabel = label;
    return sprite;
}

// Puts the reward page next to the pages of the popups that the tests stack below it or lay over
// it. Everything runs through the real popup manager, so a test decides by Settle or no Settle
// whether it looks at a page in transition or at rest.
class PurchaseSuccessfulScreenTest : public ScreenSceneTest
{
protected:
    void SetUp() override
    {
        ScreenSceneTest::SetUp();
        // Old handlers go before the counter is added below, so m_UpgradesUnlocked starts with
        // just this fixture's handler behind it.
        cEventManager::Reset();
        MakeScreens({REWARD}, {ePage::WELCOME_BACK_POPUP_SCREEN, ePage::UPGRADE_UNLOCKED_POPUP_SCREEN,
                               ePage::NO_ADVERTS_SCREEN});
        m_Screen = Script<cPurchaseSuccessfulScreen>(REWARD);
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use m_Screen without a null check.
        ASSERT_NE(m_Screen, nullptr);
        cEventManager::OnUpgradeUnlocked.Add(this, 1, [this] { ++m_UpgradesUnlocked; });

        m_Upgrade.m_ID = 3;
        m_Upgrade.m_Type = cUpgradeManager::eUpgradeTypes::JUKEBOX;
        m_Upgrade.m_Name = "UI/Career/Level";             // "Level {0}"
        m_Upgrade.m_Description = "UI/Spinner/PlusValue"; // "+{0}"
        // The effect is a fraction and the popup shows it as a percentage: 0.15 times 100 gives
        // 15, which the "+{0}" text turns into "+15".
        m_Upgrade.m_Effect = 0.15f;
        m_Upgrade.m_Icon = TestSprite("J", {0.2f, 0.4f, 0.6f, 1.0f});
    }

    void TearDown() override
    {
        // The handler added in SetUp captures this fixture, so it has to go before the fixture
        // does; a later event would otherwise call into a dead object.
        cEventManager::Reset();
        ScreenSceneTest::TearDown();
    }

    std::string Description() const { return m_Screen->m_Description->GetText(); }
    bool Active(std::string_view part) const { return PartActive(REWARD, part); }

    // Hides the popup and then runs the out-animation to its end. The upgrade is completed in that
    // second part, so a test that wants the LEAVING state calls HidePopup itself and leaves out
    // Settle.
    void Close()
    {
        m_Popups->HidePopup(ePopup::PURCHASE_SUCCESSFUL, true);
        Settle();
    }

    cPurchaseSuccessfulScreen* m_Screen = nullptr;
    // The screen keeps an upgrade pointer from Show until the real close, so the record lives in
    // the fixture, which outlasts both.
    cUpgradeLevelData m_Upgrade;
    int m_UpgradesUnlocked = 0;
};

// Checks the layout before a reward has been shown: the generic holder with the plain icon, an
// empty upgrade name and the special parts off. The later tests measure their changes against this
// state.
TEST_F(PurchaseSuccessfulScreenTest, RegistersAndStartsHiddenInTheNeutralLayout)
{
    EXPECT_EQ(Main::PurchaseSuccessfulScreen, m_Screen);
    EXPECT_EQ(StateOfPage(REWARD), "HIDDEN");
    EXPECT_TRUE(Active("Icon"));
    EXPECT_TRUE(Active("GenericHolder"));
    EXPECT_FALSE(Active("MysteryBoxHolder"));
    EXPECT_FALSE(Active("GemTextSprite"));
    EXPECT_FALSE(Active("Padlock"));
    EXPECT_FALSE(Active("CoinsImage"));
    EXPECT_EQ(m_Screen->m_UpgradeName->GetText(), "");
}

// What each show operation puts on the popup; every one of them asks for the popup at once.
TEST_F(PurchaseSuccessfulScreenTest, EachShowOperationFillsItsLayoutAndShowsThePopup)
{
    cSpinnerPrize prize;
    prize.m_Sprite = TestSprite("P", {1.0f, 0.0f, 0.0f, 1.0f});
    prize.m_sDescription = "Two free spins";
    cBoostData boost;
    boost.m_TitleText = "UI/Career/Level"; // "Level {0}" with the hours
    // 7200 seconds divided by 3600 is 2 hours, so "Level {0}" becomes the "Level 2" expected in
    // the boost row.
    boost.m_TimeSpan = 7200;
    boost.m_Image = TestSprite("B", {0.0f, 1.0f, 0.0f, 1.0f});
    cMergeItemData cake;
    cake.m_Title = "UI/General/On";

    // One show operation with the text and the part states it must leave behind. The six flags are
    // positional in the rows below, in the order Icon, CoinsImage, Padlock, GenericHolder,
    // MysteryBoxHolder, GemTextSprite.
    struct Case
    {
        const char* m_sName;
        std::function<void(cPurchaseSuccessfulScreen&)> m_Show;
        std::string m_sDescription;
        bool m_bIcon, m_bCoins, m_bPadlock, m_bGeneric, m_bMystery, m_bGemSprite;
        std::string m_sUpgradeName;
    };
    // The lambdas capture the local rewards by reference, which holds because the rows are used up
    // inside this function. The upgrade comes first on purpose for the check: the prize row after
    // it expects an empty name, so a name left over from the upgrade would fail there. The coin
    // row builds its expected text with GenerateText from an equal tier, so it tests the plus sign
    // and the layout, not the number format.
    const std::vector<Case> cases = {
        {"upgrade", [this](cPurchaseSuccessfulScreen& s) { s.Show(m_Upgrade); }, "+15", false, false, true,
         true, false, false, "Level {0}"},
        {"prize", [&](cPurchaseSuccessfulScreen& s) { s.Show(prize); }, "Two free spins", true, false, false,
         true, false, false, ""},
        {"cake", [&](cPurchaseSuccessfulScreen& s) { s.Show(cake); }, "On", true, false, false, true, false,
         false, ""},
        {"boost", [&](cPurchaseSuccessfulScreen& s) { s.Show(boost); }, "Level 2", true, false, false, true,
         false, false, ""},
        {"gems", [](cPurchaseSuccessfulScreen& s) { s.ShowGems(30); }, "+30", true, false, false, true, false,
         true, ""},
        {"vip gems", [](cPurchaseSuccessfulScreen& s) { s.ShowVIPGems(10); }, "+10 daily VIP gems", true,
         false, false, true, false, false, ""},
        {"coins", [](cPurchaseSuccessfulScreen& s) { s.ShowCoins(cCurrencyTier(1, 2.5, true)); },
         "+" + cCurrencyTier(1, 2.5, true).GenerateText(true), false, true, false, true, false, false, ""},
        {"mystery boxes", [](cPurchaseSuccessfulScreen& s) { s.ShowMysteryBoxes(4); }, "4 mystery boxes",
         true, false, false, false, true, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_sName);
        c.m_Show(*m_Screen);
        // There is no Settle before this check: the manager must count the popup as shown as soon
        // as the show operation returns.
        EXPECT_TRUE(m_Popups->IsPopupShown(ePopup::PURCHASE_SUCCESSFUL));
        EXPECT_EQ(Description(), c.m_sDescription);
        EXPECT_EQ(Active("Icon"), c.m_bIcon);
        EXPECT_EQ(Active("CoinsImage"), c.m_bCoins);
        EXPECT_EQ(Active("Padlock"), c.m_bPadlock);
        EXPECT_EQ(Active("GenericHolder"), c.m_bGeneric);
        EXPECT_EQ(Active("MysteryBoxHolder"), c.m_bMystery);
        EXPECT_EQ(Active("GemTextSprite"), c.m_bGemSprite);
        EXPECT_EQ(m_Screen->m_UpgradeName->GetText(), c.m_sUpgradeName);
        // The popup has to be gone before the next row. If it stayed up, the next show would
        // merely replace the text, and the shown check would pass on the old popup.
        Close();
        EXPECT_EQ(StateOfPage(REWARD), "HIDDEN");
    }
}

// Compares colours and shape instead of part states, to prove that the reward's own sprite arrives
// in the images. An upgrade uses a separate pair of images, icon and background, and both take the
// same sprite's colour.
TEST_F(PurchaseSuccessfulScreenTest, TheIconsShowTheRewardsSprites)
{
    cSpinnerPrize prize;
    prize.m_Sprite = TestSprite("P", {1.0f, 0.0f, 0.0f, 1.0f});
    m_Screen->Show(prize);
    EXPECT_EQ(m_Screen->m_Icon->m_Color, prize.m_Sprite.m_Color);
    EXPECT_EQ(m_Screen->m_Icon->m_Shape, Image::eShape::RECTANGLE);
    Close();

    m_Screen->Show(m_Upgrade);
    EXPECT_EQ(m_Screen->m_UpgradeIcon->m_Color, m_Upgrade.m_Icon.m_Color);
    EXPECT_EQ(m_Screen->m_UpgradeBGIcon->m_Color, m_Upgrade.m_Icon.m_Color);
}

// Follows the whole interruption: the welcome-back popup is put on the stack, the reward takes its
// place, and closing the reward brings the first one back.
TEST_F(PurchaseSuccessfulScreenTest, ARewardOverAnotherPopupStacksItAndItReturnsAfterTheReward)
{
    ASSERT_TRUE(m_Popups->TryShowPopup(ePopup::WELCOME_BACK, true, true));
    Settle();
    m_Screen->ShowGems(5);
    EXPECT_TRUE(m_Popups->IsPopupShown(ePopup::PURCHASE_SUCCESSFUL));
    EXPECT_EQ(m_Popups->m_PopupStack, std::vector<ePopup>{ePopup::WELCOME_BACK});
    // Lets the interrupted page finish leaving before the reward closes. A popup whose page is
    // still on its way out is dropped instead of brought back, as the dropped-reward test further
    // down shows.
    Settle();
    Close();
    EXPECT_TRUE(m_Popups->IsPopupShown(ePopup::WELCOME_BACK));
}

// Covers two moments at which the manager refuses the popup: while it is up, and while its page is
// leaving. The layout is filled in the first case all the same, and in neither case is a request
// queued for later.
TEST_F(PurchaseSuccessfulScreenTest, ARewardWhileThePopupIsUpOrLeavingReplacesTheTextAndNoSecondPopupFollows)
{
    m_Screen->ShowGems(5);
    Settle();
    m_Screen->ShowMysteryBoxes(3);
    EXPECT_EQ(Description(), "3 mystery boxes");
    EXPECT_TRUE(Active("MysteryBoxHolder"));
    EXPECT_TRUE(m_Popups->m_PopupQueue.empty());

    // Hidden without Settle, so the page stays in LEAVING, the state the next show has to meet.
    m_Popups->HidePopup(ePopup::PURCHASE_SUCCESSFUL, true);
    ASSERT_EQ(StateOfPage(REWARD), "LEAVING");
    m_Screen->ShowCoins(cCurrencyTier(0, 12.0, true));
    EXPECT_FALSE(m_Popups->IsAnyPopupShown());
    EXPECT_TRUE(m_Popups->m_PopupQueue.empty());
    Settle();
    // After the out-animation the page rests hidden, so the coins asked for during it bring up no
    // popup of their own.
    EXPECT_EQ(StateOfPage(REWARD), "HIDDEN");
}

TEST_F(PurchaseSuccessfulScreenTest, AfterMysteryBoxesTheNextRewardHasTheGenericLayoutBack)
{
    m_Screen->ShowMysteryBoxes(2);
    Settle();
    Close();
    // The layout is already back here, before another reward is shown: the close resets it, not
    // the next show operation.
    EXPECT_TRUE(Active("GenericHolder"));
    EXPECT_FALSE(Active("MysteryBoxHolder"));
    m_Screen->ShowGems(1);
    EXPECT_TRUE(Active("GenericHolder"));
    EXPECT_FALSE(Active("MysteryBoxHolder"));
}

// An upgrade differs from the other rewards here: it first closes the popup of the upgrade's
// timer, so that popup is not stacked and cannot come back once the reward is gone.
TEST_F(PurchaseSuccessfulScreenTest, AnUpgradeRewardClosesTheUpgradesTimerPopupAndReturnsToTheShopFloor)
{
    ASSERT_TRUE(m_Popups->TryShowPopup(ePopup::UPGRADE_UNLOCKED, true, true));
    Settle();
    // Starts away from the title screen, so the TITLE_SCREEN expected at the end proves that Show
    // changed the state.
    m_Game->m_State = cGameManager::eState::STORE_SCREEN;
    m_Screen->Show(m_Upgrade);
    EXPECT_TRUE(m_Popups->IsPopupShown(ePopup::PURCHASE_SUCCESSFUL));
    EXPECT_TRUE(m_Popups->m_PopupStack.empty()); // closed first, not interrupted
    EXPECT_EQ(StateOfPage(ePage::UPGRADE_UNLOCKED_POPUP_SCREEN), "LEAVING");
    EXPECT_EQ(m_Game->m_State, cGameManager::eState::TITLE_SCREEN);
}

TEST_F(PurchaseSuccessfulScreenTest, TheUpgradeIsCompletedOnceWhenThePopupHasClosed)
{
    // Needed for the PlayUnlock log line. The unlock event itself does not depend on it: the
    // interruption tests below create no manager and still count one unlock.
    Main::UpgradeManager = m_Scene->CreateObject("UpgradeManager")->AddComponent<cUpgradeManager>();
    m_Screen->Show(m_Upgrade);
    Settle();
    EXPECT_EQ(m_UpgradesUnlocked, 0);
    // The capture starts after the show, so the lines found in it come from the close.
    Log::Capture log;
    Close();
    EXPECT_EQ(m_UpgradesUnlocked, 1);
    EXPECT_TRUE(log.Contains("cUpgradeLevelData.SetState 3 2"));
    EXPECT_TRUE(log.Contains("cUpgradeManager.PlayUnlock 4"));
    // The cleared pointer is what keeps the next close from completing the same upgrade again,
    // which the gem reward below confirms.
    EXPECT_EQ(m_Screen->m_Upgrade, nullptr);

    // The next reward completes nothing.
    m_Screen->ShowGems(2);
    Settle();
    Close();
    EXPECT_EQ(m_UpgradesUnlocked, 1);
}

// The counterpart without an earlier upgrade: a close with no upgrade pending must not raise the
// unlock event.
TEST_F(PurchaseSuccessfulScreenTest, ClosingARewardWithoutAnUpgradeCompletesNothing)
{
    m_Screen->ShowCoins(cCurrencyTier(0, 5.0, true));
    Settle();
    Close();
    EXPECT_EQ(m_UpgradesUnlocked, 0);
}

TEST_F(PurchaseSuccessfulScreenTest, AnUpgradeWithoutATranslatedDescriptionKeepsThePreviousText)
{
    // Leaves "+7" in the description, a text that the upgrade could not have produced and that is
    // therefore recognisable below.
    m_Screen->ShowGems(7);
    Settle();
    Close();
    // A key with no translation. The description is left untouched in that case, while the
    // upgrade's name is still written.
    m_Upgrade.m_Description = "UI/Nothing/Here";
    m_Screen->Show(m_Upgrade);
    EXPECT_EQ(Description(), "+7");
    EXPECT_EQ(m_Screen->m_UpgradeName->GetText(), "Level {0}");
}

// A priority popup over the reward popup hides its page: that is not the close. The upgrade waits
// for the real close, and the reward keeps its look for when it comes back.
TEST_F(PurchaseSuccessfulScreenTest, InterruptedByAPriorityPopupItCompletesItsUpgradeOnlyOnTheRealClose)
{
    m_Screen->Show(m_Upgrade);
    Settle();
    ASSERT_TRUE(m_Popups->TryShowPopup(ePopup::NO_AD_POPUP, true, true));
    Settle();
    // The page is hidden just as after a close, yet the upgrade is still pending. Whoever changes
    // the hide handling must tell these two cases apart by the popup's state, not by the page's.
    EXPECT_EQ(StateOfPage(REWARD), "HIDDEN");
    EXPECT_EQ(m_UpgradesUnlocked, 0);
    EXPECT_NE(m_Screen->m_Upgrade, nullptr);

    m_Popups->HidePopup(ePopup::NO_AD_POPUP, true);
    Settle();
    ASSERT_TRUE(m_Popups->IsPopupShown(ePopup::PURCHASE_SUCCESSFUL));
    // The padlock and the "+15" are still there although nothing called Show again, so the
    // interruption must not run the layout reset of a close.
    EXPECT_TRUE(Active("Padlock"));
    EXPECT_FALSE(Active("Icon"));
    EXPECT_EQ(Description(), "+15");

    Close();
    EXPECT_EQ(m_UpgradesUnlocked, 1);
    EXPECT_FALSE(Active("Padlock"));
}

// Dropped from the stack (the priority popup closed while the reward's page was still leaving): the
// end of that out-animation is the close, so the upgrade is still completed, once.
TEST_F(PurchaseSuccessfulScreenTest, ADroppedRewardPopupStillCompletesItsUpgradeOnce)
{
    m_Screen->Show(m_Upgrade);
    Settle();
    ASSERT_TRUE(m_Popups->TryShowPopup(ePopup::NO_AD_POPUP, true, true));
    // No Settle after the priority popup, so the reward's page is caught halfway out; this timing
    // is the difference from the test above.
    ASSERT_EQ(StateOfPage(REWARD), "LEAVING");
    m_Popups->HidePopup(ePopup::NO_AD_POPUP, true); // the reward popup is refused and dropped
    EXPECT_TRUE(m_Popups->m_PopupStack.empty());
    // The out-animation ends here with the reward no longer on the stack. This is the last chance
    // to complete the upgrade, because the popup will not come back for a later close.
    Settle();
    EXPECT_EQ(m_UpgradesUnlocked, 1);
    EXPECT_FALSE(Active("Padlock"));
}

TEST_F(PurchaseSuccessfulScreenTest, TheStingPlaysOnceWhenThePopupHasShown)
{
    // Created inactive so that the listener flag is set before the audio manager wakes up; the
    // object is switched on afterwards.
    GameObject* object = m_Scene->CreateObject("Audio", false);
    auto* audio = object->AddComponent<cAudioManager>();
    audio->m_AutoAttachToAudioListener = false;
    object->SetActive(true);
    Log::Capture log;
    m_Screen->ShowGems(3);
    Settle(); // the end of the in-transition
    EXPECT_EQ(log.Count("REWARD_POPUP_STING"), 1);
    // The sting has already played for this show, so a second call must add nothing and the count
    // stays at 1.
    m_Screen->PlaySound(); // the game manager's hook of the same moment
    EXPECT_EQ(log.Count("REWARD_POPUP_STING"), 1);
}
} // namespace

namespace
{
TEST_F(PurchaseSuccessfulScreenTest, TheGemStoresSocialRewardIsAnnouncedHere)
{
    cGemStoreScreen store;
    Main::GemStoreScreen = &store;
    // The page woke up in SetUp, when this store did not exist. Waking it again lets it put its
    // handler on the store's callback, which the next lines call with 30 gems.
    m_Screen->OnAwake(); // as when the page is made after the gem store's
    ASSERT_TRUE(store.m_OnFacebookRewardPaid);
    store.m_OnFacebookRewardPaid(30);
    EXPECT_TRUE(m_Popups->IsPopupShown(cPopupManager::ePopup::PURCHASE_SUCCESSFUL));
    EXPECT_EQ(m_Screen->m_Description->GetText(), "+30");
    EXPECT_TRUE(PartActive(cPage::ePage::PURCHASE_SUCCESSFUL_POPUP_SCREEN, "GemTextSprite"));
    // The store is a local object, so the global pointer must be cleared before it goes out of
    // scope.
    Main::GemStoreScreen = nullptr;
}
} // namespace
