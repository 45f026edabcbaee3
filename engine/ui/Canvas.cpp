#include "engine/ui/Canvas.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace
{
std::vector<Canvas*>& Registry()
{
    static std::vector<Canvas*> canvases;
    return canvases;
}

long long g_iNextSequence = 1;

Rect Intersect(const Rect& a, const Rect& b)
{
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.w, b.x + b.w);
    const float bottom = std::min(a.y + a.h, b.y + b.h);
    return Rect{left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

// Whether an element's layer is among the layers drawn.
bool Shows(std::uint32_t layers, const Canvas::DrawItem& item)
{
    return layers == LayerMask::EVERYTHING ||
           LayerMask::Contains(layers, item.m_Graphic->GetGameObject()->Layer());
}
} // namespace

void Canvas::SetSortOrder(int order)
{
    m_iSortOrder = std::clamp(order, -MAX_SORT_ORDER, MAX_SORT_ORDER);
    if (m_bRegistered)
    {
        Unregister();
        Register();
    }
}

float Canvas::ScaleFactor() const
{
    if (m_ScaleMode == eScaleMode::CONSTANT_PIXEL_SIZE)
    {
        return m_fConstantScaleFactor > 0.0f ? m_fConstantScaleFactor : 1.0f;
    }
    if (m_ReferenceResolution.x <= 0.0f || m_ReferenceResolution.y <= 0.0f || m_ScreenSize.x <= 0.0f ||
        m_ScreenSize.y <= 0.0f)
    {
        return 1.0f;
    }
    const float logWidth = std::log2(m_ScreenSize.x / m_ReferenceResolution.x);
    const float logHeight = std::log2(m_ScreenSize.y / m_ReferenceResolution.y);
    const float match = Mathf::Clamp01(m_fMatchWidthOrHeight);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::CanvasSize() const
{
    return m_ScreenSize / ScaleFactor();
}

bool Canvas::IsRootCanvas() const
{
    // Whether a parent holds a canvas changes only with the hierarchy: a move, or a component
    // added or taken off.
    const long long version = World::Get().HierarchyVersion();
    if (m_iRootCheckedVersion == version)
    {
        return m_bRootCanvas;
    }
    bool root = true;
    GameObject* object = GetGameObject();
    for (GameObject* p = object != nullptr ? object->Parent() : nullptr; p != nullptr && root;
         p = p->Parent())
    {
        root = p->GetComponent<Canvas>() == nullptr;
    }
    m_iRootCheckedVersion = version;
    m_bRootCanvas = root;
    return root;
}

RectTransform::Placement Canvas::RootPlacement() const
{
    const float scale = ScaleFactor();
    RectTransform::Placement p;
    p.m_Size = m_ScreenSize / scale;
    p.m_Pivot = {0.5f, 0.5f};
    p.m_Origin = m_ScreenSize * 0.5f;
    p.m_Scale = {scale, scale};
    p.m_fScreenHeight = m_ScreenSize.y;
    return p;
}

void Canvas::Awake()
{
    if (GetGameObject()->GetComponent<RectTransform>() == nullptr)
    {
        GetGameObject()->AddComponent<RectTransform>();
    }
}

void Canvas::OnEnable()
{
    Register();
}

void Canvas::OnDisable()
{
    Unregister();
}

void Canvas::Register()
{
    if (m_bRegistered)
    {
        return;
    }
    m_bRegistered = true;
    m_iSequence = g_iNextSequence++;
    Registry().push_back(this);
    Render::AddDrawer(RENDER_LAYER + m_iSortOrder, this, &Canvas::DrawThunk, Render::eDrawer::DRAWING_ONLY);
}

void Canvas::Unregister()
{
    if (!m_bRegistered)
    {
        return;
    }
    m_bRegistered = false;
    std::erase(Registry(), this);
    Render::RemoveDrawer(this);
}

const std::vector<Canvas*>& Canvas::EnabledCanvases()
{
    return Registry();
}

void Canvas::DrawThunk(void* owner, IRenderer& renderer)
{
    static_cast<Canvas*>(owner)->Draw(renderer);
}

int Canvas::AddClip(const Rect& rect, int parentClip, int entry)
{
    m_Clips.push_back(parentClip >= 0 ? Intersect(rect, m_Clips[static_cast<std::size_t>(parentClip)])
                                      : rect);
    m_ClipObjects.push_back(entry);
    m_ClipParents.push_back(parentClip);
    return static_cast<int>(m_Clips.size()) - 1;
}

inline Canvas::Geometry Canvas::ReadGeometry(const RectTransform* rect)
{
    return rect != nullptr ? rect->ReadLayout() : Geometry{};
}

inline Canvas::PartInputs Canvas::ReadPart(const Component& component, std::uint8_t kind)
{
    PartInputs inputs;
    inputs.m_bEnabled = component.Enabled();
    if ((kind & LOOKUP_CANVAS_GROUP) != 0)
    {
        const auto& group = static_cast<const CanvasGroup&>(component);
        inputs.m_fAlpha = group.m_fAlpha;
        inputs.m_bIgnoreParentGroups = group.m_bIgnoreParentGroups;
        inputs.m_bBlocksRaycasts = group.m_bBlocksRaycasts;
    }
    else if ((kind & LOOKUP_CANVAS) != 0)
    {
        const auto& nested = static_cast<const Canvas&>(component);
        inputs.m_bOverrideSorting = nested.m_bOverrideSorting;
        inputs.m_iSortOrder = nested.m_iSortOrder;
    }
    if ((kind & LOOKUP_GRAPHIC) != 0)
    {
        inputs.m_bRaycastTarget = static_cast<const Graphic&>(component).m_bRaycastTarget;
    }
    return inputs;
}

// A list for touches holds no alphas that a touch reads, and no graphic that is not a ray-cast
// target: a fading group or such a graphic switched on or off leaves it as it is.
inline bool Canvas::SameFor(eListFor purpose, std::uint8_t kind, const PartInputs& was, const PartInputs& now)
{
    if (purpose == eListFor::DRAWING)
    {
        return was == now;
    }
    PartInputs a = was;
    PartInputs b = now;
    a.m_fAlpha = 0.0f;
    b.m_fAlpha = 0.0f;
    if (kind == LOOKUP_GRAPHIC && !a.m_bRaycastTarget && !b.m_bRaycastTarget)
    {
        a.m_bEnabled = false;
        b.m_bEnabled = false;
    }
    return a == b;
}

// Most parts are elements: their switch and whether they take touches are read in place. While
// nothing switched under the canvas (`switched` false), no part's switch can have moved.
inline bool Canvas::PartChanged(eListFor purpose, const WatchedPart& watched, bool switched)
{
    const PartInputs& was = watched.m_Inputs;
    if (watched.m_uKind == LOOKUP_GRAPHIC)
    {
        const auto& graphic = static_cast<const Graphic&>(*watched.m_Component);
        if (graphic.m_bRaycastTarget != was.m_bRaycastTarget)
        {
            return true;
        }
        return switched && (purpose == eListFor::DRAWING || was.m_bRaycastTarget) &&
               graphic.Enabled() != was.m_bEnabled;
    }
    return !SameFor(purpose, watched.m_uKind, was, ReadPart(*watched.m_Component, watched.m_uKind));
}

Canvas::CanvasInputs Canvas::ReadCanvas() const
{
    CanvasInputs inputs;
    inputs.m_ScreenSize = m_ScreenSize;
    inputs.m_ReferenceResolution = m_ReferenceResolution;
    inputs.m_ClipRect = m_ClipRect;
    inputs.m_fMatchWidthOrHeight = m_fMatchWidthOrHeight;
    inputs.m_fConstantScaleFactor = m_fConstantScaleFactor;
    inputs.m_ScaleMode = m_ScaleMode;
    inputs.m_iSortOrder = m_iSortOrder;
    return inputs;
}

// While no object was made, freed, moved or given or stripped of a component, every object and
// component the list was built from is still there: reading them again tells what changed. Moved
// rectangles are marked, with everything under them, and their new fields kept. An object switched
// on or off, or a part whose settings changed, has its branch listed in m_Splices.
Canvas::eListState Canvas::CheckList(eListFor purpose)
{
    m_Splices.clear();
    if (!m_bListBuilt || m_ListFor != purpose || m_iListHierarchyVersion != World::Get().HierarchyVersion() ||
        !(m_ListCanvas == ReadCanvas()))
    {
        return eListState::CHANGED;
    }
    // Nothing switched under an object whose stamp is no newer than the list's: no part's switch
    // moved, and where nothing is placed under an object either, its branch cannot have changed
    // the list.
    const long long stamp = m_iListSwitchStamp;
    const bool switched = GetGameObject()->SwitchStamp() > stamp;
    // Destroying an object above the canvas marks the canvas object without stamping it.
    const WatchedObject& root = m_WatchedObjects.front();
    if (root.m_Object->ActiveSelf() != root.m_bActive || root.m_Object->IsDestroyed() != root.m_bDestroyed)
    {
        return eListState::CHANGED;
    }
    // Most checks find nothing switched: the passes are made once for each answer (`switched` a
    // constant in each), so that the common one reads no stamps.
    const auto check = [&](auto switched) -> eListState
    {
        // With nothing switched, the parts are first read from the short lists; only when one
        // changed are they gone through to find where.
        const bool partsHold = !decltype(switched)::value && PartsHold(purpose);
        for (std::size_t p = 0; !partsHold && p < m_WatchedParts.size(); ++p)
        {
            const WatchedPart& watched = m_WatchedParts[p];
            if (PartChanged(purpose, watched, switched))
            {
                if (watched.m_iEntry == 0)
                {
                    return eListState::CHANGED; // the canvas object's own parts shape everything
                }
                m_Splices.push_back(watched.m_iEntry);
            }
        }
        std::size_t movedFrom = 0;
        std::size_t movedEnd = 0;
        // Marks an entry (`i` one past it) moved when its rectangle or its parent's did.
        const auto checkRect = [&](WatchedObject& watched, std::size_t i)
        {
            watched.m_bMoved = watched.m_iParent >= 0 &&
                               m_WatchedObjects[static_cast<std::size_t>(watched.m_iParent)].m_bMoved;
            if (watched.m_Rect != nullptr && !watched.m_Rect->LayoutHolds(watched.m_Geometry))
            {
                watched.m_Geometry = watched.m_Rect->ReadLayout();
                watched.m_bMoved = true;
            }
            if (watched.m_bMoved)
            {
                movedFrom = movedEnd == 0 ? i - 1 : movedFrom;
                movedEnd = i;
            }
        };
        if constexpr (!decltype(switched)::value)
        {
            for (const int entry : m_PlacedEntries)
            {
                const auto i = static_cast<std::size_t>(entry);
                checkRect(m_WatchedObjects[i], i + 1);
            }
            m_iMovedFrom = movedFrom;
            m_iMovedEnd = movedEnd;
            return movedEnd > 0 ? eListState::MOVED : eListState::HOLDS;
        }
        const std::size_t count = m_WatchedObjects.size();
        for (std::size_t i = 0; i < count;)
        {
            WatchedObject& watched = m_WatchedObjects[i];
            // An inert entry is never placed.
            if (!watched.m_bPlaced &&
                (!switched || watched.m_bInert || watched.m_Object->SwitchStamp() <= stamp))
            {
                i = static_cast<std::size_t>(watched.m_iSubtreeEnd);
                continue;
            }
            ++i;
            const GameObject& object = *watched.m_Object;
            // Switching an object on or off or destroying it stamps it and those above it: an entry
            // reached here with no newer stamp is placed, so shown as it was laid out.
            if (switched && object.SwitchStamp() > stamp)
            {
                if (object.ActiveSelf() != watched.m_bActive || object.IsDestroyed() != watched.m_bDestroyed)
                {
                    // Laid out again as a whole: what lies under it now need not be looked at.
                    m_Splices.push_back(static_cast<int>(i) - 1);
                    i = static_cast<std::size_t>(watched.m_iSubtreeEnd);
                    continue;
                }
                if (!watched.m_bActive || watched.m_bDestroyed)
                {
                    continue; // nothing of it was laid out: where it sits matters once it is shown
                }
            }
            checkRect(watched, i);
        }
        m_iMovedFrom = movedFrom;
        m_iMovedEnd = movedEnd;
        return movedEnd > 0 ? eListState::MOVED : eListState::HOLDS;
    };
    if (!switched && !m_bChecksListed)
    {
        ListWhatChecksRead();
    }
    const eListState state = switched ? check(std::true_type{}) : check(std::false_type{});
    if (state == eListState::CHANGED)
    {
        return state;
    }
    m_iListSwitchStamp = GetGameObject()->SwitchStamp();
    return state;
}

// What a check with nothing switched reads: it passes over the branch of each entry with nothing
// placed at or under it, and of a graphic only whether it takes touches.
void Canvas::ListWhatChecksRead()
{
    m_TargetGraphics.clear();
    m_OtherGraphics.clear();
    m_OtherParts.clear();
    for (std::size_t i = 0; i < m_WatchedParts.size(); ++i)
    {
        const WatchedPart& watched = m_WatchedParts[i];
        if (watched.m_uKind != LOOKUP_GRAPHIC)
        {
            m_OtherParts.push_back(static_cast<int>(i));
            continue;
        }
        const auto* graphic = static_cast<const Graphic*>(watched.m_Component);
        (watched.m_Inputs.m_bRaycastTarget ? m_TargetGraphics : m_OtherGraphics).push_back(graphic);
    }
    m_PlacedEntries.clear();
    const std::size_t count = m_WatchedObjects.size();
    for (std::size_t i = 0; i < count;)
    {
        const WatchedObject& watched = m_WatchedObjects[i];
        if (!watched.m_bPlaced)
        {
            i = static_cast<std::size_t>(watched.m_iSubtreeEnd);
            continue;
        }
        m_PlacedEntries.push_back(static_cast<int>(i));
        ++i;
    }
    m_bChecksListed = true;
}

// Whether, with nothing switched, every part reads as it was laid out.
bool Canvas::PartsHold(eListFor purpose) const
{
    for (const Graphic* graphic : m_TargetGraphics)
    {
        if (!graphic->m_bRaycastTarget)
        {
            return false;
        }
    }
    for (const Graphic* graphic : m_OtherGraphics)
    {
        if (graphic->m_bRaycastTarget)
        {
            return false;
        }
    }
    for (const int part : m_OtherParts)
    {
        if (PartChanged(purpose, m_WatchedParts[static_cast<std::size_t>(part)], false))
        {
            return false;
        }
    }
    return true;
}

// Places the moved objects again under their parents (parents come first in the list), then the
// elements and masks on them.
void Canvas::RelayoutMoved()
{
    for (std::size_t i = m_iMovedFrom; i < m_iMovedEnd; ++i)
    {
        WatchedObject& watched = m_WatchedObjects[i];
        if (!watched.m_bMoved || watched.m_iParent < 0 || !watched.m_bActive || watched.m_bDestroyed)
        {
            continue;
        }
        const RectTransform::Placement& parent =
            m_WatchedObjects[static_cast<std::size_t>(watched.m_iParent)].m_Placement;
        watched.m_Placement = watched.m_Rect != nullptr ? watched.m_Rect->PlaceUnder(parent) : parent;
    }
    for (DrawItem& item : m_Items)
    {
        const WatchedObject& watched = m_WatchedObjects[static_cast<std::size_t>(item.m_iObject)];
        if (watched.m_bMoved)
        {
            item.m_Rect = RectTransform::ScreenRectOf(watched.m_Placement);
            item.m_fPixelScale = std::fabs(watched.m_Placement.m_Scale.y);
        }
    }
    for (std::size_t i = 0; i < m_Clips.size(); ++i)
    {
        const int entry = m_ClipObjects[i];
        if (entry < 0)
        {
            continue; // the canvas's own clip
        }
        const Rect rect =
            RectTransform::ScreenRectOf(m_WatchedObjects[static_cast<std::size_t>(entry)].m_Placement);
        const int parent = m_ClipParents[i];
        m_Clips[i] = parent >= 0 ? Intersect(rect, m_Clips[static_cast<std::size_t>(parent)]) : rect;
    }
}

// Lays out again, on its own, each branch the check found changed, last first so that the entries
// of those before it keep their places. A branch inside another listed one goes with it.
void Canvas::SpliceBranches()
{
    std::sort(m_Splices.begin(), m_Splices.end());
    std::size_t kept = 0;
    for (const int entry : m_Splices)
    {
        if (kept > 0 && entry < m_WatchedObjects[static_cast<std::size_t>(m_Splices[kept - 1])].m_iSubtreeEnd)
        {
            continue;
        }
        m_Splices[kept++] = entry;
    }
    m_Splices.resize(kept);
    for (std::size_t i = m_Splices.size(); i-- > 0;)
    {
        SpliceBranch(m_Splices[i]);
    }
    m_Splices.clear();
    // Elements go by batch, then in the order visited, as a whole build sorts them.
    for (std::size_t i = 1; i < m_Items.size(); ++i)
    {
        DrawItem item = m_Items[i];
        std::size_t j = i;
        while (j > 0 &&
               (m_Items[j - 1].m_iBatch > item.m_iBatch ||
                (m_Items[j - 1].m_iBatch == item.m_iBatch && m_Items[j - 1].m_iObject > item.m_iObject)))
        {
            m_Items[j] = m_Items[j - 1];
            --j;
        }
        m_Items[j] = item;
    }
}

// The placement of an entry laid out from its parents' rectangles as they stand now. Parents with
// nothing placed under them are not watched for moves, so their placements are brought up to date
// on the way down.
RectTransform::Placement Canvas::RefreshChain(int entry)
{
    m_Chain.clear();
    for (int e = entry; e > 0; e = m_WatchedObjects[static_cast<std::size_t>(e)].m_iParent)
    {
        m_Chain.push_back(e);
    }
    for (std::size_t i = m_Chain.size(); i-- > 0;)
    {
        WatchedObject& watched = m_WatchedObjects[static_cast<std::size_t>(m_Chain[i])];
        const RectTransform::Placement& parent =
            m_WatchedObjects[static_cast<std::size_t>(watched.m_iParent)].m_Placement;
        watched.m_Geometry = ReadGeometry(watched.m_Rect);
        watched.m_Placement = watched.m_Rect != nullptr ? watched.m_Rect->PlaceUnder(parent) : parent;
    }
    return m_WatchedObjects[static_cast<std::size_t>(entry)].m_Placement;
}

namespace
{
// Puts the branch built at the end of a list, from `built` on, in the place of the old branch
// [first, oldEnd), moving what lies between them (the tail) once.
template <class T>
void MoveBranchInto(std::vector<T>& list, std::size_t first, std::size_t oldEnd, std::size_t built)
{
    const std::size_t newLength = list.size() - built;
    const std::size_t oldLength = oldEnd - first;
    std::size_t from = built;
    if (newLength <= oldLength)
    {
        std::copy(list.begin() + static_cast<std::ptrdiff_t>(from), list.end(),
                  list.begin() + static_cast<std::ptrdiff_t>(first));
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(first + newLength),
                   list.begin() + static_cast<std::ptrdiff_t>(oldEnd));
        from -= oldLength - newLength;
    }
    else
    {
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(oldEnd), newLength - oldLength, T{});
        from += newLength - oldLength;
        std::copy(list.begin() + static_cast<std::ptrdiff_t>(from), list.end(),
                  list.begin() + static_cast<std::ptrdiff_t>(first));
    }
    list.resize(from);
}
} // namespace

