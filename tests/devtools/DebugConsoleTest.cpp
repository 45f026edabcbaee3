/*
 * Checks the debug console's message store, which has no room until Create() gives it some and
 * then works as a ring that drops the oldest message. A message can carry its category between two
 * tags; otherwise its log type serves as the category. Awake() and OnDestroy() set and clear the
 * global pointer to the console.
 */
#include "core/Main.h"
#include "devtools/cDebugConsoleManager.h"
#include "engine/GameObject.h"

#include <gtest/gtest.h>

namespace
{
using eLogType = cDebugConsoleManager::eLogType;

TEST(DebugConsoleTest, IsSwitchedOffAndKeepsNothingWhenCreated)
{
    GameObject object("Console", nullptr);
    auto* console = object.AddComponent<cDebugConsoleManager>();
    console->Awake(); // as the scene does when it starts
    EXPECT_EQ(Main::DebugConsole, console);
    EXPECT_TRUE(console->m_bDisabled);
    console->HandleLog("$!$Adverts$!$No fill", "", eLogType::Log); // no room: dropped, no crash
    EXPECT_EQ(console->GetMessageCount(), 0);
    EXPECT_EQ(console->GetDisplayCount(), 0);
    // An index with no message behind it gives this fixed text.
    EXPECT_EQ(console->GetLog(0), "Error");
    console->OnDestroy();
    EXPECT_EQ(Main::DebugConsole, nullptr);
}

TEST(DebugConsoleTest, GivenRoomSplitsCategoriesRingsAndHides)
{
    cDebugConsoleManager console;
    // Room for two, so the third message below has to push out the first.
    console.Create(2);
    console.HandleLog("$!$Adverts$!$No fill", "", eLogType::Log);
    console.HandleLog("one $!$ tag", "", eLogType::Warning); // a single tag is not split
    const cDebugConsoleManager& view = console;
    EXPECT_EQ(console.GetLog(0), "No fill");
    EXPECT_EQ(view.GetCategoryNameFromDisplayIndex(0), "Adverts");
    EXPECT_EQ(console.GetLog(1), "one $!$ tag");
    EXPECT_EQ(view.GetCategoryNameFromDisplayIndex(1), "Warning");
    console.HandleLog("$!$Adverts$!$third", "", eLogType::Log); // the oldest goes
    EXPECT_EQ(console.GetMessageCount(), 2);
    EXPECT_EQ(console.GetLog(0), "one $!$ tag");
    EXPECT_EQ(console.GetLog(1), "third");
    EXPECT_FALSE(console.ToggleCategory(0)); // Adverts hidden
    // The hidden message is still stored; only the displayed list gets shorter.
    EXPECT_EQ(console.GetDisplayCount(), 1);
    EXPECT_EQ(console.GetLog(0), "one $!$ tag");
}
} // namespace
