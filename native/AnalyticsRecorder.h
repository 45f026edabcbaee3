#pragma once
// Both analytics services on a desktop: every SDK call becomes one JSON line in the recorder's file
// (NativeServices uses Paths::Persistent() + "/analytics.jsonl") and one entry in memory:
//   {"time": device clock UTC ISO, "unix": seconds, "service": "gameanalytics" | "firebase",
//    "call": the SDK call, ...its arguments..., "fields": {...} in the game's order}
// The services behave as their SDKs do where the game could notice: game-analytics events before
// Initialize, and second-service events while its collection is off, are not sent; they are still
// written, marked "dropped" with the reason, so a run shows what the game tried.
// Remote configuration values come from SetRemoteConfig or the setting "analytics.remote.<key>".
//
// Main thread only.

#include "native/AnalyticsSdk.h"
#include "native/JsonLinesFile.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

class AnalyticsRecorder : public AnalyticsSdk
{
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // Records to the file at this path (empty: memory only).
    explicit AnalyticsRecorder(const std::string& path);

    void Initialize() override;
    void SetEnabledErrorReporting(bool enabled) override;
    void SetEnabledFpsAverage(bool enabled) override;
    void SetEnabledFpsCritical(bool enabled) override;
    void NewDesignEvent(const std::string& eventName, std::optional<float> value,
                        const AnalyticsFields& fields) override;
    void NewResourceEvent(eFlowType flow, const std::string& currency, float amount,
                          const std::string& itemType, const std::string& itemId,
                          const AnalyticsFields& fields) override;
    void NewBusinessEvent(const std::string& currency, std::int32_t amount, const std::string& itemType,
                          const std::string& itemId, const std::string& cartType,
                          const AnalyticsFields& fields) override;
    void NewProgressionEvent(eProgressionStatus status, const std::string& progression01,
                             const std::string& progression02, const std::string& progression03,
                             std::optional<std::int32_t> score, const AnalyticsFields& fields) override;
    void SetCustomDimension01(const std::string& dimension) override;
    std::string GetRemoteConfigsValueAsString(const std::string& key,
                                              const std::string& defaultValue) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  const std::string& parameterValue) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    // Stand-in controls and views.
    void SetRemoteConfig(const std::string& key, const std::string& value) { m_RemoteConfig[key] = value; }
    // Every line recorded this run, oldest first.
    const std::vector<nlohmann::ordered_json>& Lines() const { return m_Lines; }
    // Lines of one call ("NewDesignEvent", "LogEvent", ...), sent or dropped.
    std::vector<nlohmann::ordered_json> LinesOf(const std::string& call) const;
    int SentEvents() const { return m_iSent; }
    int DroppedEvents() const { return m_iDropped; }
    bool IsInitialized() const { return m_bInitialized; }
    bool IsCollectionEnabled() const { return m_bCollectionEnabled; }
    void Clear();

    // The JSON form of a field list, in order.
    static nlohmann::ordered_json FieldsToJson(const AnalyticsFields& fields);

private:
    // Starts a line for a call of a service.
    static nlohmann::ordered_json Line(const char* service, const char* call);
    void Write(nlohmann::ordered_json line);
    // An event of the game-analytics service: sent only after Initialize.
    void GameAnalyticsEvent(nlohmann::ordered_json line);

    std::unique_ptr<JsonLinesFile> m_File;
    std::vector<nlohmann::ordered_json> m_Lines;
    std::map<std::string, std::string> m_RemoteConfig;
    bool m_bInitialized = false;
    bool m_bCollectionEnabled = true;
    int m_iSent = 0;
    int m_iDropped = 0;
};
