#pragma once
// The chef announcer (Main.ChefManager). For now only the calls the level-up and new-tier popups
// make; the chef page and its messages join this class with the chef announcer.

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

    // True while the chef page is active (not built yet: never).
    bool IsBusy() const { return false; }
    // Shows the chef's unlock message when the level just reached unlocks a feature (not built yet).
    void ShowLevelUpMessage() { Log::Info("cChefManager.ShowLevelUpMessage (not built yet)"); }
    // Shows the chef page with a message (not built yet).
    void ShowMessage(const std::string& text, bool /*tapToContinue*/, bool /*gradientBackground*/,
                     bool /*tintedBackground*/, eGradientColour /*colour*/, eMessageType type,
                     eMessageSize /*size*/, eChefAnims /*animation*/)
    {
        Log::Info("cChefManager.ShowMessage {} \"{}\" (not built yet)", static_cast<int>(type), text);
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
