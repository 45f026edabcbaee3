// The tutorial on the real game (a fresh save, the tutorial on): the gates each tutorial sets on the
// board, the quick-buy button and the customers as it starts and as it finishes, the quick-buy rule
// of MERGING, the idle hints and their cut-off, and the decor-upgrade tutorial that a later level
// change starts once the wake-up check has passed.

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/cGameplayConfiguration.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "features/tutorial/cFTUEManager.h"
#include "features/tutorial/cFTUEScreen.h"
#include "features/upgrades/cUpgradeManager.h"
#include "features/xp/cUnlockingManager.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/customers/cCharacterManager.h"
#include "floor/requests/cCakeRequestManager.h"
#include "interface/screens/cTitleScreen.h"
#include "interface/screens/cTopBarScreen.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{
using eType = cFTUEManager::eType;
using eContinue = cFTUEManager::eContinueType;
using eButton = cFTUEManager::eFTUEButton;
using eIdle = cFTUEManager::eIdleFingerType;

// The switches the tutorial gates: true is "on" (allowed) for each.
struct Gates
{
    bool m_bQuickBuy = true;
    bool m_bSpawning = true;
    bool m_bDragging = true;
    bool m_bDropping = true;
    bool m_bBin = true;

    bool operator==(const Gates&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Gates& g)
{
    return out << "{quickBuy " << g.m_bQuickBuy << ", spawning " << g.m_bSpawning << ", dragging "
               << g.m_bDragging << ", dropping " << g.m_bDropping << ", bin " << g.m_bBin << "}";
}

class TutorialGameTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Options.m_Seed = 1;
        ASSERT_TRUE(StartSession());
        ASSERT_NE(Main::FTUEManager, nullptr);
        // The new save's welcome starts once the title page has shown; the tests take the manager
        // from there.
        ASSERT_TRUE(RunUntil([] { return Main::FTUEManager->IsTutorialActive(eType::FIRST_BOOT); }));
        Tutorial().FinishTutorial();
        Tutorial().m_NextTutorialToActivate = cFTUEManager::NO_TUTORIAL;
        Tutorial().m_fActivationDelayTimer = 0.0f;
        Tutorial().m_bCheckOnAwake = false;
    }

    static cFTUEManager& Tutorial() { return *Main::FTUEManager; }
    static cSaveDataPlayer& Record() { return *Main::SaveDataPlayer(); }
    static void Complete(eType type) { Record().SetTutorialCompleted(static_cast<std::int32_t>(type)); }
    static void Reopen(eType type) { Record().m_bTutorialCompleted[static_cast<std::size_t>(type)] = false; }

    static void SetGates(const Gates& g)
    {
        Main::TitleScreen->DisableQuickBuyButton(!g.m_bQuickBuy);
        Main::CharacterManager->SetCanSpawnCustomers(g.m_bSpawning);
        Main::MergeItemsManager->DisableDraggingAnyCake(!g.m_bDragging);
        Main::MergeItemsManager->DisableDroppingIntoRestaurant(!g.m_bDropping);
        Main::MergeItemsManager->DisableBin(!g.m_bBin);
    }

    static Gates ReadGates()
    {
        const cMergeItemsManager& board = *Main::MergeItemsManager;
        return {!Main::TitleScreen->m_bDisableQuickBuy, Main::CharacterManager->m_bSpawnCustomers,
                board.m_bDraggingAnyCakeEnabled, board.m_bDropIntoRestaurantEnabled, board.m_bBinEnabled};
    }
};

