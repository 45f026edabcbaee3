#include "features/tutorial/cFTUEManager.h"
#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/utils/cLocalization.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "features/chef/cChefManager.h"
#include "features/tutorial/cFTUEScreen.h"
#include "native/AnalyticsRecorder.h"
#include "services/analytics/cAnalyticsManager.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class FTUEManagerTest : public ::testing::Test
{
protected:
    StaticState m_Statics;

    void SetUp() override { m_Scene = World::Get().CreateScene("Main"); }
    void TearDown() override { StaticState::Reset(); }

    cFTUEManager* Make() { return m_Scene->CreateObject("FTUEManager")->AddComponent<cFTUEManager>(); }

    Scene* m_Scene = nullptr;
};

// `--no-tutorial` is the setting "tutorial.disabled=1": the manager's switch comes on when it is
// created, and every tutorial then counts as completed without any saved flag changing.
TEST_F(FTUEManagerTest, TheNoTutorialSettingCompletesEveryTutorial)
{
    Settings::Set("tutorial.disabled", "1");
    cFTUEManager* tutorial = Make();
    EXPECT_EQ(Main::FTUEManager, tutorial);
    EXPECT_TRUE(tutorial->m_DisableTutorial);

    cSaveDataPlayer record;
    for (int type = 0; type < static_cast<int>(cFTUEManager::eType::COUNT); ++type)
    {
        EXPECT_TRUE(record.IsTutorialCompleted(type))
            << cFTUEManager::TypeName(static_cast<cFTUEManager::eType>(type));
        EXPECT_FALSE(record.m_bTutorialCompleted[static_cast<std::size_t>(type)]);
    }
}

TEST_F(FTUEManagerTest, WithoutTheSettingTheSavedFlagsDecide)
{
    Settings::Set("tutorial.disabled", "0");
    cFTUEManager* tutorial = Make();
    EXPECT_FALSE(tutorial->m_DisableTutorial);
    cSaveDataPlayer record;
    EXPECT_FALSE(record.IsTutorialCompleted(static_cast<int>(cFTUEManager::eType::MERGING)));
    record.SetTutorialCompleted(static_cast<int>(cFTUEManager::eType::MERGING));
    EXPECT_TRUE(record.IsTutorialCompleted(static_cast<int>(cFTUEManager::eType::MERGING)));
    EXPECT_FALSE(record.IsTutorialCompleted(static_cast<int>(cFTUEManager::eType::STORE)));

    GameObject::Destroy(tutorial->GetGameObject());
    World::Get().Frame(1.0f / 60.0f);
    EXPECT_EQ(Main::FTUEManager, nullptr);
}

// A running game's pieces: the player record, analytics with a recorder, the chef and the finger.
class FTUEStagesTest : public ::testing::Test
{
protected:
    using eType = cFTUEManager::eType;
    using eContinue = cFTUEManager::eContinueType;
    using eButton = cFTUEManager::eFTUEButton;

    void SetUp() override
    {
        Settings::Set("tutorial.disabled", "0");
        Scene* scene = World::Get().CreateScene("Main");
        GameObject* services = scene->CreateObject("Services");
        services->AddComponent<cSaveDataComponent_Player>();
        services->AddComponent<cCurrencyManager>();
        cAnalyticsManager* analytics = services->AddComponent<cAnalyticsManager>();
        analytics->SetSdk(&m_Recorder);
        analytics->OnConsentBypassed();
        m_Chef = scene->CreateObject("ChefManager")->AddComponent<cChefManager>();
        m_Finger = scene->CreateObject("FTUEScreen")->AddComponent<cFTUEScreen>();
        m_Tutorial = scene->CreateObject("FTUEManager")->AddComponent<cFTUEManager>();
        m_Recorder.Clear();
    }

    cFTUEManager::cFTUEData& Data(eType type)
    {
        return m_Tutorial->m_Tutorials[static_cast<std::size_t>(type)];
    }
    static cSaveDataPlayer& Record() { return *Main::SaveDataPlayer(); }
    static bool Completed(eType type)
    {
        return Record().IsTutorialCompleted(static_cast<std::int32_t>(type));
    }

    // The design events the recorder received, by name.
    std::vector<std::string> DesignEvents() const
    {
        std::vector<std::string> names;
        for (const auto& line : m_Recorder.Lines())
        {
            if (line["call"] == "NewDesignEvent")
                names.push_back(line["name"]);
        }
        return names;
    }

    static void Frames(int count, float seconds = 1.0f / 60.0f)
    {
        for (int i = 0; i < count; ++i)
            World::Get().Frame(seconds);
    }

    TempFolder m_Folder;
    StaticState m_Statics{m_Folder.Path()};
    AnalyticsRecorder m_Recorder{""};
    cChefManager* m_Chef = nullptr;
    cFTUEScreen* m_Finger = nullptr;
    cFTUEManager* m_Tutorial = nullptr;
};

