// The arrival queue, the box timer and restoring the board from the save.

#include "tests/floor/board/BoardSession.h"

#include "interface/pages/cPopupManager.h"

namespace
{
using eBoxType = cMergeItemBox::eBoxType;

class BoardQueueTest : public BoardSession
{
protected:
    static int OpenSlots()
    {
        int open = 0;
        for (const cSlot* slot : Main::SlotManager->m_Slots)
            open += slot->GetState() != cSlot::eState::DISABLED ? 1 : 0;
        return open;
    }
    // Every open slot holds a cake of tier 0.
    void FillBoard()
    {
        for (int i = 0; i < OpenSlots(); ++i)
            Board().ActivateItem(0, &Slot(i), eBoxType::NONE, false);
        Wait(0.3f);
    }
};

TEST_F(BoardQueueTest, AGiftLandsOnTheNextFrameAndASecondOneATenthOfASecondLater)
{
    Board().GiveItem(2, eBoxType::SHOP_BOUGHT);
    Board().GiveItem(3, eBoxType::MYSTERY);
    EXPECT_EQ(Record().GetQueueLength(), 2);
    Frames(1);
    EXPECT_EQ(Record().GetQueueLength(), 1);
    ASSERT_EQ(Board().GetInUseItems().size(), 1u);
    const cMergeItem* first = Board().GetInUseItems()[0];
    EXPECT_EQ(first->GetLevel(), 2);
    EXPECT_TRUE(first->m_CakeBox->IsBusy());
    EXPECT_EQ(first->m_CakeBox->m_BoxType, eBoxType::SHOP_BOUGHT);
    Frames(5); // 0.083 s: not yet
    EXPECT_EQ(Record().GetQueueLength(), 1);
    Frames(2);
    EXPECT_EQ(Record().GetQueueLength(), 0);
    EXPECT_EQ(Board().GetInUseItems().size(), 2u);
    EXPECT_EQ(Record().GetTotalItemCount(2), 1);
    EXPECT_EQ(Record().GetTotalItemCount(3), 1);
}

TEST_F(BoardQueueTest, LevelsAreClampedIntoTheTable)
{
    EXPECT_EQ(Board().GiveItem(-3, eBoxType::STANDARD)->m_Level, 0);
    EXPECT_EQ(Board().GiveItem(10000, eBoxType::STANDARD)->m_Level, Board().GetMaxLevel());
    ASSERT_EQ(Record().GetQueueLength(), 2);
    EXPECT_EQ(Record().m_QueueItems[0].m_iLevel, 0);
    EXPECT_EQ(Record().m_QueueItems[1].m_iLevel, Board().GetMaxLevel());
}

TEST_F(BoardQueueTest, GiftsBeyondAFullBoardWaitAndLandAsSlotsFree)
{
    FillBoard();
    const int open = OpenSlots();
    ASSERT_GE(open, 2);
    for (int i = 0; i < 51; ++i)
        Board().GiveItem(5, eBoxType::MYSTERY);
    EXPECT_EQ(Record().GetQueueLength(), 50); // the 51st is dropped
    Wait(1.0f);
    EXPECT_EQ(Record().GetQueueLength(), 50);

    Board().RemoveItem(Slot(3).GetCurrentMergeItem());
    Board().RemoveItem(Slot(4).GetCurrentMergeItem());
    Wait(0.5f);
    EXPECT_EQ(Record().GetQueueLength(), 48);
    EXPECT_EQ(TierOn(3), 5);
    EXPECT_EQ(TierOn(4), 5);
    EXPECT_EQ(static_cast<int>(Board().GetInUseItems().size()), open);
}

TEST_F(BoardQueueTest, TheQueueSurvivesARestart)
{
    FillBoard();
    Board().GiveItem(7, eBoxType::SHOP_BOUGHT);
    Board().GiveItem(1, eBoxType::MYSTERY);
    Frames(2);
    Restart(); // the board comes back full, so the queue still waits
    ASSERT_EQ(Record().GetQueueLength(), 2);
    EXPECT_EQ(Record().m_QueueItems[0], (cSaveDataPlayer::cQueueItem{7, 1}));
    EXPECT_EQ(Record().m_QueueItems[1], (cSaveDataPlayer::cQueueItem{1, 2}));
}

TEST_F(BoardQueueTest, WithNoFreeSlotTheBoxTimerStartsAgainFromZero)
{
    FillBoard();
    Board().m_fAddItemTime = 0.5f;
    Board().m_fAddItemTimer = 0.3f;
    Frames(1);
    EXPECT_EQ(Board().m_fAddItemTimer, 0.0f);
    Wait(1.0f);
    EXPECT_EQ(Record().GetQueueLength(), 0);
}

TEST_F(BoardQueueTest, TheBoxTimerHoldsWhileTheQueueHasEntriesThenDropsAStandardBox)
{
    FillBoard();
    Board().GiveItem(0, eBoxType::STANDARD); // waits: the board is full
    Board().RemoveItem(Slot(0).GetCurrentMergeItem());
    Board().RemoveItem(Slot(1).GetCurrentMergeItem());
    Board().m_fAddItemTime = 0.5f;
    Board().m_fAddItemTimer = 0.2f;
    Frames(1); // the queued cake lands this frame; the timer held its value
    EXPECT_EQ(Board().m_fAddItemTimer, 0.2f);
    EXPECT_EQ(Record().GetQueueLength(), 0);
    Wait(0.4f);
    // The timer ran out: a standard box was given and has landed on the last free slot.
    const cMergeItem* boxed = Board().GetInUseBoxedCake();
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->m_CakeBox->m_BoxType, eBoxType::STANDARD);
    EXPECT_FALSE(Main::SlotManager->AnyFreeSlots());
}

