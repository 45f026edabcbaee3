/*
 * Checks what PlintharManager publishes through its static functions when it wakes, and what it
 * does in the frames after that. Most tests load a scene with one manager, fill its serialized
 * fields before it wakes, step some frames and then read the static getters, the log or what
 * callbacks recorded. Start-up components and deferred actions can be handed over before a manager
 * exists, because they wait in static state, which the fixture resets after each test. The last
 * tests check the build data file itself and need no manager.
 */
#include "tests/platform/runtime/PlatformTestSupport.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/runtime/ManagedSettings.h"

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace PlatformTest;
using Plinthar::Base::Settings::ManagedSettings;
using Plinthar::Base::Settings::SettingsMap;

// Shared by all Probe types and by all tests of this file, so the Manager fixture empties it
// before each test.
std::vector<std::string> g_Trace;

// Start-up components: each notes that it woke, on which object, and under which parent.
template <int N> class Probe : public Component
{
public:
    void Awake() override
    {
        // An object at the top of the scene has no parent, which is traced as "(root)" so that the
        // null pointer is never read.
        const GameObject* parent = GetGameObject()->Parent();
        g_Trace.push_back("Probe" + std::to_string(N) + " on " + GetGameObject()->Name() + " under " +
                          (parent != nullptr ? parent->Name() : std::string("(root)")));
    }
};

// A component whose Awake throws, used to see what a failure does to the rest of the start-up
// list.
class Broken : public Component
{
public:
    void Awake() override { throw std::runtime_error("no SDK on this device"); }
};

class Manager : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        g_Trace.clear();
    }

    // A manager with these editor values, woken.
    static PlintharManager* Make(std::vector<std::string> settings = {}, std::int32_t build = 7,
                                 std::string version = "0.7.0")
    {
        PlintharManager* made = nullptr;
        Load(
            [&](Scene& scene)
            {
                // The fields can still be filled after AddComponent, because components wake only
                // when the scene starts, after this builder has returned.
                made = scene.CreateObject("PlintharManager")->AddComponent<PlintharManager>();
                made->serializedAppIdentifier = std::string(PlintharMain::DEFAULT_APP_IDENTIFIER);
                made->serializedP4Version = build;
                made->serializedBuildVersion = version;
                made->serializedSettings = std::move(settings);
            });
        return made;
    }
};

