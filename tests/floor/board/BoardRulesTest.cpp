// The board's own rules in a small scene: opening slots, slot states, the hover target, merges
// ended at once, boxes, and the tutorial's merge hint.

#include "tests/floor/board/BoardTestScene.h"

#include "core/cEventManager.h"
#include "core/savedata/cSaveDataStats.h"
#include "floor/board/cDisplaySlot.h"
#include "floor/requests/cCakeRequestManager.h"
#include "interface/pages/cPopupManager.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using eState = cSlot::eState;
using eBoxType = cMergeItemBox::eBoxType;

// The tests call the board and slot managers directly instead of going through touch input. Build
// can take a function that sets the scene up first, which is how a test starts with fewer open
// slots.
class BoardRulesTest : public BoardTest::Fixture
{
protected:
    // The interface hit of a board slot's plate.
    static RaycastResult PlateHit(int index)
    {
        // The hit is made by hand with just the plate's object, so a test can choose what lies
        // under the finger, and in which order, without a real raycast.
        RaycastResult hit;
        hit.m_GameObject = Slot(index).m_DisplaySlot->m_Plate->GetGameObject();
        return hit;
    }
    static int OpenCount()
    {
        int open = 0;
        // Whatever is not DISABLED counts as open, including slots that hold a cake or a ghost.
        for (const cSlot* slot : Slots().m_Slots)
            open += slot->GetState() != eState::DISABLED ? 1 : 0;
        return open;
    }
};

TEST_F(BoardRulesTest, TheFirstOpeningLeavesTheOpenSlotsWithoutTheirAppearAnimation)
{
    Build(
        [this]
        {
            Slots().CreateDisplayItems(*m_SlotsHolder);
            Slots().UpdateUnlockedSlots(5);
        });
    for (int i = 0; i < 16; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Slot(i).GetState(), i < 5 ? eState::EMPTY : eState::DISABLED);
        EXPECT_EQ(Slot(i).m_DisplaySlot->GetGameObject()->ActiveSelf(), i < 5);
    }
    // Below zero means that no appear animation is running. Slots opened later read zero or more,
    // as the next test checks.
    EXPECT_LT(Slot(0).m_DisplaySlot->m_fAppearTimer, 0.0f);
}

TEST_F(BoardRulesTest, OpeningMoreSlotsOpensTheLastFirstAndSnapsTheCakes)
{
    Build(
        [this]
        {
            Slots().CreateDisplayItems(*m_SlotsHolder);
            Slots().UpdateUnlockedSlots(5);
        });
    Wait(0.6f);
    // Cleared first, so that the 0.5 read below can only come from the call that opens the slots.
    Board().m_fForcePositionTime = 0.0f;
    Slots().UpdateUnlockedSlots(7);
    EXPECT_EQ(OpenCount(), 7);
    EXPECT_GE(Slot(5).m_DisplaySlot->m_fAppearTimer, 0.0f);
    EXPECT_GE(Slot(6).m_DisplaySlot->m_fAppearTimer, 0.0f);
    EXPECT_FLOAT_EQ(Board().m_fForcePositionTime, 0.5f);

    Board().m_fForcePositionTime = 0.0f;
    // The same count again must not start a new snap; the time would otherwise jump back to 0.5.
    Slots().UpdateUnlockedSlots(7); // unchanged: nothing happens
    EXPECT_EQ(Board().m_fForcePositionTime, 0.0f);
    // A count beyond the board is cut to its 16 slots.
    Slots().UpdateUnlockedSlots(40);
    EXPECT_EQ(OpenCount(), 16);
}

TEST_F(BoardRulesTest, ClosingASlotQueuesItsCakeAgainAsAStandardBox)
{
    Build();
    Place(14, 6);
    // Eight open slots are 0 to 7, so slot 14 closes while it holds a cake.
    Slots().UpdateUnlockedSlots(8);
    EXPECT_EQ(Slot(14).GetState(), eState::DISABLED);
    EXPECT_EQ(Slot(14).GetCurrentMergeItem(), nullptr);
    EXPECT_TRUE(Board().GetInUseItems().empty());
    ASSERT_EQ(Record().GetQueueLength(), 1);
    EXPECT_EQ(Record().m_QueueItems[0], (cSaveDataPlayer::cQueueItem{6, 0}));
}

