#pragma once
// Publishes the interface canvas's reference resolution once the canvas's object has run its first
// frame (the privacy page reads it later). Belongs on the "UI" object of the game scene.

#include "engine/Component.h"
#include "engine/Math.h"

class Canvas;

class cGetUIReferenceRes : public Component
{
public:
    // The interface canvas, captured on the first frame; none before, or when the object has none.
    inline static Canvas* m_CanvasScaler = nullptr;

    // The captured canvas's reference resolution; (0, 0) when none was captured.
    static Vec2 GetReferenceResolution();

    void Start() override;
    void OnDestroy() override;
};
