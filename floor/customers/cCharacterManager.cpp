/*
 * Runs the traffic of the shop floor: who is brought in, when, and to which place. Awake turns the
 * templates into a pool of switched-off characters, and StartSpawning opens the gate that Step
 * waits behind. Step then advances the queues of the places, the waiter's stay and the customer
 * delay. A spawn draws a place in SpawnCharacter and hands over to that cDestination, while
 * m_ActiveCustomers follows the entering and leaving notices. The draws fill shared scratch lists,
 * so a list's contents hold only until the next query that uses it.
 */
#include "floor/customers/cCharacterManager.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "features/upgrades/cUpgradeManager.h"
#include "features/xp/cXPManager.h"
#include "floor/board/cSlot.h"
#include "floor/requests/cMergeItemRequest.h"
#include "floor/requests/cPremiumCustomerManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// The owned level of a decor upgrade, or -1 when the decor data has no upgrade of that type.
std::int32_t UpgradeLevel(cUpgradeManager::eUpgradeTypes type)
{
    // No upgrade manager gives -1 as well. GetWaiterType then settles on the level 1 waiter, and
    // IsAvailable lets the character come.
    return Main::UpgradeManager != nullptr ? Main::UpgradeManager->GetUpgradeLevel(type) : -1;
}

// Uniform draw, none from an empty list. The upper end of the integer Range is excluded, so three
// items give index 0, 1 or 2.
template <class T> T* Draw(const std::vector<T*>& items)
{
    if (items.empty())
    {
        return nullptr;
    }
    return items[static_cast<std::size_t>(Random::Shared().Range(0, static_cast<int>(items.size())))];
}
} // namespace

const cGameplayConfiguration& cCharacterManager::Configuration() const
{
    return cGameManager::ActiveConfiguration(m_Configuration);
}

void cCharacterManager::Awake()
{
    Main::CharacterManager = this;
    m_Characters.clear();
    for (const std::shared_ptr<const Prefab>& characterTemplate : m_CharacterTemplates)
    {
        cCharacter* character = nullptr;
        if (characterTemplate != nullptr)
        {
            // The copy is switched off at once because a character counts as free only while its
            // object is inactive; left on, it could never be drawn.
            GameObject* copy = characterTemplate->Instantiate(GetGameObject());
            character = copy->GetComponent<cCharacter>();
            copy->SetActive(false);
        }
        // A template without a character keeps its place in the list (GetCharacterFromTemplate)
        // as a character that never comes.
        m_Characters.push_back(character);
    }
    SetupSeats();
    // A draw never holds more than these sizes, so later frames need no allocation. Seats added
    // afterwards merely let the list grow.
    m_DestinationScratch.reserve(m_Seats.size() + m_BarPoints.size());
    m_CharacterScratch.reserve(m_Characters.size());
    m_TierScratch.reserve(m_Characters.size());
    m_ActiveCustomers.reserve(m_Characters.size());
    cGameManager::OnPageTransitionInFinished.Add(this, &cCharacterManager::OnPageShown);
    m_bPageHandlerAdded = true;
}

void cCharacterManager::OnDestroy()
{
    if (m_bPageHandlerAdded)
    {
        cGameManager::OnPageTransitionInFinished.Remove(this, &cCharacterManager::OnPageShown);
        m_bPageHandlerAdded = false;
    }
    // Only its own registration is cleared, so another manager that has taken the place in the
    // meantime stays registered.
    if (Main::CharacterManager == this)
    {
        Main::CharacterManager = nullptr;
    }
}

void cCharacterManager::OnPageShown(cPage::ePage page)
{
    // The first playable frame: the game manager's page hook has run the tutorial check by now.
    if (page == cPage::ePage::TITLE_SCREEN)
    {
        StartSpawning();
    }
}

void cCharacterManager::SetupSeats()
{
    for (const std::unique_ptr<cDestination>& seat : m_Seats)
    {
        seat->Setup();
    }
}

cDestination* cCharacterManager::GetSeatOfTable(const cSlot* table) const
{
    for (const std::unique_ptr<cDestination>& seat : m_Seats)
    {
        // Without the null test, a search for no table would match a seat whose m_Slot is null.
        if (table != nullptr && seat->m_Slot == table)
        {
            return seat.get();
        }
    }
    return nullptr;
}

