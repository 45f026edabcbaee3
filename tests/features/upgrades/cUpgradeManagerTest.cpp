// The decor upgrade model on a small scene (the player record, the balances and the manager): the
// states and timers of a level, the owned levels and category effects, the progress towards the
// next level, the decor swap, and the purchase of a card.

#include "features/upgrades/cUpgradeManager.h"
#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "features/shop/cStoreUpgradeCard.h"
#include "features/upgrades/UpgradesScene.h"
#include "features/upgrades/cClock.h"
#include "features/upgrades/cUpgrade.h"
#include "features/upgrades/cUpgradeLevelData.h"
#include "tests/support/StaticState.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using eTypes = cUpgradeManager::eUpgradeTypes;
using eCategory = cUpgradeManager::eUpgradeCategory;
using eState = cUpgradeManager::eState;
using eUnlock = cUpgradeManager::eUnlockStates;
constexpr auto LIKES = cCurrencyManager::eCurrencies::LIKES;

// Builds one table entry with the values the tests share. Unless a test says otherwise the level
// is an EARNINGS level with effect 0.1. The unlock time of 600 is in seconds, while the video
// reduction of 1 takes 3600 seconds off, as the timed unlock test shows.
cUpgradeLevelData Level(int id, eTypes type, int level, double price,
                        eCategory category = eCategory::EARNINGS, float effect = 0.1f)
{
    cUpgradeLevelData data;
    data.m_ID = id;
    data.m_Type = type;
    data.m_Level = level;
    data.m_Price = cCurrencyTier(0, price, true);
    data.m_Category = category;
    data.m_Effect = effect;
    data.m_UnlockTime = 600;
    data.m_VideoTimeReduction = 1;
    return data;
}

class UpgradeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock stands still at a set time, so remaining times change only when a test calls
        // Clock::Advance and can be compared closely.
        Clock::Set(1'767'268'800.0);
        m_Scene = World::Get().CreateScene("Main");
        // Created inactive and switched on only after both components are added, so the record and
        // the balances are both in place when the object becomes active.
        GameObject* services = m_Scene->CreateObject("Services", false);
        services->AddComponent<cSaveDataComponent_Player>();
        m_Currencies = services->AddComponent<cCurrencyManager>();
        services->SetActive(true);
        // Stays inactive until Start has filled in the table, the upgrades and the decor holder; a
        // test must call Start before it uses the manager.
        m_Object = m_Scene->CreateObject("UpgradeManager", false);
        m_Manager = m_Object->AddComponent<cUpgradeManager>();
        // A short limit keeps the swap tests quick: their loops allow at least 10 s of frames,
        // well past these 2 s.
        m_Manager->m_fSwapTimeLimit = 2.0f;
        cEventManager::OnUpgradePlayUnlock.Add(this, 1, [this] { ++m_PlayUnlocks; });
    }
    void TearDown() override
    {
        // The listener captures this fixture, so it has to go before the fixture is destroyed; the
        // owner and the number must match those given to Add.
        cEventManager::OnUpgradePlayUnlock.Remove(this, 1);
        Clock::UseSystem();
    }

    // The manager with its table and one upgrade per type listed, each with pictures for its levels.
    void Start(std::vector<cUpgradeLevelData> levels, std::vector<eTypes> types)
    {
        // The table goes in first because the loop below asks it for each type's highest level.
        m_Manager->m_UpgradeData.m_LevelDatas = std::move(levels);
        for (eTypes type : types)
        {
            cUpgrade upgrade;
            upgrade.m_Type = type;
            cUpgradeObjects set;
            // Runs from 0 up to and including the highest level, so there is one picture more than
            // there are levels: a type with levels 1 and 2 gets Look0, Look1 and Look2, the first
            // for owning none.
            for (int look = 0; look <= m_Manager->m_UpgradeData.GetHighestLevel(static_cast<int>(type));
                 ++look)
            {
                cDecorPicture picture;
                cShopLayout::cScenery shape;
                shape.m_sName = "Look" + std::to_string(look);
                picture.m_Shapes.push_back(shape);
                set.m_ObjectTemplates.push_back(picture);
            }
            upgrade.m_Objects.push_back(set);
            m_Manager->m_Upgrades.push_back(upgrade);
        }
        m_Manager->m_UpgradesHolder = m_Scene->CreateObject("Decor");
        // Activation comes last, once the table, upgrades and holder are set; the frame after it
        // lets the manager run once before the test goes on.
        m_Object->SetActive(true);
        Frame();
    }

    void Frame(float seconds = 1.0f / 60.0f) { World::Get().Frame(seconds); }
    // Takes a position in the table, not an ID: in the timed unlock test At(1) is the level with
    // ID 40. It returns the live entry, so changes through it reach the manager, and a reference
    // kept from it does not survive replacing the table. Being static, it can be called from
    // lambdas that capture nothing.
    static cUpgradeLevelData& At(int index)
    {
        return *Main::UpgradeManager->m_UpgradeData.GetLevelData(index);
    }
    // Sets an exact balance whatever was there before: the whole current amount is copied, taken
    // away, and the new amount added.
    void SetLikes(double likes)
    {
        const cCurrencyTier now = m_Currencies->GetCurrency(LIKES);
        m_Currencies->RemoveCurrency(LIKES, now);
        m_Currencies->AddCurrency(LIKES, cCurrencyTier(0, likes, true));
    }

    // Each step's change, then the reached level asked twice (the second answer is the kept one).
    struct ReachedStep
    {
        const char* m_sWhat;
        std::function<void()> m_Change;
        // The expected position in the table, or -1 when the likes cannot buy any level that is
        // still for sale.
        int m_iReached;
    };
    void ExpectReachedTwiceAfterEach(const std::vector<ReachedStep>& steps)
    {
        for (const ReachedStep& step : steps)
        {
            step.m_Change();
            EXPECT_EQ(m_Manager->m_UpgradeData.GetUpgradeReachedIndex(), step.m_iReached) << step.m_sWhat;
            EXPECT_EQ(m_Manager->m_UpgradeData.GetUpgradeReachedIndex(), step.m_iReached)
                << step.m_sWhat << ", again";
        }
    }

    StaticState m_Statics;
    // The scene's objects are not deleted here; these pointers only refer to them.
    Scene* m_Scene = nullptr;
    GameObject* m_Object = nullptr;
    cUpgradeManager* m_Manager = nullptr;
    cCurrencyManager* m_Currencies = nullptr;
    int m_PlayUnlocks = 0;
};

