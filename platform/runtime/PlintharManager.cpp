/*
 * Brings the base services up and holds what the rest of the game reads from them. Awake publishes
 * the build data into static state, sets up the cut-out handling and takes charge of the deferred
 * actions; Start then adds the registered components and begins polling the network. Because the
 * published values and both action lists are static, work can be queued before a manager wakes,
 * and waiting work outlives the one that is destroyed. No lock guards this state, so its users
 * must share one thread.
 */
#include "platform/runtime/PlintharManager.h"

#include "core/remotedata/PlintharMain.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "native/JavaBridge.h"
#include "platform/runtime/AppActivity.h"
#include "platform/runtime/PlatformUtils.h"

#include <fmt/format.h>

#include <charconv>
#include <exception>

namespace Plinthar::Base::Runtime
{
PlintharManager::Published PlintharManager::_published;
// Holds an empty list from the start, so that components can be registered before a manager
// exists. No list at all means that registration is over.
std::optional<std::vector<PlintharManager::AdditionalComponent>> PlintharManager::_componentsToAddOnStart{
    std::in_place};
std::vector<std::function<void()>> PlintharManager::_actionsToPerformLater;
// The batch being run; empty between batches.
std::vector<std::function<void()>> PlintharManager::_actionsToPerformLaterSwap;
// The manager whose routines run the deferred actions. While it is null, requests just collect in
// the list.
PlintharManager* PlintharManager::_behaviourToPerformWaitingActions = nullptr;

namespace
{
// The accessors return references, so the answer given before Awake needs an object that outlives
// the call.
const std::string EMPTY;

std::string SettingKey(std::string_view prefix, std::string_view key)
{
    std::string text(prefix);
    text += key;
    return text;
}
} // namespace

// Fills this instance only; the static accessors show nothing of it until Publish has run.
bool PlintharManager::LoadBuildData()
{
    return Json::LoadDataFile(DATA_FILE, *this);
}

// Loads into a manager of its own and never publishes it, so a check leaves the running game's
// values alone. Problems are appended, and whatever the list already holds stays.
void PlintharManager::ValidateDataFile(std::vector<std::string>& problems)
{
    // Has to exist before the load whose lines are read from it below. Those lines are passed on
    // even when the load fails.
    Json::WarningCollector collector;
    PlintharManager values;
    const bool loaded = values.LoadBuildData();
    for (const std::string& line : collector.Lines())
    {
        problems.push_back(line);
    }
    if (!loaded)
    {
        return;
    }
    const auto add = [&](std::string_view key, std::string_view problem)
    { problems.push_back(fmt::format("{}: {}: {}", DATA_FILE, key, problem)); };
    if (values.serializedAppIdentifier != PlintharMain::DEFAULT_APP_IDENTIFIER)
    {
        add("serializedAppIdentifier", fmt::format("must be \"{}\", the identifier the encrypted files use",
                                                   PlintharMain::DEFAULT_APP_IDENTIFIER));
    }
    if (values.serializedP4Version <= 0)
    {
        add("serializedP4Version", "must be a positive build number");
    }
    if (values.serializedBuildVersion.empty())
    {
        add("serializedBuildVersion", "must not be empty");
    }
    // Tested on the raw list, because Inflate drops an odd last key without a word.
    if (values.serializedSettings.size() % 2 != 0)
    {
        add("serializedSettings", "must hold key, value pairs");
    }
    const SettingsMap settings =
        Plinthar::Base::Settings::ManagedSettings::Inflate(values.serializedSettings);
    for (std::string_view key : KNOWN_SETTINGS)
    {
        if (settings.find(key) == settings.end())
        {
            add("serializedSettings", fmt::format("has no value for \"{}\"", key));
        }
    }
    if (const auto it = settings.find(ADFRAMEWORK_INIT); it != settings.end())
    {
        nlohmann::json parsed;
        std::string error;
        // Valid JSON is not enough: an array such as [] parses but is still reported.
        if (!Json::Parse(it->second, parsed, error) || !parsed.is_object())
        {
            add("serializedSettings", fmt::format("\"{}\" must be a JSON object", ADFRAMEWORK_INIT));
        }
    }
}

const std::string& PlintharManager::AppIdentifier()
{
    return _published.m_bAwake ? _published.m_sAppIdentifier : EMPTY;
}

std::int32_t PlintharManager::P4Version()
{
    return _published.m_bAwake ? _published.m_iP4Version : 0;
}

const std::string& PlintharManager::BuildVersion()
{
    return _published.m_bAwake ? _published.m_sBuildVersion : EMPTY;
}

// The pointer leads to the static map itself. A later Publish replaces the contents, so iterators
// and references into the map must not be kept across one.
const SettingsMap* PlintharManager::Settings()
{
    return _published.m_bAwake ? &_published.m_Settings : nullptr;
}

// Gives none both before Awake and for an unknown key; a caller that must tell the two apart has
// to ask Settings() for null.
std::optional<std::string> PlintharManager::GetSetting(std::string_view key)
{
    const SettingsMap* settings = Settings();
    if (settings == nullptr)
    {
        return std::nullopt;
    }
    const auto it = settings->find(key);
    if (it == settings->end())
    {
        return std::nullopt;
    }
    return it->second;
}

bool PlintharManager::IsSettingOn(std::string_view key)
{
    const auto value = GetSetting(key);
    // The comparison is exact: "true" and "1" count as off, as does a missing setting.
    return value && *value == "True";
}

eNetworkReachability PlintharManager::PolledReachability()
{
    return _published.m_PolledReachability;
}

std::optional<std::size_t> PlintharManager::PendingStartComponents()
{
    // None and 0 differ: none means the list is gone, 0 means it is still open but holds nothing.
    if (!_componentsToAddOnStart)
    {
        return std::nullopt;
    }
    return _componentsToAddOnStart->size();
}

void PlintharManager::ResetForTests()
{
    _published = Published{};
    // Reopens registration, which the first manager's start had closed by dropping the list.
    _componentsToAddOnStart.emplace();
    _actionsToPerformLater.clear();
    _actionsToPerformLaterSwap.clear();
    _behaviourToPerformWaitingActions = nullptr;
    PolledReachabilityChanged.Clear();
}

// ---- creation ----

void PlintharManager::Awake()
{
    // Comes first because the steps after it can run code that reads the published values: a
    // SafeAreaChanged handler called during HandleCutout would otherwise find an empty identifier
    // and no settings.
    Publish();
    HandleCutout();
    AppActivity::Awake();
    // A manager that wakes later takes this role over from the earlier one.
    _behaviourToPerformWaitingActions = this;
    // Requests made before this point found no manager and started no routine. DoLater starts one
    // only for the first entry of the list, so without this step the early ones would stay
    // waiting.
    if (!_actionsToPerformLater.empty())
    {
        StartDeferredRoutine();
    }
}

void PlintharManager::Publish()
{
    Published published;

    // The identifier must be the one the encrypted files take their key from, or files written under
    // one would be unreadable under the other.
    published.m_sAppIdentifier = PlintharMain::GetApplicationIdentifier();
    // With the identifier setting present, a difference from the build data is expected and not
    // worth a warning. The warning changes nothing: the published identifier is the one from
    // PlintharMain either way.
    if (!::Settings::Has(PlintharMain::APP_IDENTIFIER_SETTING) && !serializedAppIdentifier.empty() &&
        serializedAppIdentifier != published.m_sAppIdentifier)
    {
        Log::Warning("The build data names the application \"{}\", but the encrypted files use \"{}\" "
                     "(setting {}); publishing \"{}\"",
                     serializedAppIdentifier, published.m_sAppIdentifier,
                     PlintharMain::APP_IDENTIFIER_SETTING, published.m_sAppIdentifier);
    }

    published.m_iP4Version = serializedP4Version;
    if (::Settings::Has(BUILD_NUMBER_SETTING))
    {
        const std::string text = ::Settings::Get(BUILD_NUMBER_SETTING);
        std::int32_t number = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        // from_chars stops at the first character it cannot use and still reports success: "12abc"
        // gives 12 with the end at "a". Testing the end as well refuses such text, and a number
        // too large for 32 bits fails through the error code.
        if (ec == std::errc() && end == text.data() + text.size())
        {
            published.m_iP4Version = number;
        }
        else
        {
            Log::Warning("Setting {} = \"{}\" is not a whole number; the build number stays {}",
                         BUILD_NUMBER_SETTING, text.substr(0, 64), serializedP4Version);
        }
    }

    published.m_sBuildVersion = ::Settings::Get(BUILD_VERSION_SETTING, serializedBuildVersion);

    if (serializedSettings.size() % 2 != 0)
    {
        Log::Warning("The build settings end with the key \"{}\" and no value; it is ignored",
                     serializedSettings.back());
    }
    published.m_Settings = Plinthar::Base::Settings::ManagedSettings::Inflate(serializedSettings);
    // Applied after Inflate so that a setting wins over the build data; it can also add a key the
    // data lacks. Only keys in KNOWN_SETTINGS can be overridden this way.
    for (std::string_view key : KNOWN_SETTINGS)
    {
        const std::string settingKey = SettingKey(BUILD_SETTINGS_PREFIX, key);
        if (::Settings::Has(settingKey))
        {
            published.m_Settings.insert_or_assign(std::string(key), ::Settings::Get(settingKey));
        }
    }

    // Everything is gathered in a local object and moved over in one step with the flag set, so
    // readers see either the earlier state or the complete new one. The log line reads the static
    // copy because the local one has been moved from.
    published.m_bAwake = true;
    _published = std::move(published);
    Log::Info("Build {} ({}) of {}", _published.m_sBuildVersion, _published.m_iP4Version,
              _published.m_sAppIdentifier);
}

void PlintharManager::HandleCutout()
{
    // Registered before the listener, so that a posted change finds its handler. The message's
    // text is ignored, since the refresh reads the insets anew anyway.
    RegisterMessage(PlatformUtils::DISPLAY_CHANGED_MESSAGE,
                    [](const std::string&)
                    {
                        try
                        {
                            PlatformUtils::RefreshSafeArea();
                        }
                        catch (const JavaException& e)
                        {
                            Log::Error("The safe area could not be read after a display change: {}",
                                       e.what());
                        }
                    });
    try
    {
        if (!PlatformUtils::DisplayHasCutout())
        {
            return;
        }
        // Upside-down portrait would put the cut-out at the bottom; the game stays upright.
        Log::Info("Display cut-out: upside-down portrait is off; the safe area follows the display");
        // Listening starts before the first read: a display change that falls between the two
        // still brings a message and another refresh. In the other order it would be missed.
        // Register handles its own Java failures, so the read follows even when no listener could
        // be set.
        PlatformUtils::SafeAreaDisplayListener::Register();
        PlatformUtils::RefreshSafeArea();
    }
    catch (const JavaException& e)
    {
        // Without the insets the whole screen is used; the game itself goes on.
        Log::Error("The display cut-out could not be read: {}", e.what());
    }
}

void PlintharManager::OnApplicationQuit()
{
    // Does nothing when no listener was registered, as on a display without a cut-out.
    PlatformUtils::SafeAreaDisplayListener::Unregister();
}

// ---- first frame ----

void PlintharManager::Start()
{
    // Components come before the polling, so that one which subscribes to
    // PolledReachabilityChanged while it is created also hears the first change.
    AddStartComponents();
    // Starting from not reachable makes the first poll on a connected device count as a change, so
    // subscribers are told that the network is there. A device that is offline from the start
    // raises nothing.
    _published.m_PolledReachability = eNetworkReachability::NOT_REACHABLE;
    InvokeRepeating([this] { PollReachability(); }, REACHABILITY_POLL_SECONDS, REACHABILITY_POLL_SECONDS);
}

void PlintharManager::AddStartComponents()
{
    if (!_componentsToAddOnStart)
    {
        // The registrations went with the first manager of this run.
        Log::Warning("A second PlintharManager started; the start-up components were added by the first");
        return;
    }
    // By index: a component that registers another while it wakes gets it added too.
    std::vector<AdditionalComponent>& records = *_componentsToAddOnStart;
    // The size is read again on each turn, which lets the loop reach entries added on the way.
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        GameObject* target = GetGameObject();
        // Worked out before the try block and copied, so that the error line can name the object
        // even if creating the child fails. A record without a child name goes on the manager's
        // own object.
        const std::string where = records[i].ChildObjectName ? *records[i].ChildObjectName : target->Name();
        try
        {
            if (records[i].ChildObjectName)
            {
                target = target->CreateChild(*records[i].ChildObjectName);
            }
            // Copied out: the component's creation step may register more and move the list.
            const std::function<void(GameObject&)> add = records[i].m_Add;
            add(*target);
        }
        catch (const std::exception& e)
        {
            // One broken service must not take the rest of the start-up (and the game) with it; the
            // later registrations are not added, as registration is over once the list goes.
            Log::Error("Adding the start-up component {} on \"{}\" failed: {}", records[i].Type.name(), where,
                       e.what());
            break;
        }
    }
    // Reached after a failure as well. From here on PendingStartComponents gives none, and a
    // second manager adds nothing.
    _componentsToAddOnStart.reset();
}

