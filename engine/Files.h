#pragma once
// Files and folders. The game writes only into the persistent folder; every write goes to a
// temporary file in the same folder, is flushed to disk and renamed over the old file, so a crash
// at any moment leaves either the old or the new content, never a mix.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

namespace Paths
{
// The persistent data folder ($XDG_DATA_HOME/cakeshop, ~/.local/share/cakeshop, or --data-dir).
const std::string& Persistent();
// The read-only data folder (the installed data/).
const std::string& ReadOnly();

void SetPersistent(std::string folder);
void SetReadOnly(std::string folder);

// Joins a folder and a file name that may begin with "/" ("/zouid.txt" lands inside the folder).
std::string Join(std::string_view folder, std::string_view name);
// The same into `out`, keeping its room (a path built at every save allocates nothing).
void JoinInto(std::string& out, std::string_view folder, std::string_view name);
} // namespace Paths

namespace Files
{
// How a read of a file ended.
enum class eReadStatus
{
    OK,         // the whole file was read
    MISSING,    // nothing of that name (a link to nothing counts as nothing)
    NOT_A_FILE, // a folder, a named pipe, a device or a loop of links: not a file the game wrote
    TOO_LARGE,  // a regular file larger than the reader takes
    UNREADABLE, // a regular file that could not be read: no permission, an I/O error
};

// The result of Read: the bytes when the status is OK, else the reason in words.
struct ReadResult
{
    eReadStatus m_Status = eReadStatus::MISSING;
    Bytes m_Data;
    std::string m_sError;

    bool Ok() const { return m_Status == eReadStatus::OK; }
    // Something is there in place of the file that cannot be what the game wrote: damaged content.
    bool Damaged() const { return m_Status == eReadStatus::NOT_A_FILE || m_Status == eReadStatus::TOO_LARGE; }
};

// Reads a whole regular file, at most maxBytes of it. Never blocks on what is not a regular file
// (a named pipe is refused, not waited on) and never reads a device or a huge file: the size is
// checked before anything is read.
ReadResult Read(const std::string& path, std::size_t maxBytes = 256u << 20);

// Reads a whole file; none when it is missing, not a regular file, unreadable, or larger than maxBytes.
std::optional<Bytes> ReadBytes(const std::string& path, std::size_t maxBytes = 256u << 20);
std::optional<std::string> ReadText(const std::string& path, std::size_t maxBytes = 256u << 20);
// Logs why Read failed, as ReadBytes and ReadText do (a missing file is no news): for a read made
// where nothing may log, reported later in its place.
void LogReadFailure(const std::string& path, std::size_t maxBytes, const ReadResult& result);

// Which file a name holds now: the same identity means the same file, unchanged since it was last
// written (the times change with every write, and a replaced file has another inode).
struct Identity
{
    std::uint64_t m_Device = 0;
    std::uint64_t m_Inode = 0;
    std::int64_t m_Size = 0;
    std::int64_t m_ModifiedNanoseconds = 0;
    std::int64_t m_ChangedNanoseconds = 0;

    bool operator==(const Identity&) const = default;
};

// The identity of what the name holds (a link itself, not what it points to); none when nothing.
std::optional<Identity> IdentityOf(const std::string& path);

// Writes atomically (temporary file, flush, fsync, rename). False, with a log line, on failure;
// the previous file is then untouched. With the setting "files.sync" at "0" the flush to the disk is
// left to the system (the rename still keeps every file whole when the program stops); headless
// runs (tests, benchmarks and bots, which play hours of game time in seconds) do so unless told.
//
// The temporary (path + ".tmp") is always a file this call creates new: it never opens one that is
// there already and never follows a link, so a link planted at that name cannot redirect the write.
// A stale one (left by a write that was stopped, or anything else of that name) is removed; one that
// cannot be removed (a folder with files in it) is stepped around with a temporary of another name.
// A link at the path itself is replaced by the rename, never written through. With `written`, the
// identity of the file as it stands after the rename is stored there.
// Any thread may write; a thread's own writes follow one another.
bool WriteAtomic(const std::string& path, std::span<const std::uint8_t> data, Identity* written = nullptr);
bool WriteAtomic(const std::string& path, std::string_view text, Identity* written = nullptr);

bool Exists(const std::string& path);
bool Remove(const std::string& path);
// Renames; false with a log line on failure.
bool Move(const std::string& from, const std::string& to);
// Creates the folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& folder);

// Test hook: when set, WriteAtomic fails after writing the temporary file and before the rename,
// as a crash at that moment would.
void SetFailBeforeRenameForTests(bool fail);
// Test hook: reads of an existing file with this name (the last part of the path) fail with the
// error number `error` (EACCES, EIO), as a file without read permission or on a failing disk does
// (permission bits do not stop root, whom CI runs as). 0 clears it; ClearReadFailuresForTests
// clears every name.
void SetReadFailureForTests(const std::string& fileName, int error);
void ClearReadFailuresForTests();
} // namespace Files
