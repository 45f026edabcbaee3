// The tutorial finger and spotlight on the real overlay page of a running game (a fresh save, the
// tutorial switched off so that nothing else moves the finger): the button finger's placement
// table, targets that are missing or destroyed, the drag motion, the row of boost buttons, the
// recall finger without a cake, the spotlight's fades and the re-placement after a layout change.

#include "features/tutorial/cFTUEFinger.h"
#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "features/missions/cMissionScreen.h"
#include "features/shop/cStoreBoostCard.h"
#include "features/shop/cStoreItemCard.h"
#include "features/shop/cStoreScreen.h"
#include "features/shop/cStoreTab.h"
#include "features/shop/cUpgradeUnlockScreen.h"
#include "features/tutorial/cFTUEScreen.h"
#include "features/tutorial/cFTUESpotlight.h"
#include "floor/board/BoardSpace.h"
#include "floor/board/cDisplaySlot.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cMergeItemBox.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlot.h"
#include "floor/board/cSlotManager.h"
#include "floor/tables/cEarningSlotManager.h"
#include "interface/pages/cButton.h"
#include "interface/screens/cTitleScreen.h"
#include "interface/screens/cTopBarScreen.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace
{
using eFTUEButton = cFTUEManager::eFTUEButton;
using eState = cFTUEFinger::eFingerMovementState;

// Maps the object's local origin to the screen. The object must exist and carry a RectTransform.
Vec2 CentreOf(const GameObject* object)
{
    return object->GetComponent<RectTransform>()->LocalToScreen(Vec2{});
}

// Gives null for an index past the end as well as for an empty entry, so a missing tab fails the
// row's own assertion instead of being read.
GameObject* Tab(const std::vector<cStoreTab*>& tabs, std::size_t index)
{
    return index < tabs.size() && tabs[index] != nullptr ? tabs[index]->GetGameObject() : nullptr;
}

// Starts a session per test and keeps pointers to the overlay's finger and spotlight. Both belong
// to the overlay page; SetUp asserts them, so the tests use them without further checks.
class FTUEFingerTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Options.m_Seed = 1;
        // The options have to be filled in before StartSession.
        m_Options.m_Settings.push_back("tutorial.disabled=1");
        ASSERT_TRUE(StartSession());
        ASSERT_NE(Main::FTUEScreen, nullptr);
        m_Finger = Main::FTUEScreen->m_Finger;
        ASSERT_NE(m_Finger, nullptr);
        ASSERT_NE(m_Finger->m_Spotlight, nullptr);
        // Without a controller there is no release animation to switch the image off, and
        // WaitForFingerGone would run into its time limit.
        ASSERT_TRUE(m_Finger->m_Animator != nullptr && m_Finger->m_Animator->HasController());
        m_Spotlight = m_Finger->m_Spotlight;
    }

    // Waits until the finger has let go (its release animation switched the image off).
    bool WaitForFingerGone()
    {
        return RunUntil([this] { return !m_Finger->IsImageShown(); }, 3.0f);
    }

    // Half a unit of tolerance per axis takes up the rounding of the conversions between local,
    // parent and screen space.
    static void ExpectNear(const Vec2& actual, const Vec2& expected, const char* what)
    {
        EXPECT_NEAR(actual.x, expected.x, 0.5f) << what;
        EXPECT_NEAR(actual.y, expected.y, 0.5f) << what;
    }

    cFTUEFinger* m_Finger = nullptr;
    cFTUESpotlight* m_Spotlight = nullptr;
};

