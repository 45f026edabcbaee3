#include "engine/Files.h"

#include "engine/Log.h"
#include "engine/Settings.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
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
    std::string result;
    JoinInto(result, folder, name);
    return result;
}

void JoinInto(std::string& out, std::string_view folder, std::string_view name)
{
    out.assign(folder);
    while (!name.empty() && name.front() == '/')
    {
        name.remove_prefix(1);
    }
    if (!out.empty() && out.back() != '/')
    {
        out += '/';
    }
    out += name;
}
} // namespace Paths

namespace Files
{
namespace
{
bool g_bFailBeforeRename = false;
constexpr const char* SYNC_SETTING = "files.sync";

std::map<std::string, int, std::less<>>& ReadFailures()
{
    static std::map<std::string, int, std::less<>> failures;
    return failures;
}

// The error number the test hook gives for reads of this path, 0 when none.
int ReadFailureFor(const std::string& path)
{
    const auto& failures = ReadFailures();
    if (failures.empty())
    {
        return 0;
    }
    const auto it = failures.find(std::filesystem::path(path).filename().string());
    return it == failures.end() ? 0 : it->second;
}

std::string KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
    {
        return "a folder";
    }
    if (S_ISFIFO(mode))
    {
        return "a named pipe";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode))
    {
        return "a device";
    }
    if (S_ISSOCK(mode))
    {
        return "a socket";
    }
    return "not a regular file";
}

ReadResult Failed(eReadStatus status, std::string error)
{
    ReadResult result;
    result.m_Status = status;
    result.m_sError = std::move(error);
    return result;
}

// The status of a failed stat or open: a missing name, a loop of links, or a file that is there
// but cannot be reached.
ReadResult FailedWith(int error)
{
    if (error == ENOENT || error == ENOTDIR)
    {
        return Failed(eReadStatus::MISSING, std::strerror(error));
    }
    if (error == ELOOP)
    {
        return Failed(eReadStatus::NOT_A_FILE, "a loop of links");
    }
    return Failed(eReadStatus::UNREADABLE, std::strerror(error));
}

