#include "engine/anim/AnimationCurve.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

TEST(AnimationCurveTest, KeysAreHitExactlyAndSegmentsAreHermite)
{
    // Flat tangents: the classic smooth step between the keys.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    struct Case
    {
        float m_fTime;
        float m_fValue;
    };
    const Case easeCases[] = {{0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1, 1}};
    for (const Case& c : easeCases)
    {
        EXPECT_NEAR(ease.Evaluate(c.m_fTime), c.m_fValue, 1e-6f) << "t=" << c.m_fTime;
    }

    // Slopes shape the segment: out-slope 2 at the start, flat at the end.
    const AnimationCurve shaped({{0, 0, 0, 2}, {1, 1, 0, 0}});
    EXPECT_NEAR(shaped.Evaluate(0.5f), 0.75f, 1e-6f);

    // Keys over a longer span: the slope is per second, so the segment scales with its length.
    const AnimationCurve linear = AnimationCurve::Linear(2, 10, 6, 30);
    EXPECT_NEAR(linear.Evaluate(3), 15.0f, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(6), 30.0f, 1e-6f);

    // Three keys, evaluated inside each segment.
    AnimationCurve three;
    three.AddKey(0, 0);
    three.AddKey(2, 4); // added out of order on purpose
    three.AddKey(1, 1);
    three.SetLinearTangents();
    EXPECT_NEAR(three.Evaluate(1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(three.Evaluate(1.5f), 2.5f, 0.2f);
    EXPECT_FLOAT_EQ(three.StartTime(), 0.0f);
    EXPECT_FLOAT_EQ(three.EndTime(), 2.0f);
}

TEST(AnimationCurveTest, InfiniteSlopesMakeSteps)
{
    const AnimationCurve step({{0, 1, 0, INFINITY}, {1, 5, INFINITY, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, WrapModesBeforeAndAfterTheKeys)
{
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 10);
    EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(3.0f), 10.0f);

    curve.m_PostWrap = AnimationCurve::eWrapMode::LOOP;
    EXPECT_NEAR(curve.Evaluate(2.25f), 2.5f, 1e-4f);
    curve.m_PreWrap = AnimationCurve::eWrapMode::LOOP;
    EXPECT_NEAR(curve.Evaluate(-0.25f), 7.5f, 1e-4f);

    curve.m_PostWrap = AnimationCurve::eWrapMode::PING_PONG;
    EXPECT_NEAR(curve.Evaluate(1.25f), 7.5f, 1e-4f);
    EXPECT_NEAR(curve.Evaluate(2.25f), 2.5f, 1e-4f);

    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(3).Evaluate(100.0f), 3.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(NAN), 0.0f);
}

TEST(AnimationCurveTest, ReadsAndWritesItsJsonForm)
{
    std::string error;
    auto curve = AnimationCurve::FromJson(nlohmann::json::parse(R"([[0, 0], [1, 2], [2, 2]])"), error);
    ASSERT_TRUE(curve) << error;
    EXPECT_NEAR(curve->Evaluate(0.5f), 1.0f, 1e-5f); // [time, value] keys draw straight lines
    EXPECT_NEAR(curve->Evaluate(1.5f), 2.0f, 1e-5f);

    auto looped = AnimationCurve::FromJson(
        nlohmann::json::parse(R"({"keys": [[0, 0, 0, 0], [1, 1, 0, 0]], "post": "loop"})"), error);
    ASSERT_TRUE(looped) << error;
    EXPECT_NEAR(looped->Evaluate(1.5f), 0.5f, 1e-5f);
    auto again = AnimationCurve::FromJson(looped->ToJson(), error);
    ASSERT_TRUE(again);
    EXPECT_NEAR(again->Evaluate(1.25f), looped->Evaluate(1.25f), 1e-6f);

    const char* bad[] = {R"([])",         R"([[0]])",
                         R"([[0, "x"]])", R"({"keys": [[0, 1]], "post": "bounce"})",
                         R"("curve")",    R"([[0, 1, 0, "up"]])"};
    for (const char* text : bad)
    {
        error.clear();
        EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(text), error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// A player keeps the segment of its last evaluation and starts from it: whatever segment it holds
// (the right one, a stale one, one past the keys), the value is the one a fresh search gives, for
// times forward, backward, on keys, between keys of the same time and outside the keys.
TEST(AnimationCurveTest, AKeptSegmentNeverChangesTheValue)
{
    AnimationCurve curve(std::vector<AnimationCurve::Key>{{0.0f, 0.0f, 0.0f, 2.0f},
                                                          {0.5f, 1.0f, 1.0f, 1.0f},
                                                          {0.5f, 3.0f, 0.0f, 0.0f},
                                                          {1.0f, 2.0f, INFINITY, INFINITY},
                                                          {1.5f, 5.0f, -1.0f, 4.0f},
                                                          {2.0f, 0.0f, 0.0f, 0.0f}});
    curve.m_PostWrap = AnimationCurve::eWrapMode::LOOP;
    const float times[] = {-1.0f, 0.0f, 0.1f, 0.49f, 0.5f, 0.75f, 1.0f, 1.2f, 1.5f,  1.99f,
                           2.0f,  2.7f, 3.6f, 0.3f,  1.7f, 0.6f,  5.1f, 0.0f, 0.25f, NAN};
    for (std::size_t held : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{5}, std::size_t{99}})
    {
        std::size_t segment = held;
        for (float t : times)
        {
            const float fresh = curve.Evaluate(t);
            const float kept = curve.Evaluate(t, segment);
            if (std::isnan(fresh))
            {
                EXPECT_TRUE(std::isnan(kept)) << "t=" << t;
            }
            else
            {
                EXPECT_EQ(kept, fresh) << "t=" << t << " starting from segment " << held;
            }
        }
    }
}

// A flat value stands for the curve only where every evaluation gives exactly that value.
TEST(AnimationCurveTest, AFlatValueIsWhatEveryTimeGivesToTheBit)
{
    auto linear = [](std::vector<std::pair<float, float>> keys)
    {
        AnimationCurve curve;
        for (const auto& [time, value] : keys)
        {
            curve.AddKey(time, value);
        }
        curve.SetLinearTangents();
        return curve;
    };
    struct Case
    {
        const char* m_sWhat;
        AnimationCurve m_Curve;
        std::optional<float> m_Flat;
    };
    const Case cases[] = {
        {"no key", AnimationCurve(), 0.0f},
        {"one key of any value", AnimationCurve::Constant(0.3f), 0.3f},
        {"ones", linear({{0, 1}, {1, 1}}), 1.0f},
        {"zeros over three keys", linear({{0, 0}, {0.1f, 0}, {0.5f, 0}}), 0.0f},
        {"a negative power of two", linear({{0, -0.25f}, {2, -0.25f}}), -0.25f},
        {"steps of one value", AnimationCurve({{0, 2, INFINITY, INFINITY}, {1, 2, INFINITY, INFINITY}}),
         2.0f},
        {"a value the blend rounds", linear({{0, 0.3f}, {1, 0.3f}}), std::nullopt},
        {"negative zeros", linear({{0, -0.0f}, {1, -0.0f}}), std::nullopt},
        {"a ramp", linear({{0, 0}, {1, 1}}), std::nullopt},
        {"flat keys with slopes", AnimationCurve({{0, 1, 0, 1}, {1, 1, 1, 0}}), std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_sWhat);
        ASSERT_EQ(c.m_Curve.FlatValue(), c.m_Flat);
        if (!c.m_Flat)
        {
            continue;
        }
        for (int i = -100; i <= 2100; ++i)
        {
            const float t = static_cast<float>(i) * 0.001f;
            const float value = c.m_Curve.Evaluate(t);
            ASSERT_EQ(std::memcmp(&value, &*c.m_Flat, sizeof value), 0) << "t=" << t;
        }
    }

    // A key that changes the shape takes the flat value away; parsed curves have theirs.
    AnimationCurve curve = linear({{0, 1}, {1, 1}});
    curve.AddKey(2, 3);
    EXPECT_FALSE(curve.FlatValue());
    std::string error;
    EXPECT_EQ(AnimationCurve::FromJson(nlohmann::json::parse("[[0, 0.5], [1, 0.5]]"), error)->FlatValue(),
              0.5f);
}
