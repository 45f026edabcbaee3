// The board's input steps (what the main view's touch receiver calls), the drag highlights and the
// tutorial finger's queries. Every public step runs its body with a fresh MergeItemTrace; a failure
// escaping the body leaves with the trace's breadcrumb appended to its message.

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "engine/GameObject.h"
#include "floor/board/cDisplaySlot.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlot.h"
#include "floor/board/cSlotManager.h"
#include "floor/requests/cCakeRequestManager.h"
#include "floor/tables/cEarningSlotManager.h"

#include <algorithm>
#include <exception>

// Every step gets a new trace on the stack, so labels left by an earlier touch can't appear in a
// later failure. The body writes into the trace the name of the test, loop or call it is about to
// run; if something throws, the labels still set at that moment say where. An exception that is
// neither a cBoardInputError nor a std::exception passes through without a breadcrumb.
template <class Body> void cMergeItemsManager::RunStep(Body&& body)
{
    MergeItemTrace trace;
    // The trace holds a pointer to the manager's own m_3DHits, the same list that
    // UpdateNearestEarningSlot hands to the tables' UpdateHover.
    trace.m_pShopHits = &m_3DHits;
    try
    {
        body(trace);
    }
    catch (cBoardInputError& failure)
    {
        // The failure is caught by reference and rethrown with a bare throw, so the same object
        // goes on with the longer message and its type is kept.
        trace.Decorate(failure);
        throw;
    }
    catch (const std::exception& failure)
    {
        // A standard failure cannot take a longer message: it continues as a board failure carrying
        // the original inside.
        cBoardInputError decorated(failure.what());
        trace.Decorate(decorated);
        // std::throw_with_nested captures the exception being handled, so it has to be called
        // inside this handler. A caller can unpack the original with std::rethrow_if_nested.
        std::throw_with_nested(decorated);
    }
}

void cMergeItemsManager::ProcessTapDown(const Vec2& position)
{
    RunStep([&](MergeItemTrace& trace) { TapDownBody(trace, position); });
}

void cMergeItemsManager::ProcessTapHeld(const Vec2& position)
{
    RunStep([&](MergeItemTrace& trace) { TapHeldBody(trace, position); });
}

void cMergeItemsManager::ProcessHeldDown(const Vec2& position)
{
    RunStep([&](MergeItemTrace& trace) { HeldDownBody(trace, position); });
}

// The catch-all stands outside RunStep, so a failure arrives here already decorated, and
// exceptions of foreign types also get the cleanup. If the body failed after it had let go of the
// cake, m_MovingItem is already null and only the flags and the table highlight are reset.
void cMergeItemsManager::ProcessTapUp(const Vec2& /*start*/, const Vec2& end)
{
    try
    {
        RunStep([&](MergeItemTrace& trace) { TapUpBody(trace, end); });
    }
    catch (...)
    {
        // The finger is off the screen: a cake still held would stay under it with its slot
        // waiting, and no other cake could be taken up. It goes home before the failure goes on.
        if (cMergeItem* cake = m_MovingItem; cake != nullptr && !cake->IsMerging())
        {
            cake->OnRelease(nullptr, false, false);
            cake->SetPlayerNotMoving();
        }
        // A merging cake is not released above, but the manager lets go of it here too, so the
        // next touch starts without a held cake.
        m_MovingItem = nullptr;
        m_bHoveringOverBin = false;
        m_bShouldHighlightNearestEarningSlot = false;
        // This runs after m_MovingItem is cleared, so it takes the path that scales the marked
        // table down and forgets it.
        UpdateNearestEarningSlot(false);
        throw;
    }
}

void cMergeItemsManager::ForceStopInput()
{
    RunStep([&](MergeItemTrace& trace) { ForceStopBody(trace); });
}

