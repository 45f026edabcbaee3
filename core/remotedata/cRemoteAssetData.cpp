/*
 * Keeps downloaded JSON assets in step with a list of CRCs and applies them to registered objects.
 * DataHasChanged and DataHasNotChanged both run ProcessAssetList, which drops stored entries no
 * longer listed and queues the assets whose CRC differs. Update starts one queued download at a
 * time; OnAssetDownloaded checks, stores and saves the result, and Update hands new data to the
 * objects through RefreshAssets. RegisterAsset and SetVariantSuffix apply stored data directly,
 * without waiting for Update. Init has to come first, since SaveManifest writes nothing until the
 * manifest path is set.
 */
#include "core/remotedata/cRemoteAssetData.h"

#include "core/remotedata/RemoteDataFile.h"
#include "core/remotedata/cRemoteDataManager.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

#include <algorithm>
#include <limits>
#include <utility>

cRemoteAssetData::cRemoteAssetData(std::string name, eFileType fileType, std::string saveAsFileName)
    : cRemoteData(std::move(name), fileType, std::move(saveAsFileName))
{
}

cRemoteAssetData::~cRemoteAssetData()
{
    // The pending callback holds `this`, so the request must not outlive the object.
    if (m_AssetRequestId != 0)
    {
        Http::Cancel(m_AssetRequestId);
        m_AssetRequestId = 0;
    }
}

void cRemoteAssetData::Init()
{
    cRemoteData::Init();
    // Set before LoadManifest, which reads the saved file through this path.
    m_AssetManifestFile =
        Paths::Join(Paths::Persistent(), "/" + m_CRCName + std::string(MANIFEST_FILE_SUFFIX));
    LoadManifest();
    const std::string suffix = Prefs::GetString(ASSET_VARIANT_SUFFIX_KEY);
    // SetVariantSuffix stores the suffix with its leading "_", as in "_B", so a text without one
    // did not come from there. The name check is repeated because the suffix becomes part of a
    // manifest key.
    if (!suffix.empty() && (suffix.front() != '_' || !IsSafeAssetName(suffix)))
    {
        Log::Warning("cRemoteAssetData: {} stored variant suffix {} is not a safe name; not used", m_CRCName,
                     suffix);
    }
    else
    {
        m_AssetVariantSuffix = suffix;
    }
    Log::Info("cRemoteAssetData: " + m_CRCName + " variant suffix is currently " +
              (m_AssetVariantSuffix.empty() ? std::string("not set") : m_AssetVariantSuffix));
}

// Fills the two maps GetAssetCRCValue consults, the built-in CRCs and then the downloaded entries.
// Each source fails on its own: trouble with one is logged and the other is still read.
void cRemoteAssetData::LoadManifest()
{
    // Cleared first, so after a failed read no old built-in CRC can make an asset look current.
    m_BaseAssetManifest.clear();
    const RemoteDataFile::Result<std::string> base =
        RemoteDataFile::ReadEncryptedStreamingAssetsText(BASE_MANIFEST_FILE);
    if (base.m_Value)
    {
        const RemoteDataFile::Result<nlohmann::ordered_json> json =
            RemoteDataFile::ParseJson(*base.m_Value, BASE_MANIFEST_FILE);
        if (json.m_Value && json.m_Value->is_object())
        {
            m_BaseAssetManifest = ReadBaseManifest(*json.m_Value);
        }
        else
        {
            Log::Error("cRemoteAssetData: {} is not a JSON object; every listed asset will be downloaded",
                       BASE_MANIFEST_FILE);
        }
    }
    else
    {
        // Without the built-in CRCs the downloaded assets still apply; nothing is known to be current.
        Log::Error("cRemoteAssetData: {} cannot be read{}{}", BASE_MANIFEST_FILE,
                   base.m_sMessage.empty() ? "" : ": ", base.m_sMessage);
    }

    const RemoteDataFile::Result<nlohmann::ordered_json> saved =
        RemoteDataFile::ReadEncryptedJsonSerialization(m_AssetManifestFile);
    // A result with neither a value nor a failure passes without a log line and leaves
    // m_AssetManifest as it is.
    if (saved.m_Value)
    {
        if (saved.m_Value->is_object())
        {
            m_AssetManifest = ReadSavedManifest(*saved.m_Value);
        }
        else
        {
            Log::Error("cRemoteAssetData: the saved asset manifest {} is not a JSON object; ignored",
                       m_AssetManifestFile);
        }
    }
    else if (saved.Failed())
    {
        // A damaged file only loses the downloaded assets: they are downloaded again and the file
        // rewritten; the objects keep their built-in values meanwhile.
        Log::Error("cRemoteAssetData: the saved asset manifest cannot be read ({}); the assets will be "
                   "downloaded again",
                   saved.m_sMessage);
    }
    m_bRefreshAssets = true;
}