// Builds one branch again in place: the branch is visited as a whole build would, at the end of the
// lists, then takes the old branch's place; the entries, parts, clips and elements after it have
// their indices moved by how much the branch grew or shrank.
void Canvas::SpliceBranch(int entry)
{
    const auto at = [](auto& list, int index) -> auto&
    {
        return list[static_cast<std::size_t>(index)];
    };
    const WatchedObject was = at(m_WatchedObjects, entry);
    m_bChecksListed = false;
    const int oldEnd = was.m_iSubtreeEnd;
    const bool last = oldEnd == static_cast<int>(m_WatchedObjects.size());
    const int partEnd =
        last ? static_cast<int>(m_WatchedParts.size()) : at(m_WatchedObjects, oldEnd).m_iFirstPart;
    const int clipEnd = last ? static_cast<int>(m_Clips.size()) : at(m_WatchedObjects, oldEnd).m_iFirstClip;
    const RectTransform::Placement parent = RefreshChain(was.m_iParent);

    std::erase_if(m_Items,
                  [&](const DrawItem& item) { return item.m_iObject >= entry && item.m_iObject < oldEnd; });
    const int objectsBuilt = static_cast<int>(m_WatchedObjects.size());
    const int partsBuilt = static_cast<int>(m_WatchedParts.size());
    const int clipsBuilt = static_cast<int>(m_Clips.size());

    BuildNode(*was.m_Object, was.m_iParent, parent, was.m_State, false);

    const int objectShift = static_cast<int>(m_WatchedObjects.size()) - objectsBuilt - (oldEnd - entry);
    const int partShift = static_cast<int>(m_WatchedParts.size()) - partsBuilt - (partEnd - was.m_iFirstPart);
    const int clipShift = static_cast<int>(m_Clips.size()) - clipsBuilt - (clipEnd - was.m_iFirstClip);
    // How far the new branch's own indices move when it takes the old branch's place.
    const int objectMove = entry - objectsBuilt;
    const int partMove = was.m_iFirstPart - partsBuilt;
    const int clipMove = was.m_iFirstClip - clipsBuilt;
    const auto moveObject = [&](int& index)
    { index += index >= objectsBuilt ? objectMove : (index >= oldEnd ? objectShift : 0); };
    const auto moveClip = [&](int& index)
    { index += index >= clipsBuilt ? clipMove : (index >= clipEnd ? clipShift : 0); };
    const WatchedObject& now = at(m_WatchedObjects, objectsBuilt);
    const bool placed = now.m_bPlaced;
    const bool inert = now.m_bInert;
    for (int a = was.m_iParent; a >= 0; a = at(m_WatchedObjects, a).m_iParent)
    {
        WatchedObject& above = at(m_WatchedObjects, a);
        above.m_iSubtreeEnd += objectShift;
        above.m_bPlaced = above.m_bPlaced || placed;
        above.m_bInert = above.m_bInert && inert;
    }
    const bool shifted = objectShift != 0 || partShift != 0 || clipShift != 0;
    const std::size_t tailFrom =
        shifted ? static_cast<std::size_t>(oldEnd) : static_cast<std::size_t>(objectsBuilt);
    for (std::size_t i = tailFrom; i < m_WatchedObjects.size(); ++i)
    {
        WatchedObject& watched = m_WatchedObjects[i];
        const bool built = i >= static_cast<std::size_t>(objectsBuilt);
        moveObject(watched.m_iParent);
        moveClip(watched.m_State.m_iClip);
        watched.m_iSubtreeEnd += built ? objectMove : objectShift;
        watched.m_iFirstPart += built ? partMove : partShift;
        watched.m_iFirstClip += built ? clipMove : clipShift;
    }
    for (std::size_t i = shifted ? static_cast<std::size_t>(partEnd) : static_cast<std::size_t>(partsBuilt);
         i < m_WatchedParts.size(); ++i)
    {
        moveObject(m_WatchedParts[i].m_iEntry);
    }
    for (std::size_t i = shifted ? static_cast<std::size_t>(clipEnd) : static_cast<std::size_t>(clipsBuilt);
         i < m_Clips.size(); ++i)
    {
        moveObject(m_ClipObjects[i]); // -1, the canvas's own clip, stays
        moveClip(m_ClipParents[i]);
    }
    for (DrawItem& item : m_Items)
    {
        moveObject(item.m_iObject);
        moveClip(item.m_iClip);
    }
    MoveBranchInto(m_WatchedObjects, static_cast<std::size_t>(entry), static_cast<std::size_t>(oldEnd),
                   static_cast<std::size_t>(objectsBuilt));
    MoveBranchInto(m_WatchedParts, static_cast<std::size_t>(was.m_iFirstPart),
                   static_cast<std::size_t>(partEnd), static_cast<std::size_t>(partsBuilt));
    const auto firstClip = static_cast<std::size_t>(was.m_iFirstClip);
    MoveBranchInto(m_Clips, firstClip, static_cast<std::size_t>(clipEnd),
                   static_cast<std::size_t>(clipsBuilt));
    MoveBranchInto(m_ClipObjects, firstClip, static_cast<std::size_t>(clipEnd),
                   static_cast<std::size_t>(clipsBuilt));
    MoveBranchInto(m_ClipParents, firstClip, static_cast<std::size_t>(clipEnd),
                   static_cast<std::size_t>(clipsBuilt));
}

