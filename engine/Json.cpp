#include "engine/Json.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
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

// What a byte is to CompactWithinDepth outside strings.
enum class eByte : std::uint8_t
{
    WORD, // part of a number or a literal (or a fault the parser refuses)
    SPACE,
    SEPARATOR, // ':' and ','
    QUOTE,
    OPEN,
    CLOSE,
};

constexpr std::array<eByte, 256> BYTE_KINDS = []
{
    std::array<eByte, 256> kinds{};
    kinds.fill(eByte::WORD);
    for (const unsigned char c : {' ', '\t', '\n', '\r'})
    {
        kinds[c] = eByte::SPACE;
    }
    kinds[':'] = kinds[','] = eByte::SEPARATOR;
    kinds['"'] = eByte::QUOTE;
    kinds['['] = kinds['{'] = eByte::OPEN;
    kinds[']'] = kinds['}'] = eByte::CLOSE;
    return kinds;
}();

eByte KindOf(char c)
{
    return BYTE_KINDS[static_cast<unsigned char>(c)];
}

// Eight bytes at a time. A byte of HasByte's answer has its top bit set where that byte of word is
// `byte`; only the lowest set bit is exact (a borrow may mark bytes above it), which is the one used.
constexpr std::uint64_t ONES = 0x0101010101010101ull;
constexpr std::uint64_t HIGHS = 0x8080808080808080ull;
constexpr std::uint64_t EIGHT_SPACES = 0x2020202020202020ull;

std::uint64_t HasByte(std::uint64_t word, char byte)
{
    const std::uint64_t x = word ^ (ONES * static_cast<unsigned char>(byte));
    return (x - ONES) & ~x & HIGHS;
}

// The top bit of every byte of word that is not a space (exact for every byte).
std::uint64_t NotSpaces(std::uint64_t word)
{
    const std::uint64_t x = word ^ EIGHT_SPACES;
    return (((x & ~HIGHS) + ~HIGHS) | x) & HIGHS;
}

// How many bytes come before the byte a mask of top bits marks first.
std::size_t BytesBefore(std::uint64_t mask)
{
    return static_cast<std::size_t>(std::countr_zero(mask)) / 8;
}

// The text without the whitespace between its tokens, for the parser, which reads every byte at some
// cost (the data files are more than half indentation). Whitespace between two words ("1 2", "true
// false") becomes one space, so the parser still refuses what it refused; strings are kept as they
// are. False when arrays and objects nest deeper than maxDepth (counted as WithinDepth does).
// The compact text goes to out, which has room for text.size() bytes, and its length to length.
// Indentation and the insides of strings are passed eight bytes at a time; the compact text is never
// longer than text, so the eight bytes copied ahead of a string's end always fit.
bool CompactWithinDepth(std::string_view text, int maxDepth, char* out, std::size_t& length)
{
    char* written = out;
    const char* at = text.data();
    const char* const end = at + text.size();
    int depth = 0;
    bool afterWord = false;
    while (at < end)
    {
        const char c = *at++;
        const eByte kind = KindOf(c);
        if (kind == eByte::SPACE)
        {
            // Indentation, eight spaces at a time; a lone space (after a colon) ends at the first test.
            while (at < end && KindOf(*at) == eByte::SPACE)
            {
                ++at;
                while (end - at >= 8)
                {
                    std::uint64_t eight = 0;
                    std::memcpy(&eight, at, 8);
                    if (const std::uint64_t others = NotSpaces(eight); others != 0)
                    {
                        at += BytesBefore(others);
                        break;
                    }
                    at += 8;
                }
            }
            if (afterWord && at < end && KindOf(*at) == eByte::WORD)
            {
                *written++ = ' ';
            }
            continue;
        }
        *written++ = c;
        afterWord = kind == eByte::WORD;
        if (kind == eByte::QUOTE)
        {
            while (at < end)
            {
                // Up to the next quote or backslash.
                while (end - at >= 8)
                {
                    std::uint64_t eight = 0;
                    std::memcpy(&eight, at, 8);
                    std::memcpy(written, &eight, 8);
                    if (const std::uint64_t stops = HasByte(eight, '"') | HasByte(eight, '\\'); stops != 0)
                    {
                        const std::size_t before = BytesBefore(stops);
                        at += before;
                        written += before;
                        break;
                    }
                    at += 8;
                    written += 8;
                }
                if (at == end)
                {
                    break;
                }
                const char inside = *at++;
                *written++ = inside;
                if (inside == '"')
                {
                    break;
                }
                if (inside == '\\' && at < end)
                {
                    *written++ = *at++;
                }
            }
        }
        else if (kind == eByte::WORD)
        {
            // The rest of the number or literal, in one go.
            while (at < end && KindOf(*at) == eByte::WORD)
            {
                *written++ = *at++;
            }
        }
        else if (kind == eByte::OPEN)
        {
            if (++depth > maxDepth)
            {
                return false;
            }
        }
        else if (kind == eByte::CLOSE)
        {
            --depth;
        }
    }
    length = static_cast<std::size_t>(written - out);
    return true;
}

template <class J> bool ParseAny(std::string_view text, J& out, std::string& error, std::size_t maxBytes)
{
    if (text.size() > maxBytes)
    {
        error = "text of " + std::to_string(text.size()) + " bytes is larger than the limit of " +
                std::to_string(maxBytes);
        return false;
    }
    // Not zeroed first: every byte the parser reads is written by the compaction.
    std::unique_ptr<char[]> compact;
    std::size_t compactLength = 0;
    try
    {
        compact.reset(new char[text.size()]);
        if (!CompactWithinDepth(text, MAX_DEPTH, compact.get(), compactLength))
        {
            error = "nesting deeper than " + std::to_string(MAX_DEPTH) + " levels";
            return false;
        }
    }
    catch (const std::exception& e)
    {
        error = e.what(); // no memory for the copy
        return false;
    }
    try
    {
        out = J::parse(compact.get(), compact.get() + compactLength);
        return true;
    }
    catch (const std::exception&)
    {
        // The reason is found again on the text as given, whose places it names.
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

namespace
{
void FreeFromLeaves(nlohmann::json& node, int depth)
{
    if (node.is_array())
    {
        auto& children = node.get_ref<nlohmann::json::array_t&>();
        if (depth < MAX_DEPTH)
        {
            for (nlohmann::json& child : children)
            {
                if (child.is_structured())
                {
                    FreeFromLeaves(child, depth + 1);
                }
            }
        }
        children.clear();
    }
    else if (node.is_object())
    {
        auto& children = node.get_ref<nlohmann::json::object_t&>();
        if (depth < MAX_DEPTH)
        {
            for (auto& child : children)
            {
                if (child.second.is_structured())
                {
                    FreeFromLeaves(child.second, depth + 1);
                }
            }
        }
        children.clear();
    }
}
} // namespace

void Free(nlohmann::json& tree)
{
    FreeFromLeaves(tree, 0);
}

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
std::string Path::ToString() const
{
    if (m_Parent == nullptr)
    {
        return std::string();
    }
    std::string text = m_Parent->ToString();
    if (m_bIndex)
    {
        text += '[';
        text += std::to_string(m_iIndex);
        text += ']';
    }
    else
    {
        if (!text.empty())
        {
            text += '.';
        }
        text += m_sKey;
    }
    return text;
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
