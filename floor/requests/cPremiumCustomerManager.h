#pragma once
// The premium (VIP) customer's cycle (Main.PremiumCustomerManager). After a saved countdown the
// VIP walks in, sits at a random free table and asks for one cake; while its table holds that cake
// income gets the premium multiplier and the top bar shows a bonus icon. Serving it counts once
// toward the statistic PREMIUM_CUSTOMER_SUCCESS and the achievement VIP_SERVED. After its meal the
// countdown starts again.
//
//   IDLE --countdown at 0--> WAITING_FOR_CHARACTER --ActivateCustomer--> WAITING_FOR_SLOT
//        --SetCustomerReady (it sat down)--> ACTIVE --TimerFinished (meal over)--> IDLE
//
// Rules:
// - The countdown and the VIP's table and tier live in the player record, so a restart during a
//   visit comes back waiting for a character (countdown at 0) and the VIP walks in again; the saved
//   success flag keeps the visit counted once.
// - The countdown runs only while the game runs, and only once the likes upgrades are unlocked.
// - Until the first VIP has been served, every launch restarts the countdown.
// - What it needs of the rest of the game goes through IPremiumCustomerContext (tests hand their own).

#include "engine/Component.h"

#include <cstdint>
#include <memory>

class cSlot;
class cSaveDataPlayer;

// The premium customer's view of the game: the player record and statistics, the unlocks, the
// tables and the walk-in times. The game's version reads the live managers.
class IPremiumCustomerContext
{
public:
    virtual ~IPremiumCustomerContext() = default;
    // The player record, or none while it does not exist (then nothing is saved or counted).
    virtual cSaveDataPlayer* Player() = 0;
    // The saved statistic PREMIUM_CUSTOMER_SUCCESS.
    virtual int PremiumCustomersServed() const = 0;
    // Adds 1 to the saved PREMIUM_CUSTOMER_SUCCESS and gives VIP_SERVED full progress (submitted at
    // the end of the frame).
    virtual void CountPremiumCustomerServed() = 0;
    // The likes upgrades (LIKESYSTEM_UPGRADES) are unlocked.
    virtual bool IsUpgradesUnlocked() const = 0;
    // A random active table with a seat that can be taken, or none.
    virtual cSlot* GetRandomActiveEmptySlotWithSeat() = 0;
    // Asks the table to bring (or, with the saved level below 0, send away) the VIP.
    virtual bool ActivatePremiumCustomer(cSlot& table, bool skipIntro) = 0;
    virtual int TableIndex(const cSlot& table) const = 0;
    // The tier of the cake on the table, or -1 without one.
    virtual int TierOnTable(const cSlot& table) const = 0;
    // Tells the table's seat that its customer is fulfilled.
    virtual void OnCustomerFulfilled(cSlot& table) = 0;
    // The next countdown in seconds (the configuration's walk-in table and variation).
    virtual int GetPremiumCustomerWalkInTime() const = 0;
};

class cPremiumCustomerManager : public Component
{
public:
    enum class eState : std::int32_t
    {
        IDLE = 0,
        WAITING_FOR_CHARACTER = 1,
        WAITING_FOR_SLOT = 2,
        ACTIVE = 3,
    };
    // The enumerator name ("ACTIVE"), or "?" outside the four.
    static const char* StateName(eState state);

    eState m_State = eState::IDLE;
    cSlot* m_CurrentSlot = nullptr;
    bool m_bFulfilled = false;

    cPremiumCustomerManager();
    ~cPremiumCustomerManager() override;

    // Replaces what the manager reads of the game: the scene gives the game's own context
    // (cPremiumCustomerGameContext), tests their own. Until then a neutral one answers.
    void SetContext(std::unique_ptr<IPremiumCustomerContext> context);

    // The spawner's call at the start of spawning (skipIntro) and at each spawn moment: in
    // WAITING_FOR_CHARACTER, brings the VIP to a random free table. True when it comes (the spawner
    // then skips its ordinary customer).
    bool ActivateCustomer(bool skipIntro);
    // The table's call when the VIP sat down at its seat.
    void SetCustomerReady();
    // Enters a state; a value outside the four throws std::out_of_range.
    void SetState(eState state);
    // ACTIVE, with a table holding a cake that is the VIP's (or already counted so).
    bool IsCustomerFulfilled() const;
    // The VIP's meal is over: back to IDLE, the VIP sent away, a new countdown saved.
    void TimerFinished();
    // Skips the countdown: the VIP comes at the next spawn moment.
    void QueueCustomer();
    eState GetState() const { return m_State; }
    // The saved countdown in seconds (0 without a record).
    float GetCountdown() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // The first frame's steps (Start runs them).
    void FirstFrame();
    // One frame of the cycle.
    void Step(float deltaTime);

private:
    std::unique_ptr<IPremiumCustomerContext> m_Context;
};
