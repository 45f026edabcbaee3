#pragma once
// The touch router (Main.InputManager): the one place touches reach the game through.
//
// Rules:
// - Only the first finger (index 0) counts; any other finger never starts, moves or ends a press.
// - A finger down near the screen edges (the top and bottom sixteenth of the height, the left and
//   right sixty-fourth of the width) is dropped: those bands belong to the phone's own gestures.
// - A finger down over an interface button is the button's: the receiver hears ProcessUITap only
//   and no press is followed. Anywhere else a press is followed until it lifts, ResetInput, a
//   touch-blocking bit being set, or the router being enabled again.
// - One receiver (IReceiveInput) hears everything; with none registered touches are ignored.
// - Blocking bits: any of bits 0 to 15 stops touches, any of bits 0 to 7 and 16 to 23 also switches
//   the interface event system off. Bits stay until their owner clears them, except AdFramework
//   (cleared in the first frame the advert library shows no advert) and TouchInputNextFrame
//   (cleared every frame).
// - Each frame the router first takes the frame's touches (the engine's per-finger callbacks), then
//   runs the blocking bits' frame step, so a bit cleared in the frame step lets the next frame's
//   touches through.
// - A failure escaping the receiver is logged and the touch is dropped: a board step that fails
//   (with its breadcrumb) never ends the game.
//
// The event system and its touch input are one engine object here (EventSystem::Current()).

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/PointerEvents.h"

#include <cstdint>
#include <vector>

class IReceiveInput;

class cInputManager : public Component
{
public:
    // Which movement of a press counts as a swipe.
    enum class eSwipeDirection : std::int32_t
    {
        HORIZONTAL = 0,
        VERTICAL = 1,
        BOTH = 2,
        NONE = 3,
    };

    // Bits of the blocking set (several may be set at once). Bits 0 to 15 stop touches reaching the
    // game; bits 0 to 7 and 16 to 23 switch the interface event system off.
    enum class InputBlocker : std::uint32_t
    {
        None = 0,
        AdFramework = 1,
        Tutorial = 2,
        GameTouchInput = 256,
        TouchInputNextFrame = 512,
        GameEventSystem = 65536,
    };

    // The blocking bits that stop touches (bits 0 to 15).
    static constexpr std::uint32_t msc_TouchInputMask = 65535u;
    // The blocking bits that switch the interface event system off (bits 0 to 7 and 16 to 23).
    static constexpr std::uint32_t msc_EventSystemMask = 16711935u;
    // The density the receivers' swipe lengths are given at.
    static constexpr float REFERENCE_DPI = 212.0f;

    eSwipeDirection m_SwipeDirection = eSwipeDirection::BOTH;
    bool m_bPressed = false;
    bool m_bSwiped = false;
    float m_fSwipeMinimumLength = 0.0f;
    Vec2 m_EndPosition;
    Vec2 m_StartPosition;
    IReceiveInput* m_InputReceiver = nullptr;

    // receive true: the receiver becomes the single target and the swipe length is taken from it
    // (scaled to the screen's density); false: the target is cleared only when it is that receiver.
    void RegisterInputReceiver(IReceiveInput* receiver, bool receive);

    // Sets or clears the blocker's bits; afterwards the event system is on exactly when no bit of
    // msc_EventSystemMask is set. A touch-blocking set also forgets the current press.
    void SetInputBlockerActive(InputBlocker blocker, bool active);
    // Whether any of the blocker's bits is set.
    bool IsInputBlockerActive(InputBlocker blocker) const;
    // Whether any bit is set.
    bool IsInputBlocked() const { return m_InputBlockers != 0; }
    std::uint32_t BlockingSet() const { return m_InputBlockers; }

    // Forgets the press in progress: its later moves and its lift are ignored.
    void ResetInput();

    // The engine's per-finger callbacks (the frame step feeds them this frame's touches).
    void OnFingerDown(int finger, const Vec2& position);
    void OnFingerMove(int finger, const Vec2& position);
    void OnFingerUp(int finger, const Vec2& position);

    // True when the point lies in the edge bands where touches are dropped.
    static bool IsInDeadZone(const Vec2& position);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The blocking bits' frame step.
    void UpdateBlockers();
    void ApplyEventSystemState() const;
    bool IsSwipe() const;
    // True when the point is over an element that is, or lies inside, an interface button.
    bool IsOverButton(const Vec2& position);
    template <class Step> void Deliver(const char* what, Step&& step);

    std::uint32_t m_InputBlockers = 0;
    std::vector<RaycastResult> m_UIHits; // reused by the button test
};

constexpr cInputManager::InputBlocker operator|(cInputManager::InputBlocker a, cInputManager::InputBlocker b)
{
    return static_cast<cInputManager::InputBlocker>(static_cast<std::uint32_t>(a) |
                                                    static_cast<std::uint32_t>(b));
}
