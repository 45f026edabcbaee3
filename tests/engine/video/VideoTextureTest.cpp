/*
 * Follows one decoded video frame from the player's texture, through a raw image on a canvas, to
 * what the current renderer draws. One test reads the bytes and draw calls kept by a recording
 * renderer, the other draws with SDL in software and reads window pixels back. Both play a plain
 * red clip, so colour alone identifies the frame. A renderer is made current before Play, a frame
 * step then yields a texture id, and the test copies that id to the panel before drawing.
 */
#include "engine/SdlRenderer.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestVideos.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

// A video's frames on the screen: the player fills a texture, a raw image on a canvas draws it.
class VideoTextureTest : public UiTest
{
protected:
    void SetUp() override
    {
        if (!TestVideos::HaveFfmpeg())
        {
            GTEST_SKIP() << "the ffmpeg tool is not installed, so no test video can be made";
        }
        // TearDown runs even after the skip above, so it cannot count on a scene or a clip
        // existing.
        UiTest::SetUp();
        m_sRed = m_Folder.File("red.mp4");
        // A fatal failure in SetUp keeps the test body from running, so no test plays a clip that
        // was not made.
        ASSERT_TRUE(TestVideos::Make(m_sRed, "color=c=red:size=32x24:rate=10", 1.0));
    }
    void TearDown() override
    {
        UiTest::TearDown();
        Render::SetCurrent(nullptr);
    }

    // A panel in the middle of the canvas showing the player's frame.
    RawImage* MakePanel()
    {
        Canvas* canvas = MakeCanvas();
        RectTransform* rect = AddRect(canvas->GetGameObject(), "Panel", {0.5f, 0.5f}, {400, 300});
        return rect->GetGameObject()->AddComponent<RawImage>();
    }
    VideoPlayer* MakePlayer()
    {
        auto* player = m_Scene->CreateObject("Video")->AddComponent<VideoPlayer>();
        player->url = m_sRed;
        player->isLooping = true;
        return player;
    }

    TempFolder m_Folder;
    std::string m_sRed;
};

TEST_F(VideoTextureTest, TheRecordingRendererSeesTheDecodedFrameDrawnInThePanel)
{
    // With true the renderer counts as drawing, so frames are decoded into textures whose bytes
    // can be read.
    HeadlessRenderer renderer(true);
    Render::SetCurrent(&renderer);
    RawImage* panel = MakePanel();
    VideoPlayer* player = MakePlayer();

    Render::DrawFrame(Color{0, 0, 0, 1});
    for (const Render::Call& call : renderer.Calls())
    {
        EXPECT_NE(call.m_Call, Render::eCall::TEXTURE); // no texture yet: nothing drawn
    }

    player->Play();
    // The first frame shows in the first step after Play, so one step is enough.
    Frame();
    ASSERT_NE(player->TextureId(), 0u) << player->Error();
    const std::vector<std::uint8_t>* pixels = renderer.TexturePixels(player->TextureId());
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(pixels->size(), 32u * 24u * 4u);
    // Row 12, column 16 of a 32 by 24 picture, four bytes a pixel: (384 + 16) * 4 = byte 1600.
    const std::size_t middle = (12 * 32 + 16) * 4;
    // Bounds instead of exact values leave room for the rounding of video coding and colour
    // conversion.
    EXPECT_GT((*pixels)[middle], 220);     // red
    EXPECT_LT((*pixels)[middle + 1], 40);  // green
    EXPECT_LT((*pixels)[middle + 2], 40);  // blue
    EXPECT_EQ((*pixels)[middle + 3], 255); // opaque

    // The panel does not know the player; it draws whatever texture id it is given.
    panel->m_TextureId = player->TextureId();
    Render::DrawFrame(Color{0, 0, 0, 1});
    std::optional<Render::Call> drawn;
    for (const Render::Call& call : renderer.Calls())
    {
        if (call.m_Call == Render::eCall::TEXTURE)
        {
            drawn = call;
        }
    }
    ASSERT_TRUE(drawn.has_value());
    // A recorded texture call carries the texture id in its float size field, hence the cast.
    EXPECT_EQ(static_cast<std::uint32_t>(drawn->m_fSize), player->TextureId());
    // Centred on a 1080 by 1920 canvas: (1080 - 400) / 2 = 340 and (1920 - 300) / 2 = 810.
    EXPECT_EQ(drawn->m_Rect, (Rect{340, 810, 400, 300}));

    // The texture goes with the player.
    const std::uint32_t id = player->TextureId();
    GameObject::Destroy(player->GetGameObject());
    Frame();
    EXPECT_EQ(renderer.TexturePixels(id), nullptr);
}

