/*
 * Keeps the board's slots in one list that each query walks. Awake builds the list and publishes
 * the manager and its income callback through Main; CreateDisplayItems then gives every slot a
 * visual and runs an unlock pass, and level changes trigger further passes. UpdateHover goes the
 * other way, from raycast hits on visuals back to slots, so it finds no target until the visuals
 * are linked. The free-slot pick and the income sum reuse mutable scratch lists, so these const
 * methods must not run on two threads at once.
 */
#include "floor/board/cSlotManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/currency/cCurrencyManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/ui/RectTransform.h"
#include "features/xp/cXPManager.h"
#include "floor/board/cBoardLayout.h"
#include "floor/board/cDisplaySlot.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlot.h"

#include <algorithm>
#include <string>

namespace
{
// Used by Awake when no cake manager is registered; 16 slots exactly fill the fallback grid of
// PlaceVisual.
constexpr int DEFAULT_SLOT_COUNT = 16;
constexpr float SNAP_AFTER_OPEN_CHANGE = 0.5f; // seconds the board snaps cakes after slots open or close

// The layout's rectangle for board slot i: the "Slot<i>" element beside the holder, if any.
const RectTransform* LayoutSlot(const GameObject& holder, int index)
{
    const GameObject* parent = holder.Parent();
    if (parent == nullptr)
        return nullptr;
    const std::string name = "Slot" + std::to_string(index);
    for (const auto& child : parent->Children())
    {
        // The first match ends the search. If it has no RectTransform, the null result sends
        // PlaceVisual to its grid.
        if (child->Name() == name)
            return child->GetComponent<RectTransform>();
    }
    return nullptr;
}

// Places visual i like the layout's slot, or in a 4 x 4 grid across the holder when there is none.
void PlaceVisual(RectTransform& rect, const GameObject& holder, int index)
{
    // The values are copied once, so moving the layout's element later does not move the visual.
    if (const RectTransform* layout = LayoutSlot(holder, index))
    {
        rect.m_AnchorMin = layout->m_AnchorMin;
        rect.m_AnchorMax = layout->m_AnchorMax;
        rect.m_AnchoredPosition = layout->m_AnchoredPosition;
        rect.m_SizeDelta = layout->m_SizeDelta;
        rect.m_Pivot = layout->m_Pivot;
        return;
    }
    // Rows fill from the top and anchors point at cell centres. Index 6 is column 2, row 1: x =
    // 2.5 / 4 = 0.625 and y = 1 - 1.5 / 4 = 0.625. The size is left as the prefab set it. An index
    // of 16 or more would land below the holder.
    const int column = index % 4;
    const int row = index / 4;
    rect.m_AnchorMin = rect.m_AnchorMax = {(column + 0.5f) / 4.0f, 1.0f - (row + 0.5f) / 4.0f};
    rect.m_AnchoredPosition = {};
    rect.m_Pivot = {0.5f, 0.5f};
}
} // namespace

void cSlotManager::Awake()
{
    Main::SlotManager = this;
    // The shop's income (the top bar's rate, offline earnings) is the board's best cakes on the tables.
    if (Main::CurrencyManager != nullptr)
    {
        // Looks the manager up through Main at each call instead of capturing this, so a call made
        // after OnDestroy gets a default tier rather than a dangling pointer. It is installed only
        // if the currency manager is registered before this Awake runs.
        Main::CurrencyManager->m_Income.m_EarnPerSecond = [](bool bWithBonus, bool bWithVIPCustomers)
        {
            return Main::SlotManager != nullptr
                       ? Main::SlotManager->GetTotalEarnPerSecond(bWithBonus, bWithVIPCustomers)
                       : cCurrencyTier();
        };
    }
    const int count =
        Main::MergeItemsManager != nullptr ? Main::MergeItemsManager->m_iAmountToCreate : DEFAULT_SLOT_COUNT;
    GameObject* holder = m_SlotHolder != nullptr ? m_SlotHolder : GetGameObject();
    // A negative count cast to size_t would become a huge reservation, hence the max; the loop
    // below then makes no slots.
    m_Slots.reserve(static_cast<std::size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i)
    {
        GameObject* copy = m_TemplateSlot != nullptr ? m_TemplateSlot->Instantiate(holder)
                                                     : holder->CreateChild("Slot" + std::to_string(i));
        cSlot* slot = copy->GetComponentInChildren<cSlot>(true);
        if (slot == nullptr)
            slot = copy->AddComponent<cSlot>();
        // The index equals the position in m_Slots, which GetSlot and the unlock pass rely on;
        // never reorder the list.
        slot->m_Index = i;
        m_Slots.push_back(slot);
    }
    // Both scratch lists can hold the whole board, so later queries need no allocation.
    m_FreeScratch.reserve(m_Slots.size());
    m_RateScratch.reserve(m_Slots.size());
    // The handler captures this, so OnDestroy has to remove it with the same owner and key.
    cEventManager::OnXPLevelChanged.Add(this, 0, [this] { UpdateUnlockedSlots(); });
    m_bLevelHandlerAdded = true;
}

