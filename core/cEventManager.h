#pragma once
// The gameplay broadcasts between the board, customers, currencies, progression, tutorial and
// interface. Every event starts empty; listeners add themselves when created or enabled and remove
// themselves when destroyed or disabled. Six events carry the cake level (tier index) they concern.

#include "core/cEvent.h"
#include "core/currency/cCurrencyManager.h"

#include <array>
#include <string>

class cEventManager
{
public:
    using Notify = cEvent<>;
    using CakeLevel = cEvent<int>;

    inline static Notify OnTutorialFinished;
    inline static Notify OnStartedTapping;
    inline static Notify OnFinishedTapping;
    inline static Notify OnRecallButtonPressed;
    inline static Notify OnNewTierUnlocked;
    inline static Notify OnXPChanged;
    inline static Notify OnXPLevelChanged;
    inline static Notify OnInputHappened;
    inline static Notify OnEarningSlotChanged;
    inline static Notify OnEarningItemPlacement;
    inline static Notify OnBoxOpened;
    inline static Notify OnBoxSpawned;
    inline static Notify OnBonusMultiplierChanged;
    inline static Notify OnUpgradeUnlocked;
    inline static Notify OnUpgradeTimerFinished;
    inline static Notify OnUpgradePlayUnlock;
    inline static Notify OnDailyMissionsRefreshed;
    inline static Notify OnPurchaseSuccessCollected;
    inline static Notify OnSpawnCollectableLike;
    inline static Notify OnCollectLike;
    inline static Notify OnCakeTapped;
    inline static Notify OnUpgradeCTAActivate;

    inline static CakeLevel OnCakeRemoved;
    inline static CakeLevel OnMergeFinished;
    inline static CakeLevel OnNewCakeRequest;
    inline static CakeLevel OnCakeRequestFulfilled;
    inline static CakeLevel OnCakeReturnToGrid;
    inline static CakeLevel OnNewCakeAvailable;

    // The changed currency and the text of its new current balance.
    inline static cEvent<cCurrencyManager::eCurrencies, const std::string&> OnCurrencyChanged;
    // One event per currency, raised for the currency that changed.
    inline static std::array<Notify, static_cast<int>(cCurrencyManager::eCurrencies::COUNT)>
        OnCurrencyTypeChanged;

    // Drops every handler (tests, and a restart in the same process).
    static void Reset();
};
