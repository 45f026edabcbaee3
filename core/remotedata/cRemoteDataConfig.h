#pragma once
// The editor values of the remote data manager and its sets, read from the data file
// "config/remote.json" (reasons in config/remote.md). The build tool that makes the embedded
// fallbacks reads the same file, so the sets and their save names are listed once.
//
// Settings on top (`--set KEY=VALUE` or the driver's flags):
//   "remote.root"   the download roots (host[:port][/path], comma-separated) in place of the file's
//                   m_InitialDownloadRoots (`--remote-root`); a root of another form is ignored with
//                   a log line.

#include "core/remotedata/cRemoteData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct cRemoteDataConfig
{
    static constexpr const char* DATA_FILE = "config/remote.json";
    static constexpr std::string_view ROOT_SETTING = "remote.root";
    // The configuration set the manager adds itself (m_AutomaticallyAddConfigAtRunTime).
    static constexpr const char* CONFIG_SET_NAME = "config";
    static constexpr const char* CONFIG_SAVE_NAME = "qvconf01.dat";

    // One data set: its name on the server, its kind ("XML", "JSON" or "CRC"), its saved copy's
    // file name, and whether it is the asset data set that overwrites tuning objects.
    struct cSet
    {
        std::string m_CRCName;
        std::string m_FileType = "XML";
        std::string m_SaveAsFileName;
        bool m_bAssetData = false;

        template <class V> void Visit(V& v)
        {
            v("m_CRCName", m_CRCName);
            v("m_FileType", m_FileType);
            v("m_SaveAsFileName", m_SaveAsFileName);
            v("m_bAssetData", m_bAssetData);
        }
    };

    std::string m_RemoteGameName = "cakeshop";
    std::string m_RemotePlatformName = "android";
    std::string m_CrcFileName = "crcs.json";
    std::vector<std::string> m_InitialDownloadRoots;
    std::int32_t m_NextRunTimeInSeconds = 1800;
    bool m_ReRunOnAppResume = true;
    float m_MinTimeBetweenForceRequests = 300.0f;
    bool m_ShowVMinMessageWhenResuming = false;
    bool m_AddRandomSeedToAvoidCache = true;
    bool m_AutomaticallyAddConfigAtRunTime = true;
    // The game's own sets.
    std::vector<cSet> m_Sets;
    // Sets that providers on the manager's object add (advert, cross-promotion): listed here only
    // so that their embedded fallbacks are made and checked.
    std::vector<cSet> m_ProvidedSets;
    // Further encrypted files of the read-only data folder that belong to no set (the
    // cross-promotion CRC list), made and checked like the sets' copies: a plain JSON source file
    // name in data/remote/ and the output's file name.
    struct cExtraEmbeddedFile
    {
        std::string m_sSource;
        std::string m_sOutput;

        template <class V> void Visit(V& v)
        {
            v("m_sSource", m_sSource);
            v("m_sOutput", m_sOutput);
        }
    };
    std::vector<cExtraEmbeddedFile> m_ExtraEmbeddedFiles;

    template <class V> void Visit(V& v)
    {
        v("m_RemoteGameName", m_RemoteGameName);
        v("m_RemotePlatformName", m_RemotePlatformName);
        v("m_CrcFileName", m_CrcFileName);
        v("m_InitialDownloadRoots", m_InitialDownloadRoots);
        v("m_NextRunTimeInSeconds", m_NextRunTimeInSeconds);
        v("m_ReRunOnAppResume", m_ReRunOnAppResume);
        v("m_MinTimeBetweenForceRequests", m_MinTimeBetweenForceRequests);
        v("m_ShowVMinMessageWhenResuming", m_ShowVMinMessageWhenResuming);
        v("m_AddRandomSeedToAvoidCache", m_AddRandomSeedToAvoidCache);
        v("m_AutomaticallyAddConfigAtRunTime", m_AutomaticallyAddConfigAtRunTime);
        v("m_Sets", m_Sets);
        v("m_ProvidedSets", m_ProvidedSets);
        v("m_ExtraEmbeddedFiles", m_ExtraEmbeddedFiles);
    }

    // Reads DATA_FILE (warnings logged); false when it is missing or not JSON (defaults stay).
    bool Load();
    // Problems of the values: empty or repeated names, unknown kinds, unsafe save names, two asset sets.
    std::vector<std::string> CheckValues() const;
    // Every set with an embedded fallback: the configuration set (when added automatically), the
    // game's sets and the provided ones.
    std::vector<cSet> AllSets() const;
    // The download roots: the setting "remote.root" when given, else m_InitialDownloadRoots.
    std::vector<std::string> DownloadRoots() const;

    // One embedded file of the read-only data folder and the plain source it is made from.
    struct cEmbeddedFile
    {
        std::string m_sSource; // relative to the data folder: "remote/tweakables.xml"
        std::string m_sOutput; // relative to the data folder: "EmbeddedRemoteData_qvdl001.dat"
        cRemoteData::eFileType m_Type = cRemoteData::eFileType::JSON;
    };
    // Every set's fallback, then "RemoteAssetManifest.dat" (from "remote/RemoteAssetManifest.json"),
    // then the extra files (those whose names are safe file names).
    std::vector<cEmbeddedFile> EmbeddedFiles() const;
    // Whether a plain source is usable: XML that parses, or a JSON object. False with a reason.
    static bool CheckSourceText(cRemoteData::eFileType type, const std::string& text, std::string& error);

    static std::optional<cRemoteData::eFileType> FileTypeOf(std::string_view text);
    // The plain source's extension in data/remote/ and on the server: ".xml", ".json", ".crc".
    static const char* ExtensionOf(cRemoteData::eFileType type);
    // A bare file name: letters, digits, ".", "_" and "-", no "..".
    static bool IsSafeFileName(std::string_view name);

    // The data check of `--validate-data`: the file, and every embedded fallback decrypts, parses
    // by kind and matches its plain source in data/remote/; so does "RemoteAssetManifest.dat".
    static void ValidateDataFile(std::vector<std::string>& problems);
};
