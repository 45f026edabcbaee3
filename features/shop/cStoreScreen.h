#pragma once
// The shop page (Main.StoreScreen): what the shop buttons set and ask. The page has no cards, so
// nothing is on sale.

#include "core/Main.h"
#include "engine/Component.h"

class cStoreScreen : public Component
{
public:
    // The tab the shop opens on next: 0 cakes, 1 upgrades.
    int m_nTabToOpenOn = 0;

    // True when some cake card in the quick-buy range is affordable (none is).
    bool CanAffordSomething() const { return false; }
    // The index of the last shop cake card that is not locked, 0 when all are (0).
    int GetHighestAvailableCake() const { return 0; }
    // Shows the upgrades tab unlocked or locked (nothing to show).
    void UnlockUpgrades(bool /*unlocked*/, bool /*instant*/) {}
    // Shows the boosts tab unlocked or locked (nothing to show).
    void UnlockBoosts(bool /*unlocked*/, bool /*instant*/) {}

    void Awake() override { Main::StoreScreen = this; }
    void OnDestroy() override
    {
        if (Main::StoreScreen == this)
        {
            Main::StoreScreen = nullptr;
        }
    }
};
