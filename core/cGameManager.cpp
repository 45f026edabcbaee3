/*
 * Moves the game between its full screens and ties page transitions to the work that follows them.
 * Awake publishes the object and loads the configuration, Start enters the title screen, and
 * screen changes then go through StartState, which sets m_State, swaps the bottom-bar pages and
 * records the screen shown. A timed change parks the state in TRANSITION until Update finds both
 * the timer and the clean-up done. The page system calls the four PageTransition methods, which
 * advance tutorials, screens and prompts and raise the static page events. Managers reached
 * through Main may be null and are tested before use.
 */
#include "core/cGameManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cTweakablesManager.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/currency/cCurrencyManager.h"
#include "core/currency/cCurrencyTier.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "engine/Application.h"
#include "engine/EnumNames.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "features/badges/cCTAManager.h"
#include "features/cVIPPassManager.h"
#include "features/chef/cChefManager.h"
#include "features/shop/cUpgradeUnlockScreen.h"
#include "features/spinner/cBalloonScreen.h"
#include "features/spinner/cSpinnerScreen.h"
#include "features/tutorial/cFTUEManager.h"
#include "features/upgrades/cUpgradeManager.h"
#include "interface/audio/cAudioManager.h"
#include "interface/pages/cPopupManager.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/cNewTierScreen.h"
#include "interface/screens/cPopupShowing.h"
#include "platform/app/ZovApp.h"
#include "platform/app/cDeepLinkManager.h"
#include "platform/app/cUIBackButtonManager.h"
#include "platform/prompts/cRateMeManager.h"
#include "services/adverts/AdFrameworkManager.h"

#include <algorithm>

namespace
{
using eState = cGameManager::eState;
// A new state needs a row here, or the log lines below print it as "?".
constexpr EnumName<eState> STATE_NAMES[] = {
    {eState::LOADING, "LOADING"},
    {eState::FREE_SLOT_1, "FREE_SLOT_1"},
    {eState::FREE_SLOT_2, "FREE_SLOT_2"},
    {eState::ADS_SHOW_INTERSTITIAL_THEN_CARRY_ON, "ADS_SHOW_INTERSTITIAL_THEN_CARRY_ON"},
    {eState::TRANSITION, "TRANSITION"},
    {eState::TITLE_SCREEN, "TITLE_SCREEN"},
    {eState::STORE_SCREEN, "STORE_SCREEN"},
    {eState::MISSION_SCREEN, "MISSION_SCREEN"},
    {eState::GEM_STORE_SCREEN, "GEM_STORE_SCREEN"},
    {eState::SETTINGS_SCREEN, "SETTINGS_SCREEN"},
    {eState::PROFILE_SCREEN, "PROFILE_SCREEN"},
    {eState::BONUS_INCOME, "BONUS_INCOME"},
    {eState::BALLOON_SCREEN, "BALLOON_SCREEN"},
    {eState::SPINNER_SCREEN, "SPINNER_SCREEN"},
    {eState::NONE, "NONE"},
};
} // namespace

const char* cGameManager::StateName(eState state)
{
    return EnumNames::Name(STATE_NAMES, state);
}

// Tests the numeric range 6 to 13, so the enumerators between STORE_SCREEN and SPINNER_SCREEN must
// stay contiguous. TITLE_SCREEN (5) and NONE (14) fall just outside, which is why StartState hides
// no page when either is the last screen recorded.
bool cGameManager::IsBottomBarState(eState state)
{
    const auto index = static_cast<std::int32_t>(state);
    return index >= static_cast<std::int32_t>(eState::STORE_SCREEN) &&
           index <= static_cast<std::int32_t>(eState::SPINNER_SCREEN);
}

// The page enumeration has its own names, so the pairs are written out. A state added to the
// bottom-bar range also needs a case here, or StartState would ask the UI manager for NOT_SET.
cPage::ePage cGameManager::PageOf(eState state)
{
    switch (state)
    {
    case eState::STORE_SCREEN:
        return cPage::ePage::STORE_SCREEN;
    case eState::MISSION_SCREEN:
        return cPage::ePage::MISSION_SCREEN;
    case eState::GEM_STORE_SCREEN:
        return cPage::ePage::GEM_STORE_SCREEN;
    case eState::SETTINGS_SCREEN:
        return cPage::ePage::SETTINGS_SCREEN;
    case eState::PROFILE_SCREEN:
        return cPage::ePage::PLAYER_PROFILE_SCREEN;
    case eState::BONUS_INCOME:
        return cPage::ePage::BONUS_INCOME_SCREEN;
    case eState::BALLOON_SCREEN:
        return cPage::ePage::BALLOON_SCREEN;
    case eState::SPINNER_SCREEN:
        return cPage::ePage::SPINNER_SCREEN;
    default:
        return cPage::ePage::NOT_SET;
    }
}

