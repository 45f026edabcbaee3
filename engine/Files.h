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
} // namespace Paths

namespace Files
{
// Reads a whole file; none when it is missing or unreadable, or larger than maxBytes.
std::optional<Bytes> ReadBytes(const std::string& path, std::size_t maxBytes = 256u << 20);
std::optional<std::string> ReadText(const std::string& path, std::size_t maxBytes = 256u << 20);

// Writes atomically (temporary file, flush, fsync, rename). False, with a log line, on failure;
// the previous file is then untouched. With the setting "files.sync" at "0" the flush to the disk is
// left to the system (the rename still keeps every file whole when the program stops); headless
// runs (tests, benchmarks and bots, which play hours of game time in seconds) do so unless told.
bool WriteAtomic(const std::string& path, std::span<const std::uint8_t> data);
bool WriteAtomic(const std::string& path, std::string_view text);

bool Exists(const std::string& path);
bool Remove(const std::string& path);
// Renames; false with a log line on failure.
bool Move(const std::string& from, const std::string& to);
// Creates the folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& folder);

// Test hook: when set, WriteAtomic fails after writing the temporary file and before the rename,
// as a crash at that moment would.
void SetFailBeforeRenameForTests(bool fail);
} // namespace Files
