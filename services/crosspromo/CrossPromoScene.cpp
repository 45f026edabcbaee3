/*
 * Puts the cross-promotion's components into a scene and checks the data files it ships with.
 * AddCrossPromo attaches the data component to an object that is already in the scene, then builds
 * a separate object for the player, so the remote data object has to exist before the call.
 * ValidateCrossPromoData runs three independent checks that append readable lines to one shared
 * list of problems. A check that ends early does not stop the ones after it, and an unchanged list
 * means that nothing was found.
 */
#include "services/crosspromo/CrossPromoScene.h"

#include "core/remotedata/Crc32.h"
#include "core/remotedata/RemoteDataFile.h"
#include "core/remotedata/cRemoteData.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/anim/AnimatorController.h"
#include "engine/video/VideoPlayer.h"
#include "services/crosspromo/cCrossPromoVideoDisplay.h"
#include "services/crosspromo/cCrossPromoVideoLocations.h"
#include "services/crosspromo/cCrossPromoVideoPlayer.h"
#include "services/crosspromo/cRemoteCrossPromoData.h"

#include <algorithm>

namespace
{
// The server folder "res/CrossPromo/cakeshop/" holds this game's cross-promotion files.
constexpr const char* CONFIGURATION_NAME = "cakeshop";
} // namespace

void AddCrossPromo(Scene& scene)
{
    if (GameObject* remote = scene.Find(cRemoteCrossPromoData::REMOTE_DATA_OBJECT, true))
    {
        auto* data = remote->AddComponent<cRemoteCrossPromoData>();
        data->configurationName = CONFIGURATION_NAME;
    }
    else
    {
        // A missing object is not fatal: the player's object is still created below, just without
        // data behind it.
        Log::Warning("AddCrossPromo: no {} object; cross-promotion has no data",
                     cRemoteCrossPromoData::REMOTE_DATA_OBJECT);
    }
    // The player wakes after the data: it reads the data's CRC list when it is created.
    GameObject* object = scene.CreateObject("CrossPromoVideoPlayer");
    object->AddComponent<VideoPlayer>();
    object->AddComponent<cCrossPromoVideoLocations>();
    object->AddComponent<cCrossPromoVideoPlayer>();
}

