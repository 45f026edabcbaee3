#include "engine/nrbf/Nrbf.h"
#include "tests/engine/nrbf/NrbfSamples.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace NrbfSamples;

namespace
{
void Append(std::vector<std::uint8_t>& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

bool Contains(const Nrbf::Bytes& bytes, const std::vector<std::uint8_t>& part)
{
    return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

// The whole stream of a class with one Int32 and one String, written out from the format's record
// layouts.
TEST(NrbfExactBytes, TinyClassMatchesTheFormatByteForByte)
{
    cTiny tiny;
    tiny.m_iValue = 42;
    tiny.m_sName = "ab";

    std::vector<std::uint8_t> expected = {
        0x00,                   // SerializedStreamHeader
        0x01, 0x00, 0x00, 0x00, //   root id 1
        0xFF, 0xFF, 0xFF, 0xFF, //   header id -1
        0x01, 0x00, 0x00, 0x00, //   major version 1
        0x00, 0x00, 0x00, 0x00, //   minor version 0
        0x0C,                   // BinaryLibrary
        0x02, 0x00, 0x00, 0x00, //   library id 2
        0x46,                   //   name: 70 bytes
    };
    expected.reserve(256);
    Append(expected, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    const std::vector<std::uint8_t> classRecord = {
        0x05,                                            // ClassWithMembersAndTypes
        0x01, 0x00, 0x00, 0x00,                          //   object id 1
        0x05, 'c',  'T',  'i',  'n', 'y',                //   class name
        0x02, 0x00, 0x00, 0x00,                          //   2 members
        0x08, 'm',  '_',  'i',  'V', 'a', 'l', 'u', 'e', //
        0x07, 'm',  '_',  's',  'N', 'a', 'm', 'e',      //
        0x00,                                            //   m_iValue: Primitive
        0x01,                                            //   m_sName: String
        0x08,                                            //   Primitive is Int32
        0x02, 0x00, 0x00, 0x00,                          //   library id 2
        0x2A, 0x00, 0x00, 0x00,                          //   m_iValue = 42
        0x06,                                            // BinaryObjectString (m_sName)
        0x03, 0x00, 0x00, 0x00,                          //   object id 3
        0x02, 'a',  'b',                                 //   "ab"
        0x0B,                                            // MessageEnd
    };
    expected.insert(expected.end(), classRecord.begin(), classRecord.end());

    EXPECT_EQ(Nrbf::Serialize(tiny), expected);

    cTiny read;
    ASSERT_TRUE(Nrbf::Deserialize(expected, read));
    EXPECT_EQ(read.m_iValue, 42);
    EXPECT_EQ(read.m_sName, "ab");
}

struct cListHolder
{
    static constexpr const char* TYPE_NAME = "cHolder";
    List<std::int32_t> m_Values;
    template <class V> void Visit(V& v) { v("m_Values", m_Values); }
};

TEST(NrbfExactBytes, ListIsThePlatformClassWithItsItemArray)
{
    cListHolder holder;
    holder.m_Values = {7, 8};
    holder.m_Values.reserve(4);
    const Nrbf::Bytes bytes = Nrbf::Serialize(holder);

    // Member type: SystemClass with the list's name; the list object 3 is a system class record
    // with _items (a primitive array of Int32), _size and _version, then the array of its room.
    std::vector<std::uint8_t> list = {0x04, 0x03, 0x00, 0x00, 0x00};
    list.reserve(512);
    const std::string name =
        "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";
    ASSERT_LT(name.size(), 128u); // one length byte
    list.push_back(static_cast<std::uint8_t>(name.size()));
    Append(list, name);
    const std::vector<std::uint8_t> rest = {
        0x03, 0x00, 0x00, 0x00,                                                    // 3 members
        0x06, '_',  'i',  't',  'e',  'm',  's',  0x05, '_',  's',  'i', 'z', 'e', //
        0x08, '_',  'v',  'e',  'r',  's',  'i',  'o',  'n',                       //
        0x07, 0x00, 0x00,                                           // PrimitiveArray, Primitive, Primitive
        0x08, 0x08, 0x08,                                           // Int32 each
        0x09, 0x04, 0x00, 0x00, 0x00,                               // _items: MemberReference 4
        0x02, 0x00, 0x00, 0x00,                                     // _size 2
        0x02, 0x00, 0x00, 0x00,                                     // _version 2
        0x0F, 0x04, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x08, // ArraySinglePrimitive 4 x Int32
        0x07, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00,             //   7, 8
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,             //   unused room
        0x0B,                                                       // MessageEnd
    };
    list.insert(list.end(), rest.begin(), rest.end());
    ASSERT_GE(bytes.size(), list.size());
    EXPECT_TRUE(std::equal(list.begin(), list.end(), bytes.end() - static_cast<std::ptrdiff_t>(list.size())));
}

struct cNullRuns
{
    static constexpr const char* TYPE_NAME = "cNullRuns";
    std::vector<std::optional<std::string>> m_Few = std::vector<std::optional<std::string>>(3);
    std::vector<std::optional<std::string>> m_Many = std::vector<std::optional<std::string>>(300);
    std::vector<std::optional<std::string>> m_One = std::vector<std::optional<std::string>>(1);
    template <class V> void Visit(V& v)
    {
        v("m_Few", m_Few);
        v("m_Many", m_Many);
        v("m_One", m_One);
    }
};

TEST(NrbfExactBytes, NullRunsUseTheShortestRecord)
{
    const Nrbf::Bytes bytes = Nrbf::Serialize(cNullRuns{});
    // Ids: root 1, library 2, then the arrays 3, 4 and 5.
    // ArraySingleString id 3, 3 elements, ObjectNullMultiple256 3.
    EXPECT_TRUE(Contains(bytes, {0x11, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x0D, 0x03}));
    // ArraySingleString id 4, 300 elements, ObjectNullMultiple 300.
    EXPECT_TRUE(Contains(
        bytes, {0x11, 0x04, 0x00, 0x00, 0x00, 0x2C, 0x01, 0x00, 0x00, 0x0E, 0x2C, 0x01, 0x00, 0x00}));
    // ArraySingleString id 5, 1 element, ObjectNull.
    EXPECT_TRUE(Contains(bytes, {0x11, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0A, 0x0B}));

    cNullRuns read;
    read.m_Many.assign(2, "x");
    ASSERT_TRUE(Nrbf::Deserialize(bytes, read));
    EXPECT_EQ(read.m_Many.size(), 300u);
    EXPECT_TRUE(
        std::none_of(read.m_Many.begin(), read.m_Many.end(), [](const auto& s) { return s.has_value(); }));
}

struct cNullable
{
    static constexpr const char* TYPE_NAME = "cNullable";
    std::optional<std::int32_t> m_Value = 5;
    template <class V> void Visit(V& v) { v("m_Value", m_Value); }
};

TEST(NrbfExactBytes, NullablePrimitiveIsATypedPrimitiveRecord)
{
    const Nrbf::Bytes bytes = Nrbf::Serialize(cNullable{});
    // MemberPrimitiveTyped Int32 5, then MessageEnd.
    const std::vector<std::uint8_t> tail = {0x08, 0x08, 0x05, 0x00, 0x00, 0x00, 0x0B};
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - 7));
}
} // namespace
