/*
 * Holds one named data set in memory and fills it from a saved copy, an embedded copy or a
 * download. Init must run first, since it fixes the extension and loads the starting data.
 * RequestDownload then compares CRC texts and, unless it is cancelled, leads to DataHasChanged,
 * DataHasNotChanged or RemoteDataFailed, which pass through NotifyRemoteDataProcessed to the
 * manager. Non-empty texts from all three places go through SetData, so a text that does not parse
 * never replaces the current data. The CRC preference links these steps: it decides whether the
 * next request downloads anything.
 */
#include "core/remotedata/cRemoteData.h"

#include "core/remotedata/Crc32.h"
#include "core/remotedata/RemoteDataFile.h"
#include "core/remotedata/cRemoteDataManager.h"
#include "engine/EnumNames.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Xml.h"

#include <exception>
#include <limits>
#include <utility>

cRemoteData::cRemoteData(std::string name, eFileType fileType, std::string saveAsFileName)
    : m_CRCName(std::move(name)), m_FileType(fileType), m_SaveAsFileName(std::move(saveAsFileName))
{
}

cRemoteData::~cRemoteData()
{
    // The callback of a pending request captures this object, so the request has to be cancelled
    // before the members go away.
    CancelDownload();
}

void cRemoteData::Init()
{
    // Until this has run the extension is the default ".xml" for every kind, so GetDownloadPath
    // gives the right name for JSON and CRC sets only afterwards.
    switch (m_FileType)
    {
    case eFileType::CRC:
        m_CRCFileExtension = ".crc";
        break;
    case eFileType::JSON:
        m_CRCFileExtension = ".json";
        break;
    case eFileType::XML:
        m_CRCFileExtension = ".xml";
        // A second Init keeps the document already held; the load below replaces it only when a
        // text parses.
        if (!m_DownloadedXml)
        {
            m_DownloadedXml = std::make_unique<pugi::xml_document>();
        }
        break;
    }
    m_HaveProcessedData = false;
    LoadSavedFile();
}

void cRemoteData::LoadSavedFile()
{
    // A set that keeps no file leaves before the embedded copy is tried as well, and its CRC
    // preference stays as it was.
    if (!m_SaveDownloadedFile || m_SaveAsFileName.empty())
    {
        return;
    }
    const std::string path = GetFileName();
    if (Files::Exists(path))
    {
        // The prefix takes at most 5 bytes, so the 8 extra bytes leave room for it in front of a
        // text of exactly MAX_DOWNLOAD_BYTES.
        const std::optional<Bytes> bytes = Files::ReadBytes(path, MAX_DOWNLOAD_BYTES + 8);
        const std::optional<std::string> text =
            bytes ? DecodeLengthPrefixed(*bytes) : std::optional<std::string>{};
        // A well-formed copy of an empty text is accepted without calling SetData. The source is
        // then NONE and the embedded copy is not tried.
        if (text && (text->empty() || SetData(*text)))
        {
            m_Source = text->empty() ? eSource::NONE : eSource::SAVED_COPY;
            return; // the CRC preference belongs to this copy
        }
        // The copy is damaged: run on the shipped copy meanwhile, and forget the CRC so that the
        // next manifest run downloads a good file over the damaged one.
        Log::Error("Error trying to load saved downloaded file {} (set {}); using the embedded copy", path,
                   m_CRCName);
        const RemoteDataFile::Result<std::string> embedded =
            RemoteDataFile::ReadEncryptedStreamingAssetsText(std::string(EMBEDDED_PREFIX) + m_SaveAsFileName);
        if (embedded.m_Value && !embedded.m_Value->empty() && SetData(*embedded.m_Value))
        {
            m_Source = eSource::EMBEDDED;
        }
        // An empty preference differs from every non-empty CRC text, so RequestDownload does not
        // take this set for current, even when the embedded text was loaded just above.
        SetCRCValue(std::string());
        return;
    }

    const RemoteDataFile::Result<std::string> embedded =
        RemoteDataFile::ReadEncryptedStreamingAssetsText(std::string(EMBEDDED_PREFIX) + m_SaveAsFileName);
    if (embedded.Failed())
    {
        Log::Error("Embedded remote data for set {} cannot be read: {}", m_CRCName, embedded.m_sMessage);
    }
    // A missing value, an empty text and a text that does not parse end alike: the current data
    // stays and the emptied CRC lets the next request download.
    if (!embedded.m_Value || embedded.m_Value->empty() || !SetData(*embedded.m_Value))
    {
        SetCRCValue(std::string());
        return;
    }
    m_Source = eSource::EMBEDDED;
    // The CRC comes from the shipped text itself, so a manifest that names the same content causes
    // no download. It also overwrites a preference left over from a saved copy that is gone.
    SetCRCValue(CrcText(*embedded.m_Value));
}

