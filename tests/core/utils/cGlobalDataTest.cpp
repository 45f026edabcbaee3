/*
 * Checks the text forms of times and numbers, the preference key strings and the setter that gives
 * a whole object tree one layer. The same formatting is reached by three routes: a returned
 * string, a builder the caller passes in, and a label. Number formatting also goes through one
 * static builder that outlives the call, so the last number formatted can still be read there
 * afterwards.
 */
#include "core/utils/cGlobalData.h"

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

namespace
{
// One input with its text in both forms. The flag matters only below one hour, since from 3600 s
// on the hours appear either way.
struct TimeCase
{
    float m_fSeconds;
    const char* m_WithoutHours;
    const char* m_WithHours;
};

// Infinity is held at 2147483647 s: 596523 hours take up 2147482800 s, and the 847 s left over are
// 14:07.
TEST(GlobalDataTest, FormattedTime)
{
    // Part seconds round up, so 59.2 becomes 60 and shows 01:00, and 0.01 already shows one
    // second. Negative input and NaN both show as zero. Hours are neither wrapped at a day nor cut
    // to two digits, as 360000 s shows.
    const TimeCase cases[] = {
        {5, "00:05", "00:00:05"},
        {59.2f, "01:00", "00:01:00"},
        {754, "12:34", "00:12:34"},
        {3600, "01:00:00", "01:00:00"},
        {36000, "10:00:00", "10:00:00"},
        {0, "00:00", "00:00:00"},
        {0.01f, "00:01", "00:00:01"},
        {599, "09:59", "00:09:59"},
        {600, "10:00", "00:10:00"},
        {3599, "59:59", "00:59:59"},
        {3599.5f, "01:00:00", "01:00:00"},
        {3661, "01:01:01", "01:01:01"},
        {35999, "09:59:59", "09:59:59"},
        {359999, "99:59:59", "99:59:59"},
        {360000, "100:00:00", "100:00:00"},
        {-5, "00:00", "00:00:00"},
        {std::nanf(""), "00:00", "00:00:00"},
    };
    for (const TimeCase& c : cases)
    {
        SCOPED_TRACE(c.m_fSeconds);
        EXPECT_EQ(cGlobalData::GetFormattedTime(c.m_fSeconds, false), c.m_WithoutHours);
        EXPECT_EQ(cGlobalData::GetFormattedTime(c.m_fSeconds, true), c.m_WithHours);
    }
    // Past the int range: the longest time rather than garbage.
    EXPECT_EQ(cGlobalData::GetFormattedTime(std::numeric_limits<float>::infinity(), false), "596523:14:07");
}

TEST(GlobalDataTest, TimeIntoAnyBuilder)
{
    // The capacity of 2 is too small for the eight characters, so the builder has to grow while
    // the time is written. The old text must be gone afterwards, because FormatTime() replaces and
    // does not append.
    cSpeedString builder(2);
    builder.Set("old");
    cGlobalData::FormatTime(builder, 754, true);
    EXPECT_EQ(builder.ToString(), "00:12:34");
}

TEST(GlobalDataTest, FormattedNumbers)
{
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-12345, "-12,345"},
        {999999, "999,999"},
        {2500000, "2,500,000"},
    };
    cSpeedString builder(4);
    for (const auto& [value, text] : cases)
    {
        // Leftover text in each round proves that the number replaces what the builder held.
        builder.Set("old");
        cGlobalData::SetFormattedNumber(builder, value);
        EXPECT_EQ(builder.ToString(), text);
        EXPECT_EQ(cGlobalData::GetFormattedNumber(value), text);
    }
    // The shared builder holds the last text.
    EXPECT_EQ(cGlobalData::m_SpeedString.ToString(), "2,500,000");
}

TEST(GlobalDataTest, LabelsTakeTheFormattedTexts)
{
    Text label;
    cGlobalData::SetFormattedNumber(label, 1234567);
    EXPECT_EQ(label.GetText(), "1,234,567");
    cGlobalData::SetFormattedTime(label, 754, false);
    EXPECT_EQ(label.GetText(), "12:34");
    cGlobalData::SetFormattedTime(label, 754, true);
    EXPECT_EQ(label.GetText(), "00:12:34");
}

TEST(GlobalDataTest, PreferenceKeys)
{
    // The literals are written out so that a changed key fails here; a value stored under the old
    // key would not be found under a new one.
    EXPECT_STREQ(cGlobalData::PREF_KEY_QUALITY_LEVEL, "prefs_key_quality_level");
    EXPECT_STREQ(cGlobalData::PREFS_KEY_RUNS_PER_SESSION, "prefs_key_runs_per_session");
    EXPECT_STREQ(cGlobalData::PREFS_BOARD_STORE_SCROLL, "prefs_board_store_scroll");
    EXPECT_STREQ(cGlobalData::PREF_KEY_BATTERY_SAVER, "prefs_key_battery_saver");
}

TEST(GlobalDataTest, TheInterfaceLayerIsTheLayerNamedUIAndSetsWholeTrees)
{
    EXPECT_EQ(cGlobalData::Layer_UI, Layers::NameToLayer("UI"));
    GameObject root("Page", nullptr);
    GameObject* panel = root.CreateChild("Panel");
    GameObject* button = panel->CreateChild("Button");
    GameObject* label = root.CreateChild("Label");
    // Starting at the panel changes the panel and its button, while its parent and its sibling
    // keep the default layer.
    cGlobalData::SetLayerRecursively(panel, cGlobalData::Layer_UI);
    EXPECT_EQ(root.Layer(), Layers::DEFAULT);
    EXPECT_EQ(panel->Layer(), cGlobalData::Layer_UI);
    EXPECT_EQ(button->Layer(), cGlobalData::Layer_UI);
    EXPECT_EQ(label->Layer(), Layers::DEFAULT);
    cGlobalData::SetLayerRecursively(&root, 9);
    for (const GameObject* o : std::initializer_list<const GameObject*>{&root, panel, button, label})
    {
        EXPECT_EQ(o->Layer(), 9);
    }
    cGlobalData::SetLayerRecursively(nullptr, 9); // nothing to do
}
} // namespace
