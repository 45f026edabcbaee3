#pragma once
// The delayed rating and sharing rewards (Main.RewardManager). The reward is queued when the player
// acts, counts down only while the player is on a quiet screen (no page transition, no popup, no
// tutorial, no chef page, no advert), survives a restart through a player setting, and is then
// credited and shown in the reward popup.
//
// Rules:
// - Only the player setting is saved; the countdown is not, so a reward still pending at the next
//   start is paid in the first frame that finds its setting set.
// - A reward is paid once per queueing: its setting is cleared before anything is credited, and a
//   countdown only pays while its setting is set.
// - The delays are editor data (data/config/rewards.json); a delay that is not a finite number of
//   seconds of 0 or more is played as 0.

#include "core/Main.h"
#include "core/cEvent.h"
#include "engine/Component.h"
#include "engine/Log.h"

#include <array>
#include <cstdint>
#include <string>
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
    static constexpr std::size_t REWARD_COUNT = static_cast<std::size_t>(eRewards::COUNT);

    // The delays' data file inside the read-only data folder.
    static constexpr const char* DATA_FILE = "config/rewards.json";

    // The data file's record: the delay in seconds of each reward, in eRewards order.
    struct cRewardDelays
    {
        std::vector<float> m_RewardDelays;
        template <class V> void Visit(V& v) { v("m_RewardDelays", m_RewardDelays); }
    };

    // Raised when a delayed reward has been paid.
    inline static cEvent<eRewards> OnRewardGiven;

    // The delay in seconds of each reward.
    std::array<float, REWARD_COUNT> m_RewardDelays{};
    // One countdown per reward (seconds left before it is paid; 0 when none is waiting).
    std::vector<float> m_Timers = std::vector<float>(REWARD_COUNT, 0.0f);

    // The enumerator name of a reward ("SHARE").
    static const char* RewardName(eRewards reward);
    // The broken rules of a delay list, each naming its entry.
    static std::vector<std::string> CheckValues(const std::vector<float>& delays);

    // True while the share reward's countdown is above 0.
    bool IsShareRewardTimerActive() const
    {
        const auto share = static_cast<std::size_t>(eRewards::SHARE);
        return share < m_Timers.size() && m_Timers[share] > 0.0f;
    }
    // Starts the reward's delay from its full value and marks it pending in the player record.
    void QueueReward(eRewards reward);
    // Counts the reward down while the screen is quiet; pays it when the countdown is over.
    void UpdateReward(eRewards reward);
    // Pays the reward (share coins, or rate-me mystery boxes), shows it and raises OnRewardGiven.
    void GiveReward(eRewards reward);
    // True while the countdowns may run (no transition, popup, tutorial, chef page or advert).
    static bool IsQuietScreen();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
