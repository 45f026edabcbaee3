// The services held back by the consent gate: the social SDK and the crash-reporting platform start
// only on an agreement or where no question is needed, and the crash handlers are added once.

#include "platform/privacy/PrivacyHelper.h"
#include "platform/sdk/CrashHandlers.h"
#include "platform/sdk/FBInit.h"
#include "platform/sdk/FirebaseInit.h"
#include "services/analytics/AbstractAnalyticsManager.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "tests/platform/runtime/PlatformTestSupport.h"

#include <string>
#include <vector>

namespace
{
using namespace PlatformTest;

class ConsentStartup : public Fixture
{
protected:
    // The time zone or a stored answer has to be set before this call, because the services decide
    // during the frames it runs.
    static void StartServices(const std::string& fbCall = "True")
    {
        Load(
            [&](Scene& scene)
            {
                auto* manager = scene.CreateObject("PlintharManager")->AddComponent<PlintharManager>();
                manager->serializedAppIdentifier = std::string(PlintharMain::DEFAULT_APP_IDENTIFIER);
                manager->serializedSettings = {"fbinit.call", fbCall};
                // Start-up components are added in the order of registration, so the privacy
                // helper comes before the two services that depend on its answer.
                PrivacyHelper::AddToPlintharManager();
                FBInit::AddToPlintharManager();
                FirebaseInit::AddToPlintharManager();
            });
        // The first frame adds the registered components, and the second gives them one whole
        // frame after that.
        Frames(2);
    }

    static std::vector<std::string> AnalyticsCalls()
    {
        std::vector<std::string> calls;
        for (const auto& line : NativeServices::AnalyticsRecords().Lines())
        {
            // A record without an "enabled" field reads as off, so each line gives a text that can
            // be compared.
            calls.push_back(line.value("call", "") + (line.value("enabled", false) ? " on" : " off"));
        }
        return calls;
    }

