#pragma once
// The cross-promotion CRC list: a small JSON text {"crcs": {file name: signed CRC-32}} that names
// every cross-promotion file (the catalogue "Catalog.json" and the videos) with the CRC-32 it must
// have. It is fetched from the remote folder
//     core download root + "res/CrossPromo/" + ConfigurationName() + "/" + core manifest file name
// whenever the core remote data manager starts a manifest run. The last good copy is kept in the
// persistent folder ("/_crossPromo_" + m_SaveAsFileName, plain text); an encrypted copy shipped in
// the read-only data folder ("EmbeddedRemoteData_" + m_SaveAsFileName) serves before the first
// download.
//
// Rules:
// - A downloaded list is taken (saved and processed) only when it is a JSON object whose "crcs" is
//   an object and it fits MAX_CRC_LIST_BYTES; anything else is logged and changes nothing, so a bad
//   answer never makes the promoted files disappear.
// - Every write is atomic (a temporary file renamed over the old one). Main thread only.

#include "core/remotedata/cRemoteDataManager.h"
#include "engine/Component.h"
#include "engine/Http.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class cCrossPromoCRC : public Component
{
public:
    enum class eDownloadStatus
    {
        IDLE = 0,
        DOWNLOADING = 1,
    };

    static constexpr std::string_view SAVE_PREFIX = "/_crossPromo_";
    static constexpr std::string_view DEFAULT_SAVE_NAME = "CrossPromo001.dat";
    // Largest CRC list taken from a server.
    static constexpr std::size_t MAX_CRC_LIST_BYTES = 1u << 20;

    eDownloadStatus m_DownloadStatus = eDownloadStatus::IDLE;
    // The list's save name (editor value); empty: the list is neither loaded nor saved, and text
    // assets are not saved either.
    std::string m_SaveAsFileName = std::string(DEFAULT_SAVE_NAME);
    std::string m_DownloadedCRCJson;

    // The remote folder's name under "res/CrossPromo/".
    virtual std::string ConfigurationName() const = 0;
    // Loads the list from the saved copy, else from the embedded one (kept, processed after the
    // next download).
    virtual void Init();
    virtual void DataHasChanged();
    virtual void DataHasNotChanged();
    virtual void RemoteDataFailed();

    // Starts a download of the list (a second one while one runs is a second download).
    void RequestDownload();
    bool IsDownloading() const { return m_DownloadStatus == eDownloadStatus::DOWNLOADING; }

    // The remote folder with a trailing "/" (empty without a core manager) and the list's address.
    std::string GetCrossPromoPath() const;
    std::string GetCRCCrossPromoPath() const;
    // Persistent folder + "/_crossPromo_", and that + m_SaveAsFileName.
    std::string GetDLFileNamePath() const;
    std::string GetDLFileName() const;
    // Read-only data folder + "/".
    std::string GetEmbeddedFileNamePath() const;

    // The list as a JSON object; none when empty or not an object.
    std::optional<nlohmann::ordered_json> ParseJsonString() const;
    const std::string& GetJsonString() const { return m_DownloadedCRCJson; }
    void SetData(std::string dataText) { m_DownloadedCRCJson = std::move(dataText); }

    // Plain text write (nothing when m_SaveAsFileName is empty); false, logged, on a write error.
    bool SaveAsFile(const std::string& filename, std::string_view text) const;
    // Byte write; false, logged, on a write error.
    bool SaveBinaryFile(const std::string& filename, std::span<const std::uint8_t> buffer) const;
    void NotifyRemoteDataProcessed() { m_DownloadStatus = eDownloadStatus::IDLE; }

    // Whether a downloaded text is a usable CRC list (an object with an object "crcs").
    static bool IsCrcList(std::string_view text);

    void OnDestroy() override;

protected:
    // The list's requests still open (cancelled when the component goes).
    std::vector<Http::RequestId> m_CrcRequests;

private:
    void OnCrcListDownloaded(const std::string& address, Http::RequestId id, const Http::Result& result);
};
