#pragma once
// The first-time tutorial (Main.FTUEManager): the tutorial types, which the player record keeps its
// completed flags by, the tutorial list (one cFTUEData per type, indexed by the type), the stage
// procedure that walks a running tutorial's stages, and the queries the rest of the game asks.
//
// At most one tutorial runs. A stage waits for one continue type; buttons and screens report it
// through ProgressTutorial, a few are caught by handlers the stage adds to gameplay events, and the
// stage delay runs out in the frame loop. After the last stage the type is marked completed in the
// player record and its follow-on (m_OnCompletedStartTutorial) starts 0.5 s later. Every stage
// started, skipped ones too, and the end of the tutorial send the "FTUE:" design event.
//
// While a tutorial runs it holds back what would get in its way: each type switches the quick-buy
// button, dragging, dropping onto tables, the bin and customer spawning off as it starts and on as
// it finishes (ApplyStartGates, ApplyFinishGates), and the board's box timer waits for CanSpawnBoxes.
// With no tutorial running, the idle hints point the finger at the most useful next action after
// m_fIdleFingerTime seconds without input, until the highest merged tier reaches
// m_fIdleTutorialsCutOffTier (both from the gameplay configuration).
//
// The stages are data (DATA_FILE, read by cFTUEDataFile); a type without stages never runs and
// counts as completed wherever the game waits for it.
//
// The switch m_DisableTutorial: no tutorial starts, and the player record reports every tutorial as
// completed while it is on. The installation setting "tutorial.disabled" = "1" (`--no-tutorial`)
// turns it on when the manager is created; the saved completed flags are not changed by it.