void PlintharManager::PollReachability()
{
    const eNetworkReachability now = NetworkReachability::Current();
    const eNetworkReachability before = _published.m_PolledReachability;
    if (now == before)
    {
        return;
    }
    // Stored before the event, so that a handler asking PolledReachability gets the new value.
    _published.m_PolledReachability = now;
    // The second argument is true only when the network comes back: from not reachable to carrier
    // data it is true, from the local network to carrier data or to not reachable it is false.
    PolledReachabilityChanged.Raise(now, before == eNetworkReachability::NOT_REACHABLE);
}

// ---- deferred actions ----

void PlintharManager::DoLater(std::function<void()> action)
{
    // Calling an empty std::function would throw later, far from the caller who passed it, so it
    // is dropped here.
    if (!action)
    {
        return;
    }
    _actionsToPerformLater.push_back(std::move(action));
    // With more than one waiting, a routine is already on its way.
    if (_actionsToPerformLater.size() == 1 && _behaviourToPerformWaitingActions != nullptr)
    {
        _behaviourToPerformWaitingActions->StartDeferredRoutine();
    }
}

void PlintharManager::StartDeferredRoutine()
{
    StartRoutine(PerformWaitingActions());
}

Routine PlintharManager::PerformWaitingActions()
{
    // The wait keeps an action from running inside the DoLater call that queued it, and gathers
    // the requests made before the next frame into one batch.
    co_await NextFrame{};
    // The two lists swap roles, so that running a batch allocates no list and requests made while
    // it runs wait for the next one.
    std::swap(_actionsToPerformLater, _actionsToPerformLaterSwap);
    // Say A, B and C are waiting and B calls DoLater(D). After the swap D is alone in the other
    // list, so its size is 1, a new routine starts and D runs in a later frame. An action that
    // queues itself again therefore cannot keep this loop going.
    const std::size_t count = _actionsToPerformLaterSwap.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // Each action has its own try block, so a failing one neither stops those after it nor
        // skips the clearing below.
        try
        {
            _actionsToPerformLaterSwap[i]();
        }
        catch (const std::exception& e)
        {
            Log::Error("A deferred action failed: {}", e.what());
        }
    }
    // Must be empty before the next swap, or the finished actions would return to the waiting list
    // and run again.
    _actionsToPerformLaterSwap.clear();
}

void PlintharManager::OnDisable()
{
    // Switching the object off stops its routines; waiting requests get a new routine when it comes
    // back on, or they would wait for ever (the next request sees a list that is not empty).
    m_bDeferredRoutineStopped = _behaviourToPerformWaitingActions == this && !_actionsToPerformLater.empty();
}

void PlintharManager::OnEnable()
{
    // The flag left by OnDisable limits this to a routine that was really cut off; without it, an
    // ordinary enable could start a second routine beside one already waiting. The other two tests
    // are repeated because the role or the list may have changed while the object was off.
    if (m_bDeferredRoutineStopped && _behaviourToPerformWaitingActions == this &&
        !_actionsToPerformLater.empty())
    {
        StartDeferredRoutine();
    }
    m_bDeferredRoutineStopped = false;
}

void PlintharManager::OnDestroy()
{
    // Cleared only if the role is still this manager's, so that the end of an older one does not
    // cut off its successor. Waiting actions stay in the static list for the next manager that
    // wakes.
    if (_behaviourToPerformWaitingActions == this)
    {
        _behaviourToPerformWaitingActions = nullptr;
    }
}
} // namespace Plinthar::Base::Runtime