// One raycast serves both passes. The first looks for cakes to open, drag or tap; the second, run
// only if no drag began, looks for plates whose cake is being eaten at a table. The same hits then
// decide the highlight flag that TapUpBody reads on release. An early return leaves that flag as
// it was.
void cMergeItemsManager::TapDownBody(MergeItemTrace& trace, const Vec2& position)
{
    trace.PrologueStep = "m_fForcePositionTime";
    // While this time is positive, touches neither tap nor start or move a drag. TapUpBody makes
    // no such test, so a release is still handled.
    if (m_fForcePositionTime > 0.0f)
        return;
    trace.PrologueStep = nullptr;
    if (trace.UIManagerIsTransitioning(false))
        return;
    trace.Raycast(position, m_Hits);

    trace.Loop = "cMergeItem";
    for (int i = 0; i < trace.RaycastResultCount; ++i)
    {
        GameObject* parent = nullptr;
        if (!trace.TryGetParentTransform(i, parent))
            continue;
        trace.LoopStep = "cMergeItem";
        cMergeItem* cake = parent->GetComponent<cMergeItem>();
        trace.LoopStep = nullptr;
        // AndLabel stands before each operand to name the test that runs next, and must yield true
        // for the chain to go on. The null test has to stay ahead of the calls on the cake.
        // IsMovingAnItem is asked again for each hit, so once one cake has started to move, the
        // cakes further down the list are passed over.
        if (trace.AndLabel("mergeItem") && cake != nullptr && trace.AndLabel("IsEarning") &&
            !cake->IsEarning() && trace.AndLabel("IsMovingAnItem") && !IsMovingAnItem() &&
            trace.AndLabel("IsBusy") && !cake->IsBusy(false))
        {
            trace.Condition = "IsBusy";
            if (cake->m_CakeBox != nullptr && cake->m_CakeBox->IsBusy())
            {
                trace.Action = "OnTap";
                cake->m_CakeBox->OnTap();
                return; // opening a box is all this tap does
            }
            // When this is false, a touch on an unboxed cake does nothing yet. The drag can still
            // begin in TapHeldBody, which does not ask for this mode.
            if (trace.GameManagerEarnWhenItemPlaced())
            {
                // StartMoving is called from inside the condition, so this test also starts the
                // drag. With dragging disabled it is never reached and the cake is tapped; with
                // dragging enabled the cake is tapped only if StartMoving returns false.
                if ((trace.AndLabel("m_bDraggingAnyCakeEnabled") && !m_bDraggingAnyCakeEnabled) ||
                    (trace.AndLabel("StartMoving") && !cake->StartMoving()))
                {
                    trace.Action = "OnTap";
                    cake->OnTap();
                    trace.Action = nullptr;
                }
            }
        }
        trace.Condition = nullptr;
    }
    trace.Loop = nullptr;

    trace.Condition = "m_MovingItem";
    // This repeats the drag test because the loop above may just have started one.
    if (!IsMovingAnItem() && trace.GameManagerEarnWhenItemPlaced())
    {
        trace.Loop = "cDisplaySlot";
        for (int i = 0; i < trace.RaycastResultCount; ++i)
        {
            GameObject* parent = nullptr;
            if (!trace.TryGetParentTransform(i, parent))
                continue;
            trace.LoopStep = "cDisplaySlot";
            const cDisplaySlot* display = parent->GetComponent<cDisplaySlot>();
            trace.LoopStep = nullptr;
            // A hit without a cDisplaySlot gives a null slot and then a null cake, so the chain
            // below stops at its first real test and nothing is dereferenced.
            cSlot* slot = display != nullptr ? display->m_Slot : nullptr;
            cMergeItem* eaten = slot != nullptr ? slot->GetCurrentMergeItem() : nullptr;
            // In state TIMER the board slot still holds its cake while that cake is served at a
            // table. Tapping the faded copy on the board therefore reaches the cake being eaten.
            // The first match ends the search.
            if (trace.AndLabel("slot") && slot != nullptr && trace.AndLabel("GetCurrentMergeItem") &&
                eaten != nullptr && trace.AndLabel("IsBusy") && !eaten->IsBusy(false) &&
                trace.AndLabel("GetState") && slot->GetState() == cSlot::eState::TIMER)
            {
                trace.Action = "OnTap";
                eaten->OnTap();
                trace.Action = nullptr;
                break;
            }
            trace.Condition = nullptr;
        }
        trace.Loop = nullptr;
    }
    trace.Condition = nullptr;

    trace.Action = "ShouldHighlightNearestEarningSlot";
    m_bShouldHighlightNearestEarningSlot = ShouldHighlightNearestEarningSlot(trace.RaycastResults);
    trace.Action = nullptr;
}

