#pragma once
// Player preferences: small values by text key, as a phone's key-value store keeps them. Each key
// holds one value of one kind (whole number, decimal, text); setting a key with another kind replaces
// the value and its kind, and reading a key as a kind it does not hold gives the caller's default (an
// integer read as a float is not converted). HasKey and DeleteKey see keys of every kind.
//
// The store is one JSON file, "prefs.json" in the persistent folder, loaded on first use and written
// only by Save (atomically: the old file stays whole until the new one is on disk). The engine calls
// SaveIfDirty when the application pauses and quits. A file that cannot be understood (damaged,
// or not a regular file at all) is never overwritten: it is moved aside as
// "prefs.json.corrupt-<unix time>" with a log line, and the store starts empty. A file that is there
// but cannot be read (no permission, an I/O error) is not damage: it stays where it is, the store
// starts empty, and nothing is saved over it for the rest of the run (see ReadProblem). Main thread use is
// the rule, with one exception: the save-data manager's save thread sets the save count and saves.
// The calls are guarded by a lock; saves take their turn at the file one after another, each writing
// the values as they stand when its turn comes, and the values' lock is never held while the disk
// works. A save of plain ASCII keys and texts makes its text without allocating.
//
// File layout (keys sorted):
//     { "ints": { "LS_SESSION_COUNT": 3 }, "floats": { "volume": 0.5 }, "strings": { "main_cdns": "[]" } }
// Decimals that JSON cannot hold (not-a-number, infinities) are written as the texts "NaN",
// "Infinity" and "-Infinity" in "floats".

#include <cstdint>
#include <string>
#include <string_view>

namespace Prefs
{
inline constexpr const char* FILE_NAME = "prefs.json";

// The whole number at the key; the default when the key is missing or holds another kind.
std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
void SetInt(std::string_view key, std::int32_t value);

// The decimal at the key; the default when the key is missing or holds another kind.
float GetFloat(std::string_view key, float defaultValue = 0.0f);
void SetFloat(std::string_view key, float value);

// The text at the key; the default when the key is missing or holds another kind.
std::string GetString(std::string_view key, std::string_view defaultValue = {});
void SetString(std::string_view key, std::string_view value);

// True when the key holds a value of any kind.
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();

// Writes the store to disk now. False (with a log line) when the write failed; the values stay
// in memory and the store stays marked as changed.
bool Save();
// Saves only when something changed since the last load or save (pause and quit).
bool SaveIfDirty();
// True when values changed since the last load or save.
bool IsDirty();

// Why the file could not be read, when it was kept in place unread (no permission, an I/O error):
// the store then saves nothing this run. Empty otherwise.
std::string ReadProblem();

// Reads a preferences file's text as the store does when it loads (the shared JSON size and nesting
// limits, then the layout above), touching no file and no stored value. On success saved is the
// text Save would write for the values read; false with the reason for a file the store would move
// aside as damaged.
bool ReadFileText(std::string_view text, std::string& saved, std::string& reason);

// Forgets the values in memory (unsaved changes included) and reads the file again, as a new
// process would after a restart.
void Reload();
// Forgets everything in memory; the next call loads the file from the current persistent folder.
void ResetForTests();
} // namespace Prefs