TEST_F(UpgradeManagerTest, ProgressRunsBetweenThePricesAndEqualPricesCountAsFull)
{
    Start(
        {Level(0, eTypes::WINDOW, 1, 100), Level(1, eTypes::CLOCK, 1, 100), Level(2, eTypes::WALLS, 1, 300)},
        {eTypes::WINDOW, eTypes::CLOCK, eTypes::WALLS});
    struct Case
    {
        int owned; // entries before this index are UNLOCKED
        double likes;
        double progress;
    };
    // Progress is measured from the last owned price to the next one. With none owned, 25 of 100
    // likes give 0.25. With one owned, both prices are 100, so there is no distance to cover and
    // the result is 1 even with 0 likes. With two owned, 200 likes give (200 - 100) / (300 - 100)
    // = 0.5, and 50 likes fall below the start and are held at 0. With all three owned there is no
    // next level, which counts as full.
    for (const Case& c : {Case{0, 25, 0.25}, Case{0, 0, 0.0}, Case{1, 40, 1.0}, Case{1, 0, 1.0},
                          Case{2, 200, 0.5}, Case{2, 50, 0.0}, Case{3, 0, 1.0}})
    {
        SCOPED_TRACE(std::to_string(c.owned) + " owned, " + std::to_string(c.likes) + " likes");
        for (int i = 0; i < 3; ++i)
        {
            // Writes all three states on each pass, since the cases share one manager and none
            // should depend on what the case before it left behind.
            At(i).SetState(i < c.owned ? eState::UNLOCKED : eState::LOCKED);
        }
        SetLikes(c.likes);
        EXPECT_NEAR(m_Manager->m_UpgradeData.GetNextUpgradeProgress(), c.progress, 1e-9);
    }
}

