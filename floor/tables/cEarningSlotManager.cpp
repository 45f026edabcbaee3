/*
 * Connects the table slots with their seats, visuals, payment and the player's level. Awake
 * numbers the tables and makes this manager their table side; Start and each level change then
 * decide which of them are on. A cake put on a table goes to the seat and, where allowed, is paid
 * for, while state changes update the picture on the visual. Dragging and the other queries walk
 * the same m_Slots list, whose order settles index, unlocking and ties. OnDestroy undoes the links
 * that Awake made.
 */
#include "floor/tables/cEarningSlotManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/cGameplayConfiguration.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataComponent_Achievements.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "features/tutorial/cFTUEManager.h"
#include "features/xp/cXPManager.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cMergeItemData.h"
#include "floor/customers/cCharacter.h"
#include "floor/customers/cDestination.h"
#include "floor/requests/cPremiumCustomerManager.h"
#include "floor/tables/cEarningDisplaySlot.h"
#include "interface/audio/cAudioManager.h"

#include <algorithm>

namespace
{
constexpr float REFERENCE_HEIGHT = 1920.0f;

bool HoldsCake(const cSlot& table)
{
    return table.GetCurrentMergeItem() != nullptr;
}

bool PaysOnPlacement()
{
    // Without a game manager the tables pay on placement, so Update then runs no earning step.
    return Main::GameManager == nullptr || Main::GameManager->m_EarnWhenItemPlaced;
}

// Served cakes pay once the likes tutorial is completed. A likes tutorial that the tutorial manager
// has no stages for never runs, so it never holds payment back; without a tutorial manager the
// saved flag decides.
bool LikesTutorialAllowsPayment()
{
    constexpr cFTUEManager::eType LIKES = cFTUEManager::eType::NEW_LIKES;
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    // A missing player save counts as completed, so payment is not held back without one.
    if (player == nullptr || player->IsTutorialCompleted(static_cast<std::int32_t>(LIKES)))
    {
        return true;
    }
    const cFTUEManager* tutorial = Main::FTUEManager;
    return tutorial != nullptr && !tutorial->HasTutorialData(LIKES);
}
} // namespace

const cGameplayConfiguration& cEarningSlotManager::Configuration() const
{
    return cGameManager::ActiveConfiguration(m_Configuration);
}

// ---- lifecycle ----

void cEarningSlotManager::Awake()
{
    Main::EarningSlotManager = this;
    if (Main::CurrencyManager != nullptr)
    {
        // The callback captures nothing and looks the manager up through Main on each call, so it
        // holds no pointer that could outlive this object.
        Main::CurrencyManager->m_Income.m_AreAllSlotsOccupied = []
        { return Main::EarningSlotManager != nullptr && Main::EarningSlotManager->AreAllSlotsOccupied(); };
    }
    // Empty entries go before the numbering, so indices have no gaps and the loops below can use
    // each entry without a null test.
    std::erase(m_Slots, nullptr);
    for (std::size_t i = 0; i < m_Slots.size(); ++i)
    {
        m_Slots[i]->m_Index = static_cast<std::int32_t>(i);
        m_Slots[i]->m_TableSide = this;
    }
    // A draw can collect at most every table, so this room spares the random queries from growing
    // the list.
    m_Scratch.reserve(m_Slots.size());
    cEventManager::OnXPLevelChanged.Add(this, &cEarningSlotManager::OnXPLevelChanged);
    m_bLevelHandlerAdded = true;
}

void cEarningSlotManager::Start()
{
    // Runs after Awake, when the list holds no empty entries and the indices are set.
    SetEarningSlotsActive(GetCurrentEarningSlots(), false);
}

void cEarningSlotManager::OnDestroy()
{
    // The flag keeps the removal paired with the registration, also when Awake never ran.
    if (m_bLevelHandlerAdded)
    {
        cEventManager::OnXPLevelChanged.Remove(this, &cEarningSlotManager::OnXPLevelChanged);
        m_bLevelHandlerAdded = false;
    }
    for (cSlot* table : m_Slots)
    {
        // A table that has meanwhile been given another table side keeps it.
        if (table->m_TableSide == this)
        {
            table->m_TableSide = nullptr;
        }
    }
    // The income callback is cleared only together with the global pointer, so a manager that has
    // taken over keeps its own.
    if (Main::EarningSlotManager == this)
    {
        Main::EarningSlotManager = nullptr;
        if (Main::CurrencyManager != nullptr)
        {
            Main::CurrencyManager->m_Income.m_AreAllSlotsOccupied = nullptr;
        }
    }
}