TEST(ManagedSettings, PairsKeysWithValuesLastDuplicateWinsOddLastItemIgnored)
{
    EXPECT_EQ(ManagedSettings::Inflate({}), SettingsMap{});
    EXPECT_EQ(ManagedSettings::Inflate({"a", "1", "b", "2"}), (SettingsMap{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(ManagedSettings::Inflate({"a", "1", "a", "2"}), (SettingsMap{{"a", "2"}}));
    // Items are taken two at a time: "a" and "1" make a pair, and "dangling" has no partner and is
    // dropped without harming the pair before it.
    EXPECT_EQ(ManagedSettings::Inflate({"a", "1", "dangling"}), (SettingsMap{{"a", "1"}}));
    EXPECT_EQ(ManagedSettings::Inflate({"lonely"}), SettingsMap{});
}

TEST_F(Manager, NothingIsPublishedBeforeTheManagerWakes)
{
    EXPECT_EQ(PlintharManager::AppIdentifier(), "");
    EXPECT_EQ(PlintharManager::P4Version(), 0);
    EXPECT_EQ(PlintharManager::BuildVersion(), "");
    // Before waking the map pointer is null, while a manager without settings publishes an empty
    // map. Code that may run early has to check the pointer first.
    EXPECT_EQ(PlintharManager::Settings(), nullptr);
    EXPECT_FALSE(PlintharManager::IsSettingOn("fbinit.call"));
}

TEST_F(Manager, AFlagIsOnOnlyForTheExactTextTrue)
{
    struct Row
    {
        const char* m_sValue;
        bool m_bOn;
    };
    // Each row becomes a key flag0, flag1 and so on with this text as its value. Only row 0 is on:
    // the case must match, "1" does not count, and spaces are not trimmed.
    const Row rows[] = {{"True", true},   {"true", false},  {"TRUE", false},  {"1", false},
                        {"False", false}, {" True", false}, {"True ", false}, {"", false}};
    std::vector<std::string> settings;
    for (std::size_t i = 0; i < std::size(rows); ++i)
    {
        settings.push_back("flag" + std::to_string(i));
        settings.push_back(rows[i].m_sValue);
    }
    Make(settings);
    for (std::size_t i = 0; i < std::size(rows); ++i)
    {
        EXPECT_EQ(PlintharManager::IsSettingOn("flag" + std::to_string(i)), rows[i].m_bOn)
            << '"' << rows[i].m_sValue << '"';
    }
    // A missing key reads as off, just like a key with another text. A caller that has to tell the
    // two apart needs GetSetting, which returns no value for a missing key.
    EXPECT_FALSE(PlintharManager::IsSettingOn("absent"));
    EXPECT_EQ(PlintharManager::GetSetting("absent"), std::nullopt);
}

TEST_F(Manager, TheGameDataFilePublishesTheBuildValues)
{
    Paths::SetReadOnly(std::string(CAKESHOP_SOURCE_DIR) + "/data");
    Load(
        [](Scene& scene) {
            // The file is read inside the builder, before the manager wakes, so the loaded values
            // are the ones it publishes. A failed ASSERT_TRUE leaves only this lambda, and the
            // checks after Load still run.
            ASSERT_TRUE(
                scene.CreateObject("PlintharManager")->AddComponent<PlintharManager>()->LoadBuildData());
        });
    EXPECT_EQ(PlintharManager::AppIdentifier(), PlintharMain::DEFAULT_APP_IDENTIFIER);
    // The number and the version differ from build to build, so only their form is checked: above
    // zero and not empty.
    EXPECT_GT(PlintharManager::P4Version(), 0);
    EXPECT_FALSE(PlintharManager::BuildVersion().empty());
    ASSERT_NE(PlintharManager::Settings(), nullptr);
    for (std::string_view key : PlintharManager::KNOWN_SETTINGS)
    {
        // The game's own file has to give a value for each known setting, so a key added to
        // KNOWN_SETTINGS must be added to the file too.
        EXPECT_TRUE(PlintharManager::GetSetting(key)) << key;
    }
    EXPECT_EQ(PlintharManager::GetSetting(PlintharManager::ADFRAMEWORK_INIT), "{}");
}

TEST_F(Manager, ValuesComeFromTheDataFile)
{
    Files::MakeFolders(m_Folder.File("readonly/config"));
    ASSERT_TRUE(Files::WriteAtomic(m_Folder.File("readonly/config/build.json"),
                                   R"({"serializedAppIdentifier": "com.trevalk.cakeshop",
                                       "serializedP4Version": 321, "serializedBuildVersion": "3.2.1",
                                       "serializedSettings": ["fbinit.call", "True", "custom", "x"]})"));
    Paths::SetReadOnly(m_Folder.File("readonly"));
    Load(
        [](Scene& scene) {
            ASSERT_TRUE(
                scene.CreateObject("PlintharManager")->AddComponent<PlintharManager>()->LoadBuildData());
        });
    EXPECT_EQ(PlintharManager::P4Version(), 321);
    EXPECT_EQ(PlintharManager::BuildVersion(), "3.2.1");
    // The flat list of four items becomes two entries, and the order of the keys plays no part in
    // the comparison.
    EXPECT_EQ(*PlintharManager::Settings(), (SettingsMap{{"fbinit.call", "True"}, {"custom", "x"}}));
}

TEST_F(Manager, AMissingDataFileLeavesTheCodeDefaults)
{
    Paths::SetReadOnly(m_Folder.File("nothing-here"));
    // The capture has to begin before Load, since the message about the missing file is written
    // while the builder runs.
    Log::Capture log;
    Load(
        [](Scene& scene) {
            EXPECT_FALSE(
                scene.CreateObject("PlintharManager")->AddComponent<PlintharManager>()->LoadBuildData());
        });
    EXPECT_TRUE(log.Contains("config/build.json"));
    EXPECT_EQ(PlintharManager::P4Version(), 0);
    EXPECT_EQ(PlintharManager::BuildVersion(), "");
    // The builder sets no identifier here, yet the manager still publishes the default one.
    EXPECT_EQ(PlintharManager::AppIdentifier(), PlintharMain::DEFAULT_APP_IDENTIFIER);
    // Stops the test on a null pointer, which the next line would read through. The manager woke
    // without data, so it publishes an empty map and not a null one.
    ASSERT_NE(PlintharManager::Settings(), nullptr);
    EXPECT_TRUE(PlintharManager::Settings()->empty());
}

TEST_F(Manager, SettingsOverrideTheData)
{
    // The overrides are in place before Make wakes the manager and the values are published.
    Settings::Set("app.identifier", "com.example.other");
    Settings::Set("build.number", "42");
    Settings::Set("build.version", "4.2.0-test");
    Settings::Set("build.settings.fbinit.call", "False");
    Settings::Set("build.settings.privacyhelper.att.requestauthorization", "True");
    Settings::Set("build.settings.unknown.key", "ignored");
    Make({"fbinit.call", "True", "adframework.init", "{}"});
    EXPECT_EQ(PlintharManager::AppIdentifier(), "com.example.other");
    EXPECT_EQ(PlintharManager::AppIdentifier(), PlintharMain::GetApplicationIdentifier());
    EXPECT_EQ(PlintharManager::P4Version(), 42);
    EXPECT_EQ(PlintharManager::BuildVersion(), "4.2.0-test");
    // The override turns fbinit.call from "True" to "False" and adds the privacy key, which the
    // data did not have. The key unknown.key is left out, so an override cannot bring in just any
    // name, and adframework.init keeps its data value.
    EXPECT_EQ(*PlintharManager::Settings(),
              (SettingsMap{{"adframework.init", "{}"},
                           {"fbinit.call", "False"},
                           {"privacyhelper.att.requestauthorization", "True"}}));
}

TEST_F(Manager, ABadBuildNumberSettingKeepsTheDataValue)
{
    // The text begins with digits, but it is not read as 12: a value that is not wholly a number
    // is logged and the data's 9 stays.
    Settings::Set("build.number", "12a");
    Log::Capture log;
    Make({}, 9);
    EXPECT_EQ(PlintharManager::P4Version(), 9);
    EXPECT_TRUE(log.Contains("build.number"));
}

TEST_F(Manager, TheIdentifierIsAlwaysTheOneTheEncryptedFilesUse)
{
    Log::Capture log;
    PlintharManager* made = nullptr;
    Load(
        [&](Scene& scene)
        {
            made = scene.CreateObject("PlintharManager")->AddComponent<PlintharManager>();
            // A different identifier in the data is logged and not used. The app.identifier
            // setting does change the published value, but there PlintharMain gives the same one,
            // so the two stay equal.
            made->serializedAppIdentifier = "com.somebody.else";
        });
    EXPECT_EQ(PlintharManager::AppIdentifier(), PlintharMain::DEFAULT_APP_IDENTIFIER);
    EXPECT_TRUE(log.Contains("com.somebody.else"));
}

TEST_F(Manager, StartUpComponentsAreAddedInOrderOnTheFirstFrameAndWakeAtOnce)
{
    // A name asks for a new child object under the manager to carry the component. Without a name,
    // as for Probe<2>, it goes on the manager's own object, which the trace shows as
    // "PlintharManager under (root)".
    PlintharManager::AddComponentOnStart<Probe<1>>("First");
    PlintharManager::AddComponentOnStart<Probe<2>>();
    PlintharManager::AddComponentOnStart<Probe<3>>("Third");
    EXPECT_EQ(PlintharManager::PendingStartComponents(), 3u);
    Make();
    EXPECT_TRUE(g_Trace.empty()); // the manager's creation adds nothing yet

    Frames(1);
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"Probe1 on First under PlintharManager",
                                                 "Probe2 on PlintharManager under (root)",
                                                 "Probe3 on Third under PlintharManager"}));
    // No value means that the list is closed for good, which is different from a count of 0, where
    // components could still be registered.
    EXPECT_EQ(PlintharManager::PendingStartComponents(), std::nullopt);
    // Written out with try and catch so that the message is checked along with the exception type.
    try
    {
        PlintharManager::AddComponentOnStart<Probe<4>>("Late");
        ADD_FAILURE() << "a registration after the first frame must fail";
    }
    catch (const std::logic_error& e)
    {
        EXPECT_STREQ(e.what(), "PlintharManager has already started");
    }
    // Further frames must not go through the list again, so the trace keeps its three entries.
    Frames(2);
    EXPECT_EQ(g_Trace.size(), 3u);
}

