#pragma once
// One band of the request chooser's tuning: the chances and timers that steer which cake a seated
// customer asks for while the player's highest merged tier is at most m_iMaxTierForThisData. The
// bands are editor data (data/config/requests.json, reasons in requests.md); remote data may replace
// them (a remote asset).
//
// Chances are percentages tested against a percentage roll, a whole number from 1 to 100: a test
// succeeds when the chance is at least the roll, so 100 always succeeds and 0 never does. The tests
// take the roll as an argument: the chooser draws it, which lets tests fix it. Times are seconds.

#include "engine/Visit.h"

#include <cstdint>
#include <string>
#include <vector>

class cCakeRequestData
{
public:
    std::int32_t m_iMaxTierForThisData = 5;
    bool m_bLastSlotAlwaysOwned = false;
    bool m_bOnlyOneLockedRequest = true;
    float m_fMergeTimerForceNonOwned = 30.0f; // 0 or less: never force non-owned cakes
    std::int32_t m_iDupiicateMax = 3;
    float m_fCantAffordQBPickHighestTier = 100.0f;
    float m_fAdTime = 90.0f; // 0 or less: never ask below the quick-buy tier
    float m_fADLowerThanQBChance = 100.0f;
    float m_fOwnedCakeChance = 50.0f;
    float m_fOwnedCake_AnyCakeChance = 50.0f; // kept for the data; no rule reads it
    float m_fOwnedCake_AvailableChance = 50.0f;
    float m_fNotTapped_OwnedCake_AvailableChance = 50.0f;
    float m_fTappedCoolDown_Timer = 10.0f;
    float m_fNonOwnedCake_AboveMaxTierChance = 50.0f;
    float m_fNonOwnedCake_DuplicateChance = 50.0f;
    std::int32_t m_iCustomersServedWhileRequestingAboveMaxTier = 100;
    float m_fCoolDown_Timer = 30.0f;
    float m_fCoolDown_OwnedCakeChance = 50.0f;
    float m_fCoolDown_NonOwnedCake_AboveMaxTierChance = 50.0f;
    float m_fGridSpace0_NonOwnedCake_AboveMaxTierChance = 50.0f;
    float m_fGridSpace1_NonOwnedCake_AboveMaxTierChance = 50.0f;
    float m_fGridSpace2_NonOwnedCake_AboveMaxTierChance = 50.0f;
    float m_fUpgradeOfferRequestedCake = 50.0f;

    template <class V> void Visit(V& v)
    {
        v("m_iMaxTierForThisData", m_iMaxTierForThisData);
        v("m_bLastSlotAlwaysOwned", m_bLastSlotAlwaysOwned);
        v("m_bOnlyOneLockedRequest", m_bOnlyOneLockedRequest);
        v("m_fMergeTimerForceNonOwned", m_fMergeTimerForceNonOwned);
        v("m_iDupiicateMax", m_iDupiicateMax);
        v("m_fCantAffordQBPickHighestTier", m_fCantAffordQBPickHighestTier);
        v("m_fAdTime", m_fAdTime);
        v("m_fADLowerThanQBChance", m_fADLowerThanQBChance);
        v("m_fOwnedCakeChance", m_fOwnedCakeChance);
        v("m_fOwnedCake_AnyCakeChance", m_fOwnedCake_AnyCakeChance);
        v("m_fOwnedCake_AvailableChance", m_fOwnedCake_AvailableChance);
        v("m_fNotTapped_OwnedCake_AvailableChance", m_fNotTapped_OwnedCake_AvailableChance);
        v("m_fTappedCoolDown_Timer", m_fTappedCoolDown_Timer);
        v("m_fNonOwnedCake_AboveMaxTierChance", m_fNonOwnedCake_AboveMaxTierChance);
        v("m_fNonOwnedCake_DuplicateChance", m_fNonOwnedCake_DuplicateChance);
        v("m_iCustomersServedWhileRequestingAboveMaxTier", m_iCustomersServedWhileRequestingAboveMaxTier);
        v("m_fCoolDown_Timer", m_fCoolDown_Timer);
        v("m_fCoolDown_OwnedCakeChance", m_fCoolDown_OwnedCakeChance);
        v("m_fCoolDown_NonOwnedCake_AboveMaxTierChance", m_fCoolDown_NonOwnedCake_AboveMaxTierChance);
        v("m_fGridSpace0_NonOwnedCake_AboveMaxTierChance", m_fGridSpace0_NonOwnedCake_AboveMaxTierChance);
        v("m_fGridSpace1_NonOwnedCake_AboveMaxTierChance", m_fGridSpace1_NonOwnedCake_AboveMaxTierChance);
        v("m_fGridSpace2_NonOwnedCake_AboveMaxTierChance", m_fGridSpace2_NonOwnedCake_AboveMaxTierChance);
        v("m_fUpgradeOfferRequestedCake", m_fUpgradeOfferRequestedCake);
    }

    // A chance test: the chance is at least the roll (1 to 100).
    static bool Passes(float chance, int roll) { return chance >= static_cast<float>(roll); }

    bool ADLowerThanQBChance(int roll) const { return Passes(m_fADLowerThanQBChance, roll); }
    // The owned-cake chance; the new-tier cool-down has its own.
    bool OwnedCakeChance(bool inCoolDown, int roll) const;
    // A board cake rather than a table cake; the caller passes whether the tap cool-down runs.
    bool OwnedCakeAvailableChance(bool inCoolDown, int roll) const;
    // The next locked tier: the cool-down's chance, else the one for the free board slots (0, 1, 2,
    // or 3 and more; a negative count reads as 0).
    bool AboveMaxTierChance(bool inCoolDown, int freeBoardSlots, int roll) const;
    // False when the quick-buy cake is affordable (no roll is used); otherwise the roll against
    // m_fCantAffordQBPickHighestTier.
    bool CheckCantAffordQB(bool canAffordQuickBuy, int roll) const;

    // Values that load but would play badly (chances outside 0..100, negative timers, a duplicate
    // limit below 1); empty when all is well. Each text names the key.
    std::vector<std::string> CheckValues() const;
};

// The chooser's editor data: its bands and the unused any-cake switch.
class cCakeRequestTable
{
public:
    // The data file, inside the read-only data folder.
    static constexpr const char* DATA_FILE = "config/requests.json";

    bool m_bEnableAnyCake = false; // kept for the data; no rule reads it
    List<cCakeRequestData> m_Datas;

    template <class V> void Visit(V& v)
    {
        v("m_bEnableAnyCake", m_bEnableAnyCake);
        v("m_Datas", m_Datas);
    }

    // Every band's problems ("m_Datas[2].m_fAdTime: ..."), and an empty table.
    std::vector<std::string> CheckValues() const;
    // The data check of `--validate-data`: loads DATA_FILE into a fresh table and adds every load
    // warning and every CheckValues problem, each naming the file.
    static void ValidateDataFile(std::vector<std::string>& problems);
};
