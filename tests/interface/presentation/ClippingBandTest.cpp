// The band of the screen the shop is drawn in: scissor edges registered by interface bars, the
// clipping record's rules, and what the floor draws through the main camera.

#include "app/GameStatics.h"
#include "interface/presentation/AdditionalCameraData.h"
#include "interface/presentation/VerticalClipping.h"
#include "interface/presentation/cScissorHelper.h"

#include "core/Main.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "interface/camera/cCameraManager.h"
#include "interface/presentation/cSafeRegionHelper.h"
#include "interface/presentation/cUIManagerSafeArea.h"
#include "tests/support/StaticState.h"

#include <gtest/gtest.h>

TEST(VerticalClippingTest, EdgesReplaceAndUnregisterByRectangle)
{
    VerticalClipping clip;
    RectTransform* first = reinterpret_cast<RectTransform*>(0x10);
    RectTransform* second = reinterpret_cast<RectTransform*>(0x20);
    RectTransform* board = reinterpret_cast<RectTransform*>(0x30);
    Rect band;

    clip.GetScissorRect(1.0f, band);
    EXPECT_FALSE(clip.m_Any);
    EXPECT_EQ(band, (Rect{0.0f, 0.0f, 1080.5f, 1920.0f}));

    clip.Register(board, 700.0f, false);
    EXPECT_TRUE(clip.m_Any);
    clip.GetScissorRect(1.0f, band);
    EXPECT_EQ(band, (Rect{0.0f, 700.0f, 1080.5f, 1220.0f})); // only a bottom edge: up to the top

    clip.Register(first, 1700.0f, true);
    clip.Register(second, 1600.0f, true); // a second top edge replaces the first
    clip.GetScissorRect(1.0f, band);
    EXPECT_EQ(band, (Rect{0.0f, 700.0f, 1080.5f, 900.0f}));
    clip.Unregister(first); // not the top edge any more: nothing changes
    clip.GetScissorRect(1.0f, band);
    EXPECT_EQ(band.h, 900.0f);

    clip.GetScissorRect(0.5f, band);
    EXPECT_EQ(band, (Rect{0.0f, 350.0f, 540.5f, 450.0f}));

    clip.Unregister(second);
    clip.Unregister(board);
    EXPECT_FALSE(clip.m_Any);
    EXPECT_EQ(clip.m_TopHeight, 1600.0f); // the heights stay
}

class ClippingBandTest : public ::testing::Test
{
protected:
    StaticState m_Statics;

    void SetUp() override
    {
        m_Scene = World::Get().CreateScene("Main");
        GameObject* cameraObject = m_Scene->CreateObject("Main Camera");
        cameraObject->GetTransform().m_LocalPosition = {0.0f, 0.0f, -10.0f};
        m_Camera = cameraObject->AddComponent<Camera>();
        m_Camera->m_bIsMain = true;
        m_Data = cameraObject->AddComponent<AdditionalCameraData>();
        cameraObject->AddComponent<cCameraManager>();
        m_Scene->CreateObject("UIManager")->AddComponent<cUIManagerSafeArea>();

        m_Canvas = m_Scene->CreateObject("UI");
        m_Canvas->AddComponent<RectTransform>();
        m_Canvas->AddComponent<Canvas>();

        // A floor picture much larger than the view.
        GameObject* floor = m_Scene->CreateObject("Floor");
        auto* sprite = floor->AddComponent<SpriteRenderer>();
        sprite->m_Sprite.m_Shape = Sprite::eShape::RECTANGLE;
        sprite->m_Size = {100.0f, 100.0f};

        Render::SetCurrent(&m_Recorder);
    }
    void TearDown() override
    {
        Render::SetCurrent(nullptr);
        StaticState::Reset();
    }

    // A full-width bar of this height at the top or the bottom of the canvas, with a scissor component.
    cScissorHelper* MakeBar(const char* name, bool top, float height)
    {
        GameObject* object = m_Canvas->CreateChild(name, false);
        auto* rect = object->AddComponent<RectTransform>();
        rect->m_AnchorMin = {0.0f, top ? 1.0f : 0.0f};
        rect->m_AnchorMax = {1.0f, top ? 1.0f : 0.0f};
        rect->m_Pivot = {0.5f, top ? 1.0f : 0.0f};
        rect->m_SizeDelta = {0.0f, height};
        rect->m_AnchoredPosition = {};
        auto* scissor = object->AddComponent<cScissorHelper>();
        scissor->m_TopEdge = top;
        object->SetActive(true);
        return scissor;
    }

    // Runs a frame and draws it; returns the clip the floor was drawn in (screen, y down).
    std::optional<Rect> FrameAndFloorClip()
    {
        World::Get().Frame(1.0f / 60.0f);
        Render::DrawFrame({0.0f, 0.0f, 0.0f, 1.0f});
        const auto& calls = m_Recorder.Calls();
        for (std::size_t i = 0; i + 1 < calls.size(); ++i)
        {
            if (calls[i].m_Call == Render::eCall::CLIP && calls[i + 1].m_Call == Render::eCall::FILL_RECT)
            {
                return calls[i].m_Rect;
            }
        }
        return std::nullopt;
    }

    HeadlessRenderer m_Recorder{true};
    Scene* m_Scene = nullptr;
    Camera* m_Camera = nullptr;
    AdditionalCameraData* m_Data = nullptr;
    GameObject* m_Canvas = nullptr;
};

