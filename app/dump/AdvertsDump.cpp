/*
 * Adds the "adverts" section, which writes one key: null without the advert manager, otherwise an
 * object with the advert framework's flags, the video attempt in progress, rewards, the banner and
 * the effects on the rest of the game. The lambda handed to AddSection does the reading, so the
 * values are those of the moment it runs, not of registration. It combines three sources, namely
 * the manager, the video manager and the static framework interface, and it takes the popup's
 * button state from the helper above it.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "floor/board/cInputManager.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/cWelcomeBack.h"
#include "services/adverts/AdFrameworkInterface.h"
#include "services/adverts/AdFrameworkManager.h"
#include "services/adverts/cVideoAdsManager.h"

namespace HeadlessDump
{
namespace
{
// The welcome-back popup's watch button: "shown", "disabled" (its greyed twin stands in) or none
// while the popup is not open.
nlohmann::ordered_json WelcomeBackWatchButton()
{
    const cUIManager* ui = Main::UIManager;
    const cPage* page = ui != nullptr ? ui->TryGetPage(cPage::ePage::WELCOME_BACK_POPUP_SCREEN) : nullptr;
    // Finding the component does not mean that the popup is open; the ActiveInHierarchy test below
    // decides that.
    const cWelcomeBack* popup =
        page != nullptr ? page->GetGameObject()->GetComponentInChildren<cWelcomeBack>(true) : nullptr;
    // The order matters: each test relies on the pointer checked before it. A missing page, a
    // closed popup and a popup without a button all come out as null.
    if (popup == nullptr || !popup->GetGameObject()->ActiveInHierarchy() || popup->m_VideoButton == nullptr)
    {
        return nullptr;
    }
    // The popup is known to be open here, so the button's own flag is enough to tell the two
    // states apart.
    return popup->m_VideoButton->ActiveSelf() ? "shown" : "disabled";
}
} // namespace

void RegisterAdvertsSection()
{
    AddSection("adverts",
               [](nlohmann::ordered_json& out)
               {
                   using Json = nlohmann::ordered_json;
                   const AdFrameworkManager* adverts = Main::AdFrameworkManager;
                   if (adverts == nullptr)
                   {
                       out["adverts"] = nullptr;
                       return;
                   }
                   const cVideoAdsManager* videos = Main::VideoAdsManager;
                   // Guards both "attempt" and "location" below. It is true only with a non-null
                   // videos pointer, so those branches can dereference it without a second check.
                   const bool attempting = videos != nullptr && videos->IsViewAttempted();
                   // Starts as an empty object, so having no waiting rewards prints {} and not
                   // null.
                   Json pending = Json::object();
                   for (const auto& [currency, reward] : adverts->WaitingRewards())
                   {
                       pending[currency] = {{"amount", reward.m_Amount}, {"error", reward.m_Error}};
                   }
                   // Stays null until a reward has been read, which keeps "nothing read yet"
                   // distinct from a reward with amount 0.
                   Json last = nullptr;
                   if (const auto& read = adverts->LastRewardRead())
                   {
                       last = {{"currency", read->first},
                               {"amount", read->second.m_Amount},
                               {"error", read->second.m_Error}};
                   }
                   // The explicit Json wrappers give both branches of each conditional the same
                   // type, so the missing case becomes a JSON null.
                   out["adverts"] = {
                       {"attached", AdFrameworkInterface::CallbackObjectName().has_value()},
                       {"active", adverts->IsActive()},
                       {"libraryActive", AdFrameworkInterface::IsActive()},
                       {"attempt", attempting ? Json(cVideoAdsManager::TypeName(videos->CurrentAdType()))
                                              : Json(nullptr)},
                       {"location", attempting ? Json(videos->GetCurrentLocation()) : Json(nullptr)},
                       {"fallback",
                        {{"active", adverts->IsFallbackActive()}, {"timeLeft", adverts->FallbackTimeLeft()}}},
                       {"lastReward", last},
                       {"pending", pending},
                       {"banner",
                        {{"showing", adverts->IsBannerAdvertShowing()},
                         {"top", adverts->IsBannerAtTop()},
                         {"height", adverts->BannerHeight()}}},
                       {"audioPaused", adverts->IsAudioPaused()},
                       {"welcomeBackWatch", WelcomeBackWatchButton()},
                       {"inputBlocked",
                        Main::InputManager != nullptr && Main::InputManager->IsInputBlockerActive(
                                                             cInputManager::InputBlocker::AdFramework)},
                   };
               });
}
} // namespace HeadlessDump
