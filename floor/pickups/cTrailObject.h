#pragma once
// Keeps the trails below a pooled object from drawing a streak across the screen when the object is
// switched on at a new place: switching it on erases every trail (a lifetime of -1) and the next
// frame gives the trails their lifetimes back.

#include "engine/Component.h"

#include <vector>

class TrailRenderer;

class cTrailObject : public Component
{
public:
    std::vector<TrailRenderer*> m_Trails;
    std::vector<float> m_fTrailTimes;
    bool m_bJustActivated = false;
    bool m_bActive = true; // not read

    // Switches the drawing of every trail below it on or off.
    void SetActive(bool bActive);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
