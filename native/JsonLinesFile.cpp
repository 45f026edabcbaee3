/*
 * Appends JSON values to a file as single lines and reads such files back. Both Append overloads
 * turn the value into text and hand it to AppendLine, which, under the object's mutex, makes the
 * folder, rotates a full file, then opens, writes and closes. Because nothing stays open between
 * appends, a rename or removal of the file takes effect at the next line.
 */
#include "native/JsonLinesFile.h"

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

JsonLinesFile::JsonLinesFile(std::string path, std::size_t maxBytes)
    : m_sPath(std::move(path)), m_iMaxBytes(maxBytes)
{
}

// Invalid UTF-8 in an outside text must not stop the log: it is replaced, not thrown.
bool JsonLinesFile::Append(const nlohmann::json& line)
{
    return AppendLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool JsonLinesFile::Append(const nlohmann::ordered_json& line)
{
    return AppendLine(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

bool JsonLinesFile::AppendLine(std::string text)
{
    text.push_back('\n');

    std::lock_guard lock(m_Mutex);
    std::filesystem::path target(m_sPath);
    if (target.has_parent_path())
    {
        Files::MakeFolders(target.parent_path().string());
    }
    struct stat info
    {
    };
    // The new line, with its newline, counts towards the limit: under a limit of 100, a 90-byte
    // file and an 11-byte line make 101, so the file is renamed first. When stat fails, as for a
    // file not yet made, there is nothing to rotate.
    if (::stat(m_sPath.c_str(), &info) == 0 &&
        static_cast<std::size_t>(info.st_size) + text.size() > m_iMaxBytes)
    {
        std::rename(m_sPath.c_str(), (m_sPath + ".old").c_str());
    }
    int fd = ::open(m_sPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        if (!m_bReportedFailure)
        {
            Log::Error("Cannot append to {}: {}", m_sPath, std::strerror(errno));
            m_bReportedFailure = true;
        }
        return false;
    }
    ssize_t written;
    do
    {
        // A signal can interrupt the call before any byte is written; only that case is tried
        // again, so no text is written twice.
        written = ::write(fd, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    ::close(fd);
    if (written != static_cast<ssize_t>(text.size()))
    {
        if (!m_bReportedFailure)
        {
            Log::Error("Cannot append to {}: short write", m_sPath);
            m_bReportedFailure = true;
        }
        return false;
    }
    return true;
}

// A missing or unreadable file gives an empty result with zero bad lines; blank lines are skipped
// without being counted.
std::vector<nlohmann::json> JsonLinesFile::ReadAll(const std::string& path, int* badLines)
{
    std::vector<nlohmann::json> lines;
    int bad = 0;
    if (auto text = Files::ReadText(path))
    {
        std::istringstream in(*text);
        std::string line;
        while (std::getline(in, line))
        {
            if (line.empty())
            {
                continue;
            }
            nlohmann::json value;
            std::string error;
            if (Json::Parse(line, value, error))
            {
                lines.push_back(std::move(value));
            }
            else
            {
                ++bad;
            }
        }
    }
    if (badLines != nullptr)
    {
        *badLines = bad;
    }
    return lines;
}
