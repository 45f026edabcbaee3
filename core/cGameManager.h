#pragma once
// The top screen state machine (Main.GameManager): which full screen the player is on. It starts
// the game on the title screen, switches the bottom-bar screens by showing and hiding their pages,
// runs a timed transition state, receives every page transition from the page system and runs the
// per-page hooks, credits the starting coins once, counts sessions, handles deep links and the back
// key, and holds the gameplay configuration every part reads as m_Configuration.
//
// Rules:
// - Only StartState changes the screen state; the states 6 to 13 are the bottom-bar states, each
//   with its page; pages other than those (popups, rewards) never change the state.
// - Each page hook first runs the work of its page, then raises its static event with the page.

#include "core/Interfaces.h"
#include "core/cABTestingOverrides.h"
#include "core/cEvent.h"
#include "core/cGameplayConfiguration.h"
#include "engine/Component.h"
#include "interface/pages/cPage.h"

#include <cstdint>
#include <string>

class cGameManager : public Component, public ITweakable
{
public:
    enum class eState : std::int32_t
    {
        LOADING = 0,
        FREE_SLOT_1 = 1,
        FREE_SLOT_2 = 2,
        ADS_SHOW_INTERSTITIAL_THEN_CARRY_ON = 3,
        TRANSITION = 4,
        TITLE_SCREEN = 5,
        STORE_SCREEN = 6,
        MISSION_SCREEN = 7,
        GEM_STORE_SCREEN = 8,
        SETTINGS_SCREEN = 9,
        PROFILE_SCREEN = 10,
        BONUS_INCOME = 11,
        BALLOON_SCREEN = 12,
        SPINNER_SCREEN = 13,
        NONE = 14,
    };

    // The enumerator name of a state ("TITLE_SCREEN"), or "?" outside the table.
    static const char* StateName(eState state);

    enum class eCleanup : std::int32_t
    {
        DONE = 0,
        UNLOAD_RESOURCES = 1,
        GC_CLEANUP = 2,
    };

    eState m_State = eState::LOADING;
    eState m_LastBottomBarScreenShown = eState::NONE;
    float m_TransitionTime = 1.0f;
    float m_TransitionTimer = 0.0f;
    eState m_TransitionToState = eState::NONE;
    eState m_TransitionFromState = eState::NONE;
    eCleanup m_Cleanup = eCleanup::DONE;
    bool m_FrameRateCounter = false;
    // True: a cake on a table pays its whole earning when placed; false: over the eating time.
    bool m_EarnWhenItemPlaced = true;
    cGameplayConfiguration m_Configuration;
    // The configuration a part plays with: the one it was given (tests), else the game manager's,
    // else the defaults (no game manager yet).
    static const cGameplayConfiguration& ActiveConfiguration(const cGameplayConfiguration* given = nullptr);
    cABTestingOverrides m_ABTestingOverrides;

    // The starting gem amount of the remote tuning (used until the tweakables manager gives one).
    std::int32_t m_nInitialGems = 5;

    inline static cEvent<> OnMainScreenChanged;

    // Raised by the hooks below, each with the page whose transition it reports. The in-started
    // event is raised on every ShowPage of a registered page, also when it was already shown.
    inline static cEvent<cPage::ePage> OnPageTransitionInStarted;
    inline static cEvent<cPage::ePage> OnPageTransitionInFinished;
    inline static cEvent<cPage::ePage> OnPageTransitionOutStarted;
    inline static cEvent<cPage::ePage> OnPageTransitionOutFinished;

    // The page system's reports.
    void PageTransitionInStarted(cPage::ePage page);
    void PageTransitionInEnded(cPage::ePage page);
    void PageTransitionOutStarted(cPage::ePage page);
    void PageTransitionOutEnded(cPage::ePage page);

    // Enters a state: hides the last bottom-bar page, then shows the new state's page.
    void StartState(eState newState, bool bAfterAds = false);
    // The per-frame decor upgrade check of the shop floor and the shop (cUpgradeManager.CheckUpgradeReached).
    void CheckUpgradeReached();
    // Covers the screen with the transition page for m_TransitionTime, then starts nextState.
    void TransitionToState(eState nextState);
    // Starts the asynchronous clean-up the transition waits for.
    void Cleanup();
    void StartStateBeforeAds(const std::string& adsLocation, eState nextState);
    void SetLastScreenShown(eState state);
    bool CanShowGemStore() const;
    bool ShouldShowAdverts() const { return false; }
    bool TryShowInterstitial(const std::string& /*location*/) { return false; }
    // Shows a deep link's text in a native alert; always false.
    bool HandleDeepLink(const std::string& link);

    // ITweakable
    void RegisterForTweakablesUpdate() override;
    void UpdateTweakables() override;

    // True while the game manager's own state change runs (every button press is ignored then).
    bool IsTransitioning() const { return m_TransitionTimer > 0.0f; }
    // True in TITLE_SCREEN with no popup current, no page moving and none of the pages that cover
    // the game view (gem store, rate-me, banner) active.
    bool IsOnTitleScreen() const;

    // The bottom-bar switch (nothing when the state is already on), the state after an advert
    // chance, and the gem store.
    void BottomBarButtonPressed(eState goToState);
    void StartStateAfterAds(const std::string& adsLocation, eState followOnState);
    void ShowGemStore();
    void HideGemStore();

    // Drops every handler of the four page events (tests, restart).
    static void ResetEvents();
    // The page of a bottom-bar state.
    static cPage::ePage PageOf(eState state);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Asks the advert manager for the "InGame" banner (at start and on every return to the title screen).
    void ShowInGameBanner();
    static bool IsBottomBarState(eState state);
    void OnBackButtonPressed();
    void OnHandleDeepLink(const std::string& link);
};
