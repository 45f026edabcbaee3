/*
 * Feeds damaged, hostile-sized or plainly wrong NRBF streams to Nrbf::Deserialize and expects a
 * refusal that gives a reason and leaves the target record as it was. Damage comes from two
 * sources: streams made by Nrbf::Serialize are cut or have bytes altered, and streams that the
 * serialiser would not produce are written record by record with the Stream builder. Refused()
 * judges most of the single cases, and DamagedCases() supplies the table of hand-built ones. The
 * later tests check the limits on nesting, bytes, objects and values, where a small stream can
 * demand a lot of work.
 */
#include "engine/Log.h"
#include "engine/nrbf/Nrbf.h"
#include "tests/engine/nrbf/NrbfSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

using namespace NrbfSamples;
using Nrbf::eBinaryType;
using Nrbf::ePrimitiveType;
using Nrbf::eRecordType;

namespace
{
// Stream::Byte is given raw numbers, so the scoped enums need a cast before they can be written as
// type codes. There is one overload for each enum because the two number their kinds separately.
std::uint8_t Code(eBinaryType type)
{
    return static_cast<std::uint8_t>(type);
}
std::uint8_t Code(ePrimitiveType type)
{
    return static_cast<std::uint8_t>(type);
}

// Deserialises into a filled record and checks the stream is refused with the record untouched.
::testing::AssertionResult Refused(std::span<const std::uint8_t> bytes, std::string_view reason = {})
{
    // The record starts out filled, not default, so a reader that cleared it or loaded half of it
    // before failing would show up in the comparison below.
    const cRich before = FilledRich();
    cRich record = before;
    std::string error;
    if (Nrbf::Deserialize(bytes, record, &error))
        return ::testing::AssertionFailure() << "the stream was accepted";
    if (!(record == before))
        return ::testing::AssertionFailure() << "the record changed on failure: " << error;
    if (error.empty())
        return ::testing::AssertionFailure() << "no reason given";
    // The reason is matched as a substring, so a case can name just the telling part of the
    // message. An empty reason skips this check, which suits the truncation test, where the
    // message depends on where the cut falls.
    if (!reason.empty() && error.find(reason) == std::string::npos)
        return ::testing::AssertionFailure() << "reason \"" << error << "\" lacks \"" << reason << "\"";
    return ::testing::AssertionSuccess();
}

// Every stream here that is refused may log a line, so the echo is off while a test runs and on
// again afterwards. Log::Capture still sees the messages with the echo off, as the logging test
// relies on.
class NrbfDamaged : public ::testing::Test
{
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
};

TEST_F(NrbfDamaged, EveryTruncationIsRefused)
{
    const Nrbf::Bytes bytes = Nrbf::Serialize(FilledRich());
    // The length stops one short of the full size, so the whole stream is not tried, but the cut
    // that loses just the last byte is. Length 0 covers the empty stream.
    for (std::size_t length = 0; length < bytes.size(); ++length)
        ASSERT_TRUE(Refused(std::span(bytes).first(length))) << "cut at " << length;
}

TEST_F(NrbfDamaged, RefusalIsLoggedWithItsReason)
{
    const Nrbf::Bytes bytes = Nrbf::Serialize(FilledRich());
    Log::Capture log;
    cRich record;
    // No error string is passed here, so the log is the one place where the reason can be found.
    EXPECT_FALSE(Nrbf::Deserialize(std::span(bytes).first(40), record));
    EXPECT_TRUE(log.Contains("NRBF stream refused: the stream ends"));
}

TEST_F(NrbfDamaged, RandomBytesAndRandomDamageNeverCrash)
{
    // The seed is fixed and the engine's sequence is set by the C++ standard, so a failing round
    // fails again on the next run.
    std::mt19937 random(1234);
    const Nrbf::Bytes valid = Nrbf::Serialize(FilledRich());
    for (int round = 0; round < 3000; ++round)
    {
        Nrbf::Bytes bytes;
        // One round in three is pure noise of 0 to 299 bytes. The other two start from a valid
        // stream, which gets the damage past the early checks and deeper into the reader.
        if (round % 3 == 0)
        {
            bytes.resize(random() % 300);
            for (std::uint8_t& b : bytes)
                b = static_cast<std::uint8_t>(random());
            // Both conditions hold for rounds divisible by 6, such as 0, 6 and 12. Zero is the
            // code of the header record. The length may be 0, so the emptiness test must come
            // before bytes[0] is touched.
            if (!bytes.empty() && round % 2 == 0)
                bytes[0] = 0; // get past the header check now and then
        }
        else
        {
            bytes = valid;
            // One to four single-bit flips. Two of them can land on the same bit and cancel out,
            // so a round may end with the valid stream again.
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i)
                bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        }
        cRich record = FilledRich();
        std::string error;
        // Acceptance is not a failure: a flip inside a stored number still leaves a well-formed
        // stream. What must hold is that a refusal says why.
        if (!Nrbf::Deserialize(bytes, record, &error))
        {
            ASSERT_FALSE(error.empty());
        }
    }
}

