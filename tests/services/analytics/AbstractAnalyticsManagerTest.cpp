// The consent-gated sender: nothing reaches the SDK before consent, the SDK starts once, the
// tracking answer waits for its service and goes once per install, the play-time sessions, and the
// bucket and status names.

#include "services/analytics/AbstractAnalyticsManager.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "native/AnalyticsRecorder.h"
#include "native/NativeServices.h"
#include "platform/privacy/PrivacyHelper.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
using Plinthar::Analytics::AbstractAnalyticsManager;
using eResolution = AbstractAnalyticsManager::ATTrackingResolution;

constexpr double START = 1'767'268'800.0; // 2026-01-01 12:00 UTC

// The base with nothing of its own, counting its turns to sending.
class TestAnalyticsManager : public AbstractAnalyticsManager
{
public:
    int m_iEnabledTurns = 0;

protected:
    // Counts first and then calls the base, so the manager behaves as it would without this class.
    void OnGameAnalyticsEnabled() override
    {
        ++m_iEnabledTurns;
        AbstractAnalyticsManager::OnGameAnalyticsEnabled();
    }
};

class AbstractAnalyticsManagerTest : public ::testing::Test
{
protected:
    // The clock is fixed before the manager exists, so the times it reads start from a known
    // moment. The scene owns the manager; the fixture only keeps a pointer to it.
    void SetUp() override
    {
        Clock::Set(START);
        m_Manager =
            World::Get().CreateScene("Test")->CreateObject("Analytics")->AddComponent<TestAnalyticsManager>();
        m_Manager->SetSdk(&m_Recorder);
    }
    void TearDown() override
    {
        Clock::UseSystem();
        NativeServices::Stop(); // the gate's time-zone read starts the device stand-ins
    }

    // The names of the design events that reached the SDK, oldest first.
    std::vector<std::string> DesignNames() const
    {
        std::vector<std::string> names;
        for (const auto& line : m_Recorder.LinesOf("NewDesignEvent"))
        {
            names.push_back(line["name"].get<std::string>());
        }
        return names;
    }
    int Calls(const std::string& call) const { return static_cast<int>(m_Recorder.LinesOf(call).size()); }

    // The order of these members matters: they are built from top to bottom, and m_Statics needs
    // the path of a folder that already exists.
    TempFolder m_Folder;
    StaticState m_Statics{m_Folder.Path()};
    AnalyticsRecorder m_Recorder{""};
    TestAnalyticsManager* m_Manager = nullptr;
};

TEST_F(AbstractAnalyticsManagerTest, NothingReachesTheSdkBeforeConsentNorAfterARefusal)
{
    // Before the gate answers, while it waits, and after a refusal.
    m_Manager->NewDesignEvent("Early");
    m_Manager->OnConsentWaiting();
    m_Manager->NewResourceEvent(AbstractAnalyticsManager::eFlowType::SOURCE, "Coins", 1.0f, "Reward",
                                "LevelUp");
    m_Manager->OnConsentGiven(false);
    m_Manager->NewDesignEvent("Refused", 2.0f);
    m_Manager->LogNotificationsAllowed(true, true);
    EXPECT_TRUE(m_Recorder.Lines().empty()); // the SDK was not even started
    EXPECT_EQ(m_Manager->EventsSent(), 0);
    // The four are the two design events, the resource event and the notification answer. They are
    // dropped, not held back: after consent the SDK sees "Consented" and none of them.
    EXPECT_EQ(m_Manager->EventsDropped(), 4);

    m_Manager->OnConsentGiven(true);
    m_Manager->NewDesignEvent("Consented");
    EXPECT_EQ(DesignNames(), std::vector<std::string>{"Consented"});
    // Initialize has to be the first line, ahead of any event.
    EXPECT_EQ(m_Recorder.Lines().front()["call"], "Initialize");
    EXPECT_EQ(m_Manager->LastEvent(), "Consented");
    EXPECT_EQ(m_Recorder.DroppedEvents(), 0);
}

