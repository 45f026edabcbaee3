#pragma once
// A button: a press and release on it (with no drag taking the press over, such as a scroll view
// around it) runs its click listeners once, while it is interactable.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

class Button : public Selectable, public IPointerClickHandler
{
public:
    UIEvent<> m_OnClick;

    // Runs the click listeners as a tap would (when active and interactable); true when it did.
    bool Press();

    void OnPointerClick(PointerEventData& data) override;
};
