#pragma once
// The cross-promotion files, kept up to date as remote data. Sits on the core remote data manager's
// object: it adds the data set "xpro" (the placements, read by cCrossPromoVideoLocations) to the
// core, fetches the cross-promotion CRC list on every core manifest run (cCrossPromoCRC) and
// downloads every file whose CRC changed: the catalogue "Catalog.json" and the video files.
//
// Files (persistent folder P, read-only data folder R):
//   P + "/CrossPromoData_manifest.dat"    encrypted JSON {local name: {"assetData", "crc"}}
//   P + "/_crossPromo_" + name + ".dat"   a downloaded text asset (its name contains ".json")
//   P + "/_crossPromo_" + name            a downloaded video, as received
//   R + "/EmbeddedRemoteData_" + name     the copies shipped with the game
// A text asset's local name is its name + ".dat" ("Catalog.json" -> "Catalog.json.dat").
//
// Rules:
// - One asset download at a time, started at most once per frame. A download is stored only when
//   its CRC-32 (over the text for text assets, over the bytes for videos) equals the list's, as
//   signed decimal text, and it fits its size limit; then the file is replaced atomically and the
//   manifest written. Anything else keeps the old copy and its manifest entry, with a log line.
// - File names from the server and from the saved manifest may hold only letters, digits, ".",
//   "_" and "-" (no "..", at most 128 characters), so no file can land outside the data folders;
//   other names are skipped with a log line.
// - A manifest file that cannot be read or decrypted counts as missing: the manifest is built
//   again from the embedded list.
// Main thread only.

#include "core/cEvent.h"
#include "core/remotedata/IAdditionalRemoteDataSourceProvider.h"
#include "services/crosspromo/cCrossPromoCRC.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class cRemoteCrossPromoData : public cCrossPromoCRC, public IAdditionalRemoteDataSourceProvider
{
public:
    static constexpr std::string_view MANIFEST_FILE = "/CrossPromoData_manifest.dat";
    static constexpr std::string_view CATALOG_ASSET = "Catalog.json.dat";
    static constexpr std::string_view DATA_SET_NAME = "xpro";
    static constexpr std::string_view DATA_SET_SAVE_NAME = "xpro001.dat";
    // The object of the core remote data manager, where this component sits.
    static constexpr const char* REMOTE_DATA_OBJECT = "RemoteDataManager";
    // Largest download of a text asset (the catalogue) and of a video.
    static constexpr std::size_t MAX_TEXT_ASSET_BYTES = 1u << 20;
    static constexpr std::size_t MAX_VIDEO_BYTES = 8u << 20;
    static constexpr int PRIORITY_DEFAULT = 9999;

    // One catalogue entry.
    struct sCatalogItem
    {
        std::string m_iosBundleID;
        std::string m_AndroidBundleID;
        std::string m_Video;
        std::string m_IOSID;
        std::int32_t m_iPriority = PRIORITY_DEFAULT;
        std::vector<std::string> m_Tags;
        std::vector<std::string> m_URLSchemes;
        std::string m_GameName;

        sCatalogItem() = default;
        sCatalogItem(std::string iosBundleID, std::string androidBundleID, std::string video,
                     std::string iosID, std::int32_t priority, std::vector<std::string> tags,
                     std::vector<std::string> urlSchemes, std::string gameName);

        bool DoesTagExist(const std::string& tag) const;
    };

    struct sRemoteAsset
    {
        std::string assetName; // the remote name
        std::string crc;
    };

    // A manifest entry; a value that was not a text in the saved file is none.
    struct sManifestEntry
    {
        std::optional<std::string> assetData;
        std::optional<std::string> crc;
    };

    // After each stored download: asset name, the downloaded text, whether it was the last queued.
    static inline cEvent<const std::string&, const std::string&, bool> OnAssetDataDownloaded;
    // A processed CRC list left downloads queued.
    static inline cEvent<> OnStartDownloadingAssets;
    // false after each failed download; true when the queue empties after a stored one.
    static inline cEvent<bool> OnFinishedDownloadingAssets;

    // The remote folder's name under "res/CrossPromo/" (editor value).
    std::string configurationName;
    std::vector<sRemoteAsset> m_AssetsToProcess;
    eDownloadStatus m_AssetDownloadStatus = eDownloadStatus::IDLE;
    std::map<std::string, sManifestEntry> m_AssetManifest;
    std::string m_AssetManifestFile;

    std::string ConfigurationName() const override { return configurationName; }
    void DataHasChanged() override;
    void DataHasNotChanged() override;
    void AddRemoteDataSources(const SourceAdditionDelegate& addSource) override;

    // The full path of an asset by local name; none when the manifest lacks it. bIsEmbedded tells
    // whether it is a copy shipped in the read-only data folder.
    std::optional<std::string> GetAssetPath(const std::string& assetName, bool& bIsEmbedded) const;
    // Reads the catalogue into items (left as they were when it cannot be read).
    void GetCatalogItems(std::vector<sCatalogItem>& items) const;
    bool IsDownloadingAsset() const { return m_AssetDownloadStatus == eDownloadStatus::DOWNLOADING; }

    void LoadManifest();
    void SaveManifest() const;

    // "Catalog.json" -> "Catalog.json.dat"; other names unchanged.
    static std::string LocalName(const std::string& name);
    static bool IsTextAsset(std::string_view name) { return name.find(".json") != std::string_view::npos; }
    // Letters, digits, ".", "_" and "-" only, no "..", 1 to 128 characters.
    static bool IsSafeFileName(std::string_view name);
    // The "crcs" entries of a list, in order: names beginning with "." dropped; unsafe names and
    // CRCs that are not signed 32-bit integers skipped with a log line.
    static std::vector<sRemoteAsset> ReadCrcs(const nlohmann::ordered_json& crcs);
    // The catalogue items of a catalogue text; none (with the log line) when it has no array
    // "catalog". A bad entry ends the read with a log line; the entries before it stay.
    static std::optional<std::vector<sCatalogItem>> ReadCatalog(std::string_view text);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ProcessCrcList();
    void StartAssetDownload();
    void OnAssetDownloaded(const sRemoteAsset& asset, const std::string& address, const Http::Result& result);
    void FinishAsset(const std::string& name, bool stored);
    void SetAsset(const std::string& localName, const std::string& assetData, const std::string& crc);
    void BuildManifestFromEmbedded();

    Http::RequestId m_AssetRequestId = 0;
};
