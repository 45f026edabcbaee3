/*
 * Tests which features cUnlockingManager treats as unlocked, which ones it announces and what it
 * offers the level-up screen. The fixture builds a scene with a player save and records each
 * OnUnlock event as a feature name. Most tests create a manager with chosen levels, write the
 * player's level into the save, let the manager take its starting level through StartUpUnlockCheck
 * or a first frame, and then raise OnXPLevelChanged. What is announced depends on that order,
 * because features up to the starting level don't count as new.
 */
#include "features/xp/cUnlockingManager.h"
#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/utils/cLocalization.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "tests/support/StaticState.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using eUnlockType = cUnlockingManager::eUnlockType;

class UnlockingManagerTest : public ::testing::Test
{
protected:
    StaticState m_Statics;

    void SetUp() override
    {
        cLocalization::Reset();
        m_Scene = World::Get().CreateScene("Main");
        // SetLevel writes through Main::SaveDataPlayer(), so the save component has to be there
        // before a test sets a level.
        m_Scene->CreateObject("SaveDataManager")->AddComponent<cSaveDataComponent_Player>();
        cUnlockingManager::OnUnlock.Add(this, 0,
                                        [this](eUnlockType type)
                                        { m_Unlocked.push_back(cUnlockingManager::UnlockTypeName(type)); });
    }
    // OnUnlock is static and its listener captures this fixture, so the statics are reset while
    // the fixture still exists.
    void TearDown() override { StaticState::Reset(); }

    // A manager with these unlock levels (made switched off so the levels apply at creation).
    cUnlockingManager* Make(std::vector<std::int32_t> levels)
    {
        GameObject* object = m_Scene->CreateObject("UnlockManager", false);
        auto* unlocks = object->AddComponent<cUnlockingManager>();
        unlocks->m_UnlockLevels = std::move(levels);
        // Switching the object on is the step at which the manager takes in the list: seven levels
        // are cut to five, a single one is filled up with -1, and an empty list is replaced by the
        // shipped levels.
        object->SetActive(true);
        return unlocks;
    }
    // Changes the save alone. The manager announces nothing until LevelChanged raises the event.
    void SetLevel(int level) { Main::SaveDataPlayer()->m_Level = level; }
    // The level-up popup has closed on the current level.
    void LevelChanged()
    {
        // Cleared first, so the list afterwards holds just what this raise unlocked, without
        // start-up announcements.
        m_Unlocked.clear();
        cEventManager::OnXPLevelChanged.Raise();
    }

    Scene* m_Scene = nullptr;
    std::vector<std::string> m_Unlocked;
};
} // namespace

TEST_F(UnlockingManagerTest, TheListHoldsOneLevelPerFeature)
{
    EXPECT_EQ(Make({3, 4, 5, 6, 7, 8, 9})->m_UnlockLevels, (std::vector<std::int32_t>{3, 4, 5, 6, 7}));
    EXPECT_EQ(Make({3})->m_UnlockLevels, (std::vector<std::int32_t>{3, -1, -1, -1, -1}));
    // Without levels of its own the manager reads the shipped file.
    cUnlockingManager* shipped = Make({});
    EXPECT_EQ(shipped->m_UnlockLevels.size(), 5u);
    // Three managers were made in this test; the last one created is the one Main points to.
    EXPECT_EQ(Main::UnlockManager, shipped);
}

TEST_F(UnlockingManagerTest, IsUnlockedComparesThePlayersLevel)
{
    // -1 and 0 both mean unlocked from level 0. MISSIONS at 0, two features sharing 2 and SPINNER
    // at 5 show that reaching the exact level is enough.
    cUnlockingManager* unlocks = Make({-1, 0, 2, 2, 5});
    struct Row
    {
        int m_iLevel;
        // The position equals the numeric value of the feature type, which is why the loop index
        // can be cast below.
        std::vector<bool> m_Unlocked; // SHOP .. SPINNER
    };
    const Row rows[] = {
        {0, {true, true, false, false, false}},
        {1, {true, true, false, false, false}},
        {2, {true, true, true, true, false}},
        {5, {true, true, true, true, true}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_iLevel);
        SetLevel(row.m_iLevel);
        for (int type = 0; type < 5; ++type)
        {
            EXPECT_EQ(unlocks->IsUnlocked(static_cast<eUnlockType>(type)), row.m_Unlocked[type]) << type;
        }
    }
    // COUNT and NONE are not features, so asking about them throws and does not answer false.
    EXPECT_THROW(unlocks->IsUnlocked(eUnlockType::COUNT), std::out_of_range);
    EXPECT_THROW(unlocks->IsUnlocked(eUnlockType::NONE), std::out_of_range);
}

