/*
 * Keeps a manifest of local cross-promotion files in step with a list of names and CRCs, and reads
 * the catalogue through it. Awake loads the saved manifest, or builds one from the embedded list.
 * Once a CRC list is in, ProcessCrcList drops entries no longer listed and queues the assets whose
 * CRC differs. Update then starts one download when none is running; its result goes through
 * OnAssetDownloaded to FinishAsset, which frees the slot for the next. Readers look paths up in
 * the manifest, so they see a new file only after SetAsset has recorded it. Queue, manifest and
 * status are shared without locks.
 */
#include "services/crosspromo/cRemoteCrossPromoData.h"

#include "core/remotedata/Crc32.h"
#include "core/remotedata/RemoteDataFile.h"
#include "core/remotedata/cRemoteData.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "services/crosspromo/CrossPromoDebug.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

namespace
{
constexpr int TAG_CRC_REQUEST = 1;
constexpr std::size_t MAX_NAME = 128;
constexpr std::string_view EMBEDDED = cRemoteData::EMBEDDED_PREFIX;

// A name from outside data, quoted and cut short for a log line.
std::string Quoted(std::string_view name)
{
    // Cutting at MAX_NAME bytes can split a UTF-8 character, and dump would throw on the broken
    // half; the replace handler prevents that. Dumping as ASCII JSON also escapes line breaks and
    // control characters, so a name stays on one log line.
    return nlohmann::ordered_json(std::string(name.substr(0, MAX_NAME)))
        .dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

// A text holding a whole number (blanks around it and a sign allowed), within 32 bits.
std::optional<std::int32_t> WholeNumber(std::string_view text)
{
    // Blanks and "+" are stripped by hand because from_chars accepts neither; it does take a
    // leading "-". So " +7 " becomes "7" and gives 7.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters: "12a" parses as 12 but stops before the "a", so
    // the result is none. A number such as "99999999999" does not fit 32 bits and fails through
    // the error code.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
    {
        return std::nullopt;
    }
    return value;
}

// A list of texts; elements that are not texts become empty entries. False when not an array.
bool ReadTexts(const nlohmann::ordered_json& value, std::vector<std::string>& out)
{
    // The array check comes before the clear, so a refused value leaves the caller's list as it
    // was.
    if (!value.is_array())
    {
        return false;
    }
    out.clear();
    for (const auto& element : value)
    {
        // An empty text stands in for a wrong element, so the list keeps its length and the later
        // elements keep their positions.
        out.push_back(element.is_string() ? element.get<std::string>() : std::string());
    }
    return true;
}

// The text of a key: false when present but not a text; absent leaves out unchanged.
bool ReadText(const nlohmann::ordered_json& entry, const char* key, std::string& out, bool& present)
{
    // Absent and wrong type are told apart: an absent key returns true with present false, so a
    // caller can put a default in out beforehand and it survives.
    const auto it = entry.find(key);
    present = it != entry.end();
    if (!present)
    {
        return true;
    }
    if (!it->is_string())
    {
        return false;
    }
    out = it->get<std::string>();
    return true;
}
} // namespace

// ---- catalogue items ----

cRemoteCrossPromoData::sCatalogItem::sCatalogItem(std::string iosBundleID, std::string androidBundleID,
                                                  std::string video, std::string iosID, std::int32_t priority,
                                                  std::vector<std::string> tags,
                                                  std::vector<std::string> urlSchemes, std::string gameName)
    : m_iosBundleID(std::move(iosBundleID)), m_AndroidBundleID(std::move(androidBundleID)),
      m_Video(std::move(video)), m_IOSID(std::move(iosID)), m_iPriority(priority), m_Tags(std::move(tags)),
      m_URLSchemes(std::move(urlSchemes)), m_GameName(std::move(gameName))
{
}

bool cRemoteCrossPromoData::sCatalogItem::DoesTagExist(const std::string& tag) const
{
    return std::find(m_Tags.begin(), m_Tags.end(), tag) != m_Tags.end();
}

// ---- names ----

std::string cRemoteCrossPromoData::LocalName(const std::string& name)
{
    // Applied to remote names only. Calling it on a local name would add a second ".dat", since
    // "Catalog.json.dat" still contains ".json".
    return IsTextAsset(name) ? name + ".dat" : name;
}

bool cRemoteCrossPromoData::IsSafeFileName(std::string_view name)
{
    // The empty test is needed because all_of is true for an empty range. Without ".." and with no
    // slash in the permitted set below, a name cannot climb out of the folder path it is appended
    // to.
    if (name.empty() || name.size() > MAX_NAME || name.find("..") != std::string_view::npos)
    {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
                       [](char c)
                       {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
                       });
}

std::vector<cRemoteCrossPromoData::sRemoteAsset>
cRemoteCrossPromoData::ReadCrcs(const nlohmann::ordered_json& crcs)
{
    std::vector<sRemoteAsset> out;
    // A value that is not an object, such as null for a missing key, gives an empty list, so
    // callers need not test for it.
    if (!crcs.is_object())
    {
        return out;
    }
    for (auto it = crcs.begin(); it != crcs.end(); ++it)
    {
        const std::string& name = it.key();
        // The local name is a file name too ("Catalog.json" + ".dat"). Unsafe names are logged
        // even when they begin with ".", which would otherwise drop them silently.
        if (!IsSafeFileName(name) || !IsSafeFileName(LocalName(name)))
        {
            CrossPromoDebug::Log("File name " + Quoted(name) +
                                 " in the CrossPromo crc list is not allowed; skipped");
            continue;
        }
        if (name.front() == '.')
        {
            continue;
        }
        std::string crc;
        if (!cRemoteData::CrcTextOf(it.value(), crc))
        {
            CrossPromoDebug::Log(
                "CRC of " + name + " in the CrossPromo crc list is not a signed 32-bit integer: " +
                it.value().dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace) +
                "; skipped");
            continue;
        }
        out.push_back({name, crc});
    }
    return out;
}

