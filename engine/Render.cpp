/*
 * Provides a renderer that records draw calls instead of showing them, and the frame loop that
 * runs registered drawers against the current renderer. Drawers, kept sorted by layer, and the
 * selected renderer share one static state. DrawFrame begins the frame, calls the drawers in
 * order, lifts the clip and ends the frame. With recording off, draw calls leave no trace, but
 * textures are still created and checked.
 */
#include "engine/Render.h"

#include <algorithm>

void HeadlessRenderer::Add(Render::eCall call, const Rect& rect, const Color& color, std::string_view text,
                           float size)
{
    if (m_bRecord)
    {
        m_Calls.push_back(Render::Call{call, rect, color, std::string(text), size});
    }
}

void HeadlessRenderer::BeginFrame(const Color& clear)
{
    // The list holds one frame at a time, starting with its clear.
    m_Calls.clear();
    Add(Render::eCall::CLEAR, Rect{0, 0, Render::REFERENCE_WIDTH, Render::REFERENCE_HEIGHT}, clear);
}

void HeadlessRenderer::FillRect(const Rect& rect, const Color& color)
{
    Add(Render::eCall::FILL_RECT, rect, color);
}

void HeadlessRenderer::OutlineRect(const Rect& rect, const Color& color, float thickness)
{
    Add(Render::eCall::OUTLINE_RECT, rect, color, {}, thickness);
}

void HeadlessRenderer::FillCircle(const Vec2& center, float radius, const Color& color)
{
    // Stored as the bounding square: centre (50, 40) with radius 10 becomes x 40, y 30, 20 by 20.
    Add(Render::eCall::FILL_CIRCLE, Rect{center.x - radius, center.y - radius, radius * 2, radius * 2},
        color);
}

void HeadlessRenderer::Line(const Vec2& from, const Vec2& to, const Color& color)
{
    // Width and height hold the signed offset to the end point, so a line from (10, 20) to (4, 25)
    // records -6 by 5.
    Add(Render::eCall::LINE, Rect{from.x, from.y, to.x - from.x, to.y - from.y}, color);
}

void HeadlessRenderer::Text(std::string_view text, const Rect& rect, float size, const Color& color,
                            Render::eAlign /*align*/)
{
    Add(Render::eCall::TEXT, rect, color, text, size);
}

// Length counts bytes, not characters: 10 bytes at size 20 measure 110 by 24.
Vec2 HeadlessRenderer::MeasureText(std::string_view text, float size)
{
    // A fixed advance keeps layouts identical between runs without loading a font.
    return Vec2{static_cast<float>(text.size()) * size * 0.55f, size * 1.2f};
}

void HeadlessRenderer::Geometry(std::span<const Render::Vertex> vertices, std::span<const int> indices)
{
    if (!m_bRecord || vertices.empty() || indices.size() < 3)
    {
        return;
    }
    Vec2 lo = vertices.front().m_Position;
    Vec2 hi = lo;
    for (const Render::Vertex& v : vertices)
    {
        lo = {std::min(lo.x, v.m_Position.x), std::min(lo.y, v.m_Position.y)};
        hi = {std::max(hi.x, v.m_Position.x), std::max(hi.y, v.m_Position.y)};
    }
    // A mesh is reduced to its bounding box and first vertex's colour, with the triangle count in
    // the size field: 6 indices record 2.
    Add(Render::eCall::GEOMETRY, Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, vertices.front().m_Color, {},
        static_cast<float>(indices.size() / 3));
}

void HeadlessRenderer::SetClip(const std::optional<Rect>& clip)
{
    // Lifting the clip is recorded as a default Rect.
    Add(Render::eCall::CLIP, clip.value_or(Rect{}), Color{});
}

std::uint32_t HeadlessRenderer::CreateTexture(int width, int height)
{
    if (width <= 0 || height <= 0)
    {
        // Zero means no texture was made.
        return 0;
    }
    const std::uint32_t id = m_uNextTexture++;
    m_Textures[id] = Texture{width, height, {}};
    return id;
}