TEST_F(NrbfDamaged, FlippedByteInTheRootClassNameIsAWrongClass)
{
    Nrbf::Bytes bytes = Nrbf::Serialize(FilledRich());
    const std::string_view name = "cSample+cRich";
    // Offset 3 is the 'm' of cSample, and 0x6D ^ 0x01 gives 0x6C, so the name becomes
    // cSalple+cRich. Its length is unchanged, so the stream still parses and the class name check
    // is what refuses it.
    const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    *(at + 3) ^= 0x01;
    EXPECT_TRUE(Refused(bytes, "not a cSample+cRich"));
}

TEST_F(NrbfDamaged, WrongRootClassIsRefused)
{
    cOther other;
    other.m_iCount = 5;
    // This stream is well formed; it just holds another class. The message has to name both the
    // class found and the class wanted.
    EXPECT_TRUE(Refused(Nrbf::Serialize(other), "the root object is a cSample+cOther, not a cSample+cRich"));
}

// One row of the table: m_Name is printed when the row fails, and m_Reason is the part of the
// message that shows the intended check fired and not some earlier one.
struct DamagedCase
{
    const char* m_Name;
    Stream m_Stream;
    const char* m_Reason;
};

// A root class cSample+cRich (untyped) with one member m_Items whose value is the given record.
Stream RootWith(const std::function<void(Stream&)>& member, const std::function<void(Stream&)>& after = {})
{
    // The root takes id 1, so the cases number their own objects from 2, or reuse 1 on purpose.
    // The class record carries no member types, so the member's value must be a complete record of
    // its own. The after callback adds top-level records behind the root, usually the object that
    // the member refers to.
    Stream s;
    s.Header();
    s.Record(eRecordType::SYSTEM_CLASS_WITH_MEMBERS).Int32(1).Text("cSample+cRich").Int32(1).Text("m_Items");
    member(s);
    // Calling an empty std::function throws, so the default has to be tested first.
    if (after)
        after(s);
    s.End();
    return s;
}

