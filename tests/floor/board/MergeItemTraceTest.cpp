// The breadcrumb of the board's input steps.

#include "floor/board/MergeItemTrace.h"

#include "tests/floor/board/BoardSession.h"

#include "floor/board/cBinItem.h"
#include "floor/board/cBinManager.h"

#include <gtest/gtest.h>

namespace
{
TEST(MergeItemTraceTest, TheBreadcrumbJoinsTheSetLabelsInOrder)
{
    // A trace with no labels gives an empty string. Unset labels are left out rather than shown as
    // blank parts, so the text holds just the fork and the subroutine.
    MergeItemTrace trace;
    EXPECT_EQ(trace.Breadcrumb(), "");
    trace.Fork = "m_bHoveringOverBin";
    trace._subroutine = "BinManagerRemoveItem";
    trace._subroutineStep = "call";
    EXPECT_EQ(trace.Breadcrumb(), "fork: m_bHoveringOverBin, subroutine: BinManagerRemoveItem:call");

    // A step label follows its owner after a colon, as in the loop part. The subroutine has no
    // step here, so its part ends without a colon.
    MergeItemTrace all;
    all.PrologueStep = "p";
    all.Condition = "c";
    all.Fork = "f";
    all.Loop = "cMergeItem";
    all.LoopStep = "cMergeItem";
    all.Action = "OnTap";
    all._subroutine = "Raycast";
    EXPECT_EQ(all.Breadcrumb(), "prologue: p, condition: c, fork: f, loop: cMergeItem:cMergeItem, action: "
                                "OnTap, subroutine: Raycast");
}

TEST(MergeItemTraceTest, DecorateAppendsTheBreadcrumbToTheFailureItself)
{
    MergeItemTrace trace;
    trace._subroutine = "Raycast";
    trace._subroutineStep = "raycastAll";
    cBoardInputError failure("boom");
    trace.Decorate(failure);
    EXPECT_STREQ(failure.what(), "boom (subroutine: Raycast:raycastAll)");

    // Without labels the message must stay as it was, with no empty brackets added.
    MergeItemTrace blank;
    cBoardInputError untouched("boom");
    blank.Decorate(untouched);
    EXPECT_STREQ(untouched.what(), "boom");
}

TEST(MergeItemTraceTest, LabelsInsideATestLeaveItsOutcome)
{
    // AndLabel gives true and OrLabel false, the values that change nothing in an && or || chain.
    // Both write to Condition, so after a compound test it names the last label evaluated.
    MergeItemTrace trace;
    EXPECT_TRUE(trace.AndLabel("mergeItem"));
    EXPECT_STREQ(trace.Condition, "mergeItem");
    EXPECT_FALSE(trace.OrLabel("other"));
    EXPECT_STREQ(trace.Condition, "other");
}

TEST(MergeItemTraceTest, ATraceOperationClearsItsSubroutineWhenItReturns)
{
    MergeItemTrace trace;
    std::vector<RaycastResult> hits;
    trace.Raycast({10.0f, 10.0f}, hits);
    // A label left behind would blame the finished raycast for a later failure.
    EXPECT_EQ(trace._subroutine, nullptr);
    EXPECT_EQ(trace._subroutineStep, nullptr);
    EXPECT_EQ(trace.RaycastResultCount, 0);
}

class BoardStepFailureTest : public BoardSession
{
};

TEST_F(BoardStepFailureTest, AFailureLeavesTheStepWithItsBreadcrumb)
{
    Place(2, 1);
    Input::Push(0, Input::ePhase::DOWN, SlotPoint(2));
    Frames(1);
    // The cake must be in hand first, or the release would have nothing to drop.
    ASSERT_TRUE(Board().IsMovingAnItem());
    cBinManager* bin = Main::BinManager;
    Main::BinManager = nullptr; // the call on the missing manager fails
    try
    {
        // Called directly because the input router catches what a receiver throws, and the
        // exception itself is wanted here.
        Board().ProcessTapUp(SlotPoint(2), SlotPoint(2));
        FAIL() << "no failure";
    }
    catch (const cBoardInputError& failure)
    {
        EXPECT_STREQ(failure.what(),
                     "cBinManager does not exist (condition: m_bBinEnabled, fork: "
                     "m_bDropIntoRestaurantEnabled, subroutine: BinManagerUpdateHover:nullCall)");
    }
    // The manager goes back before the real release, which needs it to return the cake to its
    // slot.
    Main::BinManager = bin;
    Input::Push(0, Input::ePhase::UP, SlotPoint(2));
    Wait(0.4f);
    EXPECT_EQ(TierOn(2), 1);
}

TEST_F(BoardStepFailureTest, AFailingTouchDoesNotEndTheGame)
{
    Place(2, 1);
    cBinManager* bin = Main::BinManager;
    Main::BinManager = nullptr;
    // Goes through the router, so the failures must be absorbed there for the game to keep
    // running.
    Drag(SlotPoint(2), SlotPoint(5)); // every move fails in the bin's hover
    Main::BinManager = bin;
    Frames(5);
    EXPECT_TRUE(m_Session->IsRunning());
}
} // namespace

namespace
{
TEST_F(BoardStepFailureTest, AReleaseThatFailsStillSendsTheCakeHome)
{
    cMergeItem* cake = Place(2, 1);
    Input::Push(0, Input::ePhase::DOWN, SlotPoint(2));
    Frames(1);
    ASSERT_TRUE(Board().IsMovingAnItem());
    cBinManager* bin = Main::BinManager;
    Main::BinManager = nullptr;
    // The finger ends over slot 5, yet the cake must return to slot 2, where it was picked up.
    EXPECT_THROW(Board().ProcessTapUp(SlotPoint(5), SlotPoint(5)), cBoardInputError);
    Main::BinManager = bin;
    Input::Push(0, Input::ePhase::UP, SlotPoint(5)); // the finger lifts (the router's own release)
    // No frame runs between the throw and these checks, so the move has to be over without waiting
    // for one.
    EXPECT_FALSE(Board().IsMovingAnItem());
    EXPECT_FALSE(cake->m_bPlayerMoving);
    Wait(0.4f);
    EXPECT_EQ(TierOn(2), 1);
    EXPECT_EQ(Slot(2).GetState(), cSlot::eState::OCCUPIED);
    // The board takes touches again.
    DragSlot(2, 5);
    Wait(0.4f);
    EXPECT_EQ(TierOn(5), 1);
}
} // namespace