// Screen points are y down, the finger's offsets y up.
TEST_F(FTUEFingerTest, TheButtonFingerStandsOnEachTutorialButtonWithItsOffsetAndRotation)
{
    const cTitleScreen* title = Main::TitleScreen;
    ASSERT_NE(title, nullptr);
    // One button with the placement expected for it. The target is a function, so it is looked up
    // when the row's turn comes, and m_bMustExist separates a target that must be there from one
    // that may be absent.
    struct sRow
    {
        eFTUEButton m_Button;
        std::function<GameObject*()> m_Target; // none: the button is missing in this game
        Vec2 m_Offset;
        float m_fRotation;
        bool m_bMustExist;
    };
    const std::vector<sRow> rows = {
        {eFTUEButton::QUICK_BUY, [&] { return title->m_QuickBuyButton; }, {-25, 15}, 180, true},
        {eFTUEButton::MISSIONS_BUTTON, [&] { return title->m_MissionButton; }, {-30, 0}, 180, true},
        {eFTUEButton::SHOP_BUTTON, [&] { return title->m_ShopButton; }, {-30, 0}, 180, true},
        {eFTUEButton::UPGRADE_CTA_BUTTON,
         [] { return Main::TopBarScreen->GetCTAButtonTransform(); },
         {0, 0},
         0,
         true},
        {eFTUEButton::BOOSTS_TAB, [] { return Tab(Main::StoreScreen->m_Tabs, 2); }, {50, 0}, 180, true},
        {eFTUEButton::DAILY_MISSIONS_TAB,
         [] { return Tab(Main::MissionScreen->m_Tabs, 1); },
         {50, 0},
         180,
         true},
        {eFTUEButton::STORE_CAKE_BUTTON,
         [] { return Main::StoreScreen->GetFTUEItem()->m_CoinButtonHolder; },
         {50, 0},
         180,
         true},
        {eFTUEButton::UPGRADE_SPEND_GEMS,
         [] { return Main::UpgradeUnlockScreen->m_GemButton; },
         {0, 0},
         180,
         true},
        {eFTUEButton::MISSION_COLLECT_BUTTON,
         []
         {
             // This row accepts both outcomes: with a button the finger must stand on it, without
             // one it must stand at the fallback point.
             const cButton* collect = Main::MissionScreen->GetMissionCollectButton();
             return collect != nullptr ? collect->GetGameObject() : nullptr;
         },
         {50, 0},
         180,
         false},
        {eFTUEButton::NONE, [] { return nullptr; }, {50, 0}, 180, false},
        {static_cast<eFTUEButton>(99), [] { return nullptr; }, {50, 0}, 180, false},
    };
    // The world origin on the screen, where the finger and the spotlight stand when a button has
    // no target. The NONE row and the row with the value 99, which the table does not know, both
    // end up here.
    const Vec2 origin = BoardSpace::WorldToScreen(Vec3{});
    for (const sRow& row : rows)
    {
        SCOPED_TRACE(static_cast<int>(row.m_Button));
        GameObject* target = row.m_Target();
        if (row.m_bMustExist)
        {
            ASSERT_NE(target, nullptr);
        }
        // Compares the pointers, so for a missing button the placement must give null too.
        EXPECT_EQ(cFTUEFinger::ButtonPlacement(row.m_Button).m_Target, target);
        Main::FTUEScreen->ShowButtonFinger(row.m_Button, true);
        Frames(1);
        const Vec2 at = target != nullptr ? CentreOf(target) : origin;
        // The offset's y is negated because the two spaces point opposite ways. For QUICK_BUY
        // {-25, 15} becomes {-25, -15}, so the finger stands 25 to the left of the button's centre
        // and 15 above it.
        ExpectNear(m_Finger->ScreenPoint(), at + Vec2{row.m_Offset.x, -row.m_Offset.y}, "finger");
        EXPECT_FLOAT_EQ(m_Finger->GetGameObject()->GetTransform().m_LocalEulerAngles.z, row.m_fRotation);
        EXPECT_TRUE(m_Finger->IsImageShown());
        ASSERT_TRUE(m_Spotlight->IsActive());
        // The spotlight is held against the bare centre: the offset applies to the finger alone.
        ExpectNear(m_Finger->ParentToScreen(m_Spotlight->GetGameObject()->GetTransform().m_LocalPosition), at,
                   "spotlight");
    }
}

