#pragma once
// The restaurant's tables (Main.EarningSlotManager). A table is a cSlot with a table visual
// (cEarningDisplaySlot) and one seat (cDestination); this manager is the table side of every table
// slot (cSlot::ITableSide): it serves the seat's customer when a cake is put down, pays in
// pay-on-placement mode, shows the cake on the table, and answers the table queries.
//
// Rules:
// - Tables are switched on in list order as the player's level allows (cXPManager::
//   GetCurrentEarningSlots); on the first frame without animation, on later level changes with it.
// - The drop-target rule: a table takes a dragged cake only when it is on, EMPTY, and its seated
//   customer shows an open request for exactly that cake's tier. A table without a seat never does.
// - A served cake is never used up: when the customer has eaten it goes back to its board slot.
// - Pay-on-placement (the default) pays once, when a new cake is put on the table, and only once
//   the tutorial NEW_LIKES is completed, or when the tutorial manager has no stages for it (it
//   never runs then); pay-over-time runs each table cake's earning step.
// - Every query works on whatever tables exist: with none, or none on, the answers are none, false
//   or zero (AreAllSlotsOccupied: true), and positions outside the list are held to it.
// - Income per second (cSlotManager::GetTotalEarnPerSecond) adds the board's N highest rates, N
//   being the tables open at the current level.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Physics.h"
#include "floor/board/cSlot.h"

#include <cstdint>
#include <vector>

class cCharacter;
class cGameplayConfiguration;
class cMergeItem;

class cEarningSlotManager : public Component, public cSlot::ITableSide
{
public:
    // The tables in their fixed order (index, unlocking order and tie-breaks).
    std::vector<cSlot*> m_Slots;

    // Tuning; none means the game manager's configuration (or the defaults).
    const cGameplayConfiguration* m_Configuration = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    int TableCount() const { return static_cast<int>(m_Slots.size()); }
    // The tables the level opens (cXPManager::GetCurrentEarningSlots; every table while there is
    // no XP manager), held to the tables present.
    int GetCurrentEarningSlots() const;

    // Tables 0..count-1 on, the rest off; raises OnEarningSlotChanged.
    void SetEarningSlotsActive(int count, bool animate);
    // The table among the main camera's ray-cast hits under the finger that may take the cake.
    cSlot* UpdateHover(const cMergeItem* draggedCake, const std::vector<RaycastHit>& hits) const;
    // Whether a table may take a cake of that tier now (the drop-target rule).
    bool Qualifies(const cSlot& table, std::int32_t tier) const;
    // The nearest qualifying table to the cake's position (interface plane); on equal distance the
    // later table in the list.
    cSlot* GetClosestFreeSlot(const cMergeItem& cake) const;
    static cSlot* GetClosestSlot(cSlot* a, cSlot* b, const Vec3& position);

    cSlot* GetRandomFreeSlot() const;
    cSlot* GetRandomEatingSlot() const;
    // A table that is on; none when no table is on.
    cSlot* GetRandomActiveSlot() const;
    cSlot* GetRandomActiveEmptySlotWithSeat() const;
    cSlot* GetMatchingRequestSlot(std::int32_t tier) const;
    cSlot* GetSlotByIndex(std::int32_t index) const;
    bool AreAllSlotsOccupied() const;
    bool AreallSlotsEmpty() const;

    // A tap on the shop with nothing dragged, in pay-over-time mode: every table's cake earns
    // sooner; counts the tap.
    void ReduceTimeToEarn();
    // The seated customers of the tables at positions startSeat..endSeat (held to the list) look
    // confused.
    void PlayConfused(int startSeat, int endSeat);

    // ---- cSlot::ITableSide ----
    void OnMergeItemSet(cSlot& table, cMergeItem& cake) override;
    void OnMergeItemRemoved(cSlot& table) override;
    void OnStateChanged(cSlot& table) override;
    Vec3 GetPosition(const cSlot& table) const override;
    void Squidge(cSlot& table) override;
    void SetItemConsumed(cSlot& table, float amount) override;
    void ApplyScale(cSlot& table, float scale) override;
    void SetActive(cSlot& table, bool active, bool animate) override;
    void OnCharacterSitDown(cSlot& table, cCharacter* character) override;
    void OnCharacterGetUp(cSlot& table, cCharacter* character) override;
    void OnCustomerFulfilled(cSlot& table, cCharacter* character) override;
    bool IsCustomerRequestingItemLevel(const cSlot& table, int tier) const override;
    bool ActivatePremiumCustomer(cSlot& table, bool skipIntro) override;
    // A tap on the cake being eaten at the table reaches its seat (the customer eats faster).
    void OnItemTapped(cSlot& table) override;

    // The table's world position in the shop (its visual's, else its own).
    static Vec3 ShopPosition(const cSlot& table);

private:
    const cGameplayConfiguration& Configuration() const;
    void OnXPLevelChanged();
    template <class Pred> cSlot* DrawTable(Pred pred) const;

    bool m_bLevelHandlerAdded = false;
    mutable std::vector<cSlot*> m_Scratch;
};