std::vector<DamagedCase> DamagedCases()
{
    std::vector<DamagedCase> cases;
    cases.push_back({"empty", Stream{}, "the stream ends early"});
    cases.push_back({"no header", Stream{}.Record(eRecordType::MESSAGE_END), "no header record"});
    // After the record type come the root id 1, the header id -1, then major version 2 and minor
    // version 0, which the message joins as 2.0.
    cases.push_back(
        {"wrong version",
         Stream{}.Record(eRecordType::SERIALIZED_STREAM_HEADER).Int32(1).Int32(-1).Int32(2).Int32(0).End(),
         "unsupported format version 2.0"});
    cases.push_back({"no end record", Stream{}.Header(), "ends before its end record"});
    // The argument of Header is the root id, so this stream promises an object 9 and then ends.
    cases.push_back({"root missing", Stream{}.Header(9).End(), "root object 9 is not in the stream"});
    cases.push_back({"root is a string",
                     Stream{}.Header().Record(eRecordType::BINARY_OBJECT_STRING).Int32(1).Text("x").End(),
                     "root object is not a class"});
    cases.push_back({"stray record between objects", Stream{}.Header().Record(eRecordType::OBJECT_NULL).End(),
                     "unexpected record type 10"});
    cases.push_back({"unknown record type", Stream{}.Header().Byte(99).End(), "unexpected record type 99"});
    // Unlike 99, code 21 does exist in the format, for method calls, but it is refused in the same
    // way because only stored objects are read.
    cases.push_back({"remoting call", Stream{}.Header().Byte(21).End(), "unexpected record type 21"});

    // Lengths and counts that claim more than the stream holds.
    cases.push_back({"2^31 primitive elements",
                     RootWith([](Stream& s) { s.Record(eRecordType::MEMBER_REFERENCE).Int32(2); },
                              [](Stream& s)
                              {
                                  // Lengths are signed 32-bit, so 0x7FFFFFFF is the largest that
                                  // can be claimed. At 4 bytes an element that is about 8 GB,
                                  // while no element data follows, so the claim has to be checked
                                  // against the bytes left before room is made for it.
                                  s.Record(eRecordType::ARRAY_SINGLE_PRIMITIVE)
                                      .Int32(2)
                                      .Int32(0x7FFFFFFF)
                                      .Byte(Code(ePrimitiveType::INT32));
                              }),
                     "claims 2147483647 elements"});
    cases.push_back(
        {"2^31 nulls in a class array",
         RootWith([](Stream& s) { s.Record(eRecordType::MEMBER_REFERENCE).Int32(2); },
                  [](Stream& s)
                  {
                      // The byte 0 is the array kind (single), followed by rank 1 and the length.
                      s.Record(eRecordType::BINARY_ARRAY).Int32(2).Byte(0).Int32(1).Int32(0x7FFFFFFF);
                      s.Byte(Code(eBinaryType::OBJECT));
                      // This record takes 5 bytes and rightly covers all 2147483647 elements, so
                      // comparing the length with the bytes left cannot catch it. The limit on
                      // values has to.
                      s.Record(eRecordType::OBJECT_NULL_MULTIPLE).Int32(0x7FFFFFFF);
                  }),
         "objects hold more than"});
    // A string array may be filled by a short run of nulls, so its length is also held against the
    // value limit and not against the bytes left.
    cases.push_back(
        {"2^31 strings",
         RootWith([](Stream& s) { s.Record(eRecordType::MEMBER_REFERENCE).Int32(2); },
                  [](Stream& s) { s.Record(eRecordType::ARRAY_SINGLE_STRING).Int32(2).Int32(0x7FFFFFFF); }),
         "objects hold more than"});
    cases.push_back({"2^31 members",
                     Stream{}
                         .Header()
                         .Record(eRecordType::SYSTEM_CLASS_WITH_MEMBERS)
                         .Int32(1)
                         .Text("cSample+cRich")
                         .Int32(0x7FFFFFFF)
                         .End(),
                     "claims 2147483647 members"});
    cases.push_back({"negative member count",
                     Stream{}
                         .Header()
                         .Record(eRecordType::SYSTEM_CLASS_WITH_MEMBERS)
                         .Int32(1)
                         .Text("cSample+cRich")
                         .Int32(-1)
                         .End(),
                     "claims -1 members"});
    // Text lengths are stored 7 bits to a byte, lowest first, with the top bit meaning that more
    // follow. Four times 0xFF gives 0x0FFFFFFF, and 0x07 shifted by 28 adds 0x70000000, which
    // makes 0x7FFFFFFF.
    cases.push_back({"2^31 byte text",
                     Stream{}
                         .Header()
                         .Record(eRecordType::BINARY_OBJECT_STRING)
                         .Int32(1)
                         .Byte(0xFF)
                         .Byte(0xFF)
                         .Byte(0xFF)
                         .Byte(0xFF)
                         .Byte(0x07)
                         .End(),
                     "ends early"});
    // Each 0x80 adds no value but asks for another byte. Five bytes already carry 35 bits, enough
    // for any 32-bit length, so the reader must stop there instead of following the chain.
    cases.push_back({"text length of six bytes",
                     Stream{}
                         .Header()
                         .Record(eRecordType::BINARY_OBJECT_STRING)
                         .Int32(1)
                         .Byte(0x80)
                         .Byte(0x80)
                         .Byte(0x80)
                         .Byte(0x80)
                         .Byte(0x80)
                         .Byte(0x01)
                         .End(),
                     "runs past five bytes"});
    cases.push_back(
        {"negative array length",
         RootWith([](Stream& s) { s.Record(eRecordType::MEMBER_REFERENCE).Int32(2); },
                  [](Stream& s) { s.Record(eRecordType::ARRAY_SINGLE_OBJECT).Int32(2).Int32(-5); }),
         "claims -5 elements"});
    // The array has 2 elements and the run claims 3, so writing the run unchecked would go past
    // the end.
    cases.push_back({"null run longer than its array",
                     RootWith([](Stream& s) { s.Record(eRecordType::MEMBER_REFERENCE).Int32(2); },
                              [](Stream& s)
                              {
                                  s.Record(eRecordType::ARRAY_SINGLE_OBJECT).Int32(2).Int32(2);
                                  s.Record(eRecordType::OBJECT_NULL_MULTIPLE_256).Byte(3);
                              }),
                     "overruns its array"});
    // A member is a single value, so a run of 2 has nowhere to put its second null.
    cases.push_back({"null run as a member",
                     RootWith([](Stream& s) { s.Record(eRecordType::OBJECT_NULL_MULTIPLE_256).Byte(2); }),
                     "run of nulls outside an array"});
    // A run of 0 fills no element, so a reader that loops until the array is full would make no
    // headway on it.
    cases.push_back({"empty null run",
                     RootWith([](Stream& s) { s.Record(eRecordType::MEMBER_REFERENCE).Int32(2); },
                              [](Stream& s)
                              {
                                  s.Record(eRecordType::ARRAY_SINGLE_OBJECT).Int32(2).Int32(2);
                                  s.Record(eRecordType::OBJECT_NULL_MULTIPLE).Int32(0);
                              }),
                     "a run of 0 nulls"});
    // The first 2 after the id is the array kind (rectangular), the second is the rank, and the
    // two lengths of 1 follow.
    cases.push_back(
        {"rank 2 array",
         RootWith([](Stream& s) { s.Record(eRecordType::MEMBER_REFERENCE).Int32(2); }, [](Stream& s)
                  { s.Record(eRecordType::BINARY_ARRAY).Int32(2).Byte(2).Int32(2).Int32(1).Int32(1); }),
         "rank 2 are not supported"});
    cases.push_back(
        {"unknown primitive type",
         RootWith([](Stream& s) { s.Record(eRecordType::MEMBER_PRIMITIVE_TYPED).Byte(4).Int32(0); }),
         "unknown primitive type 4"});
    // The kind byte comes straight after the member names. The format's kinds run from 0 to 7, so
    // 9 has no meaning and the reader cannot tell how the value would be laid out.
    cases.push_back({"unknown member type kind",
                     Stream{}
                         .Header()
                         .Record(eRecordType::SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES)
                         .Int32(1)
                         .Text("cSample+cRich")
                         .Int32(1)
                         .Text("m_iCount")
                         .Byte(9)
                         .End(),
                     "unknown member type kind 9"});

    // Ids and references.
    cases.push_back({"dangling reference",
                     RootWith([](Stream& s) { s.Record(eRecordType::MEMBER_REFERENCE).Int32(99); }),
                     "names object 99, which is not in the stream"});
    // Id 1 already belongs to the root, whose record is still open when the string claims it.
    cases.push_back(
        {"duplicate id",
         RootWith([](Stream& s) { s.Record(eRecordType::BINARY_OBJECT_STRING).Int32(1).Text("again"); }),
         "object id 1 is used twice"});
    cases.push_back(
        {"id zero",
         RootWith([](Stream& s) { s.Record(eRecordType::BINARY_OBJECT_STRING).Int32(0).Text("zero"); }),
         "has the id 0"});
    cases.push_back({"ClassWithId without metadata",
                     RootWith([](Stream& s) { s.Record(eRecordType::CLASS_WITH_ID).Int32(2).Int32(77); }),
                     "not an earlier class"});
    // Id 2 exists, but it belongs to a string, which has no member layout to borrow. Finding the
    // id is not enough; it has to be a class.
    cases.push_back(
        {"ClassWithId naming a string",
         RootWith([](Stream& s) { s.Record(eRecordType::BINARY_OBJECT_STRING).Int32(2).Text("s"); },
                  [](Stream& s) { s.Record(eRecordType::CLASS_WITH_ID).Int32(3).Int32(2); }),
         "not an earlier class"});
    // The class has 0 members and names library 5, but no library record comes before it.
    cases.push_back({"class of an undefined library",
                     Stream{}
                         .Header()
                         .Record(eRecordType::CLASS_WITH_MEMBERS)
                         .Int32(1)
                         .Text("cSample+cRich")
                         .Int32(0)
                         .Int32(5)
                         .End(),
                     "library 5, which is not defined"});
    cases.push_back({"library defined twice", Stream{}.Header().Library(2).Library(2).End(),
                     "library id 2 is defined twice"});

    // A list whose item array holds the list itself: the walk must notice the loop.
    cases.push_back(
        {"reference loop",
         RootWith(
             [](Stream& s) { s.Record(eRecordType::MEMBER_REFERENCE).Int32(2); },
             [](Stream& s)
             {
                 // The references run from root 1 to list 2, from the list to array 3, and from
                 // the array's one element back to object 1. Each record is well formed and each
                 // id exists, so the loop shows up only when the references are followed.
                 s.Record(eRecordType::SYSTEM_CLASS_WITH_MEMBERS)
                     .Int32(2)
                     .Text("List")
                     .Int32(2)
                     .Text("_items")
                     .Text("_size");
                 // Array 3 is written after the list that names it. Forward references like this
                 // are normal, so they can be resolved only once the later records have been read.
                 s.Record(eRecordType::MEMBER_REFERENCE).Int32(3);
                 s.Record(eRecordType::MEMBER_PRIMITIVE_TYPED).Byte(Code(ePrimitiveType::INT32)).Int32(1);
                 s.Record(eRecordType::ARRAY_SINGLE_OBJECT).Int32(3).Int32(1);
                 s.Record(eRecordType::MEMBER_REFERENCE).Int32(1);
             }),
         "refers back to an object that holds it"});
    return cases;
}