// The finger asks for its target's position again on later placements, so a target may vanish
// between two of them. A throwaway child of the title page plays the target, which leaves the real
// button alone.
TEST_F(FTUEFingerTest, AFingerWhoseTargetIsDestroyedFallsBackAndHidesWithoutReadingIt)
{
    GameObject* page = Main::TitleScreen->GetGameObject();
    GameObject* target = page->CreateChild("FingerTarget");
    target->AddComponent<RectTransform>()->SetAnchored({0.5f, 0.5f}, {100, 100}, {120, -200});
    Main::FTUEScreen->ShowButtonFinger(eFTUEButton::QUICK_BUY, false);
    // ShowButtonFinger has switched the finger on; this call then swaps the source of its position
    // for the throwaway object.
    m_Finger->ResetTransform(m_Finger->PositionOf(target));
    Frames(1);
    const Vec2 before = m_Finger->ScreenPoint();
    ExpectNear(before, CentreOf(target), "on the target");

    // The capture must begin before the target goes, or the message could be missed.
    Log::Capture log;
    GameObject::Destroy(target);
    Frames(2); // freed at the end of the frame; the next placements must not read it
    EXPECT_TRUE(log.Contains("the finger's target has gone"));
    // Two frames have passed, yet the message stands there once: it is not repeated with each
    // placement.
    EXPECT_EQ(log.Count("the finger's target has gone"), 1);
    // While it lets go, the finger keeps its last good position and does not jump to the fallback
    // point.
    ExpectNear(m_Finger->ScreenPoint(), before, "where it stood");
    EXPECT_TRUE(WaitForFingerGone());
    EXPECT_FALSE(m_Finger->IsFingerOrSpotlightActive());
}

// Drives the motion through the finger's own fields, without a stage or a cake, and follows one
// full round: FADE_IN at the start, MOVING, FADE_OUT at the end and FADE_IN again.
TEST_F(FTUEFingerTest, TheDragMotionWaitsMovesAlongItsCurveReleasesAndStartsAgain)
{
    const Vec3 from{-200, 100, 0};
    const Vec3 to{200, -300, 0};
    Main::FTUEScreen->ShowButtonFinger(eFTUEButton::NONE, false); // the image on
    // Both ends are functions that give points in the finger's parent space, which is why the
    // expectations below go through ParentToScreen.
    m_Finger->_fingerStartPosFunc = [from] { return std::optional<Vec3>(from); };
    m_Finger->_fingerEndPosFunc = [to] { return std::optional<Vec3>(to); };
    m_Finger->m_FingerMovementState = eState::FADE_IN;
    m_Finger->m_bFingerMovement = true;
    // Comes after the start function is set, as it places the finger by that function.
    m_Finger->ResetTransform(m_Finger->_fingerStartPosFunc);
    ExpectNear(m_Finger->EndScreenPoint(), m_Finger->ParentToScreen(to), "the drag's end");

    // It waits at the start for the fade time, then moves.
    ASSERT_TRUE(RunUntil([this] { return m_Finger->m_FingerMovementState == eState::MOVING; }, 2.0f));
    EXPECT_NEAR(m_Finger->m_fFingerFadeTimer, 0.0f, 1e-6f);
    ExpectNear(m_Finger->ScreenPoint(), m_Finger->ParentToScreen(from), "the start");
    // Stops near the middle of the way, where the finger is clear of both ends and the curve can
    // be compared.
    ASSERT_TRUE(RunUntil(
        [this] { return m_Finger->m_fFingerMovementTimer >= m_Finger->m_fFingerMovementTime * 0.5f; }, 3.0f));
    const Vec3 local = m_Finger->GetGameObject()->GetTransform().m_LocalPosition;
    // The share of the way covered in x. At x = 0 it is (0 + 200) / 400 = 0.5, and it must equal
    // the curve's value at the share of the time that has passed, not that share itself.
    const float p = (local.x - from.x) / (to.x - from.x);
    EXPECT_NEAR(p,
                m_Finger->m_fMovementCurve.Evaluate(m_Finger->m_fFingerMovementTimer /
                                                    m_Finger->m_fFingerMovementTime),
                0.01f);
    // The same share in y, for example (-100 - 100) / (-300 - 100) = 0.5. Equal shares on both
    // axes mean that the path is a straight line and that the curve shapes just the speed.
    EXPECT_NEAR((local.y - from.y) / (to.y - from.y), p, 0.01f);

    // At the end it lets go; once the release has hidden the image it starts again at the start.
    ASSERT_TRUE(RunUntil([this] { return m_Finger->m_FingerMovementState == eState::FADE_OUT; }, 3.0f));
    ExpectNear(m_Finger->ScreenPoint(), m_Finger->ParentToScreen(to), "the end");
    ASSERT_TRUE(RunUntil([this] { return m_Finger->m_FingerMovementState == eState::FADE_IN; }, 2.0f));
    EXPECT_TRUE(m_Finger->IsImageShown());
    ExpectNear(m_Finger->ScreenPoint(), m_Finger->ParentToScreen(from), "the start again");

    // HideFinger stops the motion.
    Main::FTUEScreen->HideFinger();
    // The motion ends with the call itself, while the image stays until the release animation is
    // through.
    EXPECT_FALSE(m_Finger->m_bFingerMovement);
    EXPECT_TRUE(WaitForFingerGone());
}