TEST_F(UnlockingManagerTest, TheStartUpCheckAnnouncesEveryFeatureAlreadyThere)
{
    // At level 3 this leaves out only BOOSTS at 7. The announcements follow the feature order, not
    // the levels: MISSIONS at 3 comes before LIKESYSTEM_UPGRADES at 2.
    cUnlockingManager* unlocks = Make({-1, 3, 2, 7, 0});
    SetLevel(3);
    unlocks->StartUpUnlockCheck();
    EXPECT_EQ(m_Unlocked, (std::vector<std::string>{"SHOP", "MISSIONS", "LIKESYSTEM_UPGRADES", "SPINNER"}));
}

TEST_F(UnlockingManagerTest, ALevelChangeUnlocksThatLevelsFeaturesLowerTypeFirst)
{
    cUnlockingManager* unlocks = Make({-1, 2, 4, 2, 0});
    SetLevel(1);
    // Announces SHOP and SPINNER, whose levels -1 and 0 lie below 1. They must not come up again
    // at level 2.
    unlocks->StartUpUnlockCheck();

    SetLevel(2);
    LevelChanged();
    EXPECT_EQ(m_Unlocked, (std::vector<std::string>{"MISSIONS", "BOOSTS"}));
    EXPECT_EQ(unlocks->NextUnlockForLevelUpScreen(), 1); // the lower type only
    cLocalization::SetLanguage("English");
    EXPECT_EQ(unlocks->GetUnlockMessage(),
              std::string(cLocalization::GetTranslation("UI/Chef/Unlocks/Missions")));
    // Makes sure the comparison above was between real translations and not two equal fallbacks
    // for a missing key.
    EXPECT_TRUE(cLocalization::HasTranslation("UI/Chef/Unlocks/Missions"));

    SetLevel(3);
    LevelChanged();
    EXPECT_TRUE(m_Unlocked.empty());
    // No feature has level 3, so the answer given for level 2 must be gone, not repeated.
    EXPECT_EQ(unlocks->NextUnlockForLevelUpScreen(), -1);
    EXPECT_EQ(unlocks->GetUnlockMessage(), "");
}

TEST_F(UnlockingManagerTest, FeaturesThereFromTheStartAreNeverAnnouncedAsALevelsUnlock)
{
    // MISSIONS has level 0, equal to the player's level when the event is raised, yet it belongs
    // to the start and is not offered as a new unlock.
    cUnlockingManager* unlocks = Make({-1, 0, 5, 5, 5});
    SetLevel(0);
    unlocks->StartUpUnlockCheck();
    LevelChanged();
    EXPECT_TRUE(m_Unlocked.empty());
    EXPECT_EQ(unlocks->NextUnlockForLevelUpScreen(), -1);
}

// Two level-ups behind one level-up popup (a merge finishing while the popup is up): the level
// passed without a popup of its own still unlocks its feature when the popup closes.
TEST_F(UnlockingManagerTest, ALevelPassedWithoutItsOwnPopupStillUnlocksItsFeatures)
{
    cUnlockingManager* unlocks = Make({2, 3, 9, 9, 9});
    SetLevel(1);
    unlocks->StartUpUnlockCheck();
    // Jumps from 1 to 3 with a single raise. Checking just for features at level 3 would miss SHOP
    // at 2.
    SetLevel(3);
    LevelChanged();
    EXPECT_EQ(m_Unlocked, (std::vector<std::string>{"SHOP", "MISSIONS"}));
    LevelChanged(); // a second raise on the same level unlocks nothing again
    EXPECT_TRUE(m_Unlocked.empty());
}

TEST_F(UnlockingManagerTest, WithoutAStartUpCheckTheLevelAtTheFirstFrameCounts)
{
    // Set before the first frame, so 2 becomes the starting level and SHOP counts as already
    // there.
    SetLevel(2);
    cUnlockingManager* unlocks = Make({2, 3, 9, 9, 9});
    World::Get().Frame(1.0f / 60.0f); // the first frame: Start
    (void)unlocks;
    LevelChanged(); // still level 2: its features were there when the game started
    EXPECT_TRUE(m_Unlocked.empty());
    SetLevel(3);
    LevelChanged();
    EXPECT_EQ(m_Unlocked, std::vector<std::string>{"MISSIONS"});
}

TEST_F(UnlockingManagerTest, TheManagerStopsListeningWhenDestroyed)
{
    cUnlockingManager* unlocks = Make({1, 9, 9, 9, 9});
    // Counted after Make, so the manager's own listener is included and the count must drop by
    // one.
    const std::size_t listeners = cEventManager::OnXPLevelChanged.Count();
    GameObject::Destroy(unlocks->GetGameObject());
    // Destroy is followed by a frame so that the removal has taken place before the checks.
    World::Get().Frame(1.0f / 60.0f);
    EXPECT_EQ(cEventManager::OnXPLevelChanged.Count(), listeners - 1);
    EXPECT_EQ(Main::UnlockManager, nullptr);
}
