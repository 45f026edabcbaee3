/*
 * Writes the "remote" dump section: the state of the remote data manager, its data sets, the asset
 * set and the tweakable values. The lambda needs cRemoteDataManager::Instance and writes a single
 * null without it. With it, a local object is filled first with the manager's own fields and the
 * sets, then with the assets and tweakables, and is moved into the output at the end. Assets and
 * tweakables have their own pointers and can be null separately.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "core/cTweakablesManager.h"
#include "core/remotedata/cRemoteAssetData.h"
#include "core/remotedata/cRemoteDataManager.h"
#include "engine/EnumNames.h"
#include "engine/Prefs.h"

namespace HeadlessDump
{
namespace
{
using Json = nlohmann::ordered_json;

// StateName looks names up in this table, so a state added to the enum needs a row here to be
// named in the dump.
constexpr EnumName<cRemoteDataManager::eState> STATE_NAMES[] = {
    {cRemoteDataManager::eState::STATE_NONE, "STATE_NONE"},
    {cRemoteDataManager::eState::STATE_DOWNLOAD_CRC_REQUEST, "STATE_DOWNLOAD_CRC_REQUEST"},
    {cRemoteDataManager::eState::STATE_DOWNLOAD_CRC_REQUESTED, "STATE_DOWNLOAD_CRC_REQUESTED"},
    {cRemoteDataManager::eState::STATE_DOWNLOADED_CRC, "STATE_DOWNLOADED_CRC"},
};

const char* StateName(cRemoteDataManager::eState state)
{
    return EnumNames::Name(STATE_NAMES, state);
}

// Describes the asset set by names and counts; the manifest entries and the registered objects
// themselves are not written.
Json AssetsJson(const cRemoteAssetData& set)
{
    // Starting from an explicit array makes an empty manifest print as [] and not as null.
    Json downloaded = Json::array();
    for (const auto& [name, entry] : set.m_AssetManifest)
    {
        downloaded.push_back(name);
    }
    Json registered = Json::array();
    for (const auto& [name, asset] : set.m_RegisteredObj)
    {
        registered.push_back(name);
    }
    // "queued" is the number of assets waiting in m_AssetsToProcess, while "downloaded" and
    // "registered" are lists of names.
    return {{"set", set.m_CRCName},
            {"variant", set.m_AssetVariantSuffix},
            {"downloaded", std::move(downloaded)},
            {"registered", std::move(registered)},
            {"queued", set.m_AssetsToProcess.size()}};
}

// Copies the fields as they stand at the time of the dump. "processed" is the manager's flag for
// remote data, which helps in reading the values after it.
Json TweakablesJson(const cTweakablesManager& tweakables)
{
    return {{"processed", tweakables.m_bRemoteDataProcessed},
            {"numberOfRunsForRateMe", tweakables.m_NumberOfRunsForRateMe},
            {"rateMeReward", tweakables.m_RateMeRewardAmount},
            {"FreeCoinsFirstThreshold", tweakables.m_FreeCoinsFirstThreshold},
            {"FreeCoinsWatchedOneVideoThreshold", tweakables.m_FreeCoinsWatchedOneVideoThreshold},
            {"FreeCoinsContinuingThreshold", tweakables.m_FreeCoinsContinuingThreshold},
            {"InitialGems", tweakables.m_nInitialGems},
            {"watchToContinueAllowedCount", tweakables.m_nWatchToContinueAllowedCount},
            {"AndroidLowDeviceScore", tweakables.m_fAndroidLowDeviceScore},
            {"AndroidHighDeviceScore", tweakables.m_fAndroidHighDeviceScore}};
}
} // namespace

void RegisterRemoteSection()
{
    AddSection("remote",
               [](Json& out)
               {
                   const cRemoteDataManager* manager = cRemoteDataManager::Instance;
                   if (manager == nullptr)
                   {
                       // Everything below dereferences the manager, so the section ends here
                       // without one.
                       out["remote"] = nullptr;
                       return;
                   }
                   // Holds one entry per data source, keyed by the name it has in the manager's
                   // map. The pointers in that map must not be null, as they are used without a
                   // check.
                   Json sets = Json::object();
                   for (const auto& [name, set] : manager->m_RemoteDataSources)
                   {
                       sets[name] = {{"crc", set->GetSavedCRCValue()},
                                     {"source", cRemoteData::SourceName(set->m_Source)},
                                     {"processed", set->m_HaveProcessedData},
                                     {"changed", set->m_bDataChanged},
                                     {"downloading", set->IsDownloading()}};
                   }
                   // The three limits are read from Prefs at dump time through key names held by
                   // the manager, so they show what is stored and not a cached copy. The sets
                   // object is moved in and must not be used afterwards.
                   Json remote = {{"state", StateName(manager->m_State)},
                                  {"failureCount", manager->m_FailureCount},
                                  {"attempts", manager->m_CRCAttempts},
                                  {"root", manager->GetDownloadRoot()},
                                  {"roots", manager->m_DownloadRoots},
                                  {"limits",
                                   {{"v", Prefs::GetInt(manager->m_config_v_key)},
                                    {"vmin", Prefs::GetInt(manager->m_config_vmin_key)},
                                    {"kmin", Prefs::GetInt(manager->m_config_kmin_key)}}},
                                  {"sets", std::move(sets)}};
                   // AssetData is a static pointer separate from Instance, so it is checked again
                   // here although the manager exists. Both branches are Json to give the
                   // conditional one type.
                   remote["assets"] = cRemoteDataManager::AssetData != nullptr
                                          ? AssetsJson(*cRemoteDataManager::AssetData)
                                          : Json(nullptr);
                   remote["tweakables"] = Main::TweakablesManager != nullptr
                                              ? TweakablesJson(*Main::TweakablesManager)
                                              : Json(nullptr);
                   // Moved last, after assets and tweakables have been added, because the local
                   // object is given up here.
                   out["remote"] = std::move(remote);
               });
}
} // namespace HeadlessDump
