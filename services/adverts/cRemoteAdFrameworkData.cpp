/*
 * Carries the advert library's JSON settings from the remote data manager to the library, and
 * separately checks the source file of those settings. The set is announced through
 * AddRemoteDataSources; Start looks it up by name, registers for later copies and pushes the
 * current text, and each notice for this set pushes again through UpdateWithNewData. The set must
 * exist in the manager before Start runs: the lookup is not repeated, and without a set nothing is
 * registered or pushed.
 */
#include "services/adverts/cRemoteAdFrameworkData.h"

#include "core/remotedata/cRemoteData.h"
#include "core/remotedata/cRemoteDataManager.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "services/adverts/AdFrameworkInterface.h"
#include "services/adverts/cVideoAdsManager.h"

#include <algorithm>
#include <optional>

namespace
{
// The tag of this component's remote data handler.
constexpr int PROCESSED_TAG = 0;
} // namespace

// Appends its findings and leaves earlier entries in the list. A file that cannot be read as a
// JSON object ends the check at once, while faults inside the location and reward value sections
// are collected, so one run can report several.
void cRemoteAdFrameworkData::ValidateDataFile(std::vector<std::string>& problems)
{
    const std::string where = SOURCE_FILE;
    const std::optional<std::string> text = Files::ReadText(Paths::Join(Paths::ReadOnly(), SOURCE_FILE));
    if (!text)
    {
        problems.push_back(where + ": missing");
        return;
    }
    nlohmann::json data;
    std::string error;
    if (!Json::Parse(*text, data, error))
    {
        problems.push_back(where + ": " + error);
        return;
    }
    if (!data.is_object())
    {
        problems.push_back(where + ": not a JSON object");
        return;
    }
    const auto settings = data.find("adsim");
    // A file without "adsim" is valid, so nothing further is checked.
    if (settings == data.end())
    {
        return;
    }
    if (!settings->is_object())
    {
        problems.push_back(where + ": \"adsim\" is not an object");
        return;
    }
    // Stays empty when the "rewarded" list is absent or malformed. The loop over the types then
    // also reports every location from DISABLE_ADS to TEST_VIDEO as lacking, eleven lines in all.
    std::vector<std::string> rewarded;
    if (const auto locations = settings->find("locations"); locations != settings->end())
    {
        if (!locations->is_object())
        {
            problems.push_back(where + ": adsim.locations is not an object");
        }
        else
        {
            for (const auto& [kind, list] : locations->items())
            {
                // An empty array passes this test, because all_of is true for an empty range; for
                // "rewarded" the missing locations are reported further down.
                const bool texts =
                    list.is_array() &&
                    std::all_of(list.begin(), list.end(), [](const auto& v) { return v.is_string(); });
                if (!texts)
                {
                    problems.push_back(where + ": adsim.locations." + kind + " is not an array of texts");
                }
                else if (kind == "rewarded")
                {
                    rewarded = list.template get<std::vector<std::string>>();
                }
            }
        }
    }
    using eAdType = cVideoAdsManager::eAdType;
    // Relies on the enum values being consecutive. A type added after TEST_VIDEO is checked only
    // if the upper bound moves with it, here and in the currency loop.
    for (int i = static_cast<int>(eAdType::DISABLE_ADS); i <= static_cast<int>(eAdType::TEST_VIDEO); ++i)
    {
        const std::string location = cVideoAdsManager::GetLocation(static_cast<eAdType>(i));
        if (std::find(rewarded.begin(), rewarded.end(), location) == rewarded.end())
        {
            problems.push_back(where + ": adsim.locations.rewarded lacks \"" + location + "\"");
        }
    }
    if (const auto values = settings->find("reward_values"); values != settings->end())
    {
        if (!values->is_object())
        {
            problems.push_back(where + ": adsim.reward_values is not an object");
        }
        else
        {
            for (const auto& [location, value] : values->items())
            {
                // Tests the JSON type and not the value: 5 passes, while 5.0 and "5" are reported.
                if (!value.is_number_integer())
                {
                    problems.push_back(where + ": adsim.reward_values." + location +
                                       " is not a whole number");
                }
            }
        }
    }
    if (const auto currencies = settings->find("reward_currencies"); currencies != settings->end())
    {
        if (!currencies->is_object())
        {
            problems.push_back(where + ": adsim.reward_currencies is not an object");
            return;
        }
        for (int i = static_cast<int>(eAdType::DISABLE_ADS); i <= static_cast<int>(eAdType::TEST_VIDEO); ++i)
        {
            const auto type = static_cast<eAdType>(i);
            const auto given = currencies->find(cVideoAdsManager::GetLocation(type));
            // A currency that is left out passes; one that is given must match the game's table,
            // so "AdsPopup" has to carry "DisableAds". The string test comes first because get
            // would throw on another JSON type.
            if (given != currencies->end() &&
                (!given->is_string() || given->get<std::string>() != cVideoAdsManager::GetCurrency(type)))
            {
                problems.push_back(where + ": adsim.reward_currencies." +
                                   cVideoAdsManager::GetLocation(type) + " is not \"" +
                                   cVideoAdsManager::GetCurrency(type) + "\"");
            }
        }
    }
}