// Each type's gates: switched as the tutorial starts (after its first stage, a chef line here) and
// as it finishes. Every case starts from all switches on, and from all off for the finish column
// where the finish turns something on.
TEST_F(TutorialGameTest, StartAndFinishGatesPerType)
{
    struct Case
    {
        eType m_Type;
        Gates m_AfterStart;  // from all on
        Gates m_AfterFinish; // from the state after the start
    };
    const Gates on;
    const std::vector<Case> cases = {
        {eType::FIRST_BOOT, {true, false, true, true, true}, {false, false, true, true, true}},
        {eType::MERGING, {false, false, true, true, true}, {false, true, false, true, true}},
        {eType::STORE, {false, true, false, true, true}, on},
        {eType::MISSIONS, {false, true, false, true, true}, on},
        {eType::BOOSTS, {false, true, false, true, true}, on},
        {eType::FEED_CUSTOMER, {false, false, true, true, true}, {false, false, true, true, true}},
        {eType::NEW_LIKES, {false, false, true, true, true}, {true, false, true, true, true}},
        {eType::NEW_TAPPING, on, on},
        {eType::CANT_AFFORD_QB, on, on},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(cFTUEManager::TypeName(c.m_Type));
        Reopen(c.m_Type);
        cFTUEManager::cFTUEData& data = Tutorial().m_Tutorials[static_cast<std::size_t>(c.m_Type)];
        data.m_Stages = {{"FTUE/FirstBoot/Welcome_1", eContinue::TAP_TO_CONTINUE, eButton::NONE, 0}};
        data.m_OnCompletedStartTutorial = cFTUEManager::NO_TUTORIAL;
        SetGates(on);
        Tutorial().ActivateTutorial(c.m_Type);
        ASSERT_TRUE(Tutorial().IsTutorialActive(c.m_Type));
        EXPECT_EQ(ReadGates(), c.m_AfterStart);
        Tutorial().ProgressTutorial(eContinue::TAP_TO_CONTINUE);
        EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
        EXPECT_EQ(ReadGates(), c.m_AfterFinish);
    }

    // UPGRADES turns everything back on and restarts the box timer from a full interval.
    Reopen(eType::UPGRADES);
    Tutorial().m_Tutorials[static_cast<std::size_t>(eType::UPGRADES)].m_Stages = {
        {"FTUE/Upgrades/Description_1", eContinue::TAP_TO_CONTINUE, eButton::NONE, 0}};
    SetGates({false, false, false, false, false});
    Tutorial().ActivateTutorial(eType::UPGRADES);
    Main::MergeItemsManager->m_fAddItemTimer = 0.0f;
    Main::MergeItemsManager->m_fAddItemTime = 0.0f;
    Tutorial().ProgressTutorial(eContinue::TAP_TO_CONTINUE);
    EXPECT_EQ(ReadGates(), (Gates{true, false, true, true, true}));
    EXPECT_GT(Main::MergeItemsManager->m_fAddItemTime, 0.0f);
}

// A tutorial whose every stage is passed over (here the mission collect stage, with no mission to
// collect) finishes as it starts: its finish gates stand and its start gates do not follow them.
TEST_F(TutorialGameTest, AnAllSkippedTutorialLeavesNoStartGateOn)
{
    Tutorial().m_Tutorials[static_cast<std::size_t>(eType::MISSIONS)].m_Stages = {
        {"-", eContinue::BUTTON, eButton::MISSION_COLLECT_BUTTON, 1},
        {"-", eContinue::ON_PRIZE_COLLECTED, eButton::NONE, 0},
    };
    SetGates({false, true, false, true, true});
    Tutorial().ActivateTutorial(eType::MISSIONS);
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    EXPECT_TRUE(Record().IsTutorialCompleted(static_cast<std::int32_t>(eType::MISSIONS)));
    EXPECT_EQ(ReadGates(), Gates{});
}

// The box timer runs only once FEED_CUSTOMER and UPGRADES are completed, and not while STORE runs.
TEST_F(TutorialGameTest, BoxesWaitForTheTutorial)
{
    Reopen(eType::FEED_CUSTOMER);
    Reopen(eType::UPGRADES);
    EXPECT_FALSE(Tutorial().CanSpawnBoxes());
    Complete(eType::FEED_CUSTOMER);
    EXPECT_FALSE(Tutorial().CanSpawnBoxes());
    Complete(eType::UPGRADES);
    EXPECT_TRUE(Tutorial().CanSpawnBoxes());
    Reopen(eType::STORE);
    Tutorial().ActivateTutorial(eType::STORE);
    ASSERT_TRUE(Tutorial().IsTutorialActive(eType::STORE));
    EXPECT_FALSE(Tutorial().CanSpawnBoxes());
}