// Starts a drag for a finger that stays down, for cakes that TapDownBody did not pick up. It does
// nothing once a cake is held; from then on HeldDownBody moves it.
void cMergeItemsManager::TapHeldBody(MergeItemTrace& trace, const Vec2& position)
{
    if (trace.UIManagerIsTransitioning(true))
        return;
    trace.PrologueStep = "m_fForcePositionTime";
    if (m_fForcePositionTime > 0.0f)
        return;
    trace.PrologueStep = nullptr;
    if (!(trace.AndLabel("m_MovingItem") && !IsMovingAnItem() &&
          trace.AndLabel("m_bDraggingAnyCakeEnabled") && m_bDraggingAnyCakeEnabled))
        return;
    trace.Condition = nullptr;
    trace.Raycast(position, m_Hits);

    trace.Loop = "cMergeItem";
    for (int i = 0; i < trace.RaycastResultCount; ++i)
    {
        GameObject* parent = nullptr;
        if (!trace.TryGetParentTransformIfObject(i, parent))
            continue;
        trace.LoopStep = "cMergeItem";
        cMergeItem* cake = parent->GetComponent<cMergeItem>();
        trace.LoopStep = nullptr;
        // Only the box is asked whether it is busy here, whereas TapDownBody also asks the cake
        // itself. A cake still in a busy box is skipped and the search goes on to the next hit.
        if (trace.AndLabel("mergeItem") && cake != nullptr && trace.AndLabel("IsMovingAnItem") &&
            !IsMovingAnItem() && trace.AndLabel("IsBusy") &&
            (cake->m_CakeBox == nullptr || !cake->m_CakeBox->IsBusy()))
        {
            trace.Action = "StartMoving";
            // The result is not looked at: the first suitable cake ends the search even if it
            // declines to move.
            cake->StartMoving();
            trace.Action = nullptr;
            return;
        }
        trace.Condition = nullptr;
    }
    trace.Loop = nullptr;
}

void cMergeItemsManager::HeldDownBody(MergeItemTrace& trace, const Vec2& position)
{
    trace.PrologueStep = "m_fForcePositionTime";
    if (m_fForcePositionTime > 0.0f)
        return;
    trace.PrologueStep = "m_MovingItem";
    if (!IsMovingAnItem())
        return;
    trace.PrologueStep = nullptr;
    trace.Raycast(position, m_Hits);

    trace.Action = "ShouldHighlightNearestEarningSlot";
    // The flag is worked out again on each call because the finger may have slid on or off an
    // object that cancels the highlight.
    m_bShouldHighlightNearestEarningSlot = ShouldHighlightNearestEarningSlot(trace.RaycastResults);
    trace.Action = "UpdateDragMovement";
    // The cake moves before the hover calls below, which are handed the same cake, so they work
    // from the new drag position.
    m_MovingItem->UpdateDragMovement(position);
    trace.Action = nullptr;

    trace.Condition = "m_bBinEnabled";
    // With the bin disabled its hover update is not called and the flag becomes false, so an old
    // hover can't survive the bin being switched off.
    m_bHoveringOverBin = m_bBinEnabled && trace.BinManagerUpdateHover();
    trace.Condition = nullptr;
    trace.SlotManagerUpdateHover(m_MovingItem);
    trace.Condition = "m_bDropIntoRestaurantEnabled";
    if (m_bDropIntoRestaurantEnabled)
        trace.EarningSlotManagerUpdateHover(m_MovingItem, position);
    trace.Condition = nullptr;
}

