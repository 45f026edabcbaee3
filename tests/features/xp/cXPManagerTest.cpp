/*
 * Tests how cXPManager turns added XP into levels, coins and level-up popups, and how its queries
 * read the saved level against the table. The fixture puts a player save, a currency manager, a
 * popup manager and the XP manager into one scene, then swaps the loaded table for a small one
 * with round numbers. Tests call AddXp and look at the save, the coin balance and two counters fed
 * by events. Others write unusual levels or tables directly to check the limits.
 */
#include "features/xp/cXPManager.h"
#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "features/cVIPPassManager.h"
#include "interface/pages/cPopupManager.h"
#include "tests/support/StaticState.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using ePopup = cPopupManager::ePopup;

// The XP is what it takes to leave the level, the coins are what reaching it pays. The slot
// defaults let most tests give just these two.
cXPLevel Level(int xp, double coins, int tables = 8, int merging = 6)
{
    cXPLevel level;
    level.m_XP = xp;
    level.m_Reward = cCurrencyTier(0, coins, false);
    level.m_EarningSlots = tables;
    level.m_MergingSlots = merging;
    return level;
}

class XPManagerTest : public ::testing::Test
{
protected:
    StaticState m_Statics;

    void SetUp() override
    {
        m_Scene = World::Get().CreateScene("Main");
        m_Scene->CreateObject("SaveDataManager")->AddComponent<cSaveDataComponent_Player>();
        m_Coins = m_Scene->CreateObject("CurrencyManager")->AddComponent<cCurrencyManager>();
        m_Popups = m_Scene->CreateObject("PopupManager")->AddComponent<cPopupManager>();
        m_XP = m_Scene->CreateObject("XPManager")->AddComponent<cXPManager>();
        // Four levels of 10 XP each, paying 100, 200 and 300 coins on reaching levels 1 to 3.
        m_XP->m_XPData.m_Levels = {Level(10, 0), Level(10, 100), Level(10, 200), Level(10, 300)};
        cPopupManager::OnPopupShown.Add(this, 0,
                                        [this]
                                        {
                                            // The event doesn't say which popup was shown, so the
                                            // listener asks whether it is the level-up one. Other
                                            // popups, such as WELCOME_BACK, are not counted.
                                            if (m_Popups->IsPopupShown(ePopup::LEVEL_UP))
                                            {
                                                ++m_iLevelUpPopups;
                                            }
                                        });
        cEventManager::OnXPChanged.Add(this, 0, [this] { ++m_iXPChanged; });
    }
    // The listeners above capture this fixture and sit in static events, so the reset comes before
    // the fixture goes away.
    void TearDown() override { StaticState::Reset(); }

    cSaveDataPlayer& Player() { return *Main::SaveDataPlayer(); }
    double Coins() const { return m_Coins->GetCurrency(cCurrencyManager::eCurrencies::COINS).m_Currency; }
    // The player closes the level-up popup.
    void CloseLevelUp() { m_Popups->HidePopup(ePopup::LEVEL_UP); }

    Scene* m_Scene = nullptr;
    cCurrencyManager* m_Coins = nullptr;
    cPopupManager* m_Popups = nullptr;
    cXPManager* m_XP = nullptr;
    int m_iLevelUpPopups = 0;
    int m_iXPChanged = 0;
};
} // namespace