TEST_F(BoardRulesTest, ABadStateIsRefusedAndChangesNothing)
{
    Build();
    // The slot starts from a state other than EMPTY, so that a refused change can be told from a
    // reset.
    Slot(3).SetState(eState::OCCUPIED);
    try
    {
        // 9 is outside the enum's states. The call must throw before it touches the slot, since
        // the old state is checked afterwards.
        Slot(3).SetState(static_cast<eState>(9));
        FAIL() << "no failure";
    }
    catch (const std::out_of_range& failure)
    {
        EXPECT_EQ(std::string(failure.what()), "state");
    }
    EXPECT_EQ(Slot(3).GetState(), eState::OCCUPIED);
}

TEST_F(BoardRulesTest, EveryStateShowsItsLook)
{
    Build();
    struct Case
    {
        eState state;
        bool ghost;
        bool timer;
    };
    // The ghost image belongs to two states, GHOST and TIMER, while the timer belongs to TIMER
    // alone.
    const Case cases[] = {{eState::EMPTY, false, false},
                          {eState::GHOST, true, false},
                          {eState::OCCUPIED, false, false},
                          {eState::TIMER, true, true},
                          {eState::SWAPPING, false, false}};
    Place(1, 2);
    cDisplaySlot& look = *Slot(1).m_DisplaySlot;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(cSlot::StateName(c.state));
        // A state set earlier in the loop may have left the slot without its cake. The one cake in
        // use is put back, so that each state is tried on a filled slot.
        if (Slot(1).GetCurrentMergeItem() == nullptr)
            Slot(1).SetCurrentMergeItem(Board().GetInUseItems()[0]);
        // Both highlights are lit before each change, so finding them dark shows that SetState
        // turned them off.
        look.SetHoverHighlightActive(true);
        look.SetMergeHighlightActive(true);
        Slot(1).SetState(c.state);
        EXPECT_EQ(look.m_GhostImageHolder->GetGameObject()->ActiveSelf(), c.ghost);
        EXPECT_EQ(look.m_Timer->ActiveSelf(), c.timer);
        EXPECT_FALSE(look.m_HoverHighlight->ActiveSelf());
        EXPECT_FALSE(look.m_MergeHighlight->ActiveSelf());
    }
}

TEST_F(BoardRulesTest, TheHoverTargetFollowsTheSlotRules)
{
    Build();
    cMergeItem* dragged = Place(0, 3);
    Place(1, 3);
    Place(2, 4);
    // The boxed cake has the dragged cake's tier, so the box alone keeps slot 4 from being a merge
    // candidate.
    cMergeItem* boxed = Board().ActivateItem(3, &Slot(4), eBoxType::MYSTERY, false);
    ASSERT_TRUE(dragged->StartMoving());
    const auto hover = [](std::vector<RaycastResult> hits)
    { return Slots().UpdateHover(Board().GetMovingItem(), hits); };

    EXPECT_EQ(hover({PlateHit(0)}), nullptr); // its own slot, a ghost
    EXPECT_EQ(hover({PlateHit(1)}), &Slot(1));
    EXPECT_TRUE(Slot(1).m_bScaledUp); // a merge candidate grows
    EXPECT_FALSE(Slot(1).m_DisplaySlot->m_HoverHighlight->ActiveSelf());
    // Tier 4 under a dragged tier 3 can only be swapped, so the slot is highlighted and does not
    // grow. Moving here must also shrink slot 1 again.
    EXPECT_EQ(hover({PlateHit(2)}), &Slot(2));
    EXPECT_FALSE(Slot(2).m_bScaledUp);
    EXPECT_TRUE(Slot(2).m_DisplaySlot->m_HoverHighlight->ActiveSelf());
    EXPECT_FALSE(Slot(1).m_bScaledUp);
    EXPECT_EQ(hover({PlateHit(5)}), &Slot(5)); // empty
    // A slot whose cake is still boxed is looked past.
    ASSERT_TRUE(boxed->m_CakeBox->IsBusy());
    // The hits are tried in order, and a boxed cake does not end the search: slot 4 is passed over
    // and slot 6 behind it is taken.
    EXPECT_EQ(hover({PlateHit(4), PlateHit(6)}), &Slot(6));
    EXPECT_EQ(hover({}), nullptr);
    Board().ForceStopInput();
}