// Brings both spellings of a CRC to text, so that ProcessAssetList can compare them with the list
// as plain strings: the text "-5" is kept and the number -5 becomes "-5".
std::map<std::string, std::string> cRemoteAssetData::ReadBaseManifest(const nlohmann::ordered_json& json)
{
    std::map<std::string, std::string> out;
    if (!json.is_object())
    {
        return out;
    }
    for (auto it = json.begin(); it != json.end(); ++it)
    {
        if (it.value().is_string())
        {
            out[it.key()] = it.value().get<std::string>();
        }
        else if (std::string crc; cRemoteData::CrcTextOf(it.value(), crc))
        {
            out[it.key()] = crc;
        }
        else
        {
            Log::Warning("cRemoteAssetData: built-in CRC of {} is not a CRC: {}", it.key(),
                         it.value().dump());
        }
    }
    return out;
}

std::map<std::string, cRemoteAssetData::sAssetEntry>
cRemoteAssetData::ReadSavedManifest(const nlohmann::ordered_json& json)
{
    std::map<std::string, sAssetEntry> out;
    if (!json.is_object())
    {
        return out;
    }
    for (auto it = json.begin(); it != json.end(); ++it)
    {
        // The file's keys become manifest keys, so they pass the same name check as names from the
        // list. A bad entry is left out and the rest are still read.
        if (!IsSafeAssetName(it.key()) || !it.value().is_object())
        {
            Log::Warning("cRemoteAssetData: saved asset entry {} skipped",
                         it.key().substr(0, MAX_ASSET_NAME));
            continue;
        }
        // A missing or non-text field stays none without dropping the entry. Without a CRC,
        // GetAssetCRCValue falls back to the built-in one; without data, RefreshAssetObject has
        // nothing to apply.
        sAssetEntry entry;
        const auto data = it.value().find("assetData");
        if (data != it.value().end() && data->is_string())
        {
            entry.assetData = data->get<std::string>();
        }
        const auto crc = it.value().find("crc");
        if (crc != it.value().end() && crc->is_string())
        {
            entry.crc = crc->get<std::string>();
        }
        out[it.key()] = std::move(entry);
    }
    return out;
}

// No value means there is no usable list, while {"crcs": {}} is a valid list without entries. A
// bad entry costs only itself.
std::optional<std::vector<cRemoteAssetData::sRemoteAsset>>
cRemoteAssetData::ReadAssetList(const nlohmann::ordered_json& json)
{
    if (!json.is_object())
    {
        return std::nullopt;
    }
    const auto crcs = json.find("crcs");
    if (crcs == json.end() || !crcs->is_object())
    {
        return std::nullopt;
    }
    std::vector<sRemoteAsset> out;
    for (auto it = crcs->begin(); it != crcs->end(); ++it)
    {
        const std::string& name = it.key();
        // Tested before IsSafeAssetName, which would accept a leading dot; such keys are dropped
        // without a log line.
        if (!name.empty() && name.front() == '.')
        {
            continue;
        }
        if (!IsSafeAssetName(name))
        {
            // Cutting the name by bytes can split a UTF-8 sequence; the replace handler keeps dump
            // from throwing on it, and the ASCII escapes keep control characters out of the log.
            Log::Warning("cRemoteAssetData: asset name {} is not allowed; skipped",
                         nlohmann::ordered_json(name.substr(0, MAX_ASSET_NAME))
                             .dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace));
            continue;
        }
        std::string crc;
        if (!cRemoteData::CrcTextOf(it.value(), crc))
        {
            Log::Warning("cRemoteAssetData: CRC of asset {} is not a signed 32-bit integer: {}; skipped",
                         name,
                         it.value().dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace));
            continue;
        }
        out.push_back({name, crc});
    }
    return out;
}