TEST_F(NrbfDamaged, TableOfMalformedStreams)
{
    // EXPECT is used so that one failing row does not hide the rows after it.
    for (const DamagedCase& c : DamagedCases())
        EXPECT_TRUE(Refused(c.m_Stream.Bytes(), c.m_Reason)) << c.m_Name;
}

TEST_F(NrbfDamaged, DeepInlineNestingStopsAtTheLimit)
{
    // Ten thousand classes, each the only member of the one before it, all inline.
    Stream s;
    s.Header();
    // Each record ends with the name of its one member, so the next class record is read as that
    // member's value and the reader goes one level deeper each time.
    for (int i = 1; i <= 10000; ++i)
        s.Record(eRecordType::SYSTEM_CLASS_WITH_MEMBERS).Int32(i).Text("cNode").Int32(1).Text("m_Next");
    // The null closes the innermost class, so apart from its depth the stream is complete and the
    // limit is what refuses it.
    s.Record(eRecordType::OBJECT_NULL);
    s.End();
    cNode node;
    std::string error;
    EXPECT_FALSE(Nrbf::Deserialize(s.Bytes(), node, &error));
    EXPECT_NE(error.find("nested deeper than 64"), std::string::npos) << error;
}

TEST_F(NrbfDamaged, DeepRecordTreesStopAtTheLimit)
{
    cNode root;
    cNode* node = &root;
    // Each vector is resized once, before the pointer moves into it, so node stays valid all the
    // way down.
    for (int i = 0; i < 200; ++i)
    {
        node->m_Children.resize(1);
        node = &node->m_Children[0];
    }
    cNode read;
    // The value 3 marks the target, so the checks at the end can tell that nothing was written to
    // it before the depth was noticed.
    read.m_iValue = 3;
    std::string error;
    EXPECT_FALSE(Nrbf::Deserialize(Nrbf::Serialize(root), read, &error));
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    EXPECT_EQ(read.m_iValue, 3);
    EXPECT_TRUE(read.m_Children.empty());
}

