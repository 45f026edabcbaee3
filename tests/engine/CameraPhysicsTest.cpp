#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace
{
constexpr float EPS = 1e-3f;

void ExpectNear(const Vec3& a, const Vec3& b)
{
    EXPECT_NEAR(a.x, b.x, EPS);
    EXPECT_NEAR(a.y, b.y, EPS);
    EXPECT_NEAR(a.z, b.z, EPS);
}

class CameraFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Reset();
        World::Get().RegisterScene("Test", [](Scene&) {});
        World::Get().LoadScene("Test");
        World::Get().Frame(0.1f);
        m_Scene = World::Get().FindScene("Test");
    }
    void TearDown() override { World::Reset(); }

    Camera* MakeCamera(const Vec3& position, const Vec3& euler, float size)
    {
        GameObject* object = m_Scene->CreateObject("Camera");
        object->GetTransform().m_LocalPosition = position;
        object->GetTransform().m_LocalEulerAngles = euler;
        auto* camera = object->AddComponent<Camera>();
        camera->m_fOrthographicSize = size;
        camera->m_bIsMain = true;
        return camera;
    }

    template <class T> T* MakeCollider(const char* name, const Vec3& position)
    {
        GameObject* object = m_Scene->CreateObject(name);
        object->GetTransform().m_LocalPosition = position;
        return object->AddComponent<T>();
    }

    Scene* m_Scene = nullptr;
};

TEST_F(CameraFixture, ProjectionRoundTripsAndPutsTheCentreMidScreen)
{
    Camera* camera = MakeCamera({0, 10, -10}, {45, 0, 0}, 8.0f);
    ASSERT_EQ(Camera::Main(), camera);

    // The point the camera looks at sits in the middle of the portrait canvas.
    const Vec3 target = camera->Position() + camera->Forward() * 12.0f;
    const Vec3 screen = camera->WorldToScreenPoint(target);
    EXPECT_NEAR(screen.x, 540.0f, EPS);
    EXPECT_NEAR(screen.y, 960.0f, EPS);
    EXPECT_NEAR(screen.z, 12.0f, EPS);

    for (const Vec3& p : {Vec3{1, 2, 3}, Vec3{-4, 0, 7}, Vec3{2.5f, -1, 0}})
    {
        ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p);
    }
    // Screen y grows downward while world height grows upward.
    EXPECT_LT(camera->WorldToScreenPoint({0, 5, 5}).y, camera->WorldToScreenPoint({0, 0, 5}).y);
    // Half the canvas height is the orthographic size.
    EXPECT_NEAR(camera->PixelsPerUnit(), 1920.0f / 16.0f, EPS);
}

// The camera keeps the matrix of its last rotation: turning it, and turning it back, must map
// through the rotation it has now, exactly as a camera built with that rotation does.
TEST_F(CameraFixture, TurningTheCameraMapsThroughItsNewRotation)
{
    Camera* camera = MakeCamera({0, 10, -10}, {45, 0, 0}, 8.0f);
    const Vec3 point{1, 2, 3};
    const Vec3 tilted = camera->WorldToScreenPoint(point);
    const Vec3 tiltedForward = camera->Forward();

    camera->GetGameObject()->GetTransform().m_LocalEulerAngles = {30, 20, 10};
    const Camera* turned = MakeCamera({0, 10, -10}, {30, 20, 10}, 8.0f);
    EXPECT_EQ(camera->WorldToScreenPoint(point).x, turned->WorldToScreenPoint(point).x);
    EXPECT_EQ(camera->WorldToScreenPoint(point).y, turned->WorldToScreenPoint(point).y);
    EXPECT_EQ(camera->ScreenToWorldPoint({100, 200, 5}).z, turned->ScreenToWorldPoint({100, 200, 5}).z);
    EXPECT_EQ(camera->Right().x, turned->Right().x);
    EXPECT_EQ(camera->Up().z, turned->Up().z);
    EXPECT_GT(std::abs(camera->Forward().x - tiltedForward.x), 0.1f);

    camera->GetGameObject()->GetTransform().m_LocalEulerAngles = {45, 0, 0};
    EXPECT_EQ(camera->WorldToScreenPoint(point).x, tilted.x);
    EXPECT_EQ(camera->WorldToScreenPoint(point).y, tilted.y);
    EXPECT_EQ(camera->Forward().y, tiltedForward.y);
}

