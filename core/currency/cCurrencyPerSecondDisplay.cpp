/*
 * Keeps a label showing the shop's current coin income. The slot, bonus and tapping events, and a
 * timed re-read in Update, all lead to UpdateText, which takes the figure from ReadRate, remembers
 * it in m_ShownRate and writes it to the text and its shadow. The tapping handlers switch
 * m_bTapping, which makes ReadRate scale the income while a spell lasts.
 */
#include "core/currency/cCurrencyPerSecondDisplay.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/currency/cCurrencyManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace
{
// The factor that shows a tapping spell on the label: the configured visual multiplier × (1 + the
// decor's tapping effect).
float TappingFactor(const cCurrencyManager::cIncomeReadings& income)
{
    static const cGameplayConfiguration defaults;
    const cGameplayConfiguration& configuration =
        Main::GameManager != nullptr ? Main::GameManager->m_Configuration : defaults;
    const float effect = income.m_TappingEffect ? income.m_TappingEffect() : 0.0f;
    const float factor = configuration.m_TappingIncomeVisualMultiplier * (1.0f + effect);
    // A multiplier of 2 with an effect of 0.5 gives 2 × 1.5 = 3. A zero, negative, infinite or NaN
    // product falls back to 1, so the label then shows the unscaled rate.
    return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}
} // namespace

void cCurrencyPerSecondDisplay::Awake()
{
    // The first label to wake takes the global slot; a later one leaves it alone but still
    // subscribes below.
    if (Main::TopBarCoinsPerSecond == nullptr)
    {
        Main::TopBarCoinsPerSecond = this;
    }
    m_Animator = GetGameObject()->GetComponent<Animator>();
    cEventManager::OnEarningSlotChanged.Add(this, &cCurrencyPerSecondDisplay::UpdateText);
    cEventManager::OnBonusMultiplierChanged.Add(this, &cCurrencyPerSecondDisplay::UpdateText);
    cEventManager::OnStartedTapping.Add(this, &cCurrencyPerSecondDisplay::OnStartedTapping);
    cEventManager::OnFinishedTapping.Add(this, &cCurrencyPerSecondDisplay::OnFinishedTapping);
}

void cCurrencyPerSecondDisplay::OnEnable()
{
    UpdateText();
}

void cCurrencyPerSecondDisplay::OnDestroy()
{
    // Mirrors the subscriptions made in Awake, so that no event calls into a destroyed label.
    cEventManager::OnEarningSlotChanged.Remove(this, &cCurrencyPerSecondDisplay::UpdateText);
    cEventManager::OnBonusMultiplierChanged.Remove(this, &cCurrencyPerSecondDisplay::UpdateText);
    cEventManager::OnStartedTapping.Remove(this, &cCurrencyPerSecondDisplay::OnStartedTapping);
    cEventManager::OnFinishedTapping.Remove(this, &cCurrencyPerSecondDisplay::OnFinishedTapping);
}

cCurrencyTier cCurrencyPerSecondDisplay::ReadRate() const
{
    cCurrencyTier rate;
    if (const cCurrencyManager* currencies = Main::CurrencyManager)
    {
        const cCurrencyManager::cIncomeReadings& income = currencies->m_Income;
        if (income.m_EarnPerSecond)
        {
            rate = income.m_EarnPerSecond(true, true);
        }
        if (m_bTapping)
        {
            rate = rate * TappingFactor(income);
        }
    }
    return rate;
}

void cCurrencyPerSecondDisplay::Update()
{
    m_fRecheckTimer -= Time::DeltaTime();
    if (m_fRecheckTimer > 0.0f)
    {
        return;
    }
    // Restarts from the full interval without carrying over the overshoot, so one long frame
    // causes a single re-read.
    m_fRecheckTimer = RECHECK_SECONDS;
    const cCurrencyTier rate = ReadRate();
    if (rate < m_ShownRate || rate > m_ShownRate)
    {
        UpdateText();
    }
}

void cCurrencyPerSecondDisplay::UpdateText()
{
    if (m_Text == nullptr)
    {
        return;
    }
    const cCurrencyTier rate = ReadRate();
    // Stored with each redraw, because Update compares against it to skip redrawing an unchanged
    // rate.
    m_ShownRate = rate;
    const cCurrencyManager* currencies = Main::CurrencyManager;
    // The reading is tested before the call because calling an empty std::function throws; an
    // unset one counts as not all occupied.
    const bool allOccupied = currencies != nullptr && currencies->m_Income.m_AreAllSlotsOccupied &&
                             currencies->m_Income.m_AreAllSlotsOccupied();
    const std::string text = rate.GenerateText(true);
    m_Text->SetText(text);
    if (m_ShadowText != nullptr)
    {
        m_ShadowText->SetText(text);
    }
    m_Text->m_Color = allOccupied ? m_HighlightColour : m_StandardColor;
}

void cCurrencyPerSecondDisplay::OnStartedTapping()
{
    // Must change before UpdateText runs, since ReadRate picks the scaling from this flag.
    m_bTapping = true;
    if (m_Animator != nullptr)
    {
        m_Animator->SetTrigger("Jiggle");
    }
    UpdateText();
}

void cCurrencyPerSecondDisplay::OnFinishedTapping()
{
    m_bTapping = false;
    if (m_Animator != nullptr)
    {
        m_Animator->SetTrigger("Idle");
    }
    UpdateText();
}
