/*
 * Gives a place at a table or the bar to one character at a time and passes table events on to it.
 * SpawnCharacter sends a character at once or queues it, and UpdateQueue lets the queued one in
 * after OnCharacterExit has cleared the place. Characters are held by plain pointers and are
 * neither created nor deleted here.
 */
#include "floor/customers/cDestination.h"

#include "core/Main.h"
#include "engine/Random.h"
#include "floor/board/cSlot.h"
#include "floor/customers/cCharacter.h"
#include "floor/customers/cCharacterManager.h"

void cDestination::Setup()
{
    if (m_Slot != nullptr)
    {
        m_Slot->m_Seat = this;
    }
    // Counted once, so routes added after Setup are not included.
    m_RouteCount = static_cast<std::int32_t>(m_Routes.size());
}

bool cDestination::CanOccupy() const
{
    // True even while a waiter stands there: SpawnCharacter then queues the next one.
    if (m_Type == eType::BAR_POINT)
    {
        return true;
    }
    return m_Character == nullptr && m_Slot != nullptr && m_Slot->m_bActive;
}

const cRoute* cDestination::Occupy(cCharacter& character, float& blend)
{
    // The place counts as taken even if there is no route to return.
    m_Character = &character;
    blend = 0.0f;
    if (m_Routes.empty())
    {
        return nullptr;
    }
    if (m_Type == eType::STOOL && m_Routes.size() >= 2)
    {
        // Draws 0 or 1, so only the first two routes are used. Blend becomes 1 or 2, which leaves
        // 0 for places without variants.
        const int k = Random::Shared().Range(0, 2);
        blend = static_cast<float>(k + 1);
        return &m_Routes[static_cast<std::size_t>(k)];
    }
    return &m_Routes.front();
}

cCharacter* cDestination::SpawnCharacter(std::int32_t type, bool skipIntro)
{
    cCharacterManager* manager = Main::CharacterManager;
    if (manager == nullptr)
    {
        return nullptr;
    }
    cCharacter* character = manager->GetFreeCharacter(static_cast<cCharacter::eType>(type));
    if (character == nullptr)
    {
        return nullptr;
    }
    if (m_Character != nullptr)
    {
        // The caller gets the character back here too, although it has not set off yet.
        m_QueuedCharacter = character;
        m_bQueuedCharacterSkipIntro = skipIntro;
        return character;
    }
    character->Spawn(*this, skipIntro);
    return character;
}

void cDestination::UpdateQueue()
{
    if (m_QueuedCharacter == nullptr || m_Character != nullptr)
    {
        return;
    }
    cCharacter* waiting = m_QueuedCharacter;
    // Emptied before Spawn, which takes the place and notifies others, so that the same character
    // cannot be let in twice.
    m_QueuedCharacter = nullptr;
    waiting->Spawn(*this, m_bQueuedCharacterSkipIntro);
}

bool cDestination::RemoveCharacter()
{
    // True only says that the character agreed to go; m_Character stays set until it releases the
    // place.
    return m_Character != nullptr && m_Character->Leave();
}

void cDestination::OnItemPlaced(cMergeItem* cake)
{
    if (m_Character != nullptr)
    {
        m_Character->OnItemPlaced(cake);
    }
}

void cDestination::OnItemRemoved()
{
    if (m_Character != nullptr)
    {
        m_Character->OnItemRemoved();
    }
}

void cDestination::OnItemTapped()
{
    if (m_Character != nullptr)
    {
        m_Character->OnItemTapped();
    }
}

void cDestination::OnCustomerFulfilled()
{
    if (m_Character != nullptr)
    {
        m_Character->OnItemRequestFulfilled();
    }
}

bool cDestination::IsCustomerRequestingItemLevel(std::int32_t tier) const
{
    return m_Character != nullptr && m_Character->IsRequestingItemLevel(tier);
}

void cDestination::PlayConfused()
{
    if (m_Character != nullptr)
    {
        m_Character->PlayConfused();
    }
}
