/*
 * Takes a character through one visit: Spawn puts it on a route, Step advances the current state
 * and SetState does the work of entering the next one. A state ends through distance walked, a
 * timer or the end of an animation. Both walks share m_fDistance, which grows towards the route's
 * length on the way in and shrinks to zero on the way out. Customers sit and eat, while waiters
 * alternate between standing and working. Table, mood, request and statistics are told at the
 * state changes, so the order of steps there matters.
 */
#include "floor/customers/cCharacter.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameplayConfiguration.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataComponent_Achievements.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "features/tutorial/cFTUEManager.h"
#include "features/xp/cUnlockingManager.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cSlot.h"
#include "floor/customers/cCharacterManager.h"
#include "floor/customers/cDestination.h"
#include "floor/customers/cRoute.h"
#include "floor/pickups/cCollectableLike.h"
#include "floor/pickups/cPickupManager.h"
#include "floor/requests/cMergeItemRequest.h"
#include "floor/requests/cPremiumCustomerManager.h"

#include <algorithm>
#include <cmath>

// The character's state machine: walking in along its route, slowing down, sitting or standing,
// eating or working, getting up or turning round, and walking out; with what each state change
// starts (the request, the eating time, the likes dropped on the floor, the serving records).

namespace
{
// Ranges of the character manager, or these when there is none (a character on its own in a test).
constexpr std::array<float, 2> DEFAULT_ZOMBIE_EAT_TIME{2.0f, 4.0f};
constexpr std::array<float, 2> DEFAULT_WAITER_IDLE_TIME{3.0f, 6.0f};

float RandomIn(const std::array<float, 2>& range)
{
    return Random::Shared().Range(range[0], range[1]);
}

// Without an unlock manager the feature counts as locked. A customer then sits down UNDECIDED, a
// mood that does not turn happy or sad by itself.
bool IsLikesFeatureUnlocked()
{
    return Main::UnlockManager != nullptr &&
           Main::UnlockManager->IsUnlocked(cUnlockingManager::eUnlockType::LIKESYSTEM_UPGRADES);
}
} // namespace

// ---- life ----

void cCharacter::Spawn(cDestination& destination, bool skipIntro)
{
    m_Destination = &destination;
    // Must come before SetState: Occupy also fills m_fBlend, which entering WALKING_IN hands to
    // the animator.
    m_Spline = destination.Occupy(*this, m_fBlend);
    m_fTimer = 0.0f;
    m_bSkippingIntro = skipIntro;
    m_CurrentLikes = 0;
    GetGameObject()->SetActive(true);
    SetState(eState::WALKING_IN);
    // Places the character at the start of the route at once, now that SetState has put the
    // distance back to 0. Otherwise it would stay where its last visit ended until the next step.
    UpdateTransform();
    RefreshColours(true);
    if (IsCustomer() && Main::CharacterManager != nullptr)
    {
        Main::CharacterManager->OnCustomerStartedEntering(this);
    }
    // Mood and request stay hidden during the walk in; OnSitDown brings them up.
    if (m_Mood != nullptr)
    {
        m_Mood->Hide();
    }
    if (m_ItemRequest != nullptr)
    {
        m_ItemRequest->Hide();
    }
}

// Only starts the departure. A customer keeps its seat until WALKING_OUT and a waiter its bar
// point until INACTIVE, so the place is not free yet when this returns true.
bool cCharacter::Leave()
{
    if (!CanLeave())
    {
        return false;
    }
    SetState(IsWaiter() ? eState::TURNING_ROUND : eState::GETTING_UP);
    return true;
}

