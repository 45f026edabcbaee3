// The shader clocks: a renderer's property clock, shared material clocks with and without a pause,
// and the global float, cosine/sine and sprite-sheet values.

#include "interface/presentation/cMaterialTimeProperty.h"
#include "interface/presentation/cSharedMaterialTimeProperty.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "interface/presentation/ShaderProperties.h"

#include <gtest/gtest.h>

#include <cmath>

using Clocks = cSharedMaterialTimeProperty;

// Steps the shader clocks by known frame times and compares each clock with the value it wrote to
// a renderer's property block, a material or a shader global. Make puts the component on an
// inactive object; the test fills in its setups and then activates it. Shader globals do not
// belong to the world, so both are reset before and after each test.
class ShaderTimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Reset();
        Shader::ResetGlobals();
        m_Scene = World::Get().CreateScene("Main");
    }
    void TearDown() override
    {
        World::Reset();
        Shader::ResetGlobals();
    }

    // A component added to an inactive object, set up by the caller, then switched on.
    template <class T> T* Make(GameObject*& object)
    {
        // The object is handed back through the reference because the caller has to activate it,
        // and in one test destroy it.
        object = m_Scene->CreateObject("Clock", false);
        return object->AddComponent<T>();
    }

    // Runs frames of 0.25 s (the loop clamps longer frames) for that much time.
    static void Step(float seconds)
    {
        // The small tolerance keeps a rounding error in the sum from adding a frame: 0.5 s is
        // exactly two frames.
        for (float done = 0.0f; done < seconds - 1e-6f; done += 0.25f)
        {
            World::Get().Frame(0.25f);
        }
    }

    // Outlives the components that drive it (they go in TearDown).
    Material m_Material;
    Scene* m_Scene = nullptr;
};

TEST_F(ShaderTimeTest, ARenderersClockWrapsOnceAndOnlyThatRendererChanges)
{
    GameObject* floor = m_Scene->CreateObject("Floor");
    auto* renderer = floor->AddComponent<SpriteRenderer>();
    // A second renderer on the same object shows that the value belongs to one renderer, not to
    // the object.
    auto* other = floor->AddComponent<SpriteRenderer>();
    GameObject* object = nullptr;
    auto* clock = Make<cMaterialTimeProperty>(object);
    clock->m_Renderer = renderer;
    clock->m_CurrentTime = 0.93f;
    object->SetActive(true);
    World::Get().Frame(0.05f); // 0.98
    World::Get().Frame(0.05f); // 1.03 -> 0.03
    EXPECT_NEAR(clock->m_CurrentTime, 0.03f, 1e-5f);
    MaterialPropertyBlock block;
    Shader::GetPropertyBlock(renderer, block);
    EXPECT_NEAR(block.GetFloat(Shader::PropertyToID("_MaterialTime")), 0.03f, 1e-5f);
    // The same block is filled again, so it must also lose the value it held from the first
    // renderer.
    Shader::GetPropertyBlock(other, block);
    EXPECT_TRUE(block.IsEmpty());
}