// ---------------------------------------------------------------------------------------------
// Life

void cGameManager::Awake()
{
    Prefs::SetInt("prefs_key_runs_per_session", 0);
    Main::GameManager = this;
    m_Configuration.Load();
    // The pass manager gets a pointer into this object, not a copy. The values are loaded before
    // it is handed over, and OnDestroy sets it back to null so that it never points into a
    // destroyed game manager.
    if (Main::VIPPassManager != nullptr)
    {
        Main::VIPPassManager->SetConfiguration(&m_Configuration);
    }
    RegisterForTweakablesUpdate();
    cUIBackButtonManager::OnBackButtonPressed.Add(this, &cGameManager::OnBackButtonPressed);
}

void cGameManager::OnDestroy()
{
    cUIBackButtonManager::OnBackButtonPressed.Remove(this, &cGameManager::OnBackButtonPressed);
    // Start adds this handler, so it may be absent if the object goes away earlier; removing a
    // handler that is not in the list does nothing.
    cDeepLinkManager::OnDeepLinkReceived.Remove(this, &cGameManager::OnHandleDeepLink);
    if (Main::TweakablesManager != nullptr)
    {
        Main::TweakablesManager->UnregisterForTweakablesUpdate(this);
    }
    if (Main::VIPPassManager != nullptr)
    {
        Main::VIPPassManager->SetConfiguration(nullptr);
    }
    // Cleared only while it still points here, so a game manager that has since taken the place
    // stays published.
    if (Main::GameManager == this)
    {
        Main::GameManager = nullptr;
    }
}

void cGameManager::Start()
{
    // The first frame, in its order. (The UI manager's and the save-data manager's first frames,
    // which create the pages and load the records, run before this one.)
    UpdateTweakables();
    if (Main::DeepLinkManager != nullptr)
    {
        // Handled directly because the state is not yet TITLE_SCREEN, and OnHandleDeepLink would
        // drop the link. Links that come later arrive through the event joined below.
        HandleDeepLink(Main::DeepLinkManager->GetDeepLinkTag(true));
    }
    StartState(eState::TITLE_SCREEN);
    if (cUIManager* ui = Main::UIManager)
    {
        // StartState shows pages only for bottom-bar states, so the title page and the pages that
        // lie with it are shown here.
        ui->ShowPage(cPage::ePage::TOP_BAR_SCREEN);
        ui->ShowPage(cPage::ePage::TITLE_SCREEN);
        ui->ShowPage(cPage::ePage::PICKUP_OVERLAY_SCREEN);
        ui->ShowPage(cPage::ePage::F_T_U_E_SCREEN);
        if (m_FrameRateCounter)
        {
            ui->ShowPage(cPage::ePage::FRAMERATE_SCREEN);
        }
    }
    cDeepLinkManager::OnDeepLinkReceived.Add(this, &cGameManager::OnHandleDeepLink);

    cSaveDataPlayer* record = Main::SaveDataPlayer();
    // The starting coins, once per save file.
    if (record != nullptr &&
        !record->GetPlayerSetting(cSaveDataPlayer::ePlayerSettings::PLAYER_INITIAL_COINS))
    {
        // The flag is set before the coins are added, so whatever the credit sets off already
        // finds it set and cannot pay a second time.
        record->SetPlayerSetting(cSaveDataPlayer::ePlayerSettings::PLAYER_INITIAL_COINS, true);
        if (Main::CurrencyManager != nullptr)
        {
            Main::CurrencyManager->AddCurrency(cCurrencyManager::eCurrencies::COINS,
                                               cCurrencyTier(0, m_Configuration.m_StartingCoins, true));
        }
    }
    if (Main::CTAManager != nullptr)
    {
        Main::CTAManager->RefreshItems();
    }
    if (Main::AudioManager != nullptr)
    {
        Main::AudioManager->PlayMusic(cAudioManager::eMusic::MAIN_MENU,
                                      m_Configuration.m_fMainThemeFadeInTime);
    }
    if (record != nullptr)
    {
        record->IncrementSessionCount();
    }
    ShowInGameBanner();
}