// The first level the likes can buy follows the balance (across its tiers), the saved states and
// prices changed between two asks.
TEST_F(UpgradeManagerTest, TheReachedLevelFollowsTheLikesTheStatesAndThePrices)
{
    Start(
        {Level(0, eTypes::WINDOW, 1, 100), Level(1, eTypes::CLOCK, 1, 300), Level(2, eTypes::WALLS, 1, 5e6)},
        {eTypes::WINDOW, eTypes::CLOCK, eTypes::WALLS});
    struct Step
    {
        const char* m_sWhat;
        std::function<void()> m_Change;
        int m_iReached;
    };
    // The steps build on each other, so their order matters. The answer is the first level in
    // table order that is not owned and can be paid for, not the dearest: with 6M likes both the
    // second (400) and the third (5M) are within reach, and 1 is expected. Once the second is
    // owned the answer moves to 2, and at 4M likes it drops to -1 until the third price falls to
    // 2M.
    const std::vector<Step> steps = {
        {"50 likes", [this] { SetLikes(50); }, -1},
        {"100 likes", [this] { SetLikes(100); }, 0},
        {"first owned", [] { At(0).SetState(eState::UNLOCKED); }, -1},
        {"300 likes", [this] { SetLikes(300); }, 1},
        {"dearer second", [] { At(1).m_Price = cCurrencyTier(0, 400, true); }, -1},
        {"6M likes", [this] { SetLikes(6e6); }, 1},
        {"second owned", [] { At(1).SetState(eState::UNLOCKED); }, 2},
        {"4M likes", [this] { SetLikes(4e6); }, -1},
        {"cheaper third", [] { At(2).m_Price = cCurrencyTier(0, 2e6, true); }, 2},
        {"first locked again, 50 likes",
         [this]
         {
             // State and balance change before the next ask, so the answer has to take in both:
             // the first level is for sale again at 100, but 50 likes do not reach it.
             At(0).SetState(eState::LOCKED);
             SetLikes(50);
         },
         -1},
        {"150 likes", [this] { SetLikes(150); }, 0},
    };
    for (const Step& step : steps)
    {
        step.m_Change();
        EXPECT_EQ(m_Manager->m_UpgradeData.GetUpgradeReachedIndex(), step.m_iReached) << step.m_sWhat;
    }
}

// The answer is kept between asks while nothing it was read from changed: a renumbered entry, the
// record's items replaced (a load), a price tier and a whole new table are each seen.
TEST_F(UpgradeManagerTest, TheKeptReachedLevelFollowsIdsTheRecordsItemsAndANewTable)
{
    Start(
        {Level(0, eTypes::WINDOW, 1, 100), Level(1, eTypes::CLOCK, 1, 300), Level(2, eTypes::WALLS, 1, 500)},
        {eTypes::WINDOW, eTypes::CLOCK, eTypes::WALLS});
    At(0).SetState(eState::UNLOCKED);
    SetLikes(350);
    // The first level is owned and there are 350 likes, so the second (300) is the answer until a
    // step changes that. Saved state is looked up by ID: with ID 0 the second level reads the
    // first one's item, counts as owned, and the third at 500 is too dear, giving -1. The last
    // step expects 0, the position in the new table, although the level's ID is 3.
    ExpectReachedTwiceAfterEach({
        {"nothing changed", [] {}, 1},
        {"second renumbered onto the owned item", [] { At(1).m_ID = 0; }, -1},
        {"numbered back", [] { At(1).m_ID = 1; }, 1},
        {"items loaded anew",
         []
         {
             // Edits a copy and assigns the whole list back, so the change arrives by replacing
             // the items rather than through a level's SetState. Item 1 belongs to the level with
             // ID 1.
             List<cSaveDataPlayer::cUpgradeItem> items = Main::SaveDataPlayer()->m_UpgradeItems;
             items[1].m_State = static_cast<std::int32_t>(eState::UNLOCKED);
             Main::SaveDataPlayer()->m_UpgradeItems = items;
         },
         -1},
        {"second price a tier up", [] { At(2).m_Price = cCurrencyTier(1, 0.2, true); }, 2},
        {"a new table",
         []
         {
             // ID 3 has an item that no earlier step touched, so the new level is still locked and
             // its price of 10 is within the 350 likes.
             cUpgradeData table;
             table.m_LevelDatas = {Level(3, eTypes::WINDOW, 1, 10)};
             Main::UpgradeManager->m_UpgradeData = table;
         },
         0},
    });
}

