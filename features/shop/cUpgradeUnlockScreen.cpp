/*
 * Presents one level's timed unlock and passes the player's choices on to that level. Show stores
 * the level and requests the popup, OnEnable fills the page, and Update redraws the countdown from
 * then on. The time itself lives in the level: this code reads it with GetTimeRemaining and
 * changes it only through SetState, Purchased and VideoWatched. m_Upgrade and m_NextUpgrade are
 * borrowed pointers, so both levels must stay alive as long as the page may use them.
 */
#include "features/shop/cUpgradeUnlockScreen.h"

#include "core/Main.h"
#include "core/currency/cCurrencyDealer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "features/shop/RewardedVideos.h"
#include "features/upgrades/cUpgradeLevelData.h"
#include "interface/pages/cPopupManager.h"
#include "interface/screens/ScreenParts.h"
#include "services/analytics/cAnalyticsManager.h"

#include <cmath>
#include <fmt/format.h>

namespace
{
using eAdType = cVideoAdsManager::eAdType;
using ePopup = cPopupManager::ePopup;

constexpr const char* TERM_LIKES_REACHED = "UI/Upgrades/ReachedLikes";
constexpr const char* SKIP_REASON = "Skip upgrade timer";
constexpr double SECONDS_PER_HOUR = 3600.0;
} // namespace

std::string cUpgradeUnlockScreen::TimerText(double secondsRemaining)
{
    // Written as a negated test so that NaN ends here as well, together with zero and negative
    // times.
    if (!(secondsRemaining > 0.0))
    {
        return "00:00:00";
    }
    // The cap comes before the cast because converting a double too large for long long is
    // undefined. Fractions are dropped: 59.9 becomes 59 and reads "00:00:59".
    const auto total = static_cast<long long>(std::floor(std::min(secondsRemaining, 1.0e12)));
    // Whole days fall away: 90061 seconds are 25 hours, 1 minute and 1 second, and read
    // "01:01:01".
    const long long hours = (total / 3600) % 24;
    const long long minutes = (total / 60) % 60;
    const long long seconds = total % 60;
    return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
}

void cUpgradeUnlockScreen::Show(cUpgradeLevelData& upgrade, cUpgradeLevelData* next)
{
    // Stored before the popup is requested, because OnEnable reads both and returns at once when
    // there is no level.
    m_Upgrade = &upgrade;
    m_NextUpgrade = next;
    // The level leaves the shop now, even while the popup waits in the queue.
    upgrade.SetState(cUpgradeManager::eState::UNLOCKING);
    if (Main::PopupManager != nullptr)
    {
        Main::PopupManager->TryShowPopup(ePopup::UPGRADE_UNLOCKED, true, true);
    }
}

void cUpgradeUnlockScreen::OnTransitionedIn()
{
    ScreenParts::SetActive(m_CloseButton, true);
    cAnalyticsManager* analytics = cAnalyticsManager::Current();
    if (analytics != nullptr && m_Upgrade != nullptr)
    {
        // Sent once the page is in, so a level whose popup still waits in the queue has not been
        // reported yet.
        analytics->BakeryUpgrade(*m_Upgrade);
    }
}

void cUpgradeUnlockScreen::Buy()
{
    if (m_Upgrade == nullptr || Main::Gems == nullptr)
    {
        return;
    }
    // Payment comes first: a failed draw returns before the event and before Purchased, so nothing
    // is reported or finished unpaid.
    if (!Main::Gems->Draw(m_Upgrade->m_SkipCost, SKIP_REASON, true))
    {
        return;
    }
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        // The name is requested in English whatever language the player uses, so that one level is
        // reported under one name.
        analytics->CustomResourceEvent(cAnalyticsManager::eFlowType::SINK,
                                       cAnalyticsManager::eCustomResourceItemType::BAKERY_UPGRADE,
                                       m_Upgrade->GetLocalizedName("English"), m_Upgrade->m_SkipCost,
                                       cAnalyticsManager::eCustomResourceCurrency::GEMS);
    }
    m_Upgrade->Purchased();
    // Redraws right away instead of showing the old countdown until the next Update.
    RefreshTimer();
}

void cUpgradeUnlockScreen::WatchVideo()
{
    if (Main::VideoAdsManager != nullptr)
    {
        // Only a request: the timer is not shortened here but in OnVideoAdWatchedSuccessfully,
        // after the video has paid out.
        Main::VideoAdsManager->AttemptToWatchVideo(eAdType::UPGRADE_TIMER, cGameManager::eState::NONE,
                                                   cPage::ePage::NOT_SET);
    }
}

void cUpgradeUnlockScreen::OnVideoAdWatchedSuccessfully()
{
    if (m_Upgrade == nullptr)
    {
        return;
    }
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        // The price is one video, so the amount is 1 in ADS where Buy reports the skip cost in
        // GEMS.
        analytics->CustomResourceEvent(
            cAnalyticsManager::eFlowType::SINK, cAnalyticsManager::eCustomResourceItemType::BAKERY_UPGRADE,
            m_Upgrade->GetLocalizedName("English"), 1, cAnalyticsManager::eCustomResourceCurrency::ADS);
    }
    // No redraw is needed here, since Update calls RefreshTimer on the next frame.
    m_Upgrade->VideoWatched();
}