namespace
{
constexpr const char* DEFAULT_PLACEMENTS = "remote/xpro.json";

// Works in two passes: the listed files against their CRCs, then the catalogue against the names
// gathered in the first pass. An unreadable list or catalogue ends the check, because the later
// comparisons need it, while one bad entry adds a problem and the loop goes on.
void ValidateEmbeddedFiles(std::vector<std::string>& problems)
{
    const std::string listName =
        std::string(cRemoteData::EMBEDDED_PREFIX) + std::string(cCrossPromoCRC::DEFAULT_SAVE_NAME);
    const RemoteDataFile::Result<std::string> list =
        RemoteDataFile::ReadEncryptedStreamingAssetsText(listName);
    if (!list.m_Value || !cCrossPromoCRC::IsCrcList(*list.m_Value))
    {
        problems.push_back(listName + ": not an encrypted CRC list {\"crcs\": {...}}");
        return;
    }
    nlohmann::ordered_json json;
    std::string error;
    // IsCrcList has already parsed this text and found an object under "crcs", so the result is
    // not tested again and json["crcs"] cannot insert a null entry.
    Json::Parse(*list.m_Value, json, error);
    std::vector<std::string> listed;
    for (const auto& asset : cRemoteCrossPromoData::ReadCrcs(json["crcs"]))
    {
        const std::string file =
            std::string(cRemoteData::EMBEDDED_PREFIX) + cRemoteCrossPromoData::LocalName(asset.assetName);
        const std::optional<Bytes> bytes = Files::ReadBytes(Paths::Join(Paths::ReadOnly(), file));
        if (!bytes)
        {
            problems.push_back(listName + ": names " + asset.assetName + " but " + file + " is missing");
            continue;
        }
        // Text assets are summed over their decoded text and other files over their raw bytes. The
        // sums are compared as strings, so both branches must give the same textual form as the
        // list.
        const std::string crc = cRemoteCrossPromoData::IsTextAsset(asset.assetName)
                                    ? cRemoteData::CrcText(RemoteDataFile::DecodeText(*bytes))
                                    : std::to_string(Crc32::AsSigned(Crc32().ComputeChecksum(*bytes)));
        if (crc != asset.crc)
        {
            problems.push_back(file + ": its CRC-32 " + crc + " is not the listed " + asset.crc);
        }
        // A file with a wrong CRC still counts as listed, so it gives one problem. A missing file
        // was skipped above, so a catalogue item whose video is that file gives a second one
        // below.
        listed.push_back(cRemoteCrossPromoData::LocalName(asset.assetName));
    }
    const std::string catalogName =
        std::string(cRemoteData::EMBEDDED_PREFIX) + std::string(cRemoteCrossPromoData::CATALOG_ASSET);
    const std::optional<std::string> catalog = RemoteDataFile::ReadStreamingAssetsText(catalogName);
    if (!catalog)
    {
        problems.push_back(catalogName + ": missing");
        return;
    }
    const std::optional<std::vector<cRemoteCrossPromoData::sCatalogItem>> items =
        cRemoteCrossPromoData::ReadCatalog(*catalog);
    if (!items)
    {
        problems.push_back(catalogName + ": not a catalogue {\"catalog\": [...]}");
        return;
    }
    for (const auto& item : *items)
    {
        if (!cCrossPromoVideoPlayer::IsPackageId(item.m_AndroidBundleID))
        {
            problems.push_back(catalogName + ": " + item.m_AndroidBundleID + " is not a package id");
        }
        // The match is exact and against local names, not the asset names as written in the CRC
        // list.
        if (std::find(listed.begin(), listed.end(), item.m_Video) == listed.end())
        {
            problems.push_back(catalogName + ": video " + item.m_Video + " is not in " + listName);
        }
    }
}

void ValidatePlacements(std::vector<std::string>& problems)
{
    const std::optional<std::string> text =
        Files::ReadText(Paths::Join(Paths::ReadOnly(), DEFAULT_PLACEMENTS));
    // A local instance of the class that AddCrossPromo puts in the scene does the reading, so the
    // file passes when that class accepts it.
    cCrossPromoVideoLocations locations;
    if (!text || !locations.ReadPlacements(*text))
    {
        problems.push_back(std::string(DEFAULT_PLACEMENTS) + ": the placements do not read");
        return;
    }
    // none_of is true for an empty range, so placements that read but hold no location are
    // reported here too.
    if (std::none_of(locations.m_Locations.begin(), locations.m_Locations.end(),
                     [](const auto& info) { return info.name == "TitleScreen"; }))
    {
        problems.push_back(std::string(DEFAULT_PLACEMENTS) + ": no location \"TitleScreen\"");
    }
}

void ValidateController(std::vector<std::string>& problems)
{
    // Done before the load, so the state behaviours are registered by the time the controller file
    // is read.
    cCrossPromoVideoDisplay::RegisterStateBehaviours();
    const std::string path = Paths::Join(Paths::ReadOnly(), cCrossPromoVideoDisplay::CONTROLLER_FILE);
    const std::shared_ptr<AnimatorController> controller = AnimatorController::Load(path);
    if (controller == nullptr)
    {
        problems.push_back(path + ": the panel's controller cannot be read");
        return;
    }
    for (const char* trigger : {"Show", "Hide", "Reset"})
    {
        // Parameters are found by the hash of their name, states below by the name itself; a
        // negative index means there is none.
        if (controller->FindParameter(AnimatorController::StringToHash(trigger)) < 0)
        {
            problems.push_back(path + ": no trigger \"" + trigger + "\"");
        }
    }
    for (const char* state : {cCrossPromoVideoDisplay::SHOWING_STATE, cCrossPromoVideoDisplay::SHOWN_STATE})
    {
        if (controller->FindState(state) < 0)
        {
            problems.push_back(path + ": no state \"" + state + "\"");
        }
    }
}
} // namespace

void ValidateCrossPromoData(std::vector<std::string>& problems)
{
    ValidateEmbeddedFiles(problems);
    ValidatePlacements(problems);
    ValidateController(problems);
}