bool cRemoteData::RequestDownload(const std::string& expectedCrc)
{
    // Texts are compared, not numbers, so both sides need the plain decimal form that CrcText and
    // CrcTextOf produce; "05" would count as different from "5".
    if (expectedCrc == GetSavedCRCValue())
    {
        DataHasNotChanged();
        return false;
    }
    m_ExpectedCRCValue = expectedCrc;
    // CancelDownload also sets the status to IDLE, so it must come before DOWNLOADING is set. In
    // the other order IsDownloading would be false while the new request runs.
    CancelDownload();
    m_DownloadStatus = eDownloadStatus::DOWNLOADING;

    std::string url = GetDownloadPath();
    if (m_pManager != nullptr)
    {
        url += m_pManager->CacheBustingSuffix();
    }
    m_RequestId = Http::Get(url, cRemoteDataManager::DownloadOptions(MAX_DOWNLOAD_BYTES, 30.0),
                            [this](Http::Result result)
                            {
                                // Cleared before the handler runs, because a consumer may start
                                // another request from inside it. That request must not try to
                                // cancel the finished one, and its id must not be wiped
                                // afterwards.
                                m_RequestId = 0;
                                OnDownloaded(result);
                            });
    return true;
}

void cRemoteData::CancelDownload()
{
    if (m_RequestId != 0)
    {
        Http::Cancel(m_RequestId);
        m_RequestId = 0;
    }
    m_DownloadStatus = eDownloadStatus::IDLE;
}

// The checks run in the order transfer, CRC, parse, and each failure returns before the file or
// the CRC preference is written. Only a text that passed all three reaches the disk.
void cRemoteData::OnDownloaded(const Http::Result& result)
{
    if (!result.m_bOk)
    {
        Log::Warning("Remote data {} download failed: {}", m_CRCName, result.m_sError);
        RemoteDataFailed();
        return;
    }
    const std::string text = result.Text();
    const std::string crc = CrcText(text);
    if (crc != m_ExpectedCRCValue)
    {
        Log::Warning("Remote data {} CRC mismatch: expected {}, received {}; keeping the old copy", m_CRCName,
                     m_ExpectedCRCValue, crc);
        RemoteDataFailed();
        return;
    }
    if (!SetData(text))
    {
        // The server's file is bad although its CRC matched: keep what we have.
        RemoteDataFailed();
        return;
    }
    m_Source = eSource::DOWNLOAD;
    // For an XML set the file is written from the parsed document, not from the received text, so
    // its bytes may differ from those the CRC was taken of. This is why the preference holds the
    // CRC of the received text, and why a CRC computed from the saved copy need not match it.
    SaveAsFile();
    try
    {
        DataHasChanged();
    }
    catch (const std::exception& e)
    {
        Log::Error("Remote data {}: a consumer failed: {}", m_CRCName, e.what());
        // The new data stays in use, but this CRC is not stored, so a later request that names it
        // downloads the file again and calls the consumers once more. The status is reset here
        // because an overriding hook may have thrown before doing so.
        m_DownloadStatus = eDownloadStatus::IDLE;
        return;
    }
    SetCRCValue(crc);
}

void cRemoteData::DataHasChanged()
{
    m_bDataChanged = true;
    m_DownloadStatus = eDownloadStatus::IDLE;
    NotifyRemoteDataProcessed();
}

void cRemoteData::DataHasNotChanged()
{
    m_bDataChanged = false;
    m_DownloadStatus = eDownloadStatus::IDLE;
    NotifyRemoteDataProcessed();
}

void cRemoteData::RemoteDataFailed()
{
    m_bDataChanged = false;
    m_DownloadStatus = eDownloadStatus::IDLE;
    NotifyRemoteDataProcessed();
}

// Runs after a change, no change and a failure alike, so m_HaveProcessedData means that a request
// was settled, not that new data came; m_bDataChanged tells these apart. The flag is set after the
// manager's call, so code called from there in the first round still sees it as false.
void cRemoteData::NotifyRemoteDataProcessed()
{
    m_DownloadStatus = eDownloadStatus::IDLE;
    cRemoteDataManager::NotifyRemoteDataProcessed(this, m_CRCName);
    m_HaveProcessedData = true;
}

std::string cRemoteData::GetSavedCRCValue() const
{
    return Prefs::GetString(PrefKey());
}

void cRemoteData::SetCRCValue(const std::string& crc)
{
    Log::Info("Setting CRC value to: {}", crc);
    Prefs::SetString(PrefKey(), crc);
}