// ---- set-up ----

void cRemoteCrossPromoData::Awake()
{
    // The path must be set before LoadManifest, which reads it, and the manifest is loaded before
    // the subscription so that a download request finds it ready.
    m_AssetManifestFile = Paths::Persistent() + std::string(MANIFEST_FILE);
    LoadManifest();
    cRemoteDataManager::CRCDownloadRequested.Add(this, TAG_CRC_REQUEST, [this] { RequestDownload(); });
}

void cRemoteCrossPromoData::OnDestroy()
{
    cRemoteDataManager::CRCDownloadRequested.RemoveAll(this);
    // The pending request's callback holds this object's pointer, so it is cancelled before the
    // object goes. An id of 0 means that no request is running.
    if (m_AssetRequestId != 0)
    {
        Http::Cancel(m_AssetRequestId);
        m_AssetRequestId = 0;
    }
    cCrossPromoCRC::OnDestroy();
}

void cRemoteCrossPromoData::AddRemoteDataSources(const SourceAdditionDelegate& addSource)
{
    addSource({std::string(DATA_SET_NAME), cRemoteData::eFileType::JSON, std::string(DATA_SET_SAVE_NAME)});
}

// ---- the manifest ----

void cRemoteCrossPromoData::LoadManifest()
{
    const RemoteDataFile::Result<nlohmann::ordered_json> saved =
        RemoteDataFile::ReadEncryptedJsonSerialization(m_AssetManifestFile);
    // An empty object also counts as a readable manifest, so the embedded list is not used then.
    // Entries are checked one by one, and a bad one does not cost the others.
    if (saved.m_Value && saved.m_Value->is_object())
    {
        m_AssetManifest.clear();
        for (auto it = saved.m_Value->begin(); it != saved.m_Value->end(); ++it)
        {
            if (!IsSafeFileName(it.key()) || !it.value().is_object())
            {
                CrossPromoDebug::Log("Saved CrossPromo manifest entry " + Quoted(it.key()) + " skipped");
                continue;
            }
            sManifestEntry entry;
            const auto data = it.value().find("assetData");
            if (data != it.value().end() && data->is_string())
            {
                // A refused file name leaves assetData as none but keeps the entry. GetAssetPath
                // then fails for it, although a matching crc still makes ProcessCrcList treat the
                // asset as current.
                if (IsSafeFileName(data->get<std::string>()))
                {
                    entry.assetData = data->get<std::string>();
                }
                else
                {
                    CrossPromoDebug::Log("Saved CrossPromo manifest file name " +
                                         Quoted(data->get<std::string>()) + " is not allowed; ignored");
                }
            }
            const auto crc = it.value().find("crc");
            if (crc != it.value().end() && crc->is_string())
            {
                entry.crc = crc->get<std::string>();
            }
            m_AssetManifest[it.key()] = std::move(entry);
            CrossPromoDebug::Log("SetAsset(" + it.key() + ")");
        }
        return;
    }
    // A value here means the file was read but did not hold an object. With neither a failure nor
    // a value there is nothing to report, and the manifest is built without this log line.
    if (saved.Failed() || saved.m_Value)
    {
        CrossPromoDebug::Log("The CrossPromo manifest " + m_AssetManifestFile +
                             " cannot be read; it is made again from the embedded list" +
                             (saved.m_sMessage.empty() ? std::string() : ": " + saved.m_sMessage));
    }
    BuildManifestFromEmbedded();
}

