/*
 * Writes the "pickups" dump section from the live pickup manager, under the keys floorLikes and
 * pickups. RegisterPickupSection hands AddSection a lambda that fetches Main::PickupManager
 * whenever it runs and passes it by const reference to the two builders. FloorLikes walks the
 * active collectables, while Pickups gathers per-type amounts, set destinations, particle effects
 * and the coin popup queue. The popup queue belongs to a separate manager, which is checked for
 * null on its own.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "floor/pickups/PickupSpace.h"
#include "floor/pickups/cCoinSpaffManager.h"
#include "floor/pickups/cCollectableLike.h"
#include "floor/pickups/cPickup.h"
#include "floor/pickups/cPickupManager.h"
#include "floor/pickups/cPickupParticles.h"

#include <cmath>

namespace HeadlessDump
{
namespace
{
using Json = nlohmann::ordered_json;

// Widening to double before scaling keeps float noise out of the printed number. With scale 1000,
// 1.23456 becomes 1234.56, rounds to 1235 and is returned as 1.235; halves round away from zero.
double Round(float value, double scale)
{
    return std::round(static_cast<double>(value) * scale) / scale;
}

Json Point(const Vec3& p)
{
    return Json::array({Round(p.x, 1000.0), Round(p.y, 1000.0), Round(p.z, 1000.0)});
}

Json FloorLikes(const cPickupManager& pickups)
{
    Json items = Json::array();
    for (const cCollectableLike* collectable : pickups.m_CollectableLikesActiveList)
    {
        const GameObject* object = collectable->GetGameObject();
        const Vec3 position = object->WorldPosition();
        // The projection may give no result, in which case "screen" is written as null. Otherwise
        // x and y are kept to a tenth and the third component is dropped.
        const std::optional<Vec3> screen = PickupSpace::ShopToScreen(position);
        const bool coin = collectable->m_Type == cCollectableLike::eType::COIN;
        // Both branches of "amount" are wrapped as Json so the conditional has one type. A like,
        // or a coin without a currency, gets null there.
        items.push_back({
            {"name", object->Name()},
            {"type", coin ? "COIN" : "LIKE"},
            {"state", collectable->m_bAsleep ? "LYING" : "FLYING"},
            {"position", Point(position)},
            {"screen",
             screen ? Json::array({Round(screen->x, 10.0), Round(screen->y, 10.0)}) : Json(nullptr)},
            {"lyingFor", Round(collectable->m_fDeathTimer, 1000.0)},
            {"amount", coin && collectable->m_Currency ? Json(collectable->m_Currency->GenerateText(true))
                                                       : Json(nullptr)},
        });
    }
    // The two counts come from the manager's own counters and not from the length of the items
    // list, so a difference between them shows up in the dump.
    return {
        {"likes", pickups.m_nActiveLikes}, {"coins", pickups.m_nActiveCoins}, {"items", std::move(items)}};
}

Json Pickups(const cPickupManager& pickups)
{
    Json inFlight = Json::object();
    // This total runs across the types and counts instances that report being in flight, whereas
    // inFlight holds what GetPickupAmount returns per type.
    int flying = 0;
    for (int i = 0; i < cPickupManager::TYPE_COUNT; ++i)
    {
        const auto type = static_cast<cPickupManager::ePickupType>(i);
        inFlight[cPickupManager::PickupTypeName(type)] = pickups.GetPickupAmount(type);
        // A type without a row still has its inFlight entry but adds nothing to the flying total.
        if (const cPickupManager::cPickupData* row = pickups.GetRow(type))
        {
            for (const cPickup* pickup : row->m_Instances)
            {
                flying += pickup->IsInFlight() ? 1 : 0;
            }
        }
    }
    Json destinations = Json::array();
    for (int i = 0; i < cPickupManager::DESTINATION_COUNT; ++i)
    {
        const auto id = static_cast<cPickupManager::ePickupDestination>(i);
        // Destinations that are not set are left out of the list instead of being written as null.
        if (pickups.GetDestination(id) != nullptr)
        {
            destinations.push_back(cPickupManager::DestinationName(id));
        }
    }
    // An effect that does not exist reads as false, the same as one that is not playing.
    auto playing = [](const cPickupParticles* effect) { return effect != nullptr && effect->IsPlaying(); };
    Json out = {{"inFlight", std::move(inFlight)},
                {"flying", flying},
                {"destinations", std::move(destinations)},
                {"effects",
                 {{"sprinkles", playing(pickups.m_Sprinkles)},
                  {"coinRain", playing(pickups.m_CoinRain)},
                  {"superCoinRain", playing(pickups.m_SuperCoinRain)}}}};
    if (const cCoinSpaffManager* spaffs = Main::CoinSpaffManager)
    {
        out["coinPopups"] = {{"queued", spaffs->m_SpaffQueue.size()},
                             {"showing", spaffs->ShowingCount()},
                             {"fastPace", spaffs->m_bSpeedUpSpaffQueue}};
    }
    else
    {
        out["coinPopups"] = nullptr;
    }
    return out;
}
} // namespace

void RegisterPickupSection()
{
    AddSection("pickups",
               [](Json& out)
               {
                   // Without a manager both keys are still written, as null, so a reader can rely
                   // on finding them.
                   const cPickupManager* pickups = Main::PickupManager;
                   out["floorLikes"] = pickups != nullptr ? FloorLikes(*pickups) : Json(nullptr);
                   out["pickups"] = pickups != nullptr ? Pickups(*pickups) : Json(nullptr);
               });
}
} // namespace HeadlessDump
