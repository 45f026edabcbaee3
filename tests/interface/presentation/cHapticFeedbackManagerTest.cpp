/*
 * Follows a haptic request from a game moment down to the vibrator call. The manager looks the
 * moment up in its table, the output turns the feedback type found there into a pulse or a
 * pattern, and a desktop bridge journals the call instead of playing it. The fixture builds both
 * ends on inactive objects, so that bridge and table are in place when the objects wake. Tests
 * then trigger the manager, or the output directly, and read the journal or the captured log.
 * World, Main and Settings are process-wide, so state left in them would reach the next test.
 */
#include "interface/presentation/cHapticFeedbackManager.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "native/NativeServices.h"
#include "native/desktop/DesktopBridge.h"

#include <gtest/gtest.h>

#include <memory>

using eHapticType = cHapticFeedbackManager::eHapticType;
using eFeedback = iOSHapticFeedback::iOSFeedbackType;

class HapticFeedbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Reset();
        Main::Reset();
        m_Scene = World::Get().CreateScene("Main");
    }
    void TearDown() override
    {
        // The world is emptied while m_Bridge is still alive: the output holds a raw pointer to
        // the bridge, and the fixture's members are destroyed only after TearDown.
        World::Reset();
        Main::Reset();
        Settings::Clear();
    }

    // The output on a device with or without a vibrator (the desktop bridge, which journals what it
    // is asked to play).
    iOSHapticFeedback* MakeOutput(bool hasVibrator)
    {
        // Written before the bridge and the output exist, so the value is there whenever either of
        // them reads it.
        Settings::Set("device.has_vibrator", hasVibrator ? "1" : "0");
        m_Bridge = std::make_unique<DesktopBridge>();
        GameObject* object = m_Scene->CreateObject("iOS Haptic Feedback", false);
        auto* output = object->AddComponent<iOSHapticFeedback>();
        output->SetBridge(m_Bridge.get());
        object->SetActive(true);
        // One frame lets the output finish its start-up. Clearing the journal afterwards drops
        // whatever start-up recorded, so the counts in the tests begin at zero.
        World::Get().Frame(0.01f);
        m_Bridge->GetJournal().Clear();
        return output;
    }

    // The table is assigned before activation because the manager adjusts its length on waking:
    // five entries given come back as nine. The object in the scene owns the returned manager.
    cHapticFeedbackManager* MakeManager(std::vector<cHapticInfo> table)
    {
        GameObject* object = m_Scene->CreateObject("HapticFeedbackManager", false);
        auto* manager = object->AddComponent<cHapticFeedbackManager>();
        manager->m_HapticInfos = std::move(table);
        object->SetActive(true);
        return manager;
    }

    // Adds single pulses and patterns together, so a result of 0 means that neither kind was
    // played.
    int Vibrations() const
    {
        return m_Bridge->GetJournal().Count("Vibrate") + m_Bridge->GetJournal().Count("VibratePattern");
    }

    Scene* m_Scene = nullptr;
    // Owned here and only lent to the output. A second MakeOutput in the same test would destroy
    // the bridge that the first output still points to.
    std::unique_ptr<DesktopBridge> m_Bridge;
};

TEST_F(HapticFeedbackTest, WithoutAVibratorNothingPlaysAndNothingIsLogged)
{
    iOSHapticFeedback* output = MakeOutput(false);
    EXPECT_FALSE(output->m_bUseHapticFeedback);
    cHapticFeedbackManager* manager = MakeManager(cHapticFeedbackManager::DefaultTable());
    Log::Capture capture;
    // Walks the values from 0 to COUNT - 1, so a moment added before COUNT is covered as well.
    for (int t = 0; t < static_cast<int>(eHapticType::COUNT); ++t)
    {
        manager->TriggerHaptic(static_cast<eHapticType>(t));
    }
    EXPECT_EQ(Vibrations(), 0);
    EXPECT_TRUE(capture.Lines().empty());
}

// Calls the output directly, without the manager, so that a failure points at the mapping from
// type to bridge call and not at the table.
TEST_F(HapticFeedbackTest, EachFeedbackTypePlaysItsPulseOrPattern)
{
    iOSHapticFeedback* output = MakeOutput(true);
    ASSERT_TRUE(output->m_bUseHapticFeedback);
    struct Case
    {
        eFeedback m_Type;
        const char* m_sCall;
        nlohmann::json m_Args;
    };
    // Patterns are Android's alternating wait and vibrate times in milliseconds, beginning with a
    // wait. Warning's {0, 50, 60, 40} thus starts at once with 50 on, 60 off, then 40 on; a repeat
    // of -1 plays it once.
    const Case cases[] = {
        {eFeedback::SelectionChange, "Vibrate", {{"ms", 10}}},
        {eFeedback::ImpactLight, "Vibrate", {{"ms", 25}}},
        {eFeedback::ImpactMedium, "Vibrate", {{"ms", 50}}},
        {eFeedback::ImpactHeavy, "Vibrate", {{"ms", 80}}},
        {eFeedback::Success,
         "VibratePattern",
         {{"pattern", {0, 30, 30, 30, 30, 30, 30, 20}}, {"repeat", -1}}},
        {eFeedback::Warning, "VibratePattern", {{"pattern", {0, 50, 60, 40}}, {"repeat", -1}}},
        {eFeedback::Failure, "VibratePattern", {{"pattern", {0, 40, 50, 50}}, {"repeat", -1}}},
    };
    for (const Case& c : cases)
    {
        m_Bridge->GetJournal().Clear();
        Log::Capture capture;
        output->Trigger(c.m_Type);
        const auto entries = m_Bridge->GetJournal().Entries();
        // Stops the test on a wrong count, since entries[0] is read next.
        ASSERT_EQ(entries.size(), 1u) << iOSHapticFeedback::TypeName(c.m_Type);
        EXPECT_EQ(entries[0].m_sCall, c.m_sCall);
        EXPECT_EQ(entries[0].m_Args, c.m_Args);
        EXPECT_TRUE(capture.Contains("Trigger iOS feedback generator " +
                                     std::string(iOSHapticFeedback::TypeName(c.m_Type)) +
                                     ", advanced mode: False"));
    }
}