// The real SDL renderer on SDL's dummy video driver (no display needed): the frame's red reaches
// the window's pixels where the panel is, and not outside it.
TEST_F(VideoTextureTest, TheSdlRendererDrawsTheFrameIntoTheWindow)
{
    const char* oldDriver = std::getenv("SDL_VIDEODRIVER");
    // Copied because the pointer from getenv may not survive the setenv below.
    const std::string savedDriver = oldDriver != nullptr ? oldDriver : "";
    // SDL reads this variable when video starts, so it must be set before the init call.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_Window* window = started ? SDL_CreateWindow("video", 0, 0, 270, 480, SDL_WINDOW_HIDDEN) : nullptr;
    SDL_Renderer* sdl = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    // Each step above runs only if the one before it worked, so this one check covers all three.
    if (sdl == nullptr)
    {
        // Taken before the cleanup, whose SDL calls could replace the message.
        const std::string error = SDL_GetError();
        if (window != nullptr)
            SDL_DestroyWindow(window);
        if (started)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "SDL's dummy video driver gives no renderer: " << error;
    }
    {
        // The inner block ends this wrapper's life before the SDL renderer it draws with is
        // destroyed.
        SdlRenderer renderer(sdl);
        Render::SetCurrent(&renderer);
        RawImage* panel = MakePanel();
        VideoPlayer* player = MakePlayer();
        player->Play();
        Frame();
        ASSERT_NE(player->TextureId(), 0u) << player->Error();
        panel->m_TextureId = player->TextureId();
        Render::DrawFrame(Color{0, 0, 0, 1});

        // The window is a quarter of the canvas: the panel's middle is at (135, 240).
        auto pixel = [&](int x, int y)
        {
            Uint8 rgba[4] = {};
            SDL_Rect one{x, y, 1, 1};
            // SDL clips reads to the current viewport, so it is set back to the whole window
            // first.
            SDL_RenderSetViewport(sdl, nullptr);
            SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4);
            return std::array<int, 3>{rgba[0], rgba[1], rgba[2]};
        };
        const std::array<int, 3> inside = pixel(135, 240);
        EXPECT_GT(inside[0], 220);
        EXPECT_LT(inside[1], 40);
        EXPECT_LT(inside[2], 40);
        // At a quarter scale the panel starts at x = 340 / 4 = 85, well clear of this point.
        const std::array<int, 3> outside = pixel(20, 20);
        EXPECT_LT(outside[0], 40);

        // A texture update of the wrong size is refused, not read past its end.
        std::vector<std::uint8_t> small(16);
        // Sixteen bytes are offered where 24 rows of 128 bytes, 3072 in all, are needed.
        EXPECT_FALSE(renderer.UpdateTexture(player->TextureId(), small, 32 * 4));
        EXPECT_EQ(renderer.CreateTexture(0, 10), 0u);
        EXPECT_EQ(renderer.CreateTexture(SdlRenderer::MAX_TEXTURE_SIDE + 1, 10), 0u);

        // The player gives up its texture through the current renderer, so the world goes while
        // that local object still lives; TearDown would be too late.
        World::Reset();
        Render::SetCurrent(nullptr);
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (savedDriver.empty())
        unsetenv("SDL_VIDEODRIVER");
    else
        setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
}
