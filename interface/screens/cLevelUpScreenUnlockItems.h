#pragma once
// The feature line of the level-up popup: which of the five features the level just reached
// unlocks (the shop, missions, decor upgrades, the prize wheel, boosts). It also tells the popup
// which banner to show when it closes.

#include "interface/screens/cLevelUpScreenBaseItem.h"

class GameObject;

class cLevelUpScreenUnlockItems : public cLevelUpScreenBaseItem
{
public:
    GameObject* m_HolderStore = nullptr;
    GameObject* m_HolderMissions = nullptr;
    GameObject* m_HolderUpgrades = nullptr;
    GameObject* m_HolderSpinner = nullptr;
    GameObject* m_HolderBoost = nullptr;

    void SetUpUnlock() override;

private:
    // The five holders by name ("HolderStore" ...) below the item, when not set.
    void FindHolders();
};