// Works everything out afresh from the level and keeps no counter of its own, so it may be called
// at any moment and as often as needed.
void cUpgradeUnlockScreen::RefreshTimer()
{
    if (m_Upgrade == nullptr)
    {
        return;
    }
    const double remaining = m_Upgrade->GetTimeRemaining();
    ScreenParts::SetText(m_TimeRemaining, TimerText(remaining));
    // Converted because the level's m_VideoTimeReduction is compared in hours: 5400 seconds left
    // are 1.5 hours, and with a reduction of 2 one video covers the rest, so the text reads
    // "SKIP".
    const double hours = remaining / SECONDS_PER_HOUR;
    ScreenParts::SetText(
        m_SkipDuration,
        hours < m_Upgrade->m_VideoTimeReduction
            ? std::string("SKIP")
            : fmt::format("-{}hrs", static_cast<long long>(std::floor(std::min(hours, 1.0e9)))));
    // Asked on each refresh, so the two buttons swap in either direction when availability changes
    // while the page is open.
    const bool video = CanShowRewardedVideo(eAdType::UPGRADE_TIMER);
    ScreenParts::SetActive(m_VideoButton, video);
    ScreenParts::SetActive(m_DisabledVideoButton, !video);
}

// Pointers that are already set are kept, which lets both OnAwake and Awake call this.
void cUpgradeUnlockScreen::FindParts()
{
    const GameObject& root = *GetGameObject();
    ScreenParts::FindIfMissing(m_UpgradeName, root, "UpgradeName");
    ScreenParts::FindIfMissing(m_Description, root, "Description");
    ScreenParts::FindIfMissing(m_Icon, root, "Icon");
    ScreenParts::FindIfMissing(m_NextIcon, root, "NextIcon");
    ScreenParts::FindIfMissing(m_TimeRemaining, root, "TimeRemaining");
    ScreenParts::FindIfMissing(m_GemCost, root, "GemCost");
    ScreenParts::FindIfMissing(m_SkipDuration, root, "SkipDuration");
    ScreenParts::FindIfMissing(m_LikesReachedText, root, "LikesReached");
    if (m_CloseButton == nullptr)
    {
        m_CloseButton = root.FindChild("CloseButton");
    }
    if (m_VideoButton == nullptr)
    {
        m_VideoButton = root.FindChild("VideoButton");
    }
    if (m_DisabledVideoButton == nullptr)
    {
        m_DisabledVideoButton = root.FindChild("DisabledVideoButton");
    }
    if (m_GemButton == nullptr)
    {
        m_GemButton = root.FindChild("GemButton");
    }
}

void cUpgradeUnlockScreen::OnAwake()
{
    Main::UpgradeUnlockScreen = this;
    FindParts();
}

void cUpgradeUnlockScreen::Awake()
{
    Main::UpgradeUnlockScreen = this;
    FindParts();
}

void cUpgradeUnlockScreen::OnEnable()
{
    if (m_Upgrade == nullptr)
    {
        return;
    }
    m_Upgrade->SetState(cUpgradeManager::eState::UNLOCKING);
    ScreenParts::SetText(m_UpgradeName, m_Upgrade->GetLocalizedName());
    ScreenParts::ShowSprite(m_Icon, m_Upgrade->m_Icon);
    // The icon is switched explicitly both ways, because an earlier opening for a last level may
    // have left it hidden.
    if (m_NextUpgrade != nullptr)
    {
        ScreenParts::SetActive(m_NextIcon, true);
        ScreenParts::ShowSprite(m_NextIcon, m_NextUpgrade->m_Icon);
    }
    else
    {
        ScreenParts::SetActive(m_NextIcon, false);
    }
    ScreenParts::SetText(m_GemCost, std::to_string(m_Upgrade->m_SkipCost));
    const std::string description = m_Upgrade->GetLocalizedDescription();
    // An empty description leaves the text object with what it already held.
    if (!description.empty())
    {
        ScreenParts::SetText(m_Description, description);
    }
    // The amount shown is the level's m_Price, which is separate from the m_SkipCost charged by
    // Buy.
    ScreenParts::SetText(m_LikesReachedText,
                         ScreenParts::FormatTerm(TERM_LIKES_REACHED, m_Upgrade->m_Price.GenerateText(true)));
    // Stays hidden until OnTransitionedIn, so the page cannot be closed by this button while it is
    // still sliding in.
    ScreenParts::SetActive(m_CloseButton, false);
    // Fills the countdown and the video buttons now, so the page does not open with values from an
    // earlier level.
    RefreshTimer();
}

void cUpgradeUnlockScreen::Update()
{
    RefreshTimer();
}

void cUpgradeUnlockScreen::OnDestroy()
{
    // Clears the shared pointer only if it still points here; another instance may have replaced
    // it.
    if (Main::UpgradeUnlockScreen == this)
    {
        Main::UpgradeUnlockScreen = nullptr;
    }
}
