#pragma once
// The upgrade-chance offer (Main.UpgradeChanceScreen): the operations of its three buttons, which
// only log; no offer is made.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cUpgradeChancePopupScreen : public Component
{
public:
    void GiveReward(bool potential)
    {
        Log::Info("cUpgradeChancePopupScreen.GiveReward {}: nothing to do", potential);
    }
    void WatchVideoAdPressed() { Log::Info("cUpgradeChancePopupScreen.WatchVideoAdPressed: nothing to do"); }
    void OnPurchasePressed() { Log::Info("cUpgradeChancePopupScreen.OnPurchasePressed: nothing to do"); }

    void Awake() override { Main::UpgradeChanceScreen = this; }
    void OnDestroy() override
    {
        if (Main::UpgradeChanceScreen == this)
        {
            Main::UpgradeChanceScreen = nullptr;
        }
    }
};