void cGameManager::ShowInGameBanner()
{
    // Whether the banner shows is the advert library's decision.
    if (Main::AdFrameworkManager != nullptr)
    {
        Main::AdFrameworkManager->ShowBanner("InGame");
    }
}

void cGameManager::Update()
{
    // The upgrade check may itself change the screen, so the transition test below reads m_State
    // afresh instead of using a value taken before it.
    if (m_State == eState::TITLE_SCREEN || m_State == eState::STORE_SCREEN)
    {
        CheckUpgradeReached();
    }
    if (m_State != eState::TRANSITION)
    {
        return;
    }
    // The later stage is tested first, so a frame advances the clean-up by one stage only. After
    // Cleanup() the first transition frame gives GC_CLEANUP and the second DONE, so the transition
    // lasts at least two frames however short its time. Outside TRANSITION the stage does not
    // move.
    if (m_Cleanup == eCleanup::GC_CLEANUP)
    {
        m_Cleanup = eCleanup::DONE;
    }
    else if (m_Cleanup == eCleanup::UNLOAD_RESOURCES)
    {
        // Nothing is loaded that could be unloaded: the unload is done at once.
        m_Cleanup = eCleanup::GC_CLEANUP;
    }
    // Unscaled time keeps the transition running when game time is slowed or paused. The clamp
    // ends it at exactly zero, where IsTransitioning turns false: with 1.0 seconds and frames of
    // 0.25, the fourth frame gets there.
    m_TransitionTimer = std::max(0.0f, m_TransitionTimer - Time::UnscaledDeltaTime());
    if (m_TransitionTimer <= 0.0f && m_Cleanup == eCleanup::DONE)
    {
        if (Main::UIManager != nullptr)
        {
            Main::UIManager->HidePage(cPage::ePage::TRANSITION_SCREEN);
        }
        // Leaving TRANSITION here is what stops the block from running again on the next frame.
        StartState(m_TransitionToState);
    }
}

void cGameManager::CheckUpgradeReached()
{
    // Offers a decor upgrade that has become affordable, while nothing covers the shop floor (the
    // advert library shows no advert over the game, so none is on screen here).
    if (Main::UpgradeManager == nullptr ||
        (Main::PopupManager != nullptr && Main::PopupManager->IsAnyPopupShown()))
    {
        return;
    }
    // Looked up with TryGetPage because this runs every frame on the title and shop screens, and a
    // scene without the chef page must simply count as not covered.
    if (const cPage* chef =
            Main::UIManager != nullptr ? Main::UIManager->TryGetPage(cPage::ePage::CHEF_SCREEN) : nullptr;
        chef != nullptr && chef->IsPageActive())
    {
        return;
    }
    const cFTUEManager* tutorial = Main::FTUEManager;
    // A running tutorial holds the offer back, except the upgrades tutorial, whose next step comes
    // from the unlock popup (see PageTransitionInEnded).
    if (tutorial != nullptr && tutorial->IsAnyTutorialActive() &&
        !tutorial->IsTutorialActive(cFTUEManager::eType::UPGRADES))
    {
        return;
    }
    Main::UpgradeManager->CheckUpgradeReached();
}

// ---------------------------------------------------------------------------------------------
// States

void cGameManager::StartState(eState newState, bool /*bAfterAds*/)
{
    cUIManager* ui = Main::UIManager;
    // A screen whose page the scene does not hold is not entered: the game stays where it is, the
    // board keeps answering and back still works (the UI manager logs the missing page once).
    if (IsBottomBarState(newState) && ui != nullptr && !ui->CanShowPage(PageOf(newState)))
    {
        // Staying put is no option here: Update would find the timer at zero and try the same
        // missing page every frame. A transition to SPINNER_SCREEN without its page therefore ends
        // on the title screen.
        if (m_State == eState::TRANSITION)
        {
            newState = eState::TITLE_SCREEN;
        }
        else
        {
            return;
        }
    }
    // Set before any page moves, so page hooks and event handlers called from below already read
    // the new state.
    m_State = newState;
    // Uses the screen recorded by the previous change, so it must run before SetLastScreenShown.
    // Going from the shop to the missions hides STORE_SCREEN, shows MISSION_SCREEN and then
    // records it. Entering TRANSITION hides the page too but leaves the record as it was.
    if (IsBottomBarState(m_LastBottomBarScreenShown) && ui != nullptr)
    {
        ui->HidePage(PageOf(m_LastBottomBarScreenShown));
    }
    if (newState == eState::TITLE_SCREEN)
    {
        if (Main::VIPPassManager != nullptr)
        {
            Main::VIPPassManager->CheckForFreeGems();
        }
        // Recording the title screen, which is no bottom-bar state, keeps the next change from
        // hiding the old page again.
        SetLastScreenShown(eState::TITLE_SCREEN);
        ShowInGameBanner();
    }
    else if (IsBottomBarState(newState))
    {
        if (ui != nullptr)
        {
            ui->ShowPage(PageOf(newState));
        }
        SetLastScreenShown(newState);
    }
}