void cEarningSlotManager::OnXPLevelChanged()
{
    SetEarningSlotsActive(GetCurrentEarningSlots(), true);
}

void cEarningSlotManager::Update()
{
    // In this mode OnMergeItemSet has already paid for the cake, and running the earning step too
    // would pay over time as well.
    if (PaysOnPlacement())
    {
        return;
    }
    for (cSlot* table : m_Slots)
    {
        if (table->m_bActive && table->GetCurrentMergeItem() != nullptr)
        {
            table->GetCurrentMergeItem()->UpdateEarning();
        }
    }
}

int cEarningSlotManager::GetCurrentEarningSlots() const
{
    const int tables = TableCount();
    if (Main::XPManager == nullptr)
    {
        return tables;
    }
    // If the level opens 12 tables and the list has 8, the answer is 8; a negative number becomes
    // 0.
    return std::clamp(Main::XPManager->GetCurrentEarningSlots(), 0, tables);
}

void cEarningSlotManager::SetEarningSlotsActive(int count, bool animate)
{
    for (std::size_t i = 0; i < m_Slots.size(); ++i)
    {
        m_Slots[i]->SetActive(static_cast<int>(i) < count, animate);
    }
    // Raised once after the whole loop, so listeners see the final set of tables; it is raised
    // even when no table changed.
    cEventManager::OnEarningSlotChanged.Raise();
}

// ---- the drop-target rule ----

bool cEarningSlotManager::Qualifies(const cSlot& table, std::int32_t tier) const
{
    return table.m_bActive && table.GetState() == cSlot::eState::EMPTY && table.m_Seat != nullptr &&
           table.m_Seat->IsCustomerRequestingItemLevel(tier);
}

cSlot* cEarningSlotManager::UpdateHover(const cMergeItem* draggedCake,
                                        const std::vector<RaycastHit>& hits) const
{
    if (draggedCake == nullptr)
    {
        return nullptr;
    }
    // The hits are taken in the order given and the first qualifying table wins, so a table that
    // cannot take the cake does not block one further down the list.
    for (const RaycastHit& hit : hits)
    {
        if (hit.m_Collider == nullptr)
        {
            continue;
        }
        cSlot* slot = hit.m_Collider->GetGameObject()->GetComponent<cSlot>();
        // The m_TableSide test keeps out slots that do not belong to this manager, such as those
        // of the board.
        if (slot != nullptr && slot->m_TableSide == this && Qualifies(*slot, draggedCake->GetLevel()))
        {
            return slot;
        }
    }
    return nullptr;
}

cSlot* cEarningSlotManager::GetClosestSlot(cSlot* a, cSlot* b, const Vec3& position)
{
    // A missing table loses to the other one, and two missing ones give none. This lets
    // GetClosestFreeSlot start its search with no best table.
    if (a == nullptr)
    {
        return b;
    }
    if (b == nullptr)
    {
        return a;
    }
    // Depth is dropped on both sides, so only the distance in the x-y plane counts.
    const Vec3 flat{position.x, position.y, 0.0f};
    const Vec3 pa = a->GetPosition();
    const Vec3 pb = b->GetPosition();
    const float da = Vec3::Distance({pa.x, pa.y, 0.0f}, flat);
    const float db = Vec3::Distance({pb.x, pb.y, 0.0f}, flat);
    return da < db ? a : b;
}

cSlot* cEarningSlotManager::GetClosestFreeSlot(const cMergeItem& cake) const
{
    cSlot* best = nullptr;
    const Vec3 position = cake.GetPosition();
    for (cSlot* table : m_Slots)
    {
        if (Qualifies(*table, cake.GetLevel()))
        {
            // The best table so far is passed first and the new one second, and a tie goes to the
            // second. Distances of 2, 1 and 1 therefore pick the third table.
            best = GetClosestSlot(best, table, position);
        }
    }
    return best;
}

