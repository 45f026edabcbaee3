/*
 * Checks how a quality level is read from the preferences, clamped, applied and written back, and
 * how components react to it. The manager applies the stored level as soon as it is created; later
 * changes come through SetQualityLevel or a device score. The pipeline asset follows the level,
 * while the frame rate follows the battery-saver preference. The component tests set a level first
 * and activate their object afterwards, because the rules act on activation. Preferences, clock
 * and shared generator are global, so each test works in a temporary folder and static state is
 * reset at the end.
 */
#include "interface/presentation/cQualityManager.h"

#include "core/Main.h"
#include "core/cTweakablesManager.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "interface/presentation/IQualityRenderer.h"
#include "interface/presentation/cDisableBasedOnQuality.h"
#include "interface/presentation/cDisableOnQuality.h"
#include "interface/presentation/cMaterialTimeProperty.h"
#include "native/NativeServices.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using eQuality = cQualityManager::eQuality;

class QualityManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Application::Reset();
        NativeServices::Start(); // the window size comes from the device
        m_Scene = World::Get().CreateScene("Main");
    }
    void TearDown() override
    {
        // Scene objects go first, while the services and static state they were built on are still
        // there.
        World::Reset();
        Application::Reset();
        NativeServices::Stop();
        StaticState::Reset();
        // Undoes the fixed time set by the seeding test, which would otherwise stay in force for
        // later tests.
        Clock::UseSystem();
    }

    // The object is active from the start, so the manager is set up inside AddComponent.
    // Preferences, clock and settings that it should read at creation must be in place before this
    // call.
    cQualityManager* MakeManager()
    {
        return m_Scene->CreateObject("QualityManager")->AddComponent<cQualityManager>();
    }

    TempFolder m_Folder;
    // Must stay below m_Folder: members are initialised in declaration order and this one needs
    // the folder's path. On destruction it also goes before the folder does.
    StaticState m_Statics{m_Folder.Path()};
    Scene* m_Scene = nullptr;
};

TEST_F(QualityManagerTest, EmptyPreferencesGiveMediumAtSixtyFramesASecond)
{
    Log::Capture capture;
    cQualityManager* quality = MakeManager();
    EXPECT_EQ(Main::QualityManager, quality);
    EXPECT_EQ(quality->m_CurrentQuality, eQuality::MEDIUM);
    EXPECT_EQ(quality->GetQualityLevel(), 1);
    EXPECT_EQ(quality->EngineQualityLevel(), cQualityManager::eQualitySettings::ANDROID_MEDIUM);
    EXPECT_EQ(quality->ActivePipelineAsset(), quality->m_AndroidMidQualityPipelineAsset);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    // The fallback of -1 is not a valid level, so a result of 1 proves that the default was really
    // written and not just assumed.
    EXPECT_EQ(Prefs::GetInt("prefs_key_quality_level", -1), 1);
    EXPECT_EQ(Prefs::GetInt("prefs_key_battery_saver", -1), 0);
    EXPECT_TRUE(capture.Contains("$!$Quality$!$Target framerate: 60"));
    // The choice is on disk at once.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("prefs_key_quality_level", -1), 1);
}

TEST_F(QualityManagerTest, TheBatterySaverCapsTheFrameRateAtThirtyAtEveryLevel)
{
    Prefs::SetInt("prefs_key_battery_saver", 1);
    cQualityManager* quality = MakeManager();
    for (int level = 0; level <= 2; ++level)
    {
        quality->SetQualityLevel(level);
        EXPECT_EQ(Application::TargetFrameRate(), 30) << level;
    }
    // Switching it off gives 60 at once and leaves the level alone.
    Prefs::SetInt("prefs_key_battery_saver", 0);
    // Reads the battery-saver preference again without applying a level, which is why HIGH, left
    // by the last pass of the loop, is still current below.
    quality->UpdateTargetFrameRate();
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    EXPECT_EQ(quality->m_CurrentQuality, eQuality::HIGH);
}

TEST_F(QualityManagerTest, TheChosenLevelRoundTripsThroughThePreferences)
{
    struct Case
    {
        int m_iStored;
        eQuality m_Expected;
    };
    // Stored values outside 0 to 2 are clamped to the nearest level: 7 becomes HIGH (2) and -1
    // becomes LOW (0).
    const Case cases[] = {{0, eQuality::LOW},
                          {1, eQuality::MEDIUM},
                          {2, eQuality::HIGH},
                          {7, eQuality::HIGH},
                          {-1, eQuality::LOW}};
    for (const Case& c : cases)
    {
        Prefs::SetInt("prefs_key_quality_level", c.m_iStored);
        cQualityManager* quality = MakeManager();
        EXPECT_EQ(quality->m_CurrentQuality, c.m_Expected) << c.m_iStored;
        EXPECT_EQ(cQualityManager::StoredQuality(), c.m_Expected) << c.m_iStored;
        // The clamped value is written back, so a stored 7 now reads 2. The fallback is -9 because
        // -1 is itself one of the stored inputs.
        EXPECT_EQ(Prefs::GetInt("prefs_key_quality_level", -9), static_cast<int>(c.m_Expected));
    }

    // Set, saved, read by the next run.
    MakeManager()->SetQualityLevel(2);
    Prefs::Reload();
    World::Reset();
    // Resetting the world leaves m_Scene pointing at a scene that is gone, so a new one is made
    // before the next manager. Only the saved preference can carry HIGH across.
    m_Scene = World::Get().CreateScene("Main");
    EXPECT_EQ(MakeManager()->m_CurrentQuality, eQuality::HIGH);
}

