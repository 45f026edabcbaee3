/*
 * Drives the visual of one board slot: highlights, a ghost picture, a timer and two short
 * animations. Awake gathers the parts and puts them in their resting state, after which the
 * setters switch them on request and tolerate missing parts. PlayAppearAnim and Squidge only start
 * a timer and wake the frame steps; Update advances both timers and puts itself to sleep once
 * neither runs. A negative timer means that its animation is not running.
 */
#include "floor/board/cDisplaySlot.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "floor/board/BoardPicture.h"
#include "floor/board/cMergeItemData.h"

#include <algorithm>

namespace
{
// Null both when no child has the name and when the child lacks the component.
template <class T> T* ChildComponent(const GameObject& root, std::string_view name)
{
    GameObject* child = root.FindChild(name);
    return child != nullptr ? child->GetComponent<T>() : nullptr;
}
} // namespace

void cDisplaySlot::Awake()
{
    // A visual made from the board's layout finds its parts by their names.
    GameObject& root = *GetGameObject();
    // Only unset fields are looked up, so a reference assigned beforehand is kept.
    if (m_Plate == nullptr)
        m_Plate = ChildComponent<RectTransform>(root, "Plate");
    if (m_HoverHighlight == nullptr)
        m_HoverHighlight = root.FindChild("HoverHighlight");
    if (m_MergeHighlight == nullptr)
        m_MergeHighlight = root.FindChild("MergeHighlight");
    if (m_GhostImageHolder == nullptr)
        m_GhostImageHolder = ChildComponent<RectTransform>(root, "GhostHolder");
    if (m_GhostImage == nullptr)
        m_GhostImage = ChildComponent<Image>(root, "Ghost");
    if (m_Timer == nullptr)
        m_Timer = root.FindChild("Timer");
    if (m_TimerSlider == nullptr)
        m_TimerSlider = ChildComponent<Image>(root, "TimerFill");

    SetHoverHighlightActive(false);
    SetMergeHighlightActive(false);
    if (m_GhostImageHolder != nullptr)
    {
        // Recorded before a squidge can change it; OnEnable and Update return the holder to this
        // scale.
        m_StartScale = m_GhostImageHolder->GetGameObject()->GetTransform().m_LocalScale;
        m_GhostImageHolder->GetGameObject()->SetActive(false);
    }
    if (m_Timer != nullptr)
    {
        m_Timer->SetActive(false);
    }
    if (Main::GameManager != nullptr)
    {
        m_SquidgeY = Main::GameManager->m_Configuration.m_CakeSquidge.Curve();
        m_fSquidgeTime = Main::GameManager->m_Configuration.m_CakeSquidge.LastKeyTime();
    }
    m_fSquidgeTimer = -1.0f;
}

// Drops a squidge cut short by disabling, so the holder does not come back stretched or squashed.
// The appear timer is left as it is.
void cDisplaySlot::OnEnable()
{
    m_fSquidgeTimer = -1.0f;
    if (m_GhostImageHolder != nullptr)
    {
        m_GhostImageHolder->GetGameObject()->GetTransform().m_LocalScale = m_StartScale;
    }
}

void cDisplaySlot::SetHoverHighlightActive(bool active)
{
    // Acts only on a change, so repeated calls with the same value cost no SetActive.
    if (m_HoverHighlight != nullptr && m_HoverHighlight->ActiveSelf() != active)
    {
        m_HoverHighlight->SetActive(active);
    }
}

void cDisplaySlot::SetMergeHighlightActive(bool active)
{
    if (m_MergeHighlight != nullptr && m_MergeHighlight->ActiveSelf() != active)
    {
        m_MergeHighlight->SetActive(active);
    }
}

