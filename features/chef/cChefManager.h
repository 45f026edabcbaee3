#pragma once
// The chef announcer (Main.ChefManager): the calls the level-up and new-tier popups make. There is
// no chef page, so the chef is never shown and the calls only log.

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

    // True while the chef page is active (never).
    bool IsBusy() const { return false; }
    // Shows the chef's unlock message when the level just reached unlocks a feature (does nothing).
    void ShowLevelUpMessage() { Log::Info("cChefManager.ShowLevelUpMessage: nothing to do"); }
    // Shows the chef page with a message (does nothing).
    void ShowMessage(const std::string& text, bool /*tapToContinue*/, bool /*gradientBackground*/,
                     bool /*tintedBackground*/, eGradientColour /*colour*/, eMessageType type,
                     eMessageSize /*size*/, eChefAnims /*animation*/)
    {
        Log::Info("cChefManager.ShowMessage {} \"{}\": nothing to do", static_cast<int>(type), text);
    }

    void Awake() override { Main::ChefManager = this; }
    void OnDestroy() override
    {
        if (Main::ChefManager == this)
        {
            Main::ChefManager = nullptr;
        }
    }
};
