/*
 * Builds one ordered JSON object per SDK call and hands it to Write, which appends it to the
 * optional file and to a bounded list in memory. Line starts the object and the calling method
 * adds its arguments. The four New...Event methods pass through GameAnalyticsEvent, which counts
 * them as sent or dropped by m_bInitialized, while LogEvent decides for itself by
 * m_bCollectionEnabled. The other calls go straight to Write and touch neither counter.
 */
#include "native/AnalyticsRecorder.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Settings.h"

#include <cmath>

namespace
{
// Lines kept in memory; the file keeps everything.
constexpr std::size_t MAX_LINES = 20000;

const char* const GAME_ANALYTICS = "gameanalytics";
const char* const SECOND_SERVICE = "firebase";

// Converts the value in the type the variant holds, so a bool stays true or false and an integer
// does not become a float.
nlohmann::ordered_json ToJson(const AnalyticsValue& value)
{
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json
        {
            using T = std::decay_t<decltype(v)>;
            // Has to be a compile-time test: std::isfinite does not accept a string, so a plain if
            // would not build for that alternative.
            if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
            {
                // JSON has no NaN or infinity: such a value is written as null.
                if (!std::isfinite(v))
                {
                    return nullptr;
                }
            }
            return v;
        },
        value);
}
} // namespace

AnalyticsRecorder::AnalyticsRecorder(const std::string& path)
{
    if (!path.empty())
    {
        // With an empty path m_File stays null, which Write takes as memory only.
        m_File = std::make_unique<JsonLinesFile>(path);
    }
}

nlohmann::ordered_json AnalyticsRecorder::FieldsToJson(const AnalyticsFields& fields)
{
    // Starts as an explicit object so that an empty field list gives {} and not null. A repeated
    // name keeps its first place and takes the last value: a=1, b=2, a=3 gives {"a":3,"b":2}.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [name, value] : fields)
    {
        out[name] = ToJson(value);
    }
    return out;
}

nlohmann::ordered_json AnalyticsRecorder::Line(const char* service, const char* call)
{
    // A null JSON value turns into an object at the first key. Keys keep the order they are added
    // in, so these four lead every line and the arguments follow.
    nlohmann::ordered_json line;
    line["time"] = Clock::UtcNow().ToIsoString();
    line["unix"] = Clock::UnixSecondsPrecise();
    line["service"] = service;
    line["call"] = call;
    return line;
}

void AnalyticsRecorder::Write(nlohmann::ordered_json line)
{
    if (m_File)
    {
        // The file gets the line before the list does, because the push below moves it away.
        m_File->Append(line);
    }
    if (m_Lines.size() >= MAX_LINES)
    {
        m_Lines.erase(m_Lines.begin(), m_Lines.begin() + MAX_LINES / 10);
    }
    m_Lines.push_back(std::move(line));
}

void AnalyticsRecorder::GameAnalyticsEvent(nlohmann::ordered_json line)
{
    if (!m_bInitialized)
    {
        line["dropped"] = "not initialised";
        ++m_iDropped;
        // The call name is read back from the line, so the line must come from Line and must not
        // have been moved yet.
        Log::Warning("Analytics: {} before the SDK was initialised; not sent",
                     line["call"].get<std::string>());
    }
    else
    {
        ++m_iSent;
    }
    Write(std::move(line));
}

void AnalyticsRecorder::Initialize()
{
    nlohmann::ordered_json line = Line(GAME_ANALYTICS, "Initialize");
    // Tested before the flag is set, or the first call would carry the note too. A repeated call
    // changes nothing else.
    if (m_bInitialized)
    {
        line["note"] = "already initialised";
    }
    m_bInitialized = true;
    Write(std::move(line));
}

void AnalyticsRecorder::SetEnabledErrorReporting(bool enabled)
{
    nlohmann::ordered_json line = Line(GAME_ANALYTICS, "SetEnabledErrorReporting");
    line["enabled"] = enabled;
    Write(std::move(line));
}

void AnalyticsRecorder::SetEnabledFpsAverage(bool enabled)
{
    nlohmann::ordered_json line = Line(GAME_ANALYTICS, "SetEnabledFpsAverage");
    line["enabled"] = enabled;
    Write(std::move(line));
}

void AnalyticsRecorder::SetEnabledFpsCritical(bool enabled)
{
    nlohmann::ordered_json line = Line(GAME_ANALYTICS, "SetEnabledFpsCritical");
    line["enabled"] = enabled;
    Write(std::move(line));
}

void AnalyticsRecorder::NewDesignEvent(const std::string& eventName, std::optional<float> value,
                                       const AnalyticsFields& fields)
{
    nlohmann::ordered_json line = Line(GAME_ANALYTICS, "NewDesignEvent");
    line["name"] = eventName;
    // A missing value and a NaN or infinite one are both recorded as null; the event itself still
    // counts and is written.
    line["value"] =
        value && std::isfinite(*value) ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    line["fields"] = FieldsToJson(fields);
    GameAnalyticsEvent(std::move(line));
}

