#pragma once
// The shop's decor upgrades (Main.UpgradeManager). For now only the data asset that the interface's
// likes bar reads; buying, timed unlocks and effects join this class with the upgrades feature.

#include "engine/Component.h"
#include "features/upgrades/cUpgradeData.h"

class cUpgradeManager : public Component
{
public:
    cUpgradeData m_UpgradeData;
};
