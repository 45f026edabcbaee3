/*
 * Writes the "crossPromo" object from two sources: the video player singleton and the panel
 * component looked up in the world. Either can be absent, so each field has a fallback and the
 * object keeps the same keys in both cases. The fallbacks are empty lists, zeros, false, null or
 * an empty string, except that "disabled" falls back to true.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/video/VideoPlayer.h"
#include "services/crosspromo/cCrossPromoVideoDisplay.h"
#include "services/crosspromo/cCrossPromoVideoPlayer.h"

namespace HeadlessDump
{
namespace
{
// Searches the world anew on each call and keeps no pointer. Null means that either the object or
// the component on it was not found.
const cCrossPromoVideoDisplay* TitlePanel()
{
    const GameObject* panel = World::Get().Find(cCrossPromoVideoDisplay::PANEL_OBJECT);
    return panel != nullptr ? panel->GetComponent<cCrossPromoVideoDisplay>() : nullptr;
}
} // namespace

void RegisterCrossPromoSection()
{
    AddSection("crossPromo",
               [](nlohmann::ordered_json& out)
               {
                   nlohmann::ordered_json section;
                   const cCrossPromoVideoPlayer* player = cCrossPromoVideoPlayer::Instance;
                   // Both lists start as arrays, so a missing player gives [] and not null.
                   nlohmann::ordered_json catalogue = nlohmann::ordered_json::array();
                   nlohmann::ordered_json available = nlohmann::ordered_json::array();
                   if (player != nullptr)
                   {
                       for (const auto& item : player->m_CatalogItems)
                       {
                           catalogue.push_back({{"video", item.m_Video},
                                                {"package", item.m_AndroidBundleID},
                                                {"priority", item.m_iPriority},
                                                {"gameName", item.m_GameName}});
                       }
                       for (const auto& item : player->m_AvailableVideos)
                       {
                           available.push_back(item.m_Video);
                       }
                   }
                   section["catalogue"] = std::move(catalogue);
                   section["available"] = std::move(available);
                   // A missing player or missing location info counts as disabled. The order of
                   // the tests matters, because each pointer is checked before the next operand
                   // goes through it.
                   section["disabled"] = player == nullptr || player->m_LocationInfo == nullptr ||
                                         player->m_LocationInfo->m_bDisabledOnNoAds;
                   const cCrossPromoVideoDisplay* panel = TitlePanel();
                   section["showing"] = panel != nullptr && panel->IsShown();
                   // True only if the player exists, has a video player, wants a video on and that
                   // video is really running. A true value therefore also proves both pointers
                   // non-null, which the "video" and "looping" fields below rely on.
                   const bool playing = player != nullptr && player->m_VideoPlayer != nullptr &&
                                        player->m_bShouldBePlayingVideo && player->m_VideoPlayer->IsPlaying();
                   // Both branches are spelled as JSON values so that the idle case becomes a JSON
                   // null instead of being converted to a string.
                   section["video"] = playing ? nlohmann::ordered_json(player->GetActiveCatalogItem().m_Video)
                                              : nlohmann::ordered_json(nullptr);
                   section["loop"] = {{"left", player != nullptr ? player->m_iLoopsLeft : 0},
                                      {"count", player != nullptr ? player->m_iLoopCount : 0},
                                      {"looping", playing && player->m_VideoPlayer->isLooping}};
                   section["location"] = player != nullptr ? player->GetLastActiveLocation() : std::string();
                   out["crossPromo"] = std::move(section);
               });
}
} // namespace HeadlessDump