void cCharacterManager::Update()
{
    Step(Time::DeltaTime());
}

// Later calls do nothing, so showing the title page again brings no second opening customer. With
// customers switched off the waiter still comes and the gate still opens, and Step brings
// customers once they are allowed.
void cCharacterManager::StartSpawning()
{
    if (m_bStartedSpawning)
    {
        return;
    }
    if (m_bSpawnCustomers)
    {
        // The premium manager is asked first; an ordinary customer comes only when it declines.
        const bool vip =
            Main::PremiumCustomerManager != nullptr && Main::PremiumCustomerManager->ActivateCustomer(true);
        if (!vip)
        {
            SpawnCharacter(cCharacter::eType::CUSTOMER, true);
        }
    }
    SpawnWaiter();
    m_bStartedSpawning = true;
}

void cCharacterManager::Step(float deltaTime)
{
    if (!m_bStartedSpawning)
    {
        return;
    }
    for (const std::unique_ptr<cDestination>& seat : m_Seats)
    {
        seat->UpdateQueue();
    }
    for (const std::unique_ptr<cDestination>& point : m_BarPoints)
    {
        point->UpdateQueue();
    }

    // No waiter means the last spawn gave none, for example because there are no bar points; it is
    // tried again each frame.
    if (m_Waiter == nullptr)
    {
        SpawnWaiter();
    }
    else if (m_Waiter->CanLeave())
    {
        // The stay runs down only while the waiter is able to leave, so time spent in other states
        // does not shorten it.
        m_fWaiterTimer -= deltaTime;
        if (m_fWaiterTimer <= 0.0f)
        {
            m_Waiter->Leave();
        }
    }
    else if (m_Waiter->GetState() == cCharacter::eState::INACTIVE && !IsQueued(m_Waiter))
    {
        // The waiter has gone and the next one may come. A waiter still queued for its place can
        // be inactive too; without the IsQueued test it would be taken for gone, and m_Waiter
        // would be overwritten while it waits.
        SpawnWaiter();
    }

    // The test for a free CUSTOMER character also holds back the premium turn below, since both
    // share this one delay.
    if (m_bSpawnCustomers && HasFreeSeat() && HasFreeCharacter(cCharacter::eType::CUSTOMER))
    {
        m_fCustomerTimer -= deltaTime;
        if (m_fCustomerTimer <= 0.0f)
        {
            const bool vip = Main::PremiumCustomerManager != nullptr &&
                             Main::PremiumCustomerManager->ActivateCustomer(false);
            if (!vip)
            {
                SpawnCharacter(cCharacter::eType::CUSTOMER, false);
            }
        }
    }
}

// Any type that is not a waiter takes a seat and renews the customer delay. The delay is renewed
// and the curve position moved even when no seat is found, in which case the result is none.
cCharacter* cCharacterManager::SpawnCharacter(cCharacter::eType type, bool skipIntro)
{
    cDestination* place = nullptr;
    if (type == cCharacter::eType::WAITER_LEVEL_1 || type == cCharacter::eType::WAITER_LEVEL_2)
    {
        place = GetFreeBarPoint();
    }
    else
    {
        place = GetFreeSeat();
        const cGameplayConfiguration& config = Configuration();
        const float delay = config.m_SpawnTimerVariation.Evaluate(m_fCustomerTimerValue);
        // A NaN delay would never compare as at or below 0, and customers would stop coming for
        // good; 0 keeps them coming.
        m_fCustomerTimer = std::isfinite(delay) ? delay : 0.0f;
        if (config.m_SpawnTimerIncrement > 0.0f && std::isfinite(config.m_SpawnTimerIncrement))
        {
            m_fCustomerTimerValue += config.m_SpawnTimerIncrement;
            if (m_fCustomerTimerValue >= 1.0f)
            {
                // Subtracting the whole part keeps the position below 1 for large increments too:
                // 0.95 + 0.1 wraps to 0.05, and 0.5 + 2.25 to 0.75.
                m_fCustomerTimerValue -= std::floor(m_fCustomerTimerValue);
            }
        }
    }
    if (place == nullptr)
    {
        return nullptr;
    }
    return place->SpawnCharacter(static_cast<std::int32_t>(type), skipIntro);
}

