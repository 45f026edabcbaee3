#pragma once
// The shop's decor upgrades (Main.UpgradeManager): the upgrade table, one cUpgrade per decor type
// with its scene objects, the three category effects the rest of the game reads, and the decor swap
// that plays when a level has just become owned.
//
// Rules:
// - A level's state lives in the player record (cUpgradeLevelData reads and writes it); the
//   manager keeps nothing of it but the cached category effects, recalculated when it is created
//   and at the end of every Refresh.
// - Every frame the table's finish tests run: a timed unlock whose time is up asks for its reward
//   popup, whose close marks the level UNLOCKED and calls PlayUnlock.
// - The swap refuses a second swap while one runs. A swap waits for its props to report their
//   removal and entry; one whose props never report back (decor without animated props) ends after
//   m_fSwapTimeLimit seconds, so a later swap is never refused for good.

#include "engine/Component.h"
#include "features/upgrades/cUpgradeData.h"

#include <cstdint>
#include <string>
#include <vector>

class GameObject;
class cUpgrade;

class cUpgradeManager : public Component
{
public:
    // The decor types.
    enum class eUpgradeTypes : std::int32_t
    {
        NONE = -1,
        COUNTERS = 0,
        BOOTHS = 1,
        CLOCK = 2,
        CLUTTER = 3,
        JUKEBOX = 4,
        WINDOW = 5,
        REGISTER = 6,
        WALLS = 7,
        WAITER = 8,
        STOOLS = 9,
        COUNT = 10,
    };
    // What an upgrade level's effect applies to.
    enum class eUpgradeCategory : std::int32_t
    {
        EARNINGS = 0,
        COST_REDUCTION = 1,
        TAPPING = 2,
        COUNT = 3,
    };
    // The saved state of one upgrade level.
    enum class eState : std::int32_t
    {
        LOCKED = 0,
        UNLOCKING = 1,
        UNLOCKED = 2,
    };
    // The steps of the decor swap.
    enum class eUnlockStates : std::int32_t
    {
        IDLE = 0,
        OBJECTS_SCALE_DOWN = 1,
        UPGRADE_EXIT = 2,
        UPGRADE_ENTER = 3,
        OBJECTS_SCALE_UP = 4,
    };

    // The table's data file inside the read-only data folder.
    static constexpr const char* DATA_FILE = "config/upgrades.json";

    cUpgradeManager();
    ~cUpgradeManager() override;

    cUpgradeData m_UpgradeData;
    // One per decor type, with its scene objects (editor data).
    std::vector<cUpgrade> m_Upgrades;
    // The largest effect of the owned levels, per category (empty until calculated).
    std::vector<float> m_CategoryEffects;

    // ---- the decor swap ----
    GameObject* m_UpgradesHolder = nullptr;
    std::vector<GameObject*> m_CounterObjects;
    std::vector<GameObject*> m_BoothObjects;
    // Scale over time of the objects that shrink away and grow back (1 to 0, and 0 to 1).
    std::vector<float> m_SlotScaleDownKeys{1.0f, 0.0f};
    std::vector<float> m_SlotScaleUpKeys{0.0f, 1.0f};
    float m_fSlotScaleStepTime = 0.25f; // seconds between two keys
    eUpgradeTypes m_UnlockingUpgrade = eUpgradeTypes::NONE;
    eUnlockStates m_UnlockState = eUnlockStates::IDLE;
    float m_fTimer = 0.0f;
    float m_fScaleDownSlotTime = 0.0f;
    float m_fScaleUpSlotTime = 0.0f;
    // Seconds a swap may wait for its props' callbacks before it ends by itself.
    float m_fSwapTimeLimit = 3.0f;
    float m_fSwapWaitTimer = 0.0f;

    // The largest effect among the owned levels of the category; 0 outside the list.
    float GetCategoryEffect(eUpgradeCategory category) const;
    // The number of owned levels of the category over all decor types.
    int GetCategoryEffectCount(eUpgradeCategory category) const;
    // The first upgrade of that type, or none.
    cUpgrade* GetUpgrade(eUpgradeTypes type);
    const cUpgrade* GetUpgrade(eUpgradeTypes type) const;
    // The owned level of the upgrade of that type, or -1 when there is no upgrade of that type. The
    // customers ask it which waiter comes and whether a special customer may come.
    std::int32_t GetUpgradeLevel(eUpgradeTypes type) const;
    // Switches the top bar's upgrade badge on while some LOCKED level's likes price is covered.
    void CheckUpgradeReached();
    // True while a decor swap runs.
    bool IsBusy() const { return m_UnlockState != eUnlockStates::IDLE; }
    // Refreshes every upgrade's decor with animation, then recalculates the category effects.
    void Refresh();
    // Starts the decor swap of a type whose level has just become owned (refused while one runs).
    void PlayUnlock(eUpgradeTypes type);
    // A prop's removal animation / entry animation has ended.
    void OnUpgradeRemoved();
    void OnUpgradeEntered();
    // Developer operations: whether a type has a level left, and owning the next one at once.
    bool CanUpgrade(eUpgradeTypes type) const;
    void Upgrade(eUpgradeTypes type);
    // Builds every upgrade's decor under m_UpgradesHolder once (on the first frame).
    void BuildDecor();
    void CalculateCategoryEffects();
    static void SetObjectsScale(const std::vector<GameObject*>& objects, float scale);
    // The scale curves' value at a time (linear between keys m_fSlotScaleStepTime apart).
    float ScaleAt(const std::vector<float>& keys, float time) const;

    // ---- Asked by the notification scheduler (cUserNotificationManager) at every pause ----
    // One upgrade level in state UNLOCKING: its shown name and the seconds left of its unlock.
    struct sUnlockingLevel
    {
        std::string m_sName;
        double m_dSecondsLeft = 0.0;
    };
    // The levels that are unlocking, in the upgrade data's order.
    std::vector<sUnlockingLevel> GetUnlockingLevels() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    const std::vector<GameObject*>& SwapObjects() const;
    bool m_bDecorBuilt = false;
};
