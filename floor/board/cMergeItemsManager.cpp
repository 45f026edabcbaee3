/*
 * Runs the merge board from its creation to its frame loop. Awake builds the tier copies; the
 * first frame then creates the cake pool, restores the saved cakes and sets m_bLoaded, in that
 * order, because restoring takes cakes from the pool. After that, gifts and timed boxes go through
 * GiveItem into the player record's queue, and UpdateQueue moves them one at a time onto free
 * slots through ActivateSlotLevelItem and ActivateItem. A removed cake goes back to the pool
 * through RemoveItem. LateUpdate copies the board into the record each frame, so the lists here
 * are the source and the record follows them.
 */
#include "floor/board/cMergeItemsManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataComponent_Achievements.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "features/tutorial/cFTUEManager.h"
#include "floor/board/BoardCalls.h"
#include "floor/board/cBinManager.h"
#include "floor/board/cBoardLayout.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cMergeItemDataTable.h"
#include "floor/board/cSlot.h"
#include "floor/board/cSlotManager.h"
#include "floor/tables/cEarningSlotManager.h"
#include "interface/pages/cPopupManager.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"

#include <algorithm>
#include <exception>

namespace
{
// Starting capacity of the two hit lists, reserved once in Awake so that input steps seldom have
// to allocate. It is no limit: the vectors can still grow past it.
constexpr std::size_t HIT_CAPACITY = 64;

// Turns the box number of a saved queue entry back into the enum. NONE is the lowest accepted
// value and COUNT is already outside, so a damaged number becomes a standard box instead of an
// enum value that no code expects.
cMergeItemBox::eBoxType ToBoxType(std::int32_t saved)
{
    if (saved < static_cast<std::int32_t>(cMergeItemBox::eBoxType::NONE) ||
        saved >= static_cast<std::int32_t>(cMergeItemBox::eBoxType::COUNT))
        return cMergeItemBox::eBoxType::STANDARD;
    return static_cast<cMergeItemBox::eBoxType>(saved);
}
} // namespace

// ---- Creation ----

void cMergeItemsManager::Awake()
{
    Main::MergeItemsManager = this;
    // Tiers set in code before Awake win; the data file is read only when there are none.
    if (m_Data.empty())
        LoadTierTable();
    m_InstanstiatedData.clear();
    // Reserving first keeps the copies in one place while they are filled. Cakes and callers later
    // hold pointers to these elements, so adding or removing one after this point would leave
    // those pointers dangling.
    m_InstanstiatedData.reserve(m_Data.size());
    for (std::size_t i = 0; i < m_Data.size(); ++i)
    {
        m_InstanstiatedData.push_back(m_Data[i]);
        // The level is the position in the table, whatever the source record held, so a copy's
        // m_Level and its index always agree.
        m_InstanstiatedData.back().m_Level = static_cast<std::int32_t>(i);
    }
    m_DataCount = static_cast<std::int32_t>(m_InstanstiatedData.size());
    // Must follow m_DataCount: GetSpawnInterval looks the tier up by level, and with a count of 0
    // it would find no record and just return the old m_fAddItemTime.
    m_fAddItemTime = GetSpawnInterval();

    // A negative amount is raised to 0 before the cast; as an unsigned size it would turn into a
    // huge number and reserve would throw.
    const auto pool = static_cast<std::size_t>(std::max(0, m_iAmountToCreate));
    m_AvailableItems.reserve(pool);
    m_InUseItems.reserve(pool);
    m_Scratch.reserve(pool);
    m_Hits.reserve(HIT_CAPACITY);
    m_3DHits.reserve(HIT_CAPACITY);

    cPopupManager::OnPopupShown.Add(this, &cMergeItemsManager::OnPopupShown);
    // Remembers the subscription, so that OnDestroy removes the handler only if Awake got as far
    // as adding it.
    m_bPopupHandlerAdded = true;
}

