/*
 * Checks how billboard components turn and place a bubble that hangs below a seat, using real
 * objects in a world stepped by hand. The fixture builds the camera, seat and bubble; a test then
 * adds the billboard, sets its fields and runs one frame before it reads the result. Expected
 * positions come from the seat's place, an offset in world units and the camera's forward vector.
 */
#include "interface/camera/cCameraFacingBillboard.h"

#include "core/Main.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "interface/camera/cCameraFacingBillboard3D.h"
#include "interface/camera/cCameraManager.h"
#include "tests/support/StaticState.h"

#include <gtest/gtest.h>

namespace
{
// Compares with a tolerance, because the test and the component may add the same terms in a
// different order and round differently.
void ExpectNear(const Vec3& a, const Vec3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

// The bubble starts at world position (2, 1, 3): the seat at (2, 0, 3) plus the local (0, 1, 0),
// as the seat is neither turned nor scaled.
class BillboardTest : public ::testing::Test
{
protected:
    StaticState m_Statics;

    void SetUp() override
    {
        m_Scene = World::Get().CreateScene("Main");
        GameObject* cameraObject = m_Scene->CreateObject("Main Camera");
        cameraObject->GetTransform().m_LocalEulerAngles = {35.0f, 10.0f, 0.0f};
        m_Camera = cameraObject->AddComponent<Camera>();
        m_Camera->m_bIsMain = true;
        cameraObject->AddComponent<cCameraManager>();

        m_Seat = m_Scene->CreateObject("Seat");
        m_Seat->GetTransform().m_LocalPosition = {2.0f, 0.0f, 3.0f};
        m_Bubble = m_Seat->CreateChild("Bubble");
        m_Bubble->GetTransform().m_LocalPosition = {0.0f, 1.0f, 0.0f};
    }
    void TearDown() override { StaticState::Reset(); }

    Scene* m_Scene = nullptr;
    Camera* m_Camera = nullptr;
    GameObject* m_Seat = nullptr;
    GameObject* m_Bubble = nullptr;
};

TEST_F(BillboardTest, ABubbleTakesTheCamerasRotationAndKeepsItsPlaceWithoutAPull)
{
    auto* billboard = m_Bubble->AddComponent<cCameraFacingBillboard>();
    EXPECT_EQ(billboard->m_Camera, m_Camera); // the main camera when none was set
    const Vec3 before = m_Bubble->WorldPosition();
    World::Get().Frame(0.1f);
    // The seat has no rotation, so the bubble's local angles can equal the camera's exactly.
    EXPECT_EQ(m_Bubble->GetTransform().m_LocalEulerAngles, (Vec3{35.0f, 10.0f, 0.0f}));
    EXPECT_EQ(m_Bubble->WorldPosition(), before);
}

TEST_F(BillboardTest, APulledBubbleStandsAtItsSeatOffsetTowardsTheViewer)
{
    auto* billboard = m_Bubble->AddComponent<cCameraFacingBillboard>();
    billboard->m_MoveToCamera = 0.5f;
    billboard->m_Offsets = {{0.0f, 1.0f, 0.0f}, {0.5f, 1.2f, 0.0f}};
    // Index 1 picks the second offset, so the target before the pull is (2, 0, 3) + (0.5, 1.2, 0)
    // = (2.5, 1.2, 3). The bubble's own local (0, 1, 0) plays no part in it.
    billboard->m_Offset = 1;
    World::Get().Frame(0.1f);
    const Vec3 expected = Vec3{2.0f, 0.0f, 3.0f} + Vec3{0.5f, 1.2f, 0.0f} - m_Camera->Forward() * 0.5f;
    ExpectNear(m_Bubble->WorldPosition(), expected);
    // Nearer the camera than the seat offset itself, along the view direction.
    EXPECT_LT(Vec3::Dot(m_Bubble->WorldPosition() - m_Camera->Position(), m_Camera->Forward()),
              Vec3::Dot(Vec3{2.5f, 1.2f, 3.0f} - m_Camera->Position(), m_Camera->Forward()));
}

TEST_F(BillboardTest, ASeatIndexWithoutAnOffsetLeavesTheBubbleWhereItIs)
{
    auto* billboard = m_Bubble->AddComponent<cCameraFacingBillboard>();
    billboard->m_MoveToCamera = 0.5f;
    billboard->m_Offsets = {{0.0f, 1.0f, 0.0f}};
    // The list has one entry, so index 3 lies past its end. The move is skipped then, but the
    // rotation is still applied.
    billboard->m_Offset = 3;
    const Vec3 before = m_Bubble->WorldPosition();
    World::Get().Frame(0.1f);
    EXPECT_EQ(m_Bubble->WorldPosition(), before);
    EXPECT_EQ(m_Bubble->GetTransform().m_LocalEulerAngles, (Vec3{35.0f, 10.0f, 0.0f}));
}

TEST_F(BillboardTest, TheThreeQuarterBillboardHoldsItsFixedAngles)
{
    // With the seat turned by 90 degrees, the unchanged result shows that the fixed angles are
    // local ones.
    m_Seat->GetTransform().m_LocalEulerAngles = {0.0f, 90.0f, 0.0f};
    m_Bubble->AddComponent<cCameraFacingBillboard3D>();
    m_Bubble->GetTransform().m_LocalEulerAngles = {1.0f, 2.0f, 3.0f};
    World::Get().Frame(0.1f);
    EXPECT_EQ(m_Bubble->GetTransform().m_LocalEulerAngles, (Vec3{-30.0f, 45.0f, 0.0f}));
}

TEST_F(BillboardTest, APulledBubbleUnderScaledParentsLandsWhereSetWorldPositionPutsIt)
{
    // A scaled chain (one axis at 0) above the bubble: its local position is the one
    // SetWorldPosition gives for the same target, to the bit.
    m_Seat->GetTransform().m_LocalScale = {0.7f, 1.3f, 1.1f};
    GameObject* holder = m_Seat->CreateChild("Holder");
    holder->GetTransform().m_LocalPosition = {0.3f, -0.2f, 0.9f};
    holder->GetTransform().m_LocalScale = {1.7f, 0.0f, 0.45f};
    GameObject* bubble = holder->CreateChild("Pulled");
    GameObject* twin = holder->CreateChild("Twin");
    auto* billboard = bubble->AddComponent<cCameraFacingBillboard>();
    billboard->m_MoveToCamera = 0.35f;
    billboard->m_Offsets = {{0.1f, 1.4f, -0.3f}};
    World::Get().Frame(0.1f);
    // The offset is not scaled by the parents. The holder stands at (2.21, -0.26, 3.99), for
    // example x = 2 + 0.3 × 0.7, so the target before the pull is (2.31, 1.14, 3.69). The twin
    // shares the holder as parent, so equal targets must give equal local positions.
    twin->SetWorldPosition(holder->WorldPosition() + Vec3{0.1f, 1.4f, -0.3f} - m_Camera->Forward() * 0.35f);
    EXPECT_EQ(bubble->GetTransform().m_LocalPosition, twin->GetTransform().m_LocalPosition);
    EXPECT_EQ(bubble->GetTransform().m_LocalPosition.y, 0.0f); // the flat axis takes no offset
}