TEST_F(XPManagerTest, LevelUpsPayTheirCoinsAndAskForTheLevelUpPopupOncePerLevel)
{
    m_XP->AddXp(6);
    EXPECT_EQ(Player().GetLevel(), 0);
    EXPECT_EQ(Player().GetXp(), 6);
    EXPECT_EQ(m_iLevelUpPopups, 0);
    // 6 of the 10 XP needed at level 0.
    EXPECT_FLOAT_EQ(m_XP->GetCurrentLevelProgress(), 0.6f);

    m_XP->AddXp(4); // exactly the threshold
    EXPECT_EQ(Player().GetLevel(), 1);
    EXPECT_EQ(Player().GetXp(), 0);
    EXPECT_DOUBLE_EQ(Coins(), 100.0);
    EXPECT_EQ(m_iLevelUpPopups, 1);
    // Closed between level-ups, since a popup that is still up makes the next one wait and the
    // counter would lag behind.
    CloseLevelUp();

    // One merge worth two thresholds: one level-up now, the surplus waits in the record.
    m_XP->AddXp(25);
    EXPECT_EQ(Player().GetLevel(), 2);
    EXPECT_EQ(Player().GetXp(), 15);
    EXPECT_DOUBLE_EQ(Coins(), 300.0);
    EXPECT_EQ(m_iLevelUpPopups, 2);
    CloseLevelUp();

    // The next merge brings the next level-up, the last level: its surplus is lost at the top.
    m_XP->AddXp(1);
    EXPECT_EQ(Player().GetLevel(), 3);
    EXPECT_EQ(Player().GetXp(), 0);
    EXPECT_DOUBLE_EQ(Coins(), 600.0);
    EXPECT_EQ(m_iLevelUpPopups, 3);
    CloseLevelUp();

    // At the last level XP is discarded: no level-up, reward or popup.
    m_XP->AddXp(50);
    EXPECT_EQ(Player().GetLevel(), 3);
    EXPECT_EQ(Player().GetXp(), 0);
    EXPECT_DOUBLE_EQ(Coins(), 600.0);
    EXPECT_EQ(m_iLevelUpPopups, 3);
    EXPECT_FLOAT_EQ(m_XP->GetCurrentLevelProgress(), 0.0f);
    // Five calls were made: 6, 4, 25, 1 and 50. The event is raised even for the last one, whose
    // XP was discarded.
    EXPECT_EQ(m_iXPChanged, 5); // every call
}

TEST_F(XPManagerTest, TheLevelUpPopupWaitsBehindAPopupAlreadyUp)
{
    // Occupies the screen first. The level itself still rises at once below; just the popup is
    // held back.
    ASSERT_TRUE(m_Popups->TryShowPopup(ePopup::WELCOME_BACK));
    m_XP->AddXp(10);
    EXPECT_EQ(Player().GetLevel(), 1);
    EXPECT_TRUE(m_Popups->IsPopupShown(ePopup::WELCOME_BACK)); // not pushed aside
    EXPECT_EQ(m_Popups->m_PopupQueue, std::deque<ePopup>{ePopup::LEVEL_UP});
    // Closing the first popup brings up the queued one, and only then does the counter go to 1.
    m_Popups->HidePopup(ePopup::WELCOME_BACK);
    EXPECT_TRUE(m_Popups->IsPopupShown(ePopup::LEVEL_UP));
    EXPECT_EQ(m_iLevelUpPopups, 1);
}

TEST_F(XPManagerTest, ALastLevelWithoutThresholdNeverLevelsUpAgain)
{
    // With a threshold of 0 on the last level, 0 XP would already be enough for a level-up. The
    // last level has to be recognised before XP is compared, or each call would pay the 100 coins
    // again.
    m_XP->m_XPData.m_Levels = {Level(10, 0), Level(0, 100)};
    // Written straight into the save, so no reward was paid for reaching level 1 and the coins
    // must stay at 0.
    Player().m_Level = 1;
    for (int i = 0; i < 3; ++i)
    {
        m_XP->AddXp(0);
    }
    EXPECT_EQ(Player().GetLevel(), 1);
    EXPECT_DOUBLE_EQ(Coins(), 0.0);
    EXPECT_EQ(m_iLevelUpPopups, 0);
}

