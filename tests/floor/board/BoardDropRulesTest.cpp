// Drops on the board through the real input path: merge, swap, move, the bin, the top tier.

#include "tests/floor/board/BoardSession.h"

#include "core/cEventManager.h"
#include "core/currency/cCurrencyManager.h"
#include "features/xp/cXPManager.h"
#include "floor/board/cBinItem.h"
#include "floor/board/cBinManager.h"
#include "floor/pickups/cCoinSpaffManager.h"
#include "interface/pages/cPopupManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Brings the balance to tier 0, so that two readings can be subtracted as plain numbers even if
// the balance changes tier between them.
double Coins()
{
    const cCurrencyTier& coins = Main::CurrencyManager->GetCurrency(cCurrencyManager::eCurrencies::COINS);
    return cCurrencyTier::BringToTier(coins.m_Currency, coins.m_Tier, 0);
}

class BoardDropRulesTest : public BoardSession
{
};

TEST_F(BoardDropRulesTest, TwoEqualCakesMergeIntoTheNextTier)
{
    Place(0, 0);
    Place(1, 0);
    std::vector<std::string> events;
    const int owner = 0;
    // Both handlers write into one vector, so the comparison below checks their order as well as
    // their levels: the consumed cake's tier 0 comes first, the result's tier 1 second. The
    // address of `owner` is the key by which RemoveAll finds them again.
    cEventManager::OnCakeRemoved.Add(
        &owner, 1, [&](int level) { events.push_back("removed " + std::to_string(level)); });
    cEventManager::OnMergeFinished.Add(
        &owner, 2, [&](int level) { events.push_back("finished " + std::to_string(level)); });
    const int xpBefore = Record().GetXp();
    // The reward is that of tier 1, the cake the merge makes, not of the two tier-0 cakes that go
    // into it.
    const int tierXp = Board().GetMergeItemData(1)->m_EarnXP;

    DragSlot(0, 1);
    Wait(0.6f);

    EXPECT_EQ(TierOn(0), -1);
    EXPECT_EQ(Slot(0).GetState(), cSlot::eState::EMPTY);
    EXPECT_EQ(TierOn(1), 1);
    EXPECT_EQ(Slot(1).GetState(), cSlot::eState::OCCUPIED);
    EXPECT_EQ(SavedStat(cSaveDataStats::eStats::MERGED_ITEM), 1);
    EXPECT_EQ(Record().GetXp(), xpBefore + tierXp);
    EXPECT_EQ((std::vector<std::string>{"removed 0", "finished 1"}), events);
    EXPECT_EQ(Record().GetHighestMergeItemLevel(), 1);
    EXPECT_EQ(Record().GetTotalItemCount(1), 1);
    EXPECT_EQ(Board().GetInUseItems().size(), 1u);
    // The board owns 16 cakes in all. With one in use, 15 available shows that the consumed cake
    // went back to the pool.
    EXPECT_EQ(Board().m_AvailableItems.size(), 15u);
    // A new highest tier asks for its popup.
    EXPECT_TRUE(Main::PopupManager->IsPopupShown(cPopupManager::ePopup::NEW_TIER));
    // The handlers hold references to locals of this test, so they must be gone before it returns
    // or a later raise would write to dead memory.
    cEventManager::OnCakeRemoved.RemoveAll(&owner);
    cEventManager::OnMergeFinished.RemoveAll(&owner);
}

TEST_F(BoardDropRulesTest, ANewHighestTierIsAnnouncedOnceOnly)
{
    int unlocked = 0;
    const int owner = 0;
    cEventManager::OnNewTierUnlocked.Add(&owner, 1, [&] { ++unlocked; });
    Place(0, 0);
    Place(1, 0);
    Place(2, 0);
    Place(3, 0);
    DragSlot(0, 1);
    Wait(0.6f);
    // The first merge brings up the new-tier popup. It is hidden and given a second to go before
    // the second pair is dragged, since a popup that shows during a drag ends the drag.
    Main::PopupManager->HidePopup(cPopupManager::ePopup::NEW_TIER);
    Wait(1.0f);
    // This merge makes tier 1 again. The record already stands at 1, so the count must stay at one
    // although the board now has two such cakes.
    DragSlot(2, 3);
    Wait(0.6f);
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(TierOn(1), 1);
    EXPECT_EQ(TierOn(3), 1);
    cEventManager::OnNewTierUnlocked.RemoveAll(&owner);
}

TEST_F(BoardDropRulesTest, ADropOnAnotherTierSwapsTheTiers)
{
    Place(0, 0);
    Place(1, 2);
    DragSlot(0, 1);
    Wait(0.4f);
    EXPECT_EQ(TierOn(0), 2);
    EXPECT_EQ(TierOn(1), 0);
    EXPECT_EQ(Slot(0).GetState(), cSlot::eState::OCCUPIED);
    EXPECT_EQ(Slot(1).GetState(), cSlot::eState::OCCUPIED);
    // The tiers alone would not show a merge counted by mistake, so the saved count is checked
    // too.
    EXPECT_EQ(SavedStat(cSaveDataStats::eStats::MERGED_ITEM), 0);
    EXPECT_EQ(Board().GetInUseItems().size(), 2u);
}

