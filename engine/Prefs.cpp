#include "engine/Prefs.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>

namespace Prefs
{
namespace
{
// Larger files than this are not preferences any more; they are treated as damaged.
constexpr std::size_t MAX_FILE_BYTES = 16u << 20;

using Value = std::variant<std::int32_t, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

struct State
{
    std::mutex mutex;
    bool loaded = false;
    bool dirty = false;
    // Counts the changes to the values, so that a save knows whether the values it wrote are still
    // the ones held.
    std::uint64_t generation = 0;
    // Set when the file could not be read, or a damaged one could not be moved aside: saving would
    // destroy it.
    bool saveBlocked = false;
    // Why the file could not be read, when it is kept unread (empty otherwise).
    std::string readProblem;
    std::string path;
    ValueMap values;

    // One save at a time writes the file (the save thread's and the main thread's alike), each with
    // the values as they stand when it takes its turn; the values' lock is held only while the text
    // is made, never while the disk works. The text and the path are this lock's.
    std::mutex fileMutex;
    std::string text;
    std::string writePath;
};

State& GetState()
{
    static State state;
    return state;
}

nlohmann::json FloatToJson(float value)
{
    if (std::isnan(value))
    {
        return "NaN";
    }
    if (std::isinf(value))
    {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    return static_cast<double>(value);
}

std::optional<float> FloatFromJson(const nlohmann::json& json)
{
    if (json.is_number())
    {
        const double value = json.get<double>();
        if (std::fabs(value) > std::numeric_limits<float>::max())
        {
            return std::nullopt;
        }
        return static_cast<float>(value);
    }
    if (json.is_string())
    {
        const auto& text = json.get_ref<const std::string&>();
        if (text == "NaN")
        {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (text == "Infinity")
        {
            return std::numeric_limits<float>::infinity();
        }
        if (text == "-Infinity")
        {
            return -std::numeric_limits<float>::infinity();
        }
    }
    return std::nullopt;
}

// The text Serialise makes, written straight into `out` (keeping its room) for values whose keys
// and texts are plain ASCII, the usual case; false, with `out` unspecified, for anything else.
bool SerialiseAscii(const ValueMap& values, std::string& out)
{
    const auto plain = [](std::string_view text)
    {
        return std::none_of(text.begin(), text.end(),
                            [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    };
    for (const auto& [key, value] : values)
    {
        const auto* text = std::get_if<std::string>(&value);
        if (!plain(key) || (text != nullptr && !plain(*text)))
        {
            return false;
        }
    }
    const auto quoted = [&out](std::string_view text)
    {
        out += '"';
        for (const char c : text)
        {
            switch (c)
            {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
                {
                    constexpr const char* HEX = "0123456789abcdef";
                    out += "\\u00";
                    out += HEX[(c >> 4) & 0xF];
                    out += HEX[c & 0xF];
                }
                else
                {
                    out += c;
                }
            }
        }
        out += '"';
    };
    // One section: the values of one kind, as an object nested once.
    const auto section = [&](std::string_view name, auto kind, bool last)
    {
        using Kind = decltype(kind);
        out += "  ";
        quoted(name);
        out += ": {";
        bool first = true;
        for (const auto& [key, value] : values)
        {
            const auto* held = std::get_if<Kind>(&value);
            if (held == nullptr)
            {
                continue;
            }
            out += first ? "\n" : ",\n";
            first = false;
            out += "    ";
            quoted(key);
            out += ": ";
            if constexpr (std::is_same_v<Kind, std::string>)
            {
                quoted(*held);
            }
            else if constexpr (std::is_same_v<Kind, float>)
            {
                if (std::isnan(*held))
                {
                    quoted("NaN");
                }
                else if (std::isinf(*held))
                {
                    quoted(*held > 0 ? "Infinity" : "-Infinity");
                }
                else
                {
                    // The JSON library's own shortest form of the double, as its dump writes it.
                    std::array<char, 64> digits{};
                    const char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(),
                                                                 static_cast<double>(*held));
                    out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
                }
            }
            else
            {
                std::array<char, 16> digits{};
                const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), *held);
                out.append(digits.data(), static_cast<std::size_t>(result.ptr - digits.data()));
            }
        }
        out += first ? "}" : "\n  }";
        out += last ? "\n" : ",\n";
    };
    out.clear();
    out += "{\n";
    // The library orders the sections by name.
    section("floats", float{}, false);
    section("ints", std::int32_t{}, false);
    section("strings", std::string{}, true);
    out += "}\n";
    return true;
}

std::string Serialise(const ValueMap& values)
{
    nlohmann::json ints = nlohmann::json::object();
    nlohmann::json floats = nlohmann::json::object();
    nlohmann::json strings = nlohmann::json::object();
    for (const auto& [key, value] : values)
    {
        if (const auto* i = std::get_if<std::int32_t>(&value))
        {
            ints[key] = *i;
        }
        else if (const auto* f = std::get_if<float>(&value))
        {
            floats[key] = FloatToJson(*f);
        }
        else
        {
            strings[key] = std::get<std::string>(value);
        }
    }
    nlohmann::json root = nlohmann::json::object();
    root["ints"] = std::move(ints);
    root["floats"] = std::move(floats);
    root["strings"] = std::move(strings);
    // Replace bad UTF-8 in keys or texts rather than failing the whole save.
    return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Reads the file's text into values; the reason on failure. The text goes through the shared JSON
// parser (its size and nesting limits included). Anything unexpected fails the whole file, so that a
// value is never dropped quietly and then lost at the next save.
bool Deserialise(std::string_view text, ValueMap& values, std::string& reason)
{
    nlohmann::json root;
    if (!Json::Parse(text, root, reason, MAX_FILE_BYTES))
    {
        return false;
    }
    if (!root.is_object())
    {
        reason = "not a JSON object";
        return false;
    }
    for (const auto& [section, entries] : root.items())
    {
        if (section != "ints" && section != "floats" && section != "strings")
        {
            reason = "unknown section \"" + section + "\"";
            return false;
        }
        if (!entries.is_object())
        {
            reason = "section \"" + section + "\" is not an object";
            return false;
        }
        for (const auto& [key, json] : entries.items())
        {
            Value value;
            if (section == "ints")
            {
                const bool fits =
                    json.is_number_unsigned()
                        ? json.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                        : json.is_number_integer() && std::in_range<std::int32_t>(json.get<std::int64_t>());
                if (!fits)
                {
                    reason = "\"" + key + "\" is not a 32-bit whole number";
                    return false;
                }
                value = static_cast<std::int32_t>(json.get<std::int64_t>());
            }
            else if (section == "floats")
            {
                const auto f = FloatFromJson(json);
                if (!f)
                {
                    reason = "\"" + key + "\" is not a decimal";
                    return false;
                }
                value = *f;
            }
            else
            {
                if (!json.is_string())
                {
                    reason = "\"" + key + "\" is not a text";
                    return false;
                }
                value = json.get<std::string>();
            }
            if (!values.emplace(key, std::move(value)).second)
            {
                reason = "\"" + key + "\" appears in two sections";
                return false;
            }
        }
    }
    return true;
}

// Moves a damaged file aside under a name no other file holds.
bool MoveAside(const std::string& path)
{
    const std::string base = path + ".corrupt-" + std::to_string(Clock::UnixSeconds());
    std::string target = base;
    for (int n = 2; Files::IdentityOf(target); ++n) // a link to nothing holds its name too
    {
        target = base + "-" + std::to_string(n);
    }
    if (!Files::Move(path, target))
    {
        return false;
    }
    Log::Warning("Preferences file moved aside to {}", target);
    return true;
}

void LoadLocked(State& state)
{
    state.values.clear();
    state.dirty = false;
    ++state.generation;
    state.saveBlocked = false;
    state.readProblem.clear();
    state.path = Paths::Join(Paths::Persistent(), FILE_NAME);
    state.loaded = true;
    Files::ReadResult read = Files::Read(state.path, MAX_FILE_BYTES);
    if (read.m_Status == Files::eReadStatus::MISSING)
    {
        return; // first start
    }
    if (read.m_Status == Files::eReadStatus::UNREADABLE)
    {
        // Not damage: the file may be whole, only out of reach. It stays where it is, and this run
        // does not write over it.
        state.readProblem = read.m_sError;
        state.saveBlocked = true;
        Log::Error("Preferences file {} cannot be read ({}); it is kept as it is and the preferences are not "
                   "saved this session",
                   state.path, read.m_sError);
        return;
    }
    std::string reason = read.m_sError;
    if (read.Ok() &&
        Deserialise(std::string_view(reinterpret_cast<const char*>(read.m_Data.data()), read.m_Data.size()),
                    state.values, reason))
    {
        return;
    }
    state.values.clear();
    Log::Error("Preferences file {} is corrupt ({}); starting with empty preferences", state.path, reason);
    if (!MoveAside(state.path))
    {
        Log::Error("Preferences will not be saved this session, to keep {}", state.path);
        state.saveBlocked = true;
    }
}

// Runs fn on the loaded state under the lock.
template <class Fn> auto WithState(Fn&& fn)
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    if (!state.loaded)
    {
        LoadLocked(state);
    }
    return fn(state);
}

template <class T> std::optional<T> GetAs(std::string_view key)
{
    return WithState(
        [&](State& state) -> std::optional<T>
        {
            const auto it = state.values.find(key);
            if (it == state.values.end())
            {
                return std::nullopt;
            }
            if (const auto* value = std::get_if<T>(&it->second))
            {
                return *value;
            }
            return std::nullopt;
        });
}

void Put(std::string_view key, Value value)
{
    WithState(
        [&](State& state)
        {
            const auto it = state.values.find(key);
            if (it == state.values.end())
            {
                state.values.emplace(std::string(key), std::move(value));
                state.dirty = true;
                ++state.generation;
            }
            else if (it->second != value)
            {
                it->second = std::move(value);
                state.dirty = true;
                ++state.generation;
            }
            return 0;
        });
}

// Writes the values as they stand (when `onlyIfDirty`, only when they changed since the last load or
// save). The caller holds state.fileMutex, not state.mutex.
bool SaveValues(State& state, bool onlyIfDirty)
{
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(state.mutex);
        if (!state.loaded)
        {
            LoadLocked(state);
        }
        if (onlyIfDirty && !state.dirty)
        {
            return true;
        }
        if (state.saveBlocked)
        {
            Log::Error("Preferences not saved: {} {}", state.path,
                       state.readProblem.empty() ? "could not be moved aside" : "could not be read");
            return false;
        }
        if (!SerialiseAscii(state.values, state.text))
        {
            state.text = Serialise(state.values);
        }
        state.writePath.assign(state.path);
        generation = state.generation;
    }
    if (!Files::WriteAtomic(state.writePath, state.text))
    {
        return false;
    }
    std::lock_guard lock(state.mutex);
    // Values changed while the file was written are not in it: the store stays changed.
    if (state.generation == generation)
    {
        state.dirty = false;
    }
    return true;
}
} // namespace

std::int32_t GetInt(std::string_view key, std::int32_t defaultValue)
{
    return GetAs<std::int32_t>(key).value_or(defaultValue);
}

void SetInt(std::string_view key, std::int32_t value)
{
    Put(key, value);
}

float GetFloat(std::string_view key, float defaultValue)
{
    return GetAs<float>(key).value_or(defaultValue);
}

void SetFloat(std::string_view key, float value)
{
    Put(key, value);
}

std::string GetString(std::string_view key, std::string_view defaultValue)
{
    auto value = GetAs<std::string>(key);
    return value ? std::move(*value) : std::string(defaultValue);
}

void SetString(std::string_view key, std::string_view value)
{
    Put(key, std::string(value));
}

bool HasKey(std::string_view key)
{
    return WithState([&](State& state) { return state.values.find(key) != state.values.end(); });
}

void DeleteKey(std::string_view key)
{
    WithState(
        [&](State& state)
        {
            const auto it = state.values.find(key);
            if (it != state.values.end())
            {
                state.values.erase(it);
                state.dirty = true;
                ++state.generation;
            }
            return 0;
        });
}

void DeleteAll()
{
    WithState(
        [](State& state)
        {
            if (!state.values.empty())
            {
                state.values.clear();
                state.dirty = true;
                ++state.generation;
            }
            return 0;
        });
}

bool Save()
{
    State& state = GetState();
    std::lock_guard file(state.fileMutex);
    return SaveValues(state, false);
}

bool SaveIfDirty()
{
    State& state = GetState();
    std::lock_guard file(state.fileMutex);
    return SaveValues(state, true);
}

bool IsDirty()
{
    return WithState([](State& state) { return state.dirty; });
}

std::string ReadProblem()
{
    return WithState([](State& state) { return state.readProblem; });
}

void Reload()
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    LoadLocked(state);
}

void ResetForTests()
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.values.clear();
    state.loaded = false;
    state.dirty = false;
    ++state.generation;
    state.saveBlocked = false;
    state.readProblem.clear();
    state.path.clear();
}
bool ReadFileText(std::string_view text, std::string& saved, std::string& reason)
{
    ValueMap values;
    if (!Deserialise(text, values, reason))
    {
        return false;
    }
    if (!SerialiseAscii(values, saved))
    {
        saved = Serialise(values);
    }
    return true;
}
} // namespace Prefs
