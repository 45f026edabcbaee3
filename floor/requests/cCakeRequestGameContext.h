#pragma once
// The request chooser's view of the live game: the player record, the board's tier table and
// slots, the customers, the tutorial and the shared dice. A manager that does not exist (yet)
// answers neutrally: no tiers, no free slots, nothing saved, the quick-buy cake affordable.

#include "floor/requests/ICakeRequestContext.h"

class cCakeRequestGameContext : public ICakeRequestContext
{
public:
    int GetHighestMergeItemLevel() const override;
    bool IsNewLikesTutorialCompleted() const override;
    int TakeSavedCustomerRequest() override;
    int GetCustomersServedSinceMaxRequest() const override;
    void MaxCakeRequested() override;
    bool IsMergingTutorialActive() const override;
    int GetMaxLevel() const override;
    int GetMinDropLevel(int highestTier) const override;
    int GetQuickBuyLevel() const override;
    int NumberOfFreeSlots() const override;
    int FreeRequestSlots() const override;
    bool CanAffordQuickBuy() const override;
    int RollPercent() override;
    int RandomRange(int min, int max) override;
};