TEST_F(BoardDropRulesTest, ADropOnAnEmptySlotMovesTheCake)
{
    cMergeItem* cake = Place(0, 3);
    DragSlot(0, 5);
    Wait(0.4f);
    EXPECT_EQ(TierOn(0), -1);
    EXPECT_EQ(Slot(0).GetState(), cSlot::eState::EMPTY);
    EXPECT_EQ(TierOn(5), 3);
    EXPECT_EQ(Slot(5).GetState(), cSlot::eState::OCCUPIED);
    // The link is kept on both sides. TierOn reads it from the slot; this checks that the cake
    // itself also points at its new slot.
    EXPECT_EQ(cake->m_CurrentSlot, &Slot(5));
    EXPECT_FALSE(Board().IsMovingAnItem());
}

TEST_F(BoardDropRulesTest, TwoTopTierCakesSwapInsteadOfMerging)
{
    const int top = Board().GetMaxLevel();
    Place(0, top);
    Place(1, top);
    // Equal tiers would normally merge, but no tier lies above this one. As a swap of equal tiers
    // looks the same afterwards, the proof is that both slots still hold a cake and no merge was
    // counted.
    DragSlot(0, 1);
    Wait(0.6f);
    EXPECT_EQ(TierOn(0), top);
    EXPECT_EQ(TierOn(1), top);
    EXPECT_EQ(SavedStat(cSaveDataStats::eStats::MERGED_ITEM), 0);
}

TEST_F(BoardDropRulesTest, ADropOnTheBinRefundsHalfTheStartingPrice)
{
    ASSERT_NE(Main::BinManager->m_Bin, nullptr);
    Place(2, 4);
    // Read after the cake is placed, so that only the refund lies between the two readings.
    const double before = Coins();
    const cCurrencyTier& price = Board().GetMergeItemData(4)->m_StartingPrice;
    // The price is brought to tier 0 before it is halved, to be in the same unit as Coins().
    const double half = cCurrencyTier::BringToTier(price.m_Currency, price.m_Tier, 0) * 0.5;

    // The bin is no slot, so its world position is projected to the screen to get the point where
    // the finger lets go.
    Drag(SlotPoint(2), BoardSpace::WorldToScreen(Main::BinManager->m_Bin->GetPosition()));
    Frames(2);

    // The tolerance grows with the refund: 1000 coins may be off by 0.1. A fixed one would be too
    // strict for large prices or too loose for small ones.
    EXPECT_NEAR(Coins() - before, half, half * 1e-4);
    EXPECT_EQ(TierOn(2), -1);
    EXPECT_EQ(Slot(2).GetState(), cSlot::eState::EMPTY);
    EXPECT_TRUE(Board().GetInUseItems().empty());
    EXPECT_FALSE(Board().IsMovingAnItem());
    EXPECT_EQ(SavedStat(cSaveDataStats::eStats::ITEMS_DROPPED_IN_BIN), 1);
    EXPECT_EQ(Main::BinManager->m_Bin->m_State, cBinItem::eState::REMOVAL);
}