TEST_F(AbstractAnalyticsManagerTest, TheSdkStartsOnceAndEachTurnOnIsAnnouncedOnce)
{
    m_Manager->OnConsentGiven(true);
    // Repeating the same answer is not a new turn: one start and one announcement in all.
    m_Manager->OnConsentGiven(true);
    EXPECT_EQ(Calls("Initialize"), 1);
    EXPECT_EQ(m_Manager->m_iEnabledTurns, 1);

    m_Manager->OnConsentGiven(false); // withdrawn: the switches go off, the SDK stays started
    m_Manager->NewDesignEvent("Withdrawn");
    const auto switches = m_Recorder.LinesOf("SetEnabledErrorReporting");
    // Index 1 is still on, from the consent; index 2 is off, from the withdrawal.
    ASSERT_EQ(switches.size(), 3u);
    EXPECT_EQ(switches[1]["enabled"], true);
    EXPECT_EQ(switches[2]["enabled"], false);

    // A bypass turns sending on just as consent does, so the turns go to 2, while the SDK is not
    // initialised again.
    m_Manager->OnConsentBypassed();
    EXPECT_EQ(Calls("Initialize"), 1);
    EXPECT_EQ(m_Manager->m_iEnabledTurns, 2);
    // "Withdrawn" was dropped when it was logged; turning sending on again does not bring it back.
    EXPECT_TRUE(DesignNames().empty());
    EXPECT_EQ(Calls("SetEnabledFpsAverage"), 4);
    EXPECT_EQ(Calls("SetEnabledFpsCritical"), 4);
}

TEST_F(AbstractAnalyticsManagerTest, TheFirstFrameAsksTheGateWhichLetsSendingStart)
{
    EXPECT_EQ(m_Manager->Consent(), AbstractAnalyticsManager::eConsent::UNDECIDED);
    // The gate decides on its first frame: a device zone off its list needs no question.
    Clock::SetTimeZone("America/New_York");
    // The gate has to be there before the frame runs; that single frame is enough for the manager
    // to ask and get its answer.
    m_Manager->GetGameObject()->AddComponent<PrivacyHelper>();
    World::Get().Frame(0.016f);
    EXPECT_EQ(m_Manager->Consent(), AbstractAnalyticsManager::eConsent::BYPASSED);
    EXPECT_TRUE(m_Manager->GameAnalyticsEnabled());
    EXPECT_EQ(Calls("Initialize"), 1);
}

