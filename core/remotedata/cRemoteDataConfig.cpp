/*
 * Loads the remote data settings and derives from them the list of sets, the download roots and
 * the embedded files to ship. AllSets is the common base: CheckValues and EmbeddedFiles both walk
 * it, so built-in, configured and provided sets follow the same rules. ValidateDataFile ties the
 * parts together by loading a separate configuration, collecting its problems, and comparing each
 * source text with its encrypted output. Problems are gathered as text, so one run reports as many
 * as it can.
 */
#include "core/remotedata/cRemoteDataConfig.h"

#include "core/remotedata/RemoteDataFile.h"
#include "core/remotedata/cRemoteAssetData.h"
#include "core/remotedata/cRemoteDataManager.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Xml.h"

#include <algorithm>
#include <set>

bool cRemoteDataConfig::Load()
{
    return Json::LoadDataFile(DATA_FILE, *this);
}

// The match is exact and case-sensitive: "xml" gives no kind, and the component then skips the
// set.
std::optional<cRemoteData::eFileType> cRemoteDataConfig::FileTypeOf(std::string_view text)
{
    if (text == "XML")
    {
        return cRemoteData::eFileType::XML;
    }
    if (text == "JSON")
    {
        return cRemoteData::eFileType::JSON;
    }
    if (text == "CRC")
    {
        return cRemoteData::eFileType::CRC;
    }
    return std::nullopt;
}

const char* cRemoteDataConfig::ExtensionOf(cRemoteData::eFileType type)
{
    switch (type)
    {
    case cRemoteData::eFileType::XML:
        return ".xml";
    case cRemoteData::eFileType::JSON:
        return ".json";
    case cRemoteData::eFileType::CRC:
        return ".crc";
    }
    // Reached only by a value outside the enum, since the switch covers every named kind.
    return ".json";
}

bool cRemoteDataConfig::IsSafeFileName(std::string_view name)
{
    return cRemoteAssetData::IsSafeAssetName(name);
}

std::vector<cRemoteDataConfig::cSet> cRemoteDataConfig::AllSets() const
{
    std::vector<cSet> sets;
    if (m_AutomaticallyAddConfigAtRunTime)
    {
        // The built-in set comes first, so a configured set that reuses its name is the one
        // CheckValues reports as listed twice.
        sets.push_back(cSet{CONFIG_SET_NAME, "JSON", CONFIG_SAVE_NAME, false});
    }
    sets.insert(sets.end(), m_Sets.begin(), m_Sets.end());
    sets.insert(sets.end(), m_ProvidedSets.begin(), m_ProvidedSets.end());
    return sets;
}

std::vector<std::string> cRemoteDataConfig::CheckValues() const
{
    std::vector<std::string> problems;
    std::set<std::string> names;
    std::set<std::string> saveNames;
    int assetSets = 0;
    for (const cSet& set : AllSets())
    {
        if (set.m_CRCName.empty() || !IsSafeFileName(set.m_CRCName))
        {
            problems.push_back("set name \"" + set.m_CRCName + "\" is empty or not a plain name");
        }
        // insert returns false in second when the name is already there, so a name used three
        // times is reported twice.
        if (!names.insert(set.m_CRCName).second)
        {
            problems.push_back("set name \"" + set.m_CRCName + "\" is listed twice");
        }
        if (!IsSafeFileName(set.m_SaveAsFileName))
        {
            problems.push_back("set " + set.m_CRCName + ": save name \"" + set.m_SaveAsFileName +
                               "\" is not a plain file name");
        }
        // The save name decides both the saved file and the embedded file, so two sets sharing one
        // would overwrite each other's copies.
        if (!saveNames.insert(set.m_SaveAsFileName).second)
        {
            problems.push_back("save name \"" + set.m_SaveAsFileName + "\" is used twice");
        }
        if (!FileTypeOf(set.m_FileType))
        {
            problems.push_back("set " + set.m_CRCName + ": kind \"" + set.m_FileType +
                               "\" is not XML, JSON or CRC");
        }
        if (set.m_bAssetData)
        {
            ++assetSets;
            // cRemoteData::ParseJsonString returns nothing for an XML set, so an asset set of that
            // kind would have no JSON object to read.
            if (set.m_FileType == "XML")
            {
                problems.push_back("set " + set.m_CRCName + ": an asset data set is JSON or CRC");
            }
        }
    }
    if (assetSets > 1)
    {
        problems.push_back("more than one asset data set");
    }
    if (m_CrcFileName.empty() || !IsSafeFileName(m_CrcFileName))
    {
        problems.push_back("m_CrcFileName is not a plain file name");
    }
    // This checks the configured list itself, not the roots that a setting may put in its place.
    for (const std::string& root : m_InitialDownloadRoots)
    {
        if (!cRemoteDataManager::IsWellFormedRoot(root))
        {
            problems.push_back("download root \"" + root + "\" is not host[:port][/path]");
        }
    }
    for (const cExtraEmbeddedFile& extra : m_ExtraEmbeddedFiles)
    {
        if (!IsSafeFileName(extra.m_sSource) || !IsSafeFileName(extra.m_sOutput))
        {
            problems.push_back("extra embedded file " + extra.m_sSource + " -> " + extra.m_sOutput +
                               ": not plain file names");
        }
    }
    return problems;
}

