#pragma once
// Switches hand-placed list elements on while they are near the visible window of a scroll view
// (the window plus m_fHolderSizeBuffer on each side) and off while they are far from it, so long
// hand-made lists cost nothing off screen. Elements are switched only when their state changes.

#include "engine/Component.h"

#include <vector>

class RectTransform;
class cScrollViewScroller;

class cScrollElementActivator : public Component
{
public:
    cScrollViewScroller* m_ScrollView = nullptr;
    float m_fHolderSizeBuffer = 50.0f;
    std::vector<RectTransform*> m_HolderList;

    void UpdateElementActivations();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    int m_iValueListener = 0;
};
