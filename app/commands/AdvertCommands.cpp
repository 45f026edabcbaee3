// `adsim MODE`: how the simulated advert library ends the rewarded videos that follow:
//   completed, closed (closed early), failed (fails while it plays), fail_to_show, nofill, negative
//   (pays -3), fractional (pays 2.5), malformed (broken reward JSON), other_currency, duplicate_keys,
//   audio_stuck (never reports that its sound stopped), late (its reward comes after it has gone),
//   stale (closed early, then a paying message with no video running).
// `adsim fallback SECONDS`: videos fail, and every video location offers a fallback of that wait.
// `adsim duration SECONDS`: how long a video covers the game.
// `adsim close`: the player closes the advert on screen (its close button), then a frame.
// Each mode also switches fill back on and the amount back to 1.

#include "app/ScriptRunner.h"
#include "app/commands/ScriptArgs.h"

#include "native/NativeServices.h"
#include "services/adverts/cVideoAdsManager.h"

#include <nlohmann/json.hpp>

#include <map>
#include <vector>

namespace
{
using Args = std::vector<std::string>;
using Context = ScriptRunner::Context;
using Json = nlohmann::json;

constexpr double MAX_SECONDS = 3600;

// The rewarded section each mode sets.
const std::map<std::string, Json>& Modes()
{
    static const std::map<std::string, Json> modes = {
        {"completed", {{"outcome", "watched"}}},
        {"closed", {{"outcome", "skipped"}}},
        {"failed", {{"outcome", "failed"}}},
        {"fail_to_show", {{"outcome", "fail_to_start"}}},
        {"nofill", {{"outcome", "watched"}, {"fill", false}}},
        {"negative", {{"outcome", "watched"}, {"amount", -3}}},
        {"fractional", {{"outcome", "watched"}, {"amount", 2.5}}},
        {"malformed", {{"outcome", "malformed"}}},
        {"other_currency", {{"outcome", "other_currency"}}},
        {"duplicate_keys", {{"outcome", "duplicate_keys"}}},
        {"audio_stuck", {{"outcome", "audio_stuck"}}},
        {"late", {{"outcome", "late"}}},
        {"stale", {{"outcome", "stale"}}},
    };
    return modes;
}

bool Configure(const Json& patch)
{
    return NativeServices::Adverts().SimConfigure(patch.dump());
}

std::string Seconds(const Args& a, double& seconds)
{
    if (a.size() != 2 || !ScriptArgs::Number(a[1], seconds) || seconds < 0 || seconds > MAX_SECONDS)
    {
        return "adsim " + a[0] + " needs 0 to 3600 seconds";
    }
    return {};
}

std::string AdSim(Context& c, const Args& a, bool run)
{
    if (a.empty())
    {
        return "usage: adsim MODE | adsim fallback SECONDS | adsim duration SECONDS | adsim close";
    }
    Json patch;
    if (a[0] == "close")
    {
        if (a.size() != 1)
        {
            return "usage: adsim close";
        }
        if (run)
        {
            NativeServices::Adverts().SimCloseAdvert();
            c.m_RunFrame();
        }
        return {};
    }
    if (a[0] == "duration")
    {
        double seconds = 0;
        if (auto e = Seconds(a, seconds); !e.empty())
        {
            return e;
        }
        patch = {{"rewarded", {{"duration", seconds}}}};
    }
    else if (a[0] == "fallback")
    {
        double seconds = 0;
        if (auto e = Seconds(a, seconds); !e.empty())
        {
            return e;
        }
        Json offers = Json::object();
        for (int type = 1; type <= static_cast<int>(cVideoAdsManager::eAdType::TEST_VIDEO); ++type)
        {
            offers[cVideoAdsManager::GetLocation(static_cast<cVideoAdsManager::eAdType>(type))] = {
                {"time", static_cast<int>(seconds)}, {"cost", 0}};
        }
        patch = {{"rewarded", {{"outcome", "failed"}, {"fill", true}, {"amount", 1}}}, {"fallbacks", offers}};
    }
    else
    {
        auto it = Modes().find(a[0]);
        if (it == Modes().end() || a.size() != 1)
        {
            std::string names;
            for (const auto& [name, section] : Modes())
            {
                names += (names.empty() ? "" : ", ") + name;
            }
            return "adsim: unknown mode '" + a[0] + "' (modes: " + names + ", fallback, duration, close)";
        }
        patch = {{"rewarded", {{"fill", true}, {"amount", 1}}}, {"fallbacks", nullptr}};
        patch["rewarded"].update(it->second);
    }
    if (run && !Configure(patch))
    {
        return "adsim: the advert library is not loaded";
    }
    return {};
}
} // namespace

void RegisterAdvertCommands()
{
    ScriptRunner::RegisterCommand("adsim", AdSim);
}
