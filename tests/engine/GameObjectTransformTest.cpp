#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"

#include <gtest/gtest.h>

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
} // namespace