void AnalyticsRecorder::NewResourceEvent(eFlowType flow, const std::string& currency, float amount,
                                         const std::string& itemType, const std::string& itemId,
                                         const AnalyticsFields& fields)
{
    nlohmann::ordered_json line = Line(GAME_ANALYTICS, "NewResourceEvent");
    // A flow outside the two enumerators, such as a cast from another number, is written as
    // "undefined".
    line["flow"] = flow == eFlowType::SOURCE ? "source" : flow == eFlowType::SINK ? "sink" : "undefined";
    line["currency"] = currency;
    line["amount"] = std::isfinite(amount) ? nlohmann::ordered_json(amount) : nlohmann::ordered_json(nullptr);
    line["item_type"] = itemType;
    line["item_id"] = itemId;
    line["fields"] = FieldsToJson(fields);
    GameAnalyticsEvent(std::move(line));
}

void AnalyticsRecorder::NewBusinessEvent(const std::string& currency, std::int32_t amount,
                                         const std::string& itemType, const std::string& itemId,
                                         const std::string& cartType, const AnalyticsFields& fields)
{
    nlohmann::ordered_json line = Line(GAME_ANALYTICS, "NewBusinessEvent");
    line["currency"] = currency;
    line["amount"] = amount;
    line["item_type"] = itemType;
    line["item_id"] = itemId;
    line["cart_type"] = cartType;
    line["fields"] = FieldsToJson(fields);
    GameAnalyticsEvent(std::move(line));
}

void AnalyticsRecorder::NewProgressionEvent(eProgressionStatus status, const std::string& progression01,
                                            const std::string& progression02,
                                            const std::string& progression03,
                                            std::optional<std::int32_t> score, const AnalyticsFields& fields)
{
    nlohmann::ordered_json line = Line(GAME_ANALYTICS, "NewProgressionEvent");
    line["status"] = status == eProgressionStatus::START      ? "start"
                     : status == eProgressionStatus::COMPLETE ? "complete"
                                                              : "fail";
    line["progression01"] = progression01;
    // An empty level means it was not given, so it is written as null. The key is still present,
    // which gives every progression line the same shape.
    line["progression02"] =
        progression02.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(progression02);
    line["progression03"] =
        progression03.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(progression03);
    line["score"] = score ? nlohmann::ordered_json(*score) : nlohmann::ordered_json(nullptr);
    line["fields"] = FieldsToJson(fields);
    GameAnalyticsEvent(std::move(line));
}

void AnalyticsRecorder::SetCustomDimension01(const std::string& dimension)
{
    nlohmann::ordered_json line = Line(GAME_ANALYTICS, "SetCustomDimension01");
    line["dimension"] = dimension;
    Write(std::move(line));
}

// Looks in the values given to SetRemoteConfig first, then in the settings, then falls back to the
// default. With default "5" and the setting "7" the answer is "7"; after SetRemoteConfig with "9"
// it is "9". It answers before Initialize as well, and the line records both the default and the
// result.
std::string AnalyticsRecorder::GetRemoteConfigsValueAsString(const std::string& key,
                                                             const std::string& defaultValue)
{
    std::string value = defaultValue;
    if (auto it = m_RemoteConfig.find(key); it != m_RemoteConfig.end())
    {
        value = it->second;
    }
    else if (Settings::Has("analytics.remote." + key))
    {
        value = Settings::Get("analytics.remote." + key);
    }
    nlohmann::ordered_json line = Line(GAME_ANALYTICS, "GetRemoteConfigsValueAsString");
    line["key"] = key;
    line["default"] = defaultValue;
    line["result"] = value;
    Write(std::move(line));
    return value;
}

void AnalyticsRecorder::SetAnalyticsCollectionEnabled(bool enabled)
{
    // Affects later LogEvent calls only; lines already recorded keep their marks.
    m_bCollectionEnabled = enabled;
    nlohmann::ordered_json line = Line(SECOND_SERVICE, "SetAnalyticsCollectionEnabled");
    line["enabled"] = enabled;
    Write(std::move(line));
}

void AnalyticsRecorder::LogEvent(const std::string& name, const std::string& parameterName,
                                 const std::string& parameterValue)
{
    nlohmann::ordered_json line = Line(SECOND_SERVICE, "LogEvent");
    line["name"] = name;
    // The double braces make an object with one entry, since the JSON library reads a list of
    // pairs that start with a string as an object: "source" and "menu" give {"source":"menu"}.
    line["parameters"] = {{parameterName, parameterValue}};
    if (!m_bCollectionEnabled)
    {
        line["dropped"] = "collection off";
        ++m_iDropped;
    }
    else
    {
        ++m_iSent;
    }
    Write(std::move(line));
}

void AnalyticsRecorder::SetUserProperty(const std::string& name, const std::string& value)
{
    nlohmann::ordered_json line = Line(SECOND_SERVICE, "SetUserProperty");
    line["name"] = name;
    line["value"] = value;
    Write(std::move(line));
}

// Scans the lines still in memory and returns copies, oldest first; lines that Write has trimmed
// are not found.
std::vector<nlohmann::ordered_json> AnalyticsRecorder::LinesOf(const std::string& call) const
{
    std::vector<nlohmann::ordered_json> out;
    for (const auto& line : m_Lines)
    {
        // On a const JSON object operator[] needs the key to exist; Line puts "call" in every
        // entry.
        if (line["call"] == call)
        {
            out.push_back(line);
        }
    }
    return out;
}

// Resets the list and the counters only. The file, the remote values and the initialised and
// collection states stay as they are.
void AnalyticsRecorder::Clear()
{
    m_Lines.clear();
    m_iSent = 0;
    m_iDropped = 0;
}
