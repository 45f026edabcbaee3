/*
 * Checks JSON writing, reading and parsing on small records that list their own fields. A record's
 * Visit template hands its keys and fields to a visitor, so the same list serves Json::Write and
 * Json::Read, and its order becomes the key order in the output. Text passes through Json::Parse
 * into a tree, and Read then copies the tree into a record and adds a warning with a path for what
 * does not fit, rather than stopping. The last tests put these steps together through
 * Json::LoadDataFile, with the data folder pointed at a temporary one.
 */
#include "engine/Json.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace
{
enum class eFlavour
{
    PLAIN = 0,
    CHOCOLATE = 1,
    // The gap after 1 matters: JSON holds the enumerator's value, so LEMON is written as 7 and not
    // as its position 2.
    LEMON = 7,
};

// The defaults differ from zero and empty, so a test can tell a field that kept its default from
// one that was cleared.
struct cTier
{
    std::int32_t m_iLevel = 1;
    float m_fPrice = 2.5f;
    std::string m_sName = "sponge";
    // Fields are passed by reference, so one template lets a writer read them and a reader assign
    // them.
    template <class V> void Visit(V& v)
    {
        v("m_iLevel", m_iLevel);
        v("m_fPrice", m_fPrice);
        v("m_sName", m_sName);
    }
    bool operator==(const cTier&) const = default;
};

struct cInner
{
    bool m_bOn = false;
    // The length is fixed, so unlike a vector it cannot follow the JSON: surplus elements are
    // reported and dropped.
    std::array<std::int32_t, 3> m_Triple = {1, 2, 3};
    template <class V> void Visit(V& v)
    {
        v("m_bOn", m_bOn);
        v("m_Triple", m_Triple);
    }
    bool operator==(const cInner&) const = default;
};

// Gathers the kinds of field the reader and writer must handle: integers of several widths, both
// float types, text, an enum, a nested record and lists, including lists of records and lists of
// lists.
struct cRich
{
    bool m_bFlag = false;
    std::int32_t m_iCount = 0;
    std::int64_t m_lBig = 0;
    std::uint8_t m_yByte = 0;
    float m_fRatio = 0.0f;
    double m_dPrecise = 0.0;
    std::string m_sText;
    eFlavour m_Flavour = eFlavour::PLAIN;
    cInner m_Inner;
    std::vector<cTier> m_Tiers;
    List<float> m_Weights;
    // A vector of bool gives out proxy objects instead of bool references, so it cannot be filled
    // through the same element reference as other vectors.
    std::vector<bool> m_Switches;
    std::vector<std::vector<std::int32_t>> m_Grid;
    template <class V> void Visit(V& v)
    {
        v("m_bFlag", m_bFlag);
        v("m_iCount", m_iCount);
        v("m_lBig", m_lBig);
        v("m_yByte", m_yByte);
        v("m_fRatio", m_fRatio);
        v("m_dPrecise", m_dPrecise);
        v("m_sText", m_sText);
        v("m_Flavour", m_Flavour);
        v("m_Inner", m_Inner);
        // The key differs from the member's name. Output and warning paths follow the key, as in
        // "tiers[3].m_fPrice".
        v("tiers", m_Tiers);
        v("m_Weights", m_Weights);
        v("m_Switches", m_Switches);
        v("m_Grid", m_Grid);
    }
    bool operator==(const cRich&) const = default;
};

// A vector: written as the array of its fields.
struct cPoint
{
    // Makes the record an array in JSON, so the keys given in Visit are not written and the visit
    // order alone decides which element belongs to which field.
    static constexpr bool JSON_AS_ARRAY = true;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    template <class V> void Visit(V& v)
    {
        v("x", x);
        v("y", y);
        v("z", z);
    }
    bool operator==(const cPoint&) const = default;
};

// Holds points both as a direct field and inside a list, since the array form has to work in both
// places.
struct cPlaced
{
    cPoint m_Position;
    std::vector<cPoint> m_Route;
    template <class V> void Visit(V& v)
    {
        v("m_Position", m_Position);
        v("m_Route", m_Route);
    }
};

// Fills the record with values that are easy to lose on the way: integer limits, fractions without
// an exact binary form, quotes and a line break in text, an empty name and an empty row in the
// grid.
cRich MakeRich()
{
    cRich rich;
    rich.m_bFlag = true;
    rich.m_iCount = std::numeric_limits<std::int32_t>::min();
    rich.m_lBig = std::numeric_limits<std::int64_t>::max();
    rich.m_yByte = 255;
    rich.m_fRatio = 0.1f;
    rich.m_dPrecise = 1.0 / 3.0;
    rich.m_sText = "caf\xC3\xA9 \"tiers\"\n";
    rich.m_Flavour = eFlavour::LEMON;
    rich.m_Inner = {true, {-4, 0, 9}};
    rich.m_Tiers = {{1, 1.5f, "cupcake"}, {2, 3.25f, "muffin"}, {3, 1e-7f, ""}};
    rich.m_Weights = {0.5f, 1e30f, -2.0f};
    rich.m_Switches = {true, false, true};
    rich.m_Grid = {{1, 2}, {}, {3}};
    return rich;
}

std::vector<std::string> WarningPaths(const Json::Warnings& warnings)
{
    std::vector<std::string> paths;
    for (const auto& warning : warnings)
    {
        paths.push_back(warning.m_sPath);
    }
    return paths;
}

nlohmann::json ParseOrFail(std::string_view text)
{
    nlohmann::json json;
    std::string error;
    // The check is a non-fatal one because a fatal assertion cannot be used in a function that
    // returns a value. After a parse failure the test is marked failed but carries on with
    // whatever json holds.
    EXPECT_TRUE(Json::Parse(text, json, error)) << error;
    return json;
}

TEST(Json, RichRecordRoundTrips)
{
    const cRich original = MakeRich();
    const std::string text = Json::Write(original).dump();

    cRich back;
    Json::Warnings warnings;
    // The tree is dumped to text and parsed again rather than passed straight on, so number
    // formatting and string escaping are part of the round trip. The comparison below is exact,
    // floats included.
    Json::Read(ParseOrFail(text), back, warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(back, original);
}

TEST(Json, WritesKeysInVisitOrderAndShortFloats)
{
    const auto json = Json::Write(MakeRich());
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
    {
        keys.push_back(key);
    }
    // Sorted keys would start with "m_Flavour" and end with "tiers", so these two checks are
    // enough to tell visit order from alphabetical order.
    EXPECT_EQ(keys.front(), "m_bFlag");
    EXPECT_EQ(keys.back(), "m_Grid");
    // Widened to double, 0.1f is about 0.10000000149. The writer must give the shortest text that
    // still reads back as the same float.
    EXPECT_EQ(json["m_fRatio"].dump(), "0.1");
    EXPECT_EQ(json["m_Flavour"], 7);
    EXPECT_EQ(json["m_yByte"], 255);
    EXPECT_EQ(json["tiers"][1].dump(), R"({"m_iLevel":2,"m_fPrice":3.25,"m_sName":"muffin"})");
}

TEST(Json, MissingKeysKeepDefaults)
{
    cTier tier;
    Json::Warnings warnings;
    Json::Read(ParseOrFail(R"({"m_iLevel": 4})"), tier, warnings);
    // A missing key is normal and not worth a warning. Only keys that are present but do not fit,
    // or are unknown, get one.
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(tier.m_iLevel, 4);
    EXPECT_EQ(tier.m_fPrice, 2.5f);
    EXPECT_EQ(tier.m_sName, "sponge");
}

TEST(Json, BadKeysAreReportedWithTheirPathAndSkipped)
{
    cRich rich;
    Json::Warnings warnings;
    // Several values miss by the smallest step: 256 is one over the byte's maximum and -2147483649
    // one under the 32-bit minimum. 1e300 is a valid double but too large for a float, and
    // m_Triple has four elements for three places. The two empty objects in "tiers" are valid and
    // must not add warnings.
    Json::Read(ParseOrFail(R"({
        "m_bFlag": 1,
        "m_iCount": 1.5,
        "m_lBig": "9",
        "m_yByte": 256,
        "m_fRatio": 1e300,
        "m_sText": null,
        "m_Flavour": -2147483649,
        "m_Inner": {"m_bOn": true, "m_Triple": [5, 6, 7, 8], "m_Extra": 0},
        "tiers": [{"m_iLevel": 1}, {}, {}, {"m_fPrice": "cheap", "m_iLevel": 9}],
        "m_Weights": {"0": 1},
        "m_Switches": [true, "no"],
        "m_Grid": [[1], [2, 2.5]],
        "m_Unknown": []
    })"),
               rich, warnings);

    std::vector<std::string> paths = WarningPaths(warnings);
    // Both lists are sorted, so the test fixes which paths are reported but not in what order.
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> expected = {
        "m_bFlag",   "m_iCount",      "m_lBig",           "m_yByte",         "m_fRatio",
        "m_sText",   "m_Flavour",     "m_Inner.m_Triple", "m_Inner.m_Extra", "tiers[3].m_fPrice",
        "m_Weights", "m_Switches[1]", "m_Grid[1][1]",     "m_Unknown"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(paths, expected);

    // Everything well-formed was still read; the bad values kept their defaults.
    const cRich defaults;
    EXPECT_EQ(rich.m_bFlag, defaults.m_bFlag);
    EXPECT_EQ(rich.m_yByte, defaults.m_yByte);
    EXPECT_EQ(rich.m_fRatio, defaults.m_fRatio);
    EXPECT_TRUE(rich.m_Inner.m_bOn);
    // The surplus 8 is reported, yet the first three elements are still taken.
    EXPECT_EQ(rich.m_Inner.m_Triple, (std::array<std::int32_t, 3>{5, 6, 7}));
    ASSERT_EQ(rich.m_Tiers.size(), 4u);
    EXPECT_EQ(rich.m_Tiers[3].m_iLevel, 9);
    EXPECT_EQ(rich.m_Tiers[3].m_fPrice, cTier().m_fPrice);
    // A bad element keeps its place with a default value instead of being left out, so later
    // elements do not shift. In the same way [2, 2.5] becomes {2, 0} in the grid.
    EXPECT_EQ(rich.m_Switches, (std::vector<bool>{true, false}));
    EXPECT_EQ(rich.m_Grid, (std::vector<std::vector<std::int32_t>>{{1}, {2, 0}}));

    const auto message = std::find_if(warnings.begin(), warnings.end(),
                                      [](const auto& w) { return w.m_sPath == "tiers[3].m_fPrice"; });
    ASSERT_NE(message, warnings.end());
    EXPECT_EQ(message->ToString(), "tiers[3].m_fPrice: expected a number, found string");
}

// A tree freed from its leaves is left an empty container of its own kind, however it nests: deeper
// than a parsed tree may be, the rest is left to the destructor.
TEST(Json, AFreedTreeIsLeftEmptyAtAnyDepth)
{
    nlohmann::json tree;
    std::string error;
    ASSERT_TRUE(
        Json::Parse(R"({"a": [1, "two", {"b": [[], {}, null, 3.5]}], "c": {"d": {"e": "f"}}})", tree, error))
        << error;
    Json::Free(tree);
    EXPECT_EQ(tree, nlohmann::json::object());

    nlohmann::json deep = nlohmann::json::array({"leaf"});
    // Each pass wraps the tree in one more array and adds a sibling object, which gives three
    // times the depth that Parse accepts. Such a tree can only be built by hand.
    for (int i = 0; i < 3 * Json::MAX_DEPTH; ++i)
    {
        // Moving the old tree in avoids a deep copy of everything built so far on each pass.
        deep = nlohmann::json::array(
            {std::move(deep), nlohmann::json::object({{"k", "long enough to be held apart"}})});
    }
    Json::Free(deep);
    EXPECT_EQ(deep, nlohmann::json::array());

    nlohmann::json scalar = "text";
    Json::Free(scalar);
    // A value that is no container has nothing to free and keeps its content.
    EXPECT_EQ(scalar, "text");
}

TEST(Json, DocumentThatIsNotAnObject)
{
    cTier tier;
    Json::Warnings warnings;
    Json::Read(ParseOrFail("[1]"), tier, warnings);
    ASSERT_EQ(warnings.size(), 1u);
    // The root has no key to name, so its path is shown as "(document)".
    EXPECT_EQ(warnings[0].ToString(), "(document): expected an object, found array");
    EXPECT_EQ(tier, cTier());
}

TEST(Json, OverwriteChangesOnlyPresentKeys)
{
    cRich rich = MakeRich();
    Json::Warnings warnings;
    Json::Read(
        ParseOrFail(R"({"m_iCount": 5, "tiers": [{"m_fPrice": 9.5}, {}], "m_Inner": {"m_bOn": false}})"),
        rich, warnings, Json::eMode::OVERWRITE);
    EXPECT_TRUE(warnings.empty());

    cRich expected = MakeRich();
    expected.m_iCount = 5;
    expected.m_Inner.m_bOn = false;
    expected.m_Tiers[0].m_fPrice = 9.5f;
    expected.m_Tiers.resize(2); // the list takes the remote length; listed elements keep their other keys
    EXPECT_EQ(rich, expected);
}

TEST(Json, LoadReplacesArrayElementsFromDefaults)
{
    cRich rich = MakeRich();
    Json::Warnings warnings;
    Json::Read(ParseOrFail(R"({"tiers": [{"m_fPrice": 9.5}]})"), rich, warnings, Json::eMode::LOAD);
    ASSERT_EQ(rich.m_Tiers.size(), 1u);
    // In LOAD mode the element is built from cTier's defaults, not from the tier that was there:
    // the name is "sponge" and no longer "cupcake". The level is 1 either way, so the name is what
    // tells the modes apart.
    EXPECT_EQ(rich.m_Tiers[0], (cTier{1, 9.5f, "sponge"}));
}

TEST(Json, VectorsAreArraysOfTheirFields)
{
    cPlaced placed;
    placed.m_Position = {1.5f, 0.0f, -2.0f};
    placed.m_Route = {{0.0f, 0.0f, 1.0f}, {2.0f, 0.5f, 1.0f}};
    EXPECT_EQ(Json::Write(placed).dump(),
              R"({"m_Position":[1.5,0.0,-2.0],"m_Route":[[0.0,0.0,1.0],[2.0,0.5,1.0]]})");

    cPlaced read;
    Json::Warnings warnings;
    Json::Read(Json::Write(placed), read, warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(read.m_Position, placed.m_Position);
    EXPECT_EQ(read.m_Route, placed.m_Route);

    // Too short: the fields given are read and the rest keep their values; an object is refused.
    cPlaced odd;
    odd.m_Position = {7.0f, 8.0f, 9.0f};
    Json::Read(nlohmann::json::parse(R"({"m_Position": [1, 2], "m_Route": [{"x": 1, "y": 2, "z": 3}]})"), odd,
               warnings);
    // Two elements for three fields: x and y become 1 and 2, while z keeps the 9 it had before the
    // read.
    EXPECT_EQ(odd.m_Position, (cPoint{1.0f, 2.0f, 9.0f}));
    ASSERT_EQ(odd.m_Route.size(), 1u);
    // The refused object still takes its place in the list, as a default point.
    EXPECT_EQ(odd.m_Route[0], cPoint{});
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].ToString(), "m_Position: expected 3 elements, found 2");
    EXPECT_EQ(warnings[1].ToString(), "m_Route[0]: expected an array, found object");
}

TEST(Json, ParseRefusesBadOversizeAndDeepText)
{
    nlohmann::json json;
    std::string error;
    EXPECT_FALSE(Json::Parse("{\"a\": ", json, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Json::Parse("", json, error));
    EXPECT_FALSE(Json::Parse("{} trailing", json, error));
    // The byte 0xff cannot occur in UTF-8, so the string is refused although its quotes are
    // balanced.
    EXPECT_FALSE(Json::Parse("\"\xff\"", json, error));

    // The last argument limits the text's size: 9 characters against 4 allowed.
    EXPECT_FALSE(Json::Parse("[1, 2, 3]", json, error, 4));
    EXPECT_NE(error.find("limit"), std::string::npos);

    // One level too many, closed properly below so that depth is the only thing to refuse. Exactly
    // MAX_DEPTH levels are accepted at the end of the test.
    const std::string deep(Json::MAX_DEPTH + 1, '[');
    EXPECT_FALSE(Json::Parse(deep + std::string(Json::MAX_DEPTH + 1, ']'), json, error));
    EXPECT_NE(error.find("nesting"), std::string::npos);
    // Brackets inside strings are not nesting.
    EXPECT_TRUE(Json::Parse("[\"" + deep + "\\\"\"]", json, error)) << error;
    EXPECT_TRUE(
        Json::Parse(std::string(Json::MAX_DEPTH, '[') + std::string(Json::MAX_DEPTH, ']'), json, error));
}

// The parser is handed the text without the whitespace between its tokens: what it gives, and what it
// refuses with which reason, is what the text as written gives.
TEST(Json, ParseGivesWhatTheTextAsWrittenGives)
{
    // Simply deleting whitespace would change several of these: "[1 2]" would turn into a valid
    // [12] and "[tr ue]" into [true]. Others hold blanks, brackets and escaped quotes inside
    // strings, which must stay untouched. The broken texts spread over lines check that errors
    // still point to the place in the original.
    const std::vector<std::string> texts = {
        "{\n  \"a\": [1, 2.5, -3e2],\n\t\"b\" : {\"c\" : true , \"d\":null}\r\n}\n",
        "  [ \"x y\" , \"  \\\" ] { \" , \"\\\\\" , \"\\\\\\\"\" ]  ",
        "[1 2]",
        "[tr ue]",
        "[1, - 2]",
        "[1.0 e5]",
        "{\"a\" \"b\"}",
        "{\n  \"a\": 1,\n  \"b\": tru e\n}",
        "[\"open",
        "   ",
        "\"a\\u0020b\"",
        "[1,\n\n 2\n ]\n// no comments",
        "{\"a\":\n                    [true,\n                        false]}",
        "[1                  2]",
        "[1,                 2]",
    };
    for (const std::string& text : texts)
    {
        SCOPED_TRACE(text);
        nlohmann::json expected;
        std::string expectedError;
        // The library's own parse of the unchanged text is the reference, both for the value and
        // for the message it throws.
        try
        {
            expected = nlohmann::json::parse(text);
        }
        catch (const std::exception& e)
        {
            expectedError = e.what();
        }
        nlohmann::json json;
        std::string error;
        EXPECT_EQ(Json::Parse(text, json, error), expectedError.empty());
        if (expectedError.empty())
        {
            EXPECT_EQ(json, expected);
        }
        else
        {
            // The library puts line and column into its message, so equal text also means equal
            // positions.
            EXPECT_EQ(error, expectedError);
        }
    }
}

TEST(Json, ParseKeepsKeyOrderWhenAsked)
{
    nlohmann::ordered_json json;
    std::string error;
    ASSERT_TRUE(Json::Parse(R"({"crcs": {"zeta": 1, "alpha": -2}})", json, error));
    // The plain json type sorts its keys and would give "alpha" first.
    EXPECT_EQ(json["crcs"].begin().key(), "zeta");
}

class JsonDataFileFixture : public ::testing::Test
{
protected:
    void SetUp() override { Paths::SetReadOnly(m_Folder.Path()); }
    // The data folder is a process-wide setting, so it is put back for the tests that run after
    // this one.
    void TearDown() override { Paths::SetReadOnly(std::string(CAKESHOP_SOURCE_DIR) + "/data"); }

    void Write(const std::string& name, std::string_view text)
    {
        ASSERT_TRUE(Files::WriteAtomic(m_Folder.File(name), text));
    }

    TempFolder m_Folder;
};

TEST_F(JsonDataFileFixture, WarningsNameTheFileAndKey)
{
    Write("tiers.json", R"({"m_iLevel": 3, "m_fPrice": "cheap", "m_sColour": "red"})");
    // Collector and capture must exist before the load, since they gather what is reported while
    // they are alive.
    Json::WarningCollector collector;
    Log::Capture capture;
    cTier tier;
    // Warnings do not make a load fail: the call succeeds and the fields that fit are filled in.
    EXPECT_TRUE(Json::LoadDataFile("tiers.json", tier));
    EXPECT_EQ(tier.m_iLevel, 3);
    EXPECT_EQ(collector.Lines(),
              (std::vector<std::string>{"tiers.json: m_fPrice: expected a number, found string",
                                        "tiers.json: m_sColour: unknown key"}));
    EXPECT_TRUE(capture.Contains("tiers.json: m_sColour: unknown key"));
}

TEST_F(JsonDataFileFixture, CleanFileGivesNoWarnings)
{
    Write("tiers.json", R"({"m_iLevel": 3})");
    Json::WarningCollector collector;
    cTier tier;
    EXPECT_TRUE(Json::LoadDataFile("tiers.json", tier));
    EXPECT_TRUE(collector.Empty());
}

TEST_F(JsonDataFileFixture, MissingOrBrokenFileFailsAndLeavesTheRecord)
{
    // The text breaks off after the colon, so the file exists but does not parse.
    Write("broken.json", R"({"m_iLevel": )");
    Json::WarningCollector collector;
    Log::Capture capture;
    cTier tier;
    EXPECT_FALSE(Json::LoadDataFile("missing.json", tier));
    EXPECT_FALSE(Json::LoadDataFile("broken.json", tier));
    // Neither failure may touch the record, so a caller can go on with its defaults.
    EXPECT_EQ(tier, cTier());
    ASSERT_EQ(collector.Lines().size(), 2u);
    EXPECT_EQ(collector.Lines()[0], "missing.json: (document): file is missing");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The rest of the line is the parser's message and is left open.
    EXPECT_EQ(collector.Lines()[1].rfind("broken.json: (document): ", 0), 0u);
}
} // namespace