// A tutorial walks its stages: the chef shows each text (tap to continue only on a tap stage), the
// awaited button is published, a report of another continue type does nothing, and the end marks
// the type completed; every stage and the end send "FTUE:" events, and the first completion
// "FTUE Section:".
TEST_F(FTUEStagesTest, StagesAdvanceOnlyOnTheirContinueType)
{
    Data(eType::FIRST_BOOT).m_Stages = {
        {"FTUE/FirstBoot/Welcome_1", eContinue::TAP_TO_CONTINUE, eButton::NONE, 0},
        {"FTUE/FirstBoot/Welcome_2", eContinue::BUTTON, eButton::QUICK_BUY, 1},
    };
    m_Tutorial->ActivateTutorial(eType::FIRST_BOOT);
    ASSERT_TRUE(m_Tutorial->IsTutorialActive(eType::FIRST_BOOT));
    EXPECT_TRUE(m_Chef->TapToContinue());
    // The chef says the term's English text.
    EXPECT_EQ(m_Chef->Text(), cLocalization::GetTranslation("FTUE/FirstBoot/Welcome_1"));

    m_Tutorial->ProgressTutorial(eContinue::BUTTON);
    EXPECT_EQ(m_Tutorial->m_iCurrentState, 0);
    m_Chef->OnContinuePressed();
    EXPECT_EQ(m_Tutorial->m_iCurrentState, 1);
    EXPECT_EQ(m_Tutorial->m_CurrentFTUEButton, eButton::QUICK_BUY);
    EXPECT_FALSE(m_Chef->TapToContinue());
    EXPECT_EQ(m_Finger->FingerType(), 1);
    m_Chef->OnContinuePressed(); // no tap to continue on a button stage
    EXPECT_EQ(m_Tutorial->m_iCurrentState, 1);

    m_Tutorial->ProgressTutorial(eContinue::BUTTON);
    EXPECT_FALSE(m_Tutorial->IsAnyTutorialActive());
    EXPECT_TRUE(Completed(eType::FIRST_BOOT));
    EXPECT_FALSE(m_Chef->IsShown());
    EXPECT_FALSE(m_Finger->IsFingerActive());
    EXPECT_EQ(m_Tutorial->m_CurrentContinueType, eContinue::NONE);
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"FTUE:FIRST_BOOT:0", "FTUE:FIRST_BOOT:1",
                                                        "FTUE:FIRST_BOOT:2", "FTUE Section:FIRST_BOOT"}));
    m_Tutorial->ProgressTutorial(eContinue::NONE); // nothing runs: nothing happens
    EXPECT_FALSE(m_Tutorial->IsAnyTutorialActive());
}

// Starting a completed tutorial follows its follow-on chain to the first open one; a chain of
// completed ones ending in none starts nothing. A finished tutorial's follow-on waits 0.5 s.
TEST_F(FTUEStagesTest, FollowOnChains)
{
    const cFTUEManager::cFTUEStageInfo tap{"FTUE/FirstBoot/Likes_1", eContinue::TAP_TO_CONTINUE,
                                           eButton::NONE, 0};
    Data(eType::FEED_CUSTOMER).m_Stages = {tap};
    Data(eType::FEED_CUSTOMER).m_OnCompletedStartTutorial = eType::NEW_LIKES;
    Data(eType::NEW_LIKES).m_Stages = {tap};
    Data(eType::NEW_LIKES).m_OnCompletedStartTutorial = eType::MERGING;
    Data(eType::MERGING).m_Stages = {tap};

    Record().SetTutorialCompleted(static_cast<std::int32_t>(eType::FEED_CUSTOMER));
    m_Tutorial->ActivateTutorial(eType::FEED_CUSTOMER);
    EXPECT_TRUE(m_Tutorial->IsTutorialActive(eType::NEW_LIKES));

    m_Chef->OnContinuePressed();
    EXPECT_TRUE(Completed(eType::NEW_LIKES));
    EXPECT_FALSE(m_Tutorial->IsTutorialActive(eType::MERGING));
    EXPECT_TRUE(m_Tutorial->IsAnyTutorialActive()); // MERGING waits to start
    Frames(10, 0.1f);
    EXPECT_TRUE(m_Tutorial->IsTutorialActive(eType::MERGING));
    m_Chef->OnContinuePressed();
    EXPECT_FALSE(m_Tutorial->IsAnyTutorialActive());

    m_Tutorial->ActivateTutorial(eType::FEED_CUSTOMER); // all completed, the chain ends in none
    EXPECT_FALSE(m_Tutorial->IsAnyTutorialActive());
}

