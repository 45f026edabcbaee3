#pragma once
// The rectangle of an interface element, laid out inside its parent's rectangle.
//
// Layout follows the usual anchored model, in canvas units with y pointing UP inside a rectangle
// (as layout data is written): the anchors (0..1 of the parent's rectangle) give a reference point
// or a stretched area; the anchored position moves the pivot from that reference; the size delta
// adds to the stretched area. The object's Transform scale (x, y) scales the element and its
// children about the pivot; Transform positions are not used by interface layout.
//
// The parent rectangle is the nearest parent object with a RectTransform. The rectangle on a root
// Canvas's object is the canvas itself (its size is the screen divided by the canvas's scale), and
// an element with no canvas above it is laid out against the whole screen at scale 1.
//
// Results are given on the screen: reference-resolution pixels, origin top left, y DOWN (the space
// of Render and Input). Layout is computed when asked from the fields as they stand, so a change to
// any field shows at once. Only what changes with the hierarchy alone (World::HierarchyVersion) is
// kept: the parent rectangle and the root canvas on this object, and that canvas's placement with
// the screen and scaling settings it was made from. A rectangle whose placement is asked for also
// keeps its answer with the fields of every level it was made from, and gives it again while they
// all read the same to the bit.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Render.h"

#include <bit>
#include <cstdint>
#include <vector>

class Canvas;

class RectTransform : public Component
{
public:
    static constexpr std::uint8_t LOOKUP_KIND = LOOKUP_RECT_TRANSFORM;
    using LookupKindClass = RectTransform;

    // Where a rectangle sits on the screen: its pivot's position (screen pixels, y up from the
    // bottom of the screen of height m_fScreenHeight), the scale from its own units to pixels, its
    // size in its own units and its pivot.
    struct Placement
    {
        Vec2 m_Origin;
        Vec2 m_Scale{1.0f, 1.0f};
        Vec2 m_Size;
        Vec2 m_Pivot;
        float m_fScreenHeight = Render::REFERENCE_HEIGHT;
    };

    Vec2 m_AnchorMin{0.5f, 0.5f};
    Vec2 m_AnchorMax{0.5f, 0.5f};
    Vec2 m_AnchoredPosition;
    Vec2 m_SizeDelta{100.0f, 100.0f};
    Vec2 m_Pivot{0.5f, 0.5f};

    // Fills the parent (anchors 0..1, no offsets).
    void Stretch();
    // Sets both anchors to one point of the parent, with this size, at this offset from it.
    void SetAnchored(const Vec2& anchor, const Vec2& size, const Vec2& position = {});
    // The edges' offsets from the anchors' corners (lower left, upper right), in canvas units.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(const Vec2& offset);
    void SetOffsetMax(const Vec2& offset);

    // The rectangle in its own units around the pivot (x, y: the lower-left corner; y up).
    Rect GetRect() const;
    Vec2 Size() const { return ComputePlacement().m_Size; }
    // The rectangle on the screen (y down).
    Rect ScreenRect() const;
    // A point of the rectangle's own space (relative to the pivot, y up) on the screen, and back.
    Vec2 LocalToScreen(const Vec2& local) const;
    Vec2 ScreenToLocal(const Vec2& screen) const;

    // The nearest RectTransform on a parent object, or none.
    RectTransform* ParentRect() const;
    // The root canvas this element is drawn by, or none.
    Canvas* RootCanvas() const;

    Placement ComputePlacement() const;
    // This rectangle's placement inside a parent placed at `parent`.
    Placement PlaceUnder(const Placement& parent) const;
    // The placement of the whole screen, for elements with no canvas above them.
    static Placement ScreenPlacement();
    // Helpers on placements (y-down screen results).
    static Rect ScreenRectOf(const Placement& placement);
    static Vec2 LocalToScreen(const Placement& placement, const Vec2& local);
    static Vec2 ScreenToLocal(const Placement& placement, const Vec2& screen);

    // The fields of a rectangle, with its object's x/y scale, that its placement under its parent is
    // made of.
    struct LayoutFields
    {
        Vec2 m_AnchorMin;
        Vec2 m_AnchorMax;
        Vec2 m_AnchoredPosition;
        Vec2 m_SizeDelta;
        Vec2 m_Pivot;
        Vec2 m_Scale;
    };
    LayoutFields ReadLayout() const;
    // Whether the fields read the same to the bit as `kept`: a value that only looks different (-0
    // for 0) counts as changed and places again, to the same place.
    bool LayoutHolds(const LayoutFields& kept) const
    {
        // The position first: it moves most.
        const auto bits = [](const Vec2& v) { return std::bit_cast<std::uint64_t>(v); };
        const GameObject* object = GetGameObject();
        const Vec2 scale = object != nullptr ? Vec2{object->GetTransform().m_LocalScale.x,
                                                    object->GetTransform().m_LocalScale.y}
                                             : Vec2{1.0f, 1.0f};
        return bits(m_AnchoredPosition) == bits(kept.m_AnchoredPosition) &&
               bits(scale) == bits(kept.m_Scale) && bits(m_SizeDelta) == bits(kept.m_SizeDelta) &&
               bits(m_AnchorMin) == bits(kept.m_AnchorMin) && bits(m_AnchorMax) == bits(kept.m_AnchorMax) &&
               bits(m_Pivot) == bits(kept.m_Pivot);
    }

private:
    // A root canvas's settings its placement is made of.
    struct RootInputs
    {
        Vec2 m_ScreenSize;
        Vec2 m_ReferenceResolution;
        float m_fMatchWidthOrHeight = 0.0f;
        float m_fConstantScaleFactor = 0.0f;
        std::int32_t m_iScaleMode = 0;
    };

    struct KeptLevel
    {
        const RectTransform* m_Rect = nullptr;
        LayoutFields m_Inputs;
    };

    // The kept answer's levels and root still read as they did when it was made.
    bool KeptPlacementHolds() const;
    // Places from the fields, keeping the answer and what it was made from.
    Placement PlaceAndKeep() const;
    // On a root canvas's rectangle: the canvas's placement, made again when its settings changed.
    const Placement& RootPlacementHere() const;

    // Brings m_ParentRect and m_RootCanvasHere up to the hierarchy as it stands.
    void RefreshLinks() const;
    void Relink() const;
    static RootInputs ReadRoot(const Canvas& canvas);
    static bool SameRoot(const RootInputs& a, const RootInputs& b);

    mutable long long m_iLinksVersion = -1;
    mutable RectTransform* m_ParentRect = nullptr;
    mutable Canvas* m_RootCanvasHere = nullptr;
    // On a root canvas's rectangle: the canvas's placement and the settings it was made from.
    mutable bool m_bRootKept = false;
    mutable RootInputs m_KeptRoot{};
    mutable Placement m_KeptRootPlacement;
    // The last placement asked of this rectangle: this level first, up to the root canvas's
    // rectangle (none: the screen), valid for the hierarchy version it was made in.
    mutable long long m_iKeptVersion = -1;
    mutable std::vector<KeptLevel> m_KeptLevels;
    mutable const RectTransform* m_KeptRootRect = nullptr;
    mutable RootInputs m_KeptFromRoot{};
    mutable Placement m_KeptPlacement;
};