// A regular file of at most maxBytes, or the status that refuses it.
std::optional<ReadResult> Refusal(const struct stat& info, std::size_t maxBytes)
{
    if (!S_ISREG(info.st_mode))
    {
        return Failed(eReadStatus::NOT_A_FILE, KindOf(info.st_mode));
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
    {
        return Failed(eReadStatus::TOO_LARGE,
                      fmt::format("{} bytes, more than the {} read", info.st_size, maxBytes));
    }
    return std::nullopt;
}

std::int64_t Nanoseconds(const timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

Identity IdentityFrom(const struct stat& info)
{
    Identity identity;
    identity.m_Device = static_cast<std::uint64_t>(info.st_dev);
    identity.m_Inode = static_cast<std::uint64_t>(info.st_ino);
    identity.m_Size = static_cast<std::int64_t>(info.st_size);
    identity.m_ModifiedNanoseconds = Nanoseconds(info.st_mtim);
    identity.m_ChangedNanoseconds = Nanoseconds(info.st_ctim);
    return identity;
}

int OpenNew(const std::string& temp)
{
    return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// Creates the temporary for a write of `path`, new, and names it in `temp`; -1 (errno set) on failure.
int OpenTemporary(const std::string& path, std::string& temp)
{
    temp.assign(path);
    temp += ".tmp";
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const int fd = OpenNew(temp);
        if (fd >= 0 || errno != EEXIST)
        {
            return fd;
        }
        // Something holds the name: a temporary a stopped write left, a link, a pipe, a folder. It is
        // removed (a link goes, not what it points to), never opened.
        if (::unlink(temp.c_str()) == 0 || errno == ENOENT)
        {
            continue;
        }
        if ((errno == EISDIR || errno == EPERM) && ::rmdir(temp.c_str()) == 0)
        {
            continue;
        }
        break;
    }
    // It cannot be removed (a folder with files in it): another name, made new all the same.
    const std::string blocked = temp;
    for (int n = 1; n < 100; ++n)
    {
        temp = fmt::format("{}.tmp-{}-{}", path, ::getpid(), n);
        const int fd = OpenNew(temp);
        if (fd >= 0)
        {
            Log::Warning("{} is in the way and cannot be removed; {} is written through {}", blocked, path,
                         temp);
            return fd;
        }
        if (errno != EEXIST)
        {
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

// Reads a whole regular file into data (bytes or text), straight into place: the room is the size
// the file has when opened and a byte more, so that a file growing meanwhile is seen and read on.
// The result holds the status and the reason; data is what was read when it is OK.
template <class Buffer> ReadResult ReadInto(const std::string& path, std::size_t maxBytes, Buffer& data)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
    {
        return FailedWith(errno);
    }
    if (std::optional<ReadResult> refused = Refusal(info, maxBytes))
    {
        return *refused;
    }
    if (const int error = ReadFailureFor(path); error != 0)
    {
        return Failed(eReadStatus::UNREADABLE, fmt::format("{} (test hook)", std::strerror(error)));
    }
    // Non-blocking: should the name have become a pipe since the check above, the open does not wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
    {
        return FailedWith(errno);
    }
    ReadResult result;
    if (::fstat(fd, &info) != 0)
    {
        result = Failed(eReadStatus::UNREADABLE, std::strerror(errno));
    }
    else if (std::optional<ReadResult> refused = Refusal(info, maxBytes))
    {
        result = std::move(*refused);
    }
    else
    {
        result.m_Status = eReadStatus::OK;
        data.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t filled = 0;
        while (true)
        {
            if (filled == data.size())
            {
                data.resize(data.size() * 2);
            }
            const ssize_t n = ::read(fd, data.data() + filled, data.size() - filled);
            if (n < 0 && errno == EINTR)
            {
                continue;
            }
            if (n < 0)
            {
                result = Failed(eReadStatus::UNREADABLE, std::strerror(errno));
                break;
            }
            if (n == 0)
            {
                break;
            }
            if (filled + static_cast<std::size_t>(n) > maxBytes)
            {
                // It grew while it was read.
                result = Failed(eReadStatus::TOO_LARGE, fmt::format("more than the {} bytes read", maxBytes));
                break;
            }
            filled += static_cast<std::size_t>(n);
        }
        data.resize(filled);
    }
    ::close(fd);
    return result;
}

} // namespace

void LogReadFailure(const std::string& path, std::size_t maxBytes, const ReadResult& result)
{
    if (result.m_Status == eReadStatus::TOO_LARGE)
    {
        Log::Warning("File {} is larger than {} bytes; not read", path, maxBytes);
    }
    else if (result.m_Status != eReadStatus::MISSING)
    {
        Log::Warning("File {} not read: {}", path, result.m_sError);
    }
}

ReadResult Read(const std::string& path, std::size_t maxBytes)
{
    Bytes data;
    ReadResult result = ReadInto(path, maxBytes, data);
    if (result.Ok())
    {
        result.m_Data = std::move(data);
    }
    return result;
}

std::optional<Bytes> ReadBytes(const std::string& path, std::size_t maxBytes)
{
    ReadResult result = Read(path, maxBytes);
    if (result.Ok())
    {
        return std::move(result.m_Data);
    }
    LogReadFailure(path, maxBytes, result);
    return std::nullopt;
}

std::optional<std::string> ReadText(const std::string& path, std::size_t maxBytes)
{
    std::string text;
    const ReadResult result = ReadInto(path, maxBytes, text);
    if (result.Ok())
    {
        return text;
    }
    LogReadFailure(path, maxBytes, result);
    return std::nullopt;
}

std::optional<Identity> IdentityOf(const std::string& path)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0)
    {
        return std::nullopt;
    }
    return IdentityFrom(info);
}

bool WriteAtomic(const std::string& path, std::span<const std::uint8_t> data, Identity* written)
{
    // The temporary's name is built in a buffer each thread keeps, so that a steady run of saves
    // (the save thread's among them) makes no allocation.
    thread_local std::string temp;
    int fd = OpenTemporary(path, temp);
    if (fd < 0 && errno == ENOENT)
    {
        // The folder is not there (yet, or any more): it is made, and the write tried again.
        std::filesystem::path target(path);
        if (target.has_parent_path())
        {
            MakeFolders(target.parent_path().string());
        }
        fd = OpenTemporary(path, temp);
    }
    if (fd < 0)
    {
        Log::Error("Cannot write {}: {}", temp, std::strerror(errno));
        return false;
    }
    auto fail = [&](const char* what)
    {
        Log::Error("{} {}: {}", what, temp, std::strerror(errno));
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    std::size_t done = 0;
    while (done < data.size())
    {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return fail("Cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    const bool sync = Settings::Get(SYNC_SETTING, "1") != "0";
    if (sync && ::fdatasync(fd) != 0) // the data and its size; the rename below makes it visible
    {
        return fail("Cannot flush");
    }
    if (g_bFailBeforeRename)
    {
        ::close(fd);
        Log::Error("Write of {} stopped before the rename (test hook)", path);
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
    {
        Log::Error("Cannot replace {}: {}", path, std::strerror(errno));
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // Taken from the open file after the rename, which changes its times: what the name holds now.
    struct stat info
    {
    };
    if (written != nullptr)
    {
        *written = ::fstat(fd, &info) == 0 ? IdentityFrom(info) : Identity{};
    }
    ::close(fd);
    return true;
}

bool WriteAtomic(const std::string& path, std::string_view text, Identity* written)
{
    return WriteAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                       written);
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

void SetReadFailureForTests(const std::string& fileName, int error)
{
    if (error == 0)
    {
        ReadFailures().erase(fileName);
    }
    else
    {
        ReadFailures()[fileName] = error;
    }
}

void ClearReadFailuresForTests()
{
    ReadFailures().clear();
}
} // namespace Files
