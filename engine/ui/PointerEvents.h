#pragma once
// What the event system tells interface elements about the pointer (the first finger), and the
// handler interfaces an element implements to hear it. The event system looks for a handler on the
// element that was hit and then up its parents, and calls it on every active, enabled component of
// the object it found. Positions are reference-resolution pixels (origin top left, y down), the
// same space as Input and Render.

#include "engine/Math.h"

class Canvas;
class GameObject;
class Graphic;

// One element under a point, as found by a ray cast.
struct RaycastResult
{
    Graphic* m_Graphic = nullptr;
    GameObject* m_GameObject = nullptr;
    Canvas* m_Canvas = nullptr;
    int m_iSortOrder = 0;  // of the canvas that draws it
    int m_iDrawIndex = 0;  // position in that canvas's draw order (higher draws later, on top)
    Vec2 m_ScreenPosition; // the point that was cast
};

// The state of the pointer during one press, handed to every handler.
struct PointerEventData
{
    int m_iFinger = 0;
    Vec2 m_Position;                      // now
    Vec2 m_Delta;                         // since the last event
    Vec2 m_PressPosition;                 // where the press began
    GameObject* m_PointerEnter = nullptr; // the topmost element under the pointer
    GameObject* m_PointerPress = nullptr; // the object that took the press (none once cancelled)
    GameObject* m_PointerDrag = nullptr;  // the object that takes drags, if any
    bool m_bDragging = false;
    bool m_bEligibleForClick = false; // cleared when a drag takes over the press
    bool m_bUseDragThreshold = true;  // a handler may clear it to drag from the first move
    RaycastResult m_CurrentRaycast;
    RaycastResult m_PressRaycast;
};

class IPointerEnterHandler
{
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};

class IPointerExitHandler
{
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};

class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

// A press and release on the same object, with no drag taking it over in between.
class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

// Told at press time that a drag may follow (a scroll view stops its inertia here).
class IInitializePotentialDragHandler
{
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

class IBeginDragHandler
{
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler
{
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
