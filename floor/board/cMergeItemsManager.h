#pragma once
// The merge board (Main.MergeItemsManager): the tier table, the pool of 16 cakes, the box timer, the
// saved arrival queue every new cake comes through, the drop/merge/swap rules and the board's input
// steps (the main view's touch receiver calls ProcessTapDown/TapHeld/HeldDown/TapUp).
//
// Rules:
// - The board works on private copies of the tier table (m_InstanstiatedData), made when it is
//   created; cakes point into them, so the copies are never resized afterwards.
// - No cake object is made or destroyed after the first frame: the 16 cakes move between
//   m_AvailableItems (inactive) and m_InUseItems (active); the two lists always hold all 16.
// - A level is a tier index 0..GetMaxLevel. GiveItem clamps into the table; ActivateItem refuses a
//   level outside it, so saved tiers that no longer exist are dropped.
// - The saved state (arrival queue, board entries, owned counts, highest tier) lives in the player
//   record, not here. The board is restored once, on the first frame; only then does the time loop
//   hand out the time away (RegisterResume) and autosave (m_bLoaded).
// - Every new cake reaches the board through the saved queue, one per m_fQueueTime at most, only
//   onto a free open slot; a full queue (50) drops further gifts.
// - Each input step runs with a MergeItemTrace; a failure escaping a step leaves it with the step's
//   breadcrumb appended to its message (callers catch and log it).
//
// Screen points passed to the input steps are reference pixels, origin top left, y down (as Input
// gives them); cake and slot positions are interface-world points (see cSlot.h).

#include "core/cEvent.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/ui/PointerEvents.h"
#include "floor/board/MergeItemTrace.h"
#include "floor/board/cMergeItemBox.h"
#include "floor/board/cMergeItemData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameObject;
class cMergeItem;
class cSaveDataPlayer;
class cSlot;
struct Prefab;

class cMergeItemsManager : public Component
{
public:
    // The tier table's data file inside the read-only data folder, read when the board is created
    // and m_Data was not given in code.
    static constexpr const char* DATA_FILE = "config/tiers.json";

    cMergeItemData::cPicture m_AnyCakeImage; // stands for any cake (request bubble)
    std::vector<cMergeItemData> m_Data;
    std::vector<cMergeItemData> m_InstanstiatedData;
    std::int32_t m_DataCount = 0;
    std::int32_t m_iAmountToCreate = 16;
    std::shared_ptr<const Prefab> m_MergeItemTemplate; // the cake template (made in code when none)
    std::vector<cMergeItem*> m_AvailableItems;
    std::vector<cMergeItem*> m_InUseItems;
    cMergeItem* m_MovingItem = nullptr;
    cSlot* m_NearestEarningSlot = nullptr;
    bool m_bShouldHighlightNearestEarningSlot = false;
    float m_fAddItemTime = 5.0f;
    float m_fAddItemTimer = 0.0f;
    float m_fForcePositionTime = 0.0f;
    float m_fQueueTimer = 0.0f;
    float m_fQueueTime = 0.1f;
    bool m_bHoveringOverBin = false;
    bool m_bTapping = false;
    float m_fTimeSinceTapped = 0.0f;
    bool m_bBinEnabled = true;
    bool m_bDropIntoRestaurantEnabled = true;
    bool m_bDraggingAnyCakeEnabled = true;
    bool m_bLoaded = false;

    // The shortest and longest GetTimeToEarn over the tiers (set on the first frame).
    float m_nMinTimeToEarn() const { return m_fMinTimeToEarn; }
    float m_nMaxTimeToEarn() const { return m_fMaxTimeToEarn; }

    // ---- Giving cakes ----

    // Clamps the level into the table and appends (level, box) to the saved queue (ignored when 50
    // wait); the first entry lands on the next frame if a slot is free. Returns the clamped tier's
    // record (none only when the table is empty).
    const cMergeItemData* GiveItem(std::int32_t level, cMergeItemBox::eBoxType box);
    // GiveItem(the configuration's mystery-box level, MYSTERY).
    void GiveMysteryBox();
    // m_BalloonMysteryBoxAmount mystery boxes, then the reward popup shows them.
    void GiveBalloonItems();
    // A pooled cake of that level in that box on a random free board slot, counting one owned cake;
    // false (nothing counted) without a free slot, a pooled cake or a valid level.
    bool ActivateSlotLevelItem(std::int32_t level, cMergeItemBox::eBoxType box);
    // The first pooled cake on that slot; none without a slot, a pooled cake or a valid level.
    cMergeItem* ActivateItem(std::int32_t level, cSlot* slot, cMergeItemBox::eBoxType box, bool fromLoading);

    // ---- Levels and the table ----

    std::int32_t GetMaxLevel() const { return m_DataCount - 1; }
    // Drawn from the record at the highest level merged.
    std::int32_t GetDropLevel() const;
    std::int32_t GetMinDropLevel() const;
    float GetSpawnInterval() const;
    std::int32_t GetShopCoinsLevel() const;
    std::int32_t GetQuickBuyLevel() const;
    const std::vector<cMergeItemData>& GetMergeItemData() const { return m_InstanstiatedData; }
    // The tier copy of a level, or none outside the table.
    const cMergeItemData* GetMergeItemData(std::int32_t level) const;
    std::int32_t GetMergeItemDataCount() const { return m_DataCount; }
    const std::vector<cMergeItem*>& GetInUseItems() const { return m_InUseItems; }
    cMergeItem* GetMovingItem() const { return m_MovingItem; }
    bool IsMovingAnItem() const { return m_MovingItem != nullptr; }
    bool IsTapping() const { return m_bTapping; }
    bool HasLoaded() const { return m_bLoaded; }

