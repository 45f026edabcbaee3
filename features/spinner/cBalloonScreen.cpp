/*
 * Fills the page's texts from the active configuration each time the page is enabled, then keeps
 * its video buttons in step with the ad cache every frame. OnEnable hides the close button and
 * OnTransitionedIn brings it back, so the two must run in that order on an opening.
 * Main::BalloonScreen is the shared pointer through which other code reaches the page.
 */
#include "features/spinner/cBalloonScreen.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/utils/cLocalization.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "interface/screens/ScreenParts.h"
#include "services/adverts/AdFrameworkInterface.h"

#include <fmt/format.h>
#include <string>

namespace
{
constexpr const char* AMOUNT_TERM = "UI/Spinner/PreMultiplier";
}

void cBalloonScreen::OnAwake()
{
    Main::BalloonScreen = this;
    const GameObject& root = *GetGameObject();
    ScreenParts::FindIfMissing(m_MysteryBoxAmountText, root, "MysteryBoxAmountText");
    ScreenParts::FindIfMissing(m_CostAmountText, root, "CostAmountText");
    ScreenParts::FindIfMissing(m_VideoWatchButton, root, "VideoWatchButton");
    ScreenParts::FindIfMissing(m_DisabledVideoButton, root, "DisabledVideoButton");
    ScreenParts::FindIfMissing(m_CloseButton, root, "CloseButton");
    ScreenParts::FindIfMissing(m_TappableBox, root, "TappableBox");
}

void cBalloonScreen::Awake()
{
    Main::BalloonScreen = this;
}

void cBalloonScreen::OnDestroy()
{
    // The pointer is cleared only while it still names this object, so a page that registered
    // later stays reachable.
    if (Main::BalloonScreen == this)
    {
        Main::BalloonScreen = nullptr;
    }
}

void cBalloonScreen::OnEnable()
{
    const cGameplayConfiguration& configuration = cGameManager::ActiveConfiguration();
    std::string amount(cLocalization::GetTranslation(AMOUNT_TERM));
    const std::string value = std::to_string(configuration.m_BalloonMysteryBoxAmount);
    // The search resumes behind the inserted number, so inserted text is not scanned again. 7 is
    // the length of "{value}".
    for (std::size_t at = amount.find("{value}"); at != std::string::npos;
         at = amount.find("{value}", at + value.size()))
    {
        amount.replace(at, 7, value);
    }
    ScreenParts::SetText(m_MysteryBoxAmountText, amount);
    ScreenParts::SetText(m_CostAmountText, fmt::format("{}", configuration.m_BalloonMysteryBoxCost));
    ScreenParts::SetActive(m_CloseButton, false);
    ScreenParts::SetActive(m_TappableBox, true);
}

void cBalloonScreen::OnTransitionedIn()
{
    ScreenParts::SetActive(m_CloseButton, true);
}

void cBalloonScreen::Update()
{
    // Asked every frame because a video can become available or be used up while the page is open.
    // Exactly one of the two buttons is active.
    const bool video = AdFrameworkInterface::HasRewardedVideoCache();
    ScreenParts::SetActive(m_VideoWatchButton, video);
    ScreenParts::SetActive(m_DisabledVideoButton, !video);
}