// Notes the finger's place each time its image comes on and compares these places with the boost
// buttons in card order.
TEST_F(FTUEFingerTest, TheRowFingerTapsTheBoostButtonsInOrderAfterAPause)
{
    cStoreScreen* store = Main::StoreScreen;
    // A copy, because the store's own list is emptied for the first part and filled again from
    // here.
    std::vector<cStoreBoostCard*> cards = store->m_StoreBoostCards;
    ASSERT_EQ(cards.size(), 3u);

    // Without cards there is nothing to tap.
    store->m_StoreBoostCards.clear();
    EXPECT_FALSE(Main::FTUEScreen->ShowBoostsFinger());
    Frames(30);
    EXPECT_FALSE(m_Finger->IsImageShown());
    store->m_StoreBoostCards = cards;

    ASSERT_TRUE(Main::FTUEScreen->ShowBoostsFinger());
    // The call succeeds although nothing is visible yet, as the first tap waits for its delay.
    EXPECT_FALSE(m_Finger->IsImageShown());
    std::vector<Vec2> taps;
    float firstTapAfter = -1.0f;
    float elapsed = 0.0f;
    bool shown = false;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            const bool now = m_Finger->IsImageShown();
            // Counts a tap on the change from hidden to shown, so an image that stays on for many
            // frames gives one entry.
            if (now && !shown)
            {
                taps.push_back(m_Finger->ScreenPoint());
                if (firstTapAfter < 0.0f)
                    firstTapAfter = elapsed;
            }
            shown = now;
            elapsed += FRAME;
            // With three cards, the fourth tap shows that the row starts over.
            return taps.size() == 4;
        },
        8.0f));
    // The time is counted in whole frames by this predicate, so one frame of slack is allowed.
    EXPECT_GE(firstTapAfter, cFTUEFinger::ROW_FIRST_TAP_DELAY - FRAME);
    for (std::size_t i = 0; i < taps.size(); ++i)
    {
        // The index wraps around: tap 3 gives 3 % 3 = 0, the first card again.
        ExpectNear(taps[i], CentreOf(cards[i % 3]->m_Button), "tap");
    }
    Main::FTUEScreen->HideFinger();
    // Hiding resets the row, and -1 stands for no current card.
    EXPECT_EQ(m_Finger->m_TargetIndex, -1);
}

// A false result has two meanings here. The recall finger returns false and also takes down what
// was showing, while the other fingers return false on an empty board and leave the cleared
// overlay as it is.
TEST_F(FTUEFingerTest, TheRecallFingerWithoutACakeOnATableHidesTheFingerAndFadesTheSpotlight)
{
    // Puts a finger and a spotlight up first, so that there is something for the recall finger to
    // take away.
    Main::FTUEScreen->ShowButtonFinger(eFTUEButton::QUICK_BUY, true);
    Frames(2);
    ASSERT_TRUE(m_Spotlight->IsActive());
    EXPECT_FALSE(Main::FTUEScreen->ShowRecallFinger());
    EXPECT_TRUE(m_Spotlight->m_bIsFadingOut);
    EXPECT_TRUE(WaitForFingerGone());
    // The spotlight fades on its own clock, so it is awaited separately from the finger.
    EXPECT_TRUE(RunUntil([this] { return !m_Spotlight->IsActive(); }, 2.0f));
    EXPECT_FALSE(Main::FTUEScreen->IsFingerOrSpotlightActive());
    // The box and tapping fingers find nothing on an empty board and change nothing.
    EXPECT_FALSE(Main::FTUEScreen->ShowBoxFinger(true));
    EXPECT_FALSE(Main::FTUEScreen->ShowTappingFinger());
    EXPECT_FALSE(Main::FTUEScreen->ShowMergeFinger(true));
    EXPECT_FALSE(Main::FTUEScreen->ShowMoveToRestaurantFinger());
    EXPECT_FALSE(Main::FTUEScreen->IsFingerOrSpotlightActive());
}