// ---- queries ----

template <class Pred> cSlot* cEarningSlotManager::DrawTable(Pred pred) const
{
    // All random queries share this list, which is mutable so that const queries can fill it. A
    // predicate must not start another draw, as that would clear the matches collected so far.
    m_Scratch.clear();
    for (cSlot* table : m_Slots)
    {
        if (pred(*table))
        {
            m_Scratch.push_back(table);
        }
    }
    if (m_Scratch.empty())
    {
        return nullptr;
    }
    // Relies on Range leaving out its upper bound: three matches give an index of 0, 1 or 2. The
    // empty list has to be handled before this.
    return m_Scratch[static_cast<std::size_t>(Random::Shared().Range(0, static_cast<int>(m_Scratch.size())))];
}

cSlot* cEarningSlotManager::GetRandomFreeSlot() const
{
    return DrawTable([](const cSlot& t) { return t.m_bActive && t.GetState() == cSlot::eState::EMPTY; });
}

cSlot* cEarningSlotManager::GetRandomEatingSlot() const
{
    // Asks for a cake rather than a state, so this is not the exact opposite of GetRandomFreeSlot:
    // a table that is not EMPTY but holds no cake is in neither draw.
    return DrawTable([](const cSlot& t) { return t.m_bActive && HoldsCake(t); });
}

cSlot* cEarningSlotManager::GetRandomActiveSlot() const
{
    // With no table on there is nothing to draw from: none, not a read outside the list.
    return DrawTable([](const cSlot& t) { return t.m_bActive; });
}

cSlot* cEarningSlotManager::GetRandomActiveEmptySlotWithSeat() const
{
    return DrawTable(
        [](const cSlot& t)
        {
            return t.m_bActive && t.GetState() == cSlot::eState::EMPTY && t.m_Seat != nullptr &&
                   t.m_Seat->CanOccupy();
        });
}

cSlot* cEarningSlotManager::GetMatchingRequestSlot(std::int32_t tier) const
{
    // Looks at the seat's request alone, not at whether the table is on or EMPTY. The answer is
    // therefore no promise that a cake can be dropped there; Qualifies decides that.
    for (cSlot* table : m_Slots)
    {
        if (table->m_Seat != nullptr && table->m_Seat->IsCustomerRequestingItemLevel(tier))
        {
            return table;
        }
    }
    return nullptr;
}

cSlot* cEarningSlotManager::GetSlotByIndex(std::int32_t index) const
{
    for (cSlot* table : m_Slots)
    {
        if (table->m_Index == index)
        {
            return table;
        }
    }
    return nullptr;
}

bool cEarningSlotManager::AreAllSlotsOccupied() const
{
    // Tables that are off do not count: three open tables with cakes and five closed ones give
    // true, and so does an empty list.
    return std::all_of(m_Slots.begin(), m_Slots.end(),
                       [](const cSlot* t) { return !t->m_bActive || HoldsCake(*t); });
}

bool cEarningSlotManager::AreallSlotsEmpty() const
{
    // Also true when there are no tables or none is on, so both this and AreAllSlotsOccupied can
    // be true at once.
    return std::none_of(m_Slots.begin(), m_Slots.end(),
                        [](const cSlot* t) { return t->m_bActive && HoldsCake(*t); });
}

void cEarningSlotManager::ReduceTimeToEarn()
{
    const float seconds = Configuration().m_TapEarningReductionTime;
    for (cSlot* table : m_Slots)
    {
        if (cMergeItem* cake = table->GetCurrentMergeItem())
        {
            cake->ReduceTimeToEarn(seconds);
        }
    }
    // The cakes have had their time cut by now; without a save only the counting is skipped.
    cSaveDataStats* stats = Main::SaveDataStats();
    if (stats == nullptr)
    {
        return;
    }
    stats->IncreaseStat(cSaveDataStats::eStats::TAPPED, 1, true);
    if (cSaveDataComponent_Achievements* achievements = Main::SaveDataComponentAchievements)
    {
        // Read after the increase, so the current tap is included. Progress is a share of the
        // goal: 4500 taps give about 0.5.
        const float tapped = static_cast<float>(
            stats->GetStatAsInt(cSaveDataStats::eStats::TAPPED, cSaveDataStats::eStatType::SAVE_STAT));
        achievements->SetAchievementProgress(cSaveDataComponent_Achievements::eAchievements::TAP_9001_TIMES,
                                             tapped / 9001.0f, false);
        achievements->SubmitAtEndOfFrame();
    }
}

