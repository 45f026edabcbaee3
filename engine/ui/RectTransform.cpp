/*
 * Turns anchors, offsets and scale into a placement, from which the size, rectangle and point
 * conversions are derived. ComputePlacement gives back the kept answer while the hierarchy version
 * and the fields it was made from still match; otherwise PlaceAndKeep climbs to a root canvas or
 * the screen and places each level on the way down. The version must be compared before the kept
 * pointers are followed, since they belong to the hierarchy they were read from. These queries are
 * const but write the mutable kept fields.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace
{
Vec2 Mul(const Vec2& a, const Vec2& b)
{
    return {a.x * b.x, a.y * b.y};
}
} // namespace

// Leaves the pivot as it is; with no offsets the rectangle covers the parent whatever the pivot.
void RectTransform::Stretch()
{
    m_AnchorMin = {0.0f, 0.0f};
    m_AnchorMax = {1.0f, 1.0f};
    m_AnchoredPosition = {};
    m_SizeDelta = {};
}

void RectTransform::SetAnchored(const Vec2& anchor, const Vec2& size, const Vec2& position)
{
    m_AnchorMin = anchor;
    m_AnchorMax = anchor;
    m_SizeDelta = size;
    m_AnchoredPosition = position;
}

// The pivot splits the size delta between the two corners: position 10, size delta 100 and pivot
// 0.25 give a minimum of -15 and a maximum of 85.
Vec2 RectTransform::OffsetMin() const
{
    return m_AnchoredPosition - Mul(m_SizeDelta, m_Pivot);
}

Vec2 RectTransform::OffsetMax() const
{
    return m_AnchoredPosition + Mul(m_SizeDelta, Vec2{1.0f - m_Pivot.x, 1.0f - m_Pivot.y});
}

// Moves the lower-left corner and leaves the upper-right where it was. With pivot 0.5, size 100
// and position 0, changing the minimum from -50 to -30 gives size 80 and position 10, so the
// maximum stays 50.
void RectTransform::SetOffsetMin(const Vec2& offset)
{
    Vec2 change = offset - OffsetMin();
    m_SizeDelta -= change;
    m_AnchoredPosition += Mul(change, Vec2{1.0f - m_Pivot.x, 1.0f - m_Pivot.y});
}

void RectTransform::SetOffsetMax(const Vec2& offset)
{
    Vec2 change = offset - OffsetMax();
    m_SizeDelta += change;
    // The pivot's share of the growth goes to the position, which holds the lower-left corner
    // still.
    m_AnchoredPosition += Mul(change, m_Pivot);
}

Rect RectTransform::GetRect() const
{
    Placement p = ComputePlacement();
    return Rect{-p.m_Pivot.x * p.m_Size.x, -p.m_Pivot.y * p.m_Size.y, p.m_Size.x, p.m_Size.y};
}

Rect RectTransform::ScreenRect() const
{
    return ScreenRectOf(ComputePlacement());
}

Vec2 RectTransform::LocalToScreen(const Vec2& local) const
{
    return LocalToScreen(ComputePlacement(), local);
}

Vec2 RectTransform::ScreenToLocal(const Vec2& screen) const
{
    return ScreenToLocal(ComputePlacement(), screen);
}

void RectTransform::RefreshLinks() const
{
    if (m_iLinksVersion != World::Get().HierarchyVersion())
    {
        Relink();
    }
}

void RectTransform::Relink() const
{
    m_iLinksVersion = World::Get().HierarchyVersion();
    // The canvas on this object may be another one now, so its kept placement is dropped with the
    // old links.
    m_bRootKept = false;
    m_ParentRect = nullptr;
    m_RootCanvasHere = nullptr;
    GameObject* object = GetGameObject();
    if (object == nullptr)
    {
        return;
    }
    // A canvas nested in another is not a root; its rectangle is laid out like an ordinary
    // element.
    if (auto* canvas = object->GetComponent<Canvas>(); canvas != nullptr && canvas->IsRootCanvas())
    {
        m_RootCanvasHere = canvas;
    }
    for (GameObject* p = object->Parent(); p != nullptr; p = p->Parent())
    {
        if (auto* rect = p->GetComponent<RectTransform>())
        {
            m_ParentRect = rect;
            return;
        }
    }
}

RectTransform* RectTransform::ParentRect() const
{
    RefreshLinks();
    return m_ParentRect;
}

// Climbs the whole way on each call and keeps the last canvas met, so the outermost one wins over
// nested ones.
Canvas* RectTransform::RootCanvas() const
{
    Canvas* root = nullptr;
    for (GameObject* o = GetGameObject(); o != nullptr; o = o->Parent())
    {
        if (auto* canvas = o->GetComponent<Canvas>())
        {
            root = canvas;
        }
    }
    return root;
}

// The values follow the field order of RootInputs. The scale mode is stored as a 32-bit integer,
// leaving no padding whose stray bytes could upset the comparison in SameRoot.
inline RectTransform::RootInputs RectTransform::ReadRoot(const Canvas& canvas)
{
    return {canvas.ScreenSize(), canvas.m_ReferenceResolution, canvas.m_fMatchWidthOrHeight,
            canvas.m_fConstantScaleFactor, static_cast<std::int32_t>(canvas.m_ScaleMode)};
}

inline bool RectTransform::SameRoot(const RootInputs& a, const RootInputs& b)
{
    // Plain numbers compared by their bytes: equal bytes are equal values (a zero of the other
    // sign or a NaN only places again).
    return std::memcmp(&a, &b, sizeof(RootInputs)) == 0;
}

// Must read whatever PlaceUnder uses, and LayoutHolds must compare it too: a field missing here
// could change without the kept placement being made again. Without an object the scale is 1 in
// all three.
RectTransform::LayoutFields RectTransform::ReadLayout() const
{
    LayoutFields inputs{m_AnchorMin, m_AnchorMax, m_AnchoredPosition, m_SizeDelta, m_Pivot, Vec2{1.0f, 1.0f}};
    if (const GameObject* object = GetGameObject())
    {
        inputs.m_Scale = {object->GetTransform().m_LocalScale.x, object->GetTransform().m_LocalScale.y};
    }
    return inputs;
}

// Needs current links and a root canvas on this object; PlaceAndKeep checks both before calling.
const RectTransform::Placement& RectTransform::RootPlacementHere() const
{
    // The canvas's placement comes from its screen and scaling, which rarely change.
    const RootInputs root = ReadRoot(*m_RootCanvasHere);
    if (!m_bRootKept || !SameRoot(root, m_KeptRoot))
    {
        m_KeptRoot = root;
        m_KeptRootPlacement = m_RootCanvasHere->RootPlacement();
        m_bRootKept = true;
    }
    return m_KeptRootPlacement;
}

bool RectTransform::KeptPlacementHolds() const
{
    // The levels' links and the root canvas are those of the kept version, so only the fields can
    // have changed since; the root canvas's placement is made from its settings alone.
    for (const KeptLevel& level : m_KeptLevels)
    {
        if (!level.m_Rect->LayoutHolds(level.m_Inputs))
        {
            return false;
        }
    }
    // A null root rectangle means the chain ended at the screen, whose placement is constant.
    return m_KeptRootRect == nullptr || SameRoot(ReadRoot(*m_KeptRootRect->m_RootCanvasHere), m_KeptFromRoot);
}

RectTransform::Placement RectTransform::ComputePlacement() const
{
    if (m_iKeptVersion == World::Get().HierarchyVersion() && KeptPlacementHolds())
    {
        return m_KeptPlacement;
    }
    return PlaceAndKeep();
}

RectTransform::Placement RectTransform::PlaceAndKeep() const
{
    // Up the links to the first rectangle with a known placement (a root canvas or the screen),
    // then down again placing each level under the one above: one pass, no recursion.
    constexpr int MAX_CHAIN = 32;
    std::array<const RectTransform*, MAX_CHAIN> chain;
    int count = 0;
    Placement placement;
    const long long version = World::Get().HierarchyVersion();
    m_iKeptVersion = version;
    m_KeptRootRect = nullptr;
    const RectTransform* at = this;
    for (;;)
    {
        if (at->m_iLinksVersion != version)
        {
            at->Relink();
        }
        // Tested before the level joins the chain, so a root canvas's rectangle takes the canvas's
        // placement and its own anchors are not applied. Asked of the root itself, the chain stays
        // empty.
        if (at->m_RootCanvasHere != nullptr)
        {
            placement = at->RootPlacementHere();
            m_KeptRootRect = at;
            // Copied after RootPlacementHere, which brings m_KeptRoot up to date.
            m_KeptFromRoot = at->m_KeptRoot;
            break;
        }
        chain[static_cast<std::size_t>(count++)] = at;
        at = at->m_ParentRect;
        if (at == nullptr)
        {
            placement = ScreenPlacement();
            break;
        }
        if (count == MAX_CHAIN)
        {
            // Deeper than any page: the rest of the way up is placed the same way, and nothing is
            // kept here.
            placement = at->ComputePlacement();
            // The kept levels would cover only these 32, so a change further up would go
            // unnoticed; -1 marks the answer as not to be reused.
            m_iKeptVersion = -1;
            break;
        }
    }
    m_KeptLevels.clear();
    while (count > 0)
    {
        // Taken from the end, so the outermost level is placed and stored first and this rectangle
        // last.
        const RectTransform* level = chain[static_cast<std::size_t>(--count)];
        m_KeptLevels.push_back({level, level->ReadLayout()});
        placement = level->PlaceUnder(placement);
    }
    m_KeptPlacement = placement;
    return placement;
}

// Example on one axis: a parent of size 1000, pivot 0.5, scale 2 and origin 1000 has its minimum
// at -500. A child with both anchors 0, size 100 and position 60 gets local -440 and origin 1000 -
// 880 = 120.
RectTransform::Placement RectTransform::PlaceUnder(const Placement& parent) const
{
    const Vec2 parentMin = Mul(parent.m_Pivot, parent.m_Size) * -1.0f;
    const Vec2 anchorSpan = m_AnchorMax - m_AnchorMin;
    Placement p;
    p.m_Size = Mul(anchorSpan, parent.m_Size) + m_SizeDelta;
    p.m_Pivot = m_Pivot;
    // The pivot's own fraction of the anchored span; with both anchors equal it is simply that
    // anchor.
    const Vec2 reference = m_AnchorMin + Mul(anchorSpan, m_Pivot);
    const Vec2 local = parentMin + Mul(reference, parent.m_Size) + m_AnchoredPosition;
    Vec2 ownScale{1.0f, 1.0f};
    if (GameObject* object = GetGameObject())
    {
        ownScale = {object->GetTransform().m_LocalScale.x, object->GetTransform().m_LocalScale.y};
    }
    p.m_Origin = parent.m_Origin + Mul(parent.m_Scale, local);
    // The element's own scale enters here but not in its origin, so it grows about its pivot and
    // its children inherit the scale. The size stays in unscaled units.
    p.m_Scale = Mul(parent.m_Scale, ownScale);
    p.m_fScreenHeight = parent.m_fScreenHeight;
    return p;
}

RectTransform::Placement RectTransform::ScreenPlacement()
{
    Placement p;
    p.m_Origin = {0.0f, 0.0f};
    p.m_Scale = {1.0f, 1.0f};
    p.m_Size = {Render::REFERENCE_WIDTH, Render::REFERENCE_HEIGHT};
    p.m_Pivot = {0.0f, 0.0f};
    p.m_fScreenHeight = Render::REFERENCE_HEIGHT;
    return p;
}

// With screen height 1000, origin y 300, size 100, pivot 0.5 and scale 1, the edges lie at 250 and
// 350 from the bottom, giving y 650 and height 100.
Rect RectTransform::ScreenRectOf(const Placement& placement)
{
    const Vec2 localMin = Mul(placement.m_Pivot, placement.m_Size) * -1.0f;
    const Vec2 a = placement.m_Origin + Mul(placement.m_Scale, localMin);
    const Vec2 b = a + Mul(placement.m_Scale, placement.m_Size);
    // Flip to y down; a negative scale mirrors the corners, so order them.
    const float left = std::min(a.x, b.x);
    const float right = std::max(a.x, b.x);
    const float bottomUp = std::min(a.y, b.y);
    const float topUp = std::max(a.y, b.y);
    return Rect{left, placement.m_fScreenHeight - topUp, right - left, topUp - bottomUp};
}

Vec2 RectTransform::LocalToScreen(const Placement& placement, const Vec2& local)
{
    const Vec2 up = placement.m_Origin + Mul(placement.m_Scale, local);
    return {up.x, placement.m_fScreenHeight - up.y};
}

Vec2 RectTransform::ScreenToLocal(const Placement& placement, const Vec2& screen)
{
    const Vec2 up{screen.x, placement.m_fScreenHeight - screen.y};
    const Vec2 d = up - placement.m_Origin;
    // An axis scaled to zero has no inverse; it gives 0, the pivot's coordinate, rather than
    // infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(d.x, placement.m_Scale.x), safeDiv(d.y, placement.m_Scale.y)};
}
