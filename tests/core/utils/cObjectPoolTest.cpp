/*
 * Checks a pool that builds its copies of a prefab up front, keeps them switched off under a
 * parent object, and lends them out without ever adding more. A copy counts as used while it is
 * active, so callers take and return copies through SetActive(). The fixture rebuilds the world,
 * the parent and the prefab for each test, and the static counters are zeroed with them. The
 * remaining tests cover the static helpers for finding children, random rotation and layers.
 */
#include "core/utils/cObjectPool.h"

#include "core/utils/cGlobalData.h"
#include "engine/Component.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <gtest/gtest.h>

namespace
{
// Never added to the prefab, so a search of the pool for it has to fail.
struct Absent : Component
{
};

// The counts are static and so add up over all instances, which is why SetUp() has to zero them
// before a pool is built.
struct Counter : Component
{
    static inline int s_iAwakes = 0;
    static inline int s_iEnables = 0;
    void Awake() override { ++s_iAwakes; }
    void OnEnable() override { ++s_iEnables; }
};

class PoolFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs before the scene is made, so objects left by an earlier test cannot mix with these.
        World::Reset();
        Counter::s_iAwakes = 0;
        Counter::s_iEnables = 0;
        m_Scene = World::Get().CreateScene("Pool");
        m_Parent = m_Scene->CreateObject("holder");
        // The function builds one copy onto an empty object. The sparkle sits two levels down,
        // which gives the recursive helpers some depth to prove themselves on.
        m_Prefab = Prefab{"cake", [](GameObject& o)
                          {
                              o.AddComponent<Counter>();
                              o.CreateChild("sprite")->CreateChild("sparkle");
                          }};
    }
    void TearDown() override { World::Reset(); }

    Scene* m_Scene = nullptr;
    GameObject* m_Parent = nullptr;
    Prefab m_Prefab;
};

TEST_F(PoolFixture, CopiesWakeOnceAndWaitSwitchedOff)
{
    cObjectPool pool(m_Parent, m_Prefab, 3);
    EXPECT_EQ(pool.Objects().size(), 3u);
    EXPECT_EQ(Counter::s_iAwakes, 3); // the template never runs
    EXPECT_FALSE(pool.AreAnyActive());
    EXPECT_EQ(m_Parent->ChildCount(), 3u);
    // The template belongs to the pool for Contains(), although it is counted neither among the
    // three objects nor among the parent's children.
    EXPECT_TRUE(pool.Contains(pool.GetTemplate()));
    EXPECT_FALSE(pool.Contains(m_Parent));
}

TEST_F(PoolFixture, GetFreeHandsOutUntilEveryCopyIsInUse)
{
    cObjectPool pool(m_Parent, m_Prefab, 2);
    GameObject* a = pool.GetFree();
    // GetFree() leaves the copy for the caller to switch on; once that is done, the next call must
    // give a different one.
    a->SetActive(true);
    GameObject* b = pool.GetFree();
    ASSERT_NE(a, b);
    b->SetActive(true);
    EXPECT_EQ(pool.GetFree(), nullptr); // no growth
    // The search starts at the given index itself and writes back where it found a used copy. From
    // 1 it finds b at once; from 0 with a switched off it moves on to 1. A caller that wants the
    // next one has to step past the index first.
    int index = 1;
    EXPECT_EQ(pool.GetNextUsed(index), b);
    EXPECT_EQ(index, 1);
    a->SetActive(false);
    index = 0;
    EXPECT_EQ(pool.GetNextUsed(index), b);
    EXPECT_EQ(index, 1);
    // Restart() switches every copy off, so the search finds nothing and leaves the index at 0.
    pool.Restart();
    index = 0;
    EXPECT_EQ(pool.GetNextUsed(index), nullptr);
    EXPECT_EQ(index, 0);
    auto counters = pool.GetComponents<Counter>();
    ASSERT_TRUE(counters.has_value());
    EXPECT_EQ(counters->size(), 2u);
    EXPECT_FALSE(pool.GetComponents<Absent>().has_value());
}

TEST_F(PoolFixture, FindTransformChildSearchesDirectChildrenFirst)
{
    GameObject* root = m_Scene->CreateObject("root");
    GameObject* deep = root->CreateChild("a")->CreateChild("target");
    EXPECT_EQ(cObjectPool::FindTransformChild(root, "target"), deep);
    // Added after the deep one, yet it wins, because the direct children are searched before
    // anything below them.
    GameObject* direct = root->CreateChild("target");
    EXPECT_EQ(cObjectPool::FindTransformChild(root, "target"), direct);
    EXPECT_EQ(cObjectPool::FindTransformChild(root, "missing"), nullptr);
}

TEST_F(PoolFixture, RandomiseRotationKeepsWholeIncrementsAndOtherAxes)
{
    GameObject* o = m_Scene->CreateObject("o");
    o->GetTransform().m_LocalEulerAngles = {5.0f, 6.0f, 7.0f};
    // The angle is random, so many draws are checked. Multiples of 90 are exact in a float, which
    // makes the == comparisons sound, and both 0 and 360 are allowed.
    for (int i = 0; i < 200; ++i)
    {
        cObjectPool::RandomiseRotation(o, cObjectPool::eAxis::Y, 90.0f);
        float y = o->GetTransform().m_LocalEulerAngles.y;
        ASSERT_TRUE(y == 0.0f || y == 90.0f || y == 180.0f || y == 270.0f || y == 360.0f) << y;
    }
    EXPECT_EQ(o->GetTransform().m_LocalEulerAngles.x, 5.0f);
    EXPECT_EQ(o->GetTransform().m_LocalEulerAngles.z, 7.0f);
}
} // namespace

TEST_F(PoolFixture, SetObjectsLayerMovesTheWholeTreeAndIgnoresAnUnknownName)
{
    cObjectPool pool(m_Parent, m_Prefab, 1);
    GameObject* copy = pool.Objects().front();
    GameObject* sparkle = cObjectPool::FindTransformChild(copy, "sparkle");
    ASSERT_NE(sparkle, nullptr);
    cObjectPool::SetObjectsLayer(copy, "UI");
    EXPECT_EQ(copy->Layer(), cGlobalData::Layer_UI);
    EXPECT_EQ(sparkle->Layer(), cGlobalData::Layer_UI);
    EXPECT_EQ(m_Parent->Layer(), Layers::DEFAULT); // the parent keeps its own

    // The capture has to exist before the call whose message it collects. An unknown name is
    // reported and the layers set above stay.
    Log::Capture log;
    cObjectPool::SetObjectsLayer(copy, "Nowhere");
    EXPECT_TRUE(log.Contains("no layer is named \"Nowhere\""));
    EXPECT_EQ(sparkle->Layer(), cGlobalData::Layer_UI);
}
