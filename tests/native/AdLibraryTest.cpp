/*
 * Drives the simulated advert library through AdLibrary and checks its direct answers, its journal
 * of calls and the messages it sends to a game object. A typical test configures an outcome, shows
 * an advert, runs frames of fixed length and compares what arrived. Messages wait in the library
 * until they are drained: AdvertReceiver notes the request, drains in its Update and stores the
 * callbacks in order. The world, the clock and the library's settings are shared state, so they
 * are reset before each test and, in table-driven tests, between cases. Questions about adverts
 * are refused until Init has run.
 */
#include "native/AdLibrary.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace
{
// Uses EXPECT because gtest's ASSERT macros need a function that returns void; a bad text
// therefore fails the test but lets it run on.
nlohmann::json Parse(const std::string& text)
{
    nlohmann::json value;
    std::string error;
    EXPECT_TRUE(Json::Parse(text, value, error)) << error << " in " << text;
    return value;
}

// The calls of one entry point in the library's journal.
std::vector<nlohmann::json> JournalOf(AdLibrary& library, const std::string& call)
{
    // The journal is fetched and parsed anew on each call, so the result is a copy in call order
    // that later library calls do not change. It is empty when the entry point was not called.
    std::vector<nlohmann::json> out;
    for (const auto& entry : Parse(library.SimJournal()))
    {
        if (entry["call"] == call)
        {
            out.push_back(entry);
        }
    }
    return out;
}

// Stands for the advert manager's object: drains when asked (on the next frame, as the bridge does)
// and keeps every callback it receives.
class AdvertReceiver : public Component
{
public:
    explicit AdvertReceiver(AdLibrary& library) : m_Library(library) {}
    void Awake() override
    {
        // The handler only raises a flag and Update does the work, so several requests before one
        // Update lead to a single drain.
        RegisterMessage("DrainMessageQueue", [this](const std::string&) { m_bDrain = true; });
        for (const char* name : {"RewardQueuedCallback", "RewardGivenCallback", "AdvertHasAudioCallback",
                                 "BannerAdvertOpenedCallback"})
        {
            // The name is captured by value as a pointer; it stays valid because it points to a
            // string literal, while a reference to the loop variable would dangle.
            RegisterMessage(name,
                            [this, name](const std::string& arg) { m_Received.emplace_back(name, arg); });
        }
    }
    void Update() override
    {
        if (m_bDrain)
        {
            // The flag is cleared before the drain, so a request that comes in during the drain is
            // kept for the next Update instead of being lost.
            m_bDrain = false;
            m_Library.DrainMessageQueue();
        }
    }
    // Returns the arguments of one callback in the order they arrived, or an empty list when it
    // was never called.
    std::vector<std::string> Received(const std::string& method) const
    {
        std::vector<std::string> out;
        for (const auto& [name, arg] : m_Received)
        {
            if (name == method)
            {
                out.push_back(arg);
            }
        }
        return out;
    }

    // Not owned: the library must outlive this component. The fixture sees to that by resetting
    // the world in TearDown, before its own m_Library is destroyed.
    AdLibrary& m_Library;
    bool m_bDrain = false;
    std::vector<std::pair<std::string, std::string>> m_Received;
};

class AdLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Reset();
        Time::Reset();
        ASSERT_TRUE(m_Library.Load()) << "libadsim.so must be built next to the test executable";
        // The settings and the journal belong to the loaded library, not to the wrapper object, so
        // what an earlier test may have left there is cleared.
        m_Library.SimReset();
    }
    void TearDown() override { World::Reset(); }

    // Starts the library as the game's bridge does, with the advert manager's callback names.
    AdvertReceiver* Start()
    {
        // The object's name has to match the one given to PreInit, Init and SetRewardCallbacks
        // below, because messages are addressed by object name. The receiver is created first so
        // that it is there for the first message.
        auto* receiver = World::Get()
                             .CreateScene("Test")
                             ->CreateObject("AdFrameworkManager")
                             ->AddComponent<AdvertReceiver>(m_Library);
        m_Library.PreInit("AdFrameworkManager");
        m_Library.Init("AdFrameworkManager", "{}", "00000000-0000-0000-0000-000000000001");
        // The four callback names passed here are those AdvertReceiver registers in Awake; a name
        // changed in only one of the two places would leave the tests without that message.
        m_Library.SetRewardCallbacks("AdFrameworkManager", "RewardQueuedCallback", "RewardGivenCallback", "",
                                     "", "AdvertHasAudioCallback", "BannerAdvertOpenedCallback", "");
        // The world owns the receiver, so the pointer is good only until the next World::Reset.
        return receiver;
    }

    AdLibrary m_Library;
};