TEST_F(ShaderTimeTest, AMaterialClockRampsHoldsForItsPauseAndRestarts)
{
    GameObject* object = nullptr;
    auto* clocks = Make<Clocks>(object);
    Clocks::cMaterialSetup setup;
    setup.m_TimeInterval = 0.5f;
    setup.m_SharedMaterial = &m_Material;
    clocks->m_SharedMaterials = {setup};
    object->SetActive(true);
    const int id = Shader::PropertyToID("_MaterialTime");
    // The reference points into the vector and is good only while that does not grow and the
    // component lives; it is not used after the Destroy below.
    const Clocks::cMaterialSetup& s = clocks->m_SharedMaterials[0];

    const float dt = 0.125f; // exact steps: the pause lands exactly on 0
    // Eight steps of 0.125 reach 1. The pause of 0.5 s is four more frames: three still show 1 and
    // the fourth restarts the clock at 0.
    float expected[] = {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f, // ramp
                        1.0f,   1.0f,  1.0f,   0.0f,                              // hold 0.5 s, restart
                        0.125f};
    for (float value : expected)
    {
        World::Get().Frame(dt);
        EXPECT_FLOAT_EQ(s.m_CurrentTime, value);
        EXPECT_FLOAT_EQ(m_Material.GetFloat(id), value);
    }
    // Still true after the restart, so the flag says that the setup has a pause, not that the
    // clock is in one.
    EXPECT_TRUE(s.m_bUsingInterval);

    // Destroying the component puts the material back to 0.
    World::Get().Frame(dt);
    GameObject::Destroy(object);
    // The destruction takes effect in this frame. The material lives on, so without the reset it
    // would keep the clock's last value.
    World::Get().Frame(dt);
    EXPECT_FLOAT_EQ(m_Material.GetFloat(id), 0.0f);
}

TEST_F(ShaderTimeTest, AMaterialClockWithoutAPauseWrapsByOnePeriod)
{
    GameObject* object = nullptr;
    auto* clocks = Make<Clocks>(object);
    Clocks::cMaterialSetup setup;
    setup.m_CurrentTime = 0.98f;
    setup.m_SharedMaterial = &m_Material;
    clocks->m_SharedMaterials = {setup};
    object->SetActive(true);
    World::Get().Frame(0.05f);
    // 0.98 + 0.05 = 1.03 wraps to 0.03: the remainder is kept, so no time is lost at the wrap.
    EXPECT_NEAR(clocks->m_SharedMaterials[0].m_CurrentTime, 0.03f, 1e-5f);
}