// A release with a cake held looks for a destination in a fixed order: the bin, a board slot, a
// table under the finger, then the table already marked as nearest. A release without one counts
// as a tap on the restaurant and hurries the earning.
void cMergeItemsManager::TapUpBody(MergeItemTrace& trace, const Vec2& end)
{
    trace.Raycast(end, m_Hits);
    trace.PrologueStep = "m_MovingItem";
    const bool moving = IsMovingAnItem();
    trace.PrologueStep = nullptr;

    if (moving)
    {
        trace.Fork = "m_MovingItem";
        cMergeItem* cake = m_MovingItem;
        cSlot* target = nullptr;
        bool instant = false;
        trace.Condition = "m_bDropIntoRestaurantEnabled";
        const bool restaurant = m_bDropIntoRestaurantEnabled;
        if (restaurant)
        {
            trace.Fork = "m_bDropIntoRestaurantEnabled";
            trace.Condition = "m_bBinEnabled";
            // The hover is asked again at the release point, because the finger may have moved
            // since the last HeldDownBody.
            m_bHoveringOverBin = m_bBinEnabled && trace.BinManagerUpdateHover();
            trace.Condition = "m_bHoveringOverBin";
            if (m_bHoveringOverBin)
            {
                trace.Fork = "m_bHoveringOverBin";
                trace.Condition = nullptr;
                trace.BinManagerRemoveItem(cake);
                trace.Action = "RemoveItem";
                RemoveItem(cake);
                // Cleared straight after RemoveItem, so that neither the highlight update below
                // nor a later step works on the removed cake.
                m_MovingItem = nullptr;
                m_bHoveringOverBin = false;
                m_bShouldHighlightNearestEarningSlot = false;
                trace.Action = nullptr;
                UpdateNearestEarningSlot(false); // the lit table goes out with the drag
                return;
            }
            trace.Fork = "notHoveringOverBin";
            trace.Condition = nullptr;
            target = trace.SlotManagerUpdateHover(cake);
            trace.Condition = "openSlot";
            // The tables are asked only when no board slot took the cake, so a board slot wins
            // where both would accept it.
            if (target == nullptr)
                target = trace.EarningSlotManagerUpdateHover(cake, end);
            trace.Condition = "nullOpenSlot, nearestEarningSlot";
            // The last resort is the table that UpdateNearestEarningSlot left scaled up, so the
            // cake goes where the highlight pointed. For example, with no board slot and no table
            // under the finger but table 3 marked, the target is table 3. If none is marked, the
            // target stays null and the cake goes home.
            if (target == nullptr && m_NearestEarningSlot != nullptr)
            {
                trace.Action = "m_NearestEarningSlot";
                target = m_NearestEarningSlot;
                trace.Action = nullptr;
            }
            trace.Condition = nullptr;
        }
        else
        {
            trace.Fork = "notDropIntoRestaurantEnabled";
            trace.Condition = nullptr;
            target = trace.SlotManagerUpdateHover(cake);
            // Without restaurant drops only a board slot can be the target, and the release is
            // carried out instantly.
            instant = true;
        }
        trace.Action = "OnRelease";
        cake->OnRelease(target, instant, false);
        trace.Action = "SetPlayerNotMoving";
        cake->SetPlayerNotMoving();
        trace.Action = "SetIsMovingAnItem";
        // This also clears m_NearestEarningSlot, which may be the slot just used as the target.
        // The local copy is what keeps the target reachable for the highlight call below.
        SetIsMovingAnItem(nullptr);
        trace.Action = nullptr;
        trace.SlotManagerTurnOffMergeHighlights();
        trace.Condition = "openSlot";
        if (target != nullptr)
        {
            trace.Action = "SetHoverHighlightActive";
            target->SetHoverHighlightActive(false);
            trace.Action = nullptr;
        }
    }
    else
    {
        trace.Fork = "nullMovingItem";
        trace.Condition = "m_bShouldHighlightNearestEarningSlot";
        // The flag was set when the finger went down and is false if that touch hit an object
        // tagged to cancel the highlight. Such a tap, or any tap in the mode where placing a cake
        // earns, hurries nothing.
        if (!m_bShouldHighlightNearestEarningSlot || trace.GameManagerEarnWhenItemPlaced())
        {
            m_bShouldHighlightNearestEarningSlot = false;
            return;
        }
        trace.EarningSlotManagerReduceTimeToEarn();
        trace.CharacterManagerBoostMoods();
        // The old value is read before the flag is set, so the event is raised only when tapping
        // begins. If m_bTapping stays true between three quick taps, each one resets the timer but
        // only the first raises the event. Listeners already see m_bTapping as true.
        const bool wasTapping = m_bTapping;
        m_fTimeSinceTapped = 0.0f;
        m_bTapping = true;
        trace.Condition = "wasTapping";
        if (!wasTapping)
        {
            trace.Action = "OnStartedTapping";
            cEventManager::OnStartedTapping.Raise();
            trace.Action = nullptr;
        }
    }
    trace.Condition = nullptr;
    // The flag belongs to one touch and must not carry over to the next release.
    m_bShouldHighlightNearestEarningSlot = false;
}

