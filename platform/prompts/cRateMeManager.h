#pragma once
// The rate-me prompt (Main.RateMeManager). It keeps the player's answer and the time and build of
// the last request in preferences, counts the runs of the current build, and decides with its rules
// (cRateMeRules) whether the prompt is due. The prompt has two steps: the popup
// RATE_ME_SCREEN_TITLE asks whether the player likes the game; a yes opens the rate page
// RATE_ME_SCREEN, whose buttons rate now (the store page), postpone or refuse. A new build forgets
// every earlier answer.
//
// Main thread only.

#include "core/Main.h"
#include "devtools/cDebugMenu.h"
#include "engine/Component.h"
#include "platform/prompts/cNotificationVariables.h"
#include "platform/prompts/cRateMeRules.h"

#include <cstdint>
#include <optional>
#include <string>

class cRateMeManager : public Component
{
public:
    static constexpr const char* LAST_ASKED_PREF = "RateMeLastAsked";
    static constexpr const char* VERSION_PREF = "RateMeP4Version";
    static constexpr const char* STATUS_PREF = "RateMeStatus";

    enum class eRateMeStatus : std::int32_t
    {
        NOT_ASKED = -1,
        RATED = 0,
        LATER = 1,
        DENIED = 2,
        DID_NOT_LIKE = 3,
    };

    // The enumerator's name ("NOT_ASKED").
    static const char* StatusName(eRateMeStatus status);

    std::optional<Trevalk::cRateMeRules> m_RateMeRules; // none until the first frame
    std::int32_t m_RateMeVersion = 0;
    eRateMeStatus m_Status = eRateMeStatus::NOT_ASKED;
    std::int32_t m_RateMeLastAsked = 0;
    bool m_IsAppUpdate = false;
    cNotificationVariables m_NotifVars;
    // Developer switch (on the debug menu): the next check passes at once and clears it.
    bool m_bForceRateMe = false;
    static constexpr DebugMenuField m_bForceRateMe_Debug{"Rate Me", "Force rate me"};

    // True when the prompt is due; then the request is stamped and the caller shows the popup.
    bool TryShowRateMePopupAndClearConditions();
    // The non-consuming preview (no part of the game asks it).
    bool CanShowRateMePopup() const;

    void PlayerResponse_DoRateMe();
    void PlayerResponse_Later();
    void PlayerResponse_DontRateMe();
    void PlayerResponse_DidNotLike();
    // Opens this app's store page when there is an address.
    void OpenRateMeViaURL();
    void OpenRateMeViaGameCenter() {}
    // This app's store address.
    static std::string AppInStoreURL();

    void UpdateStatus(eRateMeStatus status);
    void UpdateTimeAsked();
    void UpdateVersionAsked();
    std::int32_t GetTimeSinceLastAsked() const;

    Trevalk::cRateMeRules* GetRateMeRules() { return m_RateMeRules ? &*m_RateMeRules : nullptr; }
    eRateMeStatus GetRateMeStatus() const { return m_Status; }
    bool HasRatingBeenGiven() const { return m_Status == eRateMeStatus::RATED; }
    bool HasRatingBeenDenied() const { return m_Status == eRateMeStatus::DENIED; }
    bool IsWaitingToBeAsked() const { return m_Status == eRateMeStatus::NOT_ASKED; }
    std::int32_t GetTimeLastAsked() const { return m_RateMeLastAsked; }
    bool IsAppUpdate() const { return m_IsAppUpdate; }

    // The first frame's set-up, callable again by tests after changing the stored values.
    void SetUp();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

// Arms the rate-me prompt (the rules' additional conditions) for the welcome-back and new-tier
// popups; false when the manager or its rules are missing.
bool PassRateMeConditions();

// The player prompt after a welcome back or a new tier, and after a short absence was credited: the
// rate-me popup when it is due, else the notification-permission prompt. Nothing without both
// managers.
void OfferRateMeOrNotificationPrompt();
