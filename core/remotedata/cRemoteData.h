#pragma once
// One remotely tuned data file (an XML document, a JSON text or a JSON list of CRCs) that the game
// reads through this object. A set always has data before any download: at start it loads its last
// downloaded copy from the persistent folder, or else the encrypted copy shipped in the read-only
// data folder ("EmbeddedRemoteData_" + save name). When the manager's CRC manifest names a CRC that
// differs from the one kept with the copy (preference "m_Prefs_" + set name), the set downloads its
// file and keeps it only when:
// - the CRC-32 of the received UTF-8 bytes, as signed 32-bit decimal text, equals the manifest's text;
// - the text parses (XML or JSON, by kind) into a temporary that then replaces the current data.
// Anything else leaves the data, the saved copy and the CRC untouched, so a bad download can never
// make the game worse than the copy it already had. Saved copies are written atomically.
//
// Saved copy: one length-prefixed string (7-bit groups, least significant first, 1 to 5 bytes) of the
// UTF-8 text, not encrypted. Main thread only.

#include "engine/Http.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class cRemoteDataManager;

class cRemoteData
{
public:
    enum class eDownloadStatus
    {
        IDLE = 0,
        DOWNLOADING = 1,
    };

    enum class eFileType
    {
        XML = 0,
        JSON = 1,
        CRC = 2,
    };

    // Where the data held now came from (shown by the headless dump).
    enum class eSource
    {
        NONE = 0,
        SAVED_COPY = 1,
        EMBEDDED = 2,
        DOWNLOAD = 3,
    };

    static constexpr std::string_view EMBEDDED_PREFIX = "EmbeddedRemoteData_";
    static constexpr std::string_view PREFS_PREFIX = "m_Prefs_";
    static constexpr std::string_view DEFAULT_SAVE_NAME = "qvdl001.dat";
    // Largest data file taken from a server.
    static constexpr std::size_t MAX_DOWNLOAD_BYTES = 16u << 20;

    cRemoteData(std::string name, eFileType fileType,
                std::string saveAsFileName = std::string(DEFAULT_SAVE_NAME));
    virtual ~cRemoteData();
    cRemoteData(const cRemoteData&) = delete;
    cRemoteData& operator=(const cRemoteData&) = delete;

    // The manager that builds this set's addresses and tells its consumers (none: no downloads).
    void SetManager(cRemoteDataManager* manager) { m_pManager = manager; }

    // Picks the extension by kind, creates the empty XML document, then LoadSavedFile.
    virtual void Init();
    // Loads the saved copy, or the embedded fallback when there is none or it is unreadable.
    void LoadSavedFile();

    // Equal to the saved CRC text: DataHasNotChanged and false. Otherwise starts the download
    // (checked against the expected CRC text) and true.
    bool RequestDownload(const std::string& expectedCrc);
    bool IsDownloading() const { return m_DownloadStatus == eDownloadStatus::DOWNLOADING; }
    // Drops a download under way without telling anyone (the manager going away).
    void CancelDownload();
    // Every frame, from the manager (the asset set downloads its assets here).
    virtual void Update() {}

    virtual void DataHasChanged();
    virtual void DataHasNotChanged();
    virtual void RemoteDataFailed();
    // Back to IDLE; the consumers of this set's name are told; m_HaveProcessedData becomes true.
    void NotifyRemoteDataProcessed();

    // The preference "m_Prefs_" + name: the CRC text of the copy held, empty when none is known.
    std::string GetSavedCRCValue() const;
    void SetCRCValue(const std::string& crc);

    // The server file address (without any cache-busting suffix); empty without a manager.
    std::string GetDownloadPath() const;
    // The saved copy's path.
    std::string GetFileName() const;

    // Takes the text as the set's data when it parses for the kind (XML into a fresh document that
    // then replaces the old one; JSON must be valid JSON). False, with a log line and nothing
    // changed, otherwise.
    bool SetData(const std::string& text);
    // Writes the saved copy atomically. False (and the CRC preference emptied) on failure.
    bool SaveAsFile();

    // The JSON object of a JSON or CRC set; none for XML sets, empty text or a non-object.
    std::optional<nlohmann::ordered_json> ParseJsonString() const;
    const std::string& GetJsonString() const { return m_DownloadedJson; }

    // XML readers; the default (or the empty node) for non-XML sets and missing or unparsable values.
    pugi::xml_node GetNodeFromXML(std::string_view xpath, pugi::xml_node base = {}) const;
    std::string GetStringFromXml(std::string_view xpath, pugi::xml_node base, std::string_view def) const;
    std::int32_t GetIntFromXml(std::string_view xpath, pugi::xml_node base, std::int32_t def) const;
    float GetFloatFromXml(std::string_view xpath, pugi::xml_node base, float def) const;
    bool GetBoolFromXml(std::string_view xpath, pugi::xml_node base, bool def) const;
    std::string GetStringFromXmlAttribute(std::string_view name, pugi::xml_node base,
                                          std::string_view def) const;
    std::int32_t GetIntFromXmlAttribute(std::string_view name, pugi::xml_node base, std::int32_t def) const;
    float GetFloatFromXmlAttribute(std::string_view name, pugi::xml_node base, float def) const;

    // The text of the set's current data (outer XML for XML sets).
    std::string DataText() const;

    // The CRC-32 of the UTF-8 bytes as signed 32-bit decimal text ("-1" for all bits set).
    static std::string CrcText(std::string_view text);
    // A CRC in a manifest or CRC list: a signed 32-bit JSON integer, as decimal text; false otherwise.
    static bool CrcTextOf(const nlohmann::ordered_json& value, std::string& out);
    // The saved-copy form of a text, and its reader (none for a bad prefix or a length that does
    // not match the bytes that follow).
    static std::string EncodeLengthPrefixed(std::string_view text);
    static std::optional<std::string> DecodeLengthPrefixed(std::span<const std::uint8_t> bytes);

    eDownloadStatus m_DownloadStatus = eDownloadStatus::IDLE;
    std::string m_CRCName;
    eFileType m_FileType = eFileType::XML;
    std::string m_CRCFileExtension = ".xml";
    bool m_SaveDownloadedFile = true;
    std::string m_SaveAsFileName;
    std::unique_ptr<pugi::xml_document> m_DownloadedXml;
    std::string m_DownloadedJson;
    std::string m_ExpectedCRCValue;
    bool m_HaveProcessedData = false;
    bool m_bDataChanged = false;
    eSource m_Source = eSource::NONE;

    // "download", "saved", "fallback" or "none".
    static const char* SourceName(eSource source);

protected:
    cRemoteDataManager* Manager() const { return m_pManager; }

private:
    void OnDownloaded(const Http::Result& result);
    std::string PrefKey() const { return std::string(PREFS_PREFIX) + m_CRCName; }

    cRemoteDataManager* m_pManager = nullptr;
    Http::RequestId m_RequestId = 0;
};
