#pragma once
// An append-only file of JSON lines: one JSON object per line, the form every recorder and journal of
// the stand-ins writes. Each line goes to the end of the file in a single write, so a crash leaves at
// most one torn last line, which readers skip. The file is an event log, not state: it is never
// rewritten, and when it grows past its limit it is moved to ".old" (replacing the older one) and
// begun again, so a long run cannot fill the disk.
//
// Any thread may append; appends to one object are serialised.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

class JsonLinesFile
{
public:
    static constexpr std::size_t DEFAULT_MAX_BYTES = 16u << 20;

    explicit JsonLinesFile(std::string path, std::size_t maxBytes = DEFAULT_MAX_BYTES);

    // Appends one line; false, with a log line the first time, when the file cannot be written.
    bool Append(const nlohmann::json& line);
    // The same, keeping the object's key order.
    bool Append(const nlohmann::ordered_json& line);
    const std::string& Path() const { return m_sPath; }

    // Every line of a file that parses as JSON, in order; badLines (when given) counts the others.
    static std::vector<nlohmann::json> ReadAll(const std::string& path, int* badLines = nullptr);

private:
    bool AppendLine(std::string text);

    std::string m_sPath;
    std::size_t m_iMaxBytes;
    std::mutex m_Mutex;
    bool m_bReportedFailure = false;
};