bool HeadlessRenderer::UpdateTexture(std::uint32_t id, std::span<const std::uint8_t> rgba, int pitch)
{
    auto it = m_Textures.find(id);
    if (it == m_Textures.end())
    {
        return false;
    }
    Texture& texture = it->second;
    const std::size_t row = static_cast<std::size_t>(texture.m_iWidth) * 4;
    // The last row needs no padding after it: a 2 by 3 texture with pitch 10 needs 10 * 2 + 8 = 28
    // bytes, not 30.
    if (pitch < 0 || static_cast<std::size_t>(pitch) < row ||
        rgba.size() < static_cast<std::size_t>(pitch) * static_cast<std::size_t>(texture.m_iHeight - 1) + row)
    {
        return false;
    }
    if (m_bRecord)
    {
        texture.m_Pixels.resize(row * static_cast<std::size_t>(texture.m_iHeight));
        for (int y = 0; y < texture.m_iHeight; ++y)
        {
            // Steps by pitch in the source but by row in the copy, so stored pixels are tightly
            // packed.
            const auto from = rgba.begin() + static_cast<std::ptrdiff_t>(y) * pitch;
            std::copy(from, from + static_cast<std::ptrdiff_t>(row),
                      texture.m_Pixels.begin() + static_cast<std::ptrdiff_t>(row) * y);
        }
    }
    return true;
}

void HeadlessRenderer::DrawTexture(std::uint32_t id, const Rect& rect, const Color& tint)
{
    Add(Render::eCall::TEXTURE, rect, tint, {}, static_cast<float>(id));
}

void HeadlessRenderer::DestroyTexture(std::uint32_t id)
{
    m_Textures.erase(id);
}

// Null for an unknown id; empty when no upload was recorded. The pointer refers to the stored
// texture, so it must not be used after DestroyTexture.
const std::vector<std::uint8_t>* HeadlessRenderer::TexturePixels(std::uint32_t id) const
{
    auto it = m_Textures.find(id);
    return it != m_Textures.end() ? &it->second.m_Pixels : nullptr;
}

namespace Render
{
namespace
{
struct Drawer
{
    int m_iLayer;
    void* m_Owner;
    DrawFn m_Draw;
    eDrawer m_Kind;
};

struct State
{
    HeadlessRenderer headless;
    IRenderer* current = nullptr;
    std::vector<Drawer> drawers;
};

State& S()
{
    static State state;
    return state;
}
} // namespace

IRenderer& Current()
{
    // The headless renderer stands in until one is set, and again after SetCurrent(nullptr).
    return S().current != nullptr ? *S().current : S().headless;
}

void SetCurrent(IRenderer* renderer)
{
    S().current = renderer;
}

void AddDrawer(int layer, void* owner, DrawFn draw, eDrawer kind)
{
    auto& drawers = S().drawers;
    // Finds the first higher layer, so drawers on equal layers run in the order they were added:
    // adding layer 5 to 0, 5, 9 puts it before 9.
    auto pos = std::upper_bound(drawers.begin(), drawers.end(), layer,
                                [](int l, const Drawer& d) { return l < d.m_iLayer; });
    drawers.insert(pos, Drawer{layer, owner, draw, kind});
}

void RemoveDrawer(void* owner)
{
    std::erase_if(S().drawers, [owner](const Drawer& d) { return d.m_Owner == owner; });
}

void DrawFrame(const Color& clear)
{
    IRenderer& renderer = Current();
    renderer.BeginFrame(clear);
    const bool keepsDrawing = renderer.KeepsDrawing();
    // Index loop: a drawer may remove itself while drawing.
    const std::vector<Drawer>& drawers = S().drawers;
    for (std::size_t i = 0; i < drawers.size(); ++i)
    {
        // Copied because the callback may change the list, which would leave a reference into it
        // pointing at another entry or freed memory.
        const Drawer d = drawers[i];
        if (d.m_Kind == eDrawer::DRAWING_ONLY && !keepsDrawing)
        {
            continue;
        }
        d.m_Draw(d.m_Owner, renderer);
    }
    // A clip left set by the last drawer must not carry past the frame's drawing.
    renderer.SetClip(std::nullopt);
    renderer.EndFrame();
}
} // namespace Render
