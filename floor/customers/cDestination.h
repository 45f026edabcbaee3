#pragma once
// A place a character walks to: a seat or a stool at a table, or a bar point where the waiter
// stands. It knows the routes that lead to it from the street, its table, the character on it and
// at most one character waiting for it.
//
// Rules:
// - A place holds at most one character and at most one waiting character; the waiting one comes
//   when the place is free (the character manager's frame step).
// - A bar point can always be taken; a seat or stool only when it is free and its table exists and
//   is switched on.
// - Pass-throughs to the character do nothing (and answer false) while no character is there.
// Plain record held by the character manager (m_Seats, m_BarPoints); it never moves in memory once
// the manager has set it up, so tables keep a pointer to their seat.

#include "engine/Visit.h"
#include "floor/customers/cRoute.h"

#include <cstdint>
#include <vector>

class cCharacter;
class cMergeItem;
class cSlot;

class cDestination
{
public:
    enum class eType : std::int32_t
    {
        SEAT = 0,
        STOOL = 1,
        BAR_POINT = 2,
    };

    eType m_Type = eType::SEAT;
    std::vector<cRoute> m_Routes;
    cSlot* m_Slot = nullptr;
    std::int32_t m_RequestPositionIndex = 0;
    cCharacter* m_Character = nullptr;
    cCharacter* m_QueuedCharacter = nullptr;
    bool m_bQueuedCharacterSkipIntro = false;
    std::int32_t m_RouteCount = 0;

    // Registers the seat with its table and counts its routes (bar points are not set up).
    void Setup();

    bool CanOccupy() const;
    // Takes the character; gives the route it walks and sets blend to its sitting variant (a stool
    // picks one of its two routes at random: route k gives blend k + 1). None without a route.
    const cRoute* Occupy(cCharacter& character, float& blend);
    // Brings a free character of the type here (or queues it while the place is taken). None when
    // no character of the type is free.
    cCharacter* SpawnCharacter(std::int32_t type, bool skipIntro);
    // The waiting character takes the place when it is free (the manager's frame step).
    void UpdateQueue();

    bool RemoveCharacter();
    bool HasCharacter(const cCharacter* character) const
    {
        return character != nullptr && m_Character == character;
    }
    void OnCharacterExit() { m_Character = nullptr; }
    void OnItemPlaced(cMergeItem* cake);
    void OnItemRemoved();
    void OnItemTapped();
    void OnCustomerFulfilled();
    bool IsCustomerRequestingItemLevel(std::int32_t tier) const;
    void PlayConfused();
};