// Refusals: a type outside the list (logged, nothing starts), a type without stages, any start
// while another tutorial runs, and every start while the switch is on.
TEST_F(FTUEStagesTest, RefusedStarts)
{
    m_Tutorial->ActivateTutorial(static_cast<eType>(20));
    m_Tutorial->ActivateTutorial(eType::MISSIONS);
    EXPECT_FALSE(m_Tutorial->IsAnyTutorialActive());

    Data(eType::MISSIONS).m_Stages = {
        {"FTUE/Missions/Description_1", eContinue::TAP_TO_CONTINUE, eButton::NONE, 0}};
    Data(eType::STORE).m_Stages = Data(eType::MISSIONS).m_Stages;
    m_Tutorial->ActivateTutorial(eType::MISSIONS);
    m_Tutorial->ActivateTutorial(eType::STORE);
    EXPECT_TRUE(m_Tutorial->IsTutorialActive(eType::MISSIONS));
    EXPECT_FALSE(m_Tutorial->IsTutorialActive(eType::STORE));

    m_Chef->OnContinuePressed();
    m_Tutorial->m_DisableTutorial = true;
    m_Tutorial->ActivateTutorial(eType::STORE);
    EXPECT_FALSE(m_Tutorial->IsAnyTutorialActive());
}

// Gameplay events end their stages: a customer's request after a short delay, a like on the floor
// after 1 s, a collected like after 0.75 s, a cake on a table at once.
TEST_F(FTUEStagesTest, EventsEndTheirStages)
{
    Data(eType::FEED_CUSTOMER).m_Stages = {
        {"-", eContinue::ON_CUSTOMER_READY, eButton::NONE, 0},
        {"FTUE/FirstBoot/Customer_2", eContinue::DRAG_TO_BAKERY, eButton::NONE, 3},
        {"-", eContinue::ON_LIKE_SPAWN, eButton::NONE, 0},
        {"FTUE/FirstBoot/Likes_1", eContinue::COLLECT_LIKE, eButton::NONE, 0},
    };
    m_Tutorial->ActivateTutorial(eType::FEED_CUSTOMER);
    EXPECT_FALSE(m_Chef->IsShown());
    cEventManager::OnEarningItemPlacement.Raise(); // not awaited yet
    EXPECT_EQ(m_Tutorial->m_iCurrentState, 0);
    cEventManager::OnNewCakeRequest.Raise(2);
    Frames(2);
    ASSERT_EQ(m_Tutorial->m_iCurrentState, 1);
    cEventManager::OnEarningItemPlacement.Raise();
    ASSERT_EQ(m_Tutorial->m_iCurrentState, 2);
    cEventManager::OnSpawnCollectableLike.Raise();
    Frames(5, 0.1f);
    EXPECT_EQ(m_Tutorial->m_iCurrentState, 2);
    Frames(6, 0.1f);
    ASSERT_EQ(m_Tutorial->m_iCurrentState, 3);
    cEventManager::OnCollectLike.Raise();
    Frames(8, 0.1f);
    EXPECT_TRUE(Completed(eType::FEED_CUSTOMER));
}

// The wake-up check's steps, from a new record: which tutorial starts, which types are marked
// completed without running, and whether the check is made again.
TEST_F(FTUEStagesTest, TheWakeUpCheck)
{
    struct Case
    {
        const char* m_Name;
        std::int32_t m_Level;
        std::vector<eType> m_Completed;
        eType m_Started;
        std::vector<eType> m_MarkedCompleted;
        bool m_CheckAgain;
    };
    const std::vector<Case> cases = {
        {"new player", 0, {}, eType::FIRST_BOOT, {}, true},
        {"level 2 skips the welcome", 2, {}, eType::FEED_CUSTOMER, {eType::FIRST_BOOT}, true},
        {"after feeding", 0, {eType::FIRST_BOOT, eType::FEED_CUSTOMER}, eType::NEW_LIKES, {}, true},
        // No board in this scene: no free slots, so MERGING is marked completed and the check ends.
        {"no free slots",
         0,
         {eType::FIRST_BOOT, eType::FEED_CUSTOMER, eType::NEW_LIKES},
         cFTUEManager::NO_TUTORIAL,
         {eType::MERGING},
         false},
    };
    const cFTUEManager::cFTUEStageInfo tap{"FTUE/FirstBoot/Welcome_1", eContinue::TAP_TO_CONTINUE,
                                           eButton::NONE, 0};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        Record().ResetToDefault();
        Record().m_Level = c.m_Level;
        for (eType type : c.m_Completed)
            Record().SetTutorialCompleted(static_cast<std::int32_t>(type));
        for (eType type : {eType::FIRST_BOOT, eType::FEED_CUSTOMER, eType::NEW_LIKES, eType::MERGING})
            Data(type).m_Stages = {tap};
        m_Tutorial->m_bCheckOnAwake = true;

        m_Tutorial->CheckTutorialsOnAwake();
        if (c.m_Started == cFTUEManager::NO_TUTORIAL)
            EXPECT_FALSE(m_Tutorial->IsAnyTutorialActive());
        else
            EXPECT_TRUE(m_Tutorial->IsTutorialActive(c.m_Started));
        for (eType type : c.m_MarkedCompleted)
            EXPECT_TRUE(Completed(type)) << cFTUEManager::TypeName(type);
        EXPECT_EQ(m_Tutorial->m_bCheckOnAwake, c.m_CheckAgain);
        m_Tutorial->FinishTutorial();
        m_Tutorial->m_NextTutorialToActivate = cFTUEManager::NO_TUTORIAL;
    }
}