std::vector<std::string> cRemoteDataConfig::DownloadRoots() const
{
    // A setting that is present replaces the configured list completely. If none of its entries is
    // usable the result is empty, with no return to the configured roots.
    if (!Settings::Has(ROOT_SETTING))
    {
        return m_InitialDownloadRoots;
    }
    std::vector<std::string> roots;
    const std::string text = Settings::Get(ROOT_SETTING);
    std::size_t start = 0;
    // For "a, b/x" the first piece is "a" and start becomes 2; the second is " b/x", trimmed to
    // "b/x", and start becomes 7, past the size of 6, which ends the loop. Because the test is <=,
    // a comma at the end gives one last empty piece, which is not logged.
    while (start <= text.size())
    {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        std::string root = text.substr(start, end - start);
        // For a piece of blanks only, the search returns npos and the whole piece is erased. The
        // next line then computes npos + 1, which wraps to 0 and is valid on the empty string.
        root.erase(0, root.find_first_not_of(" \t"));
        root.erase(root.find_last_not_of(" \t") + 1);
        if (cRemoteDataManager::IsWellFormedRoot(root))
        {
            roots.push_back(root);
        }
        else if (!root.empty())
        {
            // The value is written as escaped ASCII JSON, so control characters cannot break up
            // the log line. The replace handler matters because the default one throws on invalid
            // UTF-8.
            Log::Error(
                "Remote root \"{}\" is not host[:port][/path] (no scheme, user, query or fragment); ignored",
                nlohmann::ordered_json(root).dump(-1, ' ', true,
                                                  nlohmann::ordered_json::error_handler_t::replace));
        }
        start = end + 1;
    }
    return roots;
}

std::vector<cRemoteDataConfig::cEmbeddedFile> cRemoteDataConfig::EmbeddedFiles() const
{
    std::vector<cEmbeddedFile> files;
    for (const cSet& set : AllSets())
    {
        const auto type = FileTypeOf(set.m_FileType);
        if (!type || !IsSafeFileName(set.m_CRCName) || !IsSafeFileName(set.m_SaveAsFileName))
        {
            continue; // reported by CheckValues
        }
        // A JSON set "abc" saved as "abc.dat" maps "remote/abc.json" to
        // "EmbeddedRemoteData_abc.dat", the name LoadSavedFile asks for. A CRC set has no folder
        // of its own here, unlike its path on the server.
        files.push_back(cEmbeddedFile{"remote/" + set.m_CRCName + ExtensionOf(*type),
                                      std::string(cRemoteData::EMBEDDED_PREFIX) + set.m_SaveAsFileName,
                                      *type});
    }
    // Listed even when no asset data set is configured, so its source has to exist in any case.
    files.push_back(cEmbeddedFile{"remote/RemoteAssetManifest.json",
                                  std::string(cRemoteAssetData::BASE_MANIFEST_FILE),
                                  cRemoteData::eFileType::JSON});
    for (const cExtraEmbeddedFile& extra : m_ExtraEmbeddedFiles)
    {
        if (IsSafeFileName(extra.m_sSource) && IsSafeFileName(extra.m_sOutput))
        {
            // Extra files are treated as JSON whatever their extension, so CheckSourceText
            // requires an object in them.
            files.push_back(
                cEmbeddedFile{"remote/" + extra.m_sSource, extra.m_sOutput, cRemoteData::eFileType::JSON});
        }
    }
    return files;
}

bool cRemoteDataConfig::CheckSourceText(cRemoteData::eFileType type, const std::string& text,
                                        std::string& error)
{
    if (type == cRemoteData::eFileType::XML)
    {
        pugi::xml_document document;
        return Xml::Parse(text, document, error);
    }
    nlohmann::ordered_json json;
    if (!Json::Parse(text, json, error))
    {
        return false;
    }
    // Stricter than cRemoteData::SetData, which accepts any valid JSON. A top-level array would
    // load there, but ParseJsonString would return nothing for it.
    if (!json.is_object())
    {
        error = "not a JSON object";
        return false;
    }
    return true;
}

void cRemoteDataConfig::ValidateDataFile(std::vector<std::string>& problems)
{
    // Created before the load so that it can gather the warnings the load gives. They are copied
    // out even when loading fails, because they may explain the failure.
    Json::WarningCollector collector;
    cRemoteDataConfig config;
    const bool loaded = Json::LoadDataFile(DATA_FILE, config);
    for (const std::string& line : collector.Lines())
    {
        problems.push_back(line);
    }
    if (!loaded)
    {
        return;
    }
    for (const std::string& problem : config.CheckValues())
    {
        problems.push_back(std::string(DATA_FILE) + ": " + problem);
    }
    for (const cEmbeddedFile& file : config.EmbeddedFiles())
    {
        const std::optional<std::string> source =
            Files::ReadText(Paths::Join(Paths::ReadOnly(), file.m_sSource));
        if (!source)
        {
            problems.push_back(file.m_sSource + ": missing (every set ships an embedded copy)");
            // Without a source text there is nothing to parse or compare, so the embedded file is
            // not looked at.
            continue;
        }
        std::string error;
        // A source that does not parse is still compared below, so both problems show up in one
        // run.
        if (!CheckSourceText(file.m_Type, *source, error))
        {
            problems.push_back(file.m_sSource + ": " + error);
        }
        const RemoteDataFile::Result<std::string> embedded =
            RemoteDataFile::ReadEncryptedStreamingAssetsText(file.m_sOutput);
        if (!embedded.m_Value)
        {
            problems.push_back(file.m_sOutput + ": " +
                               (embedded.Failed() ? embedded.m_sMessage : std::string("missing")) +
                               " (made by the build from " + file.m_sSource + ")");
        }
        else if (*embedded.m_Value != *source)
        {
            problems.push_back(file.m_sOutput + ": older than " + file.m_sSource + " (rebuild to remake it)");
        }
    }
}