void cRemoteCrossPromoData::BuildManifestFromEmbedded()
{
    m_AssetManifest.clear();
    const RemoteDataFile::Result<std::string> embedded =
        RemoteDataFile::ReadEncryptedStreamingAssetsText(std::string(EMBEDDED) + m_SaveAsFileName);
    if (embedded.Failed())
    {
        CrossPromoDebug::Log("Error reading " + std::string(EMBEDDED) + m_SaveAsFileName + ": " +
                             embedded.m_sMessage);
    }
    const std::string text = embedded.m_Value.value_or(std::string());
    if (text.empty())
    {
        CrossPromoDebug::Log("ERROR - No embedded crcs");
    }
    else if (!IsCrcList(text))
    {
        CrossPromoDebug::Log("ERROR - embedded crc corrupted");
    }
    else
    {
        nlohmann::ordered_json json;
        std::string error;
        Json::Parse(text, json, error, MAX_CRC_LIST_BYTES);
        for (const sRemoteAsset& asset : ReadCrcs(json["crcs"]))
        {
            const std::string local = LocalName(asset.assetName);
            // The embedded prefix inside assetData is what later marks the copy as shipped:
            // GetAssetPath looks for it to choose the folder. The listed CRC is taken over without
            // reading the file, so only assets whose CRC differs from the next list are
            // downloaded.
            m_AssetManifest[local] = sManifestEntry{std::string(EMBEDDED) + local, asset.crc};
            CrossPromoDebug::Log("SetAsset(" + local + ")");
        }
    }
    SaveManifest();
}

void cRemoteCrossPromoData::SaveManifest() const
{
    if (m_AssetManifestFile.empty())
    {
        return;
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [name, entry] : m_AssetManifest)
    {
        // A none is written as null. LoadManifest accepts only texts, so null comes back as none
        // and the entry survives the round trip.
        json[name] = {{"assetData", entry.assetData ? nlohmann::ordered_json(*entry.assetData) : nullptr},
                      {"crc", entry.crc ? nlohmann::ordered_json(*entry.crc) : nullptr}};
    }
    if (!RemoteDataFile::WriteEncryptedJsonSerialization(m_AssetManifestFile, json))
    {
        CrossPromoDebug::Log("Error trying to save " + m_AssetManifestFile);
    }
}

void cRemoteCrossPromoData::SetAsset(const std::string& localName, const std::string& assetData,
                                     const std::string& crc)
{
    // Replaces the whole entry, so a download takes over from the embedded copy. Saving after each
    // asset means that those already stored are still known if the game stops halfway through the
    // queue.
    m_AssetManifest[localName] = sManifestEntry{assetData, crc};
    CrossPromoDebug::Log("SetAsset(" + localName + ")");
    SaveManifest();
}

// ---- processing the CRC list ----

void cRemoteCrossPromoData::DataHasChanged()
{
    ProcessCrcList();
    m_DownloadStatus = eDownloadStatus::IDLE;
}

void cRemoteCrossPromoData::DataHasNotChanged()
{
    // An unchanged list is processed as well, because it is compared with the manifest and not
    // with the previous list. An asset whose download failed still has its old CRC there and is
    // queued again.
    ProcessCrcList();
    m_DownloadStatus = eDownloadStatus::IDLE;
}

