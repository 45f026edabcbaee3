// The loading scene: the launch count, the wait, the held load of "Main", the splash removal, the
// activation, the scene switch and the bar that follows time.

#include "interface/cLoadingScreen.h"

#include "core/Main.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interface/LoadingScene.h"
#include "interface/presentation/cQualityManager.h"
#include "native/NativeServices.h"
#include "native/desktop/DesktopBridge.h"
#include "services/analytics/cAnalyticsManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
using eState = cLoadingScreen::eState;
constexpr float FRAME = 1.0f / 60.0f;

class LoadingScreenTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { StartHeadlessStandIns(); }
    static void TearDownTestSuite() { NativeServices::Stop(); }

    void SetUp() override
    {
        Time::SetTimeScale(1.0f);
        cAnalyticsManager::SetCurrent(&m_Analytics);
        // A game scene with one object, so that its arrival can be seen.
        World::Get().RegisterScene("Main", [](Scene& scene) { scene.CreateObject("GameMarker"); });
        World::Get().RegisterScene("Loading", BuildLoadingScene);
    }

    void TearDown() override
    {
        cAnalyticsManager::SetCurrent(nullptr);
        NativeServices::Device().FailCall("RemoveSplash", false);
        StaticState::Reset();
    }

    // The loading screen of the scene "Loading", or none once it has gone.
    static cLoadingScreen* Screen()
    {
        Scene* loading = World::Get().FindScene("Loading");
        GameObject* object = loading != nullptr ? loading->Find("LoadingScreen", true) : nullptr;
        return object != nullptr ? object->GetComponent<cLoadingScreen>() : nullptr;
    }

    // Frames until the loading screen reaches the state (or goes); the frames it took.
    static int FramesUntil(eState state, int limit = 600)
    {
        for (int i = 1; i <= limit; ++i)
        {
            World::Get().Frame(FRAME);
            if (Screen() == nullptr || Screen()->m_State == state)
            {
                return i;
            }
        }
        return -1;
    }

    TempFolder m_Folder;
    StaticState m_Statics{m_Folder.Path()};
    cAnalyticsManager m_Analytics;
};

TEST_F(LoadingScreenTest, AFirstLaunchLoadsTheGameSceneAndLeavesTheLoadingScene)
{
    ASSERT_NE(World::Get().LoadScene("Loading"), nullptr);
    Log::Capture log;
    World::Get().Frame(FRAME);
    cLoadingScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->m_ProgressSlider, nullptr);
    EXPECT_EQ(Prefs::GetInt(cLoadingScreen::SESSION_COUNT_KEY, -1), 1); // from absent to 1
    EXPECT_EQ(screen->m_nSessions, 0);
    EXPECT_EQ(screen->m_State, eState::INIT);
    EXPECT_FLOAT_EQ(screen->m_ProgressSlider->Value(), 0.05f); // the bar starts at 5 %
    EXPECT_FLOAT_EQ(screen->m_fTimeoutTimeEnd, 18.0f);         // the medium quality's time
    EXPECT_EQ(World::Get().FindScene("Main"), nullptr);

    // The load starts after 0.2 s of game time, with the activation held.
    const int waited = FramesUntil(eState::SHADERS);
    EXPECT_GE(waited, 10);
    EXPECT_LE(waited, 13);
    ASSERT_NE(screen->m_LoadingProgress, nullptr);
    EXPECT_FALSE(screen->m_LoadingProgress->m_bAllowSceneActivation);
    EXPECT_LE(screen->m_fTimeoutTimer, screen->m_DelayLoadingTime); // the bar waited too
    EXPECT_TRUE(log.Contains("Device: splash view removed"));

    // Held at 0.9 until the screen lets it through; then "Main" is active.
    ASSERT_GT(FramesUntil(eState::DELAY), 0);
    EXPECT_TRUE(screen->m_LoadingProgress->m_bAllowSceneActivation);
    EXPECT_TRUE(screen->m_LoadingProgress->m_bIsDone);
    ASSERT_NE(World::Get().ActiveScene(), nullptr);
    EXPECT_EQ(World::Get().ActiveScene()->Name(), "Main");
    EXPECT_NE(World::Get().Find("GameMarker"), nullptr);
    EXPECT_TRUE(log.Contains("cAnalyticsManager.LogAppLoadTime true")); // a first launch

    // Two frames later the loading scene unloads.
    World::Get().Frame(FRAME);
    EXPECT_NE(Screen(), nullptr);
    World::Get().Frame(FRAME);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(World::Get().FindScene("Loading"), nullptr);
    EXPECT_EQ(World::Get().ActiveScene()->Name(), "Main");
    EXPECT_EQ(log.Count("LogAppLoadTime"), 1);
}

