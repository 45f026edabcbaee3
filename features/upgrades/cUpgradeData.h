#pragma once
// The decor-upgrade data asset: what the interface's likes bar reads. It holds no upgrade levels.

class cUpgradeData
{
public:
    // Progress of the likes balance toward the next decor upgrade (the bar clamps it to 0..1).
    float GetNextUpgradeProgress() const { return m_fNextUpgradeProgress; }

    float m_fNextUpgradeProgress = 0.0f;
};
