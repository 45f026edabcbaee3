#pragma once
// Draws the reference canvas into an SDL renderer, scaled to its window with letterboxing (CanvasFit). Text
// is drawn with SDL_ttf from the DejaVu font; rendered lines are cached so that a steady frame renders no new
// text.

#include "engine/CanvasFit.h"
#include "engine/Render.h"

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

class IWindowOverlay;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;

class SdlRenderer : public IRenderer
{
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;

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
    void EndFrame() override;
    bool Screenshot(const std::string& path) override;
    // Streaming SDL textures in RGBA, at most MAX_TEXTURE_SIDE pixels a side.
    std::uint32_t CreateTexture(int width, int height) override;
    bool UpdateTexture(std::uint32_t id, std::span<const std::uint8_t> rgba, int pitch) override;
    void DrawTexture(std::uint32_t id, const Rect& rect, const Color& tint) override;
    void DestroyTexture(std::uint32_t id) override;
    static constexpr int MAX_TEXTURE_SIDE = 4096;
    // The layer drawn over the whole window before the frame is shown (null for none).
    void SetOverlay(IWindowOverlay* overlay) { m_Overlay = overlay; }
    // Where the canvas sits in the window now (its size and display scale as they are this moment).
    CanvasFit CurrentFit() const;

private:
    struct CachedText
    {
        SDL_Texture* m_Texture = nullptr;
        int m_iWidth = 0;
        int m_iHeight = 0;
        std::list<std::string>::iterator m_Lru;
    };

    TTF_Font* Font(int size);
    const CachedText* RenderText(std::string_view text, int size, const Color& color);

    SDL_Renderer* m_Renderer;
    IWindowOverlay* m_Overlay = nullptr;
    std::unordered_map<int, TTF_Font*> m_Fonts;
    std::unordered_map<std::string, CachedText> m_TextCache;
    std::list<std::string> m_Lru;
    std::string m_sKey;
    std::vector<SDL_Vertex> m_GeometryVertices; // reused by every Geometry call
    struct StreamingTexture
    {
        SDL_Texture* m_Texture = nullptr;
        int m_iWidth = 0;
        int m_iHeight = 0;
    };
    std::unordered_map<std::uint32_t, StreamingTexture> m_Textures;
    std::uint32_t m_uNextTexture = 1;
    static constexpr std::size_t MAX_CACHED_TEXTS = 512;
};