// MERGING's quick-buy stages are passed over when the cakes they would have the player buy are
// there: the merge result, two cakes of the quick-buy tier, or one right after another quick-buy
// stage.
TEST_F(TutorialGameTest, TheQuickBuyRuleOfMerging)
{
    const int q = std::max(0, Main::MergeItemsManager->GetQuickBuyLevel());
    struct Case
    {
        const char* m_Name;
        std::vector<int> m_Available;
        bool m_AfterTap;           // the quick-buy stage follows a chef line, else another quick-buy stage
        std::int32_t m_StageAfter; // the stage current once the quick-buy stage has started
    };
    const std::vector<Case> cases = {
        {"nothing there", {}, true, 1},      {"the merge result there", {q + 1}, true, 2},
        {"two to merge", {q, q}, true, 2},   {"one, after a chef line", {q}, true, 1},
        {"one, just bought", {q}, false, 2},
    };
    cFTUEManager::cFTUEData& data = Tutorial().m_Tutorials[static_cast<std::size_t>(eType::MERGING)];
    const cFTUEManager::cFTUEStageInfo quickBuy{"FTUE/FirstBoot/Merging_2", eContinue::BUTTON,
                                                eButton::QUICK_BUY, 1};
    const cFTUEManager::cFTUEStageInfo line{"FTUE/FirstBoot/Merging_1", eContinue::TAP_TO_CONTINUE,
                                            eButton::NONE, 0};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        Reopen(eType::MERGING);
        data.m_Stages = {c.m_AfterTap ? line : quickBuy, quickBuy, line};
        Main::CakeRequestManager->m_AvailableCakes = c.m_AfterTap ? c.m_Available : std::vector<int>{};
        Tutorial().ActivateTutorial(eType::MERGING);
        ASSERT_TRUE(Tutorial().IsTutorialActive(eType::MERGING));
        Main::CakeRequestManager->m_AvailableCakes = c.m_Available;
        Tutorial().ProgressTutorial(c.m_AfterTap ? eContinue::TAP_TO_CONTINUE : eContinue::BUTTON);
        EXPECT_EQ(Tutorial().m_iCurrentState, c.m_StageAfter);
        Tutorial().FinishTutorial();
    }
}

// The idle hints: after the configured idle time with no tutorial running on the main view, the
// first hint that can show in the order of eIdleFingerType; none once the highest tier reaches the
// cut-off; input takes a shown hint away.
TEST_F(TutorialGameTest, IdleHintsOrderAndCutOff)
{
    const cGameplayConfiguration& configuration = cGameManager::ActiveConfiguration();
    const float idle = configuration.m_fIdleFingerTime;
    ASSERT_GT(idle, 0.0f);
    ASSERT_TRUE(Main::TitleScreen->CanAffordItem());
    // The tutorial overlay the hints point with.
    if (Main::FTUEScreen == nullptr)
        Main::TitleScreen->GetGameObject()
            ->GetScene()
            ->CreateObject("FTUEScreen")
            ->AddComponent<cFTUEScreen>();
    struct Case
    {
        const char* m_Name;
        bool m_bBadge;
        bool m_bPending;
        std::int32_t m_HighestTier;
        eIdle m_Shown;
    };
    const std::vector<Case> cases = {
        {"the quick-buy button", false, false, 0, eIdle::QUICKBUY},
        {"at the cut-off tier nothing", false, false, configuration.m_fIdleTutorialsCutOffTier, eIdle::NONE},
        // From here the likes cover a decor upgrade, so the top bar's badge is on.
        {"the upgrade badge first", true, false, 0, eIdle::UPGRADE_BANNER},
        {"a pending tutorial holds the badge hint only", true, true, 0, eIdle::QUICKBUY},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        Tutorial().ResetIdleTimer();
        Record().m_HighestMergeItemLevel = c.m_HighestTier;
        if (c.m_bBadge && !Main::TopBarScreen->m_bCTAActive())
        {
            Main::CurrencyManager->AddCurrency(cCurrencyManager::eCurrencies::LIKES,
                                               cCurrencyTier(0, 1000.0, true));
            ASSERT_TRUE(RunUntil([] { return Main::TopBarScreen->m_bCTAActive(); }, 2.0f));
        }
        // A pending start that never comes due (its delay is not running).
        Tutorial().m_NextTutorialToActivate =
            c.m_bPending ? eType::CANT_AFFORD_QB : cFTUEManager::NO_TUTORIAL;
        Frames(static_cast<int>(idle / FRAME) - 30);
        EXPECT_EQ(Tutorial().m_CurrentIdleFingerType, eIdle::NONE);
        Frames(60);
        EXPECT_EQ(Tutorial().m_CurrentIdleFingerType, c.m_Shown);
        EXPECT_EQ(Tutorial().m_bShowingIdleFinger, c.m_Shown != eIdle::NONE);
        cEventManager::OnInputHappened.Raise();
        EXPECT_EQ(Tutorial().m_CurrentIdleFingerType, eIdle::NONE);
        EXPECT_FALSE(Tutorial().m_bShowingIdleFinger);
    }
    Tutorial().m_NextTutorialToActivate = cFTUEManager::NO_TUTORIAL;
}