TEST_F(NrbfDamaged, SharedReferencesCannotMakeTheWalkExplode)
{
    // Thirty levels of nodes whose children arrays name the next node twice: 2^30 paths, all within
    // the nesting limit.
    Stream s;
    s.Header();
    const int levels = 30;
    for (int level = 0; level < levels; ++level)
    {
        // Nodes take the odd ids and their arrays the even ones: level 0 is node 1 with array 2,
        // whose two elements both name node 3. The whole stream has 30 nodes and 29 arrays, yet
        // each level doubles the number of visits, so limits on objects or depth do not help.
        const std::int32_t node = 1 + 2 * level;
        s.Record(eRecordType::SYSTEM_CLASS_WITH_MEMBERS)
            .Int32(node)
            .Text("cNode")
            .Int32(1)
            .Text("m_Children");
        // The last node, id 59, has null children, so there is no loop here. The refusal must come
        // from counting the values that would be loaded.
        if (level + 1 == levels)
        {
            s.Record(eRecordType::OBJECT_NULL);
            continue;
        }
        s.Record(eRecordType::MEMBER_REFERENCE).Int32(node + 1);
        s.Record(eRecordType::ARRAY_SINGLE_OBJECT).Int32(node + 1).Int32(2);
        s.Record(eRecordType::MEMBER_REFERENCE).Int32(node + 2);
        s.Record(eRecordType::MEMBER_REFERENCE).Int32(node + 2);
    }
    s.End();
    cNode read;
    std::string error;
    EXPECT_FALSE(Nrbf::Deserialize(s.Bytes(), read, &error));
    EXPECT_NE(error.find("values to load"), std::string::npos) << error;
}

