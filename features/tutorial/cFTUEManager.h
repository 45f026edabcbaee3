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

    // One stage: the chef's message term ("-" or empty hides the chef), what ends the stage, the
    // button a BUTTON stage waits for, and the finger shown (cFTUEScreen's finger types by value).
    struct cFTUEStageInfo
    {
        std::string m_Text;
        eContinueType m_ContinueType = eContinueType::TAP_TO_CONTINUE;
        eFTUEButton m_ContinueButton = eFTUEButton::NONE;
        std::int32_t m_FingerType = 0;
    };

    // One tutorial: its type, its stages in order, and the tutorial that follows it (NONE for none).
    struct cFTUEData
    {
        eType m_Type = eType::FIRST_BOOT;
        eType m_OnCompletedStartTutorial = NO_TUTORIAL;
        std::vector<cFTUEStageInfo> m_Stages;
    };

    static constexpr std::size_t TUTORIAL_COUNT = static_cast<std::size_t>(eType::COUNT);
    // Seconds before a follow-on tutorial starts once the title screen is up.
    static constexpr float FOLLOW_ON_DELAY = 0.5f;
    // Seconds an ON_CUSTOMER_READY stage waits after the customer's request.
    static constexpr float CUSTOMER_READY_DELAY = 0.01f;
    static constexpr float LIKE_SPAWN_DELAY = 1.0f;
    static constexpr float COLLECT_LIKE_DELAY = 0.75f;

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
    // No tutorial starts and every tutorial counts as completed (see the header comment).
    bool m_DisableTutorial = false;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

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
    void ActivateTutorial(eType type);
    // The wake-up check, made each time the title page has finished showing until it has passed:
    // below level 2 FIRST_BOOT starts (from level 2 it is marked completed), then FEED_CUSTOMER,
    // then NEW_LIKES; MERGING starts when the board has more than one free slot (else it is marked
    // completed), then NEW_TAPPING. A check that started FIRST_BOOT, FEED_CUSTOMER or NEW_LIKES is
    // made again the next time. Types without stages are passed over.
    void CheckTutorialsOnAwake();
    // The wake-up check is still to be made.
    bool m_bCheckOnAwake = true;
    // Ends the running tutorial: marks it completed and makes its follow-on pending.
    void FinishTutorial();
    // Restarts the idle-hint timer.
    void ResetIdleTimer()
    {
        Log::Info("cFTUEManager.ResetIdleTimer");
        m_fIdleTimer = 0.0f;
    }

    // The running stage, or null while idle.
    const cFTUEStageInfo* CurrentStage() const;

private:
    // Starts the next stage, or the first one when onActivation is set.
    void ActivateStage(bool onActivation);
    bool IsCompleted(eType type) const;
    void OnNewCakeRequest(int tier);
    void OnSpawnCollectableLike();
    void OnCollectLike();
    void OnEarningItemPlacement();
    void OnCakeRequestFulfilled(int tier);
    void OnPurchaseSuccessCollected();
    void RemoveStageHandlers();

    float m_fIdleTimer = 0.0f;
};