// Ends a drag without a destination, so the cake goes back to its own slot. A merging cake is left
// alone and stays in m_MovingItem. The merge highlights go out in either case, even when no cake
// was held.
void cMergeItemsManager::ForceStopBody(MergeItemTrace& trace)
{
    trace.PrologueStep = "m_MovingItem, not merging";
    if (IsMovingAnItem() && !m_MovingItem->IsMerging())
    {
        trace.PrologueStep = nullptr;
        cMergeItem* cake = m_MovingItem;
        trace.Action = "OnRelease";
        cake->OnRelease(nullptr, false, false);
        cake->SetPlayerNotMoving();
        trace.Action = "SetIsMovingAnItem";
        SetIsMovingAnItem(nullptr);
        trace.Action = nullptr;
    }
    trace.PrologueStep = nullptr;
    trace.SlotManagerTurnOffMergeHighlights();
}

// ---- Drag highlights ----

void cMergeItemsManager::SetIsMovingAnItem(cMergeItem* item)
{
    m_MovingItem = item;
    // Forcing makes the nearest table light up as soon as a drag starts, before HeldDownBody has
    // set the highlight flag. With a null item the same call puts the marked table out.
    UpdateNearestEarningSlot(true);
}

// Keeps at most one table scaled up, the one in m_NearestEarningSlot. During a drag away from the
// bin it chooses that table afresh; otherwise it clears it. Changing the member elsewhere without
// scaling the old table down would leave that table enlarged.
void cMergeItemsManager::UpdateNearestEarningSlot(bool force)
{
    cEarningSlotManager* tables = Main::EarningSlotManager;
    if (IsMovingAnItem() && !m_bHoveringOverBin)
    {
        cSlot* candidate = nullptr;
        cSlot* hovered = nullptr;
        if (tables != nullptr)
        {
            // Without the flag or force no nearest table is looked up, and only a table directly
            // hovered can be marked.
            if (m_bShouldHighlightNearestEarningSlot || force)
                candidate = tables->GetClosestFreeSlot(*m_MovingItem);
            hovered = tables->UpdateHover(m_MovingItem, m_3DHits);
        }
        // The old table goes down before the new one goes up. If both are the same, its flag ends
        // up true and its current scale is untouched, because SetScaledUp only sets the goal that
        // cSlot::Update moves towards.
        if (m_NearestEarningSlot != nullptr)
            m_NearestEarningSlot->SetScaledUp(false);
        // A hovered table beats the nearest one: with table 2 hovered and table 5 closest, table 2
        // is marked. With restaurant drops disabled neither is.
        m_NearestEarningSlot =
            m_bDropIntoRestaurantEnabled ? (hovered != nullptr ? hovered : candidate) : nullptr;
        if (m_NearestEarningSlot != nullptr)
            m_NearestEarningSlot->SetScaledUp(true);
        return;
    }
    if (m_NearestEarningSlot != nullptr)
    {
        m_NearestEarningSlot->SetScaledUp(false);
        m_NearestEarningSlot = nullptr;
    }
}

