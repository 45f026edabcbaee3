/*
 * Turns the frame's touches into calls on the one registered receiver. Update hands each touch to
 * the down, move or up handler and only then lets UpdateBlockers clear the bits that end by
 * themselves. A press lives in m_bPressed, m_bSwiped and the two positions: OnFingerDown opens it,
 * OnFingerMove extends it and OnFingerUp closes it, and the last two ignore a finger whose press
 * was not opened or has been reset. Setting a touch-blocking bit resets this shared state, so a
 * press does not carry on across a block.
 */
#include "floor/board/cInputManager.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "floor/board/IReceiveInput.h"
#include "platform/runtime/PlatformUtils.h"
#include "services/adverts/AdFrameworkInterface.h"

#include <cmath>
#include <exception>

namespace
{
constexpr int FIRST_FINGER = 0;

constexpr std::uint32_t Bits(cInputManager::InputBlocker blocker)
{
    return static_cast<std::uint32_t>(blocker);
}

// The screen's effective density from the platform layer; where it offers none, the density the
// swipe lengths are given at, so they are used as they stand.
template <class Platform = PlatformUtils> float EffectiveDPI()
{
    // The condition depends on the template parameter, so a platform class without this function
    // takes the other branch instead of failing to compile.
    if constexpr (requires { Platform::EffectiveDPI(); })
    {
        return static_cast<float>(Platform::EffectiveDPI());
    }
    else
    {
        return cInputManager::REFERENCE_DPI;
    }
}
} // namespace

void cInputManager::Awake()
{
    Main::InputManager = this;
}

void cInputManager::OnEnable()
{
    ResetInput();
}

void cInputManager::OnDestroy()
{
    // A newer router may have taken the place in its own Awake; destroying the older one must not
    // clear that pointer.
    if (Main::InputManager == this)
    {
        Main::InputManager = nullptr;
    }
}

void cInputManager::Update()
{
    for (const Input::Touch& touch : Input::FrameTouches())
    {
        switch (touch.m_Phase)
        {
        case Input::ePhase::DOWN:
            OnFingerDown(touch.m_iFinger, touch.m_Position);
            break;
        case Input::ePhase::MOVE:
            OnFingerMove(touch.m_iFinger, touch.m_Position);
            break;
        case Input::ePhase::UP:
            OnFingerUp(touch.m_iFinger, touch.m_Position);
            break;
        }
    }
    UpdateBlockers();
}

// ---- receiver ----

void cInputManager::RegisterInputReceiver(IReceiveInput* receiver, bool receive)
{
    if (receive)
    {
        m_InputReceiver = receiver;
        if (receiver != nullptr)
        {
            // For example, a length of 106 on a screen of density 424 becomes 106 * 424 / 212 =
            // 212. A result that is not finite becomes 0, and with 0 the first move of a press
            // already counts as a swipe, unless the direction is NONE.
            const float length = receiver->GetMinimumSwipeLength() * EffectiveDPI() / REFERENCE_DPI;
            m_fSwipeMinimumLength = std::isfinite(length) ? length : 0.0f;
        }
    }
    else if (m_InputReceiver == receiver)
    {
        m_InputReceiver = nullptr;
    }
}

// Runs one step on the receiver, if there is one. A std::exception from it is logged under the
// step's name and goes no further, so the calling handler still completes its own state changes.
template <class Step> void cInputManager::Deliver(const char* what, Step&& step)
{
    if (m_InputReceiver == nullptr)
    {
        return;
    }
    try
    {
        step(*m_InputReceiver);
    }
    catch (const std::exception& e)
    {
        Log::Error("cInputManager: {} failed: {}", what, e.what());
    }
}

// ---- blocking bits ----

void cInputManager::SetInputBlockerActive(InputBlocker blocker, bool active)
{
    if (active)
    {
        m_InputBlockers |= Bits(blocker);
        // The test looks at the whole set, so adding an event-system bit while a touch bit is
        // already held resets the press too. Tutorial (2) lies in both masks, GameTouchInput (256)
        // only in the touch mask and GameEventSystem (65536) only in the other.
        if ((m_InputBlockers & msc_TouchInputMask) != 0)
        {
            ResetInput();
        }
    }
    else
    {
        m_InputBlockers &= ~Bits(blocker);
    }
    ApplyEventSystemState();
}

bool cInputManager::IsInputBlockerActive(InputBlocker blocker) const
{
    return (m_InputBlockers & Bits(blocker)) != 0;
}

void cInputManager::ApplyEventSystemState() const
{
    if (EventSystem* events = EventSystem::Current())
    {
        events->SetEnabled((m_InputBlockers & msc_EventSystemMask) == 0);
    }
}

void cInputManager::UpdateBlockers()
{
    if (m_InputBlockers == 0)
    {
        return;
    }
    if (IsInputBlockerActive(InputBlocker::AdFramework) && !AdFrameworkInterface::IsActive())
    {
        m_InputBlockers &= ~Bits(InputBlocker::AdFramework);
    }
    // Touches were handled before this step, so a bit set after the router's update lasts through
    // the next frame's touches, while one set earlier in a frame covers that frame's touches only.
    m_InputBlockers &= ~Bits(InputBlocker::TouchInputNextFrame);
    if ((m_InputBlockers & msc_EventSystemMask) == 0)
    {
        ApplyEventSystemState();
    }
}