std::string cRemoteData::GetDownloadPath() const
{
    if (m_pManager == nullptr)
    {
        return std::string();
    }
    const std::string base = m_pManager->GetComponentPath();
    // A CRC set has a folder of its own on the server: for the name "abc" the path ends in
    // "abc/abc.crc", while an XML set of that name ends in "abc.xml". No separator is added after
    // the base.
    if (m_FileType == eFileType::CRC)
    {
        return base + m_CRCName + "/" + m_CRCName + m_CRCFileExtension;
    }
    return base + m_CRCName + m_CRCFileExtension;
}

std::string cRemoteData::GetFileName() const
{
    return Paths::Join(Paths::Persistent(), "/" + m_SaveAsFileName);
}

bool cRemoteData::SetData(const std::string& text)
{
    if (m_FileType == eFileType::XML)
    {
        auto document = std::make_unique<pugi::xml_document>();
        std::string error;
        if (!Xml::Parse(text, *document, error))
        {
            Log::Error("Remote data {}: XML does not parse: {}", m_CRCName, error);
            return false;
        }
        // A pugi::xml_node is only a handle into its document. Nodes taken from the old document
        // dangle after this line, so callers have to fetch them again whenever the data changes.
        m_DownloadedXml = std::move(document);
        return true;
    }
    nlohmann::ordered_json json;
    std::string error;
    if (!Json::Parse(text, json, error))
    {
        Log::Error("Remote data {}: JSON does not parse: {}", m_CRCName, error);
        return false;
    }
    // Only the text is kept; the parsed value served as a check, and ParseJsonString parses again
    // on each call. A valid JSON array is accepted here although ParseJsonString returns nothing
    // for it.
    m_DownloadedJson = text;
    return true;
}

bool cRemoteData::SaveAsFile()
{
    // Having nothing to save counts as success, and the CRC preference is left alone.
    if (!m_SaveDownloadedFile || m_SaveAsFileName.empty())
    {
        return true;
    }
    // An empty text still gets a one-byte prefix and loads as a valid copy. An XML set without a
    // document writes zero bytes instead, which DecodeLengthPrefixed rejects.
    const std::string data =
        m_FileType == eFileType::XML && !m_DownloadedXml ? std::string() : EncodeLengthPrefixed(DataText());
    if (!Files::WriteAtomic(GetFileName(), std::string_view(data)))
    {
        Log::Error("Error trying to save downloaded file {}", GetFileName());
        SetCRCValue(std::string());
        return false;
    }
    return true;
}

std::optional<nlohmann::ordered_json> cRemoteData::ParseJsonString() const
{
    if (m_FileType == eFileType::XML || m_DownloadedJson.empty())
    {
        return std::nullopt;
    }
    nlohmann::ordered_json json;
    std::string error;
    if (!Json::Parse(m_DownloadedJson, json, error) || !json.is_object())
    {
        return std::nullopt;
    }
    return json;
}

pugi::xml_node cRemoteData::GetNodeFromXML(std::string_view xpath, pugi::xml_node base) const
{
    if (m_FileType != eFileType::XML || !m_DownloadedXml)
    {
        return {};
    }
    return Xml::SelectNode(base ? base : pugi::xml_node(*m_DownloadedXml), xpath);
}

namespace
{
// The node the readers start from: the given one, or the set's document.
pugi::xml_node BaseOf(const pugi::xml_document* document, pugi::xml_node base)
{
    if (base)
    {
        return base;
    }
    return document != nullptr ? pugi::xml_node(*document) : pugi::xml_node();
}
} // namespace

std::string cRemoteData::GetStringFromXml(std::string_view xpath, pugi::xml_node base,
                                          std::string_view def) const
{
    if (m_FileType != eFileType::XML || !m_DownloadedXml)
    {
        return std::string(def);
    }
    return Xml::GetString(BaseOf(m_DownloadedXml.get(), base), xpath, def);
}

std::int32_t cRemoteData::GetIntFromXml(std::string_view xpath, pugi::xml_node base, std::int32_t def) const
{
    if (m_FileType != eFileType::XML || !m_DownloadedXml)
    {
        return def;
    }
    return Xml::GetInt(BaseOf(m_DownloadedXml.get(), base), xpath, def);
}

float cRemoteData::GetFloatFromXml(std::string_view xpath, pugi::xml_node base, float def) const
{
    if (m_FileType != eFileType::XML || !m_DownloadedXml)
    {
        return def;
    }
    return Xml::GetFloat(BaseOf(m_DownloadedXml.get(), base), xpath, def);
}