const std::vector<Canvas::DrawItem>& Canvas::BuildDrawList(eListFor purpose)
{
    const eListState check = CheckList(purpose);
    if (check != eListState::CHANGED)
    {
        if (check == eListState::HOLDS && m_Splices.empty())
        {
            return m_Items;
        }
        ++m_iListLayouts;
        if (check == eListState::MOVED)
        {
            RelayoutMoved();
        }
        if (!m_Splices.empty())
        {
            SpliceBranches();
        }
        return m_Items;
    }
    m_ListFor = purpose;
    m_Items.clear();
    m_Clips.clear();
    m_ClipObjects.clear();
    m_ClipParents.clear();
    m_WatchedObjects.clear();
    m_WatchedParts.clear();
    m_iHiddenObjects = 0;
    m_bChecksListed = false;
    m_bNeedsSort = false;
    m_bListBuilt = false;
    if (GetGameObject() == nullptr || !IsRootCanvas())
    {
        return m_Items;
    }
    ++m_iListLayouts;
    m_bListBuilt = true;
    m_iListHierarchyVersion = World::Get().HierarchyVersion();
    m_iListSwitchStamp = GetGameObject()->SwitchStamp();
    m_ListCanvas = ReadCanvas();
    NodeState state;
    state.m_iBatch = m_iSortOrder;
    if (m_ClipRect)
    {
        state.m_iClip = AddClip(*m_ClipRect, -1, -1);
    }
    BuildNode(*GetGameObject(), -1, RootPlacement(), state, true);
    if (m_bNeedsSort)
    {
        // Insertion sort: stable, allocation-free, and the list is mostly in order already.
        for (std::size_t i = 1; i < m_Items.size(); ++i)
        {
            DrawItem item = m_Items[i];
            std::size_t j = i;
            while (j > 0 && m_Items[j - 1].m_iBatch > item.m_iBatch)
            {
                m_Items[j] = m_Items[j - 1];
                --j;
            }
            m_Items[j] = item;
        }
    }
    return m_Items;
}