TEST_F(ShaderTimeTest, AGlobalValueHoldsAtTheTopForItsIntervalThenWraps)
{
    GameObject* object = nullptr;
    auto* clocks = Make<Clocks>(object);
    Clocks::cGlobalCommonSetup global;
    global.m_PropertyName = "_GlobalTime";
    global.m_TimeInterval = 1.0f;
    clocks->m_GlobalFloats.push_back(global);
    object->SetActive(true);
    const int id = Shader::PropertyToID("_GlobalTime");
    const struct
    {
        // The clock runs on through the interval while the written value stops at 1. It wraps only
        // beyond period plus interval, 1 + 1 = 2: at exactly 2 the value is still 1, and 2.5
        // becomes 0.5.
        float clock, value;
    } steps[] = {{0.5f, 0.5f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {2.0f, 1.0f}, {0.5f, 0.5f}};
    for (const auto& step : steps)
    {
        Step(0.5f);
        EXPECT_NEAR(clocks->m_GlobalFloats[0].m_CurrentTime, step.clock, 1e-5f);
        EXPECT_NEAR(Shader::GetGlobalFloat(id), step.value, 1e-5f) << "clock " << step.clock;
    }
}

TEST_F(ShaderTimeTest, ACosineSinePairGoesRoundOncePerPeriod)
{
    GameObject* object = nullptr;
    auto* clocks = Make<Clocks>(object);
    Clocks::cGlobalCosSinSetup wave;
    wave.m_PropertyName = "_Wave";
    wave.m_TimeMax = 2.0f;
    wave.m_Amplitude = 3.0f;
    wave.m_Offset = 1.0f;
    clocks->m_GlobalSinCos.push_back(wave);
    object->SetActive(true);
    // 0.5 s of a 2 s period is 90 degrees, with cosine 0 and sine 1. So x = 1 + 3 * 0 = 1 and y =
    // 1 + 3 * 1 = 4. The values in z and w match the clock's 0.5, not the 0.25 share of the
    // period.
    Step(0.5f); // a quarter turn
    const ShaderVector v = Shader::GetGlobalVector(Shader::PropertyToID("_Wave"));
    EXPECT_NEAR(v.x, 1.0f, 1e-4f);
    EXPECT_NEAR(v.y, 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(v.z, 0.5f);
    EXPECT_FLOAT_EQ(v.w, 0.5f);
    EXPECT_EQ(clocks->m_GlobalSinCos[0].m_ShaderVector, v);
}

TEST_F(ShaderTimeTest, SpriteSheetFramesRunRowByRowAndStopAtTheLast)
{
    GameObject* object = nullptr;
    auto* clocks = Make<Clocks>(object);
    Clocks::cGlobalFrameSetup sheet;
    sheet.m_PropertyName = "_Frame";
    sheet.m_FramesX = 4;
    sheet.m_FramesY = 2;
    // Without an interval the clock would wrap on reaching the end, and the last frame could not
    // be checked there.
    sheet.m_TimeInterval = 0.5f; // lets the clock reach t = 1
    clocks->m_GlobalFrames.push_back(sheet);
    object->SetActive(true);
    const int id = Shader::PropertyToID("_Frame");

    Step(0.5f);
    // Half of 4 * 2 = 8 frames is frame 4, the first of the second row: column 0 and row 1 give
    // the offsets 0 and 1 / 2. The frame number is in z and the time in w.
    EXPECT_EQ(Shader::GetGlobalVector(id), (ShaderVector{0.0f, 0.5f, 4.0f, 0.5f}));
    Step(0.5f);
    // At t = 1 the product is 8, one past the end, so it is held at 7: column 3 of 4 gives 0.75,
    // and row 1 of 2 gives 0.5.
    EXPECT_EQ(Shader::GetGlobalVector(id), (ShaderVector{0.75f, 0.5f, 7.0f, 1.0f})); // the last, not 8
    const Clocks::cGlobalFrameSetup& s = clocks->m_GlobalFrames[0];
    EXPECT_FLOAT_EQ(s.m_SizeX, 0.25f);
    EXPECT_FLOAT_EQ(s.m_SizeY, 0.5f);
    EXPECT_FLOAT_EQ(s.m_nFrames, 8.0f);
}

TEST_F(ShaderTimeTest, ASheetEnteredWithNoColumnsWorksAsOneColumn)
{
    GameObject* object = nullptr;
    auto* clocks = Make<Clocks>(object);
    Clocks::cGlobalFrameSetup sheet;
    sheet.m_PropertyName = "_Column";
    sheet.m_FramesX = 0;
    sheet.m_FramesY = 3;
    clocks->m_GlobalFrames.push_back(sheet);
    object->SetActive(true);
    Step(0.5f);
    const ShaderVector v = Shader::GetGlobalVector(Shader::PropertyToID("_Column"));
    // The count of 0 is corrected in the setup itself, so that the frame size and the column are
    // not divided by zero.
    EXPECT_EQ(clocks->m_GlobalFrames[0].m_FramesX, 1);
    EXPECT_FLOAT_EQ(v.x, 0.0f);
    EXPECT_FLOAT_EQ(v.z, 1.0f); // frame 1 of 3 at t = 0.5
    // 0.5 * 3 = 1.5 is cut to frame 1, and with one column that is row 1 of 3.
    EXPECT_NEAR(v.y, 1.0f / 3.0f, 1e-5f);
}

TEST_F(ShaderTimeTest, AGlobalWithNoPeriodStaysFinite)
{
    GameObject* object = nullptr;
    auto* clocks = Make<Clocks>(object);
    Clocks::cGlobalCosSinSetup wave;
    wave.m_PropertyName = "_Broken";
    // Dividing the time by this period would give infinity or NaN, which would then reach the
    // shaders that read the global.
    wave.m_TimeMax = 0.0f;
    clocks->m_GlobalSinCos.push_back(wave);
    object->SetActive(true);
    Step(0.5f);
    const ShaderVector v = Shader::GetGlobalVector(Shader::PropertyToID("_Broken"));
    // Only finiteness is required here; the test does not fix which values a clock without a
    // period writes.
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w));
}