void cRemoteCrossPromoData::ProcessCrcList()
{
    const std::optional<nlohmann::ordered_json> json = ParseJsonString();
    // The contains test must come first: the JSON is const, and reading a missing key with [] on a
    // const object is undefined.
    if (!json || !json->contains("crcs") || !(*json)["crcs"].is_object())
    {
        // Without a usable list no entry can be confirmed, so the manifest is emptied and saved.
        // GetAssetPath finds nothing from then on, until a later list brings new downloads.
        m_AssetManifest.clear();
        SaveManifest();
        OnFinishedDownloadingAssets.Raise(false);
        return;
    }
    const std::vector<sRemoteAsset> list = ReadCrcs((*json)["crcs"]);
    auto listed = [&list](const std::string& name) {
        return std::any_of(list.begin(), list.end(),
                           [&](const sRemoteAsset& a) { return a.assetName == name; });
    };

    bool removed = false;
    for (auto it = m_AssetManifest.begin(); it != m_AssetManifest.end();)
    {
        const std::string& local = it->first;
        // The list holds remote names and the manifest local ones, so the last extension is cut
        // off before comparing: "Catalog.json.dat" is looked up as "Catalog.json". A video's name
        // is the same in both.
        const bool kept = local.find(".json.dat") != std::string::npos
                              ? listed(local.substr(0, local.rfind('.')))
                              : listed(local);
        if (kept)
        {
            ++it;
        }
        else
        {
            // erase returns the next element, which keeps the loop valid; the reference local must
            // not be used after it. Only the manifest entry goes, and the file itself is not
            // deleted here.
            it = m_AssetManifest.erase(it);
            removed = true;
        }
    }
    if (removed)
    {
        SaveManifest();
    }
    for (const sRemoteAsset& asset : list)
    {
        const auto it = m_AssetManifest.find(LocalName(asset.assetName));
        // An entry without a crc counts as changed. CRCs are compared as text, so both sides must
        // be written in the same decimal form.
        if (it == m_AssetManifest.end() || !it->second.crc || *it->second.crc != asset.crc)
        {
            m_AssetsToProcess.push_back(asset);
        }
    }
    if (!m_AssetsToProcess.empty())
    {
        OnStartDownloadingAssets.Raise();
    }
}

// ---- asset downloads ----

void cRemoteCrossPromoData::Update()
{
    if (!m_AssetsToProcess.empty() && m_AssetDownloadStatus == eDownloadStatus::IDLE)
    {
        // The status is set before the call because StartAssetDownload can finish at once, when
        // there is no folder, and set it back to IDLE. In the reverse order it would stay at
        // DOWNLOADING and block the queue.
        m_AssetDownloadStatus = eDownloadStatus::DOWNLOADING;
        StartAssetDownload();
    }
}

void cRemoteCrossPromoData::StartAssetDownload()
{
    // A copy, not a reference: FinishAsset erases the queue element while comparing against this
    // name, and the callback needs the asset after this method has returned.
    const sRemoteAsset asset = m_AssetsToProcess.front();
    const std::string folder = GetCrossPromoPath();
    if (folder.empty())
    {
        CrossPromoDebug::Log("Can't download data as no URL is provided");
        FinishAsset(asset.assetName, false);
        return;
    }
    // This address is kept without the cache-busting suffix, which is added only to the request,
    // so the error log shows the plain one.
    const std::string address = folder + asset.assetName;
    const std::size_t limit = IsTextAsset(asset.assetName) ? MAX_TEXT_ASSET_BYTES : MAX_VIDEO_BYTES;
    m_AssetRequestId = Http::Get(address + cRemoteDataManager::Instance->CacheBustingSuffix(),
                                 cRemoteDataManager::DownloadOptions(limit, 60.0),
                                 [this, asset, address](Http::Result result)
                                 {
                                     // Cleared first, so that OnDestroy does not try to cancel a
                                     // request that has already ended.
                                     m_AssetRequestId = 0;
                                     OnAssetDownloaded(asset, address, result);
                                 });
}

