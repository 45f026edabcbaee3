#pragma once
// Every person of the shop floor (Main.CharacterManager): makes one character object per template
// when created, brings customers in at intervals that follow the configured spawn curve, seats them
// at free seats of switched-on tables, keeps one waiter at a bar point and replaces it from time
// to time, and offers the customer-wide operations (count, saving and hiding requests, mood boosts).
//
// Rules:
// - Spawning starts once, when the main game page has first finished appearing; nothing moves
//   before that.
// - A customer only comes while spawning is allowed, a seat can be taken and a customer character
//   is free; only then does the customer timer count down.
// - The delay to the next customer is read from m_SpawnTimerVariation at m_fCustomerTimerValue,
//   which then moves on by m_SpawnTimerIncrement and wraps at 1. An empty or damaged curve gives
//   0 s (the next free seat fills at once); an increment that is not above 0 leaves the position
//   where it is.
// - Characters are never destroyed; a character waiting for a place is not free for another.
// - Every list may be empty (no seats, bar points, templates or colours): the queries then give
//   none, 0 or false, never a read outside a list.

#include "core/cGameplayConfiguration.h"
#include "engine/Component.h"
#include "floor/customers/cCharacter.h"
#include "floor/customers/cCharacterColours.h"
#include "floor/customers/cDestination.h"
#include "interface/pages/cPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class cMergeItemRequest;
struct Prefab;

class cCharacterManager : public Component
{
public:
    std::array<float, 2> m_WaiterIdleTime{3.0f, 6.0f};
    std::array<float, 2> m_WaiterTime{40.0f, 70.0f};
    std::array<float, 2> m_ZombieEatTime{1.5f, 3.0f};
    std::vector<std::shared_ptr<const Prefab>> m_CharacterTemplates;
    std::shared_ptr<const cCharacterColours> m_CharacterColours;
    // Places; held by pointer so that tables and characters can keep theirs.
    std::vector<std::unique_ptr<cDestination>> m_Seats;
    std::vector<std::unique_ptr<cDestination>> m_BarPoints;
    std::vector<cCharacter*> m_Characters;
    std::vector<cCharacter*> m_ActiveCustomers;
    cCharacter* m_Waiter = nullptr;
    bool m_bStartedSpawning = false;
    bool m_bSpawnCustomers = true;
    float m_fCustomerTimer = 0.0f;
    float m_fCustomerTimerValue = 0.0f;
    float m_fWaiterTimer = 0.0f;

    // Tuning of the spawn curve; none means the game manager's configuration (or the defaults).
    const cGameplayConfiguration* m_Configuration = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // At quit the open requests go into the player record (before the time manager's quit save,
    // see core/ExecutionOrder.cpp), so the next run asks for them first.
    void OnApplicationQuit() override { SaveItemRequests(); }
    // One frame of spawning (Update calls it with the frame time).
    void Step(float deltaTime);

    void StartSpawning();
    cCharacter* SpawnCharacter(cCharacter::eType type, bool skipIntro);
    void SpawnWaiter();
    cCharacter::eType GetWaiterType() const;

    bool HasFreeSeat() const;
    cDestination* GetFreeSeat() const;
    cDestination* GetFreeBarPoint() const;
    bool HasFreeCharacter(cCharacter::eType type) const;
    cCharacter* GetFreeCharacter(cCharacter::eType type) const;

    void SetCanSpawnCustomers(bool canSpawn) { m_bSpawnCustomers = canSpawn; }
    int GetActiveCustomerCount() const { return static_cast<int>(m_ActiveCustomers.size()); }
    void OnCustomerStartedEntering(cCharacter* character);
    void OnCustomerStartedLeaving(cCharacter* character);
    void OnCustomerFinishedMoving(cCharacter* /*character*/) {}

    void BoostMoods();
    void SaveItemRequests() const;
    void HideItemRequests(const cMergeItemRequest* ignore);
    // Tables open at the current level minus the characters showing an open request.
    int FreeRequestSlots() const;
    // A tier drawn among the open requests at or below the highest merged tier; -1 when none.
    int GetRandomCurrentlyRequestedCake() const;
    bool RemoveCharacter(cCharacter::eType type);
    cCharacter* GetCharacterFromTemplate(const Prefab* characterTemplate) const;

    const cSkinHairColourScheme* GetRandomSkinHairColourScheme() const;
    const cCharacterColourScheme* GetRandomColourScheme(cCharacter::eType type) const;

    // Sets up every seat with its table (creation step 1, also for seats added after creation).
    void SetupSeats();
    // The seat of a table, or none.
    cDestination* GetSeatOfTable(const cSlot* table) const;

private:
    const cGameplayConfiguration& Configuration() const;
    bool IsAvailable(const cCharacter& character) const;
    bool IsQueued(const cCharacter* character) const;
    void OnPageShown(cPage::ePage page);

    bool m_bPageHandlerAdded = false;
    // Scratch lists for the uniform draws (kept so that a frame's draws allocate nothing).
    mutable std::vector<cDestination*> m_DestinationScratch;
    mutable std::vector<cCharacter*> m_CharacterScratch;
    mutable std::vector<int> m_TierScratch;
};
