#pragma once
// The saved threshold of the free-coins offer (Main.FreeCoinsManager): how many games must pass
// before the offer may appear, one value at first, a shorter one after the first video watched for
// it and another one after further videos. The values are remotely tuned.

#include "core/Interfaces.h"
#include "engine/Component.h"

#include <cstdint>

class cFreeCoinsManager : public Component, public ITweakable
{
public:
    std::int32_t m_FirstThreshold = 8;
    std::int32_t m_WatchedOneVideoThreshold = 3;
    std::int32_t m_ContinuingThreshold = 8;

    void RegisterForTweakablesUpdate() override;
    // Copies the three thresholds from the tweakables manager.
    void UpdateTweakables() override;

    // With a video watched: the one-video threshold after the first value, else the continuing
    // one; without a video: the first threshold.
    void CalculateThreshold(bool bVideoWatched);
    // The record's game count has reached the threshold.
    bool CanShowFreeCoins() const;
    // The offer was left without a video: the first threshold again, then the title screen.
    void LeavePopup();
    // A video was watched for the offer.
    void WatchedVideo();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