void cRemoteAdFrameworkData::Awake()
{
    ms_Instance = this;
}

void cRemoteAdFrameworkData::AddRemoteDataSources(const SourceAdditionDelegate& add)
{
    // Start looks the set up under this same RemoteDataName, so the two uses must stay in step.
    add(cRemoteDataManager::AdditionalSource{RemoteDataName, cRemoteData::eFileType::JSON, SaveAsFileName});
}

void cRemoteAdFrameworkData::Start()
{
    if (cRemoteDataManager::Instance != nullptr)
    {
        _remoteData = cRemoteDataManager::Instance->GetRemoteDataSetWithName(RemoteDataName);
    }
    if (_remoteData == nullptr)
    {
        return;
    }
    Log::Info("Registering for remote data callback");
    // The callback captures this, so OnDestroy has to unregister it under the same tag.
    cRemoteDataManager::RegisterComponent(
        this, PROCESSED_TAG,
        [this](cRemoteData* set, const std::string& name) { OnRemoteDataProcessed(set, name); },
        RemoteDataName);
    // Pushes the text the set already holds, so the library does not have to wait for the next
    // processed notice.
    UpdateWithNewData();
}

void cRemoteAdFrameworkData::OnRemoteDataProcessed(cRemoteData* /*set*/, const std::string& name)
{
    if (name != RemoteDataName)
    {
        return;
    }
    Log::Info("Received callback as remote data has been processed - update the adFramework!");
    UpdateWithNewData();
}

void cRemoteAdFrameworkData::UpdateWithNewData()
{
    if (_remoteData == nullptr)
    {
        return;
    }
    // A local copy, so handlers that rewrite the text leave the set's own text unchanged.
    std::string text = _remoteData->m_DownloadedJson;
    OnNewData.Raise(text);
    // The library reads the text, not the game; a copy it cannot use is only pointed out here.
    nlohmann::json parsed;
    std::string error;
    // Runs after the handlers, so it judges the text the library will actually receive. The parsed
    // value is used for nothing else.
    if (!Json::Parse(text, parsed, error) || !parsed.is_object())
    {
        Log::Warning("Advert data \"{}\" is not a JSON object; the advert library keeps its settings",
                     RemoteDataName);
    }
    // Reached whether or not the text parsed, so the push count includes texts that drew the
    // warning.
    AdFrameworkInterface::SetNewData(text);
    ++m_iPushes;
}

void cRemoteAdFrameworkData::OnDestroy()
{
    // Removes the callback that holds this pointer; a later notice would otherwise reach a
    // destroyed component.
    cRemoteDataManager::UnregisterComponent(this, PROCESSED_TAG);
    _remoteData = nullptr;
    if (ms_Instance == this)
    {
        ms_Instance = nullptr;
    }
}