void cMergeItemsManager::OnDestroy()
{
    if (m_bPopupHandlerAdded)
    {
        cPopupManager::OnPopupShown.Remove(this, &cMergeItemsManager::OnPopupShown);
        m_bPopupHandlerAdded = false;
    }
    // Cleared only while it still points here, so a manager that registered itself in the meantime
    // stays registered.
    if (Main::MergeItemsManager == this)
        Main::MergeItemsManager = nullptr;
}

void cMergeItemsManager::OnPopupShown()
{
    try
    {
        ForceStopInput();
    }
    catch (const std::exception& failure)
    {
        Log::Error("[Board] Cancelling the drag for a popup failed: {}", failure.what());
    }
}

void cMergeItemsManager::LoadTierTable()
{
    cMergeItemDataTable table;
    if (!table.Load(DATA_FILE))
    {
        // With no table m_Data stays empty, m_DataCount becomes 0 and GetMaxLevel gives -1.
        // GiveItem then returns null and ActivateItem refuses each level, so the game runs on with
        // an empty board.
        Log::Error("[Board] The tier table {} cannot be read; the board has no cakes", DATA_FILE);
        return;
    }
    // Broken rules are logged but do not stop the load; the table is used as it is. Check runs
    // before the cut below, so it sees the full number of tiers.
    for (const std::string& problem : table.Check())
        Log::Error("[Board] {}: {}", DATA_FILE, problem);
    if (table.m_Data.size() > cMergeItemDataTable::MAX_TIERS)
        table.m_Data.resize(cMergeItemDataTable::MAX_TIERS); // the record counts no more tiers
    m_Data = std::move(table.m_Data);
    m_AnyCakeImage = table.m_AnyCakeImage;
}

// Finds a named object below the title page. Null covers a missing interface manager, a missing
// page and a missing child alike, and the callers then build their own object or go without.
GameObject* cMergeItemsManager::FindTitleHolder(const char* name) const
{
    if (Main::UIManager == nullptr)
        return nullptr;
    cPage* page = Main::UIManager->TryGetPage(cPage::ePage::TITLE_SCREEN);
    return page != nullptr ? page->GetGameObject()->FindChild(name) : nullptr;
}

void cMergeItemsManager::Start()
{
    // Without holders handed over by the main view, the board takes them from the title page's
    // layout by name.
    if (m_MergeItemsHolder == nullptr)
        m_MergeItemsHolder = FindTitleHolder("MergeItemsHolder");
    // The slot visuals are made only if the slot manager has none yet. The holder is the one set
    // in code, else the title page's, else a new stretched child of the board.
    if (Main::SlotManager != nullptr && !Main::SlotManager->HasDisplayItems())
    {
        GameObject* slotsHolder =
            m_MergeSlotsHolder != nullptr ? m_MergeSlotsHolder : FindTitleHolder("MergeSlotsHolder");
        if (slotsHolder == nullptr)
        {
            slotsHolder = GetGameObject()->CreateChild("MergeSlotsHolder");
            slotsHolder->AddComponent<RectTransform>()->Stretch();
        }
        Main::SlotManager->CreateDisplayItems(*slotsHolder);
    }
    // The bin's display, unless the page carries its own ("Bin").
    if (Main::BinManager != nullptr && Main::BinManager->m_Bin == nullptr &&
        FindTitleHolder("Bin") == nullptr)
    {
        if (GameObject* grid = FindTitleHolder("GridHolder"))
        {
            if (GameObject* bin = cBoardLayout::Game()->BuildBin(*grid->Parent()))
                bin->SetSiblingIndex(grid->GetSiblingIndex()); // below the board, so cakes pass over it
        }
    }
    // The order matters: RestoreFromSave takes its cakes from the pool, so with an empty pool
    // ActivateItem would return null for each saved entry.
    MakePool();
    RestoreFromSave();
    ScanTimesToEarn();
}

