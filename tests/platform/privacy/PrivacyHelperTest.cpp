// The consent gate: the decision from the stored answer and the time zone, the listeners it tells,
// and the one-frame hold of the tracking request.

#include "platform/privacy/PrivacyHelper.h"

#include "engine/Clock.h"
#include "engine/Prefs.h"
#include "tests/platform/runtime/PlatformTestSupport.h"

#include <optional>
#include <string>
#include <vector>

namespace
{
using namespace PlatformTest;
using State = PrivacyHelper::ConsentState;

// One row of the decision table. An empty m_Stored stands for a player who has not answered yet,
// which is a different case from a stored 0.
struct DecisionCase
{
    std::optional<int> m_Stored;
    const char* m_sZone;
    State m_Expected;
};

TEST(PrivacyDecision, StoredAnswersAndZonesDecide)
{
    // The stored answer is looked at before the zone: a stored 0 gives Denied in New York, where
    // the same zone without an answer gives Bypassed. A value other than 0, such as 5, counts as
    // consent. Without an answer the zone decides: letter case does not matter, "Azores" matches
    // without its region, and the prefix "Europe/" alone is not enough, as Oslo and Zurich are
    // bypassed. An empty zone name is bypassed too.
    const DecisionCase cases[] = {
        {1, "Europe/Paris", State::Given},
        {5, "America/New_York", State::Given},
        {0, "America/New_York", State::Denied},
        {0, "Europe/Paris", State::Denied},
        {std::nullopt, "Europe/Paris", State::Waiting},
        {std::nullopt, "EUROPE/BERLIN", State::Waiting},
        {std::nullopt, "Atlantic/Azores", State::Waiting},
        {std::nullopt, "Azores", State::Waiting},
        {std::nullopt, "America/New_York", State::Bypassed},
        {std::nullopt, "Europe/Oslo", State::Bypassed},
        {std::nullopt, "Europe/Zurich", State::Bypassed},
        {std::nullopt, "UTC", State::Bypassed},
        {std::nullopt, "", State::Bypassed},
    };
    for (const DecisionCase& c : cases)
    {
        // All rows share one expectation, so the trace is what names the failing row.
        SCOPED_TRACE(std::string(c.m_sZone) + " stored " +
                     (c.m_Stored ? std::to_string(*c.m_Stored) : "none"));
        EXPECT_EQ(PrivacyHelper::Decide(c.m_Stored, c.m_sZone), c.m_Expected);
    }
}

// Notes every call it hears.
class Listener : public IPrivacyListener
{
public:
    void OnConsentWaiting() override { m_Calls.push_back("waiting"); }
    void OnConsentGiven(bool bConsented) override { m_Calls.push_back(bConsented ? "given" : "denied"); }
    void OnConsentBypassed() override { m_Calls.push_back("bypassed"); }
    // Kept in order of arrival, so a test can compare the whole sequence and a repeated call shows
    // up as an extra entry.
    std::vector<std::string> m_Calls;
};

class Gate : public Fixture
{
protected:
    // A base manager that adds the gate in its first frame, run for one frame.
    static void StartGate(std::vector<std::string> settings = {})
    {
        // The lambda holds settings by reference, so it has to run before StartGate returns.
        Load(
            [&](Scene& scene)
            {
                auto* manager = scene.CreateObject("PlintharManager")->AddComponent<PlintharManager>();
                manager->serializedAppIdentifier = std::string(PlintharMain::DEFAULT_APP_IDENTIFIER);
                // The settings are a flat list in which each key is followed by its value, as in
                // the tracking test's "privacyhelper.att.requestauthorization", "True".
                manager->serializedSettings = settings;
                PrivacyHelper::AddToPlintharManager();
            });
        Frames(1);
    }
};

TEST_F(Gate, TheGameRunsWhereNoQuestionIsNeeded)
{
    // The zone has to be set before StartGate, because the decision is made in the frame that runs
    // there.
    Clock::SetTimeZone("America/New_York");
    Listener early;
    PrivacyHelper::RegisterListener(&early);
    PrivacyHelper::RegisterListener(&early); // once only
    StartGate();
    EXPECT_EQ(PrivacyHelper::CurrentState(), State::Bypassed);
    EXPECT_FALSE(PrivacyHelper::ConsentRequired());
    EXPECT_EQ(PrivacyHelper::DecisionTimeZone(), "America/New_York");
    Listener late;
    PrivacyHelper::RegisterListener(&late);
    // early was registered twice and still has one entry. late came after the decision and was
    // told the current state by its registration.
    EXPECT_EQ(early.m_Calls, (std::vector<std::string>{"bypassed"}));
    EXPECT_EQ(late.m_Calls, (std::vector<std::string>{"bypassed"}));
    // Bypassing is not an answer, so nothing is stored and the zone can decide again on a later
    // start.
    EXPECT_FALSE(Prefs::HasKey(PrivacyHelper::PrefsConsentKey));
}

TEST_F(Gate, AListedZoneWaitsForTheAnswerWhichIsKept)
{
    Clock::SetTimeZone("Europe/Paris");
    Listener early;
    PrivacyHelper::RegisterListener(&early);
    StartGate();
    EXPECT_TRUE(PrivacyHelper::ConsentRequired());
    Listener late;
    PrivacyHelper::RegisterListener(&late);
    EXPECT_EQ(late.m_Calls, (std::vector<std::string>{"waiting"}));

    PrivacyHelper::SetConsentGiven(true);
    EXPECT_FALSE(PrivacyHelper::ConsentRequired());
    // The fallback of -1 keeps a missing key apart from a stored refusal, which is 0.
    EXPECT_EQ(Prefs::GetInt(PrivacyHelper::PrefsConsentKey, -1), 1);
    EXPECT_EQ(early.m_Calls, (std::vector<std::string>{"waiting", "given"}));
    EXPECT_EQ(late.m_Calls, (std::vector<std::string>{"waiting", "given"}));

    // From here only early is listening: the changed answer reaches it as "denied", while late
    // stays at its two earlier entries.
    PrivacyHelper::UnregisterListener(&late);
    PrivacyHelper::SetConsentGiven(false);
    EXPECT_EQ(Prefs::GetInt(PrivacyHelper::PrefsConsentKey, -1), 0);
    EXPECT_EQ(early.m_Calls.back(), "denied");
    EXPECT_EQ(late.m_Calls.size(), 2u);
}

TEST_F(Gate, AnUnreadableTimeZoneShowsThePageAndTellsNoOneUntilTheAnswer)
{
    // The zone lookup itself fails here, which is not the same as an empty zone name: that one is
    // bypassed, while a failed lookup requires consent.
    NativeServices::Device().FailCall("DefaultTimeZoneId");
    StartGate();
    EXPECT_TRUE(PrivacyHelper::ConsentRequired());
    EXPECT_FALSE(PrivacyHelper::IsAwake());
    Listener late;
    PrivacyHelper::RegisterListener(&late);
    // In the listed-zone test a late listener hears "waiting" at once. Here the gate is not awake,
    // so registration stays silent until an answer arrives.
    EXPECT_TRUE(late.m_Calls.empty());
    PrivacyHelper::SetConsentGiven(true);
    EXPECT_EQ(late.m_Calls, (std::vector<std::string>{"given"}));
}

TEST_F(Gate, TheTrackingRequestHoldsTheDecisionOneFrameAndTheLastAnswerWins)
{
    // A stored 1 would normally give Given in the first frame. With the tracking request on,
    // consent still reads as required and early hears nothing until the next frame.
    Prefs::SetInt(PrivacyHelper::PrefsConsentKey, 1);
    Listener early;
    PrivacyHelper::RegisterListener(&early);
    StartGate({"privacyhelper.att.requestauthorization", "True"});
    EXPECT_TRUE(PrivacyHelper::ConsentRequired());
    EXPECT_TRUE(early.m_Calls.empty());
    PrivacyHelper::SetConsentGiven(false); // in the same frame
    Frames(1);
    // The refusal replaced the stored consent before the hold ended, so one call is made and
    // "given" is not heard.
    EXPECT_EQ(early.m_Calls, (std::vector<std::string>{"denied"}));
    EXPECT_EQ(PrivacyHelper::CurrentState(), State::Denied);
    // The request happens once: later answers are told at once.
    PrivacyHelper::SetConsentGiven(true);
    // No frame runs between the answer and this check, so the listener was called from inside
    // SetConsentGiven.
    EXPECT_EQ(early.m_Calls.back(), "given");
}

TEST_F(Gate, AStoredAnswerOfAnotherKindCountsAsARefusal)
{
    // New York without a stored answer would be bypassed. Getting Denied shows that the key's
    // presence counts, even though "yes" cannot be read as a number.
    Clock::SetTimeZone("America/New_York");
    Prefs::SetString(PrivacyHelper::PrefsConsentKey, "yes");
    StartGate();
    EXPECT_EQ(PrivacyHelper::CurrentState(), State::Denied);
}

// A listener that registers another from inside its call: the newcomer is told once, by its
// registration.
class Chaining : public IPrivacyListener
{
public:
    explicit Chaining(Listener& next) : m_Next(next) {}
    void OnConsentWaiting() override {}
    void OnConsentGiven(bool) override { PrivacyHelper::RegisterListener(&m_Next); }
    void OnConsentBypassed() override {}
    Listener& m_Next;
};

TEST_F(Gate, AListenerRegisteredDuringAnAnnouncementHearsItOnce)
{
    Clock::SetTimeZone("Europe/Rome");
    StartGate();
    // next is declared before first, so it outlives the object that holds a reference to it.
    Listener next;
    Chaining first(next);
    PrivacyHelper::RegisterListener(&first);
    PrivacyHelper::SetConsentGiven(true);
    // Two entries here would mean that the running announcement also reached the listener added
    // during it.
    EXPECT_EQ(next.m_Calls, (std::vector<std::string>{"given"}));
}
} // namespace
