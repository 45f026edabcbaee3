/*
 * These tests build small routes in code and check what they answer when asked by distance walked.
 * A route is a list of points chained as cubic curves: four points make the first segment and
 * three more make each further one, a joint being shared by its two neighbours. Build has to run
 * after the points are set, so tests go through one helper that does both. Positions and headings
 * are then compared within a tolerance, and only the last test demands exact equality.
 */
#include "floor/customers/cRoute.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace
{
// Returns the route by value with its points already built, so a test can hold it as const and
// only query it.
cRoute Route(std::vector<std::array<float, 3>> points)
{
    cRoute route;
    route.m_Points = std::move(points);
    route.Build();
    return route;
}

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(RouteTest, AStraightSegmentIsWalkedByDistance)
{
    // Evenly spaced points on a line make the curve advance uniformly: at d = 1.25 the position is
    // simply z = 1.25.
    const cRoute route = Route({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}});
    EXPECT_EQ(route.SegmentCount(), 1);
    EXPECT_NEAR(route.TotalLength(), 3.0f, 1e-4f);
    for (float d : {0.0f, 0.5f, 1.25f, 2.9f, 3.0f})
    {
        ExpectNear(route.GetPosition(d), {0, 0, d});
        ExpectNear(route.GetDirection(d), {0, 0, 1});
    }
}

TEST(RouteTest, DistancesOutsideTheRouteAreHeldToItsEnds)
{
    // The route starts at x = 1 rather than at the origin, so being held to the start can be told
    // from the zero position of a route without segments. NaN counts as the start too.
    const cRoute route = Route({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    ExpectNear(route.GetPosition(-5.0f), {1, 0, 0});
    ExpectNear(route.GetPosition(99.0f), {4, 0, 0});
    ExpectNear(route.GetPosition(std::numeric_limits<float>::quiet_NaN()), {1, 0, 0});
}

TEST(RouteTest, AChainOfSegmentsIsContinuousAndItsLengthsAdd)
{
    // Two quarter turns of radius 1 (a cubic approximates a quarter circle with handle 0.5523).
    const float k = 0.5523f;
    // Seven points are 3 * 2 + 1, hence two segments meeting at (1, 0, 1). The handles at 1 - k
    // and 1 + k lie on one line through that joint, so the heading there is +x from both sides.
    const cRoute route =
        Route({{0, 0, 0}, {0, 0, k}, {1 - k, 0, 1}, {1, 0, 1}, {1 + k, 0, 1}, {2, 0, 2 - k}, {2, 0, 2}});
    EXPECT_EQ(route.SegmentCount(), 2);
    const float quarter = 3.14159265f / 2.0f;
    EXPECT_NEAR(route.TotalLength(), 2.0f * quarter, 0.01f);
    ExpectNear(route.GetPosition(quarter), {1, 0, 1}, 0.01f);
    ExpectNear(route.GetDirection(quarter), {1, 0, 0}, 0.02f);
    // Equal steps of distance cover equal ground.
    float previous = 0.0f;
    for (int i = 1; i <= 20; ++i)
    {
        const float d = route.TotalLength() * static_cast<float>(i) / 20.0f;
        const float step =
            Vec3::Distance(route.GetPosition(d), route.GetPosition(d - route.TotalLength() / 20.0f));
        // The first step has no earlier one to compare with. Each step is about 3.14 / 20 = 0.157
        // long.
        if (i > 1)
        {
            EXPECT_NEAR(step, previous, 0.01f);
        }
        previous = step;
    }
}

TEST(RouteTest, ARouteWithoutASegmentIsNeutral)
{
    // None, one and three points all fall short of the four a segment needs.
    for (const auto& points :
         {std::vector<std::array<float, 3>>{}, std::vector<std::array<float, 3>>{{1, 2, 3}},
          std::vector<std::array<float, 3>>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}})
    {
        const cRoute route = Route(points);
        EXPECT_EQ(route.SegmentCount(), 0);
        EXPECT_EQ(route.TotalLength(), 0.0f);
        // The neutral position is the origin, not the first point (1, 2, 3), and the neutral
        // heading is +z.
        ExpectNear(route.GetPosition(1.0f), {0, 0, 0});
        ExpectNear(route.GetDirection(1.0f), {0, 0, 1});
        EXPECT_FALSE(route.Check().empty());
    }
}

TEST(RouteTest, ExtraPointsThatDoNotCloseASegmentAreIgnoredAndReported)
{
    // Six points hold one segment of four and leave two over; a seventh would close the second
    // segment. The length stays 3, so the extra points add nothing.
    const cRoute route = Route({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {5, 0, 5}, {6, 0, 6}});
    EXPECT_EQ(route.SegmentCount(), 1);
    EXPECT_NEAR(route.TotalLength(), 3.0f, 1e-4f);
    ASSERT_EQ(route.Check().size(), 1u);
    EXPECT_NE(route.Check()[0].find("3n + 1"), std::string::npos);
}

TEST(RouteTest, AHandleOnItsEndPointStillGivesAHeading)
{
    // With a handle on its end point the curve's derivative is zero at that end, so the heading
    // cannot come from normalising it there.
    const cRoute route = Route({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}});
    ExpectNear(route.GetDirection(0.0f), {1, 0, 0});
    ExpectNear(route.GetDirection(route.TotalLength()), {1, 0, 0});
}

TEST(RouteTest, APlacementIsThePositionAndTheHeadingAskedApart)
{
    const cRoute curved =
        Route({{0, 0, 0}, {0, 0, 1}, {1, 0, 2}, {2, 0, 2}, {3, 0, 2}, {4, 0, 3}, {4, 0, 4}});
    const cRoute none = Route({{0, 0, 0}});
    // Comparing bits is stricter than comparing floats: it tells 0 from -0 and lets two identical
    // NaNs match.
    const auto bits = [](const Vec3& v)
    {
        return std::array<std::uint32_t, 3>{std::bit_cast<std::uint32_t>(v.x),
                                            std::bit_cast<std::uint32_t>(v.y),
                                            std::bit_cast<std::uint32_t>(v.z)};
    };
    for (const cRoute* route : {&curved, &none})
    {
        for (float d : {-1.0f, 0.0f, 0.7f, 2.5f, 99.0f, std::numeric_limits<float>::quiet_NaN()})
        {
            // Values no query here would return, so an output left unwritten shows up as a
            // mismatch.
            Vec3 position{7, 7, 7};
            Vec3 direction{7, 7, 7};
            route->GetPlacement(d, position, direction);
            EXPECT_EQ(bits(position), bits(route->GetPosition(d))) << d;
            EXPECT_EQ(bits(direction), bits(route->GetDirection(d))) << d;
        }
    }
}
} // namespace
