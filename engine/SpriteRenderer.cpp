/*
 * Keeps a list of the enabled sprite renderers and paints them as flat shapes through the main
 * camera. OnEnable and OnDisable maintain the list; the first renderer in adds one shared drawer
 * to Render and the last one out removes it. When that drawer runs, DrawAll filters the list,
 * sorts it and paints each remaining renderer at its ScreenRect.
 */
#include "engine/SpriteRenderer.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace
{
struct Registry
{
    std::vector<SpriteRenderer*> renderers;
    std::vector<std::pair<float, SpriteRenderer*>> order; // reused each frame: no allocation
    bool drawerAdded = false;
};

Registry& R()
{
    static Registry registry;
    return registry;
}

// The owner goes unused because DrawAll reaches the registry through R(); the registry's address
// serves as the key by which RemoveDrawer finds the entry.
void DrawThunk(void* /*owner*/, IRenderer& renderer)
{
    SpriteRenderer::DrawAll(renderer);
}

// White leaves a colour as it is, and alphas multiply too: 0.5 times 0.5 gives 0.25.
Color Tint(const Color& a, const Color& b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
} // namespace

const std::vector<SpriteRenderer*>& SpriteRenderer::AllRenderers()
{
    return R().renderers;
}

void SpriteRenderer::OnEnable()
{
    auto& registry = R();
    // A renderer listed twice would be painted twice, which shows on translucent colours.
    if (std::find(registry.renderers.begin(), registry.renderers.end(), this) == registry.renderers.end())
    {
        registry.renderers.push_back(this);
    }
    if (!registry.drawerAdded)
    {
        Render::AddDrawer(RENDER_LAYER, &registry, &DrawThunk);
        registry.drawerAdded = true;
    }
}

void SpriteRenderer::OnDisable()
{
    auto& registry = R();
    std::erase(registry.renderers, this);
    if (registry.renderers.empty() && registry.drawerAdded)
    {
        Render::RemoveDrawer(&registry);
        registry.drawerAdded = false;
    }
}

// The size is world units times scale times pixels per unit, without its sign, so a mirrored
// object keeps a positive width: 2 units at scale -1.5 and 40 pixels per unit give 120, reaching
// 60 to each side of the centre.
Rect SpriteRenderer::ScreenRect() const
{
    const Camera* camera = Camera::Main();
    if (camera == nullptr || GetGameObject() == nullptr)
    {
        return {};
    }
    const Vec3 scale = GetGameObject()->WorldScale();
    const Vec3 centre = camera->WorldToScreenPoint(GetGameObject()->WorldPosition());
    const float ppu = camera->PixelsPerUnit();
    const float w = std::fabs(m_Size.x * scale.x) * ppu;
    const float h = std::fabs(m_Size.y * scale.y) * ppu;
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

void SpriteRenderer::DrawAll(IRenderer& renderer)
{
    const Camera* camera = Camera::Main();
    auto& registry = R();
    if (camera == nullptr || registry.renderers.empty() || !renderer.KeepsDrawing())
    {
        return;
    }
    registry.order.clear();
    for (SpriteRenderer* r : registry.renderers)
    {
        if (r->m_bHasSprite && r->IsActiveAndEnabled() && camera->Draws(r->GetGameObject()->Layer()))
        {
            registry.order.emplace_back(camera->WorldToViewportPoint(r->GetGameObject()->WorldPosition()).z,
                                        r);
        }
    }
    // Insertion sort: stable like std::stable_sort, but without its scratch buffer (a frame allocates
    // nothing), and quick on a list in much the same order as the last frame's.
    auto before = [](const auto& a, const auto& b)
    {
        // Lower sorting orders are painted first and so lie underneath; depth only settles ties.
        // Order 0 at depth 5 goes before order 1 at depth 9, but within one order depth 9 goes
        // before depth 5.
        if (a.second->m_iSortingOrder != b.second->m_iSortingOrder)
        {
            return a.second->m_iSortingOrder < b.second->m_iSortingOrder;
        }
        return a.first > b.first; // far first
    };
    for (std::size_t i = 1; i < registry.order.size(); ++i)
    {
        const auto item = registry.order[i];
        std::size_t j = i;
        // An item moves only past those it is strictly before, so full ties keep the order in
        // which the renderers were enabled and do not swap from frame to frame.
        for (; j > 0 && before(item, registry.order[j - 1]); --j)
        {
            registry.order[j] = registry.order[j - 1];
        }
        registry.order[j] = item;
    }
    renderer.SetClip(camera->PixelRect());
    for (const auto& [depth, r] : registry.order)
    {
        const Rect rect = r->ScreenRect();
        const Sprite& sprite = r->m_Sprite;
        const Color fill = Tint(sprite.m_Color, r->m_Color);
        switch (sprite.m_Shape)
        {
        case Sprite::eShape::CIRCLE:
            // The shorter side sets the diameter, so the circle stays inside the rectangle.
            renderer.FillCircle(rect.Center(), std::min(rect.w, rect.h) * 0.5f, fill);
            break;
        case Sprite::eShape::ROUNDED:
            Image::FillRounded(renderer, rect, std::min(rect.w, rect.h) * 0.2f, fill);
            break;
        case Sprite::eShape::RECTANGLE:
            renderer.FillRect(rect, fill);
            break;
        }
        // OutlineRect draws a rectangle, which would box a circle in, so circles go without an
        // outline.
        if (sprite.m_OutlineColor.a > 0.0f && sprite.m_Shape != Sprite::eShape::CIRCLE)
        {
            renderer.OutlineRect(rect, Tint(sprite.m_OutlineColor, r->m_Color), 3.0f);
        }
        if (!sprite.m_sLabel.empty())
        {
            // Text takes 30 % of the height but at least 12: a rectangle 100 high gets size 30,
            // one 20 high gets 12. The text box is one line high and centred, 35 below the top in
            // the first case.
            const float size = std::max(12.0f, rect.h * 0.3f);
            renderer.Text(sprite.m_sLabel, {rect.x, rect.y + (rect.h - size) * 0.5f, rect.w, size}, size,
                          Tint(sprite.m_LabelColor, r->m_Color), Render::eAlign::CENTER);
        }
    }
    // The clip belongs to the renderer and would otherwise carry over to whatever is drawn next.
    renderer.SetClip(std::nullopt);
}