void cRemoteCrossPromoData::OnAssetDownloaded(const sRemoteAsset& asset, const std::string& address,
                                              const Http::Result& result)
{
    const std::string& name = asset.assetName;
    if (!result.m_bOk)
    {
        CrossPromoDebug::Log("Error in request to " + address + ". Response is: " + result.m_sError);
        FinishAsset(name, false);
        return;
    }
    const bool text = IsTextAsset(name);
    // The text is decoded once, and the same decoded form is checked, saved and passed to
    // listeners. A video skips decoding, which could alter its bytes and so its CRC.
    const std::string body = text ? RemoteDataFile::DecodeText(result.m_Body) : std::string();
    const std::string crc = text ? cRemoteData::CrcText(body)
                                 : std::to_string(Crc32::AsSigned(Crc32().ComputeChecksum(result.m_Body)));
    // Checked before anything is written, so a damaged or outdated download leaves the file on
    // disk and its manifest entry untouched.
    if (crc != asset.crc)
    {
        CrossPromoDebug::Log("Expected and calculated CRC values do not match! Will not process " + name +
                             ". Expected: " + asset.crc + " Calcualated: " + crc);
        FinishAsset(name, false);
        return;
    }
    // A file that could not be written is not recorded: the manifest keeps pointing at the old copy.
    bool stored = false;
    if (text)
    {
        const std::string local = LocalName(name);
        stored = SaveAsFile(GetDLFileNamePath() + local, body);
        if (stored)
        {
            // Both arguments are the local name: a downloaded copy is recorded without the
            // embedded prefix, which sends GetAssetPath to the download folder.
            SetAsset(local, local, crc);
        }
    }
    else
    {
        stored = SaveBinaryFile(GetDLFileNamePath() + name, result.m_Body);
        if (stored)
        {
            SetAsset(name, name, crc);
        }
    }
    if (!stored)
    {
        CrossPromoDebug::Log("Error in Downloaded File " + name);
    }
    else
    {
        // Raised after SetAsset, so a listener can already look up the new path, and before
        // FinishAsset, so this asset is still queued. That is why a size of 1, not 0, means it is
        // the last.
        OnAssetDataDownloaded.Raise(name, text ? body : result.Text(), m_AssetsToProcess.size() == 1);
    }
    FinishAsset(name, stored);
}

void cRemoteCrossPromoData::FinishAsset(const std::string& name, bool stored)
{
    // Removes every queued entry of this name, since processing a list twice can queue an asset
    // twice. A failed asset leaves the queue too, so it is not retried on every frame but waits
    // for the next processed list.
    std::erase_if(m_AssetsToProcess,
                  [&name](const sRemoteAsset& queued) { return queued.assetName == name; });
    m_AssetDownloadStatus = eDownloadStatus::IDLE;
    // A failure is reported at once, even with assets still queued. If the last asset fails, the
    // run ends with false and no true follows, whatever was stored before it.
    if (!stored)
    {
        OnFinishedDownloadingAssets.Raise(false);
    }
    else if (m_AssetsToProcess.empty())
    {
        OnFinishedDownloadingAssets.Raise(true);
    }
}

// ---- reading ----

std::optional<std::string> cRemoteCrossPromoData::GetAssetPath(const std::string& assetName,
                                                               bool& bIsEmbedded) const
{
    const auto it = m_AssetManifest.find(assetName);
    // On failure bIsEmbedded is left as it was, so callers must test the returned path before
    // relying on it.
    if (it == m_AssetManifest.end() || !it->second.assetData)
    {
        CrossPromoDebug::Log("GetAsset(" + assetName + ") failed");
        return std::nullopt;
    }
    const std::string& data = *it->second.assetData;
    if (data.find(EMBEDDED) != std::string::npos)
    {
        bIsEmbedded = true;
        return GetEmbeddedFileNamePath() + data;
    }
    bIsEmbedded = false;
    return GetDLFileNamePath() + data;
}

void cRemoteCrossPromoData::GetCatalogItems(std::vector<sCatalogItem>& items) const
{
    bool embedded = false;
    const std::optional<std::string> path = GetAssetPath(std::string(CATALOG_ASSET), embedded);
    CrossPromoDebug::Log("GetCatalogItems : Started - path = " + path.value_or(std::string()));
    std::optional<std::string> text;
    if (path)
    {
        if (embedded)
        {
            // The embedded reader takes the name stored in the manifest rather than the full path.
            // The at call cannot throw here, because GetAssetPath has just found this entry and
            // its assetData.
            text = RemoteDataFile::ReadStreamingAssetsText(
                *m_AssetManifest.at(std::string(CATALOG_ASSET)).assetData);
        }
        else if (Files::Exists(*path))
        {
            text = Files::ReadText(*path, MAX_TEXT_ASSET_BYTES);
        }
    }
    if (!text)
    {
        CrossPromoDebug::Log("GetCatalogItems - Catalog doesn't exist at " + path.value_or(std::string()));
        return;
    }
    std::optional<std::vector<sCatalogItem>> read = ReadCatalog(*text);
    // The list is replaced only after a successful read. An empty "catalog" array is a success and
    // empties items.
    if (read)
    {
        items = std::move(*read);
    }
}