// A slot whose scale rests at its target leaves the frame's steps; a hover over it, the hover
// moving away, the highlights turned off and a reset of its scale each wake it, and the plate
// follows again.
TEST_F(BoardRulesTest, ARestingSlotSleepsAndEveryScaleChangeWakesIt)
{
    Build();
    cMergeItem* dragged = Place(0, 3);
    Place(1, 3);
    ASSERT_TRUE(dragged->StartMoving());
    const auto hover = [](int index)
    {
        std::vector<RaycastResult> hits = {PlateHit(index)};
        Slots().UpdateHover(Board().GetMovingItem(), hits);
    };
    cSlot& slot = Slot(1);
    // Reads the scale the plate is drawn with, not the slot's own target, so a slot that sleeps
    // too early shows up as a plate stuck at the wrong size.
    const auto plateScale = [&]
    { return slot.m_DisplaySlot->m_Plate->GetGameObject()->GetTransform().m_LocalScale.x; };
    Frame();
    // The steps below need a slot that starts asleep at scale 1; otherwise the first wake would
    // prove nothing.
    ASSERT_TRUE(slot.FrameStepsAsleep());
    EXPECT_FLOAT_EQ(plateScale(), 1.0f);

    struct Step
    {
        const char* m_sWhat;
        std::function<void()> m_Change;
        bool m_bWakes;
        float m_fScale; // the plate's scale two seconds later
        bool m_bAsleep; // then
    };
    // Taken from the slot, so the table still holds if the multiplier is tuned.
    const float up = slot.m_ScaledUpMultiplier;
    // The order matters, as each step starts from where the one before left the slot. "Nothing to
    // change" needs the slot asleep at 1.0, which the reset before it provides. The slot sleeps
    // only in those two steps: after a gradual change, two seconds bring the scale within 1e-4 of
    // its target but leave the slot awake.
    const std::vector<Step> steps = {
        {"hovered", [&] { hover(1); }, true, up, false},
        {"hover moved on", [&] { hover(5); }, true, 1.0f, false},
        {"scale reset to its target", [&] { slot.ResetScale(1.0f); }, true, 1.0f, true},
        {"highlights off, nothing to change", [] { Slots().TurnOffMergeHighlights(); }, false, 1.0f, true},
        {"hovered again", [&] { hover(1); }, true, up, false},
        {"highlights off", [] { Slots().TurnOffMergeHighlights(); }, true, 1.0f, false},
        {"scale reset below its target", [&] { slot.ResetScale(0.5f); }, true, 1.0f, false},
    };
    for (const Step& step : steps)
    {
        step.m_Change();
        // Checked before a frame runs, so the change itself must wake the slot. A sleeping slot
        // gets no frame step in which it could notice the change.
        EXPECT_EQ(slot.FrameStepsAsleep(), !step.m_bWakes) << step.m_sWhat;
        Wait(2.0f);
        EXPECT_NEAR(plateScale(), step.m_fScale, 1e-4f) << step.m_sWhat;
        EXPECT_EQ(slot.FrameStepsAsleep(), step.m_bAsleep) << step.m_sWhat;
    }
    Board().ForceStopInput();
}

