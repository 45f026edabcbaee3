/*
 * Turns canvas drawing calls into SDL2 calls on one SDL_Renderer. BeginFrame must come first in a
 * frame, since it sets the scale and viewport that let the other calls use canvas coordinates
 * unchanged; EndFrame draws the overlay, if one is set, and presents the result. Text goes through
 * a font table keyed by size and a bounded cache of rendered lines, while pictures filled by the
 * game live in a separate table keyed by id. Both tables and the cache own their SDL objects and
 * release them in the destructor.
 */
#include "engine/SdlRenderer.h"

#include "engine/Log.h"
#include "engine/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Tried in order, so the bold face wins when both can be opened.
constexpr const char* FONT_PATHS[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

Uint8 Channel(float v)
{
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void SetColor(SDL_Renderer* r, const Color& c)
{
    SDL_SetRenderDrawColor(r, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
}

SDL_FRect ToSdl(const Rect& rect)
{
    return SDL_FRect{rect.x, rect.y, rect.w, rect.h};
}
} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : m_Renderer(renderer)
{
    // This blend mode covers fills, lines and untextured geometry; a texture carries its own and
    // has to be set separately.
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
    {
        Log::Error("SDL_ttf could not start: {}", TTF_GetError());
    }
}

// Must run while the SDL renderer and SDL_ttf are still up, because the textures and fonts belong
// to them.
SdlRenderer::~SdlRenderer()
{
    for (auto& [id, texture] : m_Textures)
    {
        SDL_DestroyTexture(texture.m_Texture);
    }
    for (auto& [key, cached] : m_TextCache)
    {
        SDL_DestroyTexture(cached.m_Texture);
    }
    for (auto& [size, font] : m_Fonts)
    {
        if (font != nullptr)
        {
            TTF_CloseFont(font);
        }
    }
}

// Opens a font on the first request for a size and keeps it until the renderer is destroyed. A
// failure is stored too, as null, so a missing font is tried and logged once for each size rather
// than at every text call.
TTF_Font* SdlRenderer::Font(int size)
{
    auto it = m_Fonts.find(size);
    if (it != m_Fonts.end())
    {
        return it->second;
    }
    TTF_Font* font = nullptr;
    for (const char* path : FONT_PATHS)
    {
        font = TTF_OpenFont(path, size);
        if (font != nullptr)
        {
            break;
        }
    }
    if (font == nullptr)
    {
        Log::Error("No font could be opened: {}", TTF_GetError());
    }
    m_Fonts[size] = font;
    return font;
}

// Asks for both the window size and the output size because they differ on high-density displays,
// where one window unit covers several output pixels.
CanvasFit SdlRenderer::CurrentFit() const
{
    int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
    SDL_GetWindowSize(SDL_RenderGetWindow(m_Renderer), &windowW, &windowH);
    SDL_GetRendererOutputSize(m_Renderer, &outputW, &outputH);
    return CanvasFit::Compute(windowW, windowH, outputW, outputH);
}

void SdlRenderer::BeginFrame(const Color& clear)
{
    // The canvas is placed anew each frame, so a resized window or a moved display is followed at once.
    // No SDL logical size: SDL would then rewrite pointer events itself, and the window maps them
    // through the same fit instead.
    CanvasFit fit = CurrentFit();
    // The scale has to be set before the viewport, as SDL multiplies the viewport rectangle by the
    // scale in force at that moment.
    SDL_RenderSetScale(m_Renderer, fit.m_fScale, fit.m_fScale);
    SDL_Rect viewport{fit.m_iOffsetX, fit.m_iOffsetY, static_cast<int>(Render::REFERENCE_WIDTH),
                      static_cast<int>(Render::REFERENCE_HEIGHT)};
    SDL_RenderSetViewport(m_Renderer, &viewport);
    // Lifts any clip left over from the previous frame, which would otherwise cut the new one.
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    // SDL clears the whole target regardless of the viewport, so this paints the letterbox bars
    // black; the fill below then colours only the canvas.
    SDL_RenderClear(m_Renderer);
    SetColor(m_Renderer, clear);
    SDL_FRect all{0, 0, Render::REFERENCE_WIDTH, Render::REFERENCE_HEIGHT};
    SDL_RenderFillRectF(m_Renderer, &all);
}

void SdlRenderer::FillRect(const Rect& rect, const Color& color)
{
    SetColor(m_Renderer, color);
    SDL_FRect r = ToSdl(rect);
    SDL_RenderFillRectF(m_Renderer, &r);
}

void SdlRenderer::OutlineRect(const Rect& rect, const Color& color, float thickness)
{
    SetColor(m_Renderer, color);
    // At least one canvas unit thick, so a zero or negative thickness still draws a line. The
    // edges lie inside the rectangle: with x 10, w 100 and thickness 4 the right edge starts at
    // 106.
    float t = std::max(1.0f, thickness);
    SDL_FRect edges[4] = {{rect.x, rect.y, rect.w, t},
                          {rect.x, rect.y + rect.h - t, rect.w, t},
                          {rect.x, rect.y, t, rect.h},
                          {rect.x + rect.w - t, rect.y, t, rect.h}};
    SDL_RenderFillRectsF(m_Renderer, edges, 4);
}

// Draws a fan of 32 triangles around the centre, which is vertex 0; the rim takes vertices 1 to
// 32.
void SdlRenderer::FillCircle(const Vec2& center, float radius, const Color& color)
{
    constexpr int SEGMENTS = 32;
    SDL_Vertex vertices[SEGMENTS + 1];
    int indices[SEGMENTS * 3];
    SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    vertices[0] = SDL_Vertex{SDL_FPoint{center.x, center.y}, c, SDL_FPoint{0, 0}};
    for (int i = 0; i < SEGMENTS; ++i)
    {
        float a = static_cast<float>(i) / SEGMENTS * 6.2831853f;
        vertices[i + 1] = SDL_Vertex{
            SDL_FPoint{center.x + std::cos(a) * radius, center.y + std::sin(a) * radius}, c, SDL_FPoint{}};
        indices[i * 3] = 0;
        indices[i * 3 + 1] = i + 1;
        // The modulo closes the ring: the last triangle, i = 31, joins rim vertex 32 back to
        // vertex 1.
        indices[i * 3 + 2] = (i + 1) % SEGMENTS + 1;
    }
    SDL_RenderGeometry(m_Renderer, nullptr, vertices, SEGMENTS + 1, indices, SEGMENTS * 3);
}

void SdlRenderer::Line(const Vec2& from, const Vec2& to, const Color& color)
{
    SetColor(m_Renderer, color);
    SDL_RenderDrawLineF(m_Renderer, from.x, from.y, to.x, to.y);
}

// Returns the cached texture for this text, size and colour, rendering it on a miss, or null when
// there is nothing to draw. The pointer refers to a cache entry that a later call may evict, so
// use it before asking for another text.
const SdlRenderer::CachedText* SdlRenderer::RenderText(std::string_view text, int size, const Color& color)
{
    // The colour is part of the key because it is baked into the rendered pixels. Building the key
    // in a member reuses its storage between calls.
    m_sKey.assign(text);
    m_sKey += '\x1f';
    m_sKey += std::to_string(size);
    m_sKey += '\x1f';
    m_sKey += std::to_string((Channel(color.r) << 24) | (Channel(color.g) << 16) | (Channel(color.b) << 8) |
                             Channel(color.a));
    auto it = m_TextCache.find(m_sKey);
    if (it != m_TextCache.end())
    {
        // Moves the entry to the front as most recently used. Splicing keeps list iterators valid,
        // so the one stored in the entry still points at its key.
        m_Lru.splice(m_Lru.begin(), m_Lru, it->second.m_Lru);
        return &it->second;
    }
    TTF_Font* font = Font(size);
    if (font == nullptr || text.empty())
    {
        return nullptr;
    }
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    std::string copy(text);
    SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, copy.c_str(), c);
    if (surface == nullptr)
    {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_Renderer, surface);
    CachedText cached{texture, surface->w, surface->h, {}};
    SDL_FreeSurface(surface);
    // A full cache drops its least recently used line before the new one goes in, so it never
    // holds more than MAX_CACHED_TEXTS. The list and the map must lose the same key together.
    if (m_TextCache.size() >= MAX_CACHED_TEXTS && !m_Lru.empty())
    {
        auto old = m_TextCache.find(m_Lru.back());
        if (old != m_TextCache.end())
        {
            SDL_DestroyTexture(old->second.m_Texture);
            m_TextCache.erase(old);
        }
        m_Lru.pop_back();
    }
    m_Lru.push_front(m_sKey);
    // The entry keeps its place in the list so that a later hit can move it without a search.
    cached.m_Lru = m_Lru.begin();
    auto [pos, inserted] = m_TextCache.emplace(m_sKey, cached);
    return &pos->second;
}

void SdlRenderer::Text(std::string_view text, const Rect& rect, float size, const Color& color,
                       Render::eAlign align)
{
    // Sizes are cut to whole points and held to at least 4, so 23.9 draws as 23. MeasureText does
    // the same, which keeps measured and drawn widths in step.
    const CachedText* cached = RenderText(text, std::max(4, static_cast<int>(size)), color);
    // An entry can exist with a null texture when SDL could not create one.
    if (cached == nullptr || cached->m_Texture == nullptr)
    {
        return;
    }
    // The text keeps its rendered size and is neither shrunk nor clipped to the rectangle. In a
    // rectangle at x 100 and 400 wide, a 300 wide line starts at 150 when centred and at 200 when
    // aligned right; a wider line sticks out.
    float w = static_cast<float>(cached->m_iWidth);
    float x = rect.x;
    if (align == Render::eAlign::CENTER)
    {
        x = rect.x + (rect.w - w) * 0.5f;
    }
    else if (align == Render::eAlign::RIGHT)
    {
        x = rect.x + rect.w - w;
    }
    SDL_FRect dst{x, rect.y, w, static_cast<float>(cached->m_iHeight)};
    SDL_RenderCopyF(m_Renderer, cached->m_Texture, nullptr, &dst);
}

Vec2 SdlRenderer::MeasureText(std::string_view text, float size)
{
    TTF_Font* font = Font(std::max(4, static_cast<int>(size)));
    if (font == nullptr)
    {
        // Without a font the size is estimated so that layout still gets usable numbers: 10 bytes
        // at size 20 give 110 by 24. It counts bytes, so accented letters in UTF-8 count more than
        // once.
        return {static_cast<float>(text.size()) * size * 0.55f, size * 1.2f};
    }
    int w = 0, h = 0;
    std::string copy(text);
    TTF_SizeUTF8(font, copy.c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::Geometry(std::span<const Render::Vertex> vertices, std::span<const int> indices)
{
    if (vertices.empty() || indices.size() < 3)
    {
        return;
    }
    // The buffer grows to the largest batch once and is reused afterwards.
    m_GeometryVertices.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        const Render::Vertex& v = vertices[i];
        m_GeometryVertices[i] = SDL_Vertex{
            SDL_FPoint{v.m_Position.x, v.m_Position.y},
            SDL_Color{Channel(v.m_Color.r), Channel(v.m_Color.g), Channel(v.m_Color.b), Channel(v.m_Color.a)},
            SDL_FPoint{0.0f, 0.0f}};
    }
    // Drops an incomplete last triangle, since SDL rejects an index count that is not a multiple
    // of three: 8 indices become 6.
    const int indexCount = static_cast<int>(indices.size() / 3 * 3);
    if (SDL_RenderGeometry(m_Renderer, nullptr, m_GeometryVertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), indexCount) != 0)
    {
        Log::Error("Geometry could not be drawn: {}", SDL_GetError());
    }
}

void SdlRenderer::SetClip(const std::optional<Rect>& clip)
{
    if (!clip)
    {
        SDL_RenderSetClipRect(m_Renderer, nullptr);
        return;
    }
    // SDL takes whole numbers here, so fractions are cut off. The clip is relative to the viewport
    // and scaled with it, which lets canvas coordinates pass straight through.
    SDL_Rect r{static_cast<int>(clip->x), static_cast<int>(clip->y), static_cast<int>(clip->w),
               static_cast<int>(clip->h)};
    SDL_RenderSetClipRect(m_Renderer, &r);
}

std::uint32_t SdlRenderer::CreateTexture(int width, int height)
{
    if (width <= 0 || height <= 0 || width > MAX_TEXTURE_SIDE || height > MAX_TEXTURE_SIDE)
    {
        Log::Error("A texture of {}x{} is refused", width, height);
        return 0;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture == nullptr)
    {
        Log::Error("A texture of {}x{} could not be made: {}", width, height, SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Ids start at 1 and count up, leaving 0 free to mean no texture.
    const std::uint32_t id = m_uNextTexture++;
    m_Textures[id] = StreamingTexture{texture, width, height};
    return id;
}

// Checks the buffer against the texture before SDL reads from it, because SDL is given only a
// pointer and a pitch.
bool SdlRenderer::UpdateTexture(std::uint32_t id, std::span<const std::uint8_t> rgba, int pitch)
{
    auto it = m_Textures.find(id);
    if (it == m_Textures.end())
    {
        return false;
    }
    const StreamingTexture& texture = it->second;
    const std::size_t row = static_cast<std::size_t>(texture.m_iWidth) * 4;
    // The last row needs only its pixels, not the padding up to the pitch. For a 100x10 texture
    // with pitch 512 that is 512 * 9 + 400 = 5008 bytes.
    if (pitch < 0 || static_cast<std::size_t>(pitch) < row ||
        rgba.size() < static_cast<std::size_t>(pitch) * static_cast<std::size_t>(texture.m_iHeight - 1) + row)
    {
        Log::Error("A texture update of {} bytes does not fill {}x{}", rgba.size(), texture.m_iWidth,
                   texture.m_iHeight);
        return false;
    }
    if (SDL_UpdateTexture(texture.m_Texture, nullptr, rgba.data(), pitch) != 0)
    {
        Log::Error("A texture could not be updated: {}", SDL_GetError());
        return false;
    }
    return true;
}

void SdlRenderer::DrawTexture(std::uint32_t id, const Rect& rect, const Color& tint)
{
    auto it = m_Textures.find(id);
    if (it == m_Textures.end())
    {
        return;
    }
    SDL_Texture* texture = it->second.m_Texture;
    // SDL stores the tint on the texture itself, so it is set at each draw; otherwise the tint of
    // the previous draw would carry over.
    SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(texture, Channel(tint.a));
    SDL_FRect dst = ToSdl(rect);
    SDL_RenderCopyF(m_Renderer, texture, nullptr, &dst);
}

// An unknown id, 0 included, is ignored, so destroying a texture twice does nothing the second
// time.
void SdlRenderer::DestroyTexture(std::uint32_t id)
{
    auto it = m_Textures.find(id);
    if (it != m_Textures.end())
    {
        SDL_DestroyTexture(it->second.m_Texture);
        m_Textures.erase(it);
    }
}

void SdlRenderer::EndFrame()
{
    if (m_Overlay != nullptr)
    {
        // The overlay draws on the whole window, bars included; the next frame sets the canvas again.
        SDL_RenderSetScale(m_Renderer, 1.0f, 1.0f);
        SDL_RenderSetViewport(m_Renderer, nullptr);
        SDL_RenderSetClipRect(m_Renderer, nullptr);
        m_Overlay->Draw();
    }
    SDL_RenderPresent(m_Renderer);
}

bool SdlRenderer::Screenshot(const std::string& path)
{
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_Renderer, &w, &h) != 0)
    {
        return false;
    }
    // Read back the whole output, bars included: the canvas viewport is lifted for the read and set
    // again by the next frame.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
    {
        return false;
    }
    SDL_RenderSetViewport(m_Renderer, nullptr);
    bool ok = SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                   surface->pitch) == 0;
    // Saving is skipped when the read failed, so no file is written from unfilled pixels.
    ok = ok && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok)
    {
        Log::Error("Screenshot {} could not be written: {}", path, SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return ok;
}
