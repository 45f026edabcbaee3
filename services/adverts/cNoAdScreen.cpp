/*
 * Keeps one offer's state in m_AdType: SetupPopup sets it, Update polls the advert manager each
 * frame and clears it once no fallback is pending, and OnDisable cancels a fallback that still
 * waits when the popup goes away. The advert manager holds the countdown; this component displays
 * the time left and tells the manager whether the fallback was completed. While m_AdType is NONE,
 * Update and the skip button do nothing.
 */
#include "services/adverts/cNoAdScreen.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "interface/pages/cPopupManager.h"
#include "interface/screens/ScreenParts.h"
#include "services/adverts/AdFrameworkManager.h"

#include <cmath>

namespace
{
// Doubles as the null check: after it returns true, callers use Main::AdFrameworkManager without
// testing it again.
bool FallbackPending()
{
    return Main::AdFrameworkManager != nullptr && Main::AdFrameworkManager->IsFallbackActive();
}
} // namespace

void cNoAdScreen::Awake()
{
    Main::NoAdScreen = this;
}

void cNoAdScreen::OnDestroy()
{
    // A newer instance may have taken the global in its Awake, so only this instance's own entry
    // is cleared.
    if (Main::NoAdScreen == this)
    {
        Main::NoAdScreen = nullptr;
    }
}

void cNoAdScreen::FindParts(GameObject& pageObject)
{
    m_AltDescriptionText = ScreenParts::Find<Text>(pageObject, "Message");
    m_TimerText = ScreenParts::Find<Text>(pageObject, "TimerText");
    if (m_TimerText != nullptr)
    {
        m_TimerPanel = m_TimerText->GetGameObject();
    }
}

void cNoAdScreen::SetupPopup(cVideoAdsManager::eAdType adType, const std::string& description)
{
    m_AdType = adType;
    // The timer starts hidden and Update brings it up while a fallback waits; with NONE, Update
    // returns first and it stays hidden.
    ShowTimer(false);
    if (m_AltDescriptionText != nullptr)
    {
        m_AltDescriptionText->SetText(description);
    }
}

void cNoAdScreen::ShowTimer(bool shown)
{
    // Update calls this every frame, so the panel is switched only when its state differs.
    if (m_TimerPanel != nullptr && m_TimerPanel->ActiveSelf() != shown)
    {
        m_TimerPanel->SetActive(shown);
    }
    if (m_NoTimerPanel != nullptr && m_NoTimerPanel->ActiveSelf() == shown)
    {
        m_NoTimerPanel->SetActive(!shown);
    }
}

void cNoAdScreen::Update()
{
    if (m_AdType == cVideoAdsManager::eAdType::NONE)
    {
        return;
    }
    if (!FallbackPending())
    {
        // The fallback has been paid (its wait is over): the offer is done.
        m_AdType = cVideoAdsManager::eAdType::NONE;
        if (Main::PopupManager != nullptr &&
            Main::PopupManager->IsPopupShown(cPopupManager::ePopup::NO_AD_POPUP))
        {
            Main::PopupManager->HidePopup(cPopupManager::ePopup::NO_AD_POPUP, true);
        }
        return;
    }
    m_fTime = Main::AdFrameworkManager->FallbackTimeLeft();
    ShowTimer(true);
    if (m_TimerText != nullptr)
    {
        // Rounded up, so 4.2 seconds left reads "5 s" and zero shows only when no time is left.
        m_TimerText->SetText(std::to_string(static_cast<int>(std::ceil(m_fTime))) + " s");
    }
}

void cNoAdScreen::OnDisable()
{
    // Closed while its fallback still waits: the offer ends unpaid.
    if (m_AdType != cVideoAdsManager::eAdType::NONE && FallbackPending())
    {
        Log::Info("cNoAdScreen: the fallback offer was closed before its wait was over");
        Main::AdFrameworkManager->CompleteFallback(false);
    }
    m_AdType = cVideoAdsManager::eAdType::NONE;
}

void cNoAdScreen::AttemptToGiveReward()
{
    Log::Info("cNoAdScreen.AttemptToGiveReward");
    if (m_AdType == cVideoAdsManager::eAdType::NONE || !FallbackPending())
    {
        return;
    }
    GiveReward();
}

void cNoAdScreen::GiveReward()
{
    // Only a free skip is taken here: the offer's wait pays the rest.
    if (Main::AdFrameworkManager != nullptr && Main::AdFrameworkManager->FallbackSkipCost() == 0)
    {
        Main::AdFrameworkManager->CompleteFallback(true);
    }
}