bool cRemoteData::GetBoolFromXml(std::string_view xpath, pugi::xml_node base, bool def) const
{
    if (m_FileType != eFileType::XML || !m_DownloadedXml)
    {
        return def;
    }
    return Xml::GetBool(BaseOf(m_DownloadedXml.get(), base), xpath, def);
}

// Unlike the XPath readers, the attribute readers do not fall back to the document when the base
// is empty. The caller has to find the node first, for example with GetNodeFromXML.
std::string cRemoteData::GetStringFromXmlAttribute(std::string_view name, pugi::xml_node base,
                                                   std::string_view def) const
{
    if (m_FileType != eFileType::XML)
    {
        return std::string(def);
    }
    return Xml::GetAttributeString(base, name, def);
}

std::int32_t cRemoteData::GetIntFromXmlAttribute(std::string_view name, pugi::xml_node base,
                                                 std::int32_t def) const
{
    if (m_FileType != eFileType::XML)
    {
        return def;
    }
    return Xml::GetAttributeInt(base, name, def);
}

float cRemoteData::GetFloatFromXmlAttribute(std::string_view name, pugi::xml_node base, float def) const
{
    if (m_FileType != eFileType::XML)
    {
        return def;
    }
    return Xml::GetAttributeFloat(base, name, def);
}

std::string cRemoteData::DataText() const
{
    if (m_FileType == eFileType::XML)
    {
        return m_DownloadedXml ? Xml::ToText(*m_DownloadedXml) : std::string();
    }
    return m_DownloadedJson;
}

namespace
{
// NONE has no row, so SourceName gives it the default "none".
constexpr EnumName<cRemoteData::eSource> SOURCE_NAMES[] = {
    {cRemoteData::eSource::SAVED_COPY, "saved"},
    {cRemoteData::eSource::EMBEDDED, "fallback"},
    {cRemoteData::eSource::DOWNLOAD, "download"},
};
} // namespace

const char* cRemoteData::SourceName(eSource source)
{
    return EnumNames::Name(SOURCE_NAMES, source, "none");
}

std::string cRemoteData::CrcText(std::string_view text)
{
    // Built once, on the first call, and shared by later ones. In signed form a checksum of
    // 0x80000000 becomes "-2147483648".
    static const Crc32 crc;
    return std::to_string(Crc32::AsSigned(crc.ComputeChecksum(text)));
}

std::string cRemoteData::EncodeLengthPrefixed(std::string_view text)
{
    std::string out;
    std::uint32_t length = static_cast<std::uint32_t>(text.size());
    // Each byte carries 7 bits of the length, and its top bit says that more follow. A length of
    // 300 gives 0xAC (44 plus the top bit), then 0x02, since 300 = 2 * 128 + 44. The loop tests at
    // its end so that length 0 still writes one byte.
    do
    {
        std::uint8_t group = length & 0x7F;
        length >>= 7;
        if (length != 0)
        {
            group |= 0x80;
        }
        out.push_back(static_cast<char>(group));
    } while (length != 0);
    out.append(text);
    return out;
}

std::optional<std::string> cRemoteData::DecodeLengthPrefixed(std::span<const std::uint8_t> bytes)
{
    std::uint64_t length = 0;
    std::size_t i = 0;
    for (;; ++i)
    {
        // Stops at the end of the input or after five bytes that all announce another one. Five
        // groups can hold 35 bits, which is why the length is gathered in 64 bits and
        // range-checked below.
        if (i >= bytes.size() || i >= 5)
        {
            return std::nullopt;
        }
        length |= static_cast<std::uint64_t>(bytes[i] & 0x7F) << (7 * i);
        if ((bytes[i] & 0x80) == 0)
        {
            break;
        }
    }
    const std::size_t start = i + 1;
    // The loop ended on a byte inside the input, so start is at most the size and the subtraction
    // cannot wrap. The exact match rejects both a file cut short and one with extra bytes at its
    // end.
    if (length > 0x7FFFFFFF || bytes.size() - start != length)
    {
        return std::nullopt;
    }
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
}

bool cRemoteData::CrcTextOf(const nlohmann::ordered_json& value, std::string& out)
{
    // The JSON library also reports unsigned values as integers, so they are handled first, before
    // a large one could wrap in the signed read below. 4294967295 is therefore refused, not turned
    // into "-1", while a JSON -1 gives "-1" and 1.0 is refused as a float.
    if (value.is_number_unsigned())
    {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        {
            return false;
        }
        out = std::to_string(v);
        return true;
    }
    if (!value.is_number_integer())
    {
        return false;
    }
    const auto v = value.get<std::int64_t>();
    if (!std::in_range<std::int32_t>(v))
    {
        return false;
    }
    out = std::to_string(v);
    return true;
}
