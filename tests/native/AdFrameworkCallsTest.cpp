#include "native/AdFrameworkCalls.h"
#include "native/AdLibrary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// The call list is the library's interface: the simulated library defines every row and keeps
// its own classes to itself.
TEST(AdFrameworkCallsTest, TheSimulatedLibraryExportsEveryListedEntryPoint)
{
    AdLibrary library;
    ASSERT_TRUE(library.Load()) << "libadsim.so must be built next to the test executable";
    for (const char* name : AdFramework::ENTRY_POINTS)
    {
        EXPECT_TRUE(library.Has(name)) << name;
    }
    for (const char* name : AdFramework::SIM_ENTRY_POINTS)
    {
        EXPECT_TRUE(library.Has(name)) << name;
    }
    // AdSimulation::Get(), the simulation behind the entry points, is not exported.
    EXPECT_FALSE(library.Has("_ZN12AdSimulation3GetEv"));
}

TEST(AdFrameworkCallsTest, EachEntryPointIsListedOnceUnderItsFullName)
{
    std::set<std::string> names;
    for (const char* name : AdFramework::ENTRY_POINTS)
    {
        EXPECT_EQ(std::string(name).rfind("_AdFramework_", 0), 0u) << name;
        EXPECT_TRUE(names.insert(name).second) << name << " is listed twice";
    }
    for (const char* name : AdFramework::SIM_ENTRY_POINTS)
    {
        EXPECT_EQ(std::string(name).rfind("_AdFramework_Sim", 0), 0u) << name;
        EXPECT_TRUE(names.insert(name).second) << name << " is listed twice";
    }
    EXPECT_STREQ(AdFramework::showRewardedVideo.m_sName, "_AdFramework_showRewardedVideo");
}
