/*
 * Decides when to ask the player for a rating and remembers the answer. Awake loads the
 * thresholds, then Start restores the status, the time of the last offer and the build number from
 * Prefs and hooks the offer function into the currency manager. When that hook is called, the
 * rating prompt is tried first and the notification prompt gets its turn if the rating is not due.
 * The PlayerResponse methods store the status that steers the next decision.
 */
#include "platform/prompts/cRateMeManager.h"

#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Clock.h"
#include "engine/EnumNames.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "interface/pages/ButtonCalls.h"
#include "interface/pages/cPopupManager.h"
#include "platform/prompts/cUserNotificationManager.h"
#include "platform/runtime/PlintharManager.h"

namespace
{
using eRateMeStatus = cRateMeManager::eRateMeStatus;
using Plinthar::Base::Runtime::PlintharManager;

constexpr EnumName<eRateMeStatus> STATUS_NAMES[] = {
    {eRateMeStatus::NOT_ASKED, "NOT_ASKED"},
    {eRateMeStatus::RATED, "RATED"},
    {eRateMeStatus::LATER, "LATER"},
    {eRateMeStatus::DENIED, "DENIED"},
    {eRateMeStatus::DID_NOT_LIKE, "DID_NOT_LIKE"},
};

// Numbers outside 0 to 3, such as the -1 that SetUp passes as a fallback, read as NOT_ASKED.
eRateMeStatus StatusFrom(std::int32_t value)
{
    return value >= 0 && value <= 3 ? static_cast<eRateMeStatus>(value) : eRateMeStatus::NOT_ASKED;
}

std::int32_t NowSeconds()
{
    return static_cast<std::int32_t>(Clock::UnixSeconds());
}
} // namespace

const char* cRateMeManager::StatusName(eRateMeStatus status)
{
    return EnumNames::Name(STATUS_NAMES, status, "?");
}

void cRateMeManager::Awake()
{
    Main::RateMeManager = this;
    m_NotifVars = cNotificationVariables::Load();
}

void cRateMeManager::Start()
{
    SetUp();
    if (Main::CurrencyManager != nullptr)
    {
        // The hook is a free function that looks up both managers at each call, so it holds no
        // pointer to this object.
        Main::CurrencyManager->m_OfferPromptAfterCredit = OfferRateMeOrNotificationPrompt;
    }
    SetEnabled(false); // nothing to do per frame
}

void cRateMeManager::OnDestroy()
{
    // Another manager may have registered since, and its pointer must survive.
    if (Main::RateMeManager == this)
    {
        Main::RateMeManager = nullptr;
    }
    if (Main::CurrencyManager != nullptr)
    {
        Main::CurrencyManager->m_OfferPromptAfterCredit = nullptr;
    }
}

void cRateMeManager::SetUp()
{
    m_RateMeRules.emplace();
    // One day in seconds, the unit GetTimeSinceLastAsked returns.
    m_RateMeRules->m_TimeBetwenRequests = 86400;
    m_RateMeRules->m_DontShowBeforePlaySessions = m_NotifVars.m_nRateMeMinimumSession;

    if (!Prefs::HasKey(LAST_ASKED_PREF))
    {
        Prefs::SetInt(LAST_ASKED_PREF, 0);
    }
    m_RateMeLastAsked = Prefs::GetInt(LAST_ASKED_PREF, 0);
    const std::int32_t build = PlintharManager::P4Version();
    if (!Prefs::HasKey(VERSION_PREF))
    {
        // A first run stores the current build, so the comparison below finds no difference and a
        // new install does not count as an update.
        Prefs::SetInt(VERSION_PREF, build);
    }
    m_RateMeVersion = Prefs::GetInt(VERSION_PREF, build);
    if (!Prefs::HasKey(STATUS_PREF))
    {
        UpdateStatus(eRateMeStatus::NOT_ASKED);
    }
    m_Status = StatusFrom(Prefs::GetInt(STATUS_PREF, -1));

    m_IsAppUpdate = false;
    if (build != m_RateMeVersion)
    {
        // A new build forgets every earlier answer, a rating included.
        m_IsAppUpdate = true;
        UpdateStatus(eRateMeStatus::NOT_ASKED);
        m_RateMeLastAsked = 0;
        Prefs::SetInt(LAST_ASKED_PREF, 0);
        m_RateMeRules->OnVersionUpgraded();
        // Storing the new build makes the reset happen once: at the next start the numbers match.
        // m_IsAppUpdate stays set for the rest of this run.
        UpdateVersionAsked();
    }
    m_RateMeRules->SetupRules();
}

