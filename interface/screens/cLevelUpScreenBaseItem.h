#pragma once
// One item of the level-up popup: an object shown or hidden for the level just reached. The
// popup sets every item up, in list order, each time it opens.

#include "engine/Component.h"

class GameObject;

class cLevelUpScreenBaseItem : public Component
{
public:
    // The object shown or hidden for the item (the item's own object when not set).
    GameObject* m_Holder = nullptr;

    // Shows or hides the item for the level just reached.
    virtual void SetUpUnlock() = 0;
    // Hides the item.
    void Disable();

    // The holder, the item's own object when none was set.
    GameObject* Holder();
    // The level just reached (the saved 0-based level); -1 without a player record.
    static int SavedLevel();
    // The number of levels of the XP table; 0 without an XP manager.
    static int LevelCount();
};