TEST_F(NrbfDamaged, LimitsAreTheCallersToChoose)
{
    const Nrbf::Bytes bytes = Nrbf::Serialize(FilledRich());
    cRich record;
    Nrbf::Limits small;
    small.m_nMaxBytes = 100;
    std::string error;
    EXPECT_FALSE(Nrbf::Deserialize(bytes, record, &error, small));
    EXPECT_NE(error.find("more than the 100 allowed"), std::string::npos) << error;

    // A fresh Limits keeps the default byte limit; with the 100 bytes set above, the stream would
    // be refused for its size before its objects were counted.
    Nrbf::Limits fewObjects;
    fewObjects.m_nMaxObjects = 5;
    EXPECT_FALSE(Nrbf::Deserialize(bytes, record, &error, fewObjects));
    EXPECT_NE(error.find("more than 5 objects"), std::string::npos) << error;
}

TEST_F(NrbfDamaged, ManyCopiesOfAWideClassCountAgainstTheValueLimit)
{
    // One class of 100 Boolean members, then 200 objects of it: 20,100 member values from 21 KB.
    Stream s;
    s.Header();
    // The 101 members are m_Items and the 100 Booleans.
    s.Record(eRecordType::SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES).Int32(1).Text("cSample+cRich").Int32(101);
    s.Text("m_Items");
    for (int i = 0; i < 100; ++i)
        s.Text("m_b" + std::to_string(i));
    // The kinds of all members come first, then the extra type codes for those that need one. An
    // object array needs none, so 101 kind bytes are followed by just 100 primitive codes.
    s.Byte(Code(eBinaryType::OBJECT_ARRAY));
    for (int i = 0; i < 100; ++i)
        s.Byte(Code(eBinaryType::PRIMITIVE));
    for (int i = 0; i < 100; ++i)
        s.Byte(Code(ePrimitiveType::BOOLEAN));
    // The values follow in member order. Typed Booleans are bare bytes with no record type in
    // front.
    s.Record(eRecordType::MEMBER_REFERENCE).Int32(2);
    for (int i = 0; i < 100; ++i)
        s.Byte(0);
    s.Record(eRecordType::ARRAY_SINGLE_OBJECT).Int32(2).Int32(200);
    for (int copy = 0; copy < 200; ++copy)
    {
        // The copy gets a new id from 3 to 202 and borrows the layout of object 1. It costs 9
        // bytes here, 1 for the null and 100 for the Booleans: 110 bytes for 101 values.
        s.Record(eRecordType::CLASS_WITH_ID).Int32(3 + copy).Int32(1);
        s.Record(eRecordType::OBJECT_NULL);
        for (int i = 0; i < 100; ++i)
            s.Byte(1);
    }
    s.End();

    Nrbf::Limits limits;
    limits.m_nMaxValues = 10000;
    cRich record;
    std::string error;
    EXPECT_FALSE(Nrbf::Deserialize(s.Bytes(), record, &error, limits));
    EXPECT_NE(error.find("the objects hold more than 10000 values"), std::string::npos) << error;
    // The same bytes load under the higher limit, which shows that the value count alone caused
    // the refusal above.
    limits.m_nMaxValues = 100000;
    EXPECT_TRUE(Nrbf::Deserialize(s.Bytes(), record, &error, limits)) << error;
}

