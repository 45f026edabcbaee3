#pragma once
// The one income multiplier (Main.BonusManager): the board, the tables, the labels and the boosts
// all read it. It is made of four shares, each chosen by the caller:
//   upgrades     1 + the owned decor's EARNINGS effect (else 1);
//   allSlots     + m_AllSlotsFullMultiplier while every table that is on holds a cake;
//   premium      + m_PremiumCustomerMultiplier while the VIP customer is served;
//   bonusIncome  the super bonus, else the bonus income: added (m_bBonusIncomeAdditveMultiplier) or
//                max(m, 1) x its multiplier.
// With the defaults a full restaurant gives 1.1, and with bonus income running 2.2.
//
// Rules:
// - Every frame the watch lets the player record expire the bonuses, and raises
//   cEventManager::OnBonusMultiplierChanged when the multiplier changed or a bonus started or
//   ended; the first frame raises it once.
// - Without the table manager, the VIP manager or the record, their share is simply absent.
// The class holds no bonus income page and no boosts.

#include "engine/Component.h"

class cGameplayConfiguration;

class cBonusManager : public Component
{
public:
    bool m_bHasBonus = false;
    bool m_bHasSuperBonus = false;
    bool m_bHasSeenCTA = true;
    float m_fMultiplyBonus = 1.0f;

    // Tuning; none means the game manager's configuration (or the defaults).
    const cGameplayConfiguration* m_Configuration = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    float GetMultiplyBonus(bool upgrades, bool allSlots, bool premiumCustomers, bool bonusIncome) const;
    // One frame of the watch (Update calls it).
    void Watch();

private:
    const cGameplayConfiguration& Configuration() const;
    // GetMultiplyBonus with the bonus income's state already read (super, bonus).
    float MultiplyBonus(bool upgrades, bool allSlots, bool premiumCustomers, bool super, bool bonus) const;
};
