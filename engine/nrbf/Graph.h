#pragma once
// The object graph the reader builds from a stream: classes with their member values, arrays and
// texts, found by index. Texts, names and raw primitive arrays point into the stream's bytes, so a
// graph is valid only while those bytes are. After a successful parse every reference has been
// resolved to an object index; a graph may still share objects or hold cycles, which whoever walks
// it must guard against (the mapper does).

#include "engine/nrbf/Format.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Nrbf
{
struct Value
{
    enum class eKind : std::uint8_t
    {
        NULL_VALUE,
        PRIMITIVE,
        OBJECT,    // m_iObject is an index into Graph::m_Objects
        REFERENCE, // m_iObject is an object id, until the reader resolves it
    };

    eKind m_Kind = eKind::NULL_VALUE;
    ePrimitiveType m_Primitive = ePrimitiveType::NONE;
    std::int32_t m_iObject = -1;
    // Integers (and booleans, chars, time spans, date-times) sign- or zero-extended; UInt64 as its
    // bit pattern.
    std::int64_t m_iInteger = 0;
    // Single, Double and Decimal.
    double m_fReal = 0.0;

    bool IsNull() const { return m_Kind == eKind::NULL_VALUE; }
};

// The metadata of a class as its first record gave it.
struct ClassInfo
{
    // One member's declared type (OBJECT for every member of the untyped class forms).
    struct Slot
    {
        eBinaryType m_Type = eBinaryType::OBJECT;
        ePrimitiveType m_Primitive = ePrimitiveType::NONE;
        std::string_view m_ClassName;
    };

    std::string_view m_Name;
    std::int32_t m_iLibrary = 0; // 0 for the platform's classes
    std::vector<std::string_view> m_Members;
    std::vector<Slot> m_Slots;
};

struct Object
{
    enum class eKind : std::uint8_t
    {
        CLASS,
        ARRAY,
        STRING,
    };

    eKind m_Kind = eKind::CLASS;
    std::int32_t m_iId = 0;
    std::int32_t m_iClass = -1; // CLASS: index into Graph::m_Classes
    std::string_view m_Text;    // STRING
    // ARRAY of fixed-size primitives: the raw little-endian elements (m_Values stays empty).
    ePrimitiveType m_RawType = ePrimitiveType::NONE;
    std::span<const std::uint8_t> m_Raw;
    std::int32_t m_iLength = 0; // ARRAY: element count
    // CLASS: one value per member, in metadata order. ARRAY (not raw): one value per element.
    std::vector<Value> m_Values;
};

// Decodes one fixed-size primitive (PrimitiveSize(type) bytes, little-endian).
Value FixedPrimitive(ePrimitiveType type, const std::uint8_t* bytes);

struct Graph
{
    std::vector<Object> m_Objects;
    std::vector<ClassInfo> m_Classes;
    std::unordered_map<std::int32_t, std::string_view> m_Libraries; // library id -> name
    std::unordered_map<std::int32_t, std::int32_t> m_Ids;           // object id -> index
    std::int32_t m_iRoot = -1;                                      // index of the root object

    const Object* Root() const
    {
        return m_iRoot < 0 ? nullptr : &m_Objects[static_cast<std::size_t>(m_iRoot)];
    }
    const Object& At(std::int32_t index) const { return m_Objects[static_cast<std::size_t>(index)]; }
    // The class metadata of a CLASS object.
    const ClassInfo& ClassOf(const Object& object) const
    {
        return m_Classes[static_cast<std::size_t>(object.m_iClass)];
    }
    // The value of a member of a CLASS object, or none when the class has no such member. `hint` is
    // where the member is expected (members are usually asked for in their stored order).
    const Value* Member(const Object& object, std::string_view name, std::size_t hint = 0) const;
    // One element of a raw primitive array.
    Value RawElement(const Object& array, std::int32_t index) const;
};
} // namespace Nrbf
