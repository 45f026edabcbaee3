#pragma once
// What the game draws, whatever draws it. Every call is in reference-resolution pixels of the
// portrait canvas (1080 × 1920, origin top left, y down); a back end scales to its window. Two back
// ends exist: the SDL window and a headless one that draws nothing and can record the calls (tests).
// Art is drawn from simple shapes and text; the back ends know nothing of the game.

#include "engine/Math.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool Contains(const Vec2& p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool operator==(const Rect& o) const = default;
};

namespace Render
{
constexpr float REFERENCE_WIDTH = 1080.0f;
constexpr float REFERENCE_HEIGHT = 1920.0f;

enum class eAlign
{
    LEFT,
    CENTER,
    RIGHT,
};

enum class eCall
{
    CLEAR,
    FILL_RECT,
    OUTLINE_RECT,
    FILL_CIRCLE,
    LINE,
    TEXT,
    CLIP,
    GEOMETRY,
    TEXTURE,
};

// One corner of drawn triangles: a screen point and its colour (colours blend across a triangle).
struct Vertex
{
    Vec2 m_Position;
    Color m_Color;
};

// One recorded call (headless tests read these). GEOMETRY keeps the box around its vertices, the
// colour of the first one and the number of triangles (in m_fSize); TEXTURE keeps the texture's id
// in m_fSize.
struct Call
{
    eCall m_Call = eCall::CLEAR;
    Rect m_Rect;
    Color m_Color;
    std::string m_sText;
    float m_fSize = 0.0f;
};
} // namespace Render

class IRenderer
{
public:
    virtual ~IRenderer() = default;

    virtual void BeginFrame(const Color& clear) = 0;
    virtual void FillRect(const Rect& rect, const Color& color) = 0;
    virtual void OutlineRect(const Rect& rect, const Color& color, float thickness) = 0;
    virtual void FillCircle(const Vec2& center, float radius, const Color& color) = 0;
    virtual void Line(const Vec2& from, const Vec2& to, const Color& color) = 0;
    // Draws one line of text with its top at rect.y, aligned inside rect horizontally.
    virtual void Text(std::string_view text, const Rect& rect, float size, const Color& color,
                      Render::eAlign align) = 0;
    // Width and height the text would take at that size.
    virtual Vec2 MeasureText(std::string_view text, float size) = 0;
    // Draws triangles: every three indices name the corners of one, from the vertices given.
    // Particles and trails draw this way, many shapes in one call.
    virtual void Geometry(std::span<const Render::Vertex> vertices, std::span<const int> indices) = 0;
    // Limits drawing to a band of the canvas, or lifts the limit.
    virtual void SetClip(const std::optional<Rect>& clip) = 0;
    virtual void EndFrame() = 0;

    // Textures are pictures the game fills itself (video frames), kept by the renderer under an id
    // until destroyed or the renderer goes. An id of 0 is no texture; a back end that keeps none
    // answers 0 and ignores the rest.

    // Makes a texture of that size for frequent updates; 0 when it cannot.
    virtual std::uint32_t CreateTexture(int /*width*/, int /*height*/) { return 0; }
    // Replaces the whole picture with RGBA bytes (R, G, B, A in memory order), pitch bytes a row.
    virtual bool UpdateTexture(std::uint32_t /*id*/, std::span<const std::uint8_t> /*rgba*/, int /*pitch*/)
    {
        return false;
    }
    // Draws the whole texture stretched over the rectangle, multiplied by the colour.
    virtual void DrawTexture(std::uint32_t /*id*/, const Rect& /*rect*/, const Color& /*tint*/) {}
    virtual void DestroyTexture(std::uint32_t /*id*/) {}
    // Writes what the last frame showed to a PNG file; false where nothing is drawn.
    virtual bool Screenshot(const std::string& /*path*/) { return false; }
    // False when nothing given to this renderer is ever shown or kept (a headless run that does not
    // record): drawers may then skip the work of drawing. Frame steps hung on the draw order run anyway.
    virtual bool KeepsDrawing() const { return true; }
};

// Draws nothing. When recording, keeps the calls of the last frame.
class HeadlessRenderer : public IRenderer
{
public:
    explicit HeadlessRenderer(bool record = false) : m_bRecord(record) {}

    void BeginFrame(const Color& clear) override;
    void FillRect(const Rect& rect, const Color& color) override;
    void OutlineRect(const Rect& rect, const Color& color, float thickness) override;
    void FillCircle(const Vec2& center, float radius, const Color& color) override;
    void Line(const Vec2& from, const Vec2& to, const Color& color) override;
    void Text(std::string_view text, const Rect& rect, float size, const Color& color,
              Render::eAlign align) override;
    Vec2 MeasureText(std::string_view text, float size) override;
    void Geometry(std::span<const Render::Vertex> vertices, std::span<const int> indices) override;
    void SetClip(const std::optional<Rect>& clip) override;
    void EndFrame() override {}
    bool KeepsDrawing() const override { return m_bRecord; }
    // Textures are kept as their size, and while recording also as their last picture.
    std::uint32_t CreateTexture(int width, int height) override;
    bool UpdateTexture(std::uint32_t id, std::span<const std::uint8_t> rgba, int pitch) override;
    void DrawTexture(std::uint32_t id, const Rect& rect, const Color& tint) override;
    void DestroyTexture(std::uint32_t id) override;

    const std::vector<Render::Call>& Calls() const { return m_Calls; }
    void SetRecording(bool record) { m_bRecord = record; }
    // A kept texture's picture as last updated while recording (null for an unknown id; empty
    // before any update).
    const std::vector<std::uint8_t>* TexturePixels(std::uint32_t id) const;
    std::size_t TextureCount() const { return m_Textures.size(); }

private:
    struct Texture
    {
        int m_iWidth = 0;
        int m_iHeight = 0;
        std::vector<std::uint8_t> m_Pixels;
    };

    void Add(Render::eCall call, const Rect& rect, const Color& color, std::string_view text = {},
             float size = 0);

    bool m_bRecord;
    std::vector<Render::Call> m_Calls;
    std::map<std::uint32_t, Texture> m_Textures;
    std::uint32_t m_uNextTexture = 1;
};

namespace Render
{
// The renderer the game draws through this run (headless until a window sets its own).
IRenderer& Current();
void SetCurrent(IRenderer* renderer);

// Draw callbacks, run in ascending layer order each frame between BeginFrame and EndFrame (the shop
// floor, then the interface canvases, then developer overlays).
using DrawFn = void (*)(void* owner, IRenderer& renderer);
// A drawer that only draws is passed over while the renderer keeps nothing (KeepsDrawing); a frame
// step hung on the draw order runs every frame.
enum class eDrawer
{
    FRAME_STEP,
    DRAWING_ONLY,
};
void AddDrawer(int layer, void* owner, DrawFn draw, eDrawer kind = eDrawer::FRAME_STEP);
void RemoveDrawer(void* owner);
// Runs every drawer into the current renderer for one frame.
void DrawFrame(const Color& clear);
} // namespace Render