// Does not check whether the new state may follow the old one; that is up to the callers. In most
// cases m_State keeps the old state until the last line, so a case can see where it came from.
// INACTIVE and GETTING_UP set it first and return early, so the objects they call already meet the
// new state.
void cCharacter::SetState(eState state)
{
    switch (state)
    {
    case eState::INACTIVE:
        m_State = state;
        GetGameObject()->SetActive(false);
        // Gives the place back only if it still belongs to this character. This is where a waiter
        // releases its bar point; a customer has already let go of its seat when it started
        // walking out.
        if (m_Destination != nullptr && m_Destination->HasCharacter(this))
        {
            m_Destination->OnCharacterExit();
        }
        m_Destination = nullptr;
        return;
    case eState::WALKING_IN:
        m_fTimer = 0.0f;
        m_fDistance = 0.0f;
        // Braking lowered the speed on the last visit, so it is set afresh.
        m_fCurrentSpeed = m_WalkingSpeed;
        if (IsCustomer())
        {
            SetFloat("Blend", m_fBlend);
        }
        break;
    case eState::SLOWING_DOWN:
        SetTrigger(IsWaiter() ? "Idle" : "Sit");
        // The hidden walk-in ends with the walk: a route that ends inside the fast band must not
        // leave the character sitting under the floor.
        m_bSkippingIntro = false;
        break;
    case eState::SITTING_DOWN:
        break;
    case eState::SITTING:
        m_IdleTime = 0.0f;
        m_fTimer = 0.0f;
        // m_State still holds the state being left. Only a customer that has just finished a meal
        // cheers, not one that sits down to an empty table.
        if (m_State == eState::EATING)
        {
            SetBool("IsEating", false);
            SetTrigger("Happy");
        }
        break;
    case eState::EATING:
    {
        SetBool("IsEating", true);
        SetTrigger("Eat");
        const cCharacterManager* manager = Main::CharacterManager;
        m_fZombieEatTime = RandomIn(manager != nullptr ? manager->m_ZombieEatTime : DEFAULT_ZOMBIE_EAT_TIME);
        m_fZombieEatTimer = 0.0f;
        // From here m_fTimer measures the meal, so no earlier time may count towards it.
        m_fTimer = 0.0f;
        break;
    }
    case eState::GETTING_UP:
        // Set before the table, the mood and the request are told, so that anything they ask or
        // trigger finds the customer already getting up.
        m_State = state;
        if (cSlot* table = GetTable())
        {
            table->OnCharacterGetUp(this);
        }
        SetTrigger("Getup");
        // The animator keeps its values between visits, so the normal walk is restored before a
        // sad customer changes it.
        SetFloat("WalkBlend", 0.0f);
        if (m_Mood != nullptr && m_ItemRequest != nullptr)
        {
            // The mood at this moment decides: a customer that has turned sad drops no likes,
            // whatever m_CurrentLikes holds. The mood is read before End is called on it.
            if (m_Mood->GetMood() == cMood::eMood::SAD)
            {
                SetFloat("WalkBlend", 1.0f);
            }
            else if (m_Mood->GetMood() == cMood::eMood::HAPPY && Main::PickupManager != nullptr)
            {
                const GameObject* parent = m_Mood->GetGameObject()->Parent();
                const Vec3 at =
                    parent != nullptr ? parent->WorldPosition() : GetGameObject()->WorldPosition();
                for (std::int32_t i = 0; i < m_CurrentLikes; ++i)
                {
                    Main::PickupManager->SpawnCollectable(at, cCollectableLike::eType::LIKE);
                }
            }
            m_Mood->End();
            // End also withdraws a request nobody served, so the chooser stops counting it.
            m_ItemRequest->End();
        }
        return;
    case eState::STANDING:
    {
        m_fTimer = 0.0f;
        const cCharacterManager* manager = Main::CharacterManager;
        m_fStandTime = RandomIn(manager != nullptr ? manager->m_WaiterIdleTime : DEFAULT_WAITER_IDLE_TIME);
        break;
    }
    case eState::WORKING:
        // The integer Range leaves out its upper end: with Fidget_Int at 3 the blend is 0, 1 or 2.
        m_fBlend = static_cast<float>(Random::Shared().Range(0, GetInteger("Fidget_Int")));
        SetTrigger("Fidget");
        SetFloat("Blend", m_fBlend);
        break;
    case eState::TURNING_ROUND:
        SetTrigger("Exit");
        break;
    case eState::WALKING_OUT:
        m_fCurrentSpeed = m_WalkingSpeed;
        if (IsCustomer())
        {
            // The seat is freed as the customer starts to walk, so a waiting one can set off while
            // this one is still on its way out. m_Spline is kept, because the way out follows the
            // same route.
            if (m_Destination != nullptr && m_Destination->HasCharacter(this))
            {
                m_Destination->OnCharacterExit();
            }
            m_Destination = nullptr;
            if (Main::CharacterManager != nullptr)
            {
                Main::CharacterManager->OnCustomerStartedLeaving(this);
            }
            if (cSaveDataStats* stats = Main::SaveDataStats())
            {
                // Counts every customer that walks out, whatever its mood, and comes before
                // ReportServingAchievements, which reads this count.
                stats->IncreaseStat(cSaveDataStats::eStats::SERVED_CUSTOMERS, 1, true);
                if (IsSpecial() && !IsPremium())
                {
                    stats->IncreaseStat(cSaveDataStats::eStats::PREMIUM_CUSTOMER_SUCCESS, 1, true);
                }
            }
            ReportServingAchievements();
        }
        break;
    }
    m_State = state;
}