// Accepted names go into download addresses and manifest keys. With no "/" and no "..", a name
// cannot lead to another folder: "a.b" passes, "a..b" and "a/b" do not.
bool cRemoteAssetData::IsSafeAssetName(std::string_view name)
{
    if (name.empty() || name.size() > MAX_ASSET_NAME || name.find("..") != std::string_view::npos)
    {
        return false;
    }
    // Explicit ranges do not depend on the locale, and bytes of non-ASCII characters fall outside
    // all of them.
    return std::all_of(name.begin(), name.end(),
                       [](char c)
                       {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
                       });
}

std::string cRemoteAssetData::AssetNameOf(std::string objectName)
{
    static constexpr std::string_view CLONE = "(Clone)";
    // Searches again after each removal, so a clone of a clone finds the same asset:
    // "cXPData(Clone)(Clone)" gives "cXPData.json".
    for (std::size_t at = objectName.find(CLONE); at != std::string::npos; at = objectName.find(CLONE))
    {
        objectName.erase(at, CLONE.size());
    }
    return objectName + ".json";
}

void cRemoteAssetData::DataHasChanged()
{
    ProcessAssetList();
    cRemoteData::DataHasChanged();
}

void cRemoteAssetData::DataHasNotChanged()
{
    // An unchanged list still needs processing: an asset whose download failed earlier still
    // differs from its listed CRC and is queued again here.
    ProcessAssetList();
    cRemoteData::DataHasNotChanged();
}

// Brings the stored assets in line with the current list in two passes, first removing what is no
// longer listed, then queueing what is out of date. Downloads start later, in Update.
void cRemoteAssetData::ProcessAssetList()
{
    if (GetJsonString().empty())
    {
        // No list is known at all (no copy, no fallback): keep what was downloaded before.
        return;
    }
    const std::optional<nlohmann::ordered_json> json = ParseJsonString();
    const std::optional<std::vector<sRemoteAsset>> list =
        json ? ReadAssetList(*json) : std::optional<std::vector<sRemoteAsset>>{};
    // The text did not parse or has no "crcs" object. The downloaded entries are dropped and the
    // empty manifest is saved, so they do not return at the next start.
    if (!list)
    {
        m_AssetManifest.clear();
        SaveManifest();
        return;
    }
    bool removed = false;
    // erase returns the next valid iterator, so the loop advances by itself only past entries it
    // keeps.
    for (auto it = m_AssetManifest.begin(); it != m_AssetManifest.end();)
    {
        const bool listed =
            std::any_of(list->begin(), list->end(),
                        [&](const sRemoteAsset& asset) { return asset.assetName == it->first; });
        if (listed)
        {
            ++it;
        }
        else
        {
            it = m_AssetManifest.erase(it);
            removed = true;
        }
    }
    // One write after the loop covers all removals; an unchanged manifest is not rewritten.
    if (removed)
    {
        SaveManifest();
    }
    for (const sRemoteAsset& asset : *list)
    {
        // A downloaded entry's CRC counts before the built-in one. With "17" downloaded, "5" built
        // in and "5" listed, the asset is fetched again, because "17" is what would be applied.
        const std::string local = GetAssetCRCValue(asset.assetName);
        if (local.empty() || local != asset.crc)
        {
            m_AssetsToProcess.push_back(asset);
        }
    }
}

// Starts a download only while none is running, which keeps them one at a time. The refresh flag
// is tested separately, so finished assets can be applied while another one loads.
void cRemoteAssetData::Update()
{
    if (!m_AssetsToProcess.empty() && m_AssetDownloadStatus == eDownloadStatus::IDLE)
    {
        StartAssetDownload();
    }
    if (m_bRefreshAssets)
    {
        RefreshAssets(false);
    }
}

void cRemoteAssetData::StartAssetDownload()
{
    // A copy, because the queue can change before the answer arrives. It stays at the front of the
    // queue until OnAssetDownloaded removes it.
    const sRemoteAsset asset = m_AssetsToProcess.front();
    cRemoteDataManager* manager = Manager();
    // Without a manager there is no address to load from, so the queue is emptied instead of being
    // retried every frame; the next processing of the list fills it again.
    if (manager == nullptr)
    {
        m_AssetsToProcess.clear();
        return;
    }
    m_AssetDownloadStatus = eDownloadStatus::DOWNLOADING;
    const std::string url = GetAssetDownloadPath(asset.assetName) + manager->CacheBustingSuffix();
    m_AssetRequestId = Http::Get(url, cRemoteDataManager::DownloadOptions(MAX_DOWNLOAD_BYTES, 30.0),
                                 [this, asset](Http::Result result)
                                 {
                                     // The request is over, so the destructor must not cancel this
                                     // id any more.
                                     m_AssetRequestId = 0;
                                     OnAssetDownloaded(asset, result);
                                 });
}