TEST_F(QualityManagerTest, EveryApplicationRaisesTheEventEvenForTheSameLevel)
{
    cQualityManager* quality = MakeManager();
    std::vector<eQuality> raised;
    // Subscribed after the manager exists, so the list holds just the three calls below. The first
    // two both ask for level 1, which is already current, and still count.
    cQualityManager::OnQualityChanged.Add(this, 0, [&raised](eQuality q) { raised.push_back(q); });
    quality->SetQualityLevel(1);
    quality->SetQualityLevel(1);
    quality->SetQualityLevel(0);
    EXPECT_EQ(raised, (std::vector<eQuality>{eQuality::MEDIUM, eQuality::MEDIUM, eQuality::LOW}));
    EXPECT_EQ(quality->ActivePipelineAsset(), quality->m_AndroidLowQualityPipelineAsset);
}

TEST_F(QualityManagerTest, TheDeviceScoreChoosesTheLevelWithBothBoundsMedium)
{
    struct Case
    {
        float m_fScore;
        eQuality m_Expected;
    };
    // Without tweakables the bounds are 17.0 and 19.5, and both belong to MEDIUM: 16.9 falls below
    // to LOW, 19.6 above to HIGH. NaN is neither below nor above a bound and ends in the middle
    // too.
    const Case cases[] = {{17.0f, eQuality::MEDIUM},
                          {19.5f, eQuality::MEDIUM},
                          {16.9f, eQuality::LOW},
                          {19.6f, eQuality::HIGH},
                          {std::numeric_limits<float>::quiet_NaN(), eQuality::MEDIUM}};
    // Starts from HIGH, so that the MEDIUM of the first case has to come from the score and cannot
    // be the default level.
    Prefs::SetInt("prefs_key_quality_level", 2);
    cQualityManager* quality = MakeManager();
    for (const Case& c : cases)
    {
        quality->AdjustQualityBasedOnDeviceScore(c.m_fScore);
        EXPECT_EQ(quality->m_CurrentQuality, c.m_Expected) << c.m_fScore;
        EXPECT_EQ(Prefs::GetInt("prefs_key_quality_level", -1), static_cast<int>(c.m_Expected));
    }
    Log::Capture capture;
    quality->AdjustQualityBasedOnDeviceScore(16.9f);
    // The score is logged as 16.9, although the nearest float is slightly below that, so the
    // number format matters here.
    EXPECT_TRUE(capture.Contains("AdjustedQuality based on score: 16.9 Quality LOW"));
    EXPECT_TRUE(capture.Contains("Device rating score 16.9"));
}

TEST_F(QualityManagerTest, TheDeviceScoreBoundsComeFromTheTweakablesWhenPresent)
{
    auto* tweakables = m_Scene->CreateObject("Tweakables")->AddComponent<cTweakablesManager>();
    // With bounds of 10 and 12 a score of 16.9 lies above the upper one and gives HIGH; the
    // default bounds would have given LOW.
    tweakables->m_fAndroidLowDeviceScore = 10.0f;
    tweakables->m_fAndroidHighDeviceScore = 12.0f;
    Main::TweakablesManager = tweakables;
    cQualityManager* quality = MakeManager();
    quality->AdjustQualityBasedOnDeviceScore(16.9f);
    EXPECT_EQ(quality->m_CurrentQuality, eQuality::HIGH);
}

TEST_F(QualityManagerTest, LoadingBarTimesPerLevel)
{
    const cQualityManager* quality = MakeManager();
    EXPECT_FLOAT_EQ(quality->GetQualityDefaultTimer(eQuality::LOW), 30.0f);
    EXPECT_FLOAT_EQ(quality->GetQualityDefaultTimer(eQuality::MEDIUM), 18.0f);
    EXPECT_FLOAT_EQ(quality->GetQualityDefaultTimer(eQuality::HIGH), 14.0f);
    // The manager is at MEDIUM here, yet the result is 14 and not MEDIUM's 18: the default timer
    // does not follow the current level.
    EXPECT_FLOAT_EQ(quality->GetDefaultLoadingTimer(), 14.0f);
}