TEST_F(AdLibraryTest, LoadsByNameFromTheExecutableFolderAndJournalsCalls)
{
    // On Linux /proc/self/exe links to the running program; comparing folders shows that the
    // library came from beside it and not from a system search path.
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_EQ(std::filesystem::path(m_Library.LoadedPath()).parent_path().string(), exe);
    EXPECT_TRUE(m_Library.Has("_AdFramework_showRewardedVideo"));
    EXPECT_FALSE(m_Library.Has("_AdFramework_noSuchCall"));

    // Start is not used here because it calls PreInit itself, and the journal would then hold two
    // such entries instead of one.
    m_Library.PreInit("AdFrameworkManager");
    m_Library.SetGDPRConsent(true);
    const auto preInit = JournalOf(m_Library, "preInit");
    ASSERT_EQ(preInit.size(), 1u);
    EXPECT_EQ(preInit[0]["args"]["gameObjectName"], "AdFrameworkManager");
    const auto consent = JournalOf(m_Library, "setGDPRConsent");
    ASSERT_EQ(consent.size(), 1u);
    EXPECT_EQ(consent[0]["args"]["bConsented"], true);
}

TEST(AdLibraryMissingTest, MissingLibraryLogsWhatWasTriedAndAnswersNeutrally)
{
    // The capture must exist before Load, or the log line checked below would be missed.
    Log::Capture capture;
    AdLibrary library;
    EXPECT_FALSE(library.Load("libnosuchadverts.so"));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_TRUE(capture.Contains("libnosuchadverts.so not loaded, the game runs without adverts"));
    EXPECT_FALSE(library.ShowRewardedVideo("Spinner", "Spinner"));
    EXPECT_FALSE(library.IsActive());
    EXPECT_EQ(library.GetRewardFallbackForLocation("Spinner"), "");
    EXPECT_EQ(library.GetInterstitialBlockTime(), 0);
    // These two calls return nothing to compare; the test passes if they come back without a
    // loaded library behind them.
    library.Init("AdFrameworkManager", "{}", "id");
    library.DrainMessageQueue();
    EXPECT_FALSE(library.Has("_AdFramework_init"));
    EXPECT_FALSE(library.SimConfigure("{}"));
}