// Takes the answer through three checks: transfer, CRC, then JSON object. Only an asset that
// passes all of them is stored and announced; whatever the outcome, it leaves the queue and the
// next download may start.
void cRemoteAssetData::OnAssetDownloaded(const sRemoteAsset& asset, const Http::Result& result)
{
    if (!result.m_bOk)
    {
        Log::Warning("cRemoteAssetData: asset {} download failed: {}", asset.assetName, result.m_sError);
        AssetDownloadFailed(asset.assetName, result.m_sError);
    }
    else
    {
        const std::string text = result.Text();
        const std::string crc = CrcText(text);
        nlohmann::ordered_json json;
        std::string error;
        // The CRC is taken over the received text and compared before parsing, so content other
        // than what the list describes is turned away even if it is valid JSON.
        if (crc != asset.crc)
        {
            Log::Warning("cRemoteAssetData: asset {} CRC mismatch: expected {}, received {}; not used",
                         asset.assetName, asset.crc, crc);
        }
        else if (!Json::Parse(text, json, error, MAX_DOWNLOAD_BYTES) || !json.is_object())
        {
            Log::Error("cRemoteAssetData: asset {} is not a JSON object{}{}; not used", asset.assetName,
                       error.empty() ? "" : ": ", error);
        }
        else
        {
            // Read while this asset is still in the queue, so a size of 1 means nothing else is
            // waiting.
            const bool last = m_AssetsToProcess.size() == 1;
            // Stored and saved before the event is raised, so a handler that looks up the asset
            // already finds the new data.
            SetAsset(asset.assetName, text, crc, true);
            m_NewAssets.push_back(asset.assetName);
            OnAssetDataDownloaded.Raise(asset.assetName, text, last);
            if (last)
            {
                m_bRefreshAssets = true;
            }
        }
    }
    // Runs after failures too, so a bad asset cannot hold up those behind it. The asset is matched
    // by name, which also removes repeated entries for it.
    std::erase_if(m_AssetsToProcess,
                  [&](const sRemoteAsset& queued) { return queued.assetName == asset.assetName; });
    m_AssetDownloadStatus = eDownloadStatus::IDLE;
}

// Without an overwrite step there is nothing to apply, so such an asset is not registered. Data
// downloaded before the object existed reaches it through this call.
bool cRemoteAssetData::RegisterAsset(const RemoteAsset& asset)
{
    if (!asset.m_Overwrite)
    {
        return false;
    }
    const std::string name = AssetNameOf(asset.m_sName);
    m_RegisteredObj[name] = asset;
    return RefreshAssetObject(name, asset);
}

void cRemoteAssetData::UnregisterAsset(const void* owner)
{
    // Goes through the values, since one owner may have registered several asset names.
    std::erase_if(m_RegisteredObj, [owner](const auto& entry) { return entry.second.m_pOwner == owner; });
}

void cRemoteAssetData::UnregisterAllAssets()
{
    m_RegisteredObj.clear();
}

// Parses the stored text at each call and leaves the actual change to the object's m_Overwrite,
// whose answer is passed on.
bool cRemoteAssetData::RefreshAssetObject(const std::string& assetName, const RemoteAsset& asset)
{
    auto apply = [&](const std::string& name)
    {
        const auto it = m_AssetManifest.find(name);
        if (it == m_AssetManifest.end() || !it->second.assetData)
        {
            return false;
        }
        nlohmann::ordered_json json;
        std::string error;
        if (!Json::Parse(*it->second.assetData, json, error, MAX_DOWNLOAD_BYTES))
        {
            Log::Error("cRemoteAssetData: stored asset {} does not parse: {}", name, error);
            return false;
        }
        return asset.m_Overwrite(json);
    };
    // With suffix "_B", "cXPData.json" is looked up as "cXPData.json_B". Presence alone decides:
    // once a variant entry exists, the plain asset is not tried, even if the variant does not
    // parse or is refused.
    if (!m_AssetVariantSuffix.empty() && m_AssetManifest.count(assetName + m_AssetVariantSuffix) != 0)
    {
        Log::Info("cRemoteAssetData: Using " + m_CRCName + " variant file " + assetName +
                  m_AssetVariantSuffix);
        return apply(assetName + m_AssetVariantSuffix);
    }
    return apply(assetName);
}

