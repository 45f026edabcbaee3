// The level-up popup and the feature banner from their page files, over a fixture XP table and
// unlock levels: the level number, the reward and unlock items, the close flow (clip, banner,
// OnXPLevelChanged), and a level-up popup interrupted by the reward popup doing its work once.

#include "ScreenSceneTest.h"

#include "core/cEventManager.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataAchievements.h"
#include "core/savedata/cSaveDataComponent_Achievements.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/xp/cUnlockingManager.h"
#include "features/xp/cXPManager.h"
#include "floor/tables/cEarningSlotManager.h"
#include "interface/audio/cAudioManager.h"
#include "interface/screens/cBannerScreen.h"
#include "interface/screens/cLevelUpScreen.h"
#include "interface/screens/cLevelUpScreenRewardItem.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"
#include "services/analytics/cAnalyticsManager.h"

namespace
{
using ePage = cPage::ePage;
using ePopup = cPopupManager::ePopup;
using eUnlockType = cUnlockingManager::eUnlockType;
constexpr ePage LEVEL_UP = ePage::LEVEL_UP_POPUP_SCREEN;

// Levels 0..3: merge slots 6, 8, 8, 10; tables 2, 2, 4, 4; coins 100 x level.
std::vector<cXPLevel> Levels()
{
    std::vector<cXPLevel> levels(4);
    const int merging[] = {6, 8, 8, 10};
    const int tables[] = {2, 2, 4, 4};
    for (int i = 0; i < 4; ++i)
    {
        cXPLevel& level = levels[static_cast<std::size_t>(i)];
        level.m_XP = 10;
        level.m_MergingSlots = merging[i];
        level.m_EarningSlots = tables[i];
        level.m_Reward = cCurrencyTier(0, 100.0 * i, true);
    }
    return levels;
}

class LevelUpScreenTest : public ScreenSceneTest
{
protected:
    void SetUp() override
    {
        ScreenSceneTest::SetUp();
        cEventManager::Reset();
        cUnlockingManager::OnUnlock.Clear();
        cAnalyticsManager::SetCurrent(&m_Analytics);
        cEventManager::OnXPLevelChanged.Add(this, 1, [this] { ++m_LevelChanges; });

        GameObject* services = m_Scene->CreateObject("Services", false);
        services->AddComponent<cSaveDataComponent_Player>();
        services->AddComponent<cSaveDataComponent_Achievements>();
        services->AddComponent<cCurrencyManager>();
        auto* audio = services->AddComponent<cAudioManager>();
        audio->m_AutoAttachToAudioListener = false;
        m_XP = services->AddComponent<cXPManager>();
        m_XP->m_XPData.m_Levels = Levels();
        m_Unlocks = services->AddComponent<cUnlockingManager>();
        // Shop at 2, missions at 3, likes upgrades at 1, boosts and wheel from the start.
        m_Unlocks->m_UnlockLevels = {2, 3, 1, -1, -1};
        services->SetActive(true);
        Frames(1);
        m_Tables.m_Slots.resize(8, nullptr); // eight tables in the shop
        Main::EarningSlotManager = &m_Tables;

        MakeScreens({ePage::BANNER_SCREEN, LEVEL_UP, ePage::PURCHASE_SUCCESSFUL_POPUP_SCREEN});
        m_Screen = Script<cLevelUpScreen>(LEVEL_UP);
        m_Banner = Script<cBannerScreen>(ePage::BANNER_SCREEN);
        ASSERT_NE(m_Screen, nullptr);
        ASSERT_NE(m_Banner, nullptr);
    }
    void TearDown() override
    {
        ScreenSceneTest::TearDown();
        cAnalyticsManager::SetCurrent(nullptr);
        cUnlockingManager::OnUnlock.Clear();
        cEventManager::Reset();
    }

    void ShowForLevel(int level)
    {
        Main::SaveDataPlayer()->m_Level = level;
        ASSERT_TRUE(m_Popups->TryShowPopup(ePopup::LEVEL_UP, true, false));
        Settle();
    }
    // The exit button's close, with the game manager's hook of the out-transition start.
    void Close()
    {
        m_Popups->HidePopup(ePopup::LEVEL_UP, true);
        m_Screen->OnTransitionOutStarted();
        Settle();
    }