void cDisplaySlot::SetGhostActive(bool active, std::int32_t /*level*/, const cMergeItemData* data,
                                  const cTransform* /*flagTransform*/, const Vec3& offset, const Vec3& scale)
{
    if (m_GhostImage == nullptr)
    {
        return;
    }
    // Null data keeps the picture from the previous call.
    if (data != nullptr)
    {
        BoardPicture::Apply(*m_GhostImage->GetGameObject(), data->m_Image, 0.45f);
    }
    if (m_GhostImageHolder != nullptr && m_GhostImageHolder->GetGameObject()->ActiveSelf() != active)
    {
        m_GhostImageHolder->GetGameObject()->SetActive(active);
    }
    if (auto* rect = m_GhostImage->GetGameObject()->GetComponent<RectTransform>())
    {
        rect->m_AnchoredPosition = {offset.x, offset.y};
    }
    // The scale goes on the image and the squidge on its holder, so the two multiply and do not
    // overwrite each other.
    m_GhostImage->GetGameObject()->GetTransform().m_LocalScale = scale;
}

void cDisplaySlot::SetTimerActive(bool active, float amount)
{
    if (m_Timer != nullptr && m_Timer->ActiveSelf() != active)
    {
        m_Timer->SetActive(active);
    }
    if (m_TimerSlider != nullptr)
    {
        // The fill is updated even when the timer is being hidden; an amount of 1.3 is stored as
        // 1.
        m_TimerSlider->m_fFillAmount = std::clamp(amount, 0.0f, 1.0f);
    }
}

void cDisplaySlot::PlayAppearAnim()
{
    m_fAppearTimer = 0.0f;
    // Matches the first value of the curve in Update, so the slot does not show at full size
    // before the next frame.
    GetGameObject()->GetTransform().m_LocalScale = {0.6f, 0.6f, 1.0f};
    WakeFrameSteps();
}

void cDisplaySlot::Squidge()
{
    // A squidge already running jumps to its mirrored time: at 0.1 of 0.4 seconds it goes on from
    // 0.3. With a curve symmetric in time the height does not jump.
    m_fSquidgeTimer = m_fSquidgeTimer >= 0.0f ? m_fSquidgeTime - m_fSquidgeTimer : 0.0f;
    WakeFrameSteps();
}

void cDisplaySlot::Update()
{
    const float dt = Time::DeltaTime();
    if (m_fAppearTimer >= 0.0f)
    {
        m_fAppearTimer += dt;
        // A zero or negative duration counts as finished at once, which also avoids dividing by
        // zero.
        const float t = m_fAppearTime > 0.0f ? std::min(1.0f, m_fAppearTimer / m_fAppearTime) : 1.0f;
        // A small overshoot, then settle at full size.
        const float s = t < 0.7f ? 0.6f + 0.5f * (t / 0.7f) : 1.1f - 0.1f * ((t - 0.7f) / 0.3f);
        GetGameObject()->GetTransform().m_LocalScale = {s, s, 1.0f};
        if (t >= 1.0f)
        {
            m_fAppearTimer = -1.0f;
            GetGameObject()->GetTransform().m_LocalScale = {1.0f, 1.0f, 1.0f};
        }
    }
    if (m_fSquidgeTimer >= 0.0f && m_GhostImageHolder != nullptr)
    {
        m_fSquidgeTimer += dt;
        Transform& holder = m_GhostImageHolder->GetGameObject()->GetTransform();
        const float y = m_SquidgeY.Empty() ? 1.0f : m_SquidgeY.Evaluate(m_fSquidgeTimer);
        // Only the height follows the curve, relative to the recorded scale; an empty curve leaves
        // it unchanged.
        holder.m_LocalScale = {m_StartScale.x, y * m_StartScale.y, m_StartScale.z};
        if (m_fSquidgeTimer >= m_fSquidgeTime)
        {
            m_fSquidgeTimer = -1.0f;
            // Set exactly, because the last frame usually oversteps the end of the curve.
            holder.m_LocalScale = m_StartScale;
        }
    }
    // At rest until the next appear or squidge.
    if (m_fAppearTimer < 0.0f && m_fSquidgeTimer < 0.0f)
    {
        SleepFrameSteps();
    }
}
