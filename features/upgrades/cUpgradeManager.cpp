/*
 * Keeps the category effects up to date and plays the decor swap as a small state machine.
 * PlayUnlock starts a swap, LateUpdate runs the timed scale steps, and OnUpgradeRemoved and
 * OnUpgradeEntered carry it through exit and entry back to IDLE. COUNTERS and BOOTHS first shrink
 * the objects listed for them and grow them back at the end; the other types start at UPGRADE_EXIT
 * or are refreshed without a swap. These methods share m_UnlockState, m_UnlockingUpgrade and the
 * two timers, and a callback that does not fit the current state is ignored.
 */
#include "features/upgrades/cUpgradeManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/currency/cCurrencyManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "features/upgrades/cClock.h"
#include "features/upgrades/cUpgrade.h"
#include "features/upgrades/cUpgradeLevelData.h"
#include "features/xp/cXPManager.h"
#include "floor/tables/cEarningSlotManager.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/cTopBarScreen.h"

#include <algorithm>

namespace
{
using eTypes = cUpgradeManager::eUpgradeTypes;
using eCategory = cUpgradeManager::eUpgradeCategory;
using eUnlock = cUpgradeManager::eUnlockStates;

constexpr int LIKES = static_cast<int>(cCurrencyManager::eCurrencies::LIKES);
// With fewer earning slots than this, new stools are refreshed without a swap.
constexpr int STOOLS_MIN_TABLES = 4;
} // namespace

// Defined here, where cUpgrade is complete: the header only forward-declares it, and the vector
// member needs the full type to be built and destroyed.
cUpgradeManager::cUpgradeManager() = default;
cUpgradeManager::~cUpgradeManager() = default;

float cUpgradeManager::GetCategoryEffect(eCategory category) const
{
    // NONE is -1, so the sign is tested before the cast to an unsigned index. Before the first
    // calculation the list is empty and every category reads 0.
    const auto index = static_cast<std::int32_t>(category);
    return index >= 0 && static_cast<std::size_t>(index) < m_CategoryEffects.size()
               ? m_CategoryEffects[static_cast<std::size_t>(index)]
               : 0.0f;
}

int cUpgradeManager::GetCategoryEffectCount(eCategory category) const
{
    int count = 0;
    for (const cUpgrade& upgrade : m_Upgrades)
    {
        count += upgrade.GetCategoryEffectCount(category);
    }
    return count;
}

cUpgrade* cUpgradeManager::GetUpgrade(eTypes type)
{
    for (cUpgrade& upgrade : m_Upgrades)
    {
        if (upgrade.m_Type == type)
        {
            return &upgrade;
        }
    }
    return nullptr;
}

const cUpgrade* cUpgradeManager::GetUpgrade(eTypes type) const
{
    // The lookup changes nothing, and its result is handed back as const, so casting const away
    // here is harmless.
    return const_cast<cUpgradeManager*>(this)->GetUpgrade(type);
}

std::int32_t cUpgradeManager::GetUpgradeLevel(eTypes type) const
{
    const cUpgrade* upgrade = GetUpgrade(type);
    return upgrade != nullptr ? upgrade->GetLevel() : -1;
}

void cUpgradeManager::CheckUpgradeReached()
{
    if (Main::TopBarScreen != nullptr)
    {
        // A negative index means that no level is within reach. Awake subscribes this method to
        // changes of the likes balance, so the badge follows it.
        Main::TopBarScreen->SetCTAActive(m_UpgradeData.GetUpgradeReachedIndex() >= 0);
    }
}

void cUpgradeManager::Refresh()
{
    for (cUpgrade& upgrade : m_Upgrades)
    {
        upgrade.Refresh(true);
    }
    CalculateCategoryEffects();
}