    // ---- Board state ----

    // Snaps every in-use cake to its table or board slot at once.
    void RefreshItems();
    void ForceItemsToSlotsForTime(float seconds) { m_fForcePositionTime = seconds; }
    void DisableBin(bool disable) { m_bBinEnabled = !disable; }
    void DisableDroppingIntoRestaurant(bool disable) { m_bDropIntoRestaurantEnabled = !disable; }
    void DisableDraggingAnyCake(bool disable) { m_bDraggingAnyCakeEnabled = !disable; }
    void ResetBoxSpawningTime();
    // Writes the cakes on the board into the record's board entries (the player component calls it
    // before a save, once the board has loaded): entries reset, then one per in-use cake with a
    // board slot, in list order, at most 32.
    void WriteToSaveData(cSaveDataPlayer& record) const;

    // ---- Drop, merge and swap ----

    // Starts a merge: item is the cake on the target slot, holdingItem the dropped cake.
    void MergeItems(cMergeItem* item, cMergeItem* holdingItem);
    // Exchanges the two cakes' tiers; the dropped cake glides back to its own slot.
    void SwapItems(cMergeItem* item, cMergeItem* holdingItem);
    // Returns an in-use cake to the pool (OnCakeRemoved); nothing for a cake not in use.
    void RemoveItem(cMergeItem* item);
    // Every cake merging when the call starts ends its merge now, in list order.
    void FinishMergeImmediately();

    // ---- Input steps (screen points) ----

    void ProcessTapDown(const Vec2& position);
    void ProcessTapHeld(const Vec2& position);
    void ProcessHeldDown(const Vec2& position);
    void ProcessTapUp(const Vec2& start, const Vec2& end);
    // Cancels a drag (every popup that opens).
    void ForceStopInput();
    // Sets the dragged cake and refreshes the nearest table at once.
    void SetIsMovingAnItem(cMergeItem* item);
    void UpdateNearestEarningSlot(bool force);
    void MoveToNearestEarningSlot();
    // False when any hit object carries the tag "CancelEarningHighlight".
    static bool ShouldHighlightNearestEarningSlot(std::span<const RaycastResult> hits);

    // ---- Queries for the tutorial finger ----

    // The first cake still boxed, or none.
    cMergeItem* GetInUseBoxedCake() const;
    cMergeItem* GetInUseMoveableCake() const;
    cSlot* GetRecallableCake() const;
    cMergeItem* GetRandomEatingCake() const;
    cMergeItem* GetHighestLevelItemOwnedAndRequested() const;
    // Two board cakes of one level whose merge answers an open request; both none when none. Reads
    // the request chooser's lists without changing them.
    void GetRandomMergePossibility(cMergeItem*& first, cMergeItem*& second) const;

    // ---- Developer operations ----

    void RemoveRandomItem();
    void DropStandardItem();
    void DropMysteryBox() { GiveMysteryBox(); }

    // The holders of the pool's cakes and of the slots' visuals (the title page's "MergeItemsHolder"
    // and "MergeSlotsHolder" unless set before the first frame).
    GameObject* m_MergeItemsHolder = nullptr;
    GameObject* m_MergeSlotsHolder = nullptr;
    // The interface hits of the latest input step (reused; read by tests and the table hover).
    const std::vector<RaycastResult>& LastHits() const { return m_Hits; }

    void Awake() override;
    void Start() override;
    void Update() override;
    // Once the board has loaded: the record's board entries follow the board (WriteToSaveData), so
    // a save at any moment holds the cakes as they are.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // The handler of cPopupManager::OnPopupShown: ForceStopInput, with a failure logged (with its
    // breadcrumb) instead of unwinding the popup manager that raised the event.
    void OnPopupShown();
    void LoadTierTable();
    void MakePool();
    void RestoreFromSave();
    void ScanTimesToEarn();
    void UpdateBoxTimer(float dt);
    void UpdateQueue(float dt);
    void UpdateTapping(float dt);
    GameObject* FindTitleHolder(const char* name) const;

    template <class Body> void RunStep(Body&& body);
    void TapDownBody(MergeItemTrace& trace, const Vec2& position);
    void TapHeldBody(MergeItemTrace& trace, const Vec2& position);
    void HeldDownBody(MergeItemTrace& trace, const Vec2& position);
    void TapUpBody(MergeItemTrace& trace, const Vec2& end);
    void ForceStopBody(MergeItemTrace& trace);

    float m_fMinTimeToEarn = 0.0f;
    float m_fMaxTimeToEarn = 0.0f;
    std::vector<RaycastResult> m_Hits;
    std::vector<RaycastHit> m_3DHits;   // the shop under the finger (table hover)
    std::vector<cMergeItem*> m_Scratch; // reused by the scans that must not allocate
    bool m_bPopupHandlerAdded = false;
};