TEST_F(AdLibraryTest, RewardedVideoPaysThroughTheDrainAndStaysActiveUntilDelivered)
{
    AdvertReceiver* receiver = Start();
    // Two seconds at 0.25 per frame is about eight frames, plus the drain; the loop's limit of 100
    // only stops a video that never ends.
    ASSERT_TRUE(m_Library.SimConfigure(R"({"rewarded": {"duration": 2, "amount": 3}})"));
    ASSERT_TRUE(m_Library.ShowRewardedVideo("Spinner", "Spinner"));
    EXPECT_TRUE(m_Library.IsActive());
    EXPECT_FALSE(m_Library.ShowRewardedVideo("Spinner", "Spinner")); // one advert at a time

    // The game reads the outcome in the first frame the library is no longer active: by then the
    // reward must have been delivered.
    bool sawEnd = false;
    for (int frame = 0; frame < 100 && !sawEnd; ++frame)
    {
        World::Get().Frame(0.25f);
        if (!m_Library.IsActive())
        {
            sawEnd = true;
            EXPECT_EQ(receiver->Received("RewardGivenCallback"),
                      (std::vector<std::string>{R"({"error":0,"Spinner":3})"}));
        }
        else
        {
            // Together with the check above this ties the two events to one frame: no reward while
            // the library is active, and the reward already there when it first is not.
            EXPECT_TRUE(receiver->Received("RewardGivenCallback").empty()) << "frame " << frame;
        }
    }
    // Without this check a video that never ended would pass the loop unnoticed.
    EXPECT_TRUE(sawEnd);
    // The sound message comes as 1 when the video starts and as 0 when it ends, once each.
    EXPECT_EQ(receiver->Received("AdvertHasAudioCallback"), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(receiver->Received("RewardQueuedCallback").size(), 1u);
    EXPECT_GE(JournalOf(m_Library, "drainMessageQueue").size(), 1u);
}

TEST_F(AdLibraryTest, ConfiguredOutcomesAndRefusals)
{
    // The reward's key is the second argument of ShowRewardedVideo, here Gems, not the location
    // Balloon. Skipped and failed videos still send a callback, with amount 0, and a failure
    // carries its own error number. For fail_to_start the question answers ok and only the show
    // call refuses, so a yes does not promise a start.
    const struct
    {
        const char* m_sConfig;
        bool m_bStarts;
        const char* m_sReward; // none when no reward is expected
        const char* m_sTestMsg;
    } cases[] = {
        {R"({"rewarded": {"duration": 0.5}})", true, R"({"error":0,"Gems":1})", "ok"},
        {R"({"rewarded": {"duration": 0.5, "outcome": "skipped"}})", true, R"({"error":0,"Gems":0})", "ok"},
        {R"({"rewarded": {"duration": 0.5, "outcome": "failed", "error": 7}})", true,
         R"({"error":7,"Gems":0})", "ok"},
        {R"({"rewarded": {"outcome": "fail_to_start"}})", false, nullptr, "ok"},
        {R"({"rewarded": {"fill": false}})", false, nullptr, "no fill"},
        {R"({"rewarded": {"by_location": {"Balloon": {"fill": false}}}})", false, nullptr, "no fill"},
        {R"({"rewarded": {"limit": 0}})", false, nullptr, "limit reached for Balloon"},
    };
    for (const auto& c : cases)
    {
        // All cases run inside one test, so SetUp does not come between them; world, clock and
        // library are reset by hand and a new receiver is started.
        World::Reset();
        Time::Reset();
        m_Library.SimReset();
        AdvertReceiver* receiver = Start();
        ASSERT_TRUE(m_Library.SimConfigure(c.m_sConfig));
        const nlohmann::json test = Parse(m_Library.TestCanShowRewardedVideo("Balloon"));
        EXPECT_EQ(test["msg"], c.m_sTestMsg) << c.m_sConfig;
        EXPECT_EQ(m_Library.ShowRewardedVideo("Balloon", "Gems"), c.m_bStarts) << c.m_sConfig;
        // Ends at once for the cases that do not start, and after at most 10 seconds of game time
        // for the others.
        for (int frame = 0; frame < 40 && m_Library.IsActive(); ++frame)
        {
            World::Get().Frame(0.25f);
        }
        // Two more frames give a message still waiting in the library time to be announced and
        // drained, so an unwanted reward would be seen as well.
        World::Get().Frame(0.25f);
        World::Get().Frame(0.25f);
        const auto rewards = receiver->Received("RewardGivenCallback");
        if (c.m_sReward != nullptr)
        {
            EXPECT_EQ(rewards, (std::vector<std::string>{c.m_sReward})) << c.m_sConfig;
        }
        else
        {
            EXPECT_TRUE(rewards.empty()) << c.m_sConfig;
        }
    }
}

TEST_F(AdLibraryTest, NothingIsAnsweredBeforeInit)
{
    // PreInit alone is not enough: the library keeps refusing until Init, and its test message
    // names that reason rather than a lack of adverts.
    m_Library.PreInit("AdFrameworkManager");
    EXPECT_FALSE(m_Library.CanShowRewardedVideo("Spinner"));
    EXPECT_FALSE(m_Library.ShowRewardedVideo("Spinner", "Spinner"));
    EXPECT_FALSE(m_Library.HasRewardedVideoCache());
    EXPECT_EQ(Parse(m_Library.TestCanShowInterstitial("TestAd"))["msg"], "not initialised");
}

TEST_F(AdLibraryTest, BlockTimesCountDownOnTheHostClock)
{
    Start();
    m_Library.SetInterstitialBlockTime(2);
    EXPECT_EQ(m_Library.GetInterstitialBlockTime(), 2);
    EXPECT_FALSE(m_Library.CanShowInterstitial("TestAd"));
    // Four frames of 0.25 take one second off the two, leaving 1. The five frames of the next loop
    // bring the total to 2.25 seconds, clearly past the end, and the block reads 0.
    for (int i = 0; i < 4; ++i)
    {
        World::Get().Frame(0.25f);
    }
    EXPECT_EQ(m_Library.GetInterstitialBlockTime(), 1);
    for (int i = 0; i < 5; ++i)
    {
        World::Get().Frame(0.25f);
    }
    EXPECT_EQ(m_Library.GetInterstitialBlockTime(), 0);
    EXPECT_TRUE(m_Library.CanShowInterstitial("TestAd"));
}

TEST_F(AdLibraryTest, BannerMessagesCarryPositionAndHeight)
{
    AdvertReceiver* receiver = Start();
    ASSERT_TRUE(m_Library.ShowAdBanner("TopBannerTest"));
    // Hidden in the same frame it was shown; both messages must still arrive, in that order, and
    // neither may replace the other.
    m_Library.HideAdBanner();
    for (int i = 0; i < 3; ++i)
    {
        World::Get().Frame(0.25f);
    }
    const auto banners = receiver->Received("BannerAdvertOpenedCallback");
    ASSERT_EQ(banners.size(), 2u);
    // Both sides are parsed before comparing, so the order of keys and the spacing of the text do
    // not matter.
    EXPECT_EQ(Parse(banners[0]), Parse(R"({"banners":{"showing":1,"top":1,"height":150}})"));
    EXPECT_EQ(Parse(banners[1])["banners"]["showing"], 0);
}

TEST_F(AdLibraryTest, TextsAndListsComeBackAsJsonAndNullLocationsPassAsNull)
{
    Start();
    ASSERT_TRUE(m_Library.SimConfigure(R"({"fallbacks": {"Spinner": {"time": 45, "cost": 5}},
                                          "reward_values": {"Spinner": 4}})"));
    EXPECT_EQ(Parse(m_Library.GetRewardFallbackForLocation("Spinner")), Parse(R"({"time":45,"cost":5})"));
    // Balloon has no fallback configured and answers with an empty text, not with an empty JSON
    // object.
    EXPECT_EQ(m_Library.GetRewardFallbackForLocation("Balloon"), "");
    EXPECT_EQ(m_Library.GetRewardValueForLocation("Spinner"), 4);
    EXPECT_EQ(Parse(m_Library.GetBannerLocations())["locations"][0], "InGame");
    m_Library.CanShowRewardedVideo(nullptr);
    const auto calls = JournalOf(m_Library, "canShowRewardedVideo");
    ASSERT_EQ(calls.size(), 1u);
    // A null location must reach the library as null; the journal shows it as JSON null, distinct
    // from an empty name.
    EXPECT_TRUE(calls[0]["args"]["pszLocation"].is_null());
}

// A game asks the same question every frame; each way the settings change is answered at once: a
// configuration, a location's own setting, the start-up text, new remote data and a reset.
TEST_F(AdLibraryTest, AQuestionAskedEveryFrameFollowsEveryChangeOfTheSettings)
{
    Start();
    // The second question comes with no change in between, so a remembered answer is checked
    // against the fresh one.
    auto askedTwice = [this](const char* location)
    {
        const bool first = m_Library.CanShowRewardedVideo(location);
        EXPECT_EQ(m_Library.CanShowRewardedVideo(location), first) << location;
        return first;
    };
    EXPECT_TRUE(askedTwice("FreeItem"));
    ASSERT_TRUE(m_Library.SimConfigure(R"({"rewarded": {"fill": false}})"));
    EXPECT_FALSE(askedTwice("FreeItem"));
    // A configuration is merged into the settings and does not replace them: FreeItem gets its own
    // fill, while Spinner below is still refused by the general fill of the step before.
    ASSERT_TRUE(m_Library.SimConfigure(R"({"rewarded": {"by_location": {"FreeItem": {"fill": true}}}})"));
    EXPECT_TRUE(askedTwice("FreeItem"));
    EXPECT_FALSE(askedTwice("Spinner"));
    // A limit of 0 wins over the location's own fill. The limit of -1 in the new data lifts it
    // again, and FreeItem's own fill still counts.
    ASSERT_TRUE(m_Library.SimConfigure(R"({"rewarded": {"limit": 0}})"));
    EXPECT_FALSE(askedTwice("FreeItem"));
    m_Library.SetNewData(R"({"adsim": {"rewarded": {"limit": -1}}})");
    EXPECT_TRUE(askedTwice("FreeItem"));
    // Settings in the start-up text take effect too. Spinner has no fill of its own, so the
    // general one decides.
    m_Library.Init("AdFrameworkManager", R"({"adsim": {"rewarded": {"fill": false, "by_location": {}}}})",
                   "id");
    EXPECT_FALSE(askedTwice("Spinner"));
    m_Library.SimReset();
    // The reset also takes the library back to before its start, so PreInit and Init have to run
    // again before it answers yes.
    m_Library.PreInit("AdFrameworkManager");
    m_Library.Init("AdFrameworkManager", "{}", "id");
    EXPECT_TRUE(askedTwice("FreeItem"));
    EXPECT_TRUE(askedTwice("Spinner"));
    // The reset emptied the journal as well, so it holds just the two questions asked twice since
    // then: 2 x 2 = 4.
    EXPECT_EQ(JournalOf(m_Library, "canShowRewardedVideo").size(), 4u);
}

// The strict-locations switch is read once per change of the settings; each way it can change is
// answered at once. No rewarded location is listed, so a strict library refuses every one.
TEST_F(AdLibraryTest, TheStrictLocationsSwitchFollowsEveryChangeOfTheSettings)
{
    Start();
    const struct
    {
        // An ASSERT inside one of these lambdas leaves only the lambda; the loop goes on and the
        // checks after it still report the step number.
        std::function<void()> m_Change;
        bool m_bCanShow;
    } steps[] = {
        {[] {}, true},
        {[this] { ASSERT_TRUE(m_Library.SimConfigure(R"({"locations_strict": true})")); }, false},
        {[this] { m_Library.SetNewData(R"({"adsim": {"locations_strict": false}})"); }, true},
        {[this] { m_Library.Init("AdFrameworkManager", R"({"adsim": {"locations_strict": true}})", "id"); },
         false},
        {[this]
         {
             m_Library.SimReset();
             m_Library.PreInit("AdFrameworkManager");
             m_Library.Init("AdFrameworkManager", "{}", "id");
         },
         true},
        {[this] { ASSERT_TRUE(m_Library.SimConfigure(R"({"locations_strict": 1})")); }, false},
        {[this] { ASSERT_TRUE(m_Library.SimConfigure(R"({"locations_strict": null})")); }, true},
    };
    int step = 0;
    for (const auto& s : steps)
    {
        s.m_Change();
        EXPECT_EQ(m_Library.CanShowRewardedVideo("Spinner"), s.m_bCanShow) << "step " << step;
        // Asked a second time with nothing changed, so the remembered value of the switch is
        // checked as well as the fresh one.
        EXPECT_EQ(m_Library.CanShowRewardedVideo("Spinner"), s.m_bCanShow) << "step " << step;
        EXPECT_EQ(Parse(m_Library.TestCanShowRewardedVideo("Spinner"))["msg"],
                  s.m_bCanShow ? "ok" : "unknown location Spinner")
            << "step " << step;
        ++step;
    }
}

TEST_F(AdLibraryTest, BadConfigurationIsRefusedAndOddSectionsDoNotBreakTheLibrary)
{
    Start();
    EXPECT_FALSE(m_Library.SimConfigure("not json"));
    // Valid JSON, but a list: a configuration has to be an object.
    EXPECT_FALSE(m_Library.SimConfigure("[1,2]"));
    // A section of the wrong type reads as absent: no fill, and no fault across the C boundary.
    ASSERT_TRUE(m_Library.SimConfigure(R"({"rewarded": 5, "locations": "x", "block_times": []})"));
    EXPECT_FALSE(m_Library.ShowRewardedVideo("Spinner", "Spinner"));
    EXPECT_EQ(m_Library.GetVideosWillBlockTime(), 0);
    EXPECT_EQ(Parse(m_Library.GetRewardedVideoLocations())["locations"], nlohmann::json::array());
}
} // namespace

