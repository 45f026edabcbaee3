#pragma once
// The decor-upgrade data asset. For now only what the interface's likes bar reads; the upgrade
// levels join this class with the upgrades feature.

class cUpgradeData
{
public:
    // Progress of the likes balance toward the next decor upgrade (the bar clamps it to 0..1).
    float GetNextUpgradeProgress() const { return m_fNextUpgradeProgress; }

    float m_fNextUpgradeProgress = 0.0f;
};