void cMergeItemsManager::MakePool()
{
    if (m_MergeItemsHolder == nullptr)
    {
        m_MergeItemsHolder = GetGameObject()->CreateChild("MergeItemsHolder");
        m_MergeItemsHolder->AddComponent<RectTransform>()->Stretch();
    }
    const std::shared_ptr<const Prefab> cake =
        m_MergeItemTemplate != nullptr ? m_MergeItemTemplate : cBoardLayout::Game()->MergeItemPrefab();
    for (int i = 0; i < m_iAmountToCreate; ++i)
    {
        GameObject* copy = cake->Instantiate(m_MergeItemsHolder, nullptr, false);
        cMergeItem* item = copy->GetComponent<cMergeItem>();
        // A template without the cake component still works, because the component is added to the
        // copy.
        if (item == nullptr)
            item = copy->AddComponent<cMergeItem>();
        m_AvailableItems.push_back(item);
    }
}

// Rebuilds the board from the record's entries. Each entry holds a tier, a board slot and, for a
// cake that was at a table, the table's index. Entries with a slot or tier out of range are
// skipped; the rest go to their slot, another free slot or the arrival queue.
void cMergeItemsManager::RestoreFromSave()
{
    cSaveDataPlayer* record = Main::SaveDataPlayer();
    cSlotManager* slots = Main::SlotManager;
    if (record != nullptr && slots != nullptr)
    {
        // When a cake pays on being placed, the saved table indexes are ignored and the cakes come
        // back on their board slots. A missing game manager counts as this mode.
        const bool payOnPlacement = Main::GameManager == nullptr || Main::GameManager->m_EarnWhenItemPlaced;
        const int slotCount = static_cast<int>(slots->m_Slots.size());
        for (std::int32_t entry = 0; entry < record->GetNumSlots(); ++entry)
        {
            const std::int32_t level = record->GetSlotLevel(entry);
            const std::int32_t slotIndex = record->GetSlotID(entry);
            const std::int32_t tableIndex = record->GetEarningSlotID(entry);
            if (slotIndex < 0 || slotIndex >= slotCount)
                continue;
            if (level < 0 || level > GetMaxLevel())
                continue; // a tier the table no longer has
            cSlot* slot = slots->m_Slots[static_cast<std::size_t>(slotIndex)];
            // A cake never comes back onto a closed slot (a lower level or fewer VIP slots since the
            // save) nor onto one an earlier entry took (a damaged save): it takes a free open slot,
            // or waits in the arrival queue when there is none, so the player keeps it.
            if (slot->GetState() == cSlot::eState::DISABLED || slot->GetCurrentMergeItem() != nullptr)
            {
                slot = nullptr;
                // Takes the first free slot in slot order, not a random one. For example, if two
                // entries both name slot 5, the first keeps it and the second moves to the
                // lowest-numbered empty slot at that moment, which a later entry may in turn find
                // taken.
                for (cSlot* candidate : slots->m_Slots)
                {
                    if (candidate->GetState() == cSlot::eState::EMPTY &&
                        candidate->GetCurrentMergeItem() == nullptr)
                    {
                        slot = candidate;
                        break;
                    }
                }
                if (slot == nullptr)
                {
                    Log::Info("[Board] The saved tier-{} cake of slot {} waits in the arrival queue", level,
                              slotIndex);
                    GiveItem(level, cMergeItemBox::eBoxType::STANDARD);
                    continue;
                }
            }
            // Stays null for a saved index of -1 or one past the last table; the cake then simply
            // rests on its board slot.
            cSlot* table = nullptr;
            if (tableIndex >= 0 && !payOnPlacement && Main::EarningSlotManager != nullptr &&
                tableIndex < static_cast<std::int32_t>(Main::EarningSlotManager->m_Slots.size()))
                table = Main::EarningSlotManager->m_Slots[static_cast<std::size_t>(tableIndex)];
            // Restored cakes come without a box and with fromLoading set, and this path does not
            // count them as newly owned, unlike ActivateSlotLevelItem.
            cMergeItem* cake = ActivateItem(level, slot, cMergeItemBox::eBoxType::NONE, true);
            if (cake == nullptr)
                continue;
            if (table != nullptr)
            {
                // The cake keeps its board slot while it is at a table. The slot is marked GHOST
                // before the release, so it is no longer EMPTY and the search above cannot hand it
                // to a later entry.
                slot->SetState(cSlot::eState::GHOST);
                cake->OnRelease(table, true, true);
            }
        }
    }
    // Comes after the loop, so the cakes are back on the board and at their tables when the resume
    // is registered.
    if (Main::CurrencyManager != nullptr)
        Main::CurrencyManager->RegisterResume();
    // Set last, because LateUpdate starts overwriting the record's entries once this is true; any
    // earlier, a half-restored board could replace the saved one.
    m_bLoaded = true;
}

