#pragma once
// The root of an interface tree. A root canvas (one with no canvas on a parent object) maps its
// tree onto the screen and draws it every frame through the renderer, in hierarchy order (a parent
// before its children, children in order), skipping inactive objects and disabled components.
//
// Scaling: the canvas works in canvas units laid out for a reference resolution (1080 × 1920
// portrait). In SCALE_WITH_SCREEN_SIZE mode the scale factor blends (logarithmically) between the
// width ratio and the height ratio of the screen to the reference, by m_fMatchWidthOrHeight (0:
// match the width, 1: match the height); the canvas's own rectangle is the screen divided by that
// factor. The screen is the renderer's reference space unless set otherwise.
//
// Order: root canvases draw by sort order (higher on top), then by when they were enabled or last
// re-sorted (later on top). A canvas nested in another one with m_bOverrideSorting set pulls its
// branch out of hierarchy order and draws it by its own sort order within the root canvas. Ray casts
// see elements in exactly the reverse of the draw order.
//
// The draw list is kept between calls: it is built again only when what it holds may have changed
// (the tree's shape, an object or component switched on or off, a group's alpha or flags, the
// canvas's own settings), and when only rectangles moved (their fields or scales), just the moved
// ones and those under them are laid out again. Finger moves over a still interface then cost a
// check of those values, not a layout of the whole tree.

#include "engine/Component.h"
#include "engine/Layers.h"
#include "engine/Render.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

#include <optional>
#include <vector>

class Graphic;

class Canvas : public Component
{
public:
    static constexpr std::uint8_t LOOKUP_KIND = LOOKUP_CANVAS;
    using LookupKindClass = Canvas;

    enum class eScaleMode
    {
        CONSTANT_PIXEL_SIZE,
        SCALE_WITH_SCREEN_SIZE,
    };

    // Canvases draw in the renderer's layers RENDER_LAYER + sort order (the shop floor draws below,
    // developer overlays above). Sort orders are clamped to ±MAX_SORT_ORDER.
    static constexpr int RENDER_LAYER = 100000;
    static constexpr int MAX_SORT_ORDER = 32767;

    // How a root canvas is drawn: over everything, or by the interface camera (Camera::Interface()),
    // which draws only the elements on the layers of its culling mask, and nothing while no
    // interface camera is enabled. Ray casts reach only elements that are drawn.
    enum class eRenderMode
    {
        SCREEN_SPACE_OVERLAY,
        SCREEN_SPACE_CAMERA,
    };

    eRenderMode m_RenderMode = eRenderMode::SCREEN_SPACE_OVERLAY;
    Vec2 m_ReferenceResolution{Render::REFERENCE_WIDTH, Render::REFERENCE_HEIGHT};
    eScaleMode m_ScaleMode = eScaleMode::SCALE_WITH_SCREEN_SIZE;
    float m_fMatchWidthOrHeight = 0.0f;
    float m_fConstantScaleFactor = 1.0f; // CONSTANT_PIXEL_SIZE
    bool m_bOverrideSorting = false;     // nested canvases only
    // Limits the whole canvas's drawing and ray casts to a band of the screen (screen pixels).
    std::optional<Rect> m_ClipRect;

    int SortOrder() const { return m_iSortOrder; }
    // Changes the draw order (a root canvas moves above the canvases of the same order).
    void SetSortOrder(int order);

    // The screen the canvas maps to (the renderer's reference space by default).
    Vec2 ScreenSize() const { return m_ScreenSize; }
    void SetScreenSize(const Vec2& size) { m_ScreenSize = size; }
    float ScaleFactor() const;
    // The canvas's own size in canvas units.
    Vec2 CanvasSize() const;

    bool IsRootCanvas() const;
    RectTransform::Placement RootPlacement() const;

    // One element in draw order.
    struct DrawItem
    {
        Graphic* m_Graphic = nullptr;
        Rect m_Rect;
        float m_fAlpha = 1.0f;
        float m_fPixelScale = 1.0f;
        int m_iBatch = 0; // sort order of the canvas drawing it
        int m_iClip = -1; // index into Clips(), or -1
        bool m_bBlocksRaycasts = true;
        int m_iObject = -1; // the laid-out object it belongs to (the canvas's own bookkeeping)
    };