// The refund's coin popup shows 0.2 world units below the bin, not 0.2 of the bin's size on the
// screen (which put it tens of units off).
TEST_F(BoardDropRulesTest, TheBinsCoinPopupShowsJustBelowTheBin)
{
    ASSERT_NE(Main::BinManager->m_Bin, nullptr);
    ASSERT_NE(Main::CoinSpaffManager, nullptr);
    // At a size of 1 both offsets would be 0.2 and the test could not tell them apart. At a size
    // of 100, a fifth of it would be 20 units.
    ASSERT_GT(Main::BinManager->m_Bin->GetSize().y, 1.0f); // measured in screen pixels
    // Room for at least one popup is made and the queue emptied, so the single entry found later
    // must be this refund's.
    Main::CoinSpaffManager->m_iMaxCount = std::max(Main::CoinSpaffManager->m_iMaxCount, 1);
    Main::CoinSpaffManager->m_SpaffQueue.clear();
    cMergeItem* cake = Place(2, 4);
    ASSERT_NE(cake, nullptr);
    // No frame runs between this call and the checks, so the queue is read just as the removal
    // left it.
    Main::BinManager->RemoveItem(cake);
    ASSERT_EQ(Main::CoinSpaffManager->m_SpaffQueue.size(), 1u);
    const Vec3 bin = Main::BinManager->m_Bin->GetPosition();
    const Vec3 shown = Main::CoinSpaffManager->m_SpaffQueue.back().m_Position;
    EXPECT_FLOAT_EQ(shown.x, bin.x);
    EXPECT_NEAR(shown.y, bin.y - 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(shown.z, bin.z);
}

TEST_F(BoardDropRulesTest, WithTheBinDisabledADropThereGoesBack)
{
    Board().DisableBin(true);
    Place(2, 4);
    Drag(SlotPoint(2), BoardSpace::WorldToScreen(Main::BinManager->m_Bin->GetPosition()));
    Wait(0.4f);
    EXPECT_EQ(TierOn(2), 4);
    EXPECT_EQ(Slot(2).GetState(), cSlot::eState::OCCUPIED);
}

TEST_F(BoardDropRulesTest, TheDraggedCakeFollowsTheFingerAndItsSlotShowsTheGhost)
{
    cMergeItem* cake = Place(0, 1);
    const Vec2 from = SlotPoint(0);
    const Vec2 to{from.x + 130.0f, from.y + 77.0f};
    Input::Push(0, Input::ePhase::DOWN, from);
    Frames(1);
    EXPECT_TRUE(cake->m_bPlayerMoving); // pay on placement: taken up at once
    Input::Push(0, Input::ePhase::MOVE, to);
    Frames(1);
    // The cake lives in world space and the finger in screen pixels, so the position is projected
    // back before the two are compared.
    const Vec2 drawn = BoardSpace::WorldToScreen(cake->GetPosition());
    EXPECT_NEAR(drawn.x, to.x, 0.01f);
    EXPECT_NEAR(drawn.y, to.y, 0.01f);
    EXPECT_EQ(Slot(0).GetState(), cSlot::eState::GHOST);
    // Released over no slot: it glides home.
    Input::Push(0, Input::ePhase::UP, Vec2{540.0f, 300.0f});
    // One frame is enough to take in the release but not to finish the glide, so the flag can
    // still be seen set.
    Frames(1);
    EXPECT_TRUE(cake->m_bMovingBack);
    Wait(0.3f);
    EXPECT_EQ(Slot(0).GetState(), cSlot::eState::OCCUPIED);
    const Vec2 home = BoardSpace::WorldToScreen(cake->GetPosition());
    EXPECT_NEAR(home.x, from.x, 0.01f);
    EXPECT_NEAR(home.y, from.y, 0.01f);
}

TEST_F(BoardDropRulesTest, APopupOpeningMidDragSendsTheCakeBack)
{
    cMergeItem* cake = Place(0, 1);
    Input::Push(0, Input::ePhase::DOWN, SlotPoint(0));
    Frames(1);
    Input::Push(0, Input::ePhase::MOVE, SlotPoint(5));
    Frames(1);
    ASSERT_TRUE(Board().IsMovingAnItem());
    // The checks follow with no frame between, so the drag must be cancelled within this call and
    // not on the next update.
    Main::PopupManager->TryShowPopup(cPopupManager::ePopup::LEVEL_UP, true, false);
    EXPECT_FALSE(Board().IsMovingAnItem());
    EXPECT_FALSE(cake->m_bPlayerMoving);
    // The finger is still down when the drag is cancelled and comes up over empty slot 5. That
    // late release must not count as a drop there.
    Input::Push(0, Input::ePhase::UP, SlotPoint(5));
    Wait(0.4f);
    EXPECT_EQ(TierOn(0), 1);
    EXPECT_EQ(TierOn(5), -1);
}

TEST_F(BoardDropRulesTest, DroppingOnACakeStillMergingFinishesThatMergeFirst)
{
    Place(0, 0);
    Place(1, 0);
    Place(2, 1);
    Main::PopupManager->m_PopupQueue.clear();
    DragSlot(0, 1); // tier 1 in the making on slot 1
    ASSERT_TRUE(Slot(1).GetCurrentMergeItem()->IsMerging());
    Board().ForceStopInput();
    Main::PopupManager->HidePopup(cPopupManager::ePopup::NEW_TIER);
    // Straight onto the merging cake: the first merge ends, then the two tier-1 cakes merge.
    cMergeItem* dropped = Slot(2).GetCurrentMergeItem();
    // The drop is made by hand, with no frame since the IsMerging check, so the first merge is
    // sure to be still running when the release arrives.
    ASSERT_TRUE(dropped->StartMoving());
    dropped->OnRelease(&Slot(1), false, false);
    dropped->SetPlayerNotMoving();
    Board().SetIsMovingAnItem(nullptr);
    Wait(0.6f);
    EXPECT_EQ(TierOn(1), 2);
    EXPECT_EQ(TierOn(2), -1);
    // Two merges are counted: 0 and 0 into 1, cut short by the drop, then 1 and 1 into 2.
    EXPECT_EQ(SavedStat(cSaveDataStats::eStats::MERGED_ITEM), 2);
}
} // namespace
