/*
 * Checks how the Xml helpers parse, select, read and write XML, using small pugixml documents held
 * in memory. The fixture tests share one sample text, parsed afresh before each test, and query it
 * with XPath through typed getters that fall back to the caller's default. The remaining tests
 * build their own input for refused documents, entities, serialising and deep nesting. A
 * parameterised suite at the end feeds single strings to the number parsers.
 */
#include "engine/Xml.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Values that convert sit beside values that must not, and the order of the two tweaks matters
// because tests select by position.
constexpr const char* TWEAKABLES = R"(<?xml version="1.0" encoding="utf-8"?>
<tweakables>
  <tweak name="offline" enabled="TRUE">
    <minutes> 12 </minutes>
    <rate>1.5</rate>
    <label>Welcome <b>back</b>!</label>
  </tweak>
  <tweak name="spawn">
    <minutes>1.5</minutes>
    <rate>2,5</rate>
    <flag>false</flag>
    <bad>1</bad>
  </tweak>
</tweakables>)";

class XmlFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        // A fatal failure here makes googletest skip the test body, so no test runs on a
        // half-built document.
        ASSERT_TRUE(Xml::Parse(TWEAKABLES, m_Doc, error)) << error;
    }

    // The nodes the tests select are handles into this document, so it has to outlive them.
    pugi::xml_document m_Doc;
};

TEST_F(XmlFixture, SelectsTheFirstMatchingNode)
{
    const pugi::xml_node first = Xml::SelectNode(m_Doc, "/tweakables/tweak");
    EXPECT_STREQ(first.attribute("name").value(), "offline");
    const pugi::xml_node spawn = Xml::SelectNode(m_Doc, "//tweak[@name='spawn']");
    ASSERT_TRUE(spawn);
    EXPECT_EQ(Xml::GetString(spawn, "flag"), "false");
    // An attribute selection gives its element.
    EXPECT_EQ(Xml::SelectNode(m_Doc, "//tweak/@enabled"), first);
    EXPECT_FALSE(Xml::SelectNode(m_Doc, "//nothing"));
    EXPECT_FALSE(Xml::SelectNode(pugi::xml_node(), "//tweak"));
}

TEST_F(XmlFixture, ReadsValuesWithDefaults)
{
    const pugi::xml_node offline = Xml::SelectNode(m_Doc, "//tweak[@name='offline']");
    EXPECT_EQ(Xml::GetInt(offline, "minutes", -1), 12);
    EXPECT_EQ(Xml::GetFloat(offline, "rate", -1.0f), 1.5f);
    // Text is joined in document order across child elements: "Welcome " + "back" + "!".
    EXPECT_EQ(Xml::GetString(offline, "label"), "Welcome back!");
    EXPECT_EQ(Xml::GetString(offline, "missing", "none"), "none");
    // XPath positions start at 1, so [2] is the spawn tweak.
    EXPECT_EQ(Xml::GetString(m_Doc, "//tweak[2]/@name"), "spawn");
    EXPECT_TRUE(Xml::GetBool(offline, "@enabled", false));

    const pugi::xml_node spawn = Xml::SelectNode(m_Doc, "//tweak[@name='spawn']");
    EXPECT_EQ(Xml::GetInt(spawn, "minutes", -1), -1);      // not a whole number
    EXPECT_EQ(Xml::GetFloat(spawn, "rate", -1.0f), -1.0f); // one fixed format, "." only
    // The default is the opposite of the stored value, so a fallback would show up as a failure.
    EXPECT_FALSE(Xml::GetBool(spawn, "flag", true));
    EXPECT_TRUE(Xml::GetBool(spawn, "bad", true)); // "1" is not a boolean
    EXPECT_EQ(Xml::GetFloat(spawn, "minutes", -1.0f), 1.5f);

    EXPECT_EQ(Xml::GetAttributeString(offline, "name"), "offline");
    EXPECT_EQ(Xml::GetAttributeInt(offline, "name", 7), 7);
    EXPECT_EQ(Xml::GetAttributeFloat(offline, "missing", 0.25f), 0.25f);
}

TEST_F(XmlFixture, InvalidXPathGivesTheDefault)
{
    // The first two are not valid expressions; "1 + 1" and "count(//tweak)" are, but yield a
    // number instead of nodes, so even a count of 2 gives the default 42.
    for (const char* xpath : {"//tweak[", "", "1 + 1", "count(//tweak)", "//*[unknown-function()]"})
    {
        EXPECT_FALSE(Xml::SelectNode(m_Doc, xpath)) << xpath;
        EXPECT_EQ(Xml::GetInt(m_Doc, xpath, 42), 42) << xpath;
    }
}