void Canvas::BuildNode(GameObject& object, int parentEntry, const RectTransform::Placement& parent,
                       NodeState state, bool isRoot)
{
    const RectTransform* rect = isRoot ? nullptr : object.GetComponent<RectTransform>();
    const int entry = static_cast<int>(m_WatchedObjects.size());
    WatchedObject& watched = m_WatchedObjects.emplace_back();
    watched.m_Object = &object;
    watched.m_Rect = rect;
    watched.m_iParent = parentEntry;
    watched.m_State = state;
    watched.m_iFirstPart = static_cast<int>(m_WatchedParts.size());
    watched.m_iFirstClip = static_cast<int>(m_Clips.size());
    watched.m_bActive = object.ActiveSelf();
    watched.m_bDestroyed = object.IsDestroyed();
    watched.m_Geometry = ReadGeometry(rect);
    watched.m_iSubtreeEnd = entry + 1;
    if (!object.ActiveSelf() || object.IsDestroyed())
    {
        ++m_iHiddenObjects;
        return;
    }
    const RectTransform::Placement placement = rect != nullptr ? rect->PlaceUnder(parent) : parent;
    watched.m_Placement = placement;
    const std::size_t itemsBefore = m_Items.size();
    const std::size_t clipsBefore = m_Clips.size();
    const int hiddenBefore = m_iHiddenObjects;
    LayOutShown(object, entry, placement, state, isRoot);
    WatchedObject& done = m_WatchedObjects[static_cast<std::size_t>(entry)];
    done.m_iSubtreeEnd = static_cast<int>(m_WatchedObjects.size());
    done.m_bPlaced = m_Items.size() != itemsBefore || m_Clips.size() != clipsBefore;
    done.m_bInert = !done.m_bPlaced && m_iHiddenObjects == hiddenBefore;
}

