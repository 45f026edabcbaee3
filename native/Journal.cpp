/*
 * Stamps each call with a time, writes it to the JSON-lines file when one is set, and keeps it in
 * a bounded in-memory list that the queries search. One mutex guards both the list and the file
 * pointer, and queries hand back copies, so a caller never holds a reference into the list.
 */
#include "native/Journal.h"

#include "engine/Clock.h"

#include <algorithm>

Journal::Journal(std::string source) : m_sSource(std::move(source)) {}

std::string Journal::Now()
{
    return Clock::UtcNow().ToIsoString();
}

void Journal::Record(std::string_view call, nlohmann::json args)
{
    RecordAt(Now(), call, std::move(args));
}

void Journal::RecordAt(std::string time, std::string_view call, nlohmann::json args)
{
    JournalEntry entry{std::move(time), std::string(call), std::move(args)};
    // Held over both the append and the push, so concurrent callers land in the same order in the
    // file and in memory.
    std::lock_guard lock(m_Mutex);
    if (m_File)
    {
        nlohmann::ordered_json line;
        line["time"] = entry.m_sTime;
        line["source"] = m_sSource;
        line["call"] = entry.m_sCall;
        line["args"] = entry.m_Args;
        m_File->Append(line);
    }
    if (m_Entries.size() >= MAX_ENTRIES)
    {
        // Drops a tenth at once, 10000 entries down to 9000, so the costly shift of the vector's
        // front comes once per 1000 records.
        m_Entries.erase(m_Entries.begin(), m_Entries.begin() + MAX_ENTRIES / 10);
    }
    m_Entries.push_back(std::move(entry));
}

void Journal::SetFile(const std::string& path)
{
    std::lock_guard lock(m_Mutex);
    if (path.empty())
    {
        m_File.reset();
    }
    else
    {
        m_File = std::make_unique<JsonLinesFile>(path);
    }
}

std::vector<JournalEntry> Journal::Entries() const
{
    std::lock_guard lock(m_Mutex);
    return m_Entries;
}

int Journal::Count(std::string_view call) const
{
    std::lock_guard lock(m_Mutex);
    return static_cast<int>(std::count_if(m_Entries.begin(), m_Entries.end(),
                                          [call](const JournalEntry& e) { return e.m_sCall == call; }));
}

std::optional<JournalEntry> Journal::Last(std::string_view call) const
{
    std::lock_guard lock(m_Mutex);
    for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it)
    {
        if (it->m_sCall == call)
        {
            return *it;
        }
    }
    return std::nullopt;
}

void Journal::Clear()
{
    std::lock_guard lock(m_Mutex);
    m_Entries.clear();
}