// The messages of the faults a game must survive, as the library sends them at the end of a video.
TEST_F(AdLibraryTest, FaultyOutcomesSendTheirMessages)
{
    // The four texts in turn lack the closing brace, name another currency, repeat a key and carry
    // a negative fraction as the amount. The library sends them as they are; coping with them is
    // up to the receiver.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"rewarded": {"outcome": "malformed"}})", R"({"error":0,"Spinner":1)"},
        {R"({"rewarded": {"outcome": "other_currency"}})", R"({"error":0,"SpinnerOther":1})"},
        {R"({"rewarded": {"outcome": "duplicate_keys"}})", R"({"error":0,"Spinner":1,"Spinner":1})"},
        {R"({"rewarded": {"outcome": "watched", "amount": -2.5}})", R"({"error":0,"Spinner":-2.5})"},
    };
    for (const auto& [config, message] : cases)
    {
        m_Library.SimReset();
        World::Reset();
        AdvertReceiver* receiver = Start();
        ASSERT_TRUE(m_Library.SimConfigure(config));
        // This second configuration only adds the duration; the outcome set on the line before
        // stays in force.
        ASSERT_TRUE(m_Library.SimConfigure(R"({"rewarded": {"duration": 1}})"));
        ASSERT_TRUE(m_Library.ShowRewardedVideo("Spinner", "Spinner"));
        for (int frame = 0; frame < 20 && m_Library.IsActive(); ++frame)
        {
            World::Get().Frame(0.25f);
        }
        // Compared as raw text: the first message cannot be parsed at all, and parsing would fold
        // the repeated key into one.
        EXPECT_EQ(receiver->Received("RewardGivenCallback"), (std::vector<std::string>{message})) << config;
    }
}