    // What a list is built for: everything drawn, or only what a touch can hit (ray-cast targets
    // under groups that block rays).
    enum class eListFor
    {
        DRAWING,
        TOUCHES,
    };
    // Lists what the tree draws, in draw order, laid out as it stands now (reuses its buffers, and
    // the list itself while nothing it was built from has changed).
    const std::vector<DrawItem>& BuildDrawList(eListFor purpose = eListFor::DRAWING);
    const std::vector<Rect>& Clips() const { return m_Clips; }
    // How many times the draw list was laid out, whole or its moved rectangles only (a list
    // reused unchanged does not count).
    long long DrawListLayouts() const { return m_iListLayouts; }
    void Draw(IRenderer& renderer);
    // Appends the elements under a screen point on the layers of the mask, topmost first.
    void Raycast(const Vec2& point, std::vector<RaycastResult>& out,
                 std::uint32_t layerMask = LayerMask::EVERYTHING);
    // The layers whose elements this canvas draws now (its camera's culling mask, or every layer
    // over everything; none in camera mode without an enabled interface camera).
    std::uint32_t DrawnLayers() const;

    // Enabled canvases (roots and nested), in no particular order.
    static const std::vector<Canvas*>& EnabledCanvases();
    // Later-registered canvases of the same sort order draw on top.
    long long DrawSequence() const { return m_iSequence; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct NodeState
    {
        float m_fAlpha = 1.0f;
        bool m_bBlocks = true;
        int m_iBatch = 0;
        int m_iClip = -1;
    };

    // What the rectangle of one visited object was laid out from.
    using Geometry = RectTransform::LayoutFields;
    // One object the list was built from, in the order visited (a parent before its children).
    struct WatchedObject
    {
        GameObject* m_Object = nullptr;
        const RectTransform* m_Rect = nullptr; // none on the root, or on an object without one
        int m_iParent = -1;                    // index of the parent's entry, -1 for the root
        // What it was laid out under (the groups, batch and clip above it), and where its parts and
        // clips start in their lists: enough to lay out its branch again on its own.
        NodeState m_State;
        int m_iFirstPart = 0;
        int m_iFirstClip = 0;
        bool m_bActive = false;
        bool m_bDestroyed = false;
        bool m_bMoved = false; // its rectangle or a parent's changed since the last layout
        // Laid out, with nothing at or under it in the list (no element, no clip): while it stays
        // so, neither its rectangle nor whether it is shown changes the list, so its entries are
        // passed over. An object with a hidden object at or under it is never inert: what that one
        // would show was not looked at.
        bool m_bInert = false;
        // Laid out with an element or a clip at or under it: only then do its rectangle and those
        // under it shape the list. Below an object that is not, only a switch can change the list,
        // and the switch stamps tell where one happened.
        bool m_bPlaced = false;
        int m_iSubtreeEnd = 0; // one past the entry of its last descendant
        Geometry m_Geometry;
        RectTransform::Placement m_Placement;
    };
    // What a group, nested canvas, mask or graphic gave the layout.
    struct PartInputs
    {
        float m_fAlpha = 0.0f;
        int m_iSortOrder = 0;
        bool m_bEnabled = false;
        bool m_bIgnoreParentGroups = false;
        bool m_bBlocksRaycasts = false;
        bool m_bOverrideSorting = false;
        bool m_bRaycastTarget = false;
        bool operator==(const PartInputs&) const = default;
    };
    struct WatchedPart
    {
        const Component* m_Component = nullptr;
        std::uint8_t m_uKind = 0;
        PartInputs m_Inputs;
        int m_iEntry = 0; // the entry of its object
    };
    // The canvas's own settings the list was laid out with.
    struct CanvasInputs
    {
        Vec2 m_ScreenSize;
        Vec2 m_ReferenceResolution;
        std::optional<Rect> m_ClipRect;
        float m_fMatchWidthOrHeight = 0.0f;
        float m_fConstantScaleFactor = 0.0f;
        eScaleMode m_ScaleMode = eScaleMode::SCALE_WITH_SCREEN_SIZE;
        int m_iSortOrder = 0;
        bool operator==(const CanvasInputs&) const = default;
    };

    // How the list stands against the tree: as built, with rectangles moved (the same elements in
    // the same order), or changed in what it holds. Besides holding or moving, branches may have
    // changed in what they hold (an object switched, a part's settings): those are listed in
    // m_Splices and laid out again on their own.
    enum class eListState
    {
        HOLDS,
        MOVED,
        CHANGED,
    };

    static Geometry ReadGeometry(const RectTransform* rect);
    static PartInputs ReadPart(const Component& component, std::uint8_t kind);
    static bool SameFor(eListFor purpose, std::uint8_t kind, const PartInputs& was, const PartInputs& now);
    static bool PartChanged(eListFor purpose, const WatchedPart& watched, bool switched);
    CanvasInputs ReadCanvas() const;
    eListState CheckList(eListFor purpose);
    void ListWhatChecksRead();
    bool PartsHold(eListFor purpose) const;
    void RelayoutMoved();
    void SpliceBranches();
    void SpliceBranch(int entry);
    RectTransform::Placement RefreshChain(int entry);
    void BuildNode(GameObject& object, int parentEntry, const RectTransform::Placement& parent,
                   NodeState state, bool isRoot);
    void LayOutShown(GameObject& object, int entry, const RectTransform::Placement& placement,
                     NodeState state, bool isRoot);
    int AddClip(const Rect& rect, int parentClip, int entry);
    void Register();
    void Unregister();
    static void DrawThunk(void* owner, IRenderer& renderer);

    int m_iSortOrder = 0;
    Vec2 m_ScreenSize{Render::REFERENCE_WIDTH, Render::REFERENCE_HEIGHT};
    long long m_iSequence = 0;
    bool m_bRegistered = false;
    bool m_bNeedsSort = false;
    eListFor m_ListFor = eListFor::DRAWING;
    std::vector<DrawItem> m_Items;
    std::vector<Rect> m_Clips;
    std::vector<int> m_ClipObjects; // per clip: the entry of its mask, or -1 for m_ClipRect
    std::vector<int> m_ClipParents; // per clip: the clip it lies within, or -1
    // What the current list was built from (see CheckList).
    bool m_bListBuilt = false;
    long long m_iListHierarchyVersion = -1;
    // The canvas object's switch stamp when the list was last built or checked.
    long long m_iListSwitchStamp = -1;
    long long m_iListLayouts = 0;
    CanvasInputs m_ListCanvas;
    std::vector<WatchedObject> m_WatchedObjects;
    std::vector<WatchedPart> m_WatchedParts;
    // The entries the last check found moved all lie in [m_iMovedFrom, m_iMovedEnd): entries it
    // passed over are never read before they are checked or laid out again.
    std::size_t m_iMovedFrom = 0;
    std::size_t m_iMovedEnd = 0;
    int m_iHiddenObjects = 0; // entries of hidden objects so far in the build (see m_bInert)
    // What a check with nothing switched reads, listed again after a build or a splice (the only
    // changes to which entries are placed and which parts are watched): the entries it visits (the
    // placed ones under placed parents) in order, the graphics that were ray-cast targets and those
    // that were not, and the other parts.
    std::vector<int> m_PlacedEntries;
    std::vector<const Graphic*> m_TargetGraphics;
    std::vector<const Graphic*> m_OtherGraphics;
    std::vector<int> m_OtherParts;
    bool m_bChecksListed = false;
    // The branches found changed by the last check, and the entries RefreshChain walks up (kept to
    // reuse their memory).
    std::vector<int> m_Splices;
    std::vector<int> m_Chain;
    // The hierarchy version IsRootCanvas last answered at, and its answer.
    mutable long long m_iRootCheckedVersion = -1;
    mutable bool m_bRootCanvas = true;
};