void cMergeItemsManager::ScanTimesToEarn()
{
    for (std::size_t i = 0; i < m_Data.size(); ++i)
    {
        const float time = m_Data[i].GetTimeToEarn();
        if (i == 0)
        {
            // The first tier seeds both values. Starting from the initial 0 would leave the
            // minimum at 0 for positive times: 3, 5 and 4 seconds give 3 and 5 here. An empty
            // table leaves both at 0.
            m_fMinTimeToEarn = m_fMaxTimeToEarn = time;
            continue;
        }
        m_fMinTimeToEarn = std::min(m_fMinTimeToEarn, time);
        m_fMaxTimeToEarn = std::max(m_fMaxTimeToEarn, time);
    }
}

// ---- Giving cakes ----

const cMergeItemData* cMergeItemsManager::GiveItem(std::int32_t level, cMergeItemBox::eBoxType box)
{
    // Must come before the clamp: with an empty table the upper bound would be -1, below the lower
    // bound, which std::clamp does not allow.
    if (m_DataCount <= 0)
        return nullptr;
    // With 30 tiers, level 40 becomes 29 and level -2 becomes 0. GetShopCoinsLevel and
    // GetQuickBuyLevel can give negative levels, which land on tier 0 if passed here.
    level = std::clamp(level, 0, GetMaxLevel());
    if (cSaveDataPlayer* record = Main::SaveDataPlayer())
    {
        record->AddToItemQueue(level, static_cast<std::int32_t>(box));
        // A length of 1 means this entry is alone in the queue, so the timer is filled and the
        // cake need not wait. Behind other entries it waits its turn.
        if (record->GetQueueLength() == 1)
            m_fQueueTimer = m_fQueueTime;
    }
    return &m_InstanstiatedData[static_cast<std::size_t>(level)];
}

void cMergeItemsManager::GiveMysteryBox()
{
    const std::int32_t level =
        Main::GameManager != nullptr ? Main::GameManager->m_Configuration.GetMysyteryBoxItemLevel() : 0;
    GiveItem(level, cMergeItemBox::eBoxType::MYSTERY);
}

void cMergeItemsManager::GiveBalloonItems()
{
    const std::int32_t count =
        Main::GameManager != nullptr ? Main::GameManager->m_Configuration.m_BalloonMysteryBoxAmount : 3;
    for (std::int32_t i = 0; i < count; ++i)
        GiveMysteryBox();
    if (Main::PurchaseSuccessfulScreen != nullptr)
        Main::PurchaseSuccessfulScreen->ShowMysteryBoxes(count);
}

bool cMergeItemsManager::ActivateSlotLevelItem(std::int32_t level, cMergeItemBox::eBoxType box)
{
    if (level < 0 || level > GetMaxLevel() || m_AvailableItems.empty() || Main::SlotManager == nullptr)
        return false;
    // The slot is picked before anything is counted, and the owned count rises only once
    // ActivateItem has returned a cake, so a failed attempt leaves the record as it was.
    cSlot* slot = Main::SlotManager->GetRandomFreeSlot();
    if (slot == nullptr || ActivateItem(level, slot, box, false) == nullptr)
        return false;
    if (cSaveDataPlayer* record = Main::SaveDataPlayer())
        record->IncrementItemOwned(level);
    return true;
}