TEST_F(Manager, AStartUpComponentThatFailsIsLoggedAndTheGameGoesOn)
{
    PlintharManager::AddComponentOnStart<Probe<1>>("First");
    PlintharManager::AddComponentOnStart<Broken>("Broken");
    PlintharManager::AddComponentOnStart<Probe<3>>("Third");
    Make();
    Log::Capture log;
    Frames(1);
    EXPECT_TRUE(log.Contains("no SDK on this device"));
    // Probe<3> never wakes: the failure ends the whole start-up list, not just the one component.
    // What is registered after a failing component is lost, so the order of registration matters.
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"Probe1 on First under PlintharManager"}));
    // The list is closed even after a failure, so the components that were left out are not tried
    // again and no new ones are accepted.
    EXPECT_EQ(PlintharManager::PendingStartComponents(), std::nullopt);
    EXPECT_THROW(PlintharManager::AddComponentOnStart<Probe<4>>(), std::logic_error);
}

TEST_F(Manager, DeferredActionsRunInALaterFrameOnTheMainThreadInOrder)
{
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::pair<long long, std::string>> ran;
    auto note = [&](std::string what)
    {
        // The text is copied into the action because the parameter is gone by the time a later
        // frame runs it, while ran is held by reference and outlives the frames stepped here.
        return [&ran, what, mainThread]
        {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            ran.emplace_back(World::Get().FrameIndex(), what);
        };
    };

    // Asked for before any manager exists: one frame after it wakes (it wakes as the scene loads).
    PlintharManager::DoLater(note("early"));
    Make();
    EXPECT_TRUE(ran.empty());
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::pair<long long, std::string>>{{1, "early"}}));

    // Two in one frame: the next frame, in call order; one asked for by a running action: the frame after.
    ran.clear();
    PlintharManager::DoLater(note("a"));
    // This action runs in frame 2 and asks for "c" while its batch is running. The running batch
    // is not extended, so "c" waits until frame 3, after "d".
    PlintharManager::DoLater(
        [&]
        {
            note("b")();
            PlintharManager::DoLater(note("c"));
        });
    PlintharManager::DoLater(note("d"));
    EXPECT_TRUE(ran.empty());
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::pair<long long, std::string>>{{2, "a"}, {2, "b"}, {2, "d"}}));
    Frames(1);
    EXPECT_EQ(ran.back(), (std::pair<long long, std::string>{3, "c"}));
    Frames(3);
    // Four entries, a, b, d and c: three more frames add none, so each action runs once.
    EXPECT_EQ(ran.size(), 4u);
}

