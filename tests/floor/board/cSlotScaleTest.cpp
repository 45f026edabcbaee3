// A slot's smoothed scale leaves out a step that would give back what it was handed; every input of
// the step that moves must bring the step back, to the bit.

#include "floor/board/cSlot.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>

namespace
{
constexpr float FRAME = 1.0f / 60.0f;

std::uint32_t Bits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

class SlotScaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Reset();
        Time::Reset();
        m_Scene = World::Get().CreateScene("Main");
    }
    void TearDown() override
    {
        World::Reset();
        Time::Reset();
    }

    cSlot* NewSlot()
    {
        return m_Scene->CreateObject("Slot" + std::to_string(m_iSlots++))->AddComponent<cSlot>();
    }
    static void Frames(int count, float seconds)
    {
        for (int i = 0; i < count; ++i)
        {
            World::Get().Frame(seconds);
        }
    }

    Scene* m_Scene = nullptr;
    int m_iSlots = 0;
};

TEST_F(SlotScaleTest, ARestingScaleStepsAgainWhenAnInputOfTheStepChanges)
{
    cSlot* kept = NewSlot();
    Frames(1, FRAME);
    kept->SetScaledUp(true);
    Frames(120, FRAME);
    kept->SetScaledUp(false);
    Frames(300, FRAME);
    // The damping rests an ulp or two short of its target: the case the left-out step is for.
    ASSERT_NE(kept->m_fScale, 1.0f);

    struct Step
    {
        const char* m_sWhat;
        std::function<void()> m_Change;
        float m_fSeconds; // of the frames that follow
    };
    const Step steps[] = {
        {"nothing changed", [] {}, FRAME},
        {"a longer frame", [] {}, 1.0f / 30.0f},
        {"back to the usual frame", [] {}, FRAME},
        {"a slower smoothing", [&] { kept->m_ScaleUpTime = 0.5f; }, FRAME},
        {"the scale written", [&] { kept->m_fScale = 1.0000001f; }, FRAME},
        {"the velocity written", [&] { kept->m_fScaleVelocity = 1e-6f; }, FRAME},
        {"a new target", [&] { kept->SetScaledUp(true); }, FRAME},
        {"a new scaled-up size", [&] { kept->m_ScaledUpMultiplier = 1.2f; }, FRAME},
        {"time stopped", [] {}, 0.0f},
    };
    for (const Step& step : steps)
    {
        step.m_Change();
        // Worked out from scratch: a new slot in the same state, which has never rested.
        cSlot* fresh = NewSlot();
        fresh->m_ScaledUpMultiplier = kept->m_ScaledUpMultiplier;
        fresh->m_ScaleUpTime = kept->m_ScaleUpTime;
        fresh->SetScaledUp(kept->m_bScaledUp);
        fresh->m_fScale = kept->m_fScale;
        fresh->m_fScaleVelocity = kept->m_fScaleVelocity;
        for (int frame = 0; frame < 3; ++frame)
        {
            Frames(1, step.m_fSeconds);
            EXPECT_EQ(Bits(kept->m_fScale), Bits(fresh->m_fScale)) << step.m_sWhat << ", frame " << frame;
            EXPECT_EQ(Bits(kept->m_fScaleVelocity), Bits(fresh->m_fScaleVelocity))
                << step.m_sWhat << ", frame " << frame;
        }
        Frames(300, step.m_fSeconds > 0.0f ? step.m_fSeconds : FRAME);
    }
}
} // namespace
