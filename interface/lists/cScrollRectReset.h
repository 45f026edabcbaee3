#pragma once
// Puts its scroll view back at its start (left and top ends) with no inertia, each time it is shown.

#include "engine/Component.h"

class ScrollRect;

class cScrollRectReset : public Component
{
public:
    ScrollRect* m_Scroller = nullptr; // the scroll view on this object, found on creation

    void Awake() override;
    void OnEnable() override;
};