void cCharacter::ReportServingAchievements() const
{
    cSaveDataComponent_Achievements* achievements = Main::SaveDataComponentAchievements;
    if (achievements == nullptr)
    {
        return;
    }
    using eAchievements = cSaveDataComponent_Achievements::eAchievements;
    if (Main::CurrencyManager != nullptr)
    {
        const cCurrencyTier& likes = Main::CurrencyManager->GetCurrency(cCurrencyManager::eCurrencies::LIKES);
        const cCurrencyTier& required = Configuration().m_Get5000LikesReq;
        float progress = 0.0f;
        // A higher tier has passed the goal whatever the amount, so amounts are compared only when
        // the tier is equal or lower.
        if (likes.m_Tier > required.m_Tier)
        {
            progress = 1.0f;
        }
        else if (required.m_Currency > 0.0)
        {
            // Both amounts must be in the same tier before they are divided. For example, 2
            // against a required 5 of the same tier gives 0.4. A requirement of 0 skips the
            // division and leaves the progress at 0.
            const double ratio = cCurrencyTier::BringToTier(likes.m_Currency, likes.m_Tier, required.m_Tier) /
                                 required.m_Currency;
            progress = std::isfinite(ratio) ? static_cast<float>(std::clamp(ratio, 0.0, 1.0)) : 0.0f;
        }
        achievements->SetAchievementProgress(eAchievements::GET_5000_LIKES, progress, false);
    }
    if (const cSaveDataStats* stats = Main::SaveDataStats())
    {
        const float served = static_cast<float>(stats->GetStatAsInt(cSaveDataStats::eStats::SERVED_CUSTOMERS,
                                                                    cSaveDataStats::eStatType::SAVE_STAT));
        // Progress is a fraction of the goal: 50 served customers give 0.25.
        achievements->SetAchievementProgress(eAchievements::SERVE_200_CUSTOMERS, served / 200.0f, false);
    }
    // Comes last so that one submission covers both achievements.
    achievements->SubmitAtEndOfFrame();
}

void cCharacter::Step(float deltaTime)
{
    switch (m_State)
    {
    case eState::WALKING_IN:
    {
        // The position is the one from before this step's move.
        const Vec3 position = GetGameObject()->WorldPosition();
        float factor = 1.0f;
        // A skipped intro runs fast from the start of the route until z reaches m_AccelerateEnd. A
        // normal walk runs fast only inside the band from m_AccelerateStart in x to
        // m_AccelerateEnd in z.
        if (m_bSkippingIntro)
        {
            factor = FAST_FORWARD_FACTOR;
            if (position.z >= m_AccelerateEnd)
            {
                m_bSkippingIntro = false;
            }
        }
        else if (position.x >= m_AccelerateStart && position.z <= m_AccelerateEnd)
        {
            factor = FAST_FORWARD_FACTOR;
        }
        m_fDistance += factor * m_fCurrentSpeed * deltaTime;
        const float length = m_Spline != nullptr ? m_Spline->TotalLength() : 0.0f;
        // Tests the distance left: on a route of length 2 with a slow-down distance of 0.04,
        // braking starts at 1.96. Without a route the length is 0, so the character goes straight
        // on to braking and arrives in the next step.
        if (length - m_fDistance <= m_SlowDownDistance)
        {
            SetState(eState::SLOWING_DOWN);
        }
        // Placed after SetState, which ends the skipped intro: a character that starts braking
        // here is put on the floor in this same step.
        UpdateTransform();
        break;
    }
    case eState::SLOWING_DOWN:
    {
        // The lower limit keeps the character moving until it arrives. With the template defaults,
        // braking from 0.25 by 0.6 per second over 0.04 units ends at about 0.12, well above the
        // limit of 0.05.
        m_fCurrentSpeed = std::max(m_fCurrentSpeed - m_SlowDown * deltaTime, m_MinSpeed);
        m_fDistance += m_fCurrentSpeed * deltaTime;
        const float length = m_Spline != nullptr ? m_Spline->TotalLength() : 0.0f;
        if (m_fDistance >= length)
        {
            // Drops any overshoot, so the character rests exactly on the end of the route and the
            // way out starts from there.
            m_fDistance = length;
            UpdateTransform();
            SetState(IsWaiter() ? eState::STANDING : eState::SITTING_DOWN);
            break;
        }
        UpdateTransform();
        break;
    }
    case eState::SITTING_DOWN:
        // The trigger set on entering SLOWING_DOWN may not have taken effect yet, so the walk
        // states are tested as well as the sitting one. Otherwise a customer could order while its
        // figure still walks.
        if (!AnimatorIn(Walk) && !AnimatorIn(Walk_To_Stop) && !AnimatorIn(Sit_BlendTree))
        {
            OnSitDown();
        }
        break;
    case eState::SITTING:
    case eState::EATING:
        UpdateSitting(deltaTime);
        // UpdateSitting may have ended the visit. The mood is then left alone for the rest of this
        // step.
        if (m_State == eState::SITTING || m_State == eState::EATING)
        {
            UpdateMood(deltaTime);
        }
        break;
    case eState::GETTING_UP:
        UpdateMood(deltaTime);
        // Without an animation nothing would report its end, so the step moves on by itself.
        // WORKING and TURNING_ROUND do the same.
        if (!HasAnimation())
        {
            OnGetUp();
        }
        break;
    case eState::STANDING:
        m_fTimer += deltaTime;
        if (m_fTimer >= m_fStandTime)
        {
            SetState(eState::WORKING);
        }
        break;
    case eState::WALKING_OUT:
        // The way out is the same route walked backwards, at full walking speed.
        m_fDistance -= m_fCurrentSpeed * deltaTime;
        if (m_fDistance <= 0.0f)
        {
            m_fDistance = 0.0f;
            SetState(eState::INACTIVE);
            break;
        }
        // A customer may vanish before the start of its route, as soon as it is past the exit
        // line. Waiters walk all the way back.
        if (IsCustomer() && GetGameObject()->WorldPosition().z <= m_ExitPosition)
        {
            SetState(eState::INACTIVE);
            break;
        }
        UpdateTransform();
        break;
    case eState::WORKING:
        if (!HasAnimation())
        {
            OnFinishedWorking();
        }
        break;
    case eState::TURNING_ROUND:
        if (!HasAnimation())
        {
            OnTurnedAround();
        }
        break;
    case eState::INACTIVE:
        break;
    }
}

