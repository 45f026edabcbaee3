// Trails behind moving interface elements: points age out, the ring drops its oldest point, a
// negative lifetime erases, and the strip follows the element's path.

#include "engine/fx/TrailRenderer.h"

#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace
{
constexpr float FRAME = 1.0f / 60.0f;
} // namespace

class TrailRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Reset();
        Time::Reset();
        m_Scene = World::Get().CreateScene("Main");
        GameObject* root = m_Scene->CreateObject("UI");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        GameObject* object = root->CreateChild("Coin", false);
        m_Rect = object->AddComponent<RectTransform>();
        m_Rect->SetAnchored({0.5f, 0.5f}, {40, 40});
        m_Trail = object->AddComponent<TrailRenderer>();
        m_Trail->m_fTime = 0.5f;
        m_Trail->m_fMinVertexDistance = 5.0f;
        m_Trail->m_iMaxPoints = 4;
        object->SetActive(true);
    }
    void TearDown() override
    {
        Render::SetCurrent(nullptr);
        World::Reset();
        Time::Reset();
    }

    Scene* m_Scene = nullptr;
    RectTransform* m_Rect = nullptr;
    TrailRenderer* m_Trail = nullptr;
};

TEST_F(TrailRendererTest, PointsAgeAndGoOnceOlderThanTheTrailsTime)
{
    m_Trail->Record({0, 0});
    m_Trail->Age(0.2f);
    m_Trail->Record({10, 0});
    m_Trail->Age(0.2f);
    m_Trail->Record({10, 2}); // too close to the last point: the element itself is the head
    ASSERT_EQ(m_Trail->PointCount(), 2);
    EXPECT_EQ(m_Trail->PointAt(0).m_Position, (Vec2{10, 0}));
    EXPECT_FLOAT_EQ(m_Trail->PointAt(0).m_fAge, 0.2f);
    EXPECT_FLOAT_EQ(m_Trail->PointAt(1).m_fAge, 0.4f);

    m_Trail->Age(0.15f); // the first point is 0.55 s old
    ASSERT_EQ(m_Trail->PointCount(), 1);
    EXPECT_EQ(m_Trail->PointAt(0).m_Position, (Vec2{10, 0}));
    m_Trail->Age(0.2f);
    EXPECT_EQ(m_Trail->PointCount(), 0);
}

TEST_F(TrailRendererTest, AFullRingGivesUpItsOldestPoint)
{
    for (int i = 0; i < 6; ++i)
    {
        m_Trail->Record({static_cast<float>(i) * 20.0f, 0});
    }
    ASSERT_EQ(m_Trail->PointCount(), 4);
    EXPECT_EQ(m_Trail->PointAt(0).m_Position, (Vec2{100, 0}));
    EXPECT_EQ(m_Trail->PointAt(3).m_Position, (Vec2{40, 0}));
}

TEST_F(TrailRendererTest, ANegativeTimeErasesAndRecordsNothing)
{
    m_Trail->Record({0, 0});
    m_Trail->Record({50, 0});
    m_Trail->SetTime(-1.0f);
    EXPECT_EQ(m_Trail->PointCount(), 0);
    m_Trail->Record({100, 0});
    EXPECT_EQ(m_Trail->PointCount(), 0);
    m_Trail->SetTime(0.5f);
    m_Trail->Record({100, 0});
    EXPECT_EQ(m_Trail->PointCount(), 1);
}

TEST_F(TrailRendererTest, TheStripFollowsTheElementAndFadesBehindIt)
{
    m_Trail->m_iMaxPoints = 32;
    m_Trail->m_fStartWidth = 20.0f;
    m_Trail->m_fEndWidth = 0.0f;
    m_Trail->m_Color = {1, 1, 0, 1};
    m_Trail->m_EndColor = {1, 1, 0, 0};
    HeadlessRenderer renderer(true);
    Render::SetCurrent(&renderer);
    // Eight frames moving right by 30 canvas units each: the end-of-frame step records each place.
    for (int i = 0; i < 8; ++i)
    {
        m_Rect->m_AnchoredPosition = {static_cast<float>(i) * 30.0f, 0.0f};
        World::Get().Frame(FRAME);
    }
    EXPECT_EQ(m_Trail->PointCount(), 8);
    EXPECT_EQ(m_Trail->PointAt(0).m_Position, (Vec2{540 + 210, 960}));
    EXPECT_EQ(m_Trail->PointAt(7).m_Position, (Vec2{540, 960}));

    Render::DrawFrame({0, 0, 0, 1});
    int calls = 0;
    for (const Render::Call& call : renderer.Calls())
    {
        if (call.m_Call == Render::eCall::GEOMETRY)
        {
            ++calls;
            EXPECT_FLOAT_EQ(call.m_fSize, 16.0f);         // two triangles between each of the 9 spine points
            EXPECT_EQ(call.m_Color, (Color{1, 1, 0, 1})); // the head has the trail's colour
            EXPECT_NEAR(call.m_Rect.x, 540.0f, 0.5f);
            EXPECT_NEAR(call.m_Rect.x + call.m_Rect.w, 750.0f, 0.5f);
            EXPECT_LE(call.m_Rect.h, 20.0f + 0.5f);
        }
    }
    EXPECT_EQ(calls, 1);

    // Standing still, the points age out and nothing is drawn.
    for (int i = 0; i < 40; ++i)
    {
        World::Get().Frame(FRAME);
    }
    EXPECT_LE(m_Trail->PointCount(), 1);
}
