#pragma once
// What the request chooser reads and touches outside its own lists: the player record, the tier
// table, the board, the customers, the main view, the tutorial and the dice. The game's version
// (cCakeRequestGameContext) reads the live managers and answers neutrally for a manager that does
// not exist yet; tests hand their own, with fixed rolls.

class ICakeRequestContext
{
public:
    virtual ~ICakeRequestContext() = default;

    // ---- player record ----
    // The highest merged tier (m_HighestMergeItemLevel).
    virtual int GetHighestMergeItemLevel() const = 0;
    // The tutorial NEW_LIKES has been completed.
    virtual bool IsNewLikesTutorialCompleted() const = 0;
    // The next request saved at the last quit, taken out of the record; -1 when none waits.
    virtual int TakeSavedCustomerRequest() = 0;
    virtual int GetCustomersServedSinceMaxRequest() const = 0;
    // Remembers the served-customer count at a request for the next locked tier.
    virtual void MaxCakeRequested() = 0;

    // ---- tutorial ----
    // The tutorial MERGING runs now.
    virtual bool IsMergingTutorialActive() const = 0;

    // ---- tier table and board ----
    // The top tier: number of tiers - 1 (-1 for an empty table).
    virtual int GetMaxLevel() const = 0;
    // The lowest drop level of a tier's record (0 outside the table).
    virtual int GetMinDropLevel(int highestTier) const = 0;
    // Highest merged tier minus the quick-buy distance; not clamped (may be negative).
    virtual int GetQuickBuyLevel() const = 0;
    // Free board slots (EMPTY and holding no cake).
    virtual int NumberOfFreeSlots() const = 0;

    // ---- customers and main view ----
    // Tables open at the current level minus customers showing an unfulfilled request.
    virtual int FreeRequestSlots() const = 0;
    // The quick-buy cake's price is covered by the coin balance.
    virtual bool CanAffordQuickBuy() const = 0;

    // ---- dice ----
    // A percentage roll: a whole number from 1 to 100.
    virtual int RollPercent() = 0;
    // A whole number in [min, max); min when max <= min.
    virtual int RandomRange(int min, int max) = 0;
};