TEST_F(Manager, AFailingDeferredActionDoesNotStopItsBatchOrLaterOnes)
{
    Make();
    Frames(1);
    std::vector<std::string> ran;
    PlintharManager::DoLater([&] { ran.push_back("before"); });
    // Each action's failure is caught on its own, unlike the start-up list, where one failure
    // drops the rest.
    PlintharManager::DoLater([] { throw std::runtime_error("action failed"); });
    PlintharManager::DoLater([&] { ran.push_back("after"); });
    Log::Capture log;
    Frames(1);
    EXPECT_TRUE(log.Contains("action failed"));
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "after"}));
    // The queue still takes and runs actions after a batch in which one of them threw.
    PlintharManager::DoLater([&] { ran.push_back("next"); });
    Frames(1);
    EXPECT_EQ(ran.back(), "next");
}

TEST_F(Manager, DeferredActionsWaitingWhileTheObjectIsOffRunWhenItComesBack)
{
    PlintharManager* manager = Make();
    Frames(1);
    int runs = 0;
    PlintharManager::DoLater([&] { ++runs; });
    manager->GetGameObject()->SetActive(false);
    // Frames that pass while the object is off neither run the waiting action nor throw it away.
    Frames(2);
    EXPECT_EQ(runs, 0);
    manager->GetGameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(runs, 1);
    // An action asked for after the pause runs in the next frame as usual, and the earlier one
    // does not run a second time.
    PlintharManager::DoLater([&] { ++runs; });
    Frames(1);
    EXPECT_EQ(runs, 2);
}