cMergeItem* cMergeItemsManager::ActivateItem(std::int32_t level, cSlot* slot, cMergeItemBox::eBoxType box,
                                             bool fromLoading)
{
    if (slot == nullptr || m_AvailableItems.empty() || level < 0 || level > GetMaxLevel())
        return nullptr;
    // Cakes are taken from the front and RemoveItem puts them back at the end, so the cake removed
    // last is the last to be reused.
    cMergeItem* item = m_AvailableItems.front();
    item->GetGameObject()->SetActive(true);
    item->Activate(slot, &m_InstanstiatedData[static_cast<std::size_t>(level)], level, box, fromLoading);
    m_InUseItems.push_back(item);
    m_AvailableItems.erase(m_AvailableItems.begin());
    return item;
}

// ---- Levels ----

const cMergeItemData* cMergeItemsManager::GetMergeItemData(std::int32_t level) const
{
    if (level < 0 || level >= m_DataCount)
        return nullptr;
    return &m_InstanstiatedData[static_cast<std::size_t>(level)];
}

namespace
{
// The highest tier reached by merging, from the record, or 0 without one. It is not limited to the
// table, so a caller that uses it as an index must clamp it first.
std::int32_t HighestMerged()
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    return record != nullptr ? record->GetHighestMergeItemLevel() : 0;
}
} // namespace

std::int32_t cMergeItemsManager::GetDropLevel() const
{
    // The inner max keeps the clamp's bounds in order when the table is empty and GetMaxLevel is
    // -1. The lookup then returns null and the drop level is 0.
    const cMergeItemData* data = GetMergeItemData(std::clamp(HighestMerged(), 0, std::max(0, GetMaxLevel())));
    return data != nullptr ? std::clamp(data->GetDropLevel(), 0, GetMaxLevel()) : 0;
}

std::int32_t cMergeItemsManager::GetMinDropLevel() const
{
    const cMergeItemData* data = GetMergeItemData(std::clamp(HighestMerged(), 0, std::max(0, GetMaxLevel())));
    return data != nullptr ? data->GetMinDropLevel() : 0;
}

float cMergeItemsManager::GetSpawnInterval() const
{
    // The interval belongs to the tier that would drop, not to the highest tier merged. Without a
    // record the current interval is kept.
    const cMergeItemData* data = GetMergeItemData(GetDropLevel());
    return data != nullptr ? data->GetSpawnInterval() : m_fAddItemTime;
}

std::int32_t cMergeItemsManager::GetShopCoinsLevel() const
{
    const std::int32_t behind =
        Main::GameManager != nullptr ? Main::GameManager->m_Configuration.m_ShopLevelBehindHighest : 4;
    // Can be negative: with the fallback of 4, a highest tier of 10 gives 6 but a highest tier of
    // 2 gives -2. Nothing is clamped here, so callers must expect a level below 0.
    return HighestMerged() - behind;
}

std::int32_t cMergeItemsManager::GetQuickBuyLevel() const
{
    const std::int32_t behind =
        Main::GameManager != nullptr ? Main::GameManager->m_Configuration.m_QuickBuyLevelBehindHighest : 9;
    return HighestMerged() - behind;
}

// ---- Board state ----

void cMergeItemsManager::RefreshItems()
{
    for (cMergeItem* item : m_InUseItems)
        item->MoveToSlot(true);
}

void cMergeItemsManager::ResetBoxSpawningTime()
{
    // Changes only the interval; the time already counted stays. If 4 seconds have passed and the
    // interval drops from 5 to 3, the next counted frame caps the timer at 3 and gives a box at
    // once.
    m_fAddItemTime = GetSpawnInterval();
}

