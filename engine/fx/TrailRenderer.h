#pragma once
// A trail left behind a moving interface element, drawn by its canvas as one of its graphics.
//
// At the end of every frame the trail notes where its element's pivot is on the screen: a new
// point once the element has moved m_fMinVertexDistance since the last one. Points age with the
// frame time and go when older than m_fTime. The trail is drawn as one strip from the element
// (m_Color, m_fStartWidth) to the oldest point (m_EndColor, m_fEndWidth), each point's width and
// colour set by its age.
//
// Rules:
// - A negative m_fTime erases the trail and records nothing until it is positive again (a pooled
//   object switched on at a new place sets it for one frame, so no streak joins the two places).
// - The points live in a ring of m_iMaxPoints made when the trail is created (and made again when
//   that number changes); when it is full the oldest point makes room. Recording, ageing and drawing allocate
//   nothing afterwards, and the steps run headless too.
// - A disabled trail neither records nor ages.

#include "engine/Math.h"
#include "engine/Render.h"
#include "engine/ui/Graphic.h"

#include <vector>

class TrailRenderer : public Graphic
{
public:
    struct Point
    {
        Vec2 m_Position; // screen pixels
        float m_fAge = 0.0f;
    };

    float m_fTime = 0.3f;              // seconds a point lasts
    float m_fMinVertexDistance = 8.0f; // screen pixels
    float m_fStartWidth = 24.0f;       // canvas units at the element
    float m_fEndWidth = 0.0f;          // canvas units at the oldest point
    Color m_EndColor{1.0f, 1.0f, 1.0f, 0.0f};
    int m_iMaxPoints = 24;
    bool m_bEmitting = true; // false: no new points, the old ones age out

    TrailRenderer();

    // Sets the lifetime of the points; a negative one erases the trail at once.
    void SetTime(float time);
    // Erases every point.
    void Clear() { m_iCount = 0; }
    int PointCount() const { return m_iCount; }
    // A point by age: 0 is the newest.
    const Point& PointAt(int index) const;
    // Records where the element is now, as the end-of-frame step does (tests).
    void Record(const Vec2& position);
    // Ages the points by dt and drops those past the lifetime, as the end-of-frame step does.
    void Age(float dt);

    void Awake() override;
    void LateUpdate() override;
    void OnDraw(IRenderer& renderer, const DrawArgs& args) override;
    bool IsRaycastHit(const Vec2& /*point*/, const Rect& /*rect*/) const override { return false; }

private:
    void Reserve();
    Vec2 ElementPosition() const;

    std::vector<Point> m_Points; // a ring: m_iHead is the newest, older ones follow
    int m_iHead = 0;
    int m_iCount = 0;
    std::vector<Render::Vertex> m_Vertices;
    std::vector<int> m_Indices;
};