// The kept answer is checked against the levels up to it only: a level after it may change
// unseen, and is read again by the next pass, whatever it was when the answer was first kept.
TEST_F(UpgradeManagerTest, ALevelAfterTheKeptReachedLevelCountsOnceAPassReadsIt)
{
    Start({Level(0, eTypes::WINDOW, 1, 100), Level(1, eTypes::CLOCK, 1, 300)},
          {eTypes::WINDOW, eTypes::CLOCK});
    SetLikes(150);
    // Making the second level cheap leaves the answer at 0, because the first still comes earlier
    // and is affordable at 150 likes. At 50 likes the first (100) is out of reach, and the answer
    // 1 shows that the second's new price of 10 was read and not the 300 from the start. Raising
    // it again then gives -1, since the second level is now the kept answer itself and so is
    // checked.
    ExpectReachedTwiceAfterEach({
        {"150 likes", [] {}, 0},
        {"second made cheap", [] { At(1).m_Price = cCurrencyTier(0, 10, true); }, 0},
        {"50 likes", [this] { SetLikes(50); }, 1},
        {"second dear again", [] { At(1).m_Price = cCurrencyTier(0, 300, true); }, -1},
        {"first made cheap", [] { At(0).m_Price = cCurrencyTier(0, 20, true); }, 0},
    });
}

TEST_F(UpgradeManagerTest, OwnedLevelsCountInOrderAndOnlyTheLargestEffectPerCategoryCounts)
{
    Start({Level(0, eTypes::WINDOW, 1, 10, eCategory::EARNINGS, 0.05f),
           Level(1, eTypes::WALLS, 1, 20, eCategory::EARNINGS, 0.2f),
           Level(2, eTypes::WINDOW, 2, 30, eCategory::EARNINGS, 0.1f),
           Level(3, eTypes::CLOCK, 1, 40, eCategory::TAPPING, 0.25f)},
          {eTypes::WINDOW, eTypes::WALLS, eTypes::CLOCK});
    const cUpgrade& window = *m_Manager->GetUpgrade(eTypes::WINDOW);
    // Level 2 owned while level 1 is still unlocking: nothing is owned.
    At(0).SetState(eState::UNLOCKING);
    // Levels count from 1 upwards without gaps, so an owned level 2 adds nothing until level 1 is
    // owned too; the same state gives level 2 a few lines on.
    At(2).SetState(eState::UNLOCKED);
    EXPECT_EQ(window.GetLevel(), 0);
    At(0).SetState(eState::UNLOCKED);
    At(1).SetState(eState::UNLOCKED);
    EXPECT_EQ(window.GetLevel(), 2);
    EXPECT_FALSE(window.CanUpgrade());
    // The states were set directly on the levels, so the manager is refreshed before its effects
    // and the shown decor are read.
    m_Manager->Refresh();
    // The owned earnings effects are 0.05, 0.2 and 0.1; the result is the largest, not their sum
    // of 0.35. The clock's 0.25 for TAPPING stays out because that level is still locked.
    EXPECT_FLOAT_EQ(m_Manager->GetCategoryEffect(eCategory::EARNINGS), 0.2f);
    EXPECT_EQ(m_Manager->GetCategoryEffectCount(eCategory::EARNINGS), 3);
    EXPECT_FLOAT_EQ(m_Manager->GetCategoryEffect(eCategory::TAPPING), 0.0f);
    EXPECT_FLOAT_EQ(m_Manager->GetCategoryEffect(static_cast<eCategory>(7)), 0.0f);
    EXPECT_EQ(m_Manager->GetUpgradeLevel(eTypes::WALLS), 1);
    // JUKEBOX was not passed to Start, so the manager has no such upgrade; -1 tells that apart
    // from 0, an upgrade with no level owned.
    EXPECT_EQ(m_Manager->GetUpgradeLevel(eTypes::JUKEBOX), -1);
    // The decor shows the owned look of every type.
    ASSERT_NE(window.ShownObject(), nullptr);
    EXPECT_EQ(window.ShownObject()->Name(), "Decor5_0_2");
}