void cEarningSlotManager::PlayConfused(int startSeat, int endSeat)
{
    // With no tables the last position would be -1, and std::clamp needs a lower bound that is not
    // above the upper one.
    if (m_Slots.empty())
    {
        return;
    }
    const int last = TableCount() - 1;
    // The ends may come in either order. With five tables, 6 and 2 become positions 2 to 4, while
    // a range wholly past the end, such as 7 to 9, shrinks to the last table.
    const int from = std::clamp(std::min(startSeat, endSeat), 0, last);
    const int to = std::clamp(std::max(startSeat, endSeat), 0, last);
    for (int i = from; i <= to; ++i)
    {
        if (cDestination* seat = m_Slots[static_cast<std::size_t>(i)]->m_Seat)
        {
            seat->PlayConfused();
        }
    }
}

// ---- the table side of a slot ----

void cEarningSlotManager::OnMergeItemSet(cSlot& table, cMergeItem& cake)
{
    if (table.m_Seat != nullptr)
    {
        table.m_Seat->OnItemPlaced(&cake);
    }
    // While the likes tutorial is still to be played a served cake pays nothing.
    if (PaysOnPlacement() && LikesTutorialAllowsPayment())
    {
        cake.EarnMoney(table.GetPosition());
    }
}

void cEarningSlotManager::OnMergeItemRemoved(cSlot& table)
{
    if (table.m_Seat != nullptr)
    {
        table.m_Seat->OnItemRemoved();
    }
}

void cEarningSlotManager::OnStateChanged(cSlot& table)
{
    // SetSprite with a picture also runs the placement step, so each state change while a cake
    // with data is on the table raises OnEarningItemPlacement.
    if (table.m_EarningDisplaySlot != nullptr)
    {
        const cMergeItem* cake = table.GetCurrentMergeItem();
        if (cake != nullptr && cake->m_CurrentData != nullptr)
        {
            const Sprite picture = cake->m_CurrentData->m_3DImage.ToSprite(cake->m_CurrentData->m_Title);
            // SetSprite copies the picture into its renderer, so a local one is enough here.
            table.m_EarningDisplaySlot->SetSprite(&picture);
        }
        else
        {
            table.m_EarningDisplaySlot->SetSprite(nullptr);
        }
    }
    cEventManager::OnEarningSlotChanged.Raise();
}

Vec3 cEarningSlotManager::ShopPosition(const cSlot& table)
{
    const GameObject* visual = table.m_EarningDisplaySlot != nullptr
                                   ? table.m_EarningDisplaySlot->GetGameObject()
                                   : table.GetGameObject();
    return visual->WorldPosition();
}

Vec3 cEarningSlotManager::GetPosition(const cSlot& table) const
{
    const Camera* main = Camera::Main();
    // Without a main camera there is no screen position to convert, and the answer is the origin.
    if (main == nullptr)
    {
        return {};
    }
    const Vec3 screen = main->WorldToScreenPoint(ShopPosition(table));
    if (const Camera* ui = Camera::Interface())
    {
        // The depth passed is the distance from the interface camera to the plane z = 0: a camera
        // at z -10 passes 10. Setting z to 0 afterwards removes any remainder.
        Vec3 world = ui->ScreenToWorldPoint({screen.x, screen.y, -ui->Position().z});
        world.z = 0.0f;
        return world;
    }
    // With no interface camera, y is turned over against the reference height, so a screen y of
    // 420 gives 1500.
    return {screen.x, REFERENCE_HEIGHT - screen.y, 0.0f};
}

void cEarningSlotManager::Squidge(cSlot& table)
{
    if (table.m_EarningDisplaySlot != nullptr)
    {
        table.m_EarningDisplaySlot->Squidge();
    }
}