void cMergeItemsManager::MoveToNearestEarningSlot()
{
    UpdateNearestEarningSlot(true);
    // Both pointers are copied because SetIsMovingAnItem(nullptr) below clears the two members
    // while the table is still needed. With no cake held the update above has left no table, and
    // the method returns.
    cSlot* table = m_NearestEarningSlot;
    cMergeItem* cake = m_MovingItem;
    if (table == nullptr || cake == nullptr)
        return;
    cake->OnRelease(table, false, false);
    cake->SetPlayerNotMoving();
    SetIsMovingAnItem(nullptr);
    if (Main::SlotManager != nullptr)
        Main::SlotManager->TurnOffMergeHighlights();
    table->SetHoverHighlightActive(false);
}

// One tagged object anywhere among the hits is enough to say no. An empty list gives true, so a
// touch that hits nothing allows the highlight.
bool cMergeItemsManager::ShouldHighlightNearestEarningSlot(std::span<const RaycastResult> hits)
{
    for (const RaycastResult& hit : hits)
    {
        if (hit.m_GameObject != nullptr && hit.m_GameObject->CompareTag("CancelEarningHighlight"))
            return false;
    }
    return true;
}

// ---- Queries for the tutorial finger ----

cMergeItem* cMergeItemsManager::GetHighestLevelItemOwnedAndRequested() const
{
    if (Main::CakeRequestManager == nullptr)
        return nullptr;
    // The request manager names the level and this loop finds a cake of exactly that level. Cakes
    // in a busy box, at a table or otherwise busy are passed over; the first match in list order
    // is returned, or null if none is left.
    const int level = Main::CakeRequestManager->GetHighestRequestedAndAvailable();
    for (cMergeItem* item : m_InUseItems)
    {
        const bool boxed = item->m_CakeBox != nullptr && item->m_CakeBox->IsBusy();
        if (!boxed && !item->HasEarningSlot() && !item->IsBusy(false) && item->GetLevel() == level)
            return item;
    }
    return nullptr;
}

// The choice follows list order: the first request that a merge can serve, then the first two
// suitable cakes. Callers must check both results, because when only one cake qualifies first is
// set and second stays null.
void cMergeItemsManager::GetRandomMergePossibility(cMergeItem*& first, cMergeItem*& second) const
{
    first = nullptr;
    second = nullptr;
    const cCakeRequestManager* requests = Main::CakeRequestManager;
    if (requests == nullptr)
        return;
    // A query: it reads the chooser's lists and works on its own copy, so asking for a hint never
    // changes which cakes the customers will ask for.
    std::vector<int> available;
    available.reserve(requests->m_AvailableCakes.size());
    for (const int level : requests->m_AvailableCakes)
    {
        // Cakes at the top level are left out, since they have no higher level to merge into.
        if (level < GetMaxLevel())
            available.push_back(level);
    }
    if (requests->m_CurrentRequests.empty() || available.size() < 2)
        return;
    int merge = -1;
    for (const int requested : requests->m_CurrentRequests)
    {
        // Two cakes of one level make one of the next, so a request for level 5 needs a pair of
        // level 4.
        const int level = requested - 1;
        const auto count = std::count(available.begin(), available.end(), level);
        const bool levelRequested =
            std::find(requests->m_CurrentRequests.begin(), requests->m_CurrentRequests.end(), level) !=
            requests->m_CurrentRequests.end();
        // A pair that is itself requested is spared unless a third cake remains. With requests 5
        // and 4 and cakes 4, 4, 3, 3, level 4 is skipped because it is wanted, and request 4 then
        // picks level 3. With three cakes of level 4, level 4 is chosen.
        if (count < 2 || (count == 2 && levelRequested))
            continue;
        merge = level;
        break;
    }
    if (merge < 0)
        return;
    for (cMergeItem* item : m_InUseItems)
    {
        const bool boxed = item->m_CakeBox != nullptr && item->m_CakeBox->IsBusy();
        // The level came from the request manager's list, but the cakes come from the manager's
        // own. These tests may therefore leave fewer than two that can be dragged together.
        if (item->GetLevel() != merge || boxed || item->m_CurrentSlot == nullptr || item->HasEarningSlot())
            continue;
        if (first == nullptr)
        {
            first = item;
            continue;
        }
        second = item;
        return;
    }
}