// The type is read anew for each waiter, so a bought upgrade shows when the next one comes, not on
// the one already there.
void cCharacterManager::SpawnWaiter()
{
    m_Waiter = SpawnCharacter(GetWaiterType(), false);
    m_fWaiterTimer = Random::Shared().Range(m_WaiterTime[0], m_WaiterTime[1]);
}

cCharacter::eType cCharacterManager::GetWaiterType() const
{
    return UpgradeLevel(cUpgradeManager::eUpgradeTypes::WAITER) > 0 ? cCharacter::eType::WAITER_LEVEL_2
                                                                    : cCharacter::eType::WAITER_LEVEL_1;
}

// ---- free places and characters ----

bool cCharacterManager::HasFreeSeat() const
{
    return std::any_of(m_Seats.begin(), m_Seats.end(), [](const auto& seat) { return seat->CanOccupy(); });
}

cDestination* cCharacterManager::GetFreeSeat() const
{
    m_DestinationScratch.clear();
    for (const std::unique_ptr<cDestination>& seat : m_Seats)
    {
        if (seat->CanOccupy())
        {
            m_DestinationScratch.push_back(seat.get());
        }
    }
    return Draw(m_DestinationScratch);
}

// Unlike GetFreeSeat, this does not ask CanOccupy: every bar point takes part in the draw.
cDestination* cCharacterManager::GetFreeBarPoint() const
{
    m_DestinationScratch.clear();
    for (const std::unique_ptr<cDestination>& point : m_BarPoints)
    {
        m_DestinationScratch.push_back(point.get());
    }
    return Draw(m_DestinationScratch);
}

// Expects a real character, as null would match any place whose m_QueuedCharacter is null.
bool cCharacterManager::IsQueued(const cCharacter* character) const
{
    for (const auto* list : {&m_Seats, &m_BarPoints})
    {
        for (const std::unique_ptr<cDestination>& place : *list)
        {
            if (place->m_QueuedCharacter == character)
            {
                return true;
            }
        }
    }
    return false;
}

bool cCharacterManager::IsAvailable(const cCharacter& character) const
{
    if (!character.IsSpecial())
    {
        return true;
    }
    // m_Unlock is read only after IsSpecial has said yes. With a required level of 3, an owned
    // level of 2 keeps the character away and 3 lets it come.
    const std::int32_t level = UpgradeLevel(character.m_Unlock->m_UpgradeType);
    // An upgrade type the decor data does not have puts no condition on the character.
    return level < 0 || level >= character.m_Unlock->m_UpgradeLevel;
}

// Applies the same conditions as GetFreeCharacter and must change together with it, or Step could
// let the delay run out for a character that cannot be drawn.
bool cCharacterManager::HasFreeCharacter(cCharacter::eType type) const
{
    for (const cCharacter* character : m_Characters)
    {
        if (character != nullptr && !character->GetGameObject()->ActiveSelf() && character->m_Type == type &&
            IsAvailable(*character) && !IsQueued(character))
        {
            return true;
        }
    }
    return false;
}

cCharacter* cCharacterManager::GetFreeCharacter(cCharacter::eType type) const
{
    m_CharacterScratch.clear();
    for (cCharacter* character : m_Characters)
    {
        if (character != nullptr && !character->GetGameObject()->ActiveSelf() && character->m_Type == type &&
            IsAvailable(*character) && !IsQueued(character))
        {
            m_CharacterScratch.push_back(character);
        }
    }
    return Draw(m_CharacterScratch);
}

// ---- customer-wide operations ----

void cCharacterManager::OnCustomerStartedEntering(cCharacter* character)
{
    // A repeated notice must not list the customer twice, or GetActiveCustomerCount would be too
    // high.
    if (std::find(m_ActiveCustomers.begin(), m_ActiveCustomers.end(), character) == m_ActiveCustomers.end())
    {
        m_ActiveCustomers.push_back(character);
    }
}

void cCharacterManager::OnCustomerStartedLeaving(cCharacter* character)
{
    std::erase(m_ActiveCustomers, character);
}

// Goes to the whole pool, switched-off characters and waiters included, whereas saving and hiding
// requests visit only the active customers.
void cCharacterManager::BoostMoods()
{
    for (cCharacter* character : m_Characters)
    {
        if (character != nullptr)
        {
            character->BoostMood();
        }
    }
}

