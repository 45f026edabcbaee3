/*
 * Mirrors one currency's balance text in a label and plays a short animation on each change. The
 * balance event sets the text and starts a countdown; Update runs it down, returns the animator to
 * idle and lets the frame steps sleep until the next change.
 */
#include "core/currency/cCurrencyCountDisplay.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"

cCurrencyCountDisplay::cCurrencyCountDisplay()
    : m_iJiggleHash(Animator::StringToHash("Jiggle")), m_iIdleHash(Animator::StringToHash("Idle"))
{
}

void cCurrencyCountDisplay::Awake()
{
    m_Animator = GetGameObject()->GetComponent<Animator>();
    cEventManager::OnCurrencyChanged.Add(this, &cCurrencyCountDisplay::OnCurrencyChanged);
}

void cCurrencyCountDisplay::OnEnable()
{
    if (m_Text != nullptr && Main::CurrencyManager != nullptr)
    {
        m_Text->SetText(Main::CurrencyManager->GetCurrencyText(m_Currency));
    }
}

void cCurrencyCountDisplay::Update()
{
    if (m_fTimer <= 0.0f)
    {
        SleepFrameSteps(); // until the next jiggle
        return;
    }
    m_fTimer -= Time::DeltaTime();
    if (m_fTimer <= 0.0f)
    {
        m_fTimer = 0.0f;
        SetJiggle(false);
    }
}

void cCurrencyCountDisplay::OnDestroy()
{
    cEventManager::OnCurrencyChanged.Remove(this, &cCurrencyCountDisplay::OnCurrencyChanged);
}

void cCurrencyCountDisplay::SetJiggle(bool jiggle)
{
    if (m_Animator == nullptr)
    {
        return;
    }
    // The opposite trigger is cleared first, so that an Idle still pending from the last jiggle
    // cannot end the new one early.
    m_Animator->ResetTrigger(jiggle ? m_iIdleHash : m_iJiggleHash);
    m_Animator->SetTrigger(jiggle ? m_iJiggleHash : m_iIdleHash);
    if (jiggle)
    {
        // A change during a jiggle restarts the full length instead of adding to it: with 0.2
        // seconds left, the timer goes back to the default 0.5.
        m_fTimer = m_iJiggleLength;
        WakeFrameSteps();
    }
}

void cCurrencyCountDisplay::OnCurrencyChanged(cCurrencyManager::eCurrencies currency, const std::string& text)
{
    if (m_Text == nullptr || currency != m_Currency)
    {
        return;
    }
    m_Text->SetText(text);
    SetJiggle(true);
}
