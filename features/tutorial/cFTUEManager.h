#pragma once
// The first-time tutorial (Main.FTUEManager): the tutorial types, which the player record keeps its
// completed flags by, the switch that turns the whole tutorial off, and the operations the
// interface's buttons call. The tutorial list holds no stages, so no tutorial runs: the queries
// answer false and the calls do nothing.
//
// The switch m_DisableTutorial: no tutorial starts, and the player record reports every tutorial as
// completed while it is on. The installation setting "tutorial.disabled" = "1" (`--no-tutorial`)
// turns it on when the manager is created; the saved completed flags are not changed by it.

#include "core/Main.h"
#include "core/savedata/SavedFeatureTypes.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Settings.h"

#include <cstdint>

class cFTUEManager : public Component
{
public:
    // The tutorial types; the value indexes the tutorial list and the player's completed flags.
    using eType = eTutorialType;

    // The enumerator name of a type ("MERGING"), or null for a value outside 0 to 13.
    static constexpr const char* TypeName(eType type) { return TutorialTypeName(type); }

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

    // The button the running stage points at.
    eFTUEButton m_CurrentFTUEButton = eFTUEButton::NONE;
    // No tutorial starts and every tutorial counts as completed (see the header comment).
    bool m_DisableTutorial = false;

    void Awake() override
    {
        Main::FTUEManager = this;
        if (Settings::Get("tutorial.disabled") == "1")
        {
            m_DisableTutorial = true;
        }
    }
    void OnDestroy() override
    {
        if (Main::FTUEManager == this)
        {
            Main::FTUEManager = nullptr;
        }
    }

    // True while a tutorial runs or waits to start.
    bool IsAnyTutorialActive() const { return false; }
    // True while that tutorial runs.
    bool IsTutorialActive(eType /*type*/) const { return false; }
    // True when the tutorial list holds the stages of that type. A type without stages never runs,
    // so a gate that waits for its completion lets the game go on as if it were completed (the
    // player record's IsAllTutorialsCompleted counts it the same way). The list holds no stages,
    // so every type answers false.
    bool HasTutorialData(eType /*type*/) const { return false; }
    // Advances the running tutorial one stage when it awaits that continue type.
    void ProgressTutorial(eContinueType type)
    {
        Log::Info("cFTUEManager.ProgressTutorial {}: nothing to do", static_cast<int>(type));
    }
    // Starts a tutorial.
    void ActivateTutorial(eType type)
    {
        Log::Info("cFTUEManager.ActivateTutorial {}: nothing to do", static_cast<int>(type));
    }
    // Restarts the idle-hint timer.
    void ResetIdleTimer() { Log::Info("cFTUEManager.ResetIdleTimer: nothing to do"); }
};
