#pragma once
// The two analytics services' SDKs as the game calls them: the game-analytics service (initialise,
// design, resource, business and progression events, reporting switches, a custom dimension, remote
// configuration values) and the crash platform's second analytics service (collection switch, events
// with one text parameter, user properties). The game's analytics manager decides what to send and
// when (consent); an implementation only receives. AnalyticsRecorder stands in for both services.
//
// Main thread only. Field lists keep the order the game built them in.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// One custom field value of an event, in the type the game gave it.
using AnalyticsValue = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string>;
// Custom fields of an event, in order; empty means none.
using AnalyticsFields = std::vector<std::pair<std::string, AnalyticsValue>>;

class AnalyticsSdk
{
public:
    // The SDK's resource flow: gains and spends.
    enum class eFlowType
    {
        SOURCE = 1,
        SINK = 2,
    };

    // The SDK's progression status.
    enum class eProgressionStatus
    {
        START = 1,
        COMPLETE = 2,
        FAIL = 3,
    };

    virtual ~AnalyticsSdk() = default;

    // Game-analytics service.
    virtual void Initialize() = 0;
    virtual void SetEnabledErrorReporting(bool enabled) = 0;
    virtual void SetEnabledFpsAverage(bool enabled) = 0;
    virtual void SetEnabledFpsCritical(bool enabled) = 0;
    virtual void NewDesignEvent(const std::string& eventName, std::optional<float> value,
                                const AnalyticsFields& fields) = 0;
    virtual void NewResourceEvent(eFlowType flow, const std::string& currency, float amount,
                                  const std::string& itemType, const std::string& itemId,
                                  const AnalyticsFields& fields) = 0;
    virtual void NewBusinessEvent(const std::string& currency, std::int32_t amount,
                                  const std::string& itemType, const std::string& itemId,
                                  const std::string& cartType, const AnalyticsFields& fields) = 0;
    // progression02 and progression03 may be empty (not given); score is optional.
    virtual void NewProgressionEvent(eProgressionStatus status, const std::string& progression01,
                                     const std::string& progression02, const std::string& progression03,
                                     std::optional<std::int32_t> score, const AnalyticsFields& fields) = 0;
    virtual void SetCustomDimension01(const std::string& dimension) = 0;
    // A remote-configuration value, or the default when the service has none for the key.
    virtual std::string GetRemoteConfigsValueAsString(const std::string& key,
                                                      const std::string& defaultValue) = 0;

    // The crash platform's analytics service.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameterName,
                          const std::string& parameterValue) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};