void cMergeItemsManager::WriteToSaveData(cSaveDataPlayer& record) const
{
    record.ResetSlots();
    std::int32_t entry = 0;
    for (const cMergeItem* item : m_InUseItems)
    {
        if (entry >= record.GetNumSlots())
            break;
        // A cake without a board slot is left out and uses up no entry number, so the written
        // entries stay gapless.
        if (item->m_CurrentSlot == nullptr)
            continue;
        // -1 stands for no table; RestoreFromSave reads a negative index as a cake that stays on
        // the board.
        const std::int32_t table = item->m_EarningSlot != nullptr ? item->m_EarningSlot->m_Index : -1;
        record.SetSlot(entry++, item->GetLevel(), item->m_CurrentSlot->m_Index, table);
    }
}

// ---- Drop, merge and swap ----

void cMergeItemsManager::MergeItems(cMergeItem* item, cMergeItem* holdingItem)
{
    if (item == nullptr || holdingItem == nullptr)
        return;
    // The dropped cake is moved onto the target before both animations start, so they play at the
    // same spot.
    holdingItem->SetPosition(item->GetPosition());
    item->PlayMergeAnim(false);
    holdingItem->PlayMergeAnim(true);
    holdingItem->Deactivate();

    // The merge's result is recorded here, at the start, while the animation still plays. Two
    // tier-4 cakes count one owned tier-5 cake and may raise the highest tier to 5 straight away.
    const std::int32_t next = item->GetLevel() + 1;
    if (cSaveDataPlayer* record = Main::SaveDataPlayer())
    {
        record->IncrementItemOwned(next);
        // True only when the record accepts a new highest tier, so the popup and the unlock event
        // do not repeat for tiers already reached.
        if (record->SetHighestMergeItemLevel(next))
        {
            if (Main::PopupManager != nullptr)
                Main::PopupManager->TryShowPopup(cPopupManager::ePopup::NEW_TIER, true, false);
            if (Main::FTUEManager != nullptr &&
                Main::FTUEManager->IsTutorialActive(cFTUEManager::eType::MERGING))
                DisableDraggingAnyCake(true);
            cEventManager::OnNewTierUnlocked.Raise();
        }
    }
    BoardCalls::Haptic(cHapticFeedbackManager::eHapticType::MERGE_BEGUN);
    if (Main::SaveDataComponentAchievements != nullptr)
    {
        // The saved count does not yet include this merge (it is counted when the merge ends).
        const cSaveDataStats* stats = Main::SaveDataStats();
        const float merged =
            stats != nullptr ? static_cast<float>(stats->GetStatAsInt(cSaveDataStats::eStats::MERGED_ITEM,
                                                                      cSaveDataStats::eStatType::SAVE_STAT))
                             : 0.0f;
        Main::SaveDataComponentAchievements->SetAchievementProgress(
            cSaveDataComponent_Achievements::eAchievements::MERGE_1337_CAKES, merged / 1337.0f, false);
    }
}

void cMergeItemsManager::SwapItems(cMergeItem* item, cMergeItem* holdingItem)
{
    if (item == nullptr || holdingItem == nullptr)
        return;
    // The target's tier is saved before it is overwritten; without this both cakes would end up
    // with the held tier. The cakes keep their slots: with tier 3 on slot A and tier 5 dragged
    // from slot B, A then shows 5 and B shows 3.
    const cMergeItemData* targetData = item->m_CurrentData;
    const std::int32_t targetLevel = item->GetLevel();
    item->SetCurrentData(holdingItem->m_CurrentData, holdingItem->GetLevel());
    holdingItem->SetCurrentData(targetData, targetLevel);
    holdingItem->ReturnToCurrentSlot(false);
}

