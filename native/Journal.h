#pragma once
// The record of every call a stand-in received: what the game asked of the outside world, in order.
// Tests read it in memory; with a file set, every entry is also appended as one JSON line
// {"time", "source", "call", "args"} so that a headless run can be inspected afterwards.
//
// Any thread may record. The entry's time is the device clock's, which only the main thread may read:
// calls from other threads pass the time they captured on the main thread (RecordAt).

#include "native/JsonLinesFile.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct JournalEntry
{
    std::string m_sTime; // device clock, UTC, ISO form
    std::string m_sCall;
    nlohmann::json m_Args;
};

class Journal
{
public:
    // Entries kept in memory; the oldest go first (the file keeps everything).
    static constexpr std::size_t MAX_ENTRIES = 10000;

    explicit Journal(std::string source);

    // Records a call at the device clock's current time (main thread).
    void Record(std::string_view call, nlohmann::json args = nlohmann::json::object());
    // Records a call at a time captured earlier (any thread).
    void RecordAt(std::string time, std::string_view call, nlohmann::json args = nlohmann::json::object());

    // Also appends every later entry to this file (empty: memory only).
    void SetFile(const std::string& path);

    std::vector<JournalEntry> Entries() const;
    // Number of entries of one call.
    int Count(std::string_view call) const;
    // The latest entry of one call, if any.
    std::optional<JournalEntry> Last(std::string_view call) const;
    void Clear();

    // The current device time in the journal's form (main thread).
    static std::string Now();

private:
    std::string m_sSource;
    mutable std::mutex m_Mutex;
    std::vector<JournalEntry> m_Entries;
    std::unique_ptr<JsonLinesFile> m_File;
};
