/*
 * Writes two keys, the list of badges with their shown and free flags, and whether a badge check
 * is still waiting. Both come from the badge manager and both are null without it.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "features/badges/cCTAItem.h"
#include "features/badges/cCTAManager.h"

namespace HeadlessDump
{
void RegisterBadgesSection()
{
    AddSection("badges",
               [](nlohmann::ordered_json& out)
               {
                   const cCTAManager* manager = Main::CTAManager;
                   if (manager == nullptr)
                   {
                       out["badges"] = nullptr;
                       out["badgeCheckPending"] = nullptr;
                       return;
                   }
                   nlohmann::ordered_json badges = nlohmann::ordered_json::array();
                   for (const cCTAItem* item : manager->m_Items)
                   {
                       // A badge without a free holder counts as not free; the null test must come
                       // before ActiveSelf.
                       const bool free = item->m_FreeHolder != nullptr && item->m_FreeHolder->ActiveSelf();
                       badges.push_back({{"type", cCTAManager::TypeName(item->m_Type)},
                                         {"shown", item->IsShown()},
                                         {"free", free}});
                   }
                   out["badges"] = std::move(badges);
                   // The delay is reduced to a yes or no: 0.5 gives true, while 0 or a negative
                   // value gives false.
                   out["badgeCheckPending"] = manager->m_fCheckDelay > 0.0f;
               });
}
} // namespace HeadlessDump