void cRemoteAssetData::RefreshAssets(bool force)
{
    // A refresh may register or unregister objects (an owner reacting to new values): work on a copy.
    const std::map<std::string, RemoteAsset> registered = m_RegisteredObj;
    if (force)
    {
        for (const auto& [name, asset] : registered)
        {
            RefreshAssetObject(name, asset);
        }
    }
    else
    {
        // A new asset without a registered object is passed over; its data stays in the manifest,
        // where RegisterAsset finds it later.
        for (const std::string& name : m_NewAssets)
        {
            const auto it = registered.find(name);
            if (it != registered.end())
            {
                RefreshAssetObject(name, it->second);
            }
        }
    }
    m_NewAssets.clear();
    m_bRefreshAssets = false;
}

// Turns "B" into the suffix "_B" and an empty text into no suffix. A name that fails the check
// leaves the current variant in force.
void cRemoteAssetData::SetVariantSuffix(const std::string& text)
{
    if (!text.empty() && !IsSafeAssetName(text))
    {
        Log::Warning("cRemoteAssetData: variant {} is not a safe name; ignored",
                     nlohmann::ordered_json(text.substr(0, MAX_ASSET_NAME))
                         .dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace));
        return;
    }
    const std::string suffix = text.empty() ? std::string() : "_" + text;
    // An unchanged variant ends here, so objects are not overwritten again and nothing is stored.
    if (suffix == m_AssetVariantSuffix)
    {
        return;
    }
    Log::Info("cRemoteAssetData: Switching to " + m_CRCName + " variant suffix " + text);
    m_AssetVariantSuffix = suffix;
    Prefs::SetString(ASSET_VARIANT_SUFFIX_KEY, suffix);
    // Has to follow the assignment above, because RefreshAssetObject reads m_AssetVariantSuffix.
    // It is forced because a new variant can affect objects whose assets were not just downloaded.
    RefreshAssets(true);
}

void cRemoteAssetData::SetAsset(const std::string& assetName, const std::string& assetText,
                                const std::string& crc, bool save)
{
    // Replaces text and CRC together, so the stored CRC keeps describing the stored text.
    m_AssetManifest[assetName] = sAssetEntry{assetText, crc};
    if (save)
    {
        SaveManifest();
    }
}

std::string cRemoteAssetData::GetAssetCRCValue(const std::string& assetName) const
{
    // An entry without a CRC is passed over here, so the built-in CRC can still answer.
    // ProcessAssetList takes an empty answer as a reason to download.
    if (const auto it = m_AssetManifest.find(assetName); it != m_AssetManifest.end() && it->second.crc)
    {
        return *it->second.crc;
    }
    if (const auto it = m_BaseAssetManifest.find(assetName); it != m_BaseAssetManifest.end())
    {
        return it->second;
    }
    return std::string();
}

// Writes the whole manifest each time. A value that is none becomes null, which ReadSavedManifest
// reads back as none.
void cRemoteAssetData::SaveManifest()
{
    if (m_AssetManifestFile.empty())
    {
        return;
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [name, entry] : m_AssetManifest)
    {
        nlohmann::ordered_json value = nlohmann::ordered_json::object();
        value["assetData"] = entry.assetData ? nlohmann::ordered_json(*entry.assetData) : nullptr;
        value["crc"] = entry.crc ? nlohmann::ordered_json(*entry.crc) : nullptr;
        json[name] = std::move(value);
    }
    if (!RemoteDataFile::WriteEncryptedJsonSerialization(m_AssetManifestFile, json))
    {
        Log::Error("Error trying to save " + m_AssetManifestFile);
    }
}

std::string cRemoteAssetData::GetAssetDownloadPath(const std::string& assetName) const
{
    cRemoteDataManager* manager = Manager();
    if (manager == nullptr)
    {
        return std::string();
    }
    return manager->GetComponentPath() + m_CRCName + "/files/" + assetName;
}

std::string cRemoteAssetData::GetAssetFileName(const std::string& assetName) const
{
    return Paths::Join(Paths::Persistent(), "/" + m_CRCName + "_files_" + assetName);
}