TEST_F(Manager, ReachabilityIsPolledEveryThreeSeconds)
{
    Make();
    // Every poll sees a value different from the last one, so every poll reports: the reports count
    // the polls.
    std::vector<std::pair<eNetworkReachability, bool>> reports;
    int owner = 0;
    PlintharManager::PolledReachabilityChanged.Add(
        &owner, 0,
        [&](eNetworkReachability now, bool wasNotReachable)
        {
            reports.emplace_back(now, wasNotReachable);
            // Flips the setting from inside the report, so the next poll is sure to find a change.
            Settings::Set(NetworkReachability::SETTING, now == eNetworkReachability::NOT_REACHABLE
                                                            ? "LOCAL_AREA_NETWORK"
                                                            : "NOT_REACHABLE");
        });
    EXPECT_EQ(PlintharManager::PolledReachability(), eNetworkReachability::NOT_REACHABLE);
    Frames(100); // 10 seconds: polls at 3, 6 and 9
    using R = eNetworkReachability;
    // The polled value starts as not reachable. The poll at 3 seconds finds the local network, so
    // the flag is true; the one at 6 finds no network after a reachable state, so it is false; the
    // one at 9 finds the network again. The flag thus describes the value before the change.
    EXPECT_EQ(reports, (std::vector<std::pair<R, bool>>{{R::REACHABLE_VIA_LOCAL_AREA_NETWORK, true},
                                                        {R::NOT_REACHABLE, false},
                                                        {R::REACHABLE_VIA_LOCAL_AREA_NETWORK, true}}));
    EXPECT_EQ(PlintharManager::PolledReachability(), R::REACHABLE_VIA_LOCAL_AREA_NETWORK);
}

TEST_F(Manager, AReachabilityThatStaysTheSameIsReportedOnce)
{
    // The setting can be given as a number as well as a name: "1" is read as the carrier data
    // network.
    Settings::Set(NetworkReachability::SETTING, "1");
    Make();
    std::vector<std::pair<eNetworkReachability, bool>> reports;
    int owner = 0;
    PlintharManager::PolledReachabilityChanged.Add(
        &owner, 0, [&](eNetworkReachability now, bool was) { reports.emplace_back(now, was); });
    Frames(29); // 2.9 s: no poll yet
    EXPECT_TRUE(reports.empty());
    // Together with the first 29 this makes 100 frames, or 10 seconds, and so several polls. Only
    // the first differs from the starting value and is reported.
    Frames(71);
    EXPECT_EQ(reports, (std::vector<std::pair<eNetworkReachability, bool>>{
                           {eNetworkReachability::REACHABLE_VIA_CARRIER_DATA_NETWORK, true}}));
}

