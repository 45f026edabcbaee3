#pragma once
// The upgrade-chance offer (Main.UpgradeChanceScreen). For now only the operations of its three
// buttons; the offer joins this class with the in-game shop.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cUpgradeChancePopupScreen : public Component
{
public:
    void GiveReward(bool potential)
    {
        Log::Info("cUpgradeChancePopupScreen.GiveReward {} (not built yet)", potential);
    }
    void WatchVideoAdPressed() { Log::Info("cUpgradeChancePopupScreen.WatchVideoAdPressed (not built yet)"); }
    void OnPurchasePressed() { Log::Info("cUpgradeChancePopupScreen.OnPurchasePressed (not built yet)"); }

    void Awake() override { Main::UpgradeChanceScreen = this; }
    void OnDestroy() override
    {
        if (Main::UpgradeChanceScreen == this)
        {
            Main::UpgradeChanceScreen = nullptr;
        }
    }
};
