#pragma once
// The VIP benefits: values the rest of the game reads (the board's extra slots, the faster earning
// and eating, the offline bonus, the skipped decor timers, no interstitial adverts) and the daily
// VIP gems. Every value comes from the gameplay configuration; the pass is always in force.
//
// Rules:
// - A benefit never works against the player: a damaged configuration cannot make earning take no
//   time at all, shrink the offline earnings, remove slots or take gems away (the values are held
//   to their sound ranges here; `--validate-data` reports them).
// - The daily gems depend only on the player record's stamp: they are paid at most once a day, and
//   the stamp is set only when the gems have actually been deposited.
// - Registers itself as Main::VIPPassManager when created.

#include "engine/Component.h"

#include <cstdint>
#include <functional>

class cGameplayConfiguration;

class cVIPPassManager : public Component
{
public:
    // The smallest share of a cake's tuned earning time that the eating-speed benefit leaves.
    static constexpr float MIN_EARNING_TIME_ADJUSTMENT = 0.05f;

    void Awake() override;

    // The configuration the benefits come from; none means the configuration's defaults. The game
    // manager hands over its m_Configuration.
    void SetConfiguration(const cGameplayConfiguration* configuration) { m_Configuration = configuration; }
    const cGameplayConfiguration& Configuration() const;

    // False: with the pass the game shows no interstitial adverts (rewarded videos, which the player
    // chooses to watch, are not affected).
    bool CanShowAds() const { return false; }
    // m_bSkipUpgradeTimers: decor upgrades unlock without waiting.
    bool CanSkipUpgradeTimer() const;
    // 1 - m_fVIPPass_CustomerEatingSpeedIncrease (0.5 by default): the factor on a cake's time to
    // earn, which is also how long a customer eats it. Held from MIN_EARNING_TIME_ADJUSTMENT to 1.
    float GetEarningTimeAdjustment() const;
    // 1 + m_fVIPPass_OfflineEarningsIncrease (1.2 by default): the factor on offline earnings.
    // Never below 1.
    float GetOfflineEarningsIncrease() const;
    // m_iVIPPass_NumberOfExtraSlots (never below 0): merge slots added to the XP level's.
    std::int32_t GetExtraSlots() const;

    // The daily VIP gems: when the player record allows today's reward, deposits
    // m_iVIPPass_GemsPerDay gems ("VIP daily reward"), announces them, stamps the record with now and
    // returns true; otherwise false. Nothing is paid or stamped without the record, the gems account
    // or a positive daily amount. The game manager calls it whenever TITLE_SCREEN starts.
    bool CheckForFreeGems();

    // How paid daily gems are announced: the VIP gems reward popup and the analytics resource
    // source (item type VIP, item id "VipReward", currency GEMS). Set by whoever brings those
    // screens; without one the payment is only logged.
    std::function<void(std::int32_t gems)> m_OnDailyGemsPaid;

private:
    const cGameplayConfiguration* m_Configuration = nullptr;
};