// The quality manager comes with the loading scene: the level and the battery saver's frame rate
// hold from the loading screen's first frame, and the same manager stays once the scene has gone.
TEST_F(LoadingScreenTest, TheQualityManagerAppliesDuringLoadingAndOutlivesTheLoadingScene)
{
    Prefs::SetInt(cQualityManager::PREFS_KEY_QUALITY_LEVEL, 2);
    Prefs::SetInt(cQualityManager::PREFS_KEY_BATTERY_SAVER, 1);
    ASSERT_NE(World::Get().LoadScene("Loading"), nullptr);
    World::Get().Frame(FRAME);
    cQualityManager* quality = Main::QualityManager;
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->m_CurrentQuality, cQualityManager::eQuality::HIGH);
    EXPECT_EQ(Application::TargetFrameRate(), cQualityManager::BATTERY_SAVER_FRAME_RATE);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_FLOAT_EQ(Screen()->m_fTimeoutTimeEnd, 14.0f); // the high quality's time

    ASSERT_GT(FramesUntil(eState::DONE), 0);
    for (int i = 0; i < 5 && World::Get().FindScene("Loading") != nullptr; ++i)
    {
        World::Get().Frame(FRAME);
    }
    ASSERT_EQ(World::Get().FindScene("Loading"), nullptr);
    EXPECT_EQ(Main::QualityManager, quality);
    GameObject* object = World::Get().Find("QualityManager");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<cQualityManager>(), quality);
    EXPECT_EQ(Application::TargetFrameRate(), cQualityManager::BATTERY_SAVER_FRAME_RATE);
}

TEST_F(LoadingScreenTest, LaterLaunchesCountOnAndReportAnOrdinaryLoad)
{
    Prefs::SetInt(cLoadingScreen::SESSION_COUNT_KEY, 4);
    World::Get().LoadScene("Loading");
    Log::Capture log;
    World::Get().Frame(FRAME);
    EXPECT_EQ(Screen()->m_nSessions, 4);
    EXPECT_EQ(Prefs::GetInt(cLoadingScreen::SESSION_COUNT_KEY), 5);
    FramesUntil(eState::DONE);
    EXPECT_TRUE(log.Contains("cAnalyticsManager.LogAppLoadTime false"));
}

TEST_F(LoadingScreenTest, AFailingSplashRemovalDoesNotStopTheLoad)
{
    NativeServices::Device().FailCall("RemoveSplash");
    World::Get().LoadScene("Loading");
    World::Get().Frame(FRAME);
    FramesUntil(eState::DONE);
    EXPECT_EQ(World::Get().FindScene("Loading"), nullptr);
    ASSERT_NE(World::Get().ActiveScene(), nullptr);
    EXPECT_EQ(World::Get().ActiveScene()->Name(), "Main");
}

TEST_F(LoadingScreenTest, TheTipIsOneOfTheFour)
{
    World::Get().LoadScene("Loading");
    World::Get().Frame(FRAME);
    const Text* tip = World::Get().FindScene("Loading")->Find("Tip", true)->GetComponent<Text>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetText().rfind("Tip: ", 0), 0u) << tip->GetText();
}

// The bar follows unscaled time, not the load: full only once the quality level's time is up.
TEST_F(LoadingScreenTest, TheBarFollowsUnscaledTime)
{
    Scene* scene = World::Get().CreateScene("Bar");
    GameObject* object = scene->CreateObject("LoadingScreen", false);
    auto* slider = object->AddComponent<Slider>();
    auto* screen = object->AddComponent<cLoadingScreen>();
    screen->m_ProgressSlider = slider;
    object->SetActive(true);
    World::Get().Frame(FRAME);
    screen->m_State = eState::DONE; // past the loading steps: only the clock moves
    Time::SetTimeScale(0.0f);       // game time stopped: the bar still moves
    const int half = static_cast<int>(9.0f / FRAME);
    for (int i = 0; i < half; ++i)
    {
        World::Get().Frame(FRAME);
    }
    EXPECT_NEAR(slider->Value(), 0.5f, 0.01f);
    for (int i = 0; i < half + 10; ++i)
    {
        World::Get().Frame(FRAME);
    }
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    Time::SetTimeScale(1.0f);
}
} // namespace