TEST_F(QualityManagerTest, CreationSeedsTheGeneratorFromTheClocksMilliseconds)
{
    // The fraction .1235 is 123.5 milliseconds. The seed is cut to 123; rounding would give 124
    // and a different sequence.
    Clock::Set(1767268800.1235); // 2026-01-01 12:00:00.123 UTC
    MakeManager();
    Random expected(123);
    EXPECT_EQ(Random::Shared().Next(), expected.Next());

    // A run given its own seed keeps it.
    Settings::Set(cQualityManager::KEEP_SEED_SETTING, "1");
    // Seeded before the manager is created: with the setting on, creation leaves the shared
    // generator alone, and its next number is still the first one of seed 42.
    Random::Shared().Seed(42);
    MakeManager();
    Random kept(42);
    EXPECT_EQ(Random::Shared().Next(), kept.Next());
}

namespace
{
// Records what the quality rules ask of a renderer. Being a component as well as an
// IQualityRenderer, it can sit on the same object as the rule. The starting values mean "not
// asked": shadows on, shader empty.
class FakeRenderer : public Component, public IQualityRenderer
{
public:
    std::string m_sShader;
    bool m_bShadows = true;
    void SwapSharedShader(const std::string& shader) override { m_sShader = shader; }
    void SetShadows(bool enabled) override { m_bShadows = enabled; }
};
} // namespace

TEST_F(QualityManagerTest, DisableOnQualityActsOnTheLowerLevels)
{
    cQualityManager* quality = MakeManager();
    struct Case
    {
        eQuality m_Level;
        bool m_bActive;
        bool m_bShadows;
        const char* m_sShader;
    };
    // With these flags HIGH changes nothing, MEDIUM hides the object and turns its shadows off,
    // and LOW also swaps the shader. Shadows go at MEDIUM too, although the flag speaks of the low
    // end.
    const Case cases[] = {{eQuality::HIGH, true, true, ""},
                          {eQuality::MEDIUM, false, false, ""},
                          {eQuality::LOW, false, false, "Unlit"}};
    for (const Case& c : cases)
    {
        quality->SetQualityLevel(static_cast<int>(c.m_Level));
        GameObject* object = m_Scene->CreateObject("Lamp", false);
        auto* renderer = object->AddComponent<FakeRenderer>();
        auto* rule = object->AddComponent<cDisableOnQuality>();
        rule->m_bDisableOnMedium = true;
        rule->m_ShaderToSwap = "Unlit";
        rule->m_bDisableShadowsOnLowEnd = true;
        // The rule does its work during activation, so its fields have to be filled in before
        // this.
        object->SetActive(true);
        EXPECT_EQ(object->ActiveSelf(), c.m_bActive) << static_cast<int>(c.m_Level);
        EXPECT_EQ(renderer->m_bShadows, c.m_bShadows);
        EXPECT_EQ(renderer->m_sShader, c.m_sShader);
        // The rule switches itself off once it has run, even at HIGH where it changed nothing.
        EXPECT_FALSE(rule->Enabled());
    }
}

TEST_F(QualityManagerTest, TheLowQualityShaderStopsTheMaterialClock)
{
    cQualityManager* quality = MakeManager();
    for (const eQuality level : {eQuality::LOW, eQuality::MEDIUM})
    {
        quality->SetQualityLevel(static_cast<int>(level));
        GameObject* object = m_Scene->CreateObject("Glaze", false);
        object->AddComponent<FakeRenderer>();
        auto* clock = object->AddComponent<cMaterialTimeProperty>();
        // Only the shader is set on this rule. At LOW the swap also disables the material clock on
        // the same object; at MEDIUM there is no swap and the clock keeps running.
        object->AddComponent<cDisableOnQuality>()->m_ShaderToSwap = "Unlit";
        object->SetActive(true);
        EXPECT_EQ(clock->Enabled(), level != eQuality::LOW) << static_cast<int>(level);
    }
}

TEST_F(QualityManagerTest, DisableBasedOnQualitySwitchesTheScriptOrTheObject)
{
    cQualityManager* quality = MakeManager(); // MEDIUM
    (void)quality;
    GameObject* plain = m_Scene->CreateObject("Plain", false);
    // The comparison is strict: the current MEDIUM is below HIGH, so this object goes off, while
    // the last object, with MEDIUM as its limit, stays on.
    plain->AddComponent<cDisableBasedOnQuality>()->m_DisableBelow = eQuality::HIGH;
    plain->SetActive(true);
    EXPECT_FALSE(plain->ActiveSelf());

    GameObject* scripted = m_Scene->CreateObject("Scripted", false);
    auto* script = scripted->AddComponent<FakeRenderer>();
    auto* rule = scripted->AddComponent<cDisableBasedOnQuality>();
    rule->m_DisableBelow = eQuality::HIGH;
    // With a script named, only that script is disabled and the object stays active. Without one,
    // as above, the whole object is switched off.
    rule->m_ScriptToDisable = script;
    scripted->SetActive(true);
    EXPECT_TRUE(scripted->ActiveSelf());
    EXPECT_FALSE(script->Enabled());

    GameObject* kept = m_Scene->CreateObject("Kept", false);
    kept->AddComponent<cDisableBasedOnQuality>()->m_DisableBelow = eQuality::MEDIUM;
    kept->SetActive(true);
    EXPECT_TRUE(kept->ActiveSelf());
}
