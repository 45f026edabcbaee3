/*
 * Covers a dictionary that is saved as two parallel lists, and helpers that read, write and filter
 * dictionaries of several kinds. The dictionary tests go both ways: entries are copied to the keys
 * and values lists for writing, and rebuilt from them after loading. ListsVisitor plays the saving
 * or loading side of Visit. The helper tests run on JSON objects, on the serializable dictionary
 * and on std::map, and check what is returned, thrown or left untouched.
 */
#include "core/utils/DictionaryExtensionMethods.h"
#include "core/utils/cSerializableDictionary.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeinfo>

namespace
{
using StrInt = cSerializableDictionary<std::string, int>;

// Stands in for a data loader: replaces the lists it is given, or only looks at them.
struct ListsVisitor
{
    // Null leaves the list as handed over, as a writer would; a set pointer makes the visitor
    // overwrite it, as a loader would.
    List<std::string>* keysIn = nullptr;
    List<int>* valuesIn = nullptr;
    // Copied before any replacement, so these show what the dictionary itself offered.
    List<std::string> keysSeen;
    List<int> valuesSeen;
    // The element type picks the overload, strings for keys and ints for values, and the name
    // check confirms that the right list arrived.
    void operator()(const char* name, List<std::string>& keys)
    {
        EXPECT_STREQ(name, "keys");
        keysSeen = keys;
        if (keysIn)
        {
            keys = *keysIn;
        }
    }
    void operator()(const char* name, List<int>& values)
    {
        EXPECT_STREQ(name, "values");
        valuesSeen = values;
        if (valuesIn)
        {
            values = *valuesIn;
        }
    }
};

TEST(cSerializableDictionary, ListsFollowTheEntryOrder)
{
    StrInt dictionary;
    dictionary["Gems"] = 5;
    dictionary.Add("Coins", 7);
    // Add refuses a key that exists, so Gems keeps 5 instead of becoming 1.
    EXPECT_FALSE(dictionary.Add("Gems", 1));
    dictionary.OnBeforeSerialize();
    // Gems comes first because it was inserted first; sorting by key would put Coins ahead.
    EXPECT_EQ(dictionary.keys, (List<std::string>{"Gems", "Coins"}));
    EXPECT_EQ(dictionary.values, (List<int>{5, 7}));
}

TEST(cSerializableDictionary, RebuiltFromLoadedLists)
{
    StrInt dictionary;
    // An entry from before the load, to show that loading replaces the contents rather than
    // merging into them.
    dictionary["Old"] = 1;
    List<std::string> keys{"a", "b"};
    List<int> values{1, 2};
    ListsVisitor loader;
    loader.keysIn = &keys;
    loader.valuesIn = &values;
    // The visitor swaps both lists during this call, and the entries are rebuilt from them before
    // it returns.
    dictionary.Visit(loader);
    EXPECT_EQ(dictionary.Count(), 2);
    EXPECT_FALSE(dictionary.ContainsKey("Old"));
    int value = 0;
    EXPECT_TRUE(dictionary.TryGetValue("b", value));
    EXPECT_EQ(value, 2);
}

TEST(cSerializableDictionary, WritingVisitorSeesTheEntriesAndChangesNothing)
{
    StrInt dictionary;
    dictionary["x"] = 3;
    ListsVisitor writer;
    dictionary.Visit(writer);
    // Visit fills the lists from the entries by itself; no OnBeforeSerialize call is needed first.
    EXPECT_EQ(writer.keysSeen, (List<std::string>{"x"}));
    EXPECT_EQ(writer.valuesSeen, (List<int>{3}));
    EXPECT_EQ(dictionary.Count(), 1);
}

TEST(cSerializableDictionary, MismatchedListsLeaveItEmptyWithTheError)
{
    StrInt dictionary;
    // This entry must go as well: after a failed rebuild the dictionary is empty, not left at its
    // earlier state.
    dictionary["kept?"] = 1;
    dictionary.keys = {"a", "b"};
    dictionary.values = {1};
    Log::Capture capture;
    EXPECT_FALSE(dictionary.OnAfterDeserialize());
    EXPECT_EQ(dictionary.Count(), 0);
    EXPECT_TRUE(
        capture.Contains("there are 2 keys and 1 values after deserialization. Make sure that both key and "
                         "value types are serializable."));
}

TEST(cSerializableDictionary, RepeatedKeyLeavesItEmpty)
{
    StrInt dictionary;
    // Neither value for the repeated key is kept; the rebuild fails as a whole.
    dictionary.keys = {"a", "a"};
    dictionary.values = {1, 2};
    Log::Capture capture;
    EXPECT_FALSE(dictionary.OnAfterDeserialize());
    EXPECT_EQ(dictionary.Count(), 0);
    EXPECT_TRUE(capture.Contains("appears twice"));
}

TEST(DictionaryExtensionMethods, GetAndTryGetFollowTheTypeRules)
{
    nlohmann::ordered_json dictionary = nlohmann::ordered_json::object();
    DictionaryExtensionMethods::Set(dictionary, "name", "cake");
    DictionaryExtensionMethods::Set(dictionary, "count", 3);
    DictionaryExtensionMethods::Set(dictionary, "ratio", 0.5);
    DictionaryExtensionMethods::Set(dictionary, "none", nullptr);
    DictionaryExtensionMethods::Set(dictionary, "count", 4); // replaces

    EXPECT_EQ(DictionaryExtensionMethods::Get<std::string>(dictionary, "name"), "cake");
    EXPECT_EQ(DictionaryExtensionMethods::Get<int>(dictionary, "count"), 4);
    // A JSON null reads as an empty string through Get, whereas TryGet below reports it as a
    // failure.
    EXPECT_EQ(DictionaryExtensionMethods::Get<std::string>(dictionary, "none"), "");
    // A missing key and a value of the wrong type throw different exceptions, so callers can tell
    // them apart.
    EXPECT_THROW(DictionaryExtensionMethods::Get<int>(dictionary, "missing"), std::out_of_range);
    EXPECT_THROW(DictionaryExtensionMethods::Get<int>(dictionary, "name"), std::bad_cast);

    // Starting from a non-empty text shows that a failed TryGet resets the output instead of
    // leaving it alone.
    std::string text = "x";
    EXPECT_FALSE(DictionaryExtensionMethods::TryGet(dictionary, "count", text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(DictionaryExtensionMethods::TryGet(dictionary, "none", text));
    int count = -1;
    // 0.5 is not cut down to an int: the call fails and the earlier -1 becomes 0.
    EXPECT_FALSE(DictionaryExtensionMethods::TryGet(dictionary, "ratio", count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(DictionaryExtensionMethods::TryGet(dictionary, "count", count));
    EXPECT_EQ(count, 4);
    double ratio = 0.0;
    EXPECT_TRUE(DictionaryExtensionMethods::TryGet(dictionary, "ratio", ratio));
    EXPECT_DOUBLE_EQ(ratio, 0.5);
    std::uint8_t small = 0;
    // 300 is above 255, the top of a uint8_t, so it is refused rather than wrapped to 44.
    DictionaryExtensionMethods::Set(dictionary, "big", 300);
    EXPECT_FALSE(DictionaryExtensionMethods::TryGet(dictionary, "big", small));
}

TEST(DictionaryExtensionMethods, NonObjectsAreLeftAlone)
{
    nlohmann::json list = nlohmann::json::array({1, 2});
    Log::Capture capture;
    // The array is not turned into an object and gains no element.
    DictionaryExtensionMethods::Set(list, "a", 1);
    EXPECT_EQ(list.size(), 2u);
    int value = 0;
    EXPECT_FALSE(DictionaryExtensionMethods::TryGet(list, "a", value));
    // The predicate accepts anything, so a result of 0 means there were no entries to offer it.
    EXPECT_EQ(DictionaryExtensionMethods::RemoveAll(list, [](const std::string&, const nlohmann::json&)
                                                    { return true; }),
              0);
}

TEST(DictionaryExtensionMethods, RemoveAllKeepsTheOthersInOrder)
{
    // Removed keys sit between kept ones, so the remaining b, a, c show that erasing neither skips
    // nor reorders entries.
    auto crcs =
        nlohmann::ordered_json::parse(R"({"b": "1", ".hidden": "2", "a": "3", ".DS_Store": "4", "c": "5"})");
    int removed = DictionaryExtensionMethods::RemoveAll(
        crcs, [](const std::string& key, const nlohmann::ordered_json&) { return key.starts_with("."); });
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(crcs.dump(), R"({"b":"1","a":"3","c":"5"})");

    StrInt dictionary;
    dictionary["x"] = 1;
    dictionary["y"] = 2;
    dictionary["z"] = 3;
    EXPECT_EQ(
        DictionaryExtensionMethods::RemoveAll(dictionary, [](const std::string&, int v) { return v == 2; }),
        1);
    // The lists are refreshed from the entries here, so that keys reflects the removal.
    dictionary.OnBeforeSerialize();
    EXPECT_EQ(dictionary.keys, (List<std::string>{"x", "z"}));

    std::map<int, int> map{{1, 1}, {2, 2}, {3, 3}};
    // The predicate picks what to remove: 1 and 3 go, giving 2, and key 2 remains.
    EXPECT_EQ(DictionaryExtensionMethods::RemoveAll(map, [](int k, int) { return k != 2; }), 2);
    EXPECT_EQ(map.size(), 1u);
}
} // namespace
