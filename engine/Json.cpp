#include "engine/Json.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <algorithm>
#include <mutex>

namespace Json
{
// The deepest nesting of arrays and objects in the text, counted outside strings. Run before
// parsing, so that no deep tree is ever built.
bool WithinDepth(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text)
    {
        if (inString)
        {
            if (escaped)
            {
                escaped = false;
            }
            else if (c == '\\')
            {
                escaped = true;
            }
            else if (c == '"')
            {
                inString = false;
            }
            continue;
        }
        if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxDepth)
            {
                return false;
            }
        }
        else if (c == ']' || c == '}')
        {
            --depth;
        }
    }
    return true;
}

namespace
{
struct Collectors
{
    std::mutex mutex;
    std::vector<WarningCollector*> list;
};

Collectors& GetCollectors()
{
    static Collectors collectors;
    return collectors;
}

void Report(const std::string& line)
{
    Log::Warning("Data file {}", line);
    Collectors& collectors = GetCollectors();
    std::lock_guard lock(collectors.mutex);
    for (WarningCollector* collector : collectors.list)
    {
        collector->Add(line);
    }
}

template <class J> bool ParseAny(std::string_view text, J& out, std::string& error, std::size_t maxBytes)
{
    if (text.size() > maxBytes)
    {
        error = "text of " + std::to_string(text.size()) + " bytes is larger than the limit of " +
                std::to_string(maxBytes);
        return false;
    }
    if (!WithinDepth(text, MAX_DEPTH))
    {
        error = "nesting deeper than " + std::to_string(MAX_DEPTH) + " levels";
        return false;
    }
    try
    {
        out = J::parse(text.begin(), text.end());
        return true;
    }
    catch (const std::exception& e)
    {
        // Parse errors, and running out of memory on hostile input.
        error = e.what();
        return false;
    }
}
} // namespace

std::string Warning::ToString() const
{
    return (m_sPath.empty() ? "(document)" : m_sPath) + ": " + m_sMessage;
}

bool Parse(std::string_view text, nlohmann::json& out, std::string& error, std::size_t maxBytes)
{
    return ParseAny(text, out, error, maxBytes);
}

bool Parse(std::string_view text, nlohmann::ordered_json& out, std::string& error, std::size_t maxBytes)
{
    return ParseAny(text, out, error, maxBytes);
}

WarningCollector::WarningCollector()
{
    Collectors& collectors = GetCollectors();
    std::lock_guard lock(collectors.mutex);
    collectors.list.push_back(this);
}

WarningCollector::~WarningCollector()
{
    Collectors& collectors = GetCollectors();
    std::lock_guard lock(collectors.mutex);
    std::erase(collectors.list, this);
}

namespace Detail
{
std::string JoinKey(const std::string& parent, std::string_view name)
{
    std::string path = parent;
    if (!path.empty())
    {
        path += '.';
    }
    path += name;
    return path;
}

std::string JoinIndex(const std::string& parent, std::size_t index)
{
    return parent + "[" + std::to_string(index) + "]";
}

double ShortestDouble(float value)
{
    if (!std::isfinite(value))
    {
        return static_cast<double>(value);
    }
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = static_cast<double>(value);
    std::from_chars(buffer, written.ptr, result);
    return result;
}

bool ReadDataFile(const std::string& name, nlohmann::json& out)
{
    const std::string path = Paths::Join(Paths::ReadOnly(), name);
    if (!Files::Exists(path))
    {
        Report(name + ": (document): file is missing");
        return false;
    }
    const auto text = Files::ReadText(path, MAX_TEXT_BYTES);
    if (!text)
    {
        Report(name + ": (document): file cannot be read");
        return false;
    }
    std::string error;
    if (!Parse(*text, out, error))
    {
        Report(name + ": (document): " + error);
        return false;
    }
    return true;
}

void ReportDataWarnings(const std::string& name, const Warnings& warnings)
{
    for (const Warning& warning : warnings)
    {
        Report(name + ": " + warning.ToString());
    }
}
} // namespace Detail
} // namespace Json