// Runs the spotlight alone at a fixed point, first with fades and then instantly. The last
// argument of Activate and Deactivate chooses the instant way.
TEST_F(FTUEFingerTest, TheSpotlightFadesInAndOutOverItsDurations)
{
    const auto here = [] { return std::optional<Vec3>(Vec3{10, 20, 0}); };
    m_Spotlight->Activate(here, {2, 2, 2}, false);
    EXPECT_TRUE(m_Spotlight->IsActive());
    EXPECT_FLOAT_EQ(m_Spotlight->ImageAlpha(0), 0.0f);
    EXPECT_FLOAT_EQ(m_Spotlight->GetGameObject()->GetTransform().m_LocalScale.x, 2.0f);
    Frames(30); // half of the one-second fade-in
    EXPECT_NEAR(m_Spotlight->ImageAlpha(0), 0.5f, 0.05f);
    // Together with the 30 frames before this makes 62, two more than the fade needs, so rounding
    // cannot leave the alpha just short of 1.
    Frames(32);
    EXPECT_FLOAT_EQ(m_Spotlight->ImageAlpha(0), 1.0f);

    m_Spotlight->Deactivate(false);
    EXPECT_TRUE(m_Spotlight->m_bIsFadingOut);
    Frames(15); // half of the half-second fade-out
    EXPECT_NEAR(m_Spotlight->ImageAlpha(0), 0.5f, 0.05f);
    // During the fade-out the spotlight still counts as active; it becomes inactive once the fade
    // has ended.
    EXPECT_TRUE(m_Spotlight->IsActive());
    ASSERT_TRUE(RunUntil([this] { return !m_Spotlight->IsActive(); }, 1.0f));
    EXPECT_FALSE(m_Spotlight->m_bIsFadingOut);
    // The position function is dropped at the end, so an inactive spotlight holds no link to its
    // former target.
    EXPECT_FALSE(static_cast<bool>(m_Spotlight->_spotlightPosFunc));
    for (Image* image : m_Spotlight->m_Images)
    {
        EXPECT_FALSE(image->GetGameObject()->ActiveSelf());
    }

    // Instant: on at full at once, off at once; off again changes nothing.
    m_Spotlight->Activate(here, {1, 1, 1}, true);
    EXPECT_FLOAT_EQ(m_Spotlight->ImageAlpha(0), 1.0f);
    m_Spotlight->Deactivate(true);
    EXPECT_FALSE(m_Spotlight->IsActive());
    // The spotlight is already off, so this call must not begin a fade-out that has nothing to
    // fade.
    m_Spotlight->Deactivate(false);
    EXPECT_FALSE(m_Spotlight->m_bIsFadingOut);
}

TEST_F(FTUEFingerTest, AfterALayoutChangeFingerAndSpotlightStandOnTheTargetsNewPlace)
{
    GameObject* button = Main::TitleScreen->m_QuickBuyButton;
    Main::FTUEScreen->ShowButtonFinger(eFTUEButton::QUICK_BUY, true);
    Frames(1);
    auto* rect = button->GetComponent<RectTransform>();
    // Moving the button by 150 plays the layout change. No frame runs before the checks, so
    // UpdateFingerTransformPosition has to re-place both by itself.
    rect->m_AnchoredPosition += Vec2{0, 150};
    Main::FTUEScreen->UpdateFingerTransformPosition();
    // The QUICK_BUY offset {-25, 15} from the placement table, with its y turned for the screen.
    ExpectNear(m_Finger->ScreenPoint(), CentreOf(button) + Vec2{-25, -15}, "finger");
    ExpectNear(m_Finger->ParentToScreen(m_Spotlight->GetGameObject()->GetTransform().m_LocalPosition),
               CentreOf(button), "spotlight");
    rect->m_AnchoredPosition -= Vec2{0, 150};
}

