/*
 * Writes the "popups" dump section by reading what the popup screens and the settings page
 * currently hold in their widgets. One builder per screen fetches its pointer from Main and
 * returns null when the screen does not exist, so the keys are present either way. The builders
 * share TextOf and Shown, which accept null widgets. The version line is added last and needs none
 * of these screens.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "interface/screens/cGetVersionForCredits.h"
#include "interface/screens/cLevelUpScreen.h"
#include "interface/screens/cNewTierScreen.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"
#include "interface/screens/cSettingsScreen.h"
#include "platform/runtime/PlintharManager.h"

#include <string>

namespace HeadlessDump
{
namespace
{
// A missing label gives an empty string, so in the dump it looks the same as a label with no text.
std::string TextOf(const Text* text)
{
    return text != nullptr ? text->GetText() : std::string();
}

// A missing object counts as not shown, which lets the builders pass optional widgets without
// checking them first.
bool Shown(const GameObject* object)
{
    return object != nullptr && object->ActiveSelf();
}

// The result describes the screen object's contents and does not say whether the popup is open.
nlohmann::ordered_json RewardPopup()
{
    const cPurchaseSuccessfulScreen* screen = Main::PurchaseSuccessfulScreen;
    if (screen == nullptr)
    {
        return nullptr;
    }
    nlohmann::ordered_json out;
    out["description"] = TextOf(screen->m_Description);
    out["upgradeName"] = TextOf(screen->m_UpgradeName);
    // The layout is inferred from which widget is active, and the first match wins. If the mystery
    // box holder and the coins image were both active, the result would be "mysteryBoxes"; with
    // none of the four active it stays "generic".
    const char* layout = "generic";
    if (Shown(screen->m_MysteryBoxHolder))
    {
        layout = "mysteryBoxes";
    }
    else if (Shown(screen->m_PadlockAnimator))
    {
        layout = "upgrade";
    }
    else if (Shown(screen->m_CoinsImage))
    {
        layout = "coins";
    }
    else if (Shown(screen->m_GemTextSprite))
    {
        layout = "gems";
    }
    out["layout"] = layout;
    // Tells whether an upgrade pointer is set on the screen; the upgrade itself is not read.
    out["upgradePending"] = screen->m_Upgrade != nullptr;
    return out;
}

nlohmann::ordered_json LevelUpPopup()
{
    const cLevelUpScreen* screen = Main::LevelUpScreen;
    if (screen == nullptr)
    {
        return nullptr;
    }
    nlohmann::ordered_json out;
    out["levelText"] = TextOf(screen->m_CurrentLevelText);
    out["bannerOnClose"] = screen->m_UnlockBannerStyleOnClose;
    return out;
}

nlohmann::ordered_json NewTierPopup()
{
    const cNewTierScreen* screen = Main::NewTierScreen;
    if (screen == nullptr)
    {
        return nullptr;
    }
    nlohmann::ordered_json out;
    out["cakeName"] = TextOf(screen->m_CakeNameText);
    out["reward"] = TextOf(screen->m_RewardText);
    out["shareOffered"] = Shown(screen->m_ShareHolder);
    return out;
}

nlohmann::ordered_json SettingsPage()
{
    const cSettingsScreen* screen = Main::SettingsScreen;
    if (screen == nullptr)
    {
        return nullptr;
    }
    nlohmann::ordered_json out;
    // Both slider values are written side by side, so a dump shows when the altered one differs
    // from the original.
    out["appliedQuality"] = screen->m_iSliderValueOriginal;
    out["chosenQuality"] = screen->m_iSliderValueAltered;
    // These four report the "disabled" holders, so true means that the off marker is active. A
    // missing holder reads as false.
    out["musicOffShown"] = Shown(screen->m_MusicDisabledHolder);
    out["soundOffShown"] = Shown(screen->m_SoundDisabledHolder);
    out["hapticsOffShown"] = Shown(screen->m_HapticDisabledHolder);
    out["batterySaverOffShown"] = Shown(screen->m_BatterySaverDisabledHolder);
    return out;
}
} // namespace

void RegisterPopupsSection()
{
    AddSection("popups",
               [](nlohmann::ordered_json& out)
               {
                   out["rewardPopup"] = RewardPopup();
                   out["levelUpPopup"] = LevelUpPopup();
                   out["newTierPopup"] = NewTierPopup();
                   out["settingsPage"] = SettingsPage();
                   using Plinthar::Base::Runtime::PlintharManager;
                   // This is built from the build version and P4 version directly, so it is
                   // written even when the four entries above are null.
                   out["versionLine"] = Trevalk::UI::cGetVersionForCredits::VersionLine(
                       PlintharManager::BuildVersion(), PlintharManager::P4Version());
               });
}
} // namespace HeadlessDump