// The groups, canvases, masks and elements of a shown object, then its children.
void Canvas::LayOutShown(GameObject& object, int entry, const RectTransform::Placement& placement,
                         NodeState state, bool isRoot)
{

    // Groups, nested canvases and masks first: they shape everything drawn at and below this object.
    // A component's kind says its type: each kind is marked only by its class and their subclasses.
    const auto& components = object.Components();
    constexpr std::uint8_t LAYOUT_KINDS =
        LOOKUP_CANVAS_GROUP | LOOKUP_CANVAS | LOOKUP_RECT_MASK | LOOKUP_GRAPHIC;
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        const std::uint8_t kind = object.ComponentKind(i);
        if ((kind & LAYOUT_KINDS) != 0)
        {
            m_WatchedParts.push_back(
                WatchedPart{components[i].get(), kind, ReadPart(*components[i], kind), entry});
        }
    }
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        const std::uint8_t kind = object.ComponentKind(i);
        Component* c = components[i].get();
        if ((kind & LOOKUP_CANVAS_GROUP) != 0)
        {
            auto* group = static_cast<CanvasGroup*>(c);
            if (!group->Enabled())
            {
                continue;
            }
            if (group->m_bIgnoreParentGroups)
            {
                state.m_fAlpha = 1.0f;
                state.m_bBlocks = true;
            }
            state.m_fAlpha *= group->m_fAlpha;
            state.m_bBlocks = state.m_bBlocks && group->m_bBlocksRaycasts;
        }
        else if ((kind & LOOKUP_CANVAS) != 0 && !isRoot)
        {
            auto* nested = static_cast<Canvas*>(c);
            if (!nested->Enabled())
            {
                return;
            }
            if (nested->m_bOverrideSorting && nested->m_iSortOrder != state.m_iBatch)
            {
                state.m_iBatch = nested->m_iSortOrder;
                m_bNeedsSort = true;
            }
        }
        else if ((kind & LOOKUP_RECT_MASK) != 0 && c->Enabled())
        {
            state.m_iClip = AddClip(RectTransform::ScreenRectOf(placement), state.m_iClip, entry);
        }
    }

    const float pixelScale = std::fabs(placement.m_Scale.y);
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        auto* graphic = (object.ComponentKind(i) & LOOKUP_GRAPHIC) != 0
                            ? static_cast<Graphic*>(components[i].get())
                            : nullptr;
        if (graphic == nullptr || !graphic->Enabled())
        {
            continue;
        }
        if (m_ListFor == eListFor::TOUCHES && (!graphic->m_bRaycastTarget || !state.m_bBlocks))
        {
            continue; // no touch can hit it
        }
        DrawItem item;
        item.m_Graphic = graphic;
        item.m_Rect = RectTransform::ScreenRectOf(placement);
        item.m_fAlpha = state.m_fAlpha;
        item.m_fPixelScale = pixelScale;
        item.m_iBatch = state.m_iBatch;
        item.m_iClip = state.m_iClip;
        item.m_bBlocksRaycasts = state.m_bBlocks;
        item.m_iObject = entry;
        m_Items.push_back(item);
    }

    for (const auto& child : object.Children())
    {
        BuildNode(*child, entry, placement, state, false);
    }
}