void cMergeItemsManager::RemoveItem(cMergeItem* item)
{
    const auto it = std::find(m_InUseItems.begin(), m_InUseItems.end(), item);
    if (it == m_InUseItems.end())
        return;
    // A cake leaving the board cannot stay the dragged one.
    if (m_MovingItem == item)
        m_MovingItem = nullptr;
    item->Deactivate();
    item->StopClip();
    // The flags are cleared because the same object is reused for a later cake, which must not
    // start out as merging or being dragged.
    item->m_bMerging = false;
    item->m_bPlayerMoving = false;
    item->m_bMovingBack = false;
    item->GetGameObject()->SetActive(false);
    m_AvailableItems.push_back(item);
    m_InUseItems.erase(std::find(m_InUseItems.begin(), m_InUseItems.end(), item));
    // Raised last, when both lists are already up to date, so a listener that looks at the board
    // no longer finds the cake in use.
    cEventManager::OnCakeRemoved.Raise(item->GetLevel());
}

void cMergeItemsManager::FinishMergeImmediately()
{
    // Taken first: a dropped cake leaves the in-use list as its merge ends, which would make a scan
    // of the list itself pass over the cake behind it.
    m_Scratch.clear();
    for (cMergeItem* item : m_InUseItems)
    {
        if (item->IsMerging())
            m_Scratch.push_back(item);
    }
    for (cMergeItem* item : m_Scratch)
    {
        // Asked again because an earlier call in this loop may already have ended this cake's
        // merge.
        if (item->IsMerging())
            item->MergeAnimFinished();
    }
    m_Scratch.clear();
}

// ---- Each frame ----

void cMergeItemsManager::Update()
{
    const float dt = Time::DeltaTime();
    // While positions are being forced, cakes are snapped to their slots each frame and the rest
    // of the update is skipped, so the box, queue and tapping timers stand still.
    if (m_fForcePositionTime > 0.0f)
    {
        m_fForcePositionTime -= dt;
        RefreshItems();
        return;
    }
    // Boxes run before the queue, so a box that falls due can enter the empty queue and reach the
    // board within the same frame.
    UpdateBoxTimer(dt);
    UpdateQueue(dt);
    if (IsMovingAnItem())
        UpdateNearestEarningSlot(false);
    UpdateTapping(dt);
}

void cMergeItemsManager::LateUpdate()
{
    // Before the restore the board is empty, and writing it out would erase the saved cakes.
    if (!m_bLoaded)
        return;
    if (cSaveDataPlayer* record = Main::SaveDataPlayer())
        WriteToSaveData(*record);
}

void cMergeItemsManager::UpdateBoxTimer(float dt)
{
    // The tutorial holds the boxes back until the first customer is fed and the decor upgrades are
    // introduced, and while the shop's tutorial runs.
    const bool tutorialAllows = Main::FTUEManager == nullptr || Main::FTUEManager->CanSpawnBoxes();
    const bool onTitle = Main::GameManager != nullptr && Main::GameManager->IsOnTitleScreen();
    if (!tutorialAllows || !onTitle || Main::SlotManager == nullptr)
        return;
    if (!Main::SlotManager->AnyFreeSlots())
    {
        // A full board throws away the time counted so far, so a full interval passes after a slot
        // opens. The other holds, such as the tutorial, a waiting queue or the upgrade popup, only
        // pause the timer.
        m_fAddItemTimer = 0.0f;
        return;
    }
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    const bool queueEmpty = record == nullptr || record->GetQueueLength() == 0;
    const bool upgradeChance = Main::PopupManager != nullptr &&
                               Main::PopupManager->IsPopupShown(cPopupManager::ePopup::UPGRADE_CHANCE);
    if (!queueEmpty || upgradeChance)
        return;
    m_fAddItemTimer = std::min(m_fAddItemTimer + dt, m_fAddItemTime);
    if (m_fAddItemTimer >= m_fAddItemTime)
    {
        GiveItem(GetDropLevel(), cMergeItemBox::eBoxType::STANDARD);
        m_fAddItemTimer = 0.0f;
        // Read again after each box, since the highest merged tier, and with it the interval, may
        // have changed.
        m_fAddItemTime = GetSpawnInterval();
    }
}

