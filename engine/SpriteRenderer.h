#pragma once
// Flat pictures of the shop floor (tables, customers, cakes on tables, likes), drawn facing the
// camera through the main camera's projection, below every interface canvas. Art is simple shapes:
// a sprite names a shape, its colours and an optional label. Renderers draw by sorting order, then
// far to near, clipped to the main camera's rectangle; those on layers outside the main camera's
// culling mask are not drawn.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Render.h"

#include <string>
#include <vector>

struct Sprite
{
    enum class eShape
    {
        RECTANGLE,
        ROUNDED,
        CIRCLE,
    };
    std::string m_sName; // what editor data calls it
    eShape m_Shape = eShape::ROUNDED;
    Color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    Color m_OutlineColor{0.0f, 0.0f, 0.0f, 0.0f}; // alpha 0: no outline
    std::string m_sLabel;                         // drawn centred on the shape when not empty
    Color m_LabelColor{0.1f, 0.1f, 0.1f, 1.0f};
};

class SpriteRenderer : public Component
{
public:
    // The layer of Render's drawers the floor uses (below Canvas::RENDER_LAYER).
    static constexpr int RENDER_LAYER = 0;

    Sprite m_Sprite;
    bool m_bHasSprite = true;              // false draws nothing (a renderer with no sprite)
    Vec2 m_Size{1.0f, 1.0f};               // world units, times the object's world scale
    Color m_Color{1.0f, 1.0f, 1.0f, 1.0f}; // tint multiplied into the sprite's colours
    int m_iSortingOrder = 0;

    // The rectangle this renderer covers on the screen now (empty without a main camera).
    Rect ScreenRect() const;

    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<SpriteRenderer*>& AllRenderers();
    // Draws every enabled renderer on a layer the main camera draws, through it (the floor's drawer).
    static void DrawAll(IRenderer& renderer);
};
