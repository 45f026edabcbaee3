/*
 * Supplies the records that the codec tests write and read, and a builder for streams made by
 * hand. Each record gives its saved class name in TYPE_NAME and hands its fields, by name and
 * reference, to a visitor, so one Visit serves reading and writing alike. FilledRich fills the
 * large record with edge values that several tests rely on by number. Stream appends raw bytes and
 * checks nothing, so ids, counts and record order are up to the test.
 */
#pragma once
// Sample records and a hand stream builder shared by the codec's tests.

#include "engine/Visit.h"
#include "engine/nrbf/Format.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NrbfSamples
{
enum class eBox : std::int32_t
{
    STANDARD = 0,
    SHOP_BOUGHT = 1,
    MYSTERY = 2,
};

struct cItem
{
    // The plus sign is how .NET separates a nested class from the class around it.
    static constexpr const char* TYPE_NAME = "cSample+cItem";
    std::int32_t m_iLevel = 0;
    eBox m_BoxType = eBox::STANDARD;
    std::int64_t m_UnlockStartTime = 0;

    bool operator==(const cItem&) const = default;
    template <class V> void Visit(V& v)
    {
        v("m_iLevel", m_iLevel);
        v("m_BoxType", m_BoxType);
        v("m_UnlockStartTime", m_UnlockStartTime);
    }
};

struct cNested
{
    static constexpr const char* TYPE_NAME = "cSample+cNested";
    std::string m_sLabel = "nested";
    std::array<float, 3> m_Position = {0.0f, 0.0f, 0.0f};

    bool operator==(const cNested&) const = default;
    template <class V> void Visit(V& v)
    {
        v("m_sLabel", m_sLabel);
        v("m_Position", m_Position);
    }
};

// A text-to-int dictionary saved under a game class name, as the store's balances are.
struct cStrInt : std::map<std::string, std::int32_t>
{
    // There is no Visit here: the entries come from the map base, and the codec writes them as a
    // dictionary object under this name.
    static constexpr const char* TYPE_NAME = "cSample+cStrInt";
};

// Every field kind the codec supports.
struct cRich
{
    static constexpr const char* TYPE_NAME = "cSample+cRich";
    bool m_bFlag = false;
    std::uint8_t m_nByte = 0;
    std::int32_t m_iCount = 0;
    std::int64_t m_TimeStamp = 0;
    float m_fSpeed = 0.0f;
    double m_dRatio = 0.0;
    std::string m_sName;
    std::optional<std::string> m_Coins;
    eBox m_Box = eBox::STANDARD;
    // FilledRich sets entry 49, so the default size of 50 must stay.
    std::vector<bool> m_Settings = std::vector<bool>(50, false);
    std::array<std::int32_t, 4> m_Slots = {-1, -1, -1, -1};
    std::vector<std::int64_t> m_Stamps;
    std::vector<std::string> m_Names;
    std::vector<std::optional<std::string>> m_MaybeNames;
    cNested m_Nested;
    List<cItem> m_Items;
    List<std::int32_t> m_Requests;
    List<std::string> m_Texts;
    List<cItem> m_Empty;
    std::vector<cItem> m_ItemArray;
    std::vector<std::vector<std::int32_t>> m_Jagged;
    std::optional<std::int32_t> m_MaybeCount;
    std::optional<cNested> m_MaybeNested;
    cStrInt m_Balances;

    // Takes in a new field by itself, whereas Visit has to be extended by hand. A field missing
    // there would come back with its default, and the round trip would fail once FilledRich gives
    // it another value.
    bool operator==(const cRich&) const = default;
    template <class V> void Visit(V& v)
    {
        // The order of these calls is the order of the members in the written stream, which the
        // dump test compares as one string.
        v("m_bFlag", m_bFlag);
        v("m_nByte", m_nByte);
        v("m_iCount", m_iCount);
        v("m_TimeStamp", m_TimeStamp);
        v("m_fSpeed", m_fSpeed);
        v("m_dRatio", m_dRatio);
        v("m_sName", m_sName);
        v("m_Coins", m_Coins);
        v("m_Box", m_Box);
        v("m_Settings", m_Settings);
        v("m_Slots", m_Slots);
        v("m_Stamps", m_Stamps);
        v("m_Names", m_Names);
        v("m_MaybeNames", m_MaybeNames);
        v("m_Nested", m_Nested);
        v("m_Items", m_Items);
        v("m_Requests", m_Requests);
        v("m_Texts", m_Texts);
        v("m_Empty", m_Empty);
        v("m_ItemArray", m_ItemArray);
        v("m_Jagged", m_Jagged);
        v("m_MaybeCount", m_MaybeCount);
        v("m_MaybeNested", m_MaybeNested);
        v("m_Balances", m_Balances);
    }
};

// A rich record with a value in every field.
inline cRich FilledRich()
{
    cRich r;
    r.m_bFlag = true;
    // Above 127, so it would come back wrong if the byte were treated as signed.
    r.m_nByte = 200;
    r.m_iCount = -123456;
    // The top bit makes the value negative as a signed number, so the round trip must keep all 64
    // bits.
    r.m_TimeStamp = static_cast<std::int64_t>(0x8000000000000000ull | 638554284000000000ull);
    r.m_fSpeed = 1.25f;
    // Far outside the float range, so a detour through float would be noticed.
    r.m_dRatio = -3.0e100;
    // Takes more bytes than characters in UTF-8, so a length prefix that counted characters would
    // cut the text.
    r.m_sName = "Café ☕";
    r.m_Coins = std::nullopt;
    r.m_Box = eBox::MYSTERY;
    r.m_Settings[1] = true;
    r.m_Settings[49] = true;
    r.m_Slots = {4, 9, 2, -1};
    r.m_Stamps = {0, 630822816000000000, -1, INT64_MAX, INT64_MIN};
    r.m_Names = {"a", "", "a", "longer text"};
    // Three nulls in a row let the writer join them into a single run record.
    r.m_MaybeNames = {"x", std::nullopt, std::nullopt, std::nullopt, "y"};
    r.m_Nested.m_sLabel = "inner";
    r.m_Nested.m_Position = {1.5f, -2.0f, 1e30f};
    // With three items in room for 32, 29 slots stay unused; the dump test looks for exactly that
    // count.
    r.m_Items.reserve(32);
    for (std::int32_t i = 0; i < 3; ++i)
        r.m_Items.push_back({i, static_cast<eBox>(i), 1000 + i});
    r.m_Requests.reserve(8);
    // Five entries fit in the eight reserved, so the capacity stays as it was.
    r.m_Requests.assign(5, -1);
    r.m_Texts = {"one", "two"};
    r.m_ItemArray = {{7, eBox::SHOP_BOUGHT, 7}, {8, eBox::STANDARD, 0}};
    // The empty inner array must come back as an empty entry and not vanish.
    r.m_Jagged = {{1, 2}, {}, {3}};
    r.m_MaybeCount = 77;
    r.m_MaybeNested = cNested{"maybe", {3.0f, 2.0f, 1.0f}};
    r.m_Balances.emplace("Gems", 40);
    r.m_Balances.emplace("Gems_starting", 1);
    return r;
}

// A different root class, for the wrong-root tests.
struct cOther
{
    // Shares the member m_iCount with cRich, so the class name is what tells the two roots apart.
    static constexpr const char* TYPE_NAME = "cSample+cOther";
    std::int32_t m_iCount = 0;
    template <class V> void Visit(V& v) { v("m_iCount", m_iCount); }
};

// The smallest record: one Int32 and one String.
struct cTiny
{
    static constexpr const char* TYPE_NAME = "cTiny";
    std::int32_t m_iValue = 0;
    std::string m_sName;
    template <class V> void Visit(V& v)
    {
        v("m_iValue", m_iValue);
        v("m_sName", m_sName);
    }
};

// A record that holds records of its own kind, for nesting and loop tests.
struct cNode
{
    static constexpr const char* TYPE_NAME = "cNode";
    std::int32_t m_iValue = 0;
    // A vector may be declared while cNode is still incomplete, which a direct member of its own
    // type could not be.
    std::vector<cNode> m_Children;
    template <class V> void Visit(V& v)
    {
        v("m_iValue", m_iValue);
        v("m_Children", m_Children);
    }
};

// Builds streams byte by byte, as the format describes them.
class Stream
{
public:
    Stream& Byte(std::uint8_t value)
    {
        m_Bytes.push_back(value);
        return *this;
    }
    Stream& Record(Nrbf::eRecordType type) { return Byte(static_cast<std::uint8_t>(type)); }
    Stream& Int32(std::int32_t value)
    {
        // Lowest byte first. The cast to unsigned makes the shift plain for negative numbers: -7
        // becomes F9 FF FF FF.
        for (int i = 0; i < 4; ++i)
            Byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
        return *this;
    }
    Stream& Int64(std::int64_t value)
    {
        for (int i = 0; i < 8; ++i)
            Byte(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
        return *this;
    }
    // A length-prefixed text (lengths under 128 in the tests' own streams).
    Stream& Text(std::string_view text)
    {
        // The format spreads a length over 7-bit groups, with the high bit meaning that more
        // follow. One byte is therefore right up to 127.
        Byte(static_cast<std::uint8_t>(text.size()));
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        return *this;
    }
    Stream& Header(std::int32_t rootId = 1)
    {
        // After the root id come the header id and the major and minor format version.
        return Record(Nrbf::eRecordType::SERIALIZED_STREAM_HEADER).Int32(rootId).Int32(-1).Int32(1).Int32(0);
    }
    Stream& Library(std::int32_t id, std::string_view name = "Game")
    {
        return Record(Nrbf::eRecordType::BINARY_LIBRARY).Int32(id).Text(name);
    }
    Stream& End() { return Record(Nrbf::eRecordType::MESSAGE_END); }
    // Refers to the live buffer, so later writes show through it and it must not outlive the
    // stream.
    const std::vector<std::uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::vector<std::uint8_t> m_Bytes;
};
} // namespace NrbfSamples