TEST_F(XPManagerTest, QueriesReadTheSavedLevelHeldIntoTheTable)
{
    m_XP->m_XPData.m_Levels = {Level(10, 0, 1, 6), Level(20, 50, 2, 7), Level(40, 90, 12, 9)};
    auto* vip = m_Scene->CreateObject("VIPPassManager")->AddComponent<cVIPPassManager>();
    // Read from the manager, so the expected slot count below doesn't depend on the configured
    // number.
    const int extra = vip->GetExtraSlots();

    Player().m_Level = 1;
    Player().m_Xp = 5;
    // The highest level is the last index, so a table of three entries gives 2.
    EXPECT_EQ(m_XP->GetMaxXPLevel(), 2);
    EXPECT_EQ(m_XP->GetCurrentLevel(), 1);
    // 5 of the 20 XP needed at level 1.
    EXPECT_FLOAT_EQ(m_XP->GetCurrentLevelProgress(), 0.25f);
    EXPECT_EQ(m_XP->GetCurrentMergingSlots(false), 7);
    EXPECT_EQ(m_XP->GetCurrentMergingSlots(true), 7 + extra);
    // The table allows 2 at level 1, but the answer is also held to the tables present.
    EXPECT_EQ(m_XP->GetCurrentEarningSlots(), 0); // no tables in this scene

    // A save from a longer table: everything reads the last entry.
    Player().m_Level = 9;
    Player().m_Xp = 100;
    EXPECT_EQ(m_XP->GetCurrentLevel(), 2);
    EXPECT_EQ(m_XP->GetCurrentMergingSlots(false), 9);
    EXPECT_FLOAT_EQ(m_XP->GetCurrentLevelProgress(), 1.0f);
    // Adding XP also corrects the record: the level is saved as 2, and both the old 100 XP and the
    // new 5 are dropped, as this is the last level.
    m_XP->AddXp(5);
    EXPECT_EQ(Player().GetLevel(), 2);
    EXPECT_EQ(Player().GetXp(), 0);

    // A damaged save below 0 reads the first level.
    Player().m_Level = -3;
    EXPECT_EQ(m_XP->GetCurrentLevel(), 0);
    EXPECT_EQ(m_XP->GetCurrentMergingSlots(false), 6);
}

TEST_F(XPManagerTest, AnEmptyTableGivesNeutralAnswersAndLeavesTheSaveAlone)
{
    m_XP->m_XPData.m_Levels.clear();
    Player().m_Level = 4;
    Player().m_Xp = 7;
    // Has to exist before AddXp runs, in order to catch the message.
    Log::Capture capture;
    m_XP->AddXp(100);
    EXPECT_TRUE(capture.Contains("the XP table is empty"));
    EXPECT_EQ(Player().GetLevel(), 4);
    EXPECT_EQ(Player().GetXp(), 7);
    EXPECT_EQ(m_iLevelUpPopups, 0);
    EXPECT_EQ(m_XP->GetMaxXPLevel(), 0);
    // There is no entry to point to, so callers of GetLevelData must be ready for null.
    EXPECT_EQ(m_XP->GetLevelData(0), nullptr);
    // Without a table the merging slots come from a default-built level, so the expected number
    // follows that default if it changes.
    EXPECT_EQ(m_XP->GetCurrentMergingSlots(false), cXPLevel{}.m_MergingSlots);
    EXPECT_FLOAT_EQ(m_XP->GetCurrentLevelProgress(), 0.0f);
}

TEST_F(XPManagerTest, DebugGoToNextLevelGivesOneLevelUp)
{
    // Starts part of the way, at 3 of 10. Ending at 0 shows that the 3 XP count towards the
    // threshold; adding a full 10 would leave 3 over.
    Player().m_Xp = 3;
    m_XP->DebugGoToNextLevel();
    EXPECT_EQ(Player().GetLevel(), 1);
    EXPECT_EQ(Player().GetXp(), 0);
    EXPECT_EQ(m_iLevelUpPopups, 1);
}

TEST_F(XPManagerTest, TheShippedTableIsLoadedWhenTheManagerIsCreated)
{
    // A second manager is needed because the fixture overwrote the table of its own. The newer one
    // also takes over Main::XPManager.
    auto* fresh = m_Scene->CreateObject("XPManager2")->AddComponent<cXPManager>();
    // With fewer than two levels no level-up would be possible.
    ASSERT_GE(fresh->m_XPData.m_Levels.size(), 2u);
    EXPECT_TRUE(fresh->m_XPData.CheckValues(2).empty());
    EXPECT_EQ(Main::XPManager, fresh);
}