void cSlotManager::OnDestroy()
{
    if (m_bLevelHandlerAdded)
    {
        cEventManager::OnXPLevelChanged.Remove(this, 0);
        m_bLevelHandlerAdded = false;
    }
    // If another manager has registered itself since, its pointer and its income callback are left
    // alone.
    if (Main::SlotManager == this)
    {
        Main::SlotManager = nullptr;
        if (Main::CurrencyManager != nullptr)
        {
            Main::CurrencyManager->m_Income.m_EarnPerSecond = nullptr;
        }
    }
}

void cSlotManager::CreateDisplayItems(GameObject& mergeSlotsHolder)
{
    if (m_bDisplayItemsCreated)
        return;
    // Call this after Awake: with m_Slots still empty it would make no visuals, yet the flag would
    // block every later call.
    m_bDisplayItemsCreated = true;
    std::shared_ptr<const Prefab> visual =
        m_DisplaySlotTemplate != nullptr ? m_DisplaySlotTemplate : cBoardLayout::Game()->DisplaySlotPrefab();
    for (std::size_t i = 0; i < m_Slots.size(); ++i)
    {
        GameObject* copy = visual->Instantiate(&mergeSlotsHolder);
        copy->SetName("DisplaySlot" + std::to_string(i));
        if (auto* rect = copy->GetComponent<RectTransform>())
            PlaceVisual(*rect, mergeSlotsHolder, static_cast<int>(i));
        cDisplaySlot* display = copy->GetComponentInChildren<cDisplaySlot>(true);
        if (display == nullptr)
            display = copy->AddComponent<cDisplaySlot>();
        m_Slots[i]->RegisterDisplaySlot(display);
    }
    // Runs after the linking loop, so slots that change state here already have their visuals.
    UpdateUnlockedSlots();
}

void cSlotManager::UpdateUnlockedSlots()
{
    int open = static_cast<int>(m_Slots.size());
    // Without an XP manager the whole board opens.
    if (Main::XPManager != nullptr)
        open = Main::XPManager->GetCurrentMergingSlots(true);
    UpdateUnlockedSlots(open);
}

void cSlotManager::UpdateUnlockedSlots(int open)
{
    int count = 0;
    for (const cSlot* slot : m_Slots)
    {
        if (slot->GetState() != cSlot::eState::DISABLED)
            ++count;
    }
    // The clamp matters when the level allows more slots than exist: with 16 slots and open = 18,
    // a fully open board counts as up to date. Unclamped, each such call would restart the snap
    // time below.
    if (count == std::clamp(open, 0, static_cast<int>(m_Slots.size())))
        return;
    // Slots open from index 0 upwards. Going from 8 open to 6 disables slots 7 and 6; slots 0 to 5
    // are not DISABLED, so they keep their state and cake.
    for (int index = static_cast<int>(m_Slots.size()) - 1; index >= 0; --index)
    {
        cSlot* slot = m_Slots[static_cast<std::size_t>(index)];
        if (index < open && slot->GetState() == cSlot::eState::DISABLED)
            slot->SetSlotActive();
        else if (index >= open && slot->GetState() != cSlot::eState::DISABLED)
            slot->SetState(cSlot::eState::DISABLED);
    }
    if (Main::MergeItemsManager != nullptr)
        Main::MergeItemsManager->m_fForcePositionTime = SNAP_AFTER_OPEN_CHANGE;
}

cSlot* cSlotManager::UpdateHover(cMergeItem* draggedCake, std::span<const RaycastResult> interfaceHits)
{
    const bool draggedOnTable = draggedCake != nullptr && draggedCake->HasEarningSlot();
    cSlot* target = nullptr;
    // Hits are tried in the order given, and the first usable board slot decides.
    for (const RaycastResult& hit : interfaceHits)
    {
        // The visual's component sits on the parent of the object that was hit, not on that
        // object.
        const GameObject* parent = hit.m_GameObject != nullptr ? hit.m_GameObject->Parent() : nullptr;
        const cDisplaySlot* display = parent != nullptr ? parent->GetComponent<cDisplaySlot>() : nullptr;
        cSlot* slot = display != nullptr ? display->m_Slot : nullptr;
        if (slot == nullptr || slot->m_bEarningSlot())
            continue;
        const cMergeItem* held = slot->GetCurrentMergeItem();
        // A slot whose cake box is busy is passed over, so a later hit may still decide.
        if (held != nullptr && held->m_CakeBox != nullptr && held->m_CakeBox->m_bBusy)
            continue;
        // This slot decides.
        switch (slot->GetState())
        {
        case cSlot::eState::GHOST:
        case cSlot::eState::TIMER:
            // A cake on a table may go back only to the board slot that still refers to it.
            target = draggedOnTable && held == draggedCake ? slot : nullptr;
            break;
        case cSlot::eState::OCCUPIED:
            // A cake from the board may be dropped on an occupied slot whatever its tier; one from
            // a table may not.
            target = draggedOnTable ? nullptr : slot;
            break;
        default:
            target = slot;
            break;
        }
        // Leaves the loop even when the slot refused, so a slot behind it is never offered
        // instead.
        break;
    }

    // Every slot is written on each call, which clears the previous target without having to
    // remember it.
    for (cSlot* slot : m_Slots)
    {
        if (slot == target)
        {
            const cMergeItem* held = slot->GetCurrentMergeItem();
            // A level 3 cake over another level 3 cake scales the slot up; over a level 4 cake it
            // shows the hover highlight. The cake's own slot is excluded, since it would always
            // match itself.
            const bool sameTier = held != nullptr && draggedCake != nullptr && held != draggedCake &&
                                  held->GetLevel() == draggedCake->GetLevel();
            slot->SetHoverHighlightActive(!sameTier);
            slot->SetScaledUp(sameTier);
        }
        else
        {
            slot->SetHoverHighlightActive(false);
            slot->SetScaledUp(false);
        }
    }
    return target;
}

