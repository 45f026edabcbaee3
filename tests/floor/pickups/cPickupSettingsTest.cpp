/*
 * Checks the pickup settings in two ways: the game's own data file must load without problems, and
 * settings filled in by hand with bad values must be reported. CheckValues and BuildCurves return
 * their problems as text that names the field by its path, such as m_AllPickups[1].m_sPickupType.
 * The tests look for that path, so renaming a field or changing the path format breaks them.
 */
#include "floor/pickups/cPickupSettings.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Matches any part of a problem, so a caller can pass just a field path, or the path with the
// start of its message.
bool Mentions(const std::vector<std::string>& problems, const std::string& text)
{
    for (const std::string& problem : problems)
    {
        if (problem.find(text) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

TEST(PickupSettings, TheGamesDataFileHasNoProblems)
{
    Log::SetEcho(false);
    std::vector<std::string> problems;
    cPickupSettings::ValidateDataFile(problems);
    // The echo is a global switch, so it is turned on again before an assertion can end the test.
    Log::SetEcho(true);
    // front() is evaluated only when the expectation fails, and then the list has at least one
    // entry.
    EXPECT_TRUE(problems.empty()) << problems.front();

    cPickupSettings settings;
    ASSERT_TRUE(settings.Load());
    // The counts are fixed on purpose: a row added to or removed from the data file needs a change
    // here too.
    EXPECT_EQ(settings.m_AllPickups.size(), 11u);
    EXPECT_EQ(settings.m_Destinations.size(), 8u);
    EXPECT_FALSE(settings.m_Waypoints.empty());
}

TEST(PickupSettings, EmptyTablesAreFine)
{
    cPickupSettings settings;
    EXPECT_TRUE(settings.CheckValues().empty());
}

TEST(PickupSettings, ValuesThatCannotWorkAreReported)
{
    cPickupSettings settings;
    cPickupSettings::cKind kind;
    kind.m_sPickupType = "THUMB_HAPPY";
    kind.m_MaxSpawn = 0;
    kind.m_FlightTime = -1.0f;
    kind.m_Look.m_sShape = "star";
    settings.m_AllPickups = {kind, kind};
    // The new name is unknown and also keeps the two rows from counting as duplicates.
    settings.m_AllPickups[1].m_sPickupType = "THUMBS";
    cPickupSettings::cDestination destination;
    destination.m_sPickupDestination = "THUMB_BAR";
    destination.m_sPage = "NO_SUCH_PAGE";
    // m_sObject was left empty, so this one destination must give two problems, one for the page
    // and one for the object.
    settings.m_Destinations = {destination};
    settings.m_Collectable.m_fTimeMod = 0.0f;
    settings.m_Collectable.m_fColliderRadius = 0.0f;
    settings.m_CoinSpaff.m_iMaxCount = 0;

    const std::vector<std::string> problems = settings.CheckValues();
    // Each listed path must be reported in a single pass, so checking can't stop at the first
    // problem. Further problems are allowed.
    for (const char* expected :
         {"m_AllPickups[0].m_MaxSpawn", "m_AllPickups[0].m_FlightTime", "m_AllPickups[0].m_Look.m_sShape",
          "m_AllPickups[1].m_sPickupType", "m_Destinations[0].m_sPage", "m_Destinations[0].m_sObject",
          "m_Collectable.m_fTimeMod", "m_Collectable.m_fColliderRadius", "m_CoinSpaff.m_iMaxCount"})
    {
        EXPECT_TRUE(Mentions(problems, expected)) << expected;
    }
}

TEST(PickupSettings, AKindOrDestinationListedTwiceIsReported)
{
    cPickupSettings settings;
    cPickupSettings::cKind kind;
    kind.m_sPickupType = "COINS";
    settings.m_AllPickups = {kind, kind};
    cPickupSettings::cDestination destination;
    destination.m_sPickupDestination = "COIN_BALANCE";
    destination.m_sPage = "TOP_BAR_SCREEN";
    destination.m_sObject = "Bar/Coins/Icon";
    settings.m_Destinations = {destination, destination};
    const std::vector<std::string> problems = settings.CheckValues();
    // The later entry gets the blame: index 1, not 0.
    EXPECT_TRUE(Mentions(problems, "m_AllPickups[1].m_sPickupType: appears twice"));
    EXPECT_TRUE(Mentions(problems, "m_Destinations[1].m_sPickupDestination: appears twice"));
}

TEST(PickupSettings, AMalformedCurveIsReportedAndLeftEmpty)
{
    cPickupSettings settings;
    // A key with a single number is malformed. The curve must then stay unset instead of being
    // built from part of its keys.
    settings.m_Collectable.m_VerticalCurve.m_Keys = {{0.0f}};
    const std::vector<std::string> problems = settings.BuildCurves();
    EXPECT_TRUE(Mentions(problems, "m_Collectable.m_VerticalCurve"));
    EXPECT_FALSE(settings.m_Collectable.m_VerticalCurve.IsSet());
}
} // namespace