TEST_F(ClippingBandTest, TheFloorIsDrawnOnlyBetweenTheTopBarAndTheBoard)
{
    MakeBar("TopBar", true, 300.0f);
    MakeBar("Board", false, 800.0f);
    const std::optional<Rect> clip = FrameAndFloorClip();
    ASSERT_TRUE(clip.has_value());
    // The top bar's lower side at 1620 from the bottom, the board's upper side at 800, each
    // reaching one pixel under its bar.
    EXPECT_FLOAT_EQ(clip->y, 1920.0f - 1621.0f);
    EXPECT_FLOAT_EQ(clip->h, 1621.0f - 799.0f);
    EXPECT_FLOAT_EQ(clip->x, 0.0f);
    EXPECT_FLOAT_EQ(clip->w, 1080.0f);
    // Every floor draw of the frame lies inside that clip; the rows above and below keep the
    // background the frame was cleared to.
    int floorDraws = 0;
    bool inside = false;
    for (const Render::Call& call : m_Recorder.Calls())
    {
        if (call.m_Call == Render::eCall::CLIP)
        {
            inside = call.m_Rect == *clip;
        }
        else if (call.m_Call == Render::eCall::FILL_RECT)
        {
            EXPECT_TRUE(inside);
            ++floorDraws;
        }
    }
    EXPECT_EQ(floorDraws, 1);
    // The camera maps the shop into the band: its centre is the band's centre.
    const Vec3 centre = m_Camera->WorldToScreenPoint(m_Camera->Position() + m_Camera->Forward() * 10.0f);
    EXPECT_NEAR(centre.y, clip->y + clip->h * 0.5f, 1e-2f);
}

TEST_F(ClippingBandTest, WithoutEdgesTheWholeScreenIsTheView)
{
    const std::optional<Rect> clip = FrameAndFloorClip();
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(*clip, (Rect{0.0f, 0.0f, 1080.0f, 1920.0f}));
}

TEST_F(ClippingBandTest, AHiddenBarTakesItsEdgeAway)
{
    cScissorHelper* top = MakeBar("TopBar", true, 300.0f);
    MakeBar("Board", false, 800.0f);
    FrameAndFloorClip();
    top->GetGameObject()->SetActive(false); // its page hides
    const std::optional<Rect> clip = FrameAndFloorClip();
    ASSERT_TRUE(clip.has_value());
    EXPECT_FLOAT_EQ(clip->y, 0.0f); // from the board to the top of the screen
    EXPECT_FLOAT_EQ(clip->h, 1920.0f - 799.0f);
}

TEST_F(ClippingBandTest, ASecondTopBarReplacesTheFirstAndOutlivesItsRemoval)
{
    cScissorHelper* first = MakeBar("TopBar", true, 300.0f);
    FrameAndFloorClip();
    MakeBar("Banner", true, 500.0f);
    // Both register every frame; the one registering last holds the edge.
    std::optional<Rect> clip = FrameAndFloorClip();
    first->GetGameObject()->SetActive(false);
    clip = FrameAndFloorClip();
    ASSERT_TRUE(clip.has_value());
    EXPECT_FLOAT_EQ(clip->y, 1920.0f - 1421.0f);
    EXPECT_TRUE(m_Data->verticalClipping().m_Any);
}

TEST_F(ClippingBandTest, AnInvertedBandSwitchesClippingOffInsteadOfHidingTheShop)
{
    MakeBar("TopBar", true, 1500.0f);
    MakeBar("Board", false, 1000.0f); // overlaps the top bar
    const std::optional<Rect> clip = FrameAndFloorClip();
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(*clip, (Rect{0.0f, 0.0f, 1080.0f, 1920.0f}));
}

TEST_F(ClippingBandTest, ABarGoingAfterTheCameraLeavesNothingBehind)
{
    cScissorHelper* top = MakeBar("TopBar", true, 300.0f);
    FrameAndFloorClip();
    const std::size_t listeners = cSafeRegionHelper::FullyAdjusted.Count();
    GameObject::Destroy(m_Camera->GetGameObject());
    World::Get().Frame(1.0f / 60.0f);
    top->GetGameObject()->SetActive(false); // must not reach the camera's data that has gone
    World::Get().Frame(1.0f / 60.0f);
    EXPECT_EQ(cSafeRegionHelper::FullyAdjusted.Count(), listeners - 1);
}

TEST_F(ClippingBandTest, WithoutCameraDataABarRegistersNothing)
{
    GameObject::Destroy(m_Camera->GetGameObject());
    World::Get().Frame(1.0f / 60.0f);
    const std::size_t listeners = cSafeRegionHelper::FullyAdjusted.Count();
    cScissorHelper* top = MakeBar("TopBar", true, 300.0f);
    EXPECT_EQ(top->m_CameraData, nullptr);
    EXPECT_EQ(cSafeRegionHelper::FullyAdjusted.Count(), listeners);
}

TEST_F(ClippingBandTest, TheBandReachesTheCameraOnTheObjectAsItIsNow)
{
    MakeBar("TopBar", true, 300.0f);
    FrameAndFloorClip();
    const Rect band = m_Data->ClippedRect();
    ASSERT_NE(band, (Rect{0.0f, 0.0f, 1.0f, 1.0f}));
    m_Data->PrepareCamera();
    EXPECT_EQ(m_Camera->m_Rect, band);

    // The camera taken off its object: preparing reaches nothing (the sanitisers see any touch).
    GameObject* object = m_Camera->GetGameObject();
    ASSERT_TRUE(object->DestroyComponentImmediate(m_Camera));
    m_Data->PrepareCamera();

    // A camera put back gets the band.
    Camera* again = object->AddComponent<Camera>();
    m_Data->PrepareCamera();
    EXPECT_EQ(again->m_Rect, band);
}