    static int SocialInits()
    {
        int inits = 0;
        for (const auto& line : NativeServices::SocialRecords().Lines())
        {
            // The comparison adds 1 for an Init record and 0 for any other.
            inits += line.value("call", "") == "Init";
        }
        return inits;
    }
};

TEST_F(ConsentStartup, WithoutAQuestionEverythingStartsAtOnce)
{
    Clock::SetTimeZone("America/New_York");
    StartServices();
    EXPECT_TRUE(FBInit::IsInitialised());
    EXPECT_TRUE(NativeServices::SocialRecords().IsActivated());
    EXPECT_TRUE(FirebaseInit::IsStarted());
    EXPECT_TRUE(CrashHandlers::IsInstalled());
    EXPECT_EQ(AnalyticsCalls(), (std::vector<std::string>{"SetAnalyticsCollectionEnabled on"}));
}

TEST_F(ConsentStartup, WaitingHoldsEverythingBackUntilTheAgreement)
{
    Clock::SetTimeZone("Europe/Paris");
    StartServices();
    EXPECT_EQ(SocialInits(), 0);
    EXPECT_FALSE(FirebaseInit::IsStarted());
    EXPECT_FALSE(CrashHandlers::IsInstalled());
    // While the answer is open, collection is switched off by an explicit call and not merely left
    // unset.
    EXPECT_EQ(AnalyticsCalls(), (std::vector<std::string>{"SetAnalyticsCollectionEnabled off"}));

    // No frame is stepped after this: the agreement starts the waiting services within the call
    // itself.
    PrivacyHelper::SetConsentGiven(true);
    EXPECT_EQ(SocialInits(), 1);
    EXPECT_TRUE(FirebaseInit::IsStarted());
    EXPECT_EQ(AnalyticsCalls().back(), "SetAnalyticsCollectionEnabled on");
    // A second agreement starts nothing twice.
    PrivacyHelper::SetConsentGiven(true);
    EXPECT_EQ(SocialInits(), 1);
    EXPECT_EQ(CrashHandlers::InstallCount(), 1);
}

TEST_F(ConsentStartup, TheAgreementTellsTheAnalyticsManagerThatTheSecondServiceCollects)
{
    Clock::SetTimeZone("Europe/Paris");
    Plinthar::Analytics::AbstractAnalyticsManager* analytics = nullptr;
    Load(
        [&](Scene& scene)
        {
            auto* manager = scene.CreateObject("PlintharManager")->AddComponent<PlintharManager>();
            manager->serializedAppIdentifier = std::string(PlintharMain::DEFAULT_APP_IDENTIFIER);
            PrivacyHelper::AddToPlintharManager();
            FirebaseInit::AddToPlintharManager();
            // The analytics manager is placed in the scene directly, so it is already there when
            // the agreement comes and can be told of it.
            analytics = scene.CreateObject("Analytics")
                            ->AddComponent<Plinthar::Analytics::AbstractAnalyticsManager>();
        });
    Frames(2);
    ASSERT_NE(analytics, nullptr);
    // Having the manager in the scene is not enough: the flag stays off for as long as the
    // question is open.
    EXPECT_FALSE(analytics->FirebaseAnalyticsEnabled());
    PrivacyHelper::SetConsentGiven(true);
    EXPECT_TRUE(FirebaseInit::IsStarted());
    EXPECT_TRUE(analytics->FirebaseAnalyticsEnabled());
}

TEST_F(ConsentStartup, ARefusalSpendsTheSocialStartForTheRun)
{
    // A stored 0 is a refusal from an earlier run, so this run begins with the answer already
    // given.
    Prefs::SetInt(PrivacyHelper::PrefsConsentKey, 0);
    StartServices();
    EXPECT_FALSE(FirebaseInit::IsStarted());
    PrivacyHelper::SetConsentGiven(true);
    EXPECT_EQ(SocialInits(), 0); // never in a run that began refused
    // The crash-reporting platform has no such limit: it starts on a later agreement even in a run
    // that began refused.
    EXPECT_TRUE(FirebaseInit::IsStarted());
}

TEST_F(ConsentStartup, TheSocialSdkStaysOffUnlessTheBuildAsksForIt)
{
    Clock::SetTimeZone("America/New_York");
    // The flag needs the exact text "True", so "true" leaves it off. The New York time zone opens
    // the consent gate, which leaves the setting as the only reason for no start.
    StartServices("true");
    EXPECT_EQ(SocialInits(), 0);
    EXPECT_TRUE(FirebaseInit::IsStarted());
}

TEST_F(ConsentStartup, StartingCrashReportingTwiceAddsItsHandlersOnce)
{
    // Installs the handlers directly, without a scene or the consent gate. With two sets of
    // handlers, one logged error would be recorded twice.
    CrashHandlers::Install();
    CrashHandlers::Install();
    EXPECT_EQ(CrashHandlers::InstallCount(), 1);
    // Later counts are compared with this one, so records made earlier do not matter.
    const int before = NativeServices::CrashRecords().ExceptionCount();
    Log::Error("The oven caught fire");
    EXPECT_EQ(NativeServices::CrashRecords().ExceptionCount(), before + 1);
    Log::Warning("A warning is not a crash");
    EXPECT_EQ(NativeServices::CrashRecords().ExceptionCount(), before + 1);
    // One call removes the handlers although Install was called twice, since the second Install
    // added nothing.
    CrashHandlers::Uninstall();
    Log::Error("Nobody listens now");
    EXPECT_EQ(NativeServices::CrashRecords().ExceptionCount(), before + 1);
}

TEST_F(ConsentStartup, UnavailableDependenciesKeepCrashReportingOff)
{
    // The status is set before the services start, since it is what keeps the crash-reporting
    // platform from starting. Consent is not the cause, as New York needs no question.
    NativeServices::CrashRecords().SetDependencyStatus(2);
    Clock::SetTimeZone("America/New_York");
    StartServices();
    EXPECT_FALSE(FirebaseInit::IsStarted());
    // The social SDK does not depend on that status and starts as usual.
    EXPECT_TRUE(FBInit::IsInitialised());
}
} // namespace