// A record with nothing but a dictionary, so the key bytes searched for below can come only from
// its entries.
struct cDictionaryOnly
{
    static constexpr const char* TYPE_NAME = "cDictionaryOnly";
    cStrInt m_Balances;
    template <class V> void Visit(V& v) { v("m_Balances", m_Balances); }
};

TEST_F(NrbfDamaged, DictionaryWithARepeatedKeyIsRefused)
{
    cDictionaryOnly record;
    record.m_Balances.emplace("Gems", 1);
    // The two keys have the same length and differ in the last letter, so changing one byte turns
    // Gemz into a second Gems without upsetting any stored length.
    record.m_Balances.emplace("Gemz", 2);
    Nrbf::Bytes bytes = Nrbf::Serialize(record);
    const std::string_view key = "Gemz";
    const auto at = std::search(bytes.begin(), bytes.end(), key.begin(), key.end());
    ASSERT_NE(at, bytes.end());
    *(at + 3) = 's';

    cDictionaryOnly read;
    // An entry that is not in the stream shows whether the target was cleared or partly filled:
    // afterwards it must still be the only one.
    read.m_Balances.emplace("Kept", 9);
    std::string error;
    EXPECT_FALSE(Nrbf::Deserialize(bytes, read, &error));
    EXPECT_NE(error.find("same key twice"), std::string::npos) << error;
    EXPECT_EQ(read.m_Balances.size(), 1u);
    EXPECT_EQ(read.m_Balances.at("Kept"), 9);
}
} // namespace
