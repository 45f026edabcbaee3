#pragma once
// The base library's manager: one scene object per run that
// - publishes the build's configuration as static read-only values (application identifier, build
//   number, build version text, build settings), fixed when the manager wakes;
// - adds the start-up components that base-library classes registered while the application was
//   loading, in its first frame (registration closes then);
// - runs deferred actions one frame after they were asked for;
// - polls the device's internet reachability every 3 seconds and reports changes;
// - on a device with a display cut-out, reads the safe area and tracks it through display changes
//   (PlatformUtils; the changes reach it as the message "onSafeAreaDisplayChanged", on the main thread);
// - tells the app's Android activity that the game has woken.
//
// Where the values come from: the editor values below, read from the data file "config/build.json"
// (LoadBuildData), then these settings (`--set KEY=VALUE`) on top:
//   "app.identifier"            the application identifier; the same setting gives the encrypted
//                               files their key, so the published identifier is always the one the
//                               files use ("com.trevalk.cakeshop" when unset)
//   "build.number"              the build number (a whole number)
//   "build.version"             the build version text
//   "build.settings.KEY"        the value of build setting KEY, for the four keys read in this build:
//                               "adframework.init", "fbinit.call", "fbinit.enablealae",
//                               "privacyhelper.att.requestauthorization"
// A flag setting is on only when its value is exactly "True" (not "true", "TRUE" or "1").
//
// Main thread only, the reachability event included.

#include "core/cEvent.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "platform/runtime/ManagedSettings.h"
#include "platform/runtime/NetworkReachability.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Plinthar::Base::Runtime
{
using Plinthar::Base::Settings::SettingsMap;

class PlintharManager : public Component
{
public:
    // The editor values' file in the read-only data folder.
    static constexpr const char* DATA_FILE = "config/build.json";
    static constexpr std::string_view BUILD_NUMBER_SETTING = "build.number";
    static constexpr std::string_view BUILD_VERSION_SETTING = "build.version";
    static constexpr std::string_view BUILD_SETTINGS_PREFIX = "build.settings.";

    // The build settings read in this build.
    static constexpr std::string_view ADFRAMEWORK_INIT = "adframework.init";
    static constexpr std::string_view FBINIT_CALL = "fbinit.call";
    static constexpr std::string_view FBINIT_ENABLE_ALAE = "fbinit.enablealae";
    static constexpr std::string_view PRIVACY_ATT_REQUEST = "privacyhelper.att.requestauthorization";
    static constexpr std::array<std::string_view, 4> KNOWN_SETTINGS = {
        ADFRAMEWORK_INIT, FBINIT_CALL, FBINIT_ENABLE_ALAE, PRIVACY_ATT_REQUEST};

    static constexpr float REACHABILITY_POLL_SECONDS = 3.0f;
    static constexpr const char* ALREADY_STARTED = "PlintharManager has already started";

    // Editor values (the data file's keys).
    std::string serializedAppIdentifier;
    std::int32_t serializedP4Version = 0;
    std::string serializedBuildVersion;
    // Key, value, key, value, ...
    std::vector<std::string> serializedSettings;

    template <class V> void Visit(V& v)
    {
        v("serializedAppIdentifier", serializedAppIdentifier);
        v("serializedP4Version", serializedP4Version);
        v("serializedBuildVersion", serializedBuildVersion);
        v("serializedSettings", serializedSettings);
    }

    // Reads the editor values from DATA_FILE; false, with log lines, when the file is missing or not
    // JSON (the values keep what they were). Bad keys are logged and skipped.
    bool LoadBuildData();
    // The data check of `--validate-data`: DATA_FILE loads without warnings, names the identifier
    // the encrypted files use, has a positive build number, a version text, whole key-value pairs,
    // every build setting read in this build, and "adframework.init" as a JSON object.
    static void ValidateDataFile(std::vector<std::string>& problems);

    // Published values. Until a manager wakes: empty texts, build number 0 and no settings.
    static const std::string& AppIdentifier();
    static std::int32_t P4Version();
    static const std::string& BuildVersion();
    // The build settings; null until a manager wakes.
    static const SettingsMap* Settings();
    // One build setting's value; none when absent (or before a manager wakes).
    static std::optional<std::string> GetSetting(std::string_view key);
    // True only when the build setting's value is exactly "True".
    static bool IsSettingOn(std::string_view key);

    // The reachability the last poll saw: not reachable until the first poll.
    static eNetworkReachability PolledReachability();
    // Raised by the poll when the reachability changed: the new value, and whether the previous one
    // was not reachable.
    static inline cEvent<eNetworkReachability, bool> PolledReachabilityChanged;

    // Registers a component of type T to be added in the manager's first frame: on a new child
    // object of that name, or on the manager's own object when no name is given. Adding wakes it at
    // once. Throws std::logic_error "PlintharManager has already started" after that first frame.
    template <class T>
    static void AddComponentOnStart(std::optional<std::string> childObjectName = std::nullopt)
    {
        if (!_componentsToAddOnStart)
        {
            throw std::logic_error(ALREADY_STARTED);
        }
        _componentsToAddOnStart->push_back(
            AdditionalComponent{std::type_index(typeid(T)), std::move(childObjectName),
                                [](GameObject& object) { object.AddComponent<T>(); }});
    }

    // Runs the action in a later frame, on the main thread: every action asked for in one frame runs
    // in the next, in the order asked, as one batch; one asked for while a batch runs goes to the
    // batch after. Before a manager exists the actions wait, and run one frame after it wakes. An
    // action that throws is logged; the rest of its batch still runs.
    static void DoLater(std::function<void()> action);

    // Number of start-up registrations waiting; none once registration has closed.
    static std::optional<std::size_t> PendingStartComponents();

    // Back to the state of a new process: registration open and empty, no deferred actions, nothing
    // published, no event handlers (tests, and a restart in the same process).
    static void ResetForTests();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    struct AdditionalComponent
    {
        std::type_index Type;
        // None: the component goes on the manager's own object.
        std::optional<std::string> ChildObjectName;
        std::function<void(GameObject&)> m_Add;
    };

    struct Published
    {
        bool m_bAwake = false;
        std::string m_sAppIdentifier;
        std::int32_t m_iP4Version = 0;
        std::string m_sBuildVersion;
        SettingsMap m_Settings;
        eNetworkReachability m_PolledReachability = eNetworkReachability::NOT_REACHABLE;
    };

    void Publish();
    // On a device with a cut-out: the safe area is read, and tracked through display changes.
    void HandleCutout();
    void AddStartComponents();
    void PollReachability();
    void StartDeferredRoutine();
    Routine PerformWaitingActions();

    static Published _published;
    // Open (present) from the start of the run until the first manager's first frame.
    static std::optional<std::vector<AdditionalComponent>> _componentsToAddOnStart;
    static std::vector<std::function<void()>> _actionsToPerformLater;
    static std::vector<std::function<void()>> _actionsToPerformLaterSwap;
    static PlintharManager* _behaviourToPerformWaitingActions;

    // The deferred-action routine was stopped by switching the object off while requests waited.
    bool m_bDeferredRoutineStopped = false;
};
} // namespace Plinthar::Base::Runtime