void cCharacterManager::SaveItemRequests() const
{
    for (const cCharacter* character : m_ActiveCustomers)
    {
        character->SaveItemRequest();
    }
}

void cCharacterManager::HideItemRequests(const cMergeItemRequest* ignore)
{
    for (cCharacter* character : m_ActiveCustomers)
    {
        character->HideLargeRequest(ignore);
    }
}

// The result is not held at 0: 6 slots with 2 open requests give 4, but 2 slots with 3 open
// requests give -1.
int cCharacterManager::FreeRequestSlots() const
{
    int open = Main::XPManager != nullptr ? Main::XPManager->GetCurrentEarningSlots() : 0;
    for (const cCharacter* character : m_Characters)
    {
        if (character != nullptr && character->GetRequestingItemLevel() >= 0)
        {
            --open;
        }
    }
    return open;
}

// Draws among requests, not among distinct tiers: with tiers 3, 3 and 5 open, 3 comes up two times
// in three. Without a player record only tier 0 can qualify.
int cCharacterManager::GetRandomCurrentlyRequestedCake() const
{
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    const int highest = player != nullptr ? player->GetHighestMergeItemLevel() : 0;
    m_TierScratch.clear();
    for (const cCharacter* character : m_Characters)
    {
        if (character == nullptr)
        {
            continue;
        }
        const int tier = character->GetRequestingItemLevel();
        if (tier >= 0 && tier <= highest)
        {
            m_TierScratch.push_back(tier);
        }
    }
    if (m_TierScratch.empty())
    {
        return -1;
    }
    return m_TierScratch[static_cast<std::size_t>(
        Random::Shared().Range(0, static_cast<int>(m_TierScratch.size())))];
}

// False means that nobody of the type could leave, or that the chosen character's Leave refused.
bool cCharacterManager::RemoveCharacter(cCharacter::eType type)
{
    m_CharacterScratch.clear();
    for (cCharacter* character : m_Characters)
    {
        if (character != nullptr && character->GetGameObject()->ActiveSelf() && character->m_Type == type &&
            character->CanLeave())
        {
            m_CharacterScratch.push_back(character);
        }
    }
    cCharacter* chosen = Draw(m_CharacterScratch);
    return chosen != nullptr && chosen->Leave();
}

// Relies on Awake adding one entry per template in the same order, even for an empty one. A
// template listed twice gives its first character.
cCharacter* cCharacterManager::GetCharacterFromTemplate(const Prefab* characterTemplate) const
{
    for (std::size_t i = 0; i < m_CharacterTemplates.size() && i < m_Characters.size(); ++i)
    {
        if (characterTemplate != nullptr && m_CharacterTemplates[i].get() == characterTemplate)
        {
            return m_Characters[i];
        }
    }
    return nullptr;
}

// ---- colours ----

const cSkinHairColourScheme* cCharacterManager::GetRandomSkinHairColourScheme() const
{
    if (m_CharacterColours == nullptr || m_CharacterColours->m_SkinHairColourSchemes.empty())
    {
        return nullptr;
    }
    const auto& list = m_CharacterColours->m_SkinHairColourSchemes;
    return &list[static_cast<std::size_t>(Random::Shared().Range(0, static_cast<int>(list.size())))];
}

const cCharacterColourScheme* cCharacterManager::GetRandomColourScheme(cCharacter::eType type) const
{
    if (m_CharacterColours == nullptr)
    {
        return nullptr;
    }
    // Stays null for a type without a case below, which then gives no scheme, just as an empty
    // list does.
    const std::vector<cCharacterColourScheme>* list = nullptr;
    switch (type)
    {
    case cCharacter::eType::CUSTOMER:
        list = &m_CharacterColours->m_CustomerColourSchemes;
        break;
    case cCharacter::eType::PREMIUM:
        list = &m_CharacterColours->m_PremiumColourSchemes;
        break;
    case cCharacter::eType::WAITER_LEVEL_1:
        list = &m_CharacterColours->m_Waiter1ColourSchemes;
        break;
    case cCharacter::eType::WAITER_LEVEL_2:
        list = &m_CharacterColours->m_Waiter2ColourSchemes;
        break;
    }
    if (list == nullptr || list->empty())
    {
        return nullptr;
    }
    return &(*list)[static_cast<std::size_t>(Random::Shared().Range(0, static_cast<int>(list->size())))];
}
