#pragma once
// The record vocabulary of the .NET binary object-graph format (MS-NRBF), shared by the writer and
// the reader. Every number in the stream is little-endian; texts are UTF-8 with a 7-bit encoded
// length in front.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Nrbf
{
// The first byte of every record (except untyped primitive values, which have no header at all).
enum class eRecordType : std::uint8_t
{
    SERIALIZED_STREAM_HEADER = 0,
    CLASS_WITH_ID = 1,
    SYSTEM_CLASS_WITH_MEMBERS = 2,
    CLASS_WITH_MEMBERS = 3,
    SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES = 4,
    CLASS_WITH_MEMBERS_AND_TYPES = 5,
    BINARY_OBJECT_STRING = 6,
    BINARY_ARRAY = 7,
    MEMBER_PRIMITIVE_TYPED = 8,
    MEMBER_REFERENCE = 9,
    OBJECT_NULL = 10,
    MESSAGE_END = 11,
    BINARY_LIBRARY = 12,
    OBJECT_NULL_MULTIPLE_256 = 13,
    OBJECT_NULL_MULTIPLE = 14,
    ARRAY_SINGLE_PRIMITIVE = 15,
    ARRAY_SINGLE_OBJECT = 16,
    ARRAY_SINGLE_STRING = 17,
    METHOD_CALL = 21,
    METHOD_RETURN = 22,
};

// How a class member or an array element is typed in the metadata.
enum class eBinaryType : std::uint8_t
{
    PRIMITIVE = 0,
    STRING = 1,
    OBJECT = 2,
    SYSTEM_CLASS = 3,
    CLASS = 4,
    OBJECT_ARRAY = 5,
    STRING_ARRAY = 6,
    PRIMITIVE_ARRAY = 7,
};

enum class ePrimitiveType : std::uint8_t
{
    NONE = 0, // not a primitive (no such value in a stream)
    BOOLEAN = 1,
    BYTE = 2,
    CHAR = 3,
    DECIMAL = 5,
    DOUBLE = 6,
    INT16 = 7,
    INT32 = 8,
    INT64 = 9,
    SBYTE = 10,
    SINGLE = 11,
    TIME_SPAN = 12,
    DATE_TIME = 13,
    UINT16 = 14,
    UINT32 = 15,
    UINT64 = 16,
    NULL_VALUE = 17,
    STRING = 18,
};

enum class eBinaryArrayType : std::uint8_t
{
    SINGLE = 0,
    JAGGED = 1,
    RECTANGULAR = 2,
    SINGLE_OFFSET = 3,
    JAGGED_OFFSET = 4,
    RECTANGULAR_OFFSET = 5,
};

// The library the game's own classes are written under.
inline constexpr std::string_view GAME_LIBRARY =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// The platform library; its classes need no library record.
inline constexpr std::string_view SYSTEM_LIBRARY =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Bytes of a fixed-size primitive value; 0 for the variable-length ones (char, decimal) and for
// values that are not primitives.
constexpr std::size_t PrimitiveSize(ePrimitiveType type)
{
    switch (type)
    {
    case ePrimitiveType::BOOLEAN:
    case ePrimitiveType::BYTE:
    case ePrimitiveType::SBYTE:
        return 1;
    case ePrimitiveType::INT16:
    case ePrimitiveType::UINT16:
        return 2;
    case ePrimitiveType::INT32:
    case ePrimitiveType::UINT32:
    case ePrimitiveType::SINGLE:
        return 4;
    case ePrimitiveType::INT64:
    case ePrimitiveType::UINT64:
    case ePrimitiveType::DOUBLE:
    case ePrimitiveType::TIME_SPAN:
    case ePrimitiveType::DATE_TIME:
        return 8;
    default:
        return 0;
    }
}

// The .NET name of a primitive ("Int32"), for messages and generic argument names.
std::string_view PrimitiveName(ePrimitiveType type);
} // namespace Nrbf