std::optional<std::vector<cRemoteCrossPromoData::sCatalogItem>>
cRemoteCrossPromoData::ReadCatalog(std::string_view text)
{
    nlohmann::ordered_json json;
    std::string error;
    if (!Json::Parse(text, json, error, MAX_TEXT_ASSET_BYTES) || !json.is_object())
    {
        CrossPromoDebug::Log("GetCatalogItems : Json was null");
        return std::nullopt;
    }
    const auto catalog = json.find("catalog");
    if (catalog == json.end())
    {
        CrossPromoDebug::Log("GetCatalogItems : Doesnt contain catalog");
        return std::nullopt;
    }
    if (!catalog->is_array())
    {
        CrossPromoDebug::Log("GetCatalogItems : catalogItems = null");
        return std::nullopt;
    }
    std::vector<sCatalogItem> items;
    for (const auto& entry : *catalog)
    {
        auto stop = [&](const std::string& why)
        {
            CrossPromoDebug::Log("GetCatalogItems : entry " + std::to_string(items.size()) + " " + why +
                                 "; the catalogue read stops there");
        };
        if (!entry.is_object())
        {
            stop("is not an object");
            // A malformed entry ends the loop but not the result: if the third of five entries is
            // not an object, the first two are still returned.
            break;
        }
        sCatalogItem item;
        bool hasIos = false;
        bool hasVideo = false;
        bool hasIosId = false;
        bool present = false;
        if (!ReadText(entry, "iosBundleID", item.m_iosBundleID, hasIos) ||
            !ReadText(entry, "video", item.m_Video, hasVideo) ||
            !ReadText(entry, "iosID", item.m_IOSID, hasIosId))
        {
            stop("has a needed value that is not a text");
            break;
        }
        // A missing needed key skips just this entry, unlike a key of the wrong type, which ends
        // the read.
        if (!hasIos || !hasVideo || !hasIosId)
        {
            continue;
        }
        // Set before the read below, which leaves it alone when "androidBundleID" is absent, so
        // the iOS id serves for both platforms.
        item.m_AndroidBundleID = item.m_iosBundleID;
        std::string priority;
        bool hasPriority = false;
        if (!ReadText(entry, "androidBundleID", item.m_AndroidBundleID, present) ||
            !ReadText(entry, "gameName", item.m_GameName, present) ||
            !ReadText(entry, "priority", priority, hasPriority))
        {
            stop("has a value that is not a text");
            break;
        }
        if (hasPriority)
        {
            // Priority is expected as a text, such as "12". Without the key the item keeps
            // PRIORITY_DEFAULT, 9999, but a text that is not a whole number gives 0, so "high"
            // sorts ahead of "1" where the smallest comes first.
            item.m_iPriority = WholeNumber(priority).value_or(0);
        }
        if (const auto tags = entry.find("tags"); tags != entry.end() && !ReadTexts(*tags, item.m_Tags))
        {
            stop("has \"tags\" that are not an array");
            break;
        }
        if (const auto schemes = entry.find("urlSchemes");
            schemes != entry.end() && !ReadTexts(*schemes, item.m_URLSchemes))
        {
            stop("has \"urlSchemes\" that are not an array");
            break;
        }
        // The scheme is the fixed prefix plus the last part of the iOS id: "com.example.game"
        // contributes "game", and an id without a dot is used whole. It is added only when the
        // entry does not already list it, so no duplicate arises.
        const std::size_t dot = item.m_iosBundleID.rfind('.');
        const std::string scheme =
            "trevalk" + (dot == std::string::npos ? item.m_iosBundleID : item.m_iosBundleID.substr(dot + 1));
        if (std::find(item.m_URLSchemes.begin(), item.m_URLSchemes.end(), scheme) == item.m_URLSchemes.end())
        {
            item.m_URLSchemes.push_back(scheme);
        }
        items.push_back(std::move(item));
    }
    return items;
}