void Canvas::Draw(IRenderer& renderer)
{
    // The renderer first: a headless run keeps nothing drawn, and most canvases are switched off.
    if (!renderer.KeepsDrawing() || !IsActiveAndEnabled() || !IsRootCanvas())
    {
        return;
    }
    const std::uint32_t layers = DrawnLayers();
    if (layers == LayerMask::NOTHING)
    {
        return;
    }
    BuildDrawList();
    int clip = -1;
    for (const DrawItem& item : m_Items)
    {
        if (item.m_fAlpha <= 0.0f || !Shows(layers, item))
        {
            continue;
        }
        if (item.m_iClip != clip)
        {
            clip = item.m_iClip;
            renderer.SetClip(clip >= 0 ? std::optional<Rect>(m_Clips[static_cast<std::size_t>(clip)])
                                       : std::nullopt);
        }
        Graphic::DrawArgs args;
        args.m_Rect = item.m_Rect;
        const Color& base = item.m_Graphic->m_Color;
        const Color& tint = item.m_Graphic->Tint();
        args.m_Color =
            Color{base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a * item.m_fAlpha};
        args.m_fAlpha = item.m_fAlpha;
        args.m_fPixelScale = item.m_fPixelScale;
        item.m_Graphic->OnDraw(renderer, args);
    }
    if (clip >= 0)
    {
        renderer.SetClip(std::nullopt);
    }
}

