/*
 * Keeps the current CRC list as JSON text and replaces it when a newer one arrives. Init fills the
 * text from the saved file or the embedded copy; RequestDownload fetches a list, and
 * OnCrcListDownloaded checks it, stores it in memory and on disk, and then announces the change.
 * Failed downloads leave the text as it was. The status is DOWNLOADING from the request until its
 * outcome, and ParseJsonString turns whatever text is current into JSON.
 */
#include "services/crosspromo/cCrossPromoCRC.h"

#include "core/remotedata/RemoteDataFile.h"
#include "core/remotedata/cRemoteData.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "services/crosspromo/CrossPromoDebug.h"

#include <algorithm>

void cCrossPromoCRC::Init()
{
    // An empty save name means the list is not kept on disk: nothing is loaded here, and
    // SaveAsFile writes nothing.
    if (m_SaveAsFileName.empty())
    {
        return;
    }
    const std::string saved = GetDLFileName();
    // The saved file's existence decides, not its content: the embedded copy is read only when no
    // saved file is there. The text is not checked for its shape here; ParseJsonString does that
    // on use.
    if (Files::Exists(saved))
    {
        const std::optional<std::string> text = Files::ReadText(saved, MAX_CRC_LIST_BYTES);
        if (!text)
        {
            Log::Error("Error trying to load saved downloaded file {}", saved);
        }
        else if (!text->empty())
        {
            m_DownloadedCRCJson = *text;
        }
        return;
    }
    const RemoteDataFile::Result<std::string> embedded = RemoteDataFile::ReadEncryptedStreamingAssetsText(
        std::string(cRemoteData::EMBEDDED_PREFIX) + m_SaveAsFileName);
    if (embedded.Failed())
    {
        Log::Error("Error trying to load embedded file {}{}: {}", cRemoteData::EMBEDDED_PREFIX,
                   m_SaveAsFileName, embedded.m_sMessage);
    }
    if (embedded.m_Value && !embedded.m_Value->empty())
    {
        m_DownloadedCRCJson = *embedded.m_Value;
        return;
    }
    CrossPromoDebug::Log("No file exists with filename " + saved + "\nand could not load embedded file");
}

void cCrossPromoCRC::DataHasChanged()
{
    m_DownloadStatus = eDownloadStatus::IDLE;
}

void cCrossPromoCRC::DataHasNotChanged()
{
    m_DownloadStatus = eDownloadStatus::IDLE;
}

// Only the status changes, so the list already in memory and on disk stays in use after a failed
// download.
void cCrossPromoCRC::RemoteDataFailed()
{
    m_DownloadStatus = eDownloadStatus::IDLE;
}

void cCrossPromoCRC::RequestDownload()
{
    m_DownloadStatus = eDownloadStatus::DOWNLOADING;
    const std::string address = GetCRCCrossPromoPath();
    CrossPromoDebug::Log("Downloading CrossPromo crc from: " + address);
    const cRemoteDataManager* manager = cRemoteDataManager::Instance;
    // The address is empty when the download root is empty, so this also covers a manager that has
    // no server to ask. The status was set above, hence the call to RemoteDataFailed before
    // leaving.
    if (manager == nullptr || address.empty())
    {
        CrossPromoDebug::Log("Error in request to " + address + ". Response is: no remote data manager");
        RemoteDataFailed();
        return;
    }
    // The id is known only once Get returns; the callback never runs before the next Poll.
    auto id = std::make_shared<Http::RequestId>(0);
    *id = Http::Get(address + manager->CacheBustingSuffix(),
                    cRemoteDataManager::DownloadOptions(MAX_CRC_LIST_BYTES, 20.0),
                    [this, address, id](Http::Result result) { OnCrcListDownloaded(address, *id, result); });
    // Ids are collected rather than kept singly, so requests that overlap can all be cancelled in
    // OnDestroy.
    m_CrcRequests.push_back(*id);
}

