/*
 * Serializes sample records, reads the bytes back into another record and compares the two, which
 * covers writer and reader together. Some tests fill the target with old values first, to show
 * that the read replaces them. Others look at the bytes or at list capacity, since equal records
 * alone would not reveal repeated data or lost room.
 */
#include "engine/Log.h"
#include "engine/nrbf/Nrbf.h"
#include "tests/engine/nrbf/NrbfSamples.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace NrbfSamples;

namespace
{
// How often a byte sequence occurs in a stream.
std::size_t Occurrences(const Nrbf::Bytes& bytes, std::string_view text)
{
    std::size_t count = 0;
    auto at = bytes.begin();
    while ((at = std::search(at, bytes.end(), text.begin(), text.end())) != bytes.end())
    {
        ++count;
        // Goes on one byte past the start of the match, so overlapping matches count too: "aa"
        // occurs twice in "aaa".
        ++at;
    }
    return count;
}

TEST(NrbfRoundTrip, EveryFieldKindComesBackEqual)
{
    const cRich written = FilledRich();
    const Nrbf::Bytes bytes = Nrbf::Serialize(written);

    cRich read;
    // Starts with text to show that a successful read clears it.
    std::string error = "not cleared";
    ASSERT_TRUE(Nrbf::Deserialize(bytes, read, &error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(read, written);
    EXPECT_EQ(read.m_TimeStamp, written.m_TimeStamp);
    EXPECT_EQ(read.m_Stamps.back(), INT64_MIN);
    EXPECT_EQ(read.m_sName, "Café ☕");
}

TEST(NrbfRoundTrip, ListsKeepTheirRoomAndEmptyListsStayEmpty)
{
    const cRich written = FilledRich();
    cRich read;
    ASSERT_TRUE(Nrbf::Deserialize(Nrbf::Serialize(written), read));
    EXPECT_EQ(read.m_Items.size(), 3u);
    // The room comes from reserve(32) in FilledRich and is part of what is saved, though just
    // three items are used.
    EXPECT_EQ(read.m_Items.capacity(), 32u);
    EXPECT_EQ(read.m_Requests.size(), 5u);
    EXPECT_EQ(read.m_Requests.capacity(), 8u);
    EXPECT_TRUE(read.m_Empty.empty());
}

TEST(NrbfRoundTrip, NullsEmptyOptionalFieldsAndLeaveOthersAlone)
{
    cRich written;
    written.m_Coins = std::nullopt;
    written.m_MaybeCount = std::nullopt;
    written.m_MaybeNested = std::nullopt;

    cRich read;
    // The optional fields start filled, so they end up empty only if a saved null resets them.
    read.m_Coins = "stale";
    read.m_MaybeCount = 5;
    read.m_MaybeNested = cNested{};
    ASSERT_TRUE(Nrbf::Deserialize(Nrbf::Serialize(written), read));
    EXPECT_FALSE(read.m_Coins.has_value());
    EXPECT_FALSE(read.m_MaybeCount.has_value());
    EXPECT_FALSE(read.m_MaybeNested.has_value());
}

TEST(NrbfRoundTrip, RepeatedTextsAndClassesAreWrittenOnce)
{
    cRich written = FilledRich();
    // Brings the list to 20 items, so a class description written per item would show up in the
    // count.
    for (std::int32_t i = 3; i < 20; ++i)
        written.m_Items.push_back({i, eBox::STANDARD, 0});
    const Nrbf::Bytes bytes = Nrbf::Serialize(written);
    // "a" appears twice in m_Names but is written once; the item class is described once and then
    // named by id.
    EXPECT_EQ(Occurrences(bytes, "longer text"), 1u);
    EXPECT_EQ(Occurrences(bytes, "m_UnlockStartTime"), 1u);

    cRich read;
    ASSERT_TRUE(Nrbf::Deserialize(bytes, read));
    EXPECT_EQ(read.m_Names, written.m_Names);
    EXPECT_EQ(read.m_Items, written.m_Items);
}

TEST(NrbfRoundTrip, EmptyDictionaryRoundTrips)
{
    cRich written = FilledRich();
    written.m_Balances.clear();
    // Starts with two balances, which the empty dictionary has to remove.
    cRich read = FilledRich();
    ASSERT_TRUE(Nrbf::Deserialize(Nrbf::Serialize(written), read));
    EXPECT_TRUE(read.m_Balances.empty());
}

TEST(NrbfRoundTrip, DictionaryHashSizeFollowsThePlatformGrowth)
{
    EXPECT_EQ(Nrbf::DictionaryHashSize(0), 0);
    EXPECT_EQ(Nrbf::DictionaryHashSize(1), 3);
    EXPECT_EQ(Nrbf::DictionaryHashSize(3), 3);
    EXPECT_EQ(Nrbf::DictionaryHashSize(4), 7);
    // Sizes go 3, 7, 17, 37, 89: each is the next table prime from double the last. Eight entries
    // outgrow 7, so the result is 17 and not the nearer prime 11.
    EXPECT_EQ(Nrbf::DictionaryHashSize(8), 17);
    EXPECT_EQ(Nrbf::DictionaryHashSize(38), 89);
}

TEST(NrbfRoundTrip, DeepButBoundedTreesRoundTrip)
{
    cNode root;
    cNode* node = &root;
    for (int i = 1; i <= 20; ++i)
    {
        node->m_Children.resize(2);
        node->m_Children[0].m_iValue = i;
        // The pointer stays valid because the vector that holds this child is not resized again.
        node = &node->m_Children[0];
    }
    cNode read;
    ASSERT_TRUE(Nrbf::Deserialize(Nrbf::Serialize(root), read));
    const cNode* walk = &read;
    int depth = 0;
    while (!walk->m_Children.empty())
    {
        ASSERT_EQ(walk->m_Children.size(), 2u);
        walk = &walk->m_Children[0];
        ++depth;
        EXPECT_EQ(walk->m_iValue, depth);
    }
    // Guards against a tree cut short, which would end the loop early without failing a check
    // inside it.
    EXPECT_EQ(depth, 20);
}
} // namespace
