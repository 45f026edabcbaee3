#pragma once
// The delayed rating and sharing rewards (Main.RewardManager): what the interface asks, whether the
// share reward's timer runs (the rate-me popup is refused then) and queueing the share reward. No
// timer runs and nothing is paid out.

#include "core/Main.h"
#include "core/cEvent.h"
#include "engine/Component.h"
#include "engine/Log.h"

#include <cstdint>
#include <vector>

class cRewardManager : public Component
{
public:
    enum class eRewards : std::int32_t
    {
        RATE_ME = 0,
        SHARE = 1,
        COUNT = 2,
    };

    // Raised when a delayed reward has been paid.
    inline static cEvent<eRewards> OnRewardGiven;

    // One countdown per reward (seconds left before it is paid; 0 when none is waiting).
    std::vector<float> m_Timers = std::vector<float>(static_cast<std::size_t>(eRewards::COUNT), 0.0f);

    // True while the share reward's countdown is above 0.
    bool IsShareRewardTimerActive() const
    {
        const auto share = static_cast<std::size_t>(eRewards::SHARE);
        return share < m_Timers.size() && m_Timers[share] > 0.0f;
    }
    // Starts the reward's delay (does nothing).
    void QueueReward(eRewards reward)
    {
        Log::Info("cRewardManager.QueueReward {}: nothing to do", static_cast<int>(reward));
    }

    void Awake() override { Main::RewardManager = this; }
    void OnDestroy() override
    {
        if (Main::RewardManager == this)
        {
            Main::RewardManager = nullptr;
        }
    }
};