std::uint32_t Canvas::DrawnLayers() const
{
    if (m_RenderMode == eRenderMode::SCREEN_SPACE_OVERLAY)
    {
        return LayerMask::EVERYTHING;
    }
    const Camera* camera = Camera::Interface();
    return camera != nullptr ? camera->m_uCullingMask : LayerMask::NOTHING;
}

void Canvas::Raycast(const Vec2& point, std::vector<RaycastResult>& out, std::uint32_t layerMask)
{
    const std::uint32_t layers = layerMask & DrawnLayers();
    if (!IsActiveAndEnabled() || !IsRootCanvas() || layers == LayerMask::NOTHING)
    {
        return;
    }
    // A list built for drawing serves as well: every element a touch can hit is in it, and the
    // loop below passes over the others.
    BuildDrawList(m_bListBuilt ? m_ListFor : eListFor::TOUCHES);
    for (std::size_t i = m_Items.size(); i-- > 0;)
    {
        const DrawItem& item = m_Items[i];
        // The rectangle first: it passes over most elements without reading their graphics.
        if (!item.m_bBlocksRaycasts || !item.m_Rect.Contains(point) || !item.m_Graphic->m_bRaycastTarget ||
            !Shows(layers, item))
        {
            continue;
        }
        if (item.m_iClip >= 0 && !m_Clips[static_cast<std::size_t>(item.m_iClip)].Contains(point))
        {
            continue;
        }
        if (!item.m_Graphic->IsRaycastHit(point, item.m_Rect))
        {
            continue;
        }
        RaycastResult hit;
        hit.m_Graphic = item.m_Graphic;
        hit.m_GameObject = item.m_Graphic->GetGameObject();
        hit.m_Canvas = this;
        hit.m_iSortOrder = m_iSortOrder;
        hit.m_iDrawIndex = static_cast<int>(i);
        hit.m_ScreenPosition = point;
        out.push_back(hit);
    }
}