// A late reward comes after the library has stopped reporting its advert; a closed video ends at once.
TEST_F(AdLibraryTest, LateRewardsComeAfterTheAdvertAndTheCloseButtonEndsAVideo)
{
    AdvertReceiver* receiver = Start();
    ASSERT_TRUE(m_Library.SimConfigure(R"({"rewarded": {"outcome": "late", "duration": 1, "late_by": 2}})"));
    ASSERT_TRUE(m_Library.ShowRewardedVideo("Spinner", "Spinner"));
    int frames = 0;
    // The counter stops the loop after 20 frames, though a one-second video should need only about
    // four.
    while (m_Library.IsActive() && frames++ < 20)
    {
        World::Get().Frame(0.25f);
    }
    EXPECT_FALSE(m_Library.IsActive());
    EXPECT_TRUE(receiver->Received("RewardGivenCallback").empty());
    // Sixteen frames are four seconds, comfortably more than the two by which the reward is late.
    for (int frame = 0; frame < 16; ++frame)
    {
        World::Get().Frame(0.25f);
        m_Library.IsActive(); // the game asks every frame
    }
    EXPECT_EQ(receiver->Received("RewardGivenCallback"),
              (std::vector<std::string>{R"({"error":0,"Spinner":1})"}));

    // Settings last from one video to the next, so the outcome has to be put back from late to
    // watched. Thirty seconds is far longer than the frames below, so only the close call can end
    // this video.
    ASSERT_TRUE(m_Library.SimConfigure(R"({"rewarded": {"outcome": "watched", "duration": 30}})"));
    ASSERT_TRUE(m_Library.ShowRewardedVideo("Spinner", "Spinner"));
    m_Library.SimCloseAdvert();
    for (int frame = 0; frame < 8 && m_Library.IsActive(); ++frame)
    {
        World::Get().Frame(0.25f);
    }
    EXPECT_FALSE(m_Library.IsActive());
    // The late reward is still in the receiver's list, so only the last entry counts. Closing
    // early pays 0 even though the outcome is set to watched.
    EXPECT_EQ(receiver->Received("RewardGivenCallback").back(), R"({"error":0,"Spinner":0})");
}

