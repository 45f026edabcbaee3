// Makes the encrypted embedded copies of the remote data sets at build time:
//     remote_embed DATA_FOLDER
// For every set of DATA_FOLDER/config/remote.json it encrypts the plain source
// DATA_FOLDER/remote/NAME.xml (or .json) into DATA_FOLDER/EmbeddedRemoteData_SAVENAME, and
// DATA_FOLDER/remote/RemoteAssetManifest.json into DATA_FOLDER/RemoteAssetManifest.dat, with the
// game's own key (the built-in application identifier). A source that does not parse fails the
// build. A file whose decrypted text already equals its source is left as it is, so builds do not
// rewrite the files (each encryption draws a fresh IV).

#include "core/remotedata/RemoteDataFile.h"
#include "core/remotedata/cRemoteDataConfig.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: remote_embed DATA_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    Paths::SetReadOnly(folder);

    cRemoteDataConfig config;
    Json::WarningCollector warnings;
    if (!config.Load() || !warnings.Empty())
    {
        for (const std::string& line : warnings.Lines())
        {
            std::fprintf(stderr, "remote_embed: %s\n", line.c_str());
        }
        std::fprintf(stderr, "remote_embed: %s cannot be used\n", cRemoteDataConfig::DATA_FILE);
        return 1;
    }
    int failures = 0;
    for (const std::string& problem : config.CheckValues())
    {
        std::fprintf(stderr, "remote_embed: %s: %s\n", cRemoteDataConfig::DATA_FILE, problem.c_str());
        ++failures;
    }
    int written = 0;
    for (const cRemoteDataConfig::cEmbeddedFile& file : config.EmbeddedFiles())
    {
        const std::optional<std::string> source = Files::ReadText(Paths::Join(folder, file.m_sSource));
        std::string error;
        if (!source)
        {
            std::fprintf(stderr, "remote_embed: %s is missing\n", file.m_sSource.c_str());
            ++failures;
            continue;
        }
        if (!cRemoteDataConfig::CheckSourceText(file.m_Type, *source, error))
        {
            std::fprintf(stderr, "remote_embed: %s: %s\n", file.m_sSource.c_str(), error.c_str());
            ++failures;
            continue;
        }
        const std::string output = Paths::Join(folder, file.m_sOutput);
        const RemoteDataFile::Result<std::string> current = RemoteDataFile::ReadEncryptedText(output);
        if (current.m_Value && *current.m_Value == *source)
        {
            continue;
        }
        if (!RemoteDataFile::WriteEncryptedText(output, *source))
        {
            std::fprintf(stderr, "remote_embed: %s cannot be written\n", output.c_str());
            ++failures;
            continue;
        }
        ++written;
    }
    if (written > 0)
    {
        std::printf("remote_embed: %d embedded file(s) written\n", written);
    }
    return failures == 0 ? 0 : 1;
}