#include "core/Main.h"
#include "core/savedata/SavedFeatureTypes.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Settings.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class cFTUEManager : public Component
{
public:
    // The tutorial types; the value indexes the tutorial list and the player's completed flags.
    using eType = eTutorialType;

    // The enumerator name of a type ("MERGING"), or null for a value outside 0 to 13.
    static constexpr const char* TypeName(eType type) { return TutorialTypeName(type); }
    // No tutorial (the follow-on of a tutorial that has none, the running type while idle).
    static constexpr eType NO_TUTORIAL = static_cast<eType>(-1);

    // What a tutorial stage waits for (there is no value 0).
    enum class eContinueType : std::int32_t
    {
        NONE = 1,
        BUTTON = 2,
        MERGE = 3,
        DRAG_TO_BAKERY = 4,
        TAP_TO_CONTINUE = 5,
        OPEN_BOX = 6,
        ON_UPGRADE_SHOWN = 7,
        RECALL_ITEM = 8,
        ON_PRIZE_COLLECTED = 9,
        ON_CUSTOMER_READY = 10,
        ON_LIKE_SPAWN = 11,
        COLLECT_LIKE = 12,
        CAKE_TIME_REDUCED = 13,
        ON_UPGRADE_AVAILABLE = 14,
        ON_FINGER_AND_CHEF_GONE = 15,
        ON_UPGRADE_PLAY_UNLOCK = 16,
        TWO_SECOND_STORE_TIME_DELAY = 17,
        ON_CUSTOMER_EATING = 18,
    };

    // The button a BUTTON stage waits for.
    enum class eFTUEButton : std::int32_t
    {
        NONE = 0,
        QUICK_BUY = 1,
        UPGRADE_SPEND_GEMS = 2,
        MISSIONS_BUTTON = 3,
        DAILY_MISSIONS_TAB = 4,
        SHOP_BUTTON = 5,
        BOOSTS_TAB = 6,
        MISSION_COLLECT_BUTTON = 7,
        STORE_CAKE_BUTTON = 8,
        UPGRADE_CTA_BUTTON = 9,
        UPGRADE_SHOP_BUTTON = 10,
    };

    // The idle hints, in the order in which they are tried.
    enum class eIdleFingerType : std::int32_t
    {
        NONE = 0,
        UPGRADE_BANNER = 1,
        OPEN_BOX = 2,
        DRAG_TO_RESTURANT = 3,
        CANT_AFFORD_QB_GO_TO_STORE = 4,
        MERGE = 5,
        QUICKBUY = 6,
        COUNT = 7,
    };

    // The chef page's choices a stage makes, by the values of cChefManager's enumerations: the chef's
    // animation (HAPPY 0, SAD 1, POINT 2, NONE 3), the bubble size (SMALL 0, NORMAL 1, LARGE 2) and
    // the gradient colour (STANDARD 0, MISSION 1, STORE 2).
    static constexpr std::int32_t CHEF_ANIM_NONE = 3;
    static constexpr std::int32_t BUBBLE_NORMAL = 1;

    // One stage: the chef's message term ("-" or empty hides the chef), what ends the stage, the
    // button a BUTTON stage waits for, the finger shown (cFTUEScreen's finger types by value), the
    // chef page's look, and the page (cPage::ePage by value, 0 for none) that skips the stage when
    // it is up as the stage starts.
    struct cFTUEStageInfo
    {
        std::string m_Text;
        eContinueType m_ContinueType = eContinueType::TAP_TO_CONTINUE;
        eFTUEButton m_ContinueButton = eFTUEButton::NONE;
        std::int32_t m_FingerType = 0;
        std::int32_t m_ChefAnim = CHEF_ANIM_NONE;
        std::int32_t m_SpeechBubbleSize = BUBBLE_NORMAL;
        bool m_bShowbackground = true;
        bool m_bShowTintedBackground = true;
        std::int32_t m_GradientColour = 0;
        std::int32_t m_SkipOnPage = 0;

        // The chef's line: the translation of m_Text, or the empty text when the term has none.
        std::string GetText() const;
        // The chef is hidden for this stage.
        bool HidesChef() const { return m_Text.empty() || m_Text == "-"; }
    };

    // One tutorial: its type, its stages in order, and the tutorial that follows it (NONE for none).
    struct cFTUEData
    {
        eType m_Type = eType::FIRST_BOOT;
        eType m_OnCompletedStartTutorial = NO_TUTORIAL;
        std::vector<cFTUEStageInfo> m_Stages;
    };

    // The enumerator names ("ON_CUSTOMER_READY", "QUICK_BUY", "MERGE"); "?" for other values.
    static const char* ContinueTypeName(eContinueType type);
    static const char* ButtonName(eFTUEButton button);
    static const char* IdleFingerName(eIdleFingerType type);

    static constexpr std::size_t TUTORIAL_COUNT = static_cast<std::size_t>(eType::COUNT);
    // The tutorial list's data file inside the read-only data folder.
    static constexpr const char* DATA_FILE = "tutorial/tutorials.json";
    // Seconds before a follow-on tutorial starts once the title screen is up.
    static constexpr float FOLLOW_ON_DELAY = 0.5f;
    // Seconds before a tutorial that a level change made due starts once the title screen is up.
    static constexpr float LEVEL_CHANGE_DELAY = 0.1f;
    // Seconds an ON_CUSTOMER_READY stage waits after the customer's request (a request that came
    // before the stage started: CUSTOMER_ALREADY_READY_DELAY).
    static constexpr float CUSTOMER_READY_DELAY = 0.01f;
    static constexpr float CUSTOMER_ALREADY_READY_DELAY = 0.1f;
    static constexpr float LIKE_SPAWN_DELAY = 1.0f;
    static constexpr float COLLECT_LIKE_DELAY = 0.75f;
    static constexpr float STORE_TIME_DELAY = 2.0f;

    // The tutorial list, one entry per type (an entry without stages never runs).
    std::array<cFTUEData, TUTORIAL_COUNT> m_Tutorials{};
    // The button the running stage points at.
    eFTUEButton m_CurrentFTUEButton = eFTUEButton::NONE;
    // What the current stage waits for; NONE after a tutorial has finished.
    eContinueType m_CurrentContinueType = eContinueType::TAP_TO_CONTINUE;
    // The running tutorial's type, NONE while idle.
    eType m_CurrentType = NO_TUTORIAL;
    // Index of the current stage.
    std::int32_t m_iCurrentState = 0;
    // A tutorial waiting to start, and the seconds until it does.
    eType m_NextTutorialToActivate = NO_TUTORIAL;
    float m_fActivationDelayTimer = 0.0f;
    // Seconds until the current stage advances by itself.
    float m_fDelayTimer = 0.0f;
    // A customer has asked for a cake since the flag was last cleared.
    bool m_bCustomerReady = false;
    // The likes-upgrade badge came on away from the title screen during an ON_UPGRADE_AVAILABLE stage.
    bool m_bUpgradeReady = false;
    // No tutorial starts and every tutorial counts as completed (see the header comment).
    bool m_DisableTutorial = false;
    // The wake-up check is still to be made.
    bool m_bCheckOnAwake = true;
    // Seconds without input, and the idle hint shown.
    float m_fIdleTimer = 0.0f;
    bool m_bShowingIdleFinger = false;
    eIdleFingerType m_CurrentIdleFingerType = eIdleFingerType::NONE;
    // The running tutorial's customer is still to come (no seat was free when it was called).
    bool m_bCustomerPending = false;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Reads the tutorial list from DATA_FILE (problems are logged; types the file leaves out keep
    // no stages). The game's scene calls it when it creates the manager.
    void LoadTutorials();

    // True while a tutorial runs or waits to start.
    bool IsAnyTutorialActive() const;
    // True while that tutorial runs.
    bool IsTutorialActive(eType type) const;
    // True when the tutorial list holds the stages of that type. A type without stages never runs,
    // so a gate that waits for its completion lets the game go on as if it were completed (the
    // player record's IsAllTutorialsCompleted counts it the same way).
    bool HasTutorialData(eType type) const;
    // The board's box timer runs only while FEED_CUSTOMER and UPGRADES are completed (or have no
    // stages) and STORE does not run.
    bool CanSpawnBoxes() const;
    // Advances the running tutorial one stage when it awaits that continue type.
    void ProgressTutorial(eContinueType type);
    // The new-tier popup has hidden: a MERGING stage waiting for MERGE advances.
    void OnNewTierDismissed();
    // Starts a tutorial, or the first open one of its follow-on chain when it is completed. Refused
    // (with a log line) while the switch is on, another tutorial runs, or the type is outside the list.
    // The type's start gates apply once its first stage has started, unless every stage was passed
    // over and the tutorial has already finished (its finish gates then stand).
    void ActivateTutorial(eType type);
    // The wake-up check, made each time the title page has finished showing until it has passed (see
    // the .cpp for its steps). A check that started a tutorial which stops it is made again the next
    // time. Types without stages are passed over.
    void CheckTutorialsOnAwake();
    // The level-up popup has closed: STORE, MISSIONS or BOOSTS starts when its feature has just been
    // unlocked (at once on the main view, else 0.1 s after the main view is up again). A decor
    // upgrade unlocked later in the run also starts UPGRADES, which the wake-up check, already passed,
    // no longer would.
    void OnXPLevelChanged();
    // Ends the running tutorial: marks it completed, applies its finish gates and makes its follow-on
    // pending.
    void FinishTutorial();
    // Restarts the idle-hint timer and takes a shown idle hint away.
    void ResetIdleTimer();
    // A queued cake has landed: a QUICKBUY idle hint goes once the board has no free slot left.
    void CheckIdleQuickBuy();

    // The running stage, or null while idle.
    const cFTUEStageInfo* CurrentStage() const;

private:
    // Starts the next stage, or the first one when onActivation is set.
    void ActivateStage(bool onActivation);
    // The set-up of a stage as it starts; true when the stage ends at once.
    bool SetUpStage(const cFTUEStageInfo& stage);
    // The quick-buy rule of MERGING: the cakes a quick-buy stage would have the player buy are there.
    bool MergingQuickBuyDone() const;
    void ApplyStartGates(eType type);
    void ApplyFinishGates(eType type);
    bool IsCompleted(eType type) const;
    // Marks a type completed in the player record (the record reports the first completion).
    void MarkCompleted(eType type);
    // Starts a tutorial now on the main view, or makes it pending with a short delay elsewhere.
    void StartOrDefer(eType type);
    // Spawns the customer a tutorial brings. With every seat taken (the previous customer still at
    // the only table) it comes as soon as a seat is free: customer spawning is off while the
    // tutorial runs, so without it the tutorial would wait for ever for a customer.
    void BringOneCustomer();
    // Tries the idle hints in order; the type shown, NONE when none can be.
    eIdleFingerType ShowIdleHint();
    void UpdateIdleHints(float dt);
    void OnInputHappened();
    void OnNewCakeRequest(int tier);
    void OnSpawnCollectableLike();
    void OnCollectLike();
    void OnEarningItemPlacement();
    void OnCakeRequestFulfilled(int tier);
    void OnPurchaseSuccessCollected();
    void OnCakeTimeReduced();
    void OnUpgradeAvailable();
    void OnUpgradePlayUnlock();
    void OnUpgradeTimerFinished();
    void RemoveStageHandlers();
};
