#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace
{
// The world position as the transform rules define it, one parent at a time.
Vec3 ByDefinition(const GameObject& object)
{
    const GameObject* parent = object.Parent();
    if (parent == nullptr)
    {
        return object.GetTransform().m_LocalPosition;
    }
    Vec3 scale = parent->GetTransform().m_LocalScale;
    for (const GameObject* p = parent->Parent(); p != nullptr; p = p->Parent())
    {
        const Vec3& s = p->GetTransform().m_LocalScale;
        scale = {scale.x * s.x, scale.y * s.y, scale.z * s.z};
    }
    const Vec3 local = object.GetTransform().m_LocalPosition;
    return ByDefinition(*parent) + Vec3{local.x * scale.x, local.y * scale.y, local.z * scale.z};
}

class TransformFixture : public ::testing::Test
{
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};

// Chains of every depth up to past the longest kept on the stack, with scales and offsets that do
// not round the same in any other order: every object's world position is the defined one to the bit.
TEST_F(TransformFixture, WorldPositionsAreTheDefinedOnesToTheBitAtEveryDepth)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> offset(-37.0f, 37.0f);
    std::uniform_real_distribution<float> scale(0.3f, 1.9f);
    Scene* scene = World::Get().CreateScene("Code");
    for (int depth : {1, 2, 3, 7, 31, 32, 33, 45})
    {
        GameObject* object = scene->CreateObject("root" + std::to_string(depth));
        std::vector<GameObject*> chain{object};
        for (int i = 1; i < depth; ++i)
        {
            object = object->CreateChild("level" + std::to_string(i));
            chain.push_back(object);
        }
        for (GameObject* o : chain)
        {
            Transform& t = o->GetTransform();
            t.m_LocalPosition = {offset(random), offset(random), offset(random)};
            t.m_LocalScale = {scale(random), scale(random), scale(random)};
        }
        chain[chain.size() / 2]->GetTransform().m_LocalScale.y = 0.0f; // a flattened level
        for (std::size_t i = 0; i < chain.size(); ++i)
        {
            const Vec3 expected = ByDefinition(*chain[i]);
            const Vec3 actual = chain[i]->WorldPosition();
            EXPECT_EQ(actual.x, expected.x) << "depth " << depth << " level " << i;
            EXPECT_EQ(actual.y, expected.y) << "depth " << depth << " level " << i;
            EXPECT_EQ(actual.z, expected.z) << "depth " << depth << " level " << i;
        }
        // Placing the deepest object and reading it back goes through the same walk.
        const Vec3 target{1.25f, -3.5f, 8.75f};
        chain.back()->SetWorldPosition(target);
        EXPECT_EQ(chain.back()->WorldPosition(), ByDefinition(*chain.back())) << "depth " << depth;
    }
}
// Parents of scale one take the sums alone; a parent whose scale is one in all but one axis, or an
// object scaled itself under unit parents, must still give the defined position to the bit (the
// offsets mix magnitudes and signed zeros so that a sum in another order would round apart).
TEST_F(TransformFixture, WorldPositionsUnderUnitScaledParentsAreTheDefinedOnes)
{
    struct Case
    {
        const char* m_sName;
        int m_iLevel; // the level given m_Scale (-1: none)
        Vec3 m_Scale;
    };
    const Case cases[] = {{"all parents one", -1, {1.0f, 1.0f, 1.0f}},
                          {"root flattened in z", 0, {1.0f, 1.0f, 0.5f}},
                          {"middle parent just above one", 2, {1.0f, 1.0000001f, 1.0f}},
                          {"object scaled itself", 5, {3.0f, -2.0f, 0.0f}}};
    const Vec3 offsets[] = {{1.0e7f, -0.0f, 3.0f},  {0.1f, -0.0f, -1.0e-7f}, {-1.0e7f, 0.0f, 0.3f},
                            {0.7f, -0.0f, 1.0e-3f}, {1.0e-8f, -0.0f, -3.3f}, {0.2f, -0.0f, 5.5f}};
    Scene* scene = World::Get().CreateScene("Code");
    for (const Case& c : cases)
    {
        GameObject* object = scene->CreateObject(c.m_sName);
        std::vector<GameObject*> chain{object};
        for (int i = 1; i < 6; ++i)
        {
            object = object->CreateChild("level" + std::to_string(i));
            chain.push_back(object);
        }
        for (std::size_t i = 0; i < chain.size(); ++i)
        {
            chain[i]->GetTransform().m_LocalPosition = offsets[i];
        }
        if (c.m_iLevel >= 0)
        {
            chain[static_cast<std::size_t>(c.m_iLevel)]->GetTransform().m_LocalScale = c.m_Scale;
        }
        for (std::size_t i = 0; i < chain.size(); ++i)
        {
            const Vec3 expected = ByDefinition(*chain[i]);
            const Vec3 actual = chain[i]->WorldPosition();
            EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.x), std::bit_cast<std::uint32_t>(expected.x))
                << c.m_sName << " level " << i;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.y), std::bit_cast<std::uint32_t>(expected.y))
                << c.m_sName << " level " << i;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.z), std::bit_cast<std::uint32_t>(expected.z))
                << c.m_sName << " level " << i;
        }
    }
}
} // namespace