void cGameManager::BottomBarButtonPressed(eState goToState)
{
    Log::Info("cGameManager.BottomBarButtonPressed {}", StateName(goToState));
    // Without this test a second press would hide the open page and show it again.
    if (goToState == m_State)
    {
        return;
    }
    StartState(goToState);
}

// Enters the follow-on state at once; the location serves only the log line.
void cGameManager::StartStateAfterAds(const std::string& adsLocation, eState followOnState)
{
    Log::Info("cGameManager.StartStateAfterAds {} {}", adsLocation, StateName(followOnState));
    StartState(followOnState);
}

void cGameManager::StartStateBeforeAds(const std::string& /*adsLocation*/, eState nextState)
{
    StartState(nextState);
}

void cGameManager::TransitionToState(eState nextState)
{
    // The target and the origin are stored first, because StartState overwrites m_State. The timer
    // is filled after it, so IsTransitioning is still false while the old page is being hidden.
    m_TransitionToState = nextState;
    m_TransitionFromState = m_State;
    StartState(eState::TRANSITION);
    m_TransitionTimer = m_TransitionTime;
    if (Main::UIManager != nullptr)
    {
        Main::UIManager->ShowPage(cPage::ePage::TRANSITION_SCREEN);
    }
}

void cGameManager::Cleanup()
{
    // Only marks the first stage; Update carries it on during a transition, which cannot end
    // before the stage is back at DONE.
    m_Cleanup = eCleanup::UNLOAD_RESOURCES;
}

// Raises the event even when the same screen is recorded again. StartState calls this after
// ShowPage, so listeners find the new page already requested.
void cGameManager::SetLastScreenShown(eState state)
{
    m_LastBottomBarScreenShown = state;
    OnMainScreenChanged.Raise();
}

bool cGameManager::CanShowGemStore() const
{
    // The transition asked about is the UI manager's page movement, not this class's own timer. Of
    // the popups only the purchase confirmation blocks the store, so one that offers more gems can
    // lead to it.
    if ((Main::FTUEManager != nullptr && Main::FTUEManager->IsAnyTutorialActive()) ||
        (Main::UIManager != nullptr && Main::UIManager->IsTransitioning()))
    {
        return false;
    }
    return Main::PopupManager == nullptr ||
           !Main::PopupManager->IsPopupShown(cPopupManager::ePopup::PURCHASE_SUCCESSFUL);
}

void cGameManager::ShowGemStore()
{
    Log::Info("cGameManager.ShowGemStore");
    if (CanShowGemStore())
    {
        StartState(eState::GEM_STORE_SCREEN);
    }
}

void cGameManager::HideGemStore()
{
    Log::Info("cGameManager.HideGemStore");
    // Returns to the title screen wherever the store was opened from. StartState hides the store
    // page, being the last one recorded, and on the title screen already the call does nothing.
    BottomBarButtonPressed(eState::TITLE_SCREEN);
}

