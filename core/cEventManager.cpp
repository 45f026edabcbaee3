/*
 * Empties the static gameplay events, which outlive the objects that listen to them, so a restart
 * in the same process begins with no stale handler. The events are cleared in groups, one for each
 * argument type.
 */
#include "core/cEventManager.h"

void cEventManager::Reset()
{
    // The list is kept by hand: an event added to the class but not here would keep its handlers
    // through a reset.
    for (Notify* e : {&OnTutorialFinished,
                      &OnStartedTapping,
                      &OnFinishedTapping,
                      &OnRecallButtonPressed,
                      &OnNewTierUnlocked,
                      &OnXPChanged,
                      &OnXPLevelChanged,
                      &OnInputHappened,
                      &OnEarningSlotChanged,
                      &OnEarningItemPlacement,
                      &OnBoxOpened,
                      &OnBoxSpawned,
                      &OnBonusMultiplierChanged,
                      &OnUpgradeUnlocked,
                      &OnUpgradeTimerFinished,
                      &OnUpgradePlayUnlock,
                      &OnDailyMissionsRefreshed,
                      &OnPurchaseSuccessCollected,
                      &OnSpawnCollectableLike,
                      &OnCollectLike,
                      &OnCakeTapped,
                      &OnUpgradeCTAActivate})
    {
        e->Clear();
    }
    // These carry an int, so they are another type and need their own loop.
    for (CakeLevel* e : {&OnCakeRemoved, &OnMergeFinished, &OnNewCakeRequest, &OnCakeRequestFulfilled,
                         &OnCakeReturnToGrid, &OnNewCakeAvailable})
    {
        e->Clear();
    }
    OnCurrencyChanged.Clear();
    for (Notify& e : OnCurrencyTypeChanged)
    {
        e.Clear();
    }
}
