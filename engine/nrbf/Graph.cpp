/*
 * Decodes fixed-size primitives from the stream's bytes into Values and looks up class members by
 * name. RawElement finds an element's bytes in a raw array and leaves the decoding to
 * FixedPrimitive.
 */
#include "engine/nrbf/Graph.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Nrbf
{
namespace
{
// Builds the number byte by byte, whatever the machine's own byte order: 34 12 (hex) gives 0x1234.
// At most 8 bytes fit.
std::uint64_t LittleEndian(const std::uint8_t* bytes, std::size_t count)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    return value;
}
} // namespace

Value FixedPrimitive(ePrimitiveType type, const std::uint8_t* bytes)
{
    Value value;
    value.m_Kind = Value::eKind::PRIMITIVE;
    value.m_Primitive = type;
    const std::uint64_t raw = LittleEndian(bytes, PrimitiveSize(type));
    switch (type)
    {
    case ePrimitiveType::BOOLEAN:
        value.m_iInteger = raw != 0 ? 1 : 0;
        break;
    case ePrimitiveType::SBYTE:
        // Narrowing first makes the widening to 64 bits carry the sign: 0xFF becomes -1, where raw
        // alone would give 255.
        value.m_iInteger = static_cast<std::int8_t>(raw);
        break;
    case ePrimitiveType::INT16:
        value.m_iInteger = static_cast<std::int16_t>(raw);
        break;
    case ePrimitiveType::INT32:
        value.m_iInteger = static_cast<std::int32_t>(raw);
        break;
    case ePrimitiveType::SINGLE:
        value.m_fReal = std::bit_cast<float>(static_cast<std::uint32_t>(raw));
        break;
    case ePrimitiveType::DOUBLE:
        value.m_fReal = std::bit_cast<double>(raw);
        break;
    default:
        // Unsigned values are zero-extended; 64-bit ones keep their bit pattern.
        value.m_iInteger = static_cast<std::int64_t>(raw);
        break;
    }
    return value;
}

const Value* Graph::Member(const Object& object, std::string_view name, std::size_t hint) const
{
    // Arrays and texts have no class index, so ClassOf must not be reached with them.
    if (object.m_Kind != Object::eKind::CLASS)
        return nullptr;
    const std::vector<std::string_view>& members = ClassOf(object).m_Members;
    const std::size_t count = std::min(members.size(), object.m_Values.size());
    // A wrong hint costs only the search below, never a wrong member, as the name is compared here
    // too.
    if (hint < count && members[hint] == name)
        return &object.m_Values[hint];
    for (std::size_t i = 0; i < count; ++i)
    {
        if (members[i] == name)
            return &object.m_Values[i];
    }
    return nullptr;
}

Value Graph::RawElement(const Object& array, std::int32_t index) const
{
    // Element 3 of an Int32 array starts at byte 12. The index is not checked here; it must be
    // below m_iLength.
    const std::size_t size = PrimitiveSize(array.m_RawType);
    return FixedPrimitive(array.m_RawType, array.m_Raw.data() + static_cast<std::size_t>(index) * size);
}
} // namespace Nrbf