// What the window's advert panel reads each frame: the advert's kind, its location cut to the
// buffer (always ended) and its seconds left; nothing once it has closed.
TEST_F(AdLibraryTest, TheAdvertOnScreenIsReadIntoTheCallersBuffers)
{
    Start();
    char location[8];
    // Starts at -1 so that the 0 expected below can only have been written by the call; the
    // location buffer is left unset for the same reason.
    double endsIn = -1.0;
    EXPECT_EQ(m_Library.SimShowing(location, sizeof location, endsIn), nullptr);
    EXPECT_STREQ(location, "");
    EXPECT_EQ(endsIn, 0.0);

    ASSERT_TRUE(m_Library.SimConfigure(R"({"rewarded": {"outcome": "watched", "duration": 30}})"));
    // The twelve characters of SpinnerWheel do not fit the eight-byte buffer, which forces the
    // cut.
    ASSERT_TRUE(m_Library.ShowRewardedVideo("SpinnerWheel", "Spinner"));
    const char* kind = m_Library.SimShowing(location, sizeof location, endsIn);
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind, "rewarded");
    EXPECT_STREQ(location, "Spinner"); // seven characters and the end fill the buffer
    EXPECT_GT(endsIn, 29.0);
    // Three bytes leave room for two characters and the end.
    char tiny[3];
    m_Library.SimShowing(tiny, sizeof tiny, endsIn);
    EXPECT_STREQ(tiny, "Sp");
    World::Get().Frame(0.25f);
    double later = 0.0;
    m_Library.SimShowing(location, sizeof location, later);
    EXPECT_LT(later, endsIn);

    m_Library.SimCloseAdvert();
    // No frame runs after the close, so the advert must be gone from this answer at once.
    EXPECT_EQ(m_Library.SimShowing(location, sizeof location, endsIn), nullptr);
}

