// Restoring the board from the player record, with the record prepared after it has loaded.

#include "tests/floor/board/BoardTestScene.h"

namespace
{
// Most of these tests hand Build a function that writes the record, then check what the board made
// of it. SetSlot takes the entry's index, the cake's tier, its board slot and its table, with -1
// for no table.
class BoardRestoreTest : public BoardTest::Fixture
{
};

TEST_F(BoardRestoreTest, EntriesComeBackOnTheirSlotsInRecordOrder)
{
    Build(
        []
        {
            Record().ResetSlots();
            Record().SetSlot(0, 3, 4, -1);
            Record().SetSlot(1, 7, 9, -1);
            Record().SetSlot(2, 1, 2, 0); // on a table: pay on placement brings it to its slot
        });
    EXPECT_TRUE(Board().HasLoaded());
    EXPECT_EQ(TierOn(4), 3);
    EXPECT_EQ(TierOn(9), 7);
    EXPECT_EQ(TierOn(2), 1);
    EXPECT_EQ(Slot(2).GetState(), cSlot::eState::OCCUPIED);
    ASSERT_EQ(Board().GetInUseItems().size(), 3u);
    // The in-use list follows the entries' order, not the slot numbers: slots 4, 9, 2 give tiers
    // 3, 7, 1.
    EXPECT_EQ(Board().GetInUseItems()[0]->GetLevel(), 3);
    EXPECT_EQ(Board().GetInUseItems()[2]->GetLevel(), 1);
    for (const cMergeItem* cake : Board().GetInUseItems())
    {
        EXPECT_FALSE(cake->m_CakeBox->IsBusy());
        EXPECT_FALSE(cake->IsClipPlaying());
    }
}

TEST_F(BoardRestoreTest, AClosedSlotsCakeTakesAFreeOpenSlot)
{
    Build(
        [this]
        {
            Slots().CreateDisplayItems(*m_SlotsHolder);
            // Six open slots are 0 to 5, so the entry for slot 12 points at a closed one.
            Slots().UpdateUnlockedSlots(6); // fewer open slots than when the game saved
            Record().ResetSlots();
            Record().SetSlot(0, 2, 0, -1);
            Record().SetSlot(1, 5, 12, -1);
        });
    EXPECT_EQ(Slot(12).GetState(), cSlot::eState::DISABLED);
    EXPECT_EQ(Slot(12).GetCurrentMergeItem(), nullptr);
    EXPECT_EQ(TierOn(0), 2);
    // Entry 0 has already taken slot 0, which leaves slot 1 as the lowest free one.
    EXPECT_EQ(TierOn(1), 5); // the first free open slot
    EXPECT_EQ(Record().GetQueueLength(), 0);
}

TEST_F(BoardRestoreTest, WithNoOpenSlotLeftTheCakeWaitsInTheQueue)
{
    Build(
        [this]
        {
            Slots().CreateDisplayItems(*m_SlotsHolder);
            // Entries 0 and 1 fill both open slots, so the tier-8 cake finds none. It must be
            // queued with its tier, not lost.
            Slots().UpdateUnlockedSlots(2);
            Record().ResetSlots();
            Record().SetSlot(0, 1, 0, -1);
            Record().SetSlot(1, 1, 1, -1);
            Record().SetSlot(2, 8, 5, -1);
        });
    EXPECT_EQ(Board().GetInUseItems().size(), 2u);
    ASSERT_EQ(Record().GetQueueLength(), 1);
    EXPECT_EQ(Record().m_QueueItems[0].m_iLevel, 8);
    EXPECT_EQ(Slot(5).GetCurrentMergeItem(), nullptr);
}

TEST_F(BoardRestoreTest, TwoEntriesOnOneSlotKeepBothCakes)
{
    Build(
        []
        {
            Record().ResetSlots();
            Record().SetSlot(0, 2, 3, -1);
            Record().SetSlot(1, 6, 3, -1);
        });
    // The earlier entry keeps the slot; the later cake is placed elsewhere.
    EXPECT_EQ(TierOn(3), 2);
    EXPECT_EQ(Board().GetInUseItems().size(), 2u);
    // A slot points at one cake only. If both cakes named the same slot, this would fail for one
    // of them.
    for (const cMergeItem* cake : Board().GetInUseItems())
        EXPECT_EQ(cake->m_CurrentSlot->GetCurrentMergeItem(), cake);
}

TEST_F(BoardRestoreTest, BadEntriesAreSkipped)
{
    struct Case
    {
        int tier;
        int slot;
    };
    // Two tiers outside the table, then three slots outside the board. Slots run from 0 to 15, so
    // 16 is the first one past the end.
    const Case cases[] = {{5000, 0}, {-2, 1}, {1, 99}, {1, -1}, {1, 16}};
    Build(
        [&]
        {
            Record().ResetSlots();
            for (int i = 0; i < 5; ++i)
                Record().SetSlot(i, cases[i].tier, cases[i].slot, -1);
        });
    EXPECT_TRUE(Board().GetInUseItems().empty());
    // Unlike a cake whose slot is closed, a bad entry is not queued either.
    EXPECT_EQ(Record().GetQueueLength(), 0);
    EXPECT_TRUE(Board().HasLoaded());
}

TEST_F(BoardRestoreTest, WhatTheBoardWritesComesBackAfterARestart)
{
    Build();
    Place(4, 2);
    Place(9, 3);
    Place(2, 1);
    Board().WriteToSaveData(Record());
    // Entries are written in the order the cakes were placed, so entry 0 names slot 4 although
    // slot 2 is lower.
    EXPECT_EQ(Record().GetSlotID(0), 4);
    EXPECT_EQ(Record().GetSlotID(1), 9);
    EXPECT_EQ(Record().GetSlotID(2), 2);
    EXPECT_EQ(Record().GetEarningSlotID(2), -1);
    // Three cakes fill entries 0 to 2; the next one must read as empty, or a restart would bring
    // back a cake that is not there.
    EXPECT_EQ(Record().GetSlotID(3), -1);
    ASSERT_TRUE(Main::SaveDataManager->SaveGame());
    Restart();
    EXPECT_EQ(TierOn(4), 2);
    EXPECT_EQ(TierOn(9), 3);
    EXPECT_EQ(TierOn(2), 1);
}
} // namespace