void cEarningSlotManager::SetItemConsumed(cSlot& table, float amount)
{
    if (table.m_EarningDisplaySlot != nullptr)
    {
        table.m_EarningDisplaySlot->SetConsumed(amount);
    }
}

void cEarningSlotManager::ApplyScale(cSlot& table, float scale)
{
    // Scales x and y from the table's own start scale and leaves z alone, so repeated calls do not
    // build on each other.
    table.GetGameObject()->GetTransform().m_LocalScale = {scale * table.m_StartScale.x,
                                                          scale * table.m_StartScale.y, table.m_StartScale.z};
}

void cEarningSlotManager::SetActive(cSlot& table, bool active, bool animate)
{
    // Level changes go through the whole list again; this test keeps tables already in the wanted
    // state from restarting their scale and props.
    if (table.m_bActive == active)
    {
        return;
    }
    table.m_bActive = active;
    if (table.m_EarningDisplaySlot != nullptr)
    {
        table.m_EarningDisplaySlot->SetActive(active, animate);
    }
    // An animated switch starts the scale at 0, any other at 1. It is applied right away so that
    // the transform does not keep the old size until a later scale step.
    table.ResetScale(animate ? 0.0f : 1.0f);
    ApplyScale(table, table.m_fScale);
    table.GetGameObject()->SetActive(active);
}

void cEarningSlotManager::OnCharacterSitDown(cSlot& table, cCharacter* character)
{
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    // The VIP is reported ready only when seated at this very table and with a VIP level of 0 or
    // more; a negative level means no VIP customer, as in ActivatePremiumCustomer.
    if (table.m_Seat != nullptr && table.m_Seat->HasCharacter(character) && character->IsPremium() &&
        player != nullptr && player->GetVIPCustomerLevel() >= 0 && Main::PremiumCustomerManager != nullptr)
    {
        Main::PremiumCustomerManager->SetCustomerReady();
    }
    // Nothing eaten yet: the cake is drawn at full height for the customer who has just sat down.
    table.SetItemConsumed(0.0f);
}

void cEarningSlotManager::OnCharacterGetUp(cSlot& table, cCharacter* /*character*/)
{
    if (table.m_EarningDisplaySlot != nullptr)
    {
        // Stopped whoever leaves, so the effect started in OnCustomerFulfilled does not last into
        // the next visit.
        table.m_EarningDisplaySlot->PlayPremiumEffect(false);
    }
    table.ReturnToCurrentSlot(true);
}

void cEarningSlotManager::OnCustomerFulfilled(cSlot& table, cCharacter* character)
{
    if (character != nullptr && character->IsPremium() && table.m_EarningDisplaySlot != nullptr)
    {
        table.m_EarningDisplaySlot->PlayPremiumEffect(true);
    }
}

void cEarningSlotManager::OnItemTapped(cSlot& table)
{
    if (table.m_Seat != nullptr)
    {
        table.m_Seat->OnItemTapped();
    }
}

bool cEarningSlotManager::IsCustomerRequestingItemLevel(const cSlot& table, int tier) const
{
    return table.m_Seat != nullptr && table.m_Seat->IsCustomerRequestingItemLevel(tier);
}

bool cEarningSlotManager::ActivatePremiumCustomer(cSlot& table, bool skipIntro)
{
    // False is returned only when the seat could not spawn the character. A table without a visual
    // or seat and a player without a VIP level both return true.
    if (table.m_EarningDisplaySlot == nullptr || table.m_Seat == nullptr)
    {
        return true;
    }
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    if (player == nullptr || player->GetVIPCustomerLevel() < 0)
    {
        // Without a VIP level the seat is cleared as well, not just left without a new customer.
        table.m_Seat->RemoveCharacter();
        return true;
    }
    if (table.m_Seat->SpawnCharacter(static_cast<std::int32_t>(cCharacter::eType::PREMIUM), skipIntro) ==
        nullptr)
    {
        return false;
    }
    // Comes after the spawn test, so a failed attempt makes no arrival sound.
    if (Main::AudioManager != nullptr)
    {
        Main::AudioManager->TryPlaySound(cAudioManager::eSound::PREMIUM_CHARACTER_ARRIVE);
    }
    return true;
}
