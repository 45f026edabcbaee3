#pragma once
// JSON for plain records. A record lists its fields once with Visit (engine/Visit.h); Read and Write
// walk that list, so data files, remote overwrites and any JSON form of a record agree on the names.
//
// Reading rules:
// - A key missing from the JSON leaves its field as it was (the code's default for a new record).
// - An unknown key, a value of the wrong JSON type or a number out of the field's range is skipped
//   with a warning naming its path ("m_Tiers[3].m_fPrice"); the field keeps its value.
// - Whole-number fields (and enums, by their underlying number) take only JSON integers; decimal
//   fields take any JSON number.
// - eMode::LOAD reads a data file: an array in the JSON replaces the field's elements, each new
//   element starting from its type's default.
// - eMode::OVERWRITE applies remote changes on top of the current values: only present keys change,
//   and an array overwrites existing elements in place (their unlisted keys are kept); the array's
//   length becomes the JSON array's length.
// - A fixed-size array (std::array) keeps its size; extra JSON elements are warned about and
//   ignored, missing ones keep their values.
// - A record that declares `static constexpr bool JSON_AS_ARRAY = true;` (a vector) is written as an
//   array of its fields in Visit order, [x, y, z], and read like a fixed-size array.
//
// Writing gives keys in Visit order. Floats are written in their shortest exact decimal form.
// JSON has no not-a-number or infinity: such values are written as null (and read back as a warning).
//
// Outside text is parsed with Parse: size and nesting limits, and no exception leaves it.