    bool Active(std::string_view part) const { return PartActive(LEVEL_UP, part); }
    std::string TextOf(std::string_view part) const
    {
        GameObject* object = Part(LEVEL_UP, part);
        return object != nullptr ? object->GetComponentInChildren<Text>(true)->GetText() : "<missing>";
    }
    std::string RewardTextOf(std::string_view item) const
    {
        GameObject* object = Part(LEVEL_UP, item);
        GameObject* text = object != nullptr ? object->FindChild("RewardText") : nullptr;
        return text != nullptr ? text->GetComponent<Text>()->GetText() : "<missing>";
    }

    cAnalyticsManager m_Analytics;
    cEarningSlotManager m_Tables;
    cXPManager* m_XP = nullptr;
    cUnlockingManager* m_Unlocks = nullptr;
    cLevelUpScreen* m_Screen = nullptr;
    cBannerScreen* m_Banner = nullptr;
    int m_LevelChanges = 0;
};

TEST_F(LevelUpScreenTest, TheLevelNumberTurnsFromTheLevelLeftToTheLevelReached)
{
    ShowForLevel(2);
    EXPECT_EQ(Main::LevelUpScreen, m_Screen);
    ASSERT_NE(m_Screen->m_LevelUpAnim, nullptr);
    EXPECT_EQ(m_Screen->m_LevelUpAnim->ClipCount(), 2u);
    // The page's animation event turns "2" into "3" a moment after it shows.
    for (int i = 0; i < 300 && m_Screen->m_CurrentLevelText->GetText() == "2"; ++i)
    {
        Frames(1);
    }
    EXPECT_EQ(m_Screen->m_CurrentLevelText->GetText(), "3");
}

// Every showing reaches the new level's number at full badge size, the second one too: the closing
// clip of the first showing may still be running when the page hides.
TEST_F(LevelUpScreenTest, EachShowingEndsOnTheLevelReachedAtFullSize)
{
    GameObject* badge = Part(LEVEL_UP, "LevelBadge");
    ASSERT_NE(badge, nullptr);
    for (int level : {1, 2, 3})
    {
        SCOPED_TRACE(level);
        ShowForLevel(level);
        const std::string reached = std::to_string(level + 1);
        for (int i = 0; i < 300 && (m_Screen->m_CurrentLevelText->GetText() != reached ||
                                    m_Screen->m_LevelUpAnim->IsPlaying());
             ++i)
        {
            Frames(1);
        }
        EXPECT_EQ(m_Screen->m_CurrentLevelText->GetText(), reached);
        EXPECT_FLOAT_EQ(badge->GetTransform().m_LocalScale.x, 1.0f);
        Close();
    }
}

TEST_F(LevelUpScreenTest, TheRewardItemsShowWhatTheLevelAddsToThePreviousOne)
{
    ShowForLevel(2); // slots 8 -> 8, tables 2 -> 4, 200 coins
    EXPECT_FALSE(Active("RewardItem_PLATES"));
    EXPECT_TRUE(Active("RewardItem_BOOTHS"));
    EXPECT_EQ(RewardTextOf("RewardItem_BOOTHS"), "+2");
    EXPECT_TRUE(Active("RewardItem_COINS"));
    EXPECT_EQ(RewardTextOf("RewardItem_COINS"), "+" + cCurrencyTier(0, 200.0, true).GenerateText(true));
    Close();

    ShowForLevel(3); // slots 8 -> 10, tables 4 -> 4
    EXPECT_TRUE(Active("RewardItem_PLATES"));
    EXPECT_EQ(RewardTextOf("RewardItem_PLATES"), "+2");
    EXPECT_FALSE(Active("RewardItem_BOOTHS"));
}

// The shown rows fill the page's row places from the top: no blank row where an item is hidden.
TEST_F(LevelUpScreenTest, TheShownRowsFollowOneAnotherWithoutGaps)
{
    const auto y = [this](const char* item)
    { return Part(LEVEL_UP, item)->GetComponent<RectTransform>()->m_AnchoredPosition.y; };
    const float coins = y("RewardItem_COINS");
    const float plates = y("RewardItem_PLATES");
    const float booths = y("RewardItem_BOOTHS");
    ShowForLevel(2); // coins, no slots, tables, the shop
    ASSERT_FALSE(Active("RewardItem_PLATES"));
    EXPECT_FLOAT_EQ(y("RewardItem_COINS"), coins);
    EXPECT_FLOAT_EQ(y("RewardItem_BOOTHS"), plates);
    EXPECT_FLOAT_EQ(y("UnlockItems"), booths);
    Close();

    ShowForLevel(3); // coins, slots, missions: the rows go back to their own places
    EXPECT_FLOAT_EQ(y("RewardItem_PLATES"), plates);
    EXPECT_FLOAT_EQ(y("UnlockItems"), booths);
}

TEST_F(LevelUpScreenTest, TablesBeyondTheShopsTablesAreNotCounted)
{
    m_Tables.m_Slots.resize(3, nullptr); // level 2 opens 4, the shop has 3
    ShowForLevel(2);
    EXPECT_EQ(RewardTextOf("RewardItem_BOOTHS"), "+1");
}

TEST_F(LevelUpScreenTest, ALevelBeyondTheTableHidesEveryItem)
{
    ShowForLevel(7);
    for (const char* item : {"RewardItem_COINS", "RewardItem_PLATES", "RewardItem_BOOTHS", "UnlockItems"})
    {
        EXPECT_FALSE(Active(item)) << item;
    }
}

TEST_F(LevelUpScreenTest, AFeatureLevelShowsItsUnlockAndTheBannerFollowsTheClose)
{
    ShowForLevel(2); // the shop
    EXPECT_TRUE(Active("UnlockItems"));
    EXPECT_TRUE(Active("HolderStore"));
    EXPECT_FALSE(Active("HolderMissions"));
    EXPECT_EQ(m_Screen->m_UnlockBannerStyleOnClose, static_cast<int>(eUnlockType::SHOP));
    bool quickBuyLocked = false;
    m_Banner->m_DisableQuickBuyButton = [&](bool disabled) { quickBuyLocked = disabled; };

    EXPECT_EQ(m_LevelChanges, 0);
    Close();
    EXPECT_EQ(m_LevelChanges, 1);
    EXPECT_TRUE(m_UI->TryGetPage(ePage::BANNER_SCREEN)->IsPageActive());
    EXPECT_TRUE(PartActive(ePage::BANNER_SCREEN, "StoreHolder"));
    EXPECT_FALSE(PartActive(ePage::BANNER_SCREEN, "MissionHolder"));
    EXPECT_EQ(m_Banner->m_ActiveBadge, Part(ePage::BANNER_SCREEN, "StoreBadge"));
    EXPECT_TRUE(quickBuyLocked);
    // The pending feature stays for the main view's unlock routine.
    EXPECT_EQ(m_Screen->m_UnlockBannerStyleOnClose, static_cast<int>(eUnlockType::SHOP));

    m_Banner->OnTapToContinue();
    Settle();
    EXPECT_FALSE(m_UI->TryGetPage(ePage::BANNER_SCREEN)->IsPageActive());
    EXPECT_FALSE(PartActive(ePage::BANNER_SCREEN, "StoreBadge"));
}

TEST_F(LevelUpScreenTest, ALevelThatUnlocksNothingShowsNoUnlockAndNoBanner)
{
    Main::SaveDataPlayer()->m_Level = 1;
    m_Unlocks->m_UnlockLevels = {2, 3, 2, -1, -1};
    ShowForLevel(1);
    EXPECT_FALSE(Active("UnlockItems"));
    EXPECT_EQ(m_Screen->m_UnlockBannerStyleOnClose, -1);
    Close();
    EXPECT_FALSE(m_UI->TryGetPage(ePage::BANNER_SCREEN)->IsPageActive());
}

TEST_F(LevelUpScreenTest, TheLikesUpgradesShowTheirUnlockButNoBanner)
{
    ShowForLevel(1);
    EXPECT_TRUE(Active("HolderUpgrades"));
    EXPECT_EQ(m_Screen->m_UnlockBannerStyleOnClose, static_cast<int>(eUnlockType::LIKESYSTEM_UPGRADES));
    Close();
    EXPECT_FALSE(m_UI->TryGetPage(ePage::BANNER_SCREEN)->IsPageActive());
    EXPECT_EQ(m_Banner->m_ActiveBadge, nullptr);
}

TEST_F(LevelUpScreenTest, ReachingTheTenthLevelCompletesItsAchievement)
{
    m_XP->m_XPData.m_Levels.resize(12);
    ShowForLevel(9);
    EXPECT_EQ(Main::SaveDataAchievements()->GetProgress(0), 100.0f);
}

TEST_F(LevelUpScreenTest, TheShowingIsReportedToAnalyticsWithTheLevelsReward)
{
    Log::Capture log;
    ShowForLevel(2);
    EXPECT_EQ(log.Count("cAnalyticsManager.LevelUpEvent"), 1);
    EXPECT_TRUE(log.Contains("cAnalyticsManager.CustomResourceEvent Reward LevelUp 1"));
}

// The reward popup takes priority over the level-up popup, which comes back when it closes: the
// popup is set up, reported and heard once, and its close work (clip, banner) waits for the real
// close.
TEST_F(LevelUpScreenTest, InterruptedByTheRewardPopupItReportsOnceAndClosesOnce)
{
    Log::Capture log;
    ShowForLevel(2);
    Main::PurchaseSuccessfulScreen->ShowGems(5);
    m_Screen->OnTransitionOutStarted(); // the game manager's hook of the page starting to hide
    Settle();
    EXPECT_EQ(StateOfPage(LEVEL_UP), "HIDDEN");
    EXPECT_FALSE(m_UI->TryGetPage(ePage::BANNER_SCREEN)->IsPageActive());
    EXPECT_EQ(m_Screen->m_UnlockBannerStyleOnClose, static_cast<int>(eUnlockType::SHOP));
    EXPECT_EQ(m_LevelChanges, 0); // hidden behind the reward popup is not closed

    m_Popups->HidePopup(ePopup::PURCHASE_SUCCESSFUL, true);
    Settle();
    ASSERT_TRUE(m_Popups->IsPopupShown(ePopup::LEVEL_UP));
    EXPECT_EQ(m_Screen->m_UnlockBannerStyleOnClose, static_cast<int>(eUnlockType::SHOP));
    EXPECT_EQ(log.Count("cAnalyticsManager.LevelUpEvent"), 1);

    Close();
    EXPECT_TRUE(m_UI->TryGetPage(ePage::BANNER_SCREEN)->IsPageActive());
    EXPECT_EQ(m_LevelChanges, 1);
}

// Dropped from the stack (the reward popup closed while the level-up page was still leaving): the
// out-transition's end is the close, so the banner still follows.
TEST_F(LevelUpScreenTest, ADroppedLevelUpPopupStillShowsItsBanner)
{
    ShowForLevel(2);
    Main::PurchaseSuccessfulScreen->ShowGems(5);
    m_Screen->OnTransitionOutStarted();
    ASSERT_EQ(StateOfPage(LEVEL_UP), "LEAVING");
    m_Popups->HidePopup(ePopup::PURCHASE_SUCCESSFUL, true);
    Settle();
    EXPECT_FALSE(m_Popups->IsPopupShown(ePopup::LEVEL_UP));
    EXPECT_TRUE(m_UI->TryGetPage(ePage::BANNER_SCREEN)->IsPageActive());
    EXPECT_EQ(m_LevelChanges, 1);
}

TEST_F(LevelUpScreenTest, EachAnnouncedFeatureShowsItsOwnHolder)
{
    const std::vector<std::pair<eUnlockType, const char*>> cases = {
        {eUnlockType::SHOP, "StoreHolder"},
        {eUnlockType::MISSIONS, "MissionHolder"},
        {eUnlockType::BOOSTS, "BoostHolder"},
        {eUnlockType::SPINNER, "SpinnerHolder"},
    };
    for (const auto& [type, holder] : cases)
    {
        SCOPED_TRACE(holder);
        m_Banner->Show(static_cast<int>(type));
        for (const auto& [other, otherHolder] : cases)
        {
            EXPECT_EQ(PartActive(ePage::BANNER_SCREEN, otherHolder), other == type) << otherHolder;
        }
        EXPECT_NE(m_Banner->m_ActiveBadge, nullptr);
        m_Banner->OnTapToContinue();
        Settle();
        EXPECT_FALSE(m_Banner->m_ActiveBadge->ActiveSelf());
    }
}
} // namespace