// Without a route the character stays where it is.
void cCharacter::UpdateTransform()
{
    if (m_Spline == nullptr)
    {
        return;
    }
    Vec3 position;
    Vec3 direction;
    m_Spline->GetPlacement(m_fDistance, position, direction);
    // Facing is kept as a heading about the vertical axis (the figure is drawn flat, so it only
    // tells which way the character walks).
    Transform& transform = GetGameObject()->GetTransform();
    // The number turns radians into degrees. Walking along +z gives 0 and along +x gives 90.
    transform.m_LocalEulerAngles = {0.0f, std::atan2(direction.x, direction.z) * 57.2957795f, 0.0f};
    if (m_bSkippingIntro && m_State == eState::WALKING_IN)
    {
        position.y = HIDDEN_HEIGHT;
    }
    GetGameObject()->SetWorldPosition(position);
}

// Runs once per visit, when the sitting animation is over. The state is chosen before the table is
// told and before the mood and the request start, so they find the customer already SITTING or
// EATING.
void cCharacter::OnSitDown()
{
    cSlot* table = GetTable();
    cMergeItem* cake = table != nullptr ? table->GetCurrentMergeItem() : nullptr;
    if (cake != nullptr)
    {
        // The cake already there sets how long it takes: never a time left over from this
        // character's last meal.
        m_fEatTime = cake->m_CurrentData != nullptr ? cake->m_CurrentData->GetTimeToEarn() : 0.0f;
        SetState(eState::EATING);
    }
    else
    {
        SetState(eState::SITTING);
    }
    if (table == nullptr)
    {
        return;
    }
    table->OnCharacterSitDown(this);
    if (m_Mood != nullptr)
    {
        m_Mood->SetMood(IsLikesFeatureUnlocked() ? cMood::eMood::DECIDING : cMood::eMood::UNDECIDED);
    }
    if (m_ItemRequest != nullptr)
    {
        GenerateRequest();
        if (IsPremium())
        {
            if (cSaveDataPlayer* player = Main::SaveDataPlayer())
            {
                // Read after GenerateRequest, so the level saved is that of the request just made.
                player->SetVIPCustomerLevel(m_ItemRequest->GetRequestedItemLevel());
            }
            m_RequestQueue = 0;
        }
        else if (Main::FTUEManager != nullptr && Main::FTUEManager->IsAnyTutorialActive())
        {
            m_RequestQueue = 0;
        }
        else
        {
            // The upper end is left out again: m_MaxRequests of 3 gives a queue of 0, 1 or 2. VIPs
            // and customers in a tutorial get 0.
            m_RequestQueue = Random::Shared().Range(0, Configuration().m_MaxRequests);
        }
    }
}