TEST(Xml, BadDocumentsAreRefused)
{
    for (const char* text : {"", "<a>", "<a></b>", "not xml", "<a x=1/>"})
    {
        pugi::xml_document doc;
        std::string error;
        EXPECT_FALSE(Xml::Parse(text, doc, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(Xml::GetString(doc, "/a", "default"), "default") << text;
    }
    pugi::xml_document doc;
    std::string error;
    // The text is well formed but 18 characters long, so only the limit of 8 can refuse it.
    EXPECT_FALSE(Xml::Parse("<a>long enough</a>", doc, error, 8));
    EXPECT_NE(error.find("limit"), std::string::npos);
}

TEST(Xml, EntitiesFromADoctypeAreNotExpanded)
{
    pugi::xml_document doc;
    std::string error;
    const char* text = R"(<!DOCTYPE a [<!ENTITY e SYSTEM "file:///etc/passwd">]><a>&e;</a>)";
    // Refusing the document is acceptable too; if it parses, the file's content must not appear in
    // the text.
    if (Xml::Parse(text, doc, error))
    {
        EXPECT_EQ(Xml::GetString(doc, "/a").find("root"), std::string::npos);
    }
}

TEST(Xml, TextRoundTrips)
{
    pugi::xml_document doc;
    std::string error;
    ASSERT_TRUE(Xml::Parse("<a><b x=\"1\">t &amp; u</b></a>", doc, error));
    EXPECT_EQ(Xml::ToText(doc), "<a><b x=\"1\">t &amp; u</b></a>");
}

TEST(Xml, DeepDocumentsAreWalkedWithoutRecursion)
{
    // At 100000 levels, one call per level could exhaust the stack.
    std::string text;
    for (int i = 0; i < 100000; ++i)
    {
        text += "<n>";
    }
    text += "x";
    for (int i = 0; i < 100000; ++i)
    {
        text += "</n>";
    }
    pugi::xml_document doc;
    std::string error;
    ASSERT_TRUE(Xml::Parse(text, doc, error)) << error;
    EXPECT_EQ(Xml::InnerText(doc), "x");
}

struct NumberCase
{
    const char* text;
    bool intOk;
    // Read only when intOk is set; refused cases carry a filler 0.
    std::int32_t intValue;
    bool floatOk;
    float floatValue;
};

class XmlNumbers : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(XmlNumbers, FixedFormat)
{
    const NumberCase& c = GetParam();
    // No case expects -99, so finding it afterwards shows that a refused parse left the output
    // untouched.
    std::int32_t i = -99;
    EXPECT_EQ(Xml::ParseInt(c.text, i), c.intOk) << c.text;
    EXPECT_EQ(i, c.intOk ? c.intValue : -99) << c.text;
    float f = -99.0f;
    EXPECT_EQ(Xml::ParseFloat(c.text, f), c.floatOk) << c.text;
    EXPECT_EQ(f, c.floatOk ? c.floatValue : -99.0f) << c.text;
}

// 2147483648 is one past the int32 maximum yet exact as a float (2^31), while 1e60 exceeds the
// float range and is refused, not turned into infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlNumbers,
    ::testing::Values(NumberCase{" 12 ", true, 12, true, 12.0f}, NumberCase{"+7", true, 7, true, 7.0f},
                      NumberCase{"-2147483648", true, std::numeric_limits<std::int32_t>::min(), true,
                                 -2147483648.0f},
                      NumberCase{"2147483648", false, 0, true, 2147483648.0f},
                      NumberCase{"1.5", false, 0, true, 1.5f}, NumberCase{"1e3", false, 0, true, 1000.0f},
                      NumberCase{"", false, 0, false, 0.0f}, NumberCase{"+-1", false, 0, false, 0.0f},
                      NumberCase{"12abc", false, 0, false, 0.0f}, NumberCase{"nan", false, 0, false, 0.0f},
                      NumberCase{"inf", false, 0, false, 0.0f}, NumberCase{"1e60", false, 0, false, 0.0f},
                      NumberCase{"0x10", false, 0, false, 0.0f}));
} // namespace