#include "engine/Visit.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Json
{
// Texts larger than this are refused by Parse unless the caller gives another limit.
inline constexpr std::size_t MAX_TEXT_BYTES = 16u << 20;
// Deeper nesting of arrays and objects is refused (deep trees exhaust the stack when walked).
inline constexpr int MAX_DEPTH = 128;

struct Warning
{
    std::string m_sPath; // empty for the document itself
    std::string m_sMessage;

    // "path: message".
    std::string ToString() const;
};
using Warnings = std::vector<Warning>;

enum class eMode
{
    LOAD,
    OVERWRITE,
};

// Whether arrays and objects nest no deeper than maxDepth in the text (strings skipped); a check to
// run before parsing outside text, so that no deep tree is ever built.
bool WithinDepth(std::string_view text, int maxDepth);

// Parses text; false with a reason (position included) for bad JSON, oversize or overdeep text.
bool Parse(std::string_view text, nlohmann::json& out, std::string& error,
           std::size_t maxBytes = MAX_TEXT_BYTES);
// The same, keeping the keys in the text's order.
bool Parse(std::string_view text, nlohmann::ordered_json& out, std::string& error,
           std::size_t maxBytes = MAX_TEXT_BYTES);

// Frees a tree's nodes from the leaves up and leaves it empty. nlohmann's own destructor moves each
// container's children into a heap list before freeing them, so that no tree can exhaust the stack;
// freeing from the leaves skips those lists and moves, and costs about half as much. It recurses at
// most MAX_DEPTH levels (as deep as Parse lets a tree be) and leaves anything deeper to the destructor.
void Free(nlohmann::json& tree);

// Reads a JSON object into a record (rules above); problems are appended to warnings.
template <class T, class J> void Read(const J& json, T& record, Warnings& warnings, eMode mode = eMode::LOAD);

// The record as a JSON object, keys in Visit order.
template <class T> nlohmann::ordered_json Write(const T& record);

// Collects every problem reported by LoadDataFile while it lives (the data check fails on any).
// Lines read "file: path: message".
class WarningCollector
{
public:
    WarningCollector();
    ~WarningCollector();
    WarningCollector(const WarningCollector&) = delete;
    WarningCollector& operator=(const WarningCollector&) = delete;

    const std::vector<std::string>& Lines() const { return m_Lines; }
    bool Empty() const { return m_Lines.empty(); }
    // Called by the loader.
    void Add(std::string line) { m_Lines.push_back(std::move(line)); }

private:
    std::vector<std::string> m_Lines;
};

// Loads a data file (a name inside the read-only data folder, "tiers.json") into a record. Each
// warning is logged with the file name and the key's path and given to the live collectors. False
// when the file is missing, unreadable or not JSON (reported the same way); the record is then
// untouched.
template <class T> bool LoadDataFile(const std::string& name, T& record);

namespace Detail
{
template <class> inline constexpr bool ALWAYS_FALSE = false;

// Records whose JSON form is the array of their fields in Visit order.
template <class T>
concept ArrayRecord = VisitTraits::Record<T> && requires
{
    requires T::JSON_AS_ARRAY;
};

template <class T> struct IsStdArray : std::false_type
{
};
template <class T, std::size_t N> struct IsStdArray<std::array<T, N>> : std::true_type
{
};

// Where a value sits in the document: a key or an index below its parent's place. Reading keeps the
// chain on the stack and writes it out ("m_Tiers[3].m_fPrice") only for a warning.
struct Path
{
    const Path* m_Parent = nullptr;
    std::string_view m_sKey; // the key, unless this is an index
    std::size_t m_iIndex = 0;
    bool m_bIndex = false;

    // The document itself.
    Path() = default;
    Path(const Path& parent, std::string_view key) : m_Parent(&parent), m_sKey(key) {}
    Path(const Path& parent, std::size_t index) : m_Parent(&parent), m_iIndex(index), m_bIndex(true) {}

    // "m_Tiers[3].m_fPrice"; empty for the document.
    std::string ToString() const;
};
// The shortest decimal that reads back as the same float.
double ShortestDouble(float value);

bool ReadDataFile(const std::string& name, nlohmann::json& out);
void ReportDataWarnings(const std::string& name, const Warnings& warnings);

struct Context
{
    Warnings& m_Warnings;
    eMode m_Mode;

    void Warn(const Path& path, std::string message)
    {
        m_Warnings.push_back({path.ToString(), std::move(message)});
    }
};

template <class J, class F> void ReadValue(const J& json, F& field, const Path& path, Context& context);

// The visitor that reads one JSON object into a record's fields.
template <class J> class Reader
{
public:
    Reader(const J& object, const Path& path, Context& context)
        : m_Object(object), m_Path(path), m_Context(context)
    {
    }

    template <class F> void operator()(std::string_view name, F& field)
    {
        const auto it = m_Object.find(name);
        if (it != m_Object.end())
        {
            ++m_iFound;
            ReadValue(*it, field, Path(m_Path, name), m_Context);
        }
    }

    // How many of the object's keys were fields of the record (each field is visited once).
    std::size_t Found() const { return m_iFound; }

private:
    const J& m_Object;
    const Path& m_Path;
    Context& m_Context;
    std::size_t m_iFound = 0;
};

// The visitor that lists a record's field names.
class NameLister
{
public:
    template <class F> void operator()(std::string_view name, F&) { m_Names.push_back(name); }

    std::vector<std::string_view> m_Names;
};

template <class J, class T> void ReadRecord(const J& json, T& record, const Path& path, Context& context)
{
    if (!json.is_object())
    {
        context.Warn(path, std::string("expected an object, found ") + json.type_name());
        return;
    }
    Reader<J> reader(json, path, context);
    record.Visit(reader);
    if (reader.Found() == json.size())
    {
        return; // every key was a field
    }
    NameLister lister;
    record.Visit(lister);
    for (auto it = json.begin(); it != json.end(); ++it)
    {
        if (std::find(lister.m_Names.begin(), lister.m_Names.end(), it.key()) == lister.m_Names.end())
        {
            context.Warn(Path(path, it.key()), "unknown key");
        }
    }
}

// The visitor that reads a JSON array into a record's fields, one element per field in Visit order.
template <class J> class ArrayReader
{
public:
    ArrayReader(const J& array, const Path& path, Context& context)
        : m_Array(array), m_Path(path), m_Context(context)
    {
    }

    template <class F> void operator()(std::string_view, F& field)
    {
        if (m_Count < m_Array.size())
        {
            ReadValue(m_Array[m_Count], field, Path(m_Path, m_Count), m_Context);
        }
        ++m_Count;
    }

    std::size_t Count() const { return m_Count; }

private:
    const J& m_Array;
    const Path& m_Path;
    Context& m_Context;
    std::size_t m_Count = 0;
};

template <class J, class T> void ReadArrayRecord(const J& json, T& record, const Path& path, Context& context)
{
    if (!json.is_array())
    {
        context.Warn(path, std::string("expected an array, found ") + json.type_name());
        return;
    }
    ArrayReader<J> reader(json, path, context);
    record.Visit(reader);
    if (json.size() != reader.Count())
    {
        context.Warn(path, "expected " + std::to_string(reader.Count()) + " elements, found " +
                               std::to_string(json.size()));
    }
}

template <class F, class J> bool ReadInteger(const J& json, F& out, const Path& path, Context& context)
{
    if (json.is_number_unsigned())
    {
        const auto value = json.template get<std::uint64_t>();
        if (!std::in_range<F>(value))
        {
            context.Warn(path, "value " + std::to_string(value) + " is out of range");
            return false;
        }
        out = static_cast<F>(value);
        return true;
    }
    if (json.is_number_integer())
    {
        const auto value = json.template get<std::int64_t>();
        if (!std::in_range<F>(value))
        {
            context.Warn(path, "value " + std::to_string(value) + " is out of range");
            return false;
        }
        out = static_cast<F>(value);
        return true;
    }
    context.Warn(path, std::string("expected a whole number, found ") +
                           (json.is_number() ? "a decimal" : json.type_name()));
    return false;
}

template <class J, class S> void ReadSequence(const J& json, S& sequence, const Path& path, Context& context)
{
    using E = typename S::value_type;
    if (!json.is_array())
    {
        context.Warn(path, std::string("expected an array, found ") + json.type_name());
        return;
    }
    S result;
    result.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i)
    {
        // Overwrites start from the element already there; loads from the default.
        E element = context.m_Mode == eMode::OVERWRITE && i < sequence.size() ? E(sequence[i]) : E{};
        ReadValue(json[i], element, Path(path, i), context);
        result.push_back(std::move(element));
    }
    sequence = std::move(result);
}

template <class J, class E, std::size_t N>
void ReadFixed(const J& json, std::array<E, N>& array, const Path& path, Context& context)
{
    if (!json.is_array())
    {
        context.Warn(path, std::string("expected an array, found ") + json.type_name());
        return;
    }
    if (json.size() != N)
    {
        context.Warn(path,
                     "expected " + std::to_string(N) + " elements, found " + std::to_string(json.size()));
    }
    for (std::size_t i = 0; i < N && i < json.size(); ++i)
    {
        ReadValue(json[i], array[i], Path(path, i), context);
    }
}

template <class J, class F> void ReadValue(const J& json, F& field, const Path& path, Context& context)
{
    if constexpr (std::is_same_v<F, bool>)
    {
        if (!json.is_boolean())
        {
            context.Warn(path, std::string("expected a boolean, found ") + json.type_name());
            return;
        }
        field = json.template get<bool>();
    }
    else if constexpr (std::is_enum_v<F>)
    {
        std::underlying_type_t<F> value{};
        if (ReadInteger(json, value, path, context))
        {
            field = static_cast<F>(value);
        }
    }
    else if constexpr (std::is_integral_v<F>)
    {
        ReadInteger(json, field, path, context);
    }
    else if constexpr (std::is_floating_point_v<F>)
    {
        if (!json.is_number())
        {
            context.Warn(path, std::string("expected a number, found ") + json.type_name());
            return;
        }
        const double value = json.template get<double>();
        if (std::fabs(value) > static_cast<double>(std::numeric_limits<F>::max()))
        {
            context.Warn(path, "value is out of range");
            return;
        }
        field = static_cast<F>(value);
    }
    else if constexpr (std::is_same_v<F, std::string>)
    {
        if (!json.is_string())
        {
            context.Warn(path, std::string("expected a string, found ") + json.type_name());
            return;
        }
        field = json.template get<std::string>();
    }
    else if constexpr (ArrayRecord<F>)
    {
        ReadArrayRecord(json, field, path, context);
    }
    else if constexpr (VisitTraits::Record<F>)
    {
        ReadRecord(json, field, path, context);
    }
    else if constexpr (VisitTraits::IsList<F>::value || VisitTraits::IsVector<F>::value)
    {
        ReadSequence(json, field, path, context);
    }
    else if constexpr (IsStdArray<F>::value)
    {
        ReadFixed(json, field, path, context);
    }
    else
    {
        static_assert(ALWAYS_FALSE<F>, "field type has no JSON form");
    }
}

template <class F> nlohmann::ordered_json WriteValue(const F& field);

// The visitor that writes a record's fields into one JSON object.
class Writer
{
public:
    template <class F> void operator()(std::string_view name, F& field)
    {
        m_Object[std::string(name)] = WriteValue<F>(field);
    }

    nlohmann::ordered_json m_Object = nlohmann::ordered_json::object();
};

// The visitor that writes a record's fields as the elements of one JSON array.
class ArrayWriter
{
public:
    template <class F> void operator()(std::string_view, F& field)
    {
        m_Array.push_back(WriteValue<F>(field));
    }

    nlohmann::ordered_json m_Array = nlohmann::ordered_json::array();
};

template <class F> nlohmann::ordered_json WriteValue(const F& field)
{
    if constexpr (std::is_same_v<F, bool>)
    {
        return field;
    }
    else if constexpr (std::is_enum_v<F>)
    {
        return WriteValue(static_cast<std::underlying_type_t<F>>(field));
    }
    else if constexpr (std::is_integral_v<F> && std::is_signed_v<F>)
    {
        return static_cast<std::int64_t>(field);
    }
    else if constexpr (std::is_integral_v<F>)
    {
        return static_cast<std::uint64_t>(field);
    }
    else if constexpr (std::is_same_v<F, float>)
    {
        return ShortestDouble(field);
    }
    else if constexpr (std::is_floating_point_v<F>)
    {
        return static_cast<double>(field);
    }
    else if constexpr (std::is_same_v<F, std::string>)
    {
        return field;
    }
    else if constexpr (ArrayRecord<F>)
    {
        ArrayWriter writer;
        // Visit is shared with the readers and so is not const; the writer only reads.
        const_cast<F&>(field).Visit(writer);
        return std::move(writer.m_Array);
    }
    else if constexpr (VisitTraits::Record<F>)
    {
        Writer writer;
        // Visit is shared with the readers and so is not const; the writer only reads.
        const_cast<F&>(field).Visit(writer);
        return std::move(writer.m_Object);
    }
    else if constexpr (VisitTraits::IsList<F>::value || VisitTraits::IsVector<F>::value ||
                       IsStdArray<F>::value)
    {
        using E = typename F::value_type;
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const auto& element : field)
        {
            array.push_back(WriteValue<E>(element));
        }
        return array;
    }
    else
    {
        static_assert(ALWAYS_FALSE<F>, "field type has no JSON form");
    }
}
} // namespace Detail

template <class T, class J> void Read(const J& json, T& record, Warnings& warnings, eMode mode)
{
    Detail::Context context{warnings, mode};
    Detail::ReadRecord(json, record, Detail::Path(), context);
}

template <class T> nlohmann::ordered_json Write(const T& record)
{
    return Detail::WriteValue<T>(record);
}

template <class T> bool LoadDataFile(const std::string& name, T& record)
{
    nlohmann::json json;
    if (!Detail::ReadDataFile(name, json))
    {
        return false;
    }
    Warnings warnings;
    Read(json, record, warnings, eMode::LOAD);
    Free(json);
    Detail::ReportDataWarnings(name, warnings);
    return true;
}
} // namespace Json