TEST_F(Manager, AnOfflineDeviceIsNeverReportedAndABadSettingReadsAsTheDefault)
{
    // "0" reads as not reachable, which is also the starting value, so the polls find no change to
    // report.
    Settings::Set(NetworkReachability::SETTING, "0");
    Make();
    int reports = 0;
    int owner = 0;
    PlintharManager::PolledReachabilityChanged.Add(&owner, 0, [&](eNetworkReachability, bool) { ++reports; });
    Frames(100);
    EXPECT_EQ(reports, 0);

    Settings::Set(NetworkReachability::SETTING, "wifi-ish");
    Log::Capture log;
    Frames(100);
    // The unreadable text counts as the local network. That is a change from not reachable,
    // reported once, and the later polls find the same value again.
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(log.Count("wifi-ish"), 1); // said once, not at every poll
    EXPECT_EQ(PlintharManager::PolledReachability(), eNetworkReachability::REACHABLE_VIA_LOCAL_AREA_NETWORK);
}

TEST_F(Manager, TheActivityIsToldTheGameWokeAndItsFailureIsSwallowed)
{
    Make();
    EXPECT_EQ(NativeServices::Device().GetJournal().Count("ActivityAwake"), 1);

    // Takes away the first manager and the static state so that a second one can wake. The device
    // keeps running, so its journal carries on from 1 to 2.
    World::Reset();
    PlintharManager::ResetForTests();
    NativeServices::Device().FailCall("ActivityAwake");
    Log::Capture log;
    Make();
    // The journal counts the call even though it failed, which shows that the second manager did
    // make it.
    EXPECT_EQ(NativeServices::Device().GetJournal().Count("ActivityAwake"), 2);
    EXPECT_TRUE(log.Contains("awake"));
    EXPECT_EQ(PlintharManager::P4Version(), 7); // woke all the same
}
} // namespace

namespace
{
using namespace PlatformTest;

// Writes the given text as config/build.json in the temporary folder and returns the problems that
// the data check finds there. The check is a static function, so no scene or manager is needed.
class BuildDataCheck : public Fixture
{
protected:
    std::vector<std::string> Check(const std::string& json)
    {
        Files::MakeFolders(m_Folder.File("readonly/config"));
        EXPECT_TRUE(Files::WriteAtomic(m_Folder.File("readonly/config/build.json"), json));
        Paths::SetReadOnly(m_Folder.File("readonly"));
        std::vector<std::string> problems;
        PlintharManager::ValidateDataFile(problems);
        return problems;
    }
};

TEST_F(BuildDataCheck, TheGameDataFileIsValid)
{
    Paths::SetReadOnly(std::string(CAKESHOP_SOURCE_DIR) + "/data");
    std::vector<std::string> problems;
    PlintharManager::ValidateDataFile(problems);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(BuildDataCheck, EveryProblemIsNamed)
{
    // Each fault has its own expected text below: an identifier that is not the default, a build
    // number of 0, an empty version, an unknown field, a list of odd length, a JSON array where an
    // object is needed, and known keys that are absent. The last item, fbinit.call, has no value,
    // so it must be named as well.
    const auto problems = Check(R"({"serializedAppIdentifier": "com.other", "serializedP4Version": 0,
                                    "serializedBuildVersion": "", "serializedBuildNumber": 3,
                                    "serializedSettings": ["adframework.init", "[1]", "fbinit.call"]})");
    // The problems are joined into one text, so the test depends on neither their order nor their
    // exact number.
    std::string all;
    for (const std::string& problem : problems)
    {
        all += problem + "\n";
    }
    for (const char* expected :
         {"serializedBuildNumber", "serializedAppIdentifier", "serializedP4Version", "serializedBuildVersion",
          "key, value pairs", "\"fbinit.call\"", "\"fbinit.enablealae\"",
          "\"privacyhelper.att.requestauthorization\"", "must be a JSON object"})
    {
        EXPECT_NE(all.find(expected), std::string::npos) << expected << " in\n" << all;
    }
}
} // namespace
