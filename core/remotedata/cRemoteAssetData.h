#pragma once
// The remote data set that overwrites the game's tuning objects from downloaded JSON. Its own file
// is an asset list, {"crcs": {asset name: signed CRC-32 of the asset file}}; each asset file, at
// component path + set name + "/files/" + asset name, holds the fields of one tuning object as JSON.
// Downloaded assets are kept in an encrypted asset manifest in the persistent folder (set name +
// "_manifest .dat", a blank before the extension), so they apply again on later starts without a
// network; "RemoteAssetManifest.dat" in the read-only data folder gives the CRC of every asset as
// built into the app, so an asset the app already has is never downloaded.
//
// Objects register under their asset name: the object's name without "(Clone)", followed by ".json".
// An A/B variant is that name followed by "_" + the variant ("Trevalk/RemoteData/VariantSuffix");
// when the variant was downloaded it wins over the plain asset.
//
// Rules:
// - Asset names from outside data (the list, the saved manifest, the variant) may hold only letters,
//   digits, ".", "_" and "-", with no ".."; any other name is skipped with a log line.
// - An asset replaces the stored one only when its CRC matches the list and it is a JSON object; the
//   manifest is then written atomically. A failed asset changes nothing and is tried again the next
//   time the list is processed.
// - Overwriting an object goes through its RemoteAsset step (checked copy, see RemoteAsset.h).
// - Assets download one at a time, independently of the manager's set downloads. Main thread only.

#include "core/cEvent.h"
#include "core/remotedata/RemoteAsset.h"
#include "core/remotedata/cRemoteData.h"
#include "engine/Http.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class cRemoteAssetData : public cRemoteData
{
public:
    static constexpr std::string_view ASSET_VARIANT_SUFFIX_KEY = "Trevalk/RemoteData/VariantSuffix";
    static constexpr std::string_view BASE_MANIFEST_FILE = "RemoteAssetManifest.dat";
    static constexpr std::string_view MANIFEST_FILE_SUFFIX = "_manifest .dat";
    static constexpr std::size_t MAX_ASSET_NAME = 128;

    // Raised after each good asset download: asset name, asset text, whether it was the last queued.
    static inline cEvent<const std::string&, const std::string&, bool> OnAssetDataDownloaded;

    struct sRemoteAsset
    {
        std::string assetName;
        std::string crc;
    };

    // One downloaded asset of the manifest; a value that was not a text in the saved file is none.
    struct sAssetEntry
    {
        std::optional<std::string> assetData;
        std::optional<std::string> crc;
    };

    explicit cRemoteAssetData(std::string name, eFileType fileType = eFileType::JSON,
                              std::string saveAsFileName = std::string(DEFAULT_SAVE_NAME));
    ~cRemoteAssetData() override;

    // The set's own Init, then the manifest file name, LoadManifest and the stored variant suffix.
    void Init() override;
    // Both process the asset list first, then tell the consumers.
    void DataHasChanged() override;
    void DataHasNotChanged() override;
    // Starts the next queued asset download; applies newly downloaded assets.
    void Update() override;

    // Registers (replacing an earlier one of the same asset name) and applies the downloaded data at
    // once; true when data was applied.
    bool RegisterAsset(const RemoteAsset& asset);
    // Removes every registration of this owner.
    void UnregisterAsset(const void* owner);
    void UnregisterAllAssets();
    // Applies the downloaded data of the variant, else of the plain name; false when there is none
    // or the object refused it.
    bool RefreshAssetObject(const std::string& assetName, const RemoteAsset& asset);
    // force: every registered object; otherwise the registered ones among the new downloads.
    void RefreshAssets(bool force);
    // Empty text clears the variant; otherwise "_" + text. A change is stored and re-applied.
    void SetVariantSuffix(const std::string& text);
    void SetAsset(const std::string& assetName, const std::string& assetText, const std::string& crc,
                  bool save);
    // The downloaded entry's CRC, else the built-in one, else empty text.
    std::string GetAssetCRCValue(const std::string& assetName) const;
    // Writes the downloaded assets (encrypted JSON, atomically); a failure is logged.
    void SaveManifest();
    void LoadManifest();
    // The asset file address without the cache-busting suffix; empty without a manager.
    std::string GetAssetDownloadPath(const std::string& assetName) const;
    std::string GetAssetFileName(const std::string& assetName) const;
    void DeleteAssetFile(const std::string& assetName) { m_AssetManifest.erase(assetName); }
    void AssetDownloadFailed(const std::string& /*assetName*/, const std::string& /*error*/) {}
    bool IsDownloadingAsset() const { return m_AssetDownloadStatus == eDownloadStatus::DOWNLOADING; }

    // "cXPData(Clone)" -> "cXPData.json".
    static std::string AssetNameOf(std::string objectName);
    // Letters, digits, ".", "_" and "-" only, no "..", 1 to MAX_ASSET_NAME characters.
    static bool IsSafeAssetName(std::string_view name);
    // The entries of an asset list: none without a "crcs" object; keys beginning with "." dropped;
    // unsafe names and CRCs that are not signed 32-bit integers skipped with a log line.
    static std::optional<std::vector<sRemoteAsset>> ReadAssetList(const nlohmann::ordered_json& json);
    // The built-in CRCs: name -> CRC text (numbers as decimal, texts as they are).
    static std::map<std::string, std::string> ReadBaseManifest(const nlohmann::ordered_json& json);
    // The saved manifest's entries (unsafe names and entries that are not objects skipped).
    static std::map<std::string, sAssetEntry> ReadSavedManifest(const nlohmann::ordered_json& json);

    std::vector<sRemoteAsset> m_AssetsToProcess;
    std::vector<std::string> m_NewAssets;
    eDownloadStatus m_AssetDownloadStatus = eDownloadStatus::IDLE;
    std::map<std::string, RemoteAsset> m_RegisteredObj;
    std::map<std::string, std::string> m_BaseAssetManifest;
    std::map<std::string, sAssetEntry> m_AssetManifest;
    std::string m_AssetManifestFile;
    bool m_bRefreshAssets = false;
    std::string m_AssetVariantSuffix;

private:
    void ProcessAssetList();
    void StartAssetDownload();
    void OnAssetDownloaded(const sRemoteAsset& asset, const Http::Result& result);

    Http::RequestId m_AssetRequestId = 0;
};
