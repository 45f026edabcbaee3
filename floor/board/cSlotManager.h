#pragma once
// The board's 16 slots (Main.SlotManager): makes them when created (as many as the board pools
// cakes), opens as many as the player's level allows (plus the VIP extra slots), finds the slot
// under a dragged cake, and answers free-slot queries for the arrival queue, the shop and the
// tutorial. A free slot is one in EMPTY that holds no cake.
//
// The slots' visuals (cDisplaySlot) are made by CreateDisplayItems under the main view's merge-slot
// holder; each visual takes the rectangle of the layout's "Slot<i>" element beside the holder when
// there is one, so the board's look is page data.

#include "core/currency/cCurrencyTier.h"
#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"

#include <memory>
#include <span>
#include <vector>

class GameObject;
class cMergeItem;
class cSlot;
struct Prefab;

class cSlotManager : public Component
{
public:
    std::shared_ptr<const Prefab> m_TemplateSlot;        // copied for each slot (made in code when none)
    std::shared_ptr<const Prefab> m_DisplaySlotTemplate; // copied for each visual (made in code when none)
    GameObject* m_SlotHolder = nullptr;                  // parent of the slot copies (own object when none)
    std::vector<cSlot*> m_Slots;

    // Makes the visuals under the merge-slot holder, links them with the slots, then
    // UpdateUnlockedSlots. A second call does nothing.
    void CreateDisplayItems(GameObject& mergeSlotsHolder);
    bool HasDisplayItems() const { return m_bDisplayItemsCreated; }
    // Opens or closes slots to the level's count (cXPManager::GetCurrentMergingSlots(true)).
    void UpdateUnlockedSlots();
    // The same with the open count given (the XP call's result).
    void UpdateUnlockedSlots(int open);
    // The board slot under the finger that may take the dragged cake, with the highlights; none.
    cSlot* UpdateHover(cMergeItem* draggedCake, std::span<const RaycastResult> interfaceHits);
    void TurnOffMergeHighlights();
    void HighlightPossibleMerges(cMergeItem* cake);
    cSlot* GetRandomFreeSlot() const;
    bool AnyFreeSlots() const;
    int NumberOfFreeSlots() const;
    // The slot of that index, or none.
    cSlot* GetSlot(int index) const;
    // Income per second of the board's cakes (the N highest rates, N = the open tables).
    cCurrencyTier GetTotalEarnPerSecond(bool includeBonus, bool vipCustomers) const;

    void Awake() override;
    void OnDestroy() override;

private:
    bool m_bDisplayItemsCreated = false;
    bool m_bLevelHandlerAdded = false;
    mutable std::vector<cSlot*> m_FreeScratch;
    // The rates GetTotalEarnPerSecond sorts, kept at the board's size (the income display asks every
    // second).
    mutable std::vector<cCurrencyTier> m_RateScratch;
};