void cCrossPromoCRC::OnCrcListDownloaded(const std::string& address, Http::RequestId id,
                                         const Http::Result& result)
{
    // Removed before any outcome is handled, so OnDestroy cancels only requests that are still
    // outstanding.
    std::erase(m_CrcRequests, id);
    if (!result.m_bOk)
    {
        CrossPromoDebug::Log("Error in request to " + address + ". Response is: " + result.m_sError);
        RemoteDataFailed();
        return;
    }
    const std::string text = RemoteDataFile::DecodeText(result.m_Body);
    if (!IsCrcList(text))
    {
        // Taking it would forget every promoted file until a good list came.
        CrossPromoDebug::Log("Downloaded CrossPromo crc from " + address +
                             " is not a JSON object with \"crcs\"; the current list stays");
        RemoteDataFailed();
        return;
    }
    // Memory is updated before DataHasChanged so that code reacting to the change parses the new
    // list. The saved text is already decoded, which is why Init reads it as plain text but the
    // embedded copy through the encrypted reader. A failed save is logged and the new list still
    // applies in memory.
    m_DownloadedCRCJson = text;
    SaveAsFile(GetDLFileName(), m_DownloadedCRCJson);
    DataHasChanged();
    // Leaves the status IDLE whatever DataHasChanged did to it.
    m_DownloadStatus = eDownloadStatus::IDLE;
}

// Tests the outer shape, not the entries: {"crcs": {}} passes, while {"crcs": []} and [] do not.
bool cCrossPromoCRC::IsCrcList(std::string_view text)
{
    nlohmann::ordered_json json;
    std::string error;
    if (!Json::Parse(text, json, error, MAX_CRC_LIST_BYTES) || !json.is_object())
    {
        return false;
    }
    const auto crcs = json.find("crcs");
    return crcs != json.end() && crcs->is_object();
}

// For the configuration "cakeshop" this gives the top-level path followed by
// "res/CrossPromo/cakeshop/". An empty result means there is no server folder, and callers must
// test for it before adding a file name.
std::string cCrossPromoCRC::GetCrossPromoPath() const
{
    const cRemoteDataManager* manager = cRemoteDataManager::Instance;
    if (manager == nullptr || manager->GetDownloadRoot().empty())
    {
        return std::string();
    }
    return manager->GetTopLevelPath() + "res/CrossPromo/" + ConfigurationName() + "/";
}

std::string cCrossPromoCRC::GetCRCCrossPromoPath() const
{
    const std::string folder = GetCrossPromoPath();
    if (folder.empty())
    {
        return folder;
    }
    // Instance needs no null test here, since a non-empty folder means GetCrossPromoPath has just
    // found the manager.
    return folder + cRemoteDataManager::Instance->m_CrcFileName;
}

std::string cCrossPromoCRC::GetDLFileNamePath() const
{
    // No separator is inserted, so any slash needed must come from Persistent() or SAVE_PREFIX.
    return Paths::Persistent() + std::string(SAVE_PREFIX);
}

std::string cCrossPromoCRC::GetDLFileName() const
{
    return GetDLFileNamePath() + m_SaveAsFileName;
}

std::string cCrossPromoCRC::GetEmbeddedFileNamePath() const
{
    return Paths::ReadOnly() + "/";
}

// Parses anew on each call and hands out a separate copy. Empty, unparsable or non-object text
// gives nullopt; "crcs" is not looked for, so callers must expect that it may be absent.
std::optional<nlohmann::ordered_json> cCrossPromoCRC::ParseJsonString() const
{
    if (m_DownloadedCRCJson.empty())
    {
        return std::nullopt;
    }
    nlohmann::ordered_json json;
    std::string error;
    if (!Json::Parse(m_DownloadedCRCJson, json, error, MAX_CRC_LIST_BYTES) || !json.is_object())
    {
        return std::nullopt;
    }
    return json;
}

bool cCrossPromoCRC::SaveAsFile(const std::string& filename, std::string_view text) const
{
    if (m_SaveAsFileName.empty())
    {
        // Having nothing to save counts as success, so false means a write that failed.
        return true;
    }
    if (!Files::WriteAtomic(filename, text))
    {
        CrossPromoDebug::Log("Error trying to save downloaded file " + filename);
        return false;
    }
    return true;
}

// Does not look at m_SaveAsFileName, so binary files are written even when the list itself is not
// kept on disk.
bool cCrossPromoCRC::SaveBinaryFile(const std::string& filename, std::span<const std::uint8_t> buffer) const
{
    if (!Files::WriteAtomic(filename, buffer))
    {
        CrossPromoDebug::Log("Error trying to save downloaded file: " + filename);
        return false;
    }
    return true;
}

// The download callbacks hold a plain pointer to this object, so outstanding requests are
// cancelled before it goes away; otherwise a late reply would run on a destroyed object.
void cCrossPromoCRC::OnDestroy()
{
    for (Http::RequestId id : m_CrcRequests)
    {
        Http::Cancel(id);
    }
    m_CrcRequests.clear();
}
