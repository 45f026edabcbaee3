#pragma once
// The reward popup (Main.PurchaseSuccessfulScreen). For now only the coins form its callers here
// use; the popup and its other forms join this class with the reward popup.

#include "core/Main.h"
#include "core/currency/cCurrencyTier.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cPurchaseSuccessfulScreen : public Component
{
public:
    // Fills the popup with a coin amount and asks for it (not built yet).
    void ShowCoins(const cCurrencyTier& /*amount*/)
    {
        Log::Info("cPurchaseSuccessfulScreen.ShowCoins (not built yet)");
    }

    void Awake() override { Main::PurchaseSuccessfulScreen = this; }
    void OnDestroy() override
    {
        if (Main::PurchaseSuccessfulScreen == this)
        {
            Main::PurchaseSuccessfulScreen = nullptr;
        }
    }
};