// Also undoes the scaling set by UpdateHover, but not the hover highlight, which UpdateHover
// clears when given no hits.
void cSlotManager::TurnOffMergeHighlights()
{
    for (cSlot* slot : m_Slots)
    {
        slot->SetMergeHighlightActive(false);
        slot->SetScaledUp(false);
    }
}

void cSlotManager::HighlightPossibleMerges(cMergeItem* cake)
{
    // Cakes on tables and cakes of the top level get no merge hints.
    if (cake == nullptr || cake->HasEarningSlot() || Main::MergeItemsManager == nullptr ||
        cake->GetLevel() >= Main::MergeItemsManager->GetMaxLevel())
        return;
    // This only turns highlights on. Call TurnOffMergeHighlights before marking for another cake,
    // or the old marks stay.
    for (cSlot* slot : m_Slots)
    {
        const cMergeItem* held = slot->GetCurrentMergeItem();
        if (slot->GetState() == cSlot::eState::OCCUPIED && held != nullptr && held != cake &&
            held->GetLevel() == cake->GetLevel())
            slot->SetMergeHighlightActive(true);
    }
}

cSlot* cSlotManager::GetRandomFreeSlot() const
{
    m_FreeScratch.clear();
    for (cSlot* slot : m_Slots)
    {
        // The same test as in NumberOfFreeSlots. Keep the two alike, or AnyFreeSlots could promise
        // a slot that this method does not find.
        if (slot->GetState() == cSlot::eState::EMPTY && slot->GetCurrentMergeItem() == nullptr)
            m_FreeScratch.push_back(slot);
    }
    if (m_FreeScratch.empty())
        return nullptr;
    // Relies on Range leaving out its upper bound: three free slots give 0, 1 or 2.
    return m_FreeScratch[static_cast<std::size_t>(
        Random::Shared().Range(0, static_cast<int>(m_FreeScratch.size())))];
}

bool cSlotManager::AnyFreeSlots() const
{
    return NumberOfFreeSlots() > 0;
}

int cSlotManager::NumberOfFreeSlots() const
{
    int free = 0;
    for (const cSlot* slot : m_Slots)
    {
        if (slot->GetState() == cSlot::eState::EMPTY && slot->GetCurrentMergeItem() == nullptr)
            ++free;
    }
    return free;
}

cSlot* cSlotManager::GetSlot(int index) const
{
    return index >= 0 && index < static_cast<int>(m_Slots.size()) ? m_Slots[static_cast<std::size_t>(index)]
                                                                  : nullptr;
}

cCurrencyTier cSlotManager::GetTotalEarnPerSecond(bool includeBonus, bool vipCustomers) const
{
    std::vector<cCurrencyTier>& rates = m_RateScratch;
    rates.clear();
    // Slot state is not checked, so a cake counts through any slot that refers to it.
    for (const cSlot* slot : m_Slots)
    {
        if (const cMergeItem* cake = slot->GetCurrentMergeItem())
            rates.push_back(cake->GetEarnPerSecond(includeBonus, vipCustomers));
    }
    std::sort(rates.begin(), rates.end(),
              [](const cCurrencyTier& a, const cCurrencyTier& b) { return a > b; });
    // Without an XP manager there are no tables, so the total is a default tier.
    const int tables = Main::XPManager != nullptr ? Main::XPManager->GetCurrentEarningSlots() : 0;
    cCurrencyTier total;
    // Rates 5, 9 and 2 with two tables sort to 9, 5, 2 and total 14. With fewer cakes than tables,
    // all of them count.
    for (int i = 0; i < tables && i < static_cast<int>(rates.size()); ++i)
        total = total + rates[static_cast<std::size_t>(i)];
    return total;
}