void cUpgradeManager::CalculateCategoryEffects()
{
    // Rebuilt in enum order, so that an entry's position equals its category value, which
    // GetCategoryEffect relies on.
    m_CategoryEffects.clear();
    for (int c = 0; c < static_cast<int>(eCategory::COUNT); ++c)
    {
        float best = 0.0f;
        for (const cUpgrade& upgrade : m_Upgrades)
        {
            // The largest effect wins and effects are not added up: 0.1 and 0.25 in one category
            // give 0.25. Starting at 0 also keeps negative effects out.
            best = std::max(best, upgrade.GetHighestCategoryEffect(static_cast<eCategory>(c)));
        }
        m_CategoryEffects.push_back(best);
    }
}

void cUpgradeManager::PlayUnlock(eTypes type)
{
    Log::Info("cUpgradeManager.PlayUnlock {}", static_cast<int>(type));
    // A refused call leaves the running swap's type and timers alone and raises no event.
    if (m_UnlockState != eUnlock::IDLE)
    {
        return;
    }
    m_UnlockingUpgrade = type;
    m_fSwapWaitTimer = 0.0f;
    switch (type)
    {
    case eTypes::COUNTERS:
    case eTypes::BOOTHS:
        // No Refresh yet: the old decor stays until the objects have shrunk, and LateUpdate then
        // refreshes it.
        m_UnlockState = eUnlock::OBJECTS_SCALE_DOWN;
        m_fTimer = 0.0f;
        break;
    case eTypes::STOOLS:
        if (Main::XPManager != nullptr && Main::XPManager->GetCurrentEarningSlots() >= STOOLS_MIN_TABLES)
        {
            // Set before Refresh, because OnUpgradeRemoved ignores a removal reported in any other
            // state.
            m_UnlockState = eUnlock::UPGRADE_EXIT;
        }
        Refresh();
        break;
    // These types leave the state at IDLE, so no prop callback is awaited and another unlock can
    // start right away.
    case eTypes::WINDOW:
    case eTypes::WALLS:
    case eTypes::WAITER:
        Refresh();
        break;
    default:
        m_UnlockState = eUnlock::UPGRADE_EXIT;
        Refresh();
        break;
    }
    cEventManager::OnUpgradePlayUnlock.Raise();
}

void cUpgradeManager::OnUpgradeRemoved()
{
    // Several props may report the same removal; the first one moves the state on and the rest
    // stop here.
    if (m_UnlockState != eUnlock::UPGRADE_EXIT)
    {
        return;
    }
    m_UnlockState = eUnlock::UPGRADE_ENTER;
    Refresh();
}

void cUpgradeManager::OnUpgradeEntered()
{
    // An entry is also accepted during UPGRADE_EXIT, for decor that reports its entry without a
    // removal before it.
    if (m_UnlockState != eUnlock::UPGRADE_EXIT && m_UnlockState != eUnlock::UPGRADE_ENTER)
    {
        return;
    }
    if (m_UnlockingUpgrade == eTypes::COUNTERS || m_UnlockingUpgrade == eTypes::BOOTHS)
    {
        // Only these two types have objects waiting at scale 0, so only they need the step that
        // grows them back.
        m_UnlockState = eUnlock::OBJECTS_SCALE_UP;
        m_fTimer = 0.0f;
    }
    else
    {
        m_UnlockState = eUnlock::IDLE;
    }
}

bool cUpgradeManager::CanUpgrade(eTypes type) const
{
    const cUpgrade* upgrade = GetUpgrade(type);
    return upgrade != nullptr && upgrade->CanUpgrade();
}

void cUpgradeManager::Upgrade(eTypes type)
{
    // This also covers the missing upgrade, since CanUpgrade is false for it; the pointer is used
    // unchecked below.
    if (!CanUpgrade(type))
    {
        return;
    }
    const int next = GetUpgrade(type)->GetLevel() + 1;
    PlayUnlock(type);
    if (cUpgradeLevelData* level = m_UpgradeData.GetLevelData(static_cast<std::int32_t>(type), next))
    {
        level->SetState(eState::UNLOCKED);
    }
    cEventManager::OnUpgradeUnlocked.Raise();
}

