#pragma once
// The base of everything a canvas draws (images, texts, and game-made graphics). A graphic draws
// itself into the rectangle of its object's RectTransform, in hierarchy order, and can be hit by
// the event system's ray casts. A selectable (button, slider) that targets a graphic tints it.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Render.h"

class RectTransform;

class Graphic : public Component
{
public:
    static constexpr std::uint8_t LOOKUP_KIND = LOOKUP_GRAPHIC;
    using LookupKindClass = Graphic;

    Color m_Color;
    // Whether ray casts stop on this graphic (touch targets). Invisible graphics can still be hit.
    bool m_bRaycastTarget = true;

    // The tint a selectable sets (multiplies m_Color when drawn).
    const Color& Tint() const { return m_Tint; }
    void SetTint(const Color& tint) { m_Tint = tint; }

    // The rectangle transform of this object, or none.
    RectTransform* GetRectTransform() const;

    // What a canvas hands a graphic to draw it.
    struct DrawArgs
    {
        Rect m_Rect;             // on the screen
        Color m_Color;           // m_Color with the tint and the groups' alpha applied
        float m_fAlpha = 1.0f;   // the groups' alpha alone (for extra colours such as outlines)
        float m_fPixelScale = 1; // screen pixels per canvas unit (font sizes, radii)
    };

    virtual void OnDraw(IRenderer& renderer, const DrawArgs& args) = 0;
    // Whether a point inside the rectangle hits the graphic (the whole rectangle by default).
    virtual bool IsRaycastHit(const Vec2& /*point*/, const Rect& /*rect*/) const { return true; }

private:
    Color m_Tint;
};
