/*
 * Feeds byte streams to the reader and checks the fields, log messages and object graph that come
 * out. All tests but the last build a Stream by hand, deserialize it into a fresh struct and
 * compare. The order of the writes is the test data: header first, then the root, then the objects
 * it refers to, then the end record. Member values must follow in the order of the names listed
 * before them, and an id in a reference must match the id its target is written with.
 */
#include "engine/Log.h"
#include "engine/nrbf/Nrbf.h"
#include "tests/engine/nrbf/NrbfSamples.h"

#include <gtest/gtest.h>

using namespace NrbfSamples;
using Nrbf::eBinaryType;
using Nrbf::ePrimitiveType;
using Nrbf::eRecordType;

namespace
{
// Gives the byte that stands for a type in the stream, so a test can hand either enum to
// Stream::Byte.
std::uint8_t Code(eBinaryType type)
{
    return static_cast<std::uint8_t>(type);
}
std::uint8_t Code(ePrimitiveType type)
{
    return static_cast<std::uint8_t>(type);
}

// The class record lists names without types, so each value arrives as a record that says what it
// is.
TEST(NrbfReader, UntypedClassWithTypedPrimitivesAndInlineString)
{
    Stream s;
    s.Header().Library(2);
    // Id 1 is the root id that Header writes by default. After the two names comes the library id,
    // which must match the 2 declared above.
    s.Record(eRecordType::CLASS_WITH_MEMBERS)
        .Int32(1)
        .Text("cTiny")
        .Int32(2)
        .Text("m_iValue")
        .Text("m_sName")
        .Int32(2);
    s.Record(eRecordType::MEMBER_PRIMITIVE_TYPED).Byte(Code(ePrimitiveType::INT32)).Int32(42);
    s.Record(eRecordType::BINARY_OBJECT_STRING).Int32(3).Text("ab");
    s.End();

    cTiny read;
    std::string error;
    ASSERT_TRUE(Nrbf::Deserialize(s.Bytes(), read, &error)) << error;
    EXPECT_EQ(read.m_iValue, 42);
    EXPECT_EQ(read.m_sName, "ab");
}

// The names stand in the opposite order to cTiny::Visit, so the values reach the right fields only
// if they are matched by name.
TEST(NrbfReader, UntypedSystemClassWithStringByForwardReference)
{
    Stream s;
    s.Header();
    s.Record(eRecordType::SYSTEM_CLASS_WITH_MEMBERS)
        .Int32(1)
        .Text("cTiny")
        .Int32(2)
        .Text("m_sName")
        .Text("m_iValue");
    // Id 5 is not defined until after the root's last member, so the reader has to fill this field
    // later.
    s.Record(eRecordType::MEMBER_REFERENCE).Int32(5);
    s.Record(eRecordType::MEMBER_PRIMITIVE_TYPED).Byte(Code(ePrimitiveType::INT32)).Int32(-7);
    s.Record(eRecordType::BINARY_OBJECT_STRING).Int32(5).Text("later");
    s.End();

    cTiny read;
    ASSERT_TRUE(Nrbf::Deserialize(s.Bytes(), read));
    EXPECT_EQ(read.m_iValue, -7);
    EXPECT_EQ(read.m_sName, "later");
}

struct cTexts
{
    static constexpr const char* TYPE_NAME = "cTexts";
    std::string m_sFirst;
    std::string m_sSecond;
    // Optional elements keep a null entry apart from an empty string.
    std::vector<std::optional<std::string>> m_Names;
    template <class V> void Visit(V& v)
    {
        v("m_sFirst", m_sFirst);
        v("m_sSecond", m_sSecond);
        v("m_Names", m_Names);
    }
};

TEST(NrbfReader, StringsByReferenceAndNullRunsInAnObjectArray)
{
    Stream s;
    s.Header();
    // This record also carries one type byte per member, after all the names. String and object
    // array need no further detail, so the values follow at once.
    s.Record(eRecordType::SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES)
        .Int32(1)
        .Text("cTexts")
        .Int32(3)
        .Text("m_sFirst")
        .Text("m_sSecond")
        .Text("m_Names")
        .Byte(Code(eBinaryType::STRING))
        .Byte(Code(eBinaryType::STRING))
        .Byte(Code(eBinaryType::OBJECT_ARRAY));
    // Defines string 2 in place as the value of m_sFirst; the reference after it gives m_sSecond
    // the same text.
    s.Record(eRecordType::BINARY_OBJECT_STRING).Int32(2).Text("shared");
    s.Record(eRecordType::MEMBER_REFERENCE).Int32(2);
    s.Record(eRecordType::MEMBER_REFERENCE).Int32(3);
    // Array 3 has five slots. The records below fill 1 + 2 + 1 + 1 of them, because the null run
    // covers two slots with one record.
    s.Record(eRecordType::ARRAY_SINGLE_OBJECT).Int32(3).Int32(5);
    s.Record(eRecordType::BINARY_OBJECT_STRING).Int32(4).Text("a");
    s.Record(eRecordType::OBJECT_NULL_MULTIPLE_256).Byte(2);
    s.Record(eRecordType::MEMBER_REFERENCE).Int32(4);
    // Points outside the array, to the string that was defined as a member of the root.
    s.Record(eRecordType::MEMBER_REFERENCE).Int32(2);
    s.End();

    cTexts read;
    std::string error;
    ASSERT_TRUE(Nrbf::Deserialize(s.Bytes(), read, &error)) << error;
    EXPECT_EQ(read.m_sFirst, "shared");
    EXPECT_EQ(read.m_sSecond, "shared");
    const std::vector<std::optional<std::string>> names = {"a", std::nullopt, std::nullopt, "a", "shared"};
    EXPECT_EQ(read.m_Names, names);
}

// The last two fields are declared in the opposite form to what the stream holds: m_FromList
// receives a saved list, m_FromArray a plain array.
struct cArrays
{
    static constexpr const char* TYPE_NAME = "cArrays";
    std::vector<std::int32_t> m_Offset;
    std::vector<std::vector<std::int32_t>> m_Jagged;
    std::vector<std::int32_t> m_FromList;
    List<std::int32_t> m_FromArray;
    template <class V> void Visit(V& v)
    {
        v("m_Offset", m_Offset);
        v("m_Jagged", m_Jagged);
        v("m_FromList", m_FromList);
        v("m_FromArray", m_FromArray);
    }
};

TEST(NrbfReader, BinaryArraysOfEveryRankOneKind)
{
    Stream s;
    s.Header();
    s.Record(eRecordType::SYSTEM_CLASS_WITH_MEMBERS)
        .Int32(1)
        .Text("cArrays")
        .Int32(4)
        .Text("m_Offset")
        .Text("m_Jagged")
        .Text("m_FromList")
        .Text("m_FromArray");
    // All four members are references, so the arrays and the list follow the root as objects 2, 3,
    // 6 and 8.
    s.Record(eRecordType::MEMBER_REFERENCE).Int32(2);
    s.Record(eRecordType::MEMBER_REFERENCE).Int32(3);
    s.Record(eRecordType::MEMBER_REFERENCE).Int32(6);
    s.Record(eRecordType::MEMBER_REFERENCE).Int32(8);
    // Single with a lower bound of 5.
    s.Record(eRecordType::BINARY_ARRAY).Int32(2).Byte(3).Int32(1).Int32(2).Int32(5);
    // The elements lie raw behind the type bytes. The lower bound does not shift them: 10 and 11
    // end up at indexes 0 and 1, with no five empty places before them.
    s.Byte(Code(eBinaryType::PRIMITIVE)).Byte(Code(ePrimitiveType::INT32)).Int32(10).Int32(11);
    // Jagged: an array of two Int32 arrays, the second inline.
    s.Record(eRecordType::BINARY_ARRAY).Int32(3).Byte(1).Int32(1).Int32(2);
    s.Byte(Code(eBinaryType::PRIMITIVE_ARRAY)).Byte(Code(ePrimitiveType::INT32));
    // The first element is a reference to array 4, written later, and the second is array 5 in
    // place. Order in the result follows the slots and not the stream, hence {1, 2} before {3}.
    s.Record(eRecordType::MEMBER_REFERENCE).Int32(4);
    s.Record(eRecordType::ARRAY_SINGLE_PRIMITIVE)
        .Int32(5)
        .Int32(1)
        .Byte(Code(ePrimitiveType::INT32))
        .Int32(3);
    s.Record(eRecordType::ARRAY_SINGLE_PRIMITIVE)
        .Int32(4)
        .Int32(2)
        .Byte(Code(ePrimitiveType::INT32))
        .Int32(1)
        .Int32(2);
    // A list saved where the record now has an array, and the other way round.
    s.Record(eRecordType::SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES)
        .Int32(6)
        .Text("System.Collections.Generic.List`1[[System.Int32]]")
        .Int32(3)
        .Text("_items")
        .Text("_size")
        .Text("_version")
        .Byte(Code(eBinaryType::PRIMITIVE_ARRAY))
        .Byte(Code(eBinaryType::PRIMITIVE))
        .Byte(Code(eBinaryType::PRIMITIVE))
        .Byte(Code(ePrimitiveType::INT32))
        .Byte(Code(ePrimitiveType::INT32))
        .Byte(Code(ePrimitiveType::INT32));
    s.Record(eRecordType::MEMBER_REFERENCE).Int32(7);
    // _size and _version were typed as Int32 in the class record, so their values stand here
    // without a record byte.
    s.Int32(1).Int32(1);
    // The items array has room for four, but _size is 1, so just the 9 may reach the field and the
    // three zeros are dropped.
    s.Record(eRecordType::ARRAY_SINGLE_PRIMITIVE).Int32(7).Int32(4).Byte(Code(ePrimitiveType::INT32));
    s.Int32(9).Int32(0).Int32(0).Int32(0);
    s.Record(eRecordType::ARRAY_SINGLE_PRIMITIVE)
        .Int32(8)
        .Int32(2)
        .Byte(Code(ePrimitiveType::INT32))
        .Int32(4)
        .Int32(5);
    s.End();

    cArrays read;
    std::string error;
    ASSERT_TRUE(Nrbf::Deserialize(s.Bytes(), read, &error)) << error;
    EXPECT_EQ(read.m_Offset, (std::vector<std::int32_t>{10, 11}));
    EXPECT_EQ(read.m_Jagged, (std::vector<std::vector<std::int32_t>>{{1, 2}, {3}}));
    EXPECT_EQ(read.m_FromList, (std::vector<std::int32_t>{9}));
    EXPECT_EQ(read.m_FromArray, (List<std::int32_t>{4, 5}));
}

// Fields whose saved value cannot be used start at values other than zero, which tells a field
// left alone from one that was cleared.
struct cNumbers
{
    static constexpr const char* TYPE_NAME = "cNumbers";
    std::int32_t m_iWidened = 0;
    std::int32_t m_iTooBig = 3;
    float m_fFromInt = 0.0f;
    std::int32_t m_iFromFloat = 4;
    std::int32_t m_iFromText = 5;
    std::int64_t m_Stamp = 0;
    bool m_bKept = true;
    std::int32_t m_iMissing = 6;
    template <class V> void Visit(V& v)
    {
        v("m_iWidened", m_iWidened);
        v("m_iTooBig", m_iTooBig);
        v("m_fFromInt", m_fFromInt);
        v("m_iFromFloat", m_iFromFloat);
        v("m_iFromText", m_iFromText);
        v("m_Stamp", m_Stamp);
        v("m_bKept", m_bKept);
        v("m_iMissing", m_iMissing);
    }
};

// A saved number is converted when the field can hold it; otherwise the field keeps its value, a
// message is logged and the read still succeeds.
TEST(NrbfReader, CompatibleNumbersConvertAndTheRestKeepTheirValue)
{
    Stream s;
    s.Header();
    s.Record(eRecordType::SYSTEM_CLASS_WITH_MEMBERS)
        .Int32(1)
        .Text("cNumbers")
        .Int32(8)
        .Text("m_iWidened")
        .Text("m_iTooBig")
        .Text("m_fFromInt")
        .Text("m_iFromFloat")
        .Text("m_iFromText")
        .Text("m_Stamp")
        .Text("m_bKept")
        .Text("m_sUnknown");
    s.Record(eRecordType::MEMBER_PRIMITIVE_TYPED).Byte(Code(ePrimitiveType::INT64)).Int64(7);
    // 2 to the power of 40 is beyond the Int32 range, so the field must stay 3 and not take the
    // low 32 bits, which are zero.
    s.Record(eRecordType::MEMBER_PRIMITIVE_TYPED).Byte(Code(ePrimitiveType::INT64)).Int64(1ll << 40);
    s.Record(eRecordType::MEMBER_PRIMITIVE_TYPED).Byte(Code(ePrimitiveType::INT32)).Int32(12);
    // These are the bits of the double 1.5. A floating value is not rounded into an integer field.
    s.Record(eRecordType::MEMBER_PRIMITIVE_TYPED)
        .Byte(Code(ePrimitiveType::DOUBLE))
        .Int64(0x3FF8000000000000);
    s.Record(eRecordType::BINARY_OBJECT_STRING).Int32(2).Text("12");
    // A date goes into a 64-bit integer field with all its bits. The high bit set here would be
    // lost if just the tick count were kept.
    s.Record(eRecordType::MEMBER_PRIMITIVE_TYPED)
        .Byte(Code(ePrimitiveType::DATE_TIME))
        .Int64(0x4000000000000123);
    // Zero would turn the flag false if integers were converted to bool, so a flag that is still
    // true proves they are not.
    s.Record(eRecordType::MEMBER_PRIMITIVE_TYPED).Byte(Code(ePrimitiveType::INT32)).Int32(0);
    // No field has this name, yet the record must be read to keep the stream in step.
    s.Record(eRecordType::BINARY_OBJECT_STRING).Int32(3).Text("ignored");
    s.End();

    // Has to exist before Deserialize runs, since the checks below look for messages logged during
    // the read.
    Log::Capture log;
    cNumbers read;
    std::string error;
    ASSERT_TRUE(Nrbf::Deserialize(s.Bytes(), read, &error)) << error;
    EXPECT_EQ(read.m_iWidened, 7);
    EXPECT_EQ(read.m_iTooBig, 3);
    EXPECT_FLOAT_EQ(read.m_fFromInt, 12.0f);
    EXPECT_EQ(read.m_iFromFloat, 4);
    EXPECT_EQ(read.m_iFromText, 5);
    EXPECT_EQ(read.m_Stamp, 0x4000000000000123);
    EXPECT_TRUE(read.m_bKept);
    EXPECT_EQ(read.m_iMissing, 6);
    EXPECT_TRUE(log.Contains("m_iWidened was saved as Int64 and is converted"));
    EXPECT_TRUE(log.Contains("m_iTooBig was saved as Int64, which does not fit"));
    EXPECT_TRUE(log.Contains("m_iFromFloat was saved as Double"));
    EXPECT_TRUE(log.Contains("m_iFromText was saved as String"));
    EXPECT_TRUE(log.Contains("m_bKept was saved as Int32"));
    // Members known to one side alone are normal between versions of a record, so neither case is
    // logged.
    EXPECT_FALSE(log.Contains("m_sUnknown"));
    EXPECT_FALSE(log.Contains("m_iMissing"));
}

struct cLists
{
    static constexpr const char* TYPE_NAME = "cLists";
    List<std::int32_t> m_Values;
    std::array<std::int32_t, 3> m_Fixed = {1, 2, 3};
    template <class V> void Visit(V& v)
    {
        v("m_Values", m_Values);
        v("m_Fixed", m_Fixed);
    }
};

// A size or length that disagrees with the data must not fail the read: a list shrinks to the
// items present, and a fixed array takes what was saved.
TEST(NrbfReader, ListSizeBeyondItsItemsIsCutAndFixedArraysKeepTheirSize)
{
    Stream s;
    s.Header();
    s.Record(eRecordType::SYSTEM_CLASS_WITH_MEMBERS)
        .Int32(1)
        .Text("cLists")
        .Int32(2)
        .Text("m_Values")
        .Text("m_Fixed");
    s.Record(eRecordType::MEMBER_REFERENCE).Int32(2);
    s.Record(eRecordType::MEMBER_REFERENCE).Int32(4);
    // A bare class name and no _version member are enough here for the object to be read as a
    // list.
    s.Record(eRecordType::SYSTEM_CLASS_WITH_MEMBERS)
        .Int32(2)
        .Text("List")
        .Int32(2)
        .Text("_items")
        .Text("_size");
    s.Record(eRecordType::MEMBER_REFERENCE).Int32(3);
    // The largest Int32 as size, against two stored items. The result must hold two, so the size
    // cannot be used as it stands to make room.
    s.Record(eRecordType::MEMBER_PRIMITIVE_TYPED).Byte(Code(ePrimitiveType::INT32)).Int32(0x7FFFFFFF);
    s.Record(eRecordType::ARRAY_SINGLE_PRIMITIVE)
        .Int32(3)
        .Int32(2)
        .Byte(Code(ePrimitiveType::INT32))
        .Int32(8)
        .Int32(9);
    s.Record(eRecordType::ARRAY_SINGLE_PRIMITIVE)
        .Int32(4)
        .Int32(2)
        .Byte(Code(ePrimitiveType::INT32))
        .Int32(5)
        .Int32(6);
    s.End();

    Log::Capture log;
    cLists read;
    ASSERT_TRUE(Nrbf::Deserialize(s.Bytes(), read));
    EXPECT_EQ(read.m_Values, (List<std::int32_t>{8, 9}));
    // The two saved entries replace the first two; the third keeps its default of 3.
    EXPECT_EQ(read.m_Fixed, (std::array<std::int32_t, 3>{5, 6, 3}));
    EXPECT_TRUE(log.Contains("m_Values is a list of 2147483647 items with room for 2"));
    EXPECT_TRUE(log.Contains("m_Fixed was saved with 2 entries into a field of 3"));
}

// Uses Reader and Graph directly, without a struct to fill, so members are looked up by name.
TEST(NrbfReader, GraphGivesMembersAndRawElements)
{
    const Nrbf::Bytes bytes = Nrbf::Serialize(FilledRich());
    Nrbf::Graph graph;
    Nrbf::Reader reader;
    ASSERT_TRUE(reader.Parse(bytes, graph)) << reader.Error();
    const Nrbf::Object* root = graph.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(graph.ClassOf(*root).m_Name, "cSample+cRich");
    const Nrbf::Value* slots = graph.Member(*root, "m_Slots");
    ASSERT_NE(slots, nullptr);
    // The member's value holds no elements itself; m_iObject leads to the array object in the
    // graph.
    const Nrbf::Object& array = graph.At(slots->m_iObject);
    EXPECT_EQ(array.m_RawType, ePrimitiveType::INT32);
    ASSERT_EQ(array.m_iLength, 4);
    // Elements of a primitive array are decoded on request. Index 1 of the sample's {4, 9, 2, -1}
    // is 9.
    EXPECT_EQ(graph.RawElement(array, 1).m_iInteger, 9);
    // An unknown name gives null, so callers must test the result before using it.
    EXPECT_EQ(graph.Member(*root, "m_NotThere"), nullptr);
}
} // namespace
