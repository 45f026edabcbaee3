#pragma once
// The premium customer's view of the live game: the player record and statistics, the
// achievements, the unlocks, the tables and the configuration's walk-in times. A manager that does
// not exist (yet) answers neutrally: nothing unlocked, no free table, nothing counted.

#include "floor/requests/cPremiumCustomerManager.h"

class cPremiumCustomerGameContext : public IPremiumCustomerContext
{
public:
    cSaveDataPlayer* Player() override;
    int PremiumCustomersServed() const override;
    void CountPremiumCustomerServed() override;
    bool IsUpgradesUnlocked() const override;
    cSlot* GetRandomActiveEmptySlotWithSeat() override;
    bool ActivatePremiumCustomer(cSlot& table, bool skipIntro) override;
    int TableIndex(const cSlot& table) const override;
    int TierOnTable(const cSlot& table) const override;
    void OnCustomerFulfilled(cSlot& table) override;
    int GetPremiumCustomerWalkInTime() const override;
};
