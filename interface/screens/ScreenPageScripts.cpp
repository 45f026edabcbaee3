/*
 * Turns a page object built from data into a working page by attaching the scripts its page id
 * calls for. AddScreenPageScripts picks the case, adds the page's main script and, for some pages,
 * walks the object tree to put further scripts on children recognised by name. Parts and callbacks
 * that a script needs from elsewhere, such as the rate-me check or the video availability test,
 * are assigned right here. The returned bool tells the caller whether the page was handled.
 */
#include "interface/screens/ScreenPageScripts.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "interface/screens/ScreenParts.h"
#include "interface/screens/cBannerScreen.h"
#include "interface/screens/cChangeLanguageButton.h"
#include "interface/screens/cCreditsScreen.h"
#include "interface/screens/cGetVersionForCredits.h"
#include "interface/screens/cLevelUpScreen.h"
#include "interface/screens/cLevelUpScreenRewardItem.h"
#include "interface/screens/cLevelUpScreenUnlockItems.h"
#include "interface/screens/cNewTierScreen.h"
#include "interface/screens/cPlayerProfileScreen.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"
#include "interface/screens/cSettingsScreen.h"
#include "interface/screens/cWelcomeBack.h"
#include "platform/prompts/cRateMeManager.h"
#include "platform/prompts/cRateMeScreen.h"
#include "services/adverts/cVideoAdsManager.h"

#include <string_view>

namespace
{
// Every object named "Language_<code>" becomes the button of that language.
void AddLanguageButtons(GameObject& object)
{
    constexpr std::string_view prefix = "Language_";
    for (const auto& child : object.Children())
    {
        const std::string& name = child->Name();
        // The name must be longer than the prefix, so a bare "Language_" is not taken for a button
        // and no empty code is stored. "Language_fr" gives the code "fr". The children of a
        // matching object are not searched, while any other object is searched to its full depth.
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
        {
            auto* button = child->AddComponent<cChangeLanguageButton>();
            button->m_LanguageCode = name.substr(prefix.size());
        }
        else
        {
            AddLanguageButtons(*child);
        }
    }
}
// The level-up popup's items, in page order: "RewardItem_COINS" / "_PLATES" / "_BOOTHS" and
// "UnlockItems".
void AddLevelUpItems(GameObject& object)
{
    using eUnlockType = cLevelUpScreenRewardItem::eUnlockType;
    for (const auto& child : object.Children())
    {
        const std::string& name = child->Name();
        // The unlock list gets its one script and its subtree is left alone. Reward items, in
        // contrast, are still searched below themselves after they get theirs.
        if (name == "UnlockItems")
        {
            child->AddComponent<cLevelUpScreenUnlockItems>();
            continue;
        }
        for (auto [suffix, type] :
             {std::pair{"COINS", eUnlockType::COINS}, std::pair{"PLATES", eUnlockType::PLATES},
              std::pair{"BOOTHS", eUnlockType::BOOTHS}})
        {
            // The whole name has to match: "RewardItem_PLATES" gets the PLATES type, while
            // "RewardItem_PLATES2" gets no script from this loop.
            if (name == std::string("RewardItem_") + suffix)
            {
                child->AddComponent<cLevelUpScreenRewardItem>()->m_UnlockType = type;
            }
        }
        AddLevelUpItems(*child);
    }
}
} // namespace

bool AddScreenPageScripts(cPage::ePage page, GameObject& pageObject)
{
    switch (page)
    {
    case cPage::ePage::PURCHASE_SUCCESSFUL_POPUP_SCREEN:
        pageObject.AddComponent<cPurchaseSuccessfulScreen>();
        return true;
    case cPage::ePage::LEVEL_UP_POPUP_SCREEN:
        // The item scripts are attached first, so they are already in the tree when the popup's
        // own script is added.
        AddLevelUpItems(pageObject);
        pageObject.AddComponent<cLevelUpScreen>();
        return true;
    case cPage::ePage::NEW_TIER_POPUP_SCREEN:
    {
        auto* newTier = pageObject.AddComponent<cNewTierScreen>();
        newTier->m_NotificationVariables = cNotificationVariables::Load();
        // The lambda takes no arguments and drops whatever the call might return; the welcome-back
        // page below assigns the function itself.
        newTier->m_PassRateMeConditions = [] { PassRateMeConditions(); };
        return true;
    }
    case cPage::ePage::RATE_ME_SCREEN:
    {
        auto* rateMe = pageObject.AddComponent<cRateMeScreen>();
        // Both lookups give null when the page file lacks the object or it has no Text, and the
        // script is left with that null.
        rateMe->m_DescriptionText = ScreenParts::Find<Text>(pageObject, "Description");
        rateMe->m_BoxCountText = ScreenParts::Find<Text>(pageObject, "BoxCount");
        return true;
    }
    case cPage::ePage::BANNER_SCREEN:
        pageObject.AddComponent<cBannerScreen>();
        return true;
    case cPage::ePage::SETTINGS_SCREEN:
        pageObject.AddComponent<cSettingsScreen>();
        return true;
    case cPage::ePage::CREDITS_SCREEN:
        pageObject.AddComponent<cCreditsScreen>();
        // The version line is optional: without an object of that name the credits page is still
        // set up and true is returned.
        if (GameObject* version = ScreenParts::FindObject(pageObject, "VersionText"))
        {
            version->AddComponent<Trevalk::UI::cGetVersionForCredits>();
        }
        return true;
    case cPage::ePage::LANGUAGE_SELECT_SCREEN:
        AddLanguageButtons(pageObject);
        return true;
    case cPage::ePage::WELCOME_BACK_POPUP_SCREEN:
    {
        // The amount on offer; the offers' buttons keep their own labels.
        auto* welcomeBack = pageObject.AddComponent<cWelcomeBack>();
        welcomeBack->m_RewardText = ScreenParts::Find<Text>(pageObject, "RewardText");
        welcomeBack->m_PassRateMeConditions = PassRateMeConditions;
        // The watch button shows only while a video can play; its greyed twin stands in otherwise.
        welcomeBack->m_VideoButton = ScreenParts::FindObject(pageObject, "WatchButton");
        welcomeBack->m_DisabledVideoButton = ScreenParts::FindObject(pageObject, "WatchButtonDisabled");
        // The manager is looked up on every call rather than captured, so the answer follows the
        // manager that exists at that moment. With none, no video can be shown.
        welcomeBack->m_CanShowVideo = []
        {
            return Main::VideoAdsManager != nullptr &&
                   Main::VideoAdsManager->CanShowVideoAd(cVideoAdsManager::eAdType::WELCOME_BACK, false);
        };
        return true;
    }
    case cPage::ePage::PLAYER_PROFILE_SCREEN:
        pageObject.AddComponent<cPlayerProfileScreen>();
        return true;
    // Adds nothing to the page object, so the caller can tell that this page belongs to someone
    // else.
    default:
        return false;
    }
}
