/*
 * Carries out the state changes of one cake place and passes their visible effects to a board
 * plate or, when m_TableSide is set, to the restaurant's table code. SetState first settles what
 * happens to the held cake, then stores the state, then refreshes highlights, ghost and timer from
 * both. SetCurrentMergeItem only records a cake, so the caller has to set the matching state
 * itself. Scaling runs apart from this: SetScaledUp and ResetScale change the goal or the value
 * and wake the slot, and Update smooths, applies and goes back to sleep once settled.
 */
#include "floor/board/cSlot.h"

#include "core/Main.h"
#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "floor/board/BoardSpace.h"
#include "floor/board/cDisplaySlot.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cMergeItemData.h"
#include "floor/board/cMergeItemsManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace
{
// Critically damped smoothing towards a target (the engine's smooth-damp), for one frame.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt)
{
    // The lower limit keeps the division below finite when the smoothing time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // The polynomial approximates e to the power x, so exp is the share of the distance that
    // remains after this frame.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    // Going from 1.0 to 1.12 at rest, with smoothTime 0.2 and dt 0.02, omega is 10, x is 0.2 and
    // exp is about 0.819. Then change is -0.12, temp is -0.024, the new velocity is about 0.197
    // and the output about 1.002, a soft start.
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (output > target))
    {
        output = target;
        // With the output set to the target this gives zero velocity, which lets Update see the
        // scale as settled. The dt test avoids dividing zero by zero in a frame of no length.
        velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

constexpr EnumName<cSlot::eState> STATE_NAMES[] = {
    {cSlot::eState::DISABLED, "DISABLED"}, {cSlot::eState::EMPTY, "EMPTY"},
    {cSlot::eState::GHOST, "GHOST"},       {cSlot::eState::OCCUPIED, "OCCUPIED"},
    {cSlot::eState::SWAPPING, "SWAPPING"}, {cSlot::eState::TIMER, "TIMER"},
};
} // namespace

const char* cSlot::StateName(eState state)
{
    return EnumNames::Name(STATE_NAMES, state);
}

void cSlot::Awake()
{
    m_StartScale = GetGameObject()->GetTransform().m_LocalScale;
}

// Entering the current state again is not skipped: the highlights go out, the timer restarts at 0
// and the table side is told once more.
void cSlot::SetState(eState state)
{
    switch (state)
    {
    case eState::DISABLED:
        if (m_DisplaySlot != nullptr)
        {
            m_DisplaySlot->GetGameObject()->SetActive(false);
        }
        if (cMergeItem* cake = m_CurrentMergeItem)
        {
            if (m_TableSide != nullptr)
            {
                m_TableSide->OnMergeItemRemoved(*this);
            }
            // A closing slot keeps the player's cake: it goes back into the arrival queue.
            if (Main::MergeItemsManager != nullptr)
            {
                // The level is read before RemoveItem takes the cake away. The player gets a new
                // cake of the same level in a standard box, not the same object.
                Main::MergeItemsManager->GiveItem(cake->GetLevel(), cMergeItemBox::eBoxType::STANDARD);
                Main::MergeItemsManager->RemoveItem(cake);
            }
            m_CurrentMergeItem = nullptr;
        }
        break;
    case eState::EMPTY:
        if (m_CurrentMergeItem != nullptr)
        {
            if (m_TableSide != nullptr)
            {
                m_TableSide->OnMergeItemRemoved(*this);
            }
            // The slot only forgets the cake here. The cake stays with the manager, because it has
            // normally moved to another slot.
            m_CurrentMergeItem = nullptr;
        }
        break;
    case eState::SWAPPING:
        // The cake is dropped without telling the table side, unlike in the two cases above.
        m_CurrentMergeItem = nullptr;
        break;
    case eState::GHOST:
    case eState::OCCUPIED:
    case eState::TIMER:
        break;
    default:
        // Thrown before anything has been stored or switched, so the slot keeps its old state and
        // look.
        throw std::out_of_range("state");
    }

    m_CurrentState = state;
    SetMergeHighlightActive(false);
    SetHoverHighlightActive(false);
    // This has to follow the switch, because SetGhostActive takes the picture from
    // m_CurrentMergeItem and would otherwise show a cake the slot has just given up.
    SetGhostActive(state == eState::GHOST || state == eState::TIMER);
    SetTimerActive(state == eState::TIMER, 0.0f);
    if (m_TableSide != nullptr)
    {
        m_TableSide->OnStateChanged(*this);
    }
}

void cSlot::SetCurrentMergeItem(cMergeItem* cake)
{
    // Passing null does not clear the slot; that is done through SetState. Skipping the cake
    // already held keeps the table side from being told of it, and starting its serving, twice.
    if (cake == nullptr || cake == m_CurrentMergeItem)
    {
        return;
    }
    m_CurrentMergeItem = cake;
    if (m_TableSide != nullptr)
    {
        m_TableSide->OnMergeItemSet(*this, *cake);
    }
}

void cSlot::SetSlotActive()
{
    if (m_DisplaySlot != nullptr)
    {
        // The visual is switched on before its animation is played on it. SetState(EMPTY) then
        // clears the highlights, ghost and timer.
        m_DisplaySlot->GetGameObject()->SetActive(true);
        m_DisplaySlot->PlayAppearAnim();
    }
    SetState(eState::EMPTY);
}

void cSlot::SetHoverHighlightActive(bool active)
{
    if (m_DisplaySlot != nullptr)
    {
        m_DisplaySlot->SetHoverHighlightActive(active);
    }
}

void cSlot::SetMergeHighlightActive(bool active)
{
    if (m_DisplaySlot != nullptr)
    {
        m_DisplaySlot->SetMergeHighlightActive(active);
    }
}

void cSlot::SetGhostActive(bool active)
{
    if (m_DisplaySlot == nullptr)
    {
        return;
    }
    const cMergeItemData* data = m_CurrentMergeItem != nullptr ? m_CurrentMergeItem->m_CurrentData : nullptr;
    if (data != nullptr)
    {
        const cTransform flag = data->m_FlagTransform.ToTransform();
        const float s = data->m_ImageScale;
        // The flag transform is a local passed by address, so it is valid only during this call.
        m_DisplaySlot->SetGhostActive(active, m_CurrentMergeItem->GetLevel(), data, &flag,
                                      {data->m_ImagePosOffset.x, data->m_ImagePosOffset.y, 0.0f}, {s, s, s});
    }
    else
    {
        // Without a cake or its data the plate still gets the call, with level -1 and no picture,
        // so that hiding works on an empty slot.
        m_DisplaySlot->SetGhostActive(active, -1, nullptr, nullptr, {}, {1.0f, 1.0f, 1.0f});
    }
}

void cSlot::SetTimerActive(bool active, float amount)
{
    if (m_DisplaySlot != nullptr)
    {
        m_DisplaySlot->SetTimerActive(active, amount);
    }
}

void cSlot::SetItemConsumed(float amount)
{
    if (m_TableSide != nullptr)
    {
        m_TableSide->SetItemConsumed(*this, amount);
        return;
    }
    // The board bar is shown together with the amount, so this call turns it on even if it was
    // hidden.
    SetTimerActive(true, amount);
}

void cSlot::Squidge()
{
    if (m_TableSide != nullptr)
    {
        m_TableSide->Squidge(*this);
    }
    else if (m_DisplaySlot != nullptr)
    {
        m_DisplaySlot->Squidge();
    }
}

Vec3 cSlot::GetPosition() const
{
    if (m_TableSide != nullptr)
    {
        return m_TableSide->GetPosition(*this);
    }
    if (m_DisplaySlot != nullptr)
    {
        if (const auto* rect = m_DisplaySlot->GetGameObject()->GetComponent<RectTransform>())
        {
            // The plate lives in screen coordinates, so its centre is converted to the world
            // points that cakes are placed in. A slot with neither a table side nor a plate with a
            // RectTransform falls back to its own object's position.
            return BoardSpace::ScreenToWorld(rect->ScreenRect().Center());
        }
    }
    return GetGameObject()->WorldPosition();
}

void cSlot::SetScaledUp(bool scaledUp)
{
    // Repeated calls with the same value don't wake the slot, so callers may set the flag freely.
    if (m_bScaledUp != scaledUp)
    {
        m_bScaledUp = scaledUp;
        WakeFrameSteps();
    }
}

void cSlot::ResetScale(float scale)
{
    m_fScale = scale;
    // Clearing the velocity stops an earlier movement from carrying on. The slot then smooths from
    // the new value to its goal: after ResetScale(0) with no scale-up it grows from 0 to 1.
    m_fScaleVelocity = 0.0f;
    WakeFrameSteps();
}

void cSlot::RegisterDisplaySlot(cDisplaySlot* display)
{
    WakeFrameSteps(); // the new plate takes the scale
    m_DisplaySlot = display;
    if (display != nullptr)
    {
        display->m_Slot = this;
    }
}

void cSlot::ReturnToCurrentSlot(bool instant)
{
    if (m_CurrentMergeItem != nullptr)
    {
        m_CurrentMergeItem->ReturnToCurrentSlot(instant);
    }
}

void cSlot::SetActive(bool active, bool animate)
{
    if (m_TableSide != nullptr)
    {
        m_TableSide->SetActive(*this, active, animate);
    }
}

void cSlot::OnCharacterSitDown(cCharacter* character)
{
    if (m_TableSide != nullptr)
    {
        m_TableSide->OnCharacterSitDown(*this, character);
    }
}

void cSlot::OnCharacterGetUp(cCharacter* character)
{
    if (m_TableSide != nullptr)
    {
        m_TableSide->OnCharacterGetUp(*this, character);
    }
}

void cSlot::OnCustomerFulfilled(cCharacter* character)
{
    if (m_TableSide != nullptr)
    {
        m_TableSide->OnCustomerFulfilled(*this, character);
    }
}

bool cSlot::IsCustomerRequestingItemLevel(int tier) const
{
    return m_TableSide != nullptr && m_TableSide->IsCustomerRequestingItemLevel(*this, tier);
}

bool cSlot::ActivatePremiumCustomer(bool skipIntro)
{
    // Without a table side the answer is true, while the request query above answers false.
    return m_TableSide == nullptr || m_TableSide->ActivatePremiumCustomer(*this, skipIntro);
}

void cSlot::Update()
{
    const float target = m_bScaledUp ? m_ScaledUpMultiplier : 1.0f;
    if (m_fScale != target || m_fScaleVelocity != 0.0f)
    {
        const float dt = Time::DeltaTime();
        // The inputs are compared as bit patterns, so a step counts as the same only if every
        // input is exactly equal.
        const sSettledStep step{
            std::bit_cast<std::uint32_t>(m_fScale), std::bit_cast<std::uint32_t>(m_fScaleVelocity),
            std::bit_cast<std::uint32_t>(target),   std::bit_cast<std::uint32_t>(m_ScaleUpTime),
            std::bit_cast<std::uint32_t>(dt),       true};
        // When the damping comes to rest just short of the target, the test at the end never lets
        // the slot sleep, and this skip saves the repeated arithmetic. A different frame time
        // makes a different step, so it is tried again: a step remembered at dt 0 does not block
        // the next real frame.
        if (step != m_SettledStep)
        {
            m_fScale = SmoothDamp(m_fScale, target, m_fScaleVelocity, m_ScaleUpTime, dt);
            const bool unchanged = std::bit_cast<std::uint32_t>(m_fScale) == step.m_uScale &&
                                   std::bit_cast<std::uint32_t>(m_fScaleVelocity) == step.m_uVelocity;
            m_SettledStep = unchanged ? step : sSettledStep{};
        }
    }
    if (m_TableSide != nullptr)
    {
        // The scale is applied even if the smoothing was skipped, so a newly registered plate or a
        // reset scale takes effect on the next Update.
        m_TableSide->ApplyScale(*this, m_fScale);
    }
    else if (m_DisplaySlot != nullptr && m_DisplaySlot->m_Plate != nullptr)
    {
        Transform& plate = m_DisplaySlot->m_Plate->GetGameObject()->GetTransform();
        plate.m_LocalScale = {m_fScale, m_fScale, 1.0f};
    }
    // Settled and applied: nothing changes until SetScaledUp or ResetScale.
    if (m_fScale == target && m_fScaleVelocity == 0.0f)
    {
        SleepFrameSteps();
    }
}