TEST_F(UpgradeManagerTest, TheTimedUnlockRunsOnTheSavedStampAndTheVideoAndGemsShortenIt)
{
    Start({Level(0, eTypes::WINDOW, 1, 10), Level(40, eTypes::CLOCK, 1, 10)},
          {eTypes::WINDOW, eTypes::CLOCK});
    cUpgradeLevelData& level = At(0);
    EXPECT_EQ(level.GetState(), eState::LOCKED);
    level.SetState(eState::UNLOCKING);
    EXPECT_NEAR(level.GetTimeRemaining(), 600.0, 1e-3);
    Clock::Advance(30.0);
    EXPECT_NEAR(level.GetTimeRemaining(), 570.0, 1e-3);
    // The remaining time is not held at zero: 570 - 3600 leaves -3030 seconds, which simply means
    // the unlock is due.
    level.VideoWatched();
    EXPECT_NEAR(level.GetTimeRemaining(), 570.0 - 3600.0, 1e-3);
    // Entering UNLOCKING again starts a fresh 600 seconds and drops the video's reduction. Moving
    // the clock back by 100 then lengthens the wait to 700, as the elapsed time may be negative.
    level.SetState(eState::UNLOCKING);
    Clock::Advance(-100.0); // the clock moved back
    EXPECT_NEAR(level.GetTimeRemaining(), 700.0, 1e-3);
    level.Purchased();
    EXPECT_NEAR(level.GetTimeRemaining(), 0.0, 1e-3);

    // An id outside the record's 32 items has no saved state.
    cUpgradeLevelData& outside = At(1);
    // Far more than the price of 10, so the refusal from CanUnlock below cannot come from a lack
    // of likes.
    SetLikes(1000);
    outside.SetState(eState::UNLOCKED);
    EXPECT_EQ(outside.GetState(), eState::LOCKED);
    EXPECT_EQ(outside.GetTimeRemaining(), cUpgradeLevelData::NO_ITEM_TIME_REMAINING);
    EXPECT_FALSE(outside.CanUnlock());
    // Running out of time does not change a level's state by itself, and no frame has passed since
    // Purchased. The write to the level outside the record has not touched this one either.
    EXPECT_TRUE(level.GetState() == eState::UNLOCKING);
}

TEST_F(UpgradeManagerTest, ASwapRefusesASecondOneAndEndsByItselfWhenItsPropsNeverReport)
{
    Start({Level(0, eTypes::JUKEBOX, 1, 10), Level(1, eTypes::STOOLS, 1, 10),
           Level(2, eTypes::COUNTERS, 1, 10)},
          {eTypes::JUKEBOX, eTypes::STOOLS, eTypes::COUNTERS});
    At(0).SetState(eState::UNLOCKED);
    m_Manager->PlayUnlock(eTypes::JUKEBOX);
    EXPECT_EQ(m_Manager->m_UnlockState, eUnlock::UPGRADE_EXIT);
    EXPECT_EQ(m_PlayUnlocks, 1);
    // The jukebox effect already counts as soon as its swap begins, unlike that of the counters
    // further down.
    EXPECT_FLOAT_EQ(m_Manager->GetCategoryEffect(eCategory::EARNINGS), 0.1f);
    // Refused while the jukebox swap runs: no second event is raised and the upgrade being swapped
    // stays the same.
    m_Manager->PlayUnlock(eTypes::COUNTERS);
    EXPECT_EQ(m_PlayUnlocks, 1);
    EXPECT_EQ(m_Manager->m_UnlockingUpgrade, eTypes::JUKEBOX);
    // The count bounds the wait at 200 * 0.05 = 10 s of game time, so a swap that never ends fails
    // the check below instead of hanging the test.
    for (int i = 0; i < 200 && m_Manager->IsBusy(); ++i)
    {
        Frame(0.05f);
    }
    EXPECT_FALSE(m_Manager->IsBusy());

    // Stools with fewer than 4 tables: the decor changes without a swap state.
    m_Manager->PlayUnlock(eTypes::STOOLS);
    EXPECT_EQ(m_Manager->m_UnlockState, eUnlock::IDLE);
    EXPECT_EQ(m_PlayUnlocks, 2);

    // Counters shrink first; their effect counts once the shrink has ended.
    At(2).SetState(eState::UNLOCKED);
    // The counters are the last type passed to Start, hence back(). The level was set to owned
    // directly, so the upgrade and the effects are brought up to date by hand before the swap
    // starts.
    m_Manager->m_Upgrades.back().Refresh(false);
    m_Manager->CalculateCategoryEffects();
    m_Manager->PlayUnlock(eTypes::COUNTERS);
    EXPECT_EQ(m_Manager->m_UnlockState, eUnlock::OBJECTS_SCALE_DOWN);
    for (int i = 0; i < 400 && m_Manager->IsBusy(); ++i)
    {
        Frame(0.05f);
    }
    EXPECT_FALSE(m_Manager->IsBusy());
}

