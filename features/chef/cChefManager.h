#pragma once
// The chef announcer (Main.ChefManager): the facade every caller uses to let the chef speak. It
// shows the chef page (CHEF_SCREEN) and hands the message to the page's script (cChefScreen),
// which registers itself here when its page is made. The tutorial stages, the new-tier popup's
// share offer and the level-up popup's unlock news go through ShowMessage; HideChef hides the page.
//
// The manager also keeps the message it was last given (Text, TapToContinue), so that callers and
// the dump can read what the chef says. Without a chef page (a manager made outside the game's
// scenes) that record is the whole chef: a tap on a waiting message advances the tutorial at once.

#include "core/Main.h"
#include "engine/Component.h"
#include "features/chef/cChefScreen.h"

#include <cstdint>
#include <string>

class cChefManager : public Component
{
public:
    using eGradientColour = cChefScreen::eGradientColour;
    using eMessageType = cChefScreen::eMessageType;
    using eMessageSize = cChefScreen::eMessageSize;
    using eChefAnims = cChefScreen::eChefAnims;

    // The chef page's script, or none before its page is made.
    cChefScreen* m_Screen = nullptr;
    // The message last shown, until HideChef.
    bool m_bShown = false;
    std::string m_Text;
    bool m_bTapToContinue = false;

    // True while the chef page is active (its message shows or the page is on its way out).
    bool IsBusy() const;
    bool IsShown() const { return IsBusy(); }
    const std::string& Text() const { return m_Text; }
    // The message shown waits for a tap (the tutorial's TAP_TO_CONTINUE stages).
    bool TapToContinue() const { return IsShown() && m_bShown && m_bTapToContinue; }
    // The page's state (IDLE without a page).
    cChefScreen::eState State() const;

    // Shows the chef's unlock message when the level just reached unlocks a feature.
    void ShowLevelUpMessage();
    // The unlock message of the level just reached: no tap, no backgrounds, a happy chef.
    void ShowUnlockMessage();
    // Shows the chef page (again, when it is hidden or on its way out) with a message; a new
    // message replaces the one shown and restarts the talking time.
    void ShowMessage(const std::string& text, bool tapToContinue, bool showGradientBackground,
                     bool showTintedBackground, eGradientColour colour, eMessageType type, eMessageSize size,
                     eChefAnims animation);
    // Hides the chef page and forgets the message.
    void HideChef();
    // The player tapped the chef page (the CHEF_CONTINUE button): handled by the page's script; see
    // the header comment for a manager without one.
    void OnContinuePressed();
    void RegisterScreen(cChefScreen* screen) { m_Screen = screen; }

    void Awake() override;
    void OnDestroy() override;

private:
    static bool HasChefPage();
};