// Advances the meal and, once its time is up, asks for the next item or sends the customer away.
// An eating time of 0 finishes in the first step.
void cCharacter::UpdateSitting(float deltaTime)
{
    if (m_State != eState::EATING)
    {
        return; // a seated customer waits for its cake without a time limit
    }
    const bool tapsOnly =
        Main::FTUEManager != nullptr && Main::FTUEManager->IsTutorialActive(cFTUEManager::eType::NEW_TAPPING);
    // During this tutorial the passing of time does not advance the meal here.
    if (!tapsOnly)
    {
        m_fTimer += deltaTime;
    }
    cSlot* table = GetTable();
    cMergeItem* cake = table != nullptr ? table->GetCurrentMergeItem() : nullptr;
    if (m_fTimer < m_fEatTime)
    {
        // The pause between two bites is not counted while a bite is playing, so it runs from the
        // end of the animation.
        if (!AnimatorIn(ZombieEat_BlendTree))
        {
            m_fZombieEatTimer += deltaTime;
            if (m_fZombieEatTimer >= m_fZombieEatTime)
            {
                SetTrigger("ZombieEat");
                const cCharacterManager* manager = Main::CharacterManager;
                m_fZombieEatTime =
                    RandomIn(manager != nullptr ? manager->m_ZombieEatTime : DEFAULT_ZOMBIE_EAT_TIME);
                m_fZombieEatTimer = 0.0f;
            }
        }
        if (cake != nullptr)
        {
            // The branch above makes m_fEatTime greater than m_fTimer, so there is no division by
            // zero and the share stays below 1: 3 seconds of 12 give 0.25.
            cake->SetItemConsumed(m_fTimer / m_fEatTime);
        }
        return;
    }
    // The requested level goes before the level of the cake on the table; -1 is raised when there
    // is neither. It is read before RequestNextItem is called below.
    std::int32_t tier = -1;
    if (m_ItemRequest != nullptr)
    {
        tier = m_ItemRequest->GetRequestedItemLevel();
    }
    else if (cake != nullptr)
    {
        tier = cake->GetLevel();
    }
    cEventManager::OnCakeReturnToGrid.Raise(tier);
    if (IsPremium() && Main::PremiumCustomerManager != nullptr)
    {
        Main::PremiumCustomerManager->TimerFinished();
        if (m_State == eState::EATING)
        {
            // The VIP manager could not send it away through its table: it leaves by itself
            // rather than finishing its meal again every frame.
            Leave();
        }
        return;
    }
    if (!RequestNextItem())
    {
        Leave();
    }
}

void cCharacter::UpdateMood(float deltaTime)
{
    if (m_Mood == nullptr || IsWaiter())
    {
        return;
    }
    m_Mood->UpdateMood(deltaTime);
    // The countdown to the next sad gesture stands still while one is playing and stops once the
    // customer gets up. Each gesture draws a new pause, 3 to 4 seconds by default.
    if (m_Mood->GetMood() == cMood::eMood::SAD && m_State != eState::GETTING_UP && !AnimatorIn(Sad_BlendTree))
    {
        m_fSadTime -= deltaTime;
        if (m_fSadTime <= 0.0f)
        {
            SetTrigger("Sad");
            DrawSadTime();
        }
    }
}

void cCharacter::DrawSadTime()
{
    m_fSadTime = RandomIn(m_SadIdleTime);
}

// ---- animation callbacks ----

void cCharacter::OnGetUp()
{
    // A callback that comes late or twice is ignored. Entering WALKING_OUT again would count the
    // same customer as served a second time.
    if (m_State == eState::GETTING_UP)
    {
        SetState(eState::WALKING_OUT);
    }
}

void cCharacter::OnFinishedWorking()
{
    // Back to STANDING, which draws a new waiting time, so a waiter repeats the two states until
    // Leave succeeds.
    if (m_State == eState::WORKING)
    {
        SetState(eState::STANDING);
    }
}

void cCharacter::OnTurnedAround()
{
    if (m_State == eState::TURNING_ROUND)
    {
        SetState(eState::WALKING_OUT);
    }
}