TEST_F(UpgradeManagerTest, ACardTakesThePriceAtTheMomentOfPurchaseAndSellsItsLevelOnce)
{
    Start({Level(0, eTypes::WINDOW, 1, 100), Level(1, eTypes::CLOCK, 1, 200)},
          {eTypes::WINDOW, eTypes::CLOCK});
    GameObject* object = m_Scene->CreateObject("Card");
    auto* card = object->AddComponent<cStoreUpgradeCard>();
    // The card is wired by hand to a live table entry, so the table must not be replaced or
    // resized while the card is in use.
    card->m_Upgrade = &At(0);
    card->m_nID = 0;

    // One like short of the price of 100: the press must neither change the level nor take any
    // likes.
    SetLikes(99);
    card->OnButtonPress();
    EXPECT_EQ(At(0).GetState(), eState::LOCKED);
    EXPECT_NEAR(m_Currencies->GetCurrency(LIKES).m_Currency, 99.0, 1e-9);

    SetLikes(250);
    card->OnButtonPress();
    EXPECT_EQ(At(0).GetState(), eState::UNLOCKING);
    EXPECT_FALSE(card->GetIsPurchasable());
    // The 150 likes left would pay the price again, so the unchanged balance shows that the
    // level's state stops a second sale, not a lack of likes.
    card->OnButtonPress();
    EXPECT_NEAR(m_Currencies->GetCurrency(LIKES).m_Currency, 150.0, 1e-9);
}

TEST(DecorClockTest, TheHandsFollowTheTimeOfDay)
{
    struct Case
    {
        int hour, minute;
        float hourAngle, minuteAngle;
    };
    // The hour hand turns -30 degrees an hour and -0.5 a minute, the minute hand -6 a minute.
    // 12:30 gives -(360 + 15) = -375 and -180; 23:59 gives -(690 + 29.5) = -719.5 and -354. The
    // hour angle is not wrapped after a full turn.
    for (const Case& c :
         {Case{12, 30, -375.0f, -180.0f}, Case{0, 0, 0.0f, 0.0f}, Case{23, 59, -719.5f, -354.0f}})
    {
        GameObject object("Clock", nullptr);
        GameObject* hour = object.CreateChild("Hour");
        GameObject* minute = object.CreateChild("Minute");
        // A tilt on another axis, checked at the end: setting the time may change only the y
        // angle.
        hour->GetTransform().m_LocalEulerAngles.x = 10.0f;
        cClock clock;
        clock.m_Hour = hour;
        clock.m_Minute = minute;
        clock.m_fCurrentHour = 1.0f; // something else than the first time's angles
        clock.SetTime(c.hour, c.minute);
        EXPECT_FLOAT_EQ(hour->GetTransform().m_LocalEulerAngles.y, c.hourAngle);
        EXPECT_FLOAT_EQ(minute->GetTransform().m_LocalEulerAngles.y, c.minuteAngle);
        EXPECT_FLOAT_EQ(hour->GetTransform().m_LocalEulerAngles.x, 10.0f);
    }
}

TEST(UpgradesFileTest, TheGameDataPassesItsChecks)
{
    std::vector<std::string> problems;
    // Each failed check adds a message to the list, so an empty list means the data passed; on
    // failure the first message is printed.
    ValidateUpgradeData(problems);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}
} // namespace