// The forward vector is kept with the rotation: after each turn (back to an earlier one, and to
// angles that differ only in the sign of a zero) it is the one a camera built so gives, to the bit.
TEST_F(CameraFixture, TheKeptForwardVectorFollowsEachTurn)
{
    const Vec3 turns[] = {{45, 0, 0},  {30, 20, 10},    {45, 0, 0},
                          {0, 180, 0}, {-0.0f, 180, 0}, {0, 180, -0.0f}};
    Camera* camera = MakeCamera({0, 10, -10}, turns[0], 8.0f);
    for (const Vec3& euler : turns)
    {
        camera->GetGameObject()->GetTransform().m_LocalEulerAngles = euler;
        const Vec3 forward = camera->Forward();
        const Vec3 expected = MakeCamera({0, 10, -10}, euler, 8.0f)->Forward();
        EXPECT_EQ(std::bit_cast<std::uint32_t>(forward.x), std::bit_cast<std::uint32_t>(expected.x));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(forward.y), std::bit_cast<std::uint32_t>(expected.y));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(forward.z), std::bit_cast<std::uint32_t>(expected.z));
    }
}

TEST_F(CameraFixture, ViewportRectangleMovesTheScreenMapping)
{
    Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0}, 5.0f);
    camera->m_Rect = {0.0f, 0.25f, 1.0f, 0.5f}; // the middle half of the screen
    EXPECT_EQ(camera->PixelRect(), (Rect{0, 480, 1080, 960}));
    const Vec3 top = camera->ViewportToScreenPoint({0.5f, 1.0f, 0.0f});
    EXPECT_NEAR(top.y, 480.0f, EPS);
    ExpectNear(camera->ScreenToViewportPoint({540, 1440, 0}), {0.5f, 0.0f, 0.0f});
}

TEST_F(CameraFixture, RaysHitTheNearestColliderFirstAndSkipInactiveOnes)
{
    Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0}, 5.0f);
    auto* nearBox = MakeCollider<BoxCollider>("near", {0, 0, 0});
    auto* farSphere = MakeCollider<SphereCollider>("far", {0, 0, 5});
    auto* offToTheSide = MakeCollider<SphereCollider>("side", {3, 0, 0});
    auto* hidden = MakeCollider<SphereCollider>("hidden", {0, 0, 2});
    hidden->GetGameObject()->SetActive(false);
    World::Get().Frame(0.1f);

    std::vector<RaycastHit> hits;
    Physics::RaycastAll(camera->ScreenPointToRay({540, 960}), hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].m_Collider, nearBox);
    EXPECT_EQ(hits[1].m_Collider, farSphere);
    EXPECT_NEAR(hits[0].m_Point.z, -0.5f, EPS);
    EXPECT_NEAR(hits[1].m_Point.z, 4.5f, EPS);

    // The side sphere is under its own screen point, and a scaled object grows its shape.
    const Vec3 side = camera->WorldToScreenPoint({3, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay({side.x, side.y}), hit));
    EXPECT_EQ(hit.m_Collider, offToTheSide);
    EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay({side.x + 120.0f, side.y}), hit));
    offToTheSide->GetGameObject()->GetTransform().m_LocalScale = {2, 2, 2};
    EXPECT_TRUE(Physics::Raycast(camera->ScreenPointToRay({side.x + 120.0f, side.y}), hit));

    // A ray that starts past everything meets nothing behind it.
    EXPECT_FALSE(Physics::Raycast({{0, 0, 20}, {0, 0, 1}}, hit));
}

TEST_F(CameraFixture, SpritesDrawFarToNearWithinTheirSortingOrder)
{
    MakeCamera({0, 0, -10}, {0, 0, 0}, 5.0f);
    auto make = [&](const char* name, float z, int order, const Color& color)
    {
        GameObject* object = m_Scene->CreateObject(name);
        object->GetTransform().m_LocalPosition = {0, 0, z};
        auto* r = object->AddComponent<SpriteRenderer>();
        r->m_Sprite.m_Shape = Sprite::eShape::RECTANGLE;
        r->m_Sprite.m_Color = color;
        r->m_iSortingOrder = order;
        return r;
    };
    make("near", 1, 0, {1, 0, 0, 1});
    make("far", 9, 0, {0, 1, 0, 1});
    make("overlay", 20, 1, {0, 0, 1, 1});
    World::Get().Frame(0.1f);

    HeadlessRenderer renderer(true);
    renderer.BeginFrame({});
    SpriteRenderer::DrawAll(renderer);
    std::vector<Color> fills;
    for (const auto& call : renderer.Calls())
    {
        if (call.m_Call == Render::eCall::FILL_RECT)
        {
            fills.push_back(call.m_Color);
            EXPECT_NEAR(call.m_Rect.w, 1920.0f / 10.0f, EPS); // one unit at 192 pixels a unit
        }
    }
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0], (Color{0, 1, 0, 1}));
    EXPECT_EQ(fills[1], (Color{1, 0, 0, 1}));
    EXPECT_EQ(fills[2], (Color{0, 0, 1, 1}));
}
} // namespace