void cMergeItemsManager::UpdateQueue(float dt)
{
    cSaveDataPlayer* record = Main::SaveDataPlayer();
    if (record == nullptr || record->GetQueueLength() == 0)
        return;
    // Capped rather than reset while no slot or pooled cake is free, so the next cake lands on the
    // first frame that has both.
    m_fQueueTimer = std::min(m_fQueueTimer + dt, m_fQueueTime);
    if (m_fQueueTimer < m_fQueueTime || Main::SlotManager == nullptr || !Main::SlotManager->AnyFreeSlots() ||
        m_AvailableItems.empty())
        return;
    // The entry leaves the saved queue here, before the cake is placed. That is why free slots and
    // pooled cakes are checked first: a full board must not cost the player a queued cake.
    if (const std::optional<cSaveDataPlayer::cQueueItem> next = record->SpawnQueueItem())
    {
        if (!ActivateSlotLevelItem(next->m_iLevel, ToBoxType(next->m_BoxType)))
            Log::Info("[Board] A queued cake of tier {} has no tier in the table and leaves the queue",
                      next->m_iLevel);
        if (Main::FTUEManager != nullptr)
            Main::FTUEManager->CheckIdleQuickBuy();
    }
    m_fQueueTimer = 0.0f;
}

void cMergeItemsManager::UpdateTapping(float dt)
{
    // Tapping runs out only in the mode that pays over time. This test also proves that the game
    // manager exists, which the configuration read below relies on.
    const bool payOverTime = Main::GameManager != nullptr && !Main::GameManager->m_EarnWhenItemPlaced;
    if (!m_bTapping || !payOverTime)
        return;
    m_fTimeSinceTapped += dt;
    const float idle = Main::GameManager->m_Configuration.m_TappingIdleTime;
    if (m_fTimeSinceTapped >= idle)
    {
        m_bTapping = false;
        cEventManager::OnFinishedTapping.Raise();
    }
}

// ---- Queries for the tutorial finger ----

cMergeItem* cMergeItemsManager::GetInUseBoxedCake() const
{
    for (cMergeItem* item : m_InUseItems)
    {
        if (item->m_CakeBox != nullptr && item->m_CakeBox->IsBusy())
            return item;
    }
    return nullptr;
}

cMergeItem* cMergeItemsManager::GetInUseMoveableCake() const
{
    for (cMergeItem* item : m_InUseItems)
    {
        // A cake without a box object counts as unboxed.
        const bool boxed = item->m_CakeBox != nullptr && item->m_CakeBox->IsBusy();
        if (!boxed && !item->HasEarningSlot())
            return item;
    }
    return nullptr;
}

cSlot* cMergeItemsManager::GetRecallableCake() const
{
    for (cMergeItem* item : m_InUseItems)
    {
        // Returns the board slot the earning cake belongs to, not the cake or its table.
        if (item->IsEarning())
            return item->m_CurrentSlot;
    }
    return nullptr;
}

cMergeItem* cMergeItemsManager::GetRandomEatingCake() const
{
    int count = 0;
    for (const cMergeItem* item : m_InUseItems)
        count += item->HasEarningSlot() ? 1 : 0;
    if (count == 0)
        return nullptr;
    // The pick runs from 0 to count - 1, and the second pass counts it down on cakes with a table
    // only, as the test stops early for the others. With three such cakes and a pick of 1, the
    // first lowers it to 0 and the second is returned.
    int pick = Random::Shared().Range(0, count);
    for (cMergeItem* item : m_InUseItems)
    {
        if (item->HasEarningSlot() && pick-- == 0)
            return item;
    }
    return nullptr;
}

void cMergeItemsManager::RemoveRandomItem()
{
    // Without a cake in use there is no valid index to draw.
    if (m_InUseItems.empty())
        return;
    RemoveItem(m_InUseItems[static_cast<std::size_t>(
        Random::Shared().Range(0, static_cast<int>(m_InUseItems.size())))]);
}

void cMergeItemsManager::DropStandardItem()
{
    // Goes through the queue like a timed box, but leaves the box timer untouched.
    GiveItem(GetDropLevel(), cMergeItemBox::eBoxType::STANDARD);
}
