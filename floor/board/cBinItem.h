#pragma once
// The bin's display on the board's page: it grows while a dragged cake hovers over it. Its touch
// target is a child (the lid), whose parent carries this component.

#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>

class cBinItem : public Component
{
public:
    enum class eState : std::int32_t
    {
        IDLE = 0,
        HOVERING = 1,
        REMOVAL = 2,
    };
    static const char* StateName(eState state);

    Vec3 m_StartScale{1.0f, 1.0f, 0.0f};
    Vec3 m_ScaledUp{1.5f, 1.5f, 1.5f};
    eState m_State = eState::IDLE;

    void SetHoverState(eState state) { m_State = state; }
    // The bin's interface-world position (its rectangle's centre).
    Vec3 GetPosition() const;
    // The bin's size on the screen (reference pixels).
    Vec2 GetSize() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