void cInputManager::ResetInput()
{
    m_bPressed = false;
    m_bSwiped = false;
    m_StartPosition = {};
    m_EndPosition = {};
}

// ---- touches ----

bool cInputManager::IsInDeadZone(const Vec2& position)
{
    const int width = static_cast<int>(Render::REFERENCE_WIDTH);
    const int height = static_cast<int>(Render::REFERENCE_HEIGHT);
    // The bands are cut to whole units by integer division: a height of 1000 would give 62, not
    // 62.5. A point exactly on a band's inner edge is accepted at the low side and dropped at the
    // far side.
    const float bandH = static_cast<float>(height / 16);
    const float bandW = static_cast<float>(width / 64);
    return position.y < bandH || static_cast<float>(height) - position.y <= bandH || position.x < bandW ||
           static_cast<float>(width) - position.x <= bandW;
}

namespace
{
// Whether the object or one above it holds a button. A button is a selectable, so objects and
// components of no selectable kind are passed over without a type check.
bool HasButtonAbove(const GameObject* object)
{
    for (const GameObject* o = object; o != nullptr; o = o->Parent())
    {
        if (!o->HoldsLookupKind(Button::LOOKUP_KIND))
        {
            continue;
        }
        const auto& components = o->Components();
        for (std::size_t i = 0; i < components.size(); ++i)
        {
            if ((o->ComponentKind(i) & Button::LOOKUP_KIND) != 0 &&
                dynamic_cast<Button*>(components[i].get()) != nullptr)
            {
                return true;
            }
        }
    }
    return false;
}
} // namespace

bool cInputManager::IsOverButton(const Vec2& position)
{
    // The pointer ray reaches the layers the event system hands touches to.
    const EventSystem* events = EventSystem::Current();
    EventSystem::RaycastAll(position, m_UIHits,
                            events != nullptr ? events->m_uEventMask : LayerMask::EVERYTHING);
    // The hits are tested in turn until a button is found, so a button behind another hit element
    // still takes the touch.
    for (const RaycastResult& hit : m_UIHits)
    {
        if (HasButtonAbove(hit.m_GameObject))
        {
            return true;
        }
    }
    return false;
}

bool cInputManager::IsSwipe() const
{
    // One press gives at most one swipe: after the first, this answers false until the lift or
    // ResetInput clears the flag.
    if (m_bSwiped)
    {
        return false;
    }
    const Vec2 moved = m_EndPosition - m_StartPosition;
    switch (m_SwipeDirection)
    {
    case eSwipeDirection::BOTH:
        return moved.Length() >= m_fSwipeMinimumLength;
    case eSwipeDirection::VERTICAL:
        return std::abs(moved.y) >= m_fSwipeMinimumLength;
    case eSwipeDirection::HORIZONTAL:
        return std::abs(moved.x) >= m_fSwipeMinimumLength;
    case eSwipeDirection::NONE:
        break;
    }
    return false;
}

void cInputManager::OnFingerDown(int finger, const Vec2& position)
{
    if (finger != FIRST_FINGER || (m_InputBlockers & msc_TouchInputMask) != 0 || IsInDeadZone(position))
    {
        return;
    }
    if (EventSystem::Current() != nullptr && IsOverButton(position))
    {
        Deliver("ProcessUITap", [&](IReceiveInput& r) { r.ProcessUITap(position); });
        return;
    }
    m_StartPosition = position;
    m_EndPosition = position;
    m_bPressed = true;
    Deliver("ProcessTapDown", [&](IReceiveInput& r) { r.ProcessTapDown(position); });
}

void cInputManager::OnFingerMove(int finger, const Vec2& position)
{
    if (finger != FIRST_FINGER || !m_bPressed)
    {
        return;
    }
    m_EndPosition = position;
    Deliver("ProcessHeldDown", [&](IReceiveInput& r) { r.ProcessHeldDown(position); });
    // The receiver may have forgotten the press (a popup, a button) while it handled the move.
    if (m_bPressed && IsSwipe())
    {
        m_bSwiped = true;
        const Vec2 start = m_StartPosition;
        const Vec2 end = m_EndPosition;
        Deliver("ProcessSwipe", [&](IReceiveInput& r) { r.ProcessSwipe(start, end); });
    }
}

void cInputManager::OnFingerUp(int finger, const Vec2& position)
{
    if (finger != FIRST_FINGER || !m_bPressed)
    {
        return;
    }
    m_EndPosition = position;
    m_bPressed = false;
    // Copies: a receiver that resets the input must not change the points it is being handed.
    const Vec2 start = m_StartPosition;
    const Vec2 end = m_EndPosition;
    if (IsSwipe())
    {
        m_bSwiped = true;
        Deliver("ProcessSwipe", [&](IReceiveInput& r) { r.ProcessSwipe(start, end); });
    }
    // The lift is reported after a swipe as well, so a receiver gets ProcessTapUp for a press that
    // already gave ProcessSwipe.
    Deliver("ProcessTapUp", [&](IReceiveInput& r) { r.ProcessTapUp(start, end); });
    m_bSwiped = false;
}