// A stage that waits for the cake to be taken to a table: the finger drags from the cake to the
// table whose customer asks for it, goes away while the player drags a cake and comes back with a
// fresh pick when the drag ends.
TEST_F(FTUEFingerTest, TheDragToTableFingerStaysAwayWhileThePlayerDragsAndComesBackAfter)
{
    cMergeItemsManager* board = Main::MergeItemsManager;
    cSlot* slot = Main::SlotManager->GetSlot(0);
    // An unboxed cake of item 0 in the first slot. The same item number is used for the owned
    // count and for the customer's request below, so that cake and table match.
    cMergeItem* cake = board->ActivateItem(0, slot, cMergeItemBox::eBoxType::NONE, false);
    ASSERT_NE(cake, nullptr);
    Main::SaveDataPlayer()->IncrementItemOwned(0);
    // Customers come in their own time, hence the long limit. The table can be read only once a
    // request for the item is there.
    ASSERT_TRUE(
        RunUntil([] { return Main::EarningSlotManager->GetMatchingRequestSlot(0) != nullptr; }, 40.0f));
    const cSlot* table = Main::EarningSlotManager->GetMatchingRequestSlot(0);

    cFTUEManager* tutorial = Main::FTUEManager;
    // Undoes the fixture's setting for this test, after the customer's request has arrived.
    tutorial->m_DisableTutorial = false;
    cFTUEManager::cFTUEData& data =
        tutorial->m_Tutorials[static_cast<std::size_t>(cFTUEManager::eType::FIRST_BOOT)];
    // Cuts FIRST_BOOT down to a single default stage, of which just the text, the continue type
    // and the finger are then set. This must be done before the tutorial is activated.
    data.m_Stages.assign(1, {});
    data.m_Stages[0].m_Text = "-";
    data.m_Stages[0].m_ContinueType = cFTUEManager::eContinueType::DRAG_TO_BAKERY;
    data.m_Stages[0].m_FingerType = static_cast<std::int32_t>(cFTUEScreen::eFingerType::DRAG_TO_PLATE);
    tutorial->ActivateTutorial(cFTUEManager::eType::FIRST_BOOT);
    ASSERT_TRUE(tutorial->IsTutorialActive(cFTUEManager::eType::FIRST_BOOT));
    Frames(1);
    ASSERT_TRUE(m_Finger->m_bFingerMovement);
    EXPECT_TRUE(m_Finger->IsImageShown());
    ExpectNear(m_Finger->ScreenPoint(), CentreOf(slot->m_DisplaySlot->GetGameObject()), "the cake");
    ExpectNear(m_Finger->EndScreenPoint(), BoardSpace::WorldToScreen(table->GetPosition()), "the table");

    // Stands in for the player picking the cake up; the null further down stands for letting go.
    board->SetIsMovingAnItem(cake);
    Frames(2);
    EXPECT_FALSE(m_Finger->IsImageShown());
    // Another 60 frames show that the finger stays away for as long as the drag lasts and that its
    // repeating motion does not bring it back.
    Frames(60);
    EXPECT_FALSE(m_Finger->IsImageShown());
    board->SetIsMovingAnItem(nullptr);
    ASSERT_TRUE(RunUntil([this] { return m_Finger->IsImageShown(); }, 1.0f));
    // The motion begins anew at the cake and does not go on from where it was broken off.
    EXPECT_EQ(m_Finger->m_FingerMovementState, eState::FADE_IN);
    ExpectNear(m_Finger->ScreenPoint(), CentreOf(slot->m_DisplaySlot->GetGameObject()), "the cake again");
}

// A stage whose finger has nothing to point at yet (the merge stage while the second cake is still
// on its way) must not leave the stage before's finger up: the player would be pointed at the
// quick-buy button while the chef asks for a merge.
TEST_F(FTUEFingerTest, AFingerWithNothingToPointAtLetsGoOfTheStageBeforesFinger)
{
    using eFinger = cFTUEScreen::eFingerType;
    // The board holds no cake or box in this test, so none of these fingers finds a target.
    for (eFinger next : {eFinger::MERGE, eFinger::DRAG_TO_PLATE, eFinger::TAPPING, eFinger::BOX})
    {
        SCOPED_TRACE(static_cast<int>(next));
        // SetFinger is given just the finger type; which button a BUTTON finger points at comes
        // from the manager, so this is set first.
        Main::FTUEManager->m_CurrentFTUEButton = eFTUEButton::QUICK_BUY;
        Main::FTUEScreen->SetFinger(static_cast<std::int32_t>(eFinger::BUTTON));
        Frames(1);
        // The finger before must really be up, or the wait below would pass without showing
        // anything.
        ASSERT_TRUE(m_Finger->IsImageShown());

        Main::FTUEScreen->SetFinger(static_cast<std::int32_t>(next));
        EXPECT_TRUE(WaitForFingerGone());
        // The requested type is kept even though no finger is visible for it.
        EXPECT_EQ(Main::FTUEScreen->FingerType(), static_cast<std::int32_t>(next));
    }
}
} // namespace