bool cGameManager::IsOnTitleScreen() const
{
    if (m_State != eState::TITLE_SCREEN)
    {
        return false;
    }
    if (Main::PopupManager != nullptr && Main::PopupManager->IsAnyPopupShown())
    {
        return false;
    }
    cUIManager* ui = Main::UIManager;
    if (ui == nullptr)
    {
        // Without a UI manager no page can cover the game, so the state and the popups alone
        // decide.
        return true;
    }
    if (ui->IsTransitioning())
    {
        return false;
    }
    // TryGetPage first: IsPageActive logs for a page the scene does not hold.
    for (cPage::ePage cover :
         {cPage::ePage::GEM_STORE_SCREEN, cPage::ePage::RATE_ME_SCREEN, cPage::ePage::BANNER_SCREEN})
    {
        if (const cPage* page = ui->TryGetPage(cover); page != nullptr && page->IsPageActive())
        {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Deep links, back key, tweakables

bool cGameManager::HandleDeepLink(const std::string& link)
{
    // Start passes on the tag even when there is none, and an empty one ends here without an
    // alert.
    if (link.empty())
    {
        return false;
    }
    Log::Info("Deep Link: {}", cDeepLinkManager::SafeLogText(link));
    if (Main::ZovApp != nullptr)
    {
        Main::ZovApp->ShowNativeAlert(ZovApp::eNativeMessageType::NATIVE_MESSAGE_STANDARD, "Deep Link", link,
                                      "OK");
    }
    return false;
}

void cGameManager::OnHandleDeepLink(const std::string& link)
{
    // A link that arrives on another screen or while pages move is dropped, not kept for later.
    if (m_State == eState::TITLE_SCREEN &&
        (Main::UIManager == nullptr || !Main::UIManager->IsTransitioning()))
    {
        HandleDeepLink(link);
    }
}

// Back leaves the game only from the uncovered title screen. With a popup, a covering page or
// another screen open this handler does nothing.
void cGameManager::OnBackButtonPressed()
{
    if (IsOnTitleScreen())
    {
        Application::Quit();
    }
}

void cGameManager::RegisterForTweakablesUpdate()
{
    // The tweakables manager calls back at once when it registers an object; without one the
    // values are read here.
    if (Main::TweakablesManager != nullptr)
    {
        Main::TweakablesManager->RegisterForTweakablesUpdate(this);
    }
    else
    {
        UpdateTweakables();
    }
}

// May run any number of times, since it only assigns. Awake's registration and Start both lead
// here, so a gem currency that appears between the two still gets its starting amount. Without a
// tweakables manager m_nInitialGems keeps the value it has, 5 by default.
void cGameManager::UpdateTweakables()
{
    if (const cTweakablesManager* tweakables = Main::TweakablesManager)
    {
        m_nInitialGems = tweakables->m_nInitialGems;
    }
    if (Main::Gems != nullptr)
    {
        Main::Gems->SetStartingAmount(m_nInitialGems);
    }
}

// ---------------------------------------------------------------------------------------------
// Page hooks

void cGameManager::PageTransitionInStarted(cPage::ePage page)
{
    OnPageTransitionInStarted.Raise(page);
}

void cGameManager::PageTransitionInEnded(cPage::ePage page)
{
    switch (page)
    {
    case cPage::ePage::WELCOME_BACK_POPUP_SCREEN:
        if (cSaveDataStats* stats = Main::SaveDataStats())
        {
            stats->IncreaseStat(cSaveDataStats::eStats::WELCOME_BACK_SHOWN, 1, true);
        }
        break;
    case cPage::ePage::STORE_SCREEN:
        if (Main::UIManager != nullptr)
        {
            // The shop's buttons are enabled only now that the page has finished moving in.
            if (cPage* store = Main::UIManager->TryGetPage(cPage::ePage::STORE_SCREEN))
            {
                store->SetButtonsInteractable(true);
            }
        }
        // The shop's and the boosts' tutorials wait for the shop page to be in.
        if (Main::FTUEManager != nullptr &&
            (Main::FTUEManager->IsTutorialActive(cFTUEManager::eType::STORE) ||
             Main::FTUEManager->IsTutorialActive(cFTUEManager::eType::BOOSTS)))
        {
            Main::FTUEManager->ProgressTutorial(cFTUEManager::eContinueType::BUTTON);
        }
        break;
    case cPage::ePage::UPGRADE_UNLOCKED_POPUP_SCREEN:
        // The tutorial moves on before the unlock screen starts its own work, so that work already
        // sees the tutorial's new step.
        if (Main::FTUEManager != nullptr &&
            Main::FTUEManager->IsTutorialActive(cFTUEManager::eType::UPGRADES))
        {
            Main::FTUEManager->ProgressTutorial(cFTUEManager::eContinueType::ON_UPGRADE_SHOWN);
        }
        if (Main::UpgradeUnlockScreen != nullptr)
        {
            Main::UpgradeUnlockScreen->OnTransitionedIn();
        }
        break;
    case cPage::ePage::NEW_TIER_POPUP_SCREEN:
        if (Main::NewTierScreen != nullptr)
        {
            Main::NewTierScreen->OnTransitionedIn();
        }
        break;
    case cPage::ePage::BALLOON_SCREEN:
        if (Main::BalloonScreen != nullptr)
        {
            Main::BalloonScreen->OnTransitionedIn();
        }
        break;
    case cPage::ePage::TITLE_SCREEN:
        if (Main::FTUEManager != nullptr)
        {
            // Runs each time the title page finishes coming in, not only at the start of the game.
            Main::FTUEManager->CheckTutorialsOnAwake();
        }
        break;
    case cPage::ePage::SPINNER_SCREEN:
        if (Main::SpinnerScreen != nullptr)
        {
            Main::SpinnerScreen->OnTransitionedIn();
        }
        break;
    default:
        // The other pages' work (the first playable frame's tutorial check and customer
        // spawning, upgrades, the reward sting) joins with those features.
        break;
    }
    // Raised after the page's own work, so listeners see its results, and also for pages that have
    // no case above.
    OnPageTransitionInFinished.Raise(page);
}

void cGameManager::PageTransitionOutStarted(cPage::ePage page)
{
    // Here the event comes before the chef's work, so a handler that changes the chef's message is
    // taken into account by the test below.
    OnPageTransitionOutStarted.Raise(page);
    // The chef's share and unlock messages leave with their popup, fading out beside it (a
    // tutorial line that waits for its tap stays).
    const bool chefsPopup =
        page == cPage::ePage::NEW_TIER_POPUP_SCREEN || page == cPage::ePage::LEVEL_UP_POPUP_SCREEN;
    if (chefsPopup && Main::ChefManager != nullptr && !Main::ChefManager->TapToContinue())
    {
        Main::ChefManager->HideChef();
    }
}

// The interrupted flag is read once, before any work or event can change which popups wait. A
// level-up popup pushed aside by a priority popup raises only the page event now, and
// OnXPLevelChanged follows when it closes for good.
void cGameManager::PageTransitionOutEnded(cPage::ePage page)
{
    // A popup hidden behind a priority popup comes back later: its page leaving now is not its
    // close, so the close work waits for the real one. The page events are still raised.
    const bool interrupted = cPopupShowing::IsPageWaitingToReturn(page);
    if (page == cPage::ePage::LEVEL_UP_POPUP_SCREEN && !interrupted)
    {
        cEventManager::OnXPLevelChanged.Raise(); // the game saves, slots and tables open
    }
    if (page == cPage::ePage::NEW_TIER_POPUP_SCREEN && !interrupted)
    {
        // The tutorial hears of the dismissal before a prompt is offered below.
        if (Main::FTUEManager != nullptr)
        {
            Main::FTUEManager->OnNewTierDismissed();
        }
    }
    // After the welcome-back and new-tier popups, on the title screen: the rate-me or the
    // notification prompt.
    const bool promptPage =
        page == cPage::ePage::WELCOME_BACK_POPUP_SCREEN || page == cPage::ePage::NEW_TIER_POPUP_SCREEN;
    if (promptPage && !interrupted && Main::UIManager != nullptr &&
        Main::UIManager->IsPageActive(cPage::ePage::TITLE_SCREEN))
    {
        OfferRateMeOrNotificationPrompt();
    }
    OnPageTransitionOutFinished.Raise(page);
}

// Returns a reference, never a copy. One into the game manager's configuration lives only as long
// as that object, so callers should ask again instead of keeping it. The defaults are built on
// first use and shared from then on.
const cGameplayConfiguration& cGameManager::ActiveConfiguration(const cGameplayConfiguration* given)
{
    if (given != nullptr)
    {
        return *given;
    }
    if (Main::GameManager != nullptr)
    {
        return Main::GameManager->m_Configuration;
    }
    static const cGameplayConfiguration defaults;
    return defaults;
}

// The events are static and OnDestroy leaves them alone, so handlers of other objects outlast a
// game manager until this is called. A raise under way still finishes with the list it started
// from.
void cGameManager::ResetEvents()
{
    OnMainScreenChanged.Clear();
    OnPageTransitionInStarted.Clear();
    OnPageTransitionInFinished.Clear();
    OnPageTransitionOutStarted.Clear();
    OnPageTransitionOutFinished.Clear();
}
