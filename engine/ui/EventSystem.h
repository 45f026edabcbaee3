#pragma once
// Routes the first finger's touches to interface elements, once per frame in its per-frame step.
//
// Each touch is ray cast against every root canvas, on the layers of the event mask (RaycastAll:
// all elements under the point, topmost first: higher canvas sort order first, then later draw
// order first). The topmost hit
// decides where events go, found on the hit object or the nearest parent that handles them:
//   - down: the press handler gets pointer-down (a drag handler is told a drag may follow);
//   - move: past the drag threshold the drag handler begins dragging and gets every later move;
//     if the drag handler is not the press handler, the press is cancelled (pointer-up, no click),
//     so dragging a list never presses the button the drag began on;
//   - up: pointer-up to the press handler, then a click when the release lands on the same click
//     handler that was pressed, then the end of the drag.
// Enter and exit follow the topmost element under the finger while it is down.
//
// Switching the event system off (the game does so while input is blocked) cancels a press in
// progress without a click; touches that arrive while it is off are ignored, and a finger that
// went down while it was off is ignored until it lifts. The most recently enabled event system is
// Current(), also while switched off (so the game can switch it back on).

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Layers.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

class EventSystem : public Component
{
public:
    // Reference pixels the finger must move before a drag begins.
    float m_fDragThreshold = 15.0f;
    // The layers whose elements this event system hands touches to (see Layers.h).
    std::uint32_t m_uEventMask = LayerMask::EVERYTHING;

    static EventSystem* Current();

    // Every element under a screen point on the layers of the mask, topmost first (reuses the
    // caller's vector).
    static void RaycastAll(const Vec2& point, std::vector<RaycastResult>& out,
                           std::uint32_t layerMask = LayerMask::EVERYTHING);
    static std::vector<RaycastResult> RaycastAll(const Vec2& point);
    // True when some ray-cast target on the layers of the mask is under the point.
    static bool IsPointOverUI(const Vec2& point, std::uint32_t layerMask = LayerMask::EVERYTHING);

    // True while the tracked finger is down over an interface element (as of this frame's events).
    bool IsPointerOverUI() const { return m_bPointerDown && m_Data.m_PointerEnter != nullptr; }
    bool IsPointerDown() const { return m_bPointerDown; }
    const PointerEventData& Pointer() const { return m_Data; }
    // The object currently pressed, or none.
    GameObject* PressedObject() const { return m_Data.m_PointerPress; }

    // Handles one touch as if it came from input (the per-frame step calls it for each touch).
    void ProcessTouch(int finger, Input::ePhase phase, const Vec2& position);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Press(const Vec2& position);
    void Move(const Vec2& position);
    void Release(const Vec2& position);
    void Cancel();
    void UpdateEnter(GameObject* newEnter);
    void RaycastTop(const Vec2& position);
    void ForgetDeadObjects();

    PointerEventData m_Data;
    bool m_bPointerDown = false;
    int m_iFinger = -1;
    std::vector<RaycastResult> m_Hits;
    std::vector<GameObject*> m_EnterChain;
    std::vector<GameObject*> m_Tracked;
    std::vector<char> m_Alive;
    long long m_iFreedSeen = -1; // the world's freed-object count at the last look for dead objects
};