TEST_F(AbstractAnalyticsManagerTest, ATrackingAnswerWaitsForEachServiceAndGoesOncePerInstall)
{
    // Logged before consent, the answer is held. The key stays unset, because it stands for an
    // answer that was sent and not for one that was given.
    m_Manager->LogATTrackingResolutionOnce(eResolution::Denied);
    EXPECT_TRUE(m_Recorder.Lines().empty());
    EXPECT_FALSE(Prefs::HasKey(AbstractAnalyticsManager::ATTrackingGameAnalyticsEventOnceKey));

    m_Manager->OnConsentGiven(true);
    // Denied is sent under the name "Disabled", and the key is written with it, so a later answer
    // finds it set.
    EXPECT_EQ(DesignNames(), std::vector<std::string>{"ATTracking:Choice:Disabled"});
    EXPECT_EQ(Prefs::GetInt(AbstractAnalyticsManager::ATTrackingGameAnalyticsEventOnceKey), 1);

    // The first service ignores this one, but the second has sent nothing yet, so Authorized
    // replaces the Denied held for it. That is why its event says "enabled" further down.
    m_Manager->LogATTrackingResolutionOnce(eResolution::Authorized); // the key is set: nothing more
    m_Manager->OnConsentGiven(false);
    m_Manager->OnConsentGiven(true); // a second turn on sends no held answer
    EXPECT_EQ(DesignNames().size(), 1u);

    // The second service was off all along: it holds the latest answer until it is switched on.
    EXPECT_EQ(Calls("LogEvent"), 0);
    m_Manager->OnFirebaseAnalyticsCollectionEnabled();
    // The second call must not send the held answer again.
    m_Manager->OnFirebaseAnalyticsCollectionEnabled();
    const auto events = m_Recorder.LinesOf("LogEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "att_tracking");
    EXPECT_EQ(events[0]["parameters"]["s_choice"], "enabled");
    // The second service has sent its answer as well by now, so a further one changes nothing
    // there either.
    m_Manager->LogATTrackingResolutionOnce(eResolution::Restricted);
    EXPECT_EQ(Calls("LogEvent"), 1);
}

TEST_F(AbstractAnalyticsManagerTest, APauseUnderAMinuteCountsAsPlay)
{
    struct Case
    {
        double pause;
        std::int64_t expected; // PLAY_TIME after 100 s, the pause, 10 s more
    };
    // The limit is exclusive. A pause of 59 s is counted in, 100 + 59 + 10 = 169; from 60 s on it
    // is left out, 100 + 10 = 110.
    for (const Case& c : {Case{59.0, 169}, Case{60.0, 110}, Case{3600.0, 110}})
    {
        // Each case starts from no stored play time; otherwise the totals of the cases would add
        // up.
        Prefs::DeleteKey(AbstractAnalyticsManager::PlayTimeBackupKey);
        Clock::Set(START);
        TestAnalyticsManager* manager =
            World::Get()
                .CreateScene("Sessions" + std::to_string(c.expected) + std::to_string(c.pause))
                ->CreateObject("A")
                ->AddComponent<TestAnalyticsManager>();
        manager->SetSdk(&m_Recorder);
        manager->StartSession();
        Clock::Advance(100.0);
        EXPECT_EQ(manager->SessionPlayTime(), 100);
        manager->OnApplicationPause(true);
        // A pause ends the session, so its running time is 0 until play resumes.
        EXPECT_EQ(manager->SessionPlayTime(), 0);
        Clock::Advance(c.pause);
        manager->OnApplicationPause(false);
        Clock::Advance(10.0);
        manager->OnApplicationPause(true);
        EXPECT_EQ(AbstractAnalyticsManager::StoredPlayTime(), c.expected) << "pause " << c.pause;
        // The stored value and the manager's total have to agree once the session is closed.
        EXPECT_EQ(manager->TotalPlayTime(), c.expected);
    }
}

TEST_F(AbstractAnalyticsManagerTest, AClockSetBackNeitherTakesPlayTimeAwayNorJoinsTheLastSession)
{
    // Play time from earlier runs is kept as text; the 30 seconds of this session are added to it,
    // 500 + 30 = 530.
    Prefs::SetString(AbstractAnalyticsManager::PlayTimeBackupKey, "500");
    m_Manager->StartSession();
    Clock::Advance(30.0);
    m_Manager->EndSession();
    EXPECT_EQ(AbstractAnalyticsManager::StoredPlayTime(), 530);

    Clock::Advance(-3600.0); // set back before the last stop: the new session starts now
    // The last stop now lies an hour in the future. The gap is negative, which must not pass as
    // "under a minute" and join the two sessions, so the count starts at 0 and reaches 20.
    m_Manager->StartSession();
    Clock::Advance(20.0);
    EXPECT_EQ(m_Manager->SessionPlayTime(), 20);
    // The session is 20 s old when the clock goes back by 100, so its length would be -80. It adds
    // nothing, and the stored 530 is not reduced.
    Clock::Advance(-100.0); // set back during the session
    m_Manager->EndSession();
    EXPECT_EQ(AbstractAnalyticsManager::StoredPlayTime(), 530);
}

TEST(AbstractAnalyticsManagerNames, StoredPlayTimeIsPlainDigitsOnly)
{
    TempFolder folder;
    StaticState statics(folder.Path());
    // The text is taken whole or not at all: a sign, a space, a comma or trailing letters give 0,
    // so "12abc" is not read as 12. The largest 64-bit value is still accepted, while twenty nines
    // overflow and give 0.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"0", 0},
        {"42", 42},
        {"9223372036854775807", 9223372036854775807},
        {"-5", 0},
        {" 5", 0},
        {"5 ", 0},
        {"1,000", 0},
        {"+5", 0},
        {"", 0},
        {"99999999999999999999", 0},
        {"12abc", 0},
    };
    for (const auto& [text, expected] : cases)
    {
        Prefs::SetString(AbstractAnalyticsManager::PlayTimeBackupKey, text);
        EXPECT_EQ(AbstractAnalyticsManager::StoredPlayTime(), expected) << '"' << text << '"';
    }
    // A key that does not exist reads the same as an unusable one.
    Prefs::DeleteKey(AbstractAnalyticsManager::PlayTimeBackupKey);
    EXPECT_EQ(AbstractAnalyticsManager::StoredPlayTime(), 0);
}