void cUpgradeManager::BuildDecor()
{
    // Without a holder the built flag stays unset, so a later call can still build the decor.
    if (m_bDecorBuilt || m_UpgradesHolder == nullptr)
    {
        return;
    }
    m_bDecorBuilt = true;
    for (cUpgrade& upgrade : m_Upgrades)
    {
        upgrade.m_Manager = this;
        upgrade.Instantiate(*m_UpgradesHolder);
        if (upgrade.m_Type != eTypes::CLOCK)
        {
            continue;
        }
        // Every look of the clock with hands tells the time.
        for (cUpgradeObjects& set : upgrade.m_Objects)
        {
            for (cUpgradeObject& look : set.m_Objects)
            {
                GameObject* hour =
                    look.m_Object != nullptr ? look.m_Object->FindChild("ClockHourHand") : nullptr;
                // A look without an hour hand gets no clock component.
                if (hour != nullptr)
                {
                    auto* clock = look.m_Object->AddComponent<cClock>();
                    clock->m_Hour = hour;
                    clock->m_Minute = look.m_Object->FindChild("ClockMinuteHand");
                }
            }
        }
    }
}

void cUpgradeManager::SetObjectsScale(const std::vector<GameObject*>& objects, float scale)
{
    for (GameObject* object : objects)
    {
        if (object != nullptr)
        {
            object->GetTransform().m_LocalScale = Vec3{scale, scale, scale};
        }
    }
}

float cUpgradeManager::ScaleAt(const std::vector<float>& keys, float time) const
{
    if (keys.empty())
    {
        return 1.0f;
    }
    if (keys.size() == 1 || m_fSlotScaleStepTime <= 0.0f)
    {
        return keys.back();
    }
    // With keys {1, 0} and a step of 0.25 s, time 0.1 gives position 0.4, index 0 and t 0.4, so
    // the scale is 0.6.
    const float position = std::clamp(time / m_fSlotScaleStepTime, 0.0f, static_cast<float>(keys.size() - 1));
    // Capped at the last but one key so that keys[index + 1] exists. At the end of two keys the
    // position is 1, the index stays 0 and t is 1, which yields the last key exactly.
    const auto index = std::min(static_cast<std::size_t>(position), keys.size() - 2);
    const float t = position - static_cast<float>(index);
    return keys[index] + (keys[index + 1] - keys[index]) * t;
}

const std::vector<GameObject*>& cUpgradeManager::SwapObjects() const
{
    // The result is a reference, so the empty list has to outlive the call.
    static const std::vector<GameObject*> none;
    if (m_UnlockingUpgrade == eTypes::COUNTERS)
    {
        return m_CounterObjects;
    }
    if (m_UnlockingUpgrade == eTypes::BOOTHS)
    {
        return m_BoothObjects;
    }
    return none;
}

void cUpgradeManager::Awake()
{
    Main::UpgradeManager = this;
    for (cUpgrade& upgrade : m_Upgrades)
    {
        upgrade.m_Manager = this;
    }
    for (cUpgradeLevelData& level : m_UpgradeData.m_LevelDatas)
    {
        level.BuildIcon();
    }
    // The time of the last key: two keys 0.25 s apart last 0.25 s, while one key or none lasts 0
    // and ends its step on the first frame. Worked out once here, so later changes to the keys or
    // the step time do not alter the durations.
    const auto lastKey = [this](const std::vector<float>& keys)
    { return keys.empty() ? 0.0f : m_fSlotScaleStepTime * static_cast<float>(keys.size() - 1); };
    m_fScaleDownSlotTime = lastKey(m_SlotScaleDownKeys);
    m_fScaleUpSlotTime = lastKey(m_SlotScaleUpKeys);
    CalculateCategoryEffects();
    cEventManager::OnCurrencyTypeChanged[LIKES].Add(this, &cUpgradeManager::CheckUpgradeReached);
}