namespace
{
// The journal keeps its latest entries once it has filled (the oldest tenth goes at a time), in call
// order with their numbers, and the calls asked every frame read as every other call does.
TEST_F(AdLibraryTest, AFullJournalKeepsItsLatestEntriesInOrder)
{
    Start();
    // Two calls per round make 24000 entries, well over what the journal holds. With at most 10000
    // kept and a tenth dropped at a time, the size must lie between 9000 and 10000.
    constexpr int CALLS = 12000;
    for (int i = 0; i < CALLS; ++i)
    {
        m_Library.EnableVideoLogMessages(i % 2 == 0);
        m_Library.CanShowRewardedVideo("Spinner");
    }
    const nlohmann::json journal = Parse(m_Library.SimJournal());
    ASSERT_TRUE(journal.is_array());
    ASSERT_GE(journal.size(), 9000u);
    ASSERT_LE(journal.size(), 10000u);
    for (std::size_t i = 1; i < journal.size(); ++i)
    {
        // Numbers rising by exactly one show that entries are dropped only from the front, with no
        // gap or swap in what remains.
        ASSERT_EQ(journal[i]["seq"].get<std::int64_t>(), journal[i - 1]["seq"].get<std::int64_t>() + 1) << i;
    }
    // The last round has i = 11999, which is odd, so its flag call passed false. That call is the
    // last entry but one, and the question after it is the last.
    const nlohmann::json& flag = journal[journal.size() - 2];
    EXPECT_EQ(flag["call"], "enableVideoLogMessages");
    EXPECT_EQ(flag["args"], nlohmann::json({{"bEnable", false}}));
    // A call that returns nothing has no result key at all, rather than a null one.
    EXPECT_FALSE(flag.contains("result"));
    const nlohmann::json& asked = journal.back();
    EXPECT_EQ(asked["call"], "canShowRewardedVideo");
    EXPECT_EQ(asked["args"], nlohmann::json({{"pszLocation", "Spinner"}}));
    EXPECT_EQ(asked["result"], "yes");
    m_Library.SimClearJournal();
    m_Library.CanShowRewardedVideo("Spinner");
    EXPECT_EQ(Parse(m_Library.SimJournal()).size(), 1u);
}
} // namespace

// A flag set again is found through the entry set last; each set lands in the library's flags, also after
// a reset has emptied them and with another flag set between.
TEST_F(AdLibraryTest, AFlagSetEveryFrameKeepsItsLatestValueAcrossOtherFlagsAndAReset)
{
    Start();
    struct Step
    {
        const char* m_sWhat;
        std::function<void()> m_Set;
        // The complete flags object expected after the step, not just the flag that was set.
        const char* m_sFlags;
    };
    // Setting a flag again overwrites its value in place and leaves the other flag alone. After
    // the reset the object is empty, so the next set has to create the entry anew instead of
    // writing through the one remembered from before.
    const std::vector<Step> steps = {
        {"logs off", [this] { m_Library.EnableVideoLogMessages(false); }, R"({"bEnable": false})"},
        {"logs on", [this] { m_Library.EnableVideoLogMessages(true); }, R"({"bEnable": true})"},
        {"portrait", [this] { m_Library.SetDeviceOrientation(true); },
         R"({"bEnable": true, "bPortrait": true})"},
        {"logs off again", [this] { m_Library.EnableVideoLogMessages(false); },
         R"({"bEnable": false, "bPortrait": true})"},
        {"reset", [this] { m_Library.SimReset(); }, "{}"},
        {"logs on after the reset", [this] { m_Library.EnableVideoLogMessages(true); },
         R"({"bEnable": true})"},
        {"logs off after the reset", [this] { m_Library.EnableVideoLogMessages(false); },
         R"({"bEnable": false})"},
    };
    for (const Step& step : steps)
    {
        step.m_Set();
        // The whole object is compared, so a flag left over from an earlier step fails the test
        // just as a wrong value does.
        EXPECT_EQ(Parse(m_Library.SimState())["flags"], Parse(step.m_sFlags)) << step.m_sWhat;
    }
}