TEST_F(HapticFeedbackTest, TheManagerPlaysTheTableEntryOfEachMoment)
{
    MakeOutput(true);
    std::vector<cHapticInfo> table(9);
    // The two fields get different types so that the pulse length tells which one was used:
    // ImpactHeavy gives the expected 80 ms, SelectionChange would give 10.
    table[static_cast<int>(eHapticType::MERGE_FINISHED)].m_FeedBackType_Android = eFeedback::ImpactHeavy;
    table[static_cast<int>(eHapticType::MERGE_FINISHED)].m_FeedBackType =
        eFeedback::SelectionChange; // Apple only
    cHapticFeedbackManager* manager = MakeManager(table);
    // The test assigns nothing to Main; the manager registers itself when its object is activated.
    EXPECT_EQ(Main::HapticManager, manager);
    manager->TriggerHaptic(eHapticType::MERGE_FINISHED);
    ASSERT_EQ(m_Bridge->GetJournal().Count("Vibrate"), 1);
    EXPECT_EQ(m_Bridge->GetJournal().Last("Vibrate")->m_Args["ms"], 80);
}

TEST_F(HapticFeedbackTest, ANoneEntryLogsAndPlaysNothing)
{
    MakeOutput(true);
    // The empty table is filled up with None entries, so the lookup finds a None entry instead of
    // running past the end.
    cHapticFeedbackManager* manager = MakeManager({});
    Log::Capture capture;
    manager->TriggerHaptic(eHapticType::BALLOON_POP);
    EXPECT_EQ(Vibrations(), 0);
    EXPECT_TRUE(capture.Contains("You cannot trigger a feedback generator without instantiating it first"));
}

TEST_F(HapticFeedbackTest, TheTableIsForcedToNineEntries)
{
    MakeOutput(false);
    // Twelve entries are cut to nine. Five keep their values at indices 0 to 4 and are followed by
    // None at 5 to 8.
    std::vector<cHapticInfo> twelve(12, cHapticInfo{eFeedback::Success, eFeedback::Success});
    EXPECT_EQ(MakeManager(twelve)->m_HapticInfos.size(), 9u);
    cHapticFeedbackManager* five =
        MakeManager(std::vector<cHapticInfo>(5, cHapticInfo{eFeedback::Success, eFeedback::Success}));
    ASSERT_EQ(five->m_HapticInfos.size(), 9u);
    EXPECT_EQ(five->m_HapticInfos[4].m_FeedBackType_Android, eFeedback::Success);
    for (std::size_t i = 5; i < 9; ++i)
    {
        EXPECT_EQ(five->m_HapticInfos[i].m_FeedBackType, eFeedback::None) << i;
        EXPECT_EQ(five->m_HapticInfos[i].m_FeedBackType_Android, eFeedback::None) << i;
    }
}

TEST_F(HapticFeedbackTest, SwitchedOffByThePlayerPlaysNothing)
{
    iOSHapticFeedback* output = MakeOutput(true);
    cHapticFeedbackManager* manager = MakeManager(cHapticFeedbackManager::DefaultTable());
    // The argument means "disabled": true silences the output, and false lets the same request
    // through, which takes the count from 0 to 1.
    output->ToggleHaptic(true);
    manager->TriggerHaptic(eHapticType::BUTTON);
    EXPECT_EQ(Vibrations(), 0);
    output->ToggleHaptic(false);
    manager->TriggerHaptic(eHapticType::BUTTON);
    EXPECT_EQ(Vibrations(), 1);
}

TEST_F(HapticFeedbackTest, ASavedChoiceToSwitchHapticsOffHoldsFromTheFirstFrame)
{
    // The save has to exist before MakeOutput, because the output takes over the stored choice
    // during the start-up that MakeOutput runs through.
    GameObject* save = m_Scene->CreateObject("SaveDataManager");
    auto* player = save->AddComponent<cSaveDataComponent_Player>();
    ASSERT_NE(Main::SaveDataPlayer(), nullptr);
    Main::SaveDataPlayer()->SetPlayerSetting(cSaveDataPlayer::ePlayerSettings::PLAYER_HAS_HAPTIC_DISABLED,
                                             true);
    iOSHapticFeedback* output = MakeOutput(true);
    EXPECT_TRUE(output->m_bHapticSettingDisabled);
    output->Trigger(eFeedback::ImpactHeavy);
    EXPECT_EQ(Vibrations(), 0);
    (void)player;
}

TEST_F(HapticFeedbackTest, InstanceMakesTheOutputWhenNoneExists)
{
    Settings::Set("device.has_vibrator", "0");
    // MakeOutput is not used here, so the fixture supplies no bridge; the native services are
    // started in its place.
    NativeServices::Start();
    ASSERT_EQ(iOSHapticFeedback::Existing(), nullptr);
    Log::Capture capture;
    iOSHapticFeedback* made = iOSHapticFeedback::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject()->Name(), "iOS Haptic Feedback");
    EXPECT_TRUE(capture.Contains("No iOS Haptic Feedback instance available. Creating one."));
    EXPECT_EQ(iOSHapticFeedback::Instance(), made);
    // The output made by Instance is removed before the services stop, so that it does not outlive
    // them.
    World::Reset();
    NativeServices::Stop();
}