void cUpgradeManager::Start()
{
    // The player record is loaded by now: the decor shows the saved levels without animation.
    BuildDecor();
    // Repeats the calculation from Awake, now with the loaded record.
    CalculateCategoryEffects();
}

void cUpgradeManager::Update()
{
    m_UpgradeData.FinishTests();
}

void cUpgradeManager::LateUpdate()
{
    const float dt = Time::DeltaTime();
    const std::vector<GameObject*>& objects = SwapObjects();
    switch (m_UnlockState)
    {
    case eUnlock::OBJECTS_SCALE_DOWN:
        m_fTimer = std::min(m_fTimer + dt, m_fScaleDownSlotTime);
        if (m_fTimer >= m_fScaleDownSlotTime)
        {
            m_UnlockState = eUnlock::UPGRADE_EXIT;
            m_fSwapWaitTimer = 0.0f;
            Refresh();
            if (Main::EarningSlotManager != nullptr)
            {
                const bool counters = m_UnlockingUpgrade == eTypes::COUNTERS;
                Main::EarningSlotManager->PlayConfused(counters ? 3 : 0, counters ? 6 : 2);
            }
        }
        // Still runs on the frame that leaves this step, so the objects reach the last key's
        // scale.
        SetObjectsScale(objects, ScaleAt(m_SlotScaleDownKeys, m_fTimer));
        break;
    case eUnlock::UPGRADE_EXIT:
    case eUnlock::UPGRADE_ENTER:
        // Holds the objects hidden while the decor changes. For types other than COUNTERS and
        // BOOTHS the list is empty and this does nothing.
        SetObjectsScale(objects, 0.0f);
        // Decor whose props never report their animations' ends would hold the swap for good.
        m_fSwapWaitTimer += dt;
        // The timer is not reset between exit and entry, so the limit covers both waits together.
        if (m_fSwapWaitTimer >= m_fSwapTimeLimit)
        {
            Log::Info("cUpgradeManager: the decor swap of {} ended after {} s without its props",
                      static_cast<int>(m_UnlockingUpgrade), m_fSwapTimeLimit);
            // Both callbacks are played in their usual order, so a swap stuck in the exit step
            // still gets its second Refresh before it moves on.
            if (m_UnlockState == eUnlock::UPGRADE_EXIT)
            {
                OnUpgradeRemoved();
            }
            OnUpgradeEntered();
        }
        break;
    case eUnlock::OBJECTS_SCALE_UP:
        m_fTimer = std::min(m_fTimer + dt, m_fScaleUpSlotTime);
        if (m_fTimer >= m_fScaleUpSlotTime)
        {
            m_UnlockState = eUnlock::IDLE;
        }
        SetObjectsScale(objects, ScaleAt(m_SlotScaleUpKeys, m_fTimer));
        break;
    case eUnlock::IDLE:
        break;
    }
}

void cUpgradeManager::OnDestroy()
{
    // Undoes the subscription made in Awake, so the event no longer holds this object once it is
    // gone.
    cEventManager::OnCurrencyTypeChanged[LIKES].Remove(this, &cUpgradeManager::CheckUpgradeReached);
    if (Main::UpgradeManager == this)
    {
        Main::UpgradeManager = nullptr;
    }
}

std::vector<cUpgradeManager::sUnlockingLevel> cUpgradeManager::GetUnlockingLevels() const
{
    std::vector<sUnlockingLevel> levels;
    for (const cUpgradeLevelData& level : m_UpgradeData.m_LevelDatas)
    {
        if (level.GetState() == eState::UNLOCKING)
        {
            // The seconds can be negative: a level whose time is up stays UNLOCKING until its
            // reward popup is closed.
            levels.push_back({level.GetLocalizedName(), level.GetTimeRemaining()});
        }
    }
    return levels;
}