TEST_F(BoardQueueTest, ACakeSavedOnTheBoardComesBackOnItsSlotUnboxed)
{
    Place(2, 4);
    Board().GiveItem(6, eBoxType::MYSTERY);
    Frames(1); // lands boxed on a random free slot
    Restart();
    EXPECT_EQ(TierOn(2), 4);
    int sixes = 0;
    for (const cMergeItem* cake : Board().GetInUseItems())
    {
        EXPECT_FALSE(cake->m_CakeBox->IsBusy());
        EXPECT_FALSE(cake->IsClipPlaying()); // no scale-in for a restored cake
        sixes += cake->GetLevel() == 6 ? 1 : 0;
    }
    EXPECT_EQ(sixes, 1);
    EXPECT_EQ(Board().GetInUseItems().size(), 2u);
}

TEST_F(BoardQueueTest, TheBoardAsItIsWhenTheGameQuitsComesBack)
{
    Place(5, 3);
    Place(6, 3);
    DragSlot(5, 6); // a merge: tier 4 on slot 6
    Wait(0.6f);
    Main::PopupManager->HidePopup(cPopupManager::ePopup::NEW_TIER);
    Wait(1.0f);
    // The fifth cake armed the rate-me prompt, which asks once the new-tier popup has gone.
    ASSERT_TRUE(Main::PopupManager->IsPopupShown(cPopupManager::ePopup::RATE_ME_SCREEN_TITLE));
    Main::PopupManager->HidePopup(cPopupManager::ePopup::RATE_ME_SCREEN_TITLE);
    Wait(1.0f);
    DragSlot(6, 1); // then a move
    Wait(0.4f);
    Restart();
    EXPECT_EQ(TierOn(1), 4);
    EXPECT_EQ(TierOn(5), -1);
    EXPECT_EQ(TierOn(6), -1);
    EXPECT_EQ(Board().GetInUseItems().size(), 1u);
    EXPECT_EQ(Record().GetHighestMergeItemLevel(), 4);
}
} // namespace
