/*
 * Loads the shop's layout from its JSON data file, prepares its routes and lists the values that
 * would not play well. Load is the way to a usable layout, because it builds the routes after
 * reading; it does not run the checks. ValidateDataFile reads the same file into a layout of its
 * own and passes on both the reader's warnings and what CheckValues finds. The checks add to one
 * list of problems instead of stopping at the first, so a single run reports everything they find.
 */
#include "floor/tables/cShopLayout.h"

#include "engine/Json.h"
#include "engine/SpriteRenderer.h"

#include <cmath>

namespace
{
// How far a seat's route may end from its table and still be the table's seat.
constexpr float MAX_SEAT_DISTANCE = 1.5f;

bool Finite(const cShopLayout::Point& p)
{
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// Only the lowest value is compared with zero, since the order test already puts the highest at or
// above it. With allowZero {0, 6} passes and without it is reported; {6, 3} is reported either
// way, as is a NaN or an infinite end.
void CheckRange(const char* key, const std::array<float, 2>& range, bool allowZero,
                std::vector<std::string>& problems)
{
    const bool ordered = std::isfinite(range[0]) && std::isfinite(range[1]) && range[0] <= range[1];
    const bool positive = allowZero ? range[0] >= 0.0f : range[0] > 0.0f;
    if (!ordered || !positive)
    {
        problems.push_back(std::string(key) + ": needs lowest <= highest, " +
                           (allowZero ? "both 0 or more" : "both above 0"));
    }
}

// Shared by table seats and bar points, with where as the path put before each problem. A stool
// with one route is reported for the count, and that route is still checked on its own.
void CheckPlace(const std::string& where, const cShopLayout::cPlace& place,
                std::vector<std::string>& problems)
{
    const std::size_t needed = place.m_Type == cDestination::eType::STOOL ? 2 : 1;
    if (place.m_Routes.size() < needed)
    {
        problems.push_back(where + ".m_Routes: a " +
                           (place.m_Type == cDestination::eType::STOOL ? std::string("stool needs 2 routes")
                                                                       : std::string("place needs a route")));
    }
    for (std::size_t r = 0; r < place.m_Routes.size(); ++r)
    {
        for (const std::string& problem : place.m_Routes[r].Check())
        {
            problems.push_back(where + ".m_Routes[" + std::to_string(r) + "]: " + problem);
        }
    }
    if (place.m_RequestPositionIndex < 0)
    {
        problems.push_back(where + ".m_RequestPositionIndex: cannot be negative");
    }
}
} // namespace

// The match is exact and case-sensitive, so "Circle" falls through to ROUNDED just as "rounded"
// does.
int cShopLayout::ShapeIndex(const std::string& shape)
{
    if (shape == "rectangle")
    {
        return static_cast<int>(Sprite::eShape::RECTANGLE);
    }
    if (shape == "circle")
    {
        return static_cast<int>(Sprite::eShape::CIRCLE);
    }
    return static_cast<int>(Sprite::eShape::ROUNDED);
}

bool cShopLayout::Load()
{
    const bool loaded = Json::LoadDataFile(DATA_FILE, *this);
    // Runs after a failed load too: the routes are then built from the values the layout already
    // had.
    BuildRoutes();
    return loaded;
}

void cShopLayout::BuildRoutes()
{
    for (cTable& table : m_Tables)
    {
        for (cRoute& route : table.m_Seat.m_Routes)
        {
            route.Build();
        }
    }
    for (cPlace& point : m_BarPoints)
    {
        for (cRoute& route : point.m_Routes)
        {
            route.Build();
        }
    }
}

std::vector<std::string> cShopLayout::CheckValues() const
{
    std::vector<std::string> problems;
    if (m_Tables.empty())
    {
        problems.push_back("m_Tables: the shop needs at least one table");
    }
    if (m_BarPoints.empty())
    {
        problems.push_back("m_BarPoints: the waiter needs at least one bar point");
    }
    for (std::size_t i = 0; i < m_Tables.size(); ++i)
    {
        const cTable& table = m_Tables[i];
        const std::string where = "m_Tables[" + std::to_string(i) + "]";
        if (!Finite(table.m_Position))
        {
            problems.push_back(where + ".m_Position: not a finite point");
        }
        // Written as a negated comparison so that NaN, which compares false with everything, is
        // reported as well.
        if (!(table.m_fCakeHeight > 0.0f))
        {
            problems.push_back(where + ".m_fCakeHeight: must be above 0");
        }
        if (table.m_Seat.m_Type == cDestination::eType::BAR_POINT)
        {
            problems.push_back(where + ".m_Seat.m_Type: a table's seat is a SEAT or a STOOL");
        }
        CheckPlace(where + ".m_Seat", table.m_Seat, problems);
        for (std::size_t r = 0; r < table.m_Seat.m_Routes.size(); ++r)
        {
            const cRoute& route = table.m_Seat.m_Routes[r];
            // Without a segment there is no end to measure, and a table position that is not
            // finite has already been reported above.
            if (route.SegmentCount() == 0 || !Finite(table.m_Position))
            {
                continue;
            }
            // Neighbouring segments share a point, so each adds three: a route of two segments has
            // points 0 to 6 and ends at 6.
            const auto& end = route.m_Points[static_cast<std::size_t>(route.SegmentCount()) * 3];
            // Distance is measured on the floor plane and ignores height. Offsets of 1 and 1 give
            // about 1.41 and pass; 1.2 and 1.2 give about 1.70 and are reported.
            const float dx = end[0] - table.m_Position[0];
            const float dz = end[2] - table.m_Position[2];
            if (std::sqrt(dx * dx + dz * dz) > MAX_SEAT_DISTANCE)
            {
                problems.push_back(where + ".m_Seat.m_Routes[" + std::to_string(r) +
                                   "]: ends too far from its table to be its seat");
            }
        }
    }
    for (std::size_t i = 0; i < m_BarPoints.size(); ++i)
    {
        const std::string where = "m_BarPoints[" + std::to_string(i) + "]";
        // A cPlace starts out as a SEAT, so a bar point has to be given its type.
        if (m_BarPoints[i].m_Type != cDestination::eType::BAR_POINT)
        {
            problems.push_back(where + ".m_Type: must be BAR_POINT (2)");
        }
        CheckPlace(where, m_BarPoints[i], problems);
    }
    for (std::size_t i = 0; i < m_Scenery.size(); ++i)
    {
        const cScenery& scenery = m_Scenery[i];
        if (!Finite(scenery.m_Position) || !(scenery.m_Size[0] > 0.0f) || !(scenery.m_Size[1] > 0.0f))
        {
            problems.push_back("m_Scenery[" + std::to_string(i) +
                               "]: needs a finite position and a size above 0");
        }
    }
    if (!std::isfinite(m_AccelerateStart) || !std::isfinite(m_AccelerateEnd) ||
        !std::isfinite(m_ExitPosition))
    {
        problems.push_back("m_AccelerateStart, m_AccelerateEnd, m_ExitPosition: must be finite numbers");
    }
    // The waiter may idle for no time at all, but the other two ranges must start above 0.
    CheckRange("m_WaiterIdleTime", m_WaiterIdleTime, true, problems);
    CheckRange("m_WaiterTime", m_WaiterTime, false, problems);
    CheckRange("m_ZombieEatTime", m_ZombieEatTime, false, problems);
    return problems;
}

void cShopLayout::ValidateDataFile(std::vector<std::string>& problems)
{
    Json::WarningCollector collector;
    cShopLayout layout;
    const bool loaded = Json::LoadDataFile(DATA_FILE, layout);
    // Copied before the early return, so that a failed load still hands over the lines collected.
    for (const std::string& line : collector.Lines())
    {
        problems.push_back(line);
    }
    // The checks would otherwise run on a default layout and report its empty lists as if the file
    // had held them.
    if (!loaded)
    {
        return;
    }
    for (const std::string& problem : layout.CheckValues())
    {
        problems.push_back(std::string(DATA_FILE) + ": " + problem);
    }
}