// Decor upgrades that unlock after the wake-up check has passed (data that unlocks them at a later
// level) start UPGRADES on the level change, so the boxes and the bin do not wait for the next launch.
TEST_F(TutorialGameTest, UpgradesStartOnALaterLevelChange)
{
    Main::UnlockManager
        ->m_UnlockLevels[static_cast<std::size_t>(cUnlockingManager::eUnlockType::LIKESYSTEM_UPGRADES)] = 5;
    for (eType type : {eType::STORE, eType::MISSIONS, eType::BOOSTS})
        Complete(type);
    Reopen(eType::UPGRADES);
    ASSERT_FALSE(Main::UnlockManager->IsUnlocked(cUnlockingManager::eUnlockType::LIKESYSTEM_UPGRADES));
    cEventManager::OnXPLevelChanged.Raise();
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());

    Record().m_Level = 5;
    ASSERT_TRUE(Main::UnlockManager->IsUnlocked(cUnlockingManager::eUnlockType::LIKESYSTEM_UPGRADES));
    cEventManager::OnXPLevelChanged.Raise();
    EXPECT_TRUE(RunUntil([] { return Main::FTUEManager->IsTutorialActive(eType::UPGRADES); }, 2.0f));
}
// The wake-up check's later steps, once the first run's chain is done: decor upgrades (started while
// the first level is still LOCKED, marked completed once it is owned), then the shop, the missions
// and the boosts as their features unlock; with nothing left the check has passed.
TEST_F(TutorialGameTest, TheWakeUpCheckForUnlockedFeatures)
{
    struct Case
    {
        const char* m_Name;
        std::int32_t m_Level;
        bool m_bFirstDecorOwned;
        std::vector<eType> m_Completed;
        std::optional<eType> m_Started;
        bool m_bUpgradesMarked;
        bool m_bCheckAgain;
    };
    const std::vector<Case> cases = {
        {"decor upgrades from the start", 0, false, {}, eType::UPGRADES, false, true},
        {"the first decor owned, below the shop", 1, true, {}, std::nullopt, true, false},
        {"decor upgrades before the shop", 2, false, {}, eType::UPGRADES, false, true},
        {"the shop at level 2", 2, true, {}, eType::STORE, true, true},
        {"the first decor owned", 5, true, {}, eType::STORE, true, true},
        {"then the missions", 5, true, {eType::STORE}, eType::MISSIONS, true, true},
        {"the boosts at level 7", 7, true, {eType::STORE, eType::MISSIONS}, eType::BOOSTS, true, true},
        {"all done", 7, true, {eType::STORE, eType::MISSIONS, eType::BOOSTS}, std::nullopt, true, false},
    };
    for (eType type : {eType::FEED_CUSTOMER, eType::NEW_LIKES, eType::MERGING, eType::NEW_TAPPING})
        Complete(type);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        for (eType type : {eType::STORE, eType::MISSIONS, eType::BOOSTS, eType::UPGRADES})
            Reopen(type);
        for (eType type : c.m_Completed)
            Complete(type);
        Record().m_Level = c.m_Level;
        Record().SetUpgradeItemState(0, static_cast<std::int32_t>(c.m_bFirstDecorOwned
                                                                      ? cUpgradeManager::eState::UNLOCKED
                                                                      : cUpgradeManager::eState::LOCKED));
        Tutorial().m_bCheckOnAwake = true;
        Tutorial().CheckTutorialsOnAwake();
        if (c.m_Started)
            EXPECT_TRUE(Tutorial().IsTutorialActive(*c.m_Started)) << cFTUEManager::TypeName(*c.m_Started);
        else
            EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
        EXPECT_EQ(Record().IsTutorialCompleted(static_cast<std::int32_t>(eType::UPGRADES)),
                  c.m_bUpgradesMarked);
        EXPECT_EQ(Tutorial().m_bCheckOnAwake, c.m_bCheckAgain);
        Tutorial().FinishTutorial();
        Tutorial().m_NextTutorialToActivate = cFTUEManager::NO_TUTORIAL;
    }
}
} // namespace