// Opens nothing itself: true tells the caller to show the prompt, and the offer is already
// recorded by then. RATED and DENIED match no branch, so they block the prompt until a new build
// resets the status or it is forced.
bool cRateMeManager::TryShowRateMePopupAndClearConditions()
{
    if (!m_RateMeRules)
    {
        return false;
    }
    bool due = false;
    if (m_bForceRateMe)
    {
        // Forcing works for one call and skips both the status and the rules.
        m_bForceRateMe = false;
        due = true;
    }
    else if (m_Status == eRateMeStatus::NOT_ASKED ||
             (m_Status == eRateMeStatus::DID_NOT_LIKE && m_IsAppUpdate))
    {
        due = m_RateMeRules->PassRulesForFirstRequest();
    }
    else if (m_Status == eRateMeStatus::LATER)
    {
        due = m_RateMeRules->PassRulesForReRequest(GetTimeSinceLastAsked());
    }
    if (!due)
    {
        return false;
    }
    // Taken at the offer, so after LATER the wait runs from when the prompt was due, not from the
    // answer.
    UpdateTimeAsked();
    UpdateVersionAsked();
    if (cSaveDataPlayer* player = Main::SaveDataPlayer())
    {
        player->SetLastNotificationPermissionRequestTier(player->GetHighestMergeItemLevel());
    }
    return true;
}

// A query beside TryShowRateMePopupAndClearConditions: it records no offer and ignores the force
// flag. It also accepts DID_NOT_LIKE without a new build, which the other method requires.
bool cRateMeManager::CanShowRateMePopup() const
{
    if (!m_RateMeRules)
    {
        return false;
    }
    switch (m_Status)
    {
    case eRateMeStatus::LATER:
        return m_RateMeRules->HasPassedRulesForReRequest(GetTimeSinceLastAsked());
    case eRateMeStatus::NOT_ASKED:
    case eRateMeStatus::DID_NOT_LIKE:
        return m_RateMeRules->HasPassedRulesForFirstRequest();
    default:
        return false;
    }
}

void cRateMeManager::PlayerResponse_DoRateMe()
{
    Log::Info("cRateMeManager.PlayerResponse_DoRateMe: RATED");
    // Stored before the store page opens; RATED means the player agreed to rate, as no result
    // comes back from the store.
    UpdateStatus(eRateMeStatus::RATED);
    // Android has no system review dialog, so the store page opens.
    OpenRateMeViaURL();
}

void cRateMeManager::PlayerResponse_Later()
{
    Log::Info("cRateMeManager.PlayerResponse_Later: LATER");
    UpdateStatus(eRateMeStatus::LATER);
}

void cRateMeManager::PlayerResponse_DontRateMe()
{
    Log::Info("cRateMeManager.PlayerResponse_DontRateMe: DENIED");
    UpdateStatus(eRateMeStatus::DENIED);
}

void cRateMeManager::PlayerResponse_DidNotLike()
{
    Log::Info("cRateMeManager.PlayerResponse_DidNotLike: DID_NOT_LIKE");
    UpdateStatus(eRateMeStatus::DID_NOT_LIKE);
}

void cRateMeManager::OpenRateMeViaURL()
{
    const std::string url = AppInStoreURL();
    if (!url.empty())
    {
        ButtonCalls::OpenUrl(url);
    }
}

std::string cRateMeManager::AppInStoreURL()
{
    const std::string& identifier = PlintharManager::AppIdentifier();
    // Without an identifier there is no page to point at, and the empty text makes
    // OpenRateMeViaURL do nothing.
    return identifier.empty() ? std::string() : "market://details?id=" + identifier;
}

// Status changes go through here to keep the field and its stored copy equal.
void cRateMeManager::UpdateStatus(eRateMeStatus status)
{
    m_Status = status;
    Prefs::SetInt(STATUS_PREF, static_cast<std::int32_t>(status));
}

void cRateMeManager::UpdateTimeAsked()
{
    m_RateMeLastAsked = NowSeconds();
    Prefs::SetInt(LAST_ASKED_PREF, m_RateMeLastAsked);
}

void cRateMeManager::UpdateVersionAsked()
{
    m_RateMeVersion = PlintharManager::P4Version();
    Prefs::SetInt(VERSION_PREF, m_RateMeVersion);
}

std::int32_t cRateMeManager::GetTimeSinceLastAsked() const
{
    // After a reset the stored time is 0, so the result is the whole Unix time, far longer than
    // the one-day wait.
    return static_cast<std::int32_t>(Clock::UnixSeconds() - m_RateMeLastAsked);
}

bool PassRateMeConditions()
{
    cRateMeManager* manager = Main::RateMeManager;
    Trevalk::cRateMeRules* rules = manager != nullptr ? manager->GetRateMeRules() : nullptr;
    if (rules == nullptr)
    {
        return false;
    }
    // Sets one condition and shows nothing; the returned true means that the rules existed, not
    // that the prompt is due.
    rules->SetHasPassedAdditionalConditions(true);
    return true;
}

void OfferRateMeOrNotificationPrompt()
{
    cRateMeManager* rateMe = Main::RateMeManager;
    cUserNotificationManager* notifications = Main::UserNotificationManager;
    // Both managers are needed even when the rating prompt alone would be shown.
    if (rateMe == nullptr || notifications == nullptr)
    {
        return;
    }
    if (rateMe->TryShowRateMePopupAndClearConditions())
    {
        if (Main::PopupManager != nullptr)
        {
            Main::PopupManager->TryShowPopup(cPopupManager::ePopup::RATE_ME_SCREEN_TITLE, true, false);
        }
        // One call offers at most one prompt. A due rating ends it here even if there is no popup
        // manager to show it.
        return;
    }
    notifications->ShowLocalNotificationRequestPopup();
}