TEST(AbstractAnalyticsManagerNames, TimeBucketsStartAtTheirBound)
{
    // A bound belongs to the bucket it opens: 14 is still "< 15 seconds", 15 already "15-30
    // seconds". Negative times fall into the first bucket and the last one has no upper end. The
    // 10'000'000'000 does not fit in 32 bits, so the seconds must not be narrowed on the way.
    const std::pair<std::int64_t, const char*> cases[] = {
        {-5, "< 15 seconds"},
        {0, "< 15 seconds"},
        {14, "< 15 seconds"},
        {15, "15-30 seconds"},
        {29, "15-30 seconds"},
        {30, "30-60 seconds"},
        {60, "1-2 mins"},
        {120, "2-3 mins"},
        {180, "3-4 mins"},
        {240, "4-5 mins"},
        {300, "5-10 mins"},
        {600, "10-15 mins"},
        {900, "15-20 mins"},
        {1200, "20-30 mins"},
        {1800, "30-45 mins"},
        {2700, "45-60 mins"},
        {3599, "45-60 mins"},
        {3600, "1-2 hours"},
        {7200, "2-4 hours"},
        {14400, "4-6 hours"},
        {21600, "6-8 hours"},
        {28800, "8-10 hours"},
        {36000, "10-15 hours"},
        {54000, "15-20 hours"},
        {72000, "20-24 hours"},
        {86399, "20-24 hours"},
        {86400, "1-2 days"},
        {172800, "2-3 days"},
        {259199, "2-3 days"},
        {259200, "3+ days"},
        {10'000'000'000, "3+ days"},
    };
    for (const auto& [seconds, name] : cases)
    {
        // Compares the characters; a plain equality check on C strings would compare their
        // addresses.
        EXPECT_STREQ(AbstractAnalyticsManager::GetTimeRangeName(seconds), name) << seconds << " s";
    }
}

TEST(AbstractAnalyticsManagerNames, OnlineStatusNames)
{
    // Values outside 0 to 2 count as offline, negative ones included.
    const std::pair<int, const char*> cases[] = {
        {0, "Offline"}, {1, "3G"}, {2, "Wifi"}, {3, "Offline"}, {-1, "Offline"}};
    for (const auto& [status, name] : cases)
    {
        EXPECT_STREQ(AbstractAnalyticsManager::GetOnlineStatusString(status), name) << status;
    }
}

TEST(AbstractAnalyticsManagerNames, SanitisedNamesKeepLettersAndDigitsInLowerCase)
{
    // Each character that is not a letter or digit is replaced by itself, without merging: the
    // colon and the space after "Shop" give two underscores, and the final "!" gives one at the
    // end.
    EXPECT_EQ(AbstractAnalyticsManager::SanitiseName("Cake Shop: Level-2!", "_"), "cake_shop__level_2_");
    EXPECT_EQ(AbstractAnalyticsManager::SanitiseName("ABC123", ""), "abc123");
    // The replacement is put into lower case too, and it may be longer than the character it
    // stands for: "." becomes "xy".
    EXPECT_EQ(AbstractAnalyticsManager::SanitiseName("a.b", "XY"), "axyb");
}
} // namespace
