#include "engine/Files.h"

#include "engine/Log.h"
#include "engine/Settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace Paths
{
namespace
{
std::string& PersistentFolder()
{
    static std::string folder;
    return folder;
}

std::string& ReadOnlyFolder()
{
    static std::string folder;
    return folder;
}

std::string DefaultPersistent()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    {
        return std::string(xdg) + "/cakeshop";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    {
        return std::string(home) + "/.local/share/cakeshop";
    }
    return "./cakeshop-data";
}
} // namespace

const std::string& Persistent()
{
    std::string& folder = PersistentFolder();
    if (folder.empty())
    {
        folder = DefaultPersistent();
        Files::MakeFolders(folder);
    }
    return folder;
}

const std::string& ReadOnly()
{
    std::string& folder = ReadOnlyFolder();
    if (folder.empty())
    {
        folder = std::string(CAKESHOP_SOURCE_DIR) + "/data";
    }
    return folder;
}

void SetPersistent(std::string folder)
{
    PersistentFolder() = std::move(folder);
    Files::MakeFolders(PersistentFolder());
}

void SetReadOnly(std::string folder)
{
    ReadOnlyFolder() = std::move(folder);
}

std::string Join(std::string_view folder, std::string_view name)
{
    std::string result(folder);
    while (!name.empty() && name.front() == '/')
    {
        name.remove_prefix(1);
    }
    if (!result.empty() && result.back() != '/')
    {
        result += '/';
    }
    result += name;
    return result;
}
} // namespace Paths

namespace Files
{
namespace
{
bool g_bFailBeforeRename = false;
constexpr const char* SYNC_SETTING = "files.sync";
} // namespace

std::optional<Bytes> ReadBytes(const std::string& path, std::size_t maxBytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        return std::nullopt;
    }
    Bytes data;
    std::uint8_t buffer[16384];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    {
        if (data.size() + n > maxBytes)
        {
            std::fclose(file);
            Log::Warning("File {} is larger than {} bytes; not read", path, maxBytes);
            return std::nullopt;
        }
        data.insert(data.end(), buffer, buffer + n);
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
    {
        return std::nullopt;
    }
    return data;
}

std::optional<std::string> ReadText(const std::string& path, std::size_t maxBytes)
{
    auto bytes = ReadBytes(path, maxBytes);
    if (!bytes)
    {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

bool WriteAtomic(const std::string& path, std::span<const std::uint8_t> data)
{
    std::filesystem::path target(path);
    if (target.has_parent_path())
    {
        MakeFolders(target.parent_path().string());
    }
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        Log::Error("Cannot write {}: {}", temp, std::strerror(errno));
        return false;
    }
    std::size_t written = 0;
    while (written < data.size())
    {
        ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            Log::Error("Cannot write {}: {}", temp, std::strerror(errno));
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    const bool sync = Settings::Get(SYNC_SETTING, "1") != "0";
    if (sync && ::fdatasync(fd) != 0) // the data and its size; the rename below makes it visible
    {
        Log::Error("Cannot flush {}: {}", temp, std::strerror(errno));
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    ::close(fd);
    if (g_bFailBeforeRename)
    {
        Log::Error("Write of {} stopped before the rename (test hook)", path);
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
    {
        Log::Error("Cannot replace {}: {}", path, std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool WriteAtomic(const std::string& path, std::string_view text)
{
    return WriteAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool Remove(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::remove(path, ec);
}

bool Move(const std::string& from, const std::string& to)
{
    if (std::rename(from.c_str(), to.c_str()) != 0)
    {
        Log::Error("Cannot move {} to {}: {}", from, to, std::strerror(errno));
        return false;
    }
    return true;
}

bool MakeFolders(const std::string& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

void SetFailBeforeRenameForTests(bool fail)
{
    g_bFailBeforeRename = fail;
}
} // namespace Files