TEST_F(BoardRulesTest, FinishingTheMergesVisitsEveryMergingCake)
{
    Build();
    cMergeItem* a = Place(0, 1);
    cMergeItem* b = Place(1, 1);
    cMergeItem* c = Place(2, 2);
    cMergeItem* d = Place(3, 2);
    // Two merges running at once; the dropped cakes sit in the list before their targets.
    Board().MergeItems(b, a);
    // The first cake named is the one that stays: d keeps slot 3 and becomes tier 3, while c is
    // used up.
    Board().MergeItems(d, c);
    ASSERT_TRUE(a->IsMerging() && b->IsMerging() && c->IsMerging() && d->IsMerging());
    std::vector<int> removed;
    std::vector<int> finished;
    const int owner = 0;
    cEventManager::OnCakeRemoved.Add(&owner, 1, [&](int level) { removed.push_back(level); });
    cEventManager::OnMergeFinished.Add(&owner, 2, [&](int level) { finished.push_back(level); });

    // Each merge that ends takes its dropped cake out of the in-use list. Removing a can move b, c
    // and d one place down, so a plain walk by index could step over a cake and leave its merge
    // running.
    Board().FinishMergeImmediately();

    EXPECT_FALSE(a->IsMerging() || b->IsMerging() || c->IsMerging() || d->IsMerging());
    // Removed levels are those of the cakes used up, 1 and 2; finished levels are one higher, 2
    // and 3. Both lists keep the order in which the merges began.
    EXPECT_EQ(removed, (std::vector<int>{1, 2}));
    EXPECT_EQ(finished, (std::vector<int>{2, 3}));
    EXPECT_EQ(TierOn(1), 2);
    EXPECT_EQ(TierOn(3), 3);
    EXPECT_EQ(Board().GetInUseItems().size(), 2u);
    EXPECT_EQ(Main::SaveDataStats()->GetStatAsInt(cSaveDataStats::eStats::MERGED_ITEM,
                                                  cSaveDataStats::eStatType::SAVE_STAT),
              2);
    cEventManager::OnCakeRemoved.RemoveAll(&owner);
    cEventManager::OnMergeFinished.RemoveAll(&owner);
}

TEST_F(BoardRulesTest, TappingABoxThatIsAlreadyOpeningCountsTheOpeningOnce)
{
    Build();
    int opened = 0;
    std::vector<int> available;
    const int owner = 0;
    cEventManager::OnBoxOpened.Add(&owner, 1, [&] { ++opened; });
    cEventManager::OnNewCakeAvailable.Add(&owner, 2, [&](int level) { available.push_back(level); });
    cMergeItem* cake = Board().ActivateItem(4, &Slot(0), eBoxType::STANDARD, false);
    ASSERT_TRUE(cake->m_CakeBox->IsBusy());
    cake->m_CakeBox->OnTap();
    // The second tap comes in the same frame as the first and the third a frame later, while the
    // box is still opening. None but the first may count.
    cake->m_CakeBox->OnTap();
    Frame();
    cake->m_CakeBox->OnTap();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Main::SaveDataStats()->GetStatAsInt(cSaveDataStats::eStats::OPENED_STANDARD_BOX,
                                                  cSaveDataStats::eStatType::SAVE_STAT),
              1);
    // Half a second sees the opening through. The cake is then announced once, however many taps
    // there were.
    Wait(0.5f);
    EXPECT_FALSE(cake->m_CakeBox->IsBusy());
    EXPECT_EQ(available, (std::vector<int>{4}));
    cEventManager::OnBoxOpened.RemoveAll(&owner);
    cEventManager::OnNewCakeAvailable.RemoveAll(&owner);
}

TEST_F(BoardRulesTest, EveryBoxKindCountsItsOwnOpening)
{
    Build();
    struct Case
    {
        eBoxType box;
        cSaveDataStats::eStats stat;
    };
    const Case cases[] = {{eBoxType::STANDARD, cSaveDataStats::eStats::OPENED_STANDARD_BOX},
                          {eBoxType::SHOP_BOUGHT, cSaveDataStats::eStats::OPENED_SHOP_BOUGHT_BOX},
                          {eBoxType::MYSTERY, cSaveDataStats::eStats::OPENED_MYSTERY_BOX}};
    int slot = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(cMergeItemBox::BoxTypeName(c.box));
        cMergeItem* cake = Board().ActivateItem(0, &Slot(slot++), c.box, false);
        cake->m_CakeBox->OnTap();
        // Read straight after the tap, so the count is made when the opening starts, not when it
        // ends. A box counted under another kind would leave its own count at 0.
        EXPECT_EQ(Main::SaveDataStats()->GetStatAsInt(c.stat, cSaveDataStats::eStatType::SAVE_STAT), 1);
    }
}

