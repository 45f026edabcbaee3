#pragma once
// The chef announcer (Main.ChefManager): the chef's message, shown by the tutorial stages and the
// new-tier popup, hidden by HideChef. A message shown with tap to continue ends the tutorial stage
// that waits for TAP_TO_CONTINUE when the player taps it (OnContinuePressed).

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

#include <cstdint>
#include <string>

class cChefManager : public Component
{
public:
    enum class eGradientColour : std::int32_t
    {
        STANDARD = 0,
    };
    enum class eMessageType : std::int32_t
    {
        STANDARD = 0,
        SHARE_TEXT = 1,
    };
    enum class eMessageSize : std::int32_t
    {
        SMALL = 0,
    };
    enum class eChefAnims : std::int32_t
    {
        POINT = 2,
    };

    // True while the chef's message shows.
    bool IsBusy() const { return m_bShown; }
    bool IsShown() const { return m_bShown; }
    const std::string& Text() const { return m_Text; }
    bool TapToContinue() const { return m_bShown && m_bTapToContinue; }
    // Shows the chef's unlock message when the level just reached unlocks a feature (does nothing).
    void ShowLevelUpMessage() { Log::Info("cChefManager.ShowLevelUpMessage: nothing to do"); }
    // Shows the chef page with a message (does nothing).
    // Shows the chef with a message.
    void ShowMessage(const std::string& text, bool tapToContinue, bool /*gradientBackground*/,
                     bool /*tintedBackground*/, eGradientColour /*colour*/, eMessageType type,
                     eMessageSize /*size*/, eChefAnims /*animation*/)
    {
        Log::Info("cChefManager.ShowMessage {} \"{}\"", static_cast<int>(type), text);
        m_bShown = true;
        m_Text = text;
        m_bTapToContinue = tapToContinue;
    }
    void HideChef()
    {
        m_bShown = false;
        m_Text.clear();
        m_bTapToContinue = false;
    }
    // The player tapped the chef: the message hides and a TAP_TO_CONTINUE stage ends. A message
    // without tap to continue ignores the tap. Defined in cChefManager.cpp.
    void OnContinuePressed();

    void Awake() override { Main::ChefManager = this; }
    bool m_bShown = false;
    std::string m_Text;
    bool m_bTapToContinue = false;
    void OnDestroy() override
    {
        if (Main::ChefManager == this)
        {
            Main::ChefManager = nullptr;
        }
    }
};