TEST_F(BoardRulesTest, TheMergeHintLeavesTheRequestChoosersListsAlone)
{
    Build();
    GameObject requestObject("CakeRequestManager", nullptr);
    auto* requests = requestObject.AddComponent<cCakeRequestManager>();
    Main::CakeRequestManager = requests;
    const int top = Board().GetMaxLevel();
    // The lists hold a duplicate, the top tier and a tier past the table. They are compared whole
    // afterwards, so an entry that the hint filtered out or moved would be noticed.
    requests->m_AvailableCakes = {2, 2, top, 5, top + 3};
    requests->m_CurrentRequests = {3};
    const std::vector<int> availableBefore = requests->m_AvailableCakes;
    const std::vector<int> requestsBefore = requests->m_CurrentRequests;
    // Tier 2 is the only one on the board twice; tier 5 stands alone. The random choice thus has a
    // single possible result.
    cMergeItem* first = Place(4, 2);
    cMergeItem* second = Place(7, 2);
    Place(8, 5);

    cMergeItem* a = nullptr;
    cMergeItem* b = nullptr;
    Board().GetRandomMergePossibility(a, b);

    EXPECT_EQ(a, first);
    EXPECT_EQ(b, second);
    EXPECT_EQ(requests->m_AvailableCakes, availableBefore);
    EXPECT_EQ(requests->m_CurrentRequests, requestsBefore);

    // A merge that would use up the last two of a requested tier is no hint.
    requests->m_CurrentRequests = {3, 2};
    // Both tier-2 cakes are now needed for the request. The pointers still hold the pair found
    // before, so the nulls show that the call clears them when it finds nothing.
    Board().GetRandomMergePossibility(a, b);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    // The manager belongs to a local object that dies with this test, so the global pointer must
    // not outlive it.
    Main::CakeRequestManager = nullptr;
}

TEST_F(BoardRulesTest, ACakeGivenWithoutABoxScalesInAndIsAvailableAtOnce)
{
    Build();
    std::vector<int> available;
    const int owner = 0;
    cEventManager::OnNewCakeAvailable.Add(&owner, 1, [&](int level) { available.push_back(level); });
    cMergeItem* cake = Board().ActivateItem(3, &Slot(0), eBoxType::NONE, false);
    EXPECT_EQ(cake->m_Animation, cMergeItem::eClip::SCALE_IN);
    // No frame has run, so the cake is announced within ActivateItem, without waiting for the
    // scale-in to end.
    EXPECT_EQ(available, (std::vector<int>{3}));
    cEventManager::OnNewCakeAvailable.RemoveAll(&owner);
}

TEST_F(BoardRulesTest, RemovingACakeNotInUseDoesNothing)
{
    Build();
    cMergeItem* cake = Place(0, 1);
    Board().RemoveItem(cake);
    ASSERT_EQ(Board().m_AvailableItems.size(), 16u);
    // A second return to the pool would make 17 available cakes and list the same cake twice.
    Board().RemoveItem(cake);
    EXPECT_EQ(Board().m_AvailableItems.size(), 16u);
    EXPECT_TRUE(Board().GetInUseItems().empty());
}
} // namespace

namespace
{
TEST_F(BoardRulesTest, AFailingDragCancelOnAPopupIsLoggedAndTheRaiserGoesOn)
{
    Build();
    cSlotManager* slots = Main::SlotManager;
    Main::SlotManager = nullptr; // the cancel's highlight call fails
    Log::Capture log;
    // The popup event runs the board's drag cancel, which throws without the slot manager. The
    // error must end up in the log and not reach whoever raised the event.
    EXPECT_NO_THROW(cPopupManager::OnPopupShown.Raise());
    EXPECT_EQ(
        log.Count("cSlotManager does not exist (subroutine: SlotManagerTurnOffMergeHighlights:nullCall)"), 1);
    EXPECT_THROW(Board().ForceStopInput(), cBoardInputError); // the step itself lets it go on
    // Put back before the fixture is torn down. The checks above are EXPECTs, which do not leave
    // the test, so a failed one still gets here.
    Main::SlotManager = slots;
}
} // namespace
