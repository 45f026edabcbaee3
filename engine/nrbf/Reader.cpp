/*
 * Turns the bytes of a stream into a flat Graph in one forward pass plus a final pass over
 * references. Parse handles the header and the top-level records; ReadObject, ReadMembers,
 * ReadSlotValue and ReadValueRecord then call each other to descend into inline objects. They
 * share a cursor, m_nPos, which moves only after the bytes it passes have been checked, and a
 * running count of values. Objects refer to each other by index in m_Objects, while m_Ids maps the
 * stream's own ids to those indices. The first failure is recorded by Fail and travels up as false
 * through each caller.
 */
#include "engine/nrbf/Reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>

namespace Nrbf
{
namespace
{
// Guards both places that call ReadObject, so a type accepted here needs its own case in that
// switch as well.
bool IsObjectRecord(std::uint8_t type)
{
    switch (static_cast<eRecordType>(type))
    {
    case eRecordType::CLASS_WITH_ID:
    case eRecordType::SYSTEM_CLASS_WITH_MEMBERS:
    case eRecordType::CLASS_WITH_MEMBERS:
    case eRecordType::SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES:
    case eRecordType::CLASS_WITH_MEMBERS_AND_TYPES:
    case eRecordType::BINARY_OBJECT_STRING:
    case eRecordType::BINARY_ARRAY:
    case eRecordType::ARRAY_SINGLE_PRIMITIVE:
    case eRecordType::ARRAY_SINGLE_OBJECT:
    case eRecordType::ARRAY_SINGLE_STRING:
        return true;
    default:
        return false;
    }
}
} // namespace

// State left by an earlier call is reset first, so one Reader can parse several streams in turn.
// The graph is filled as records arrive and may be half built after false; its root index is set
// only on success. Member names and raw arrays are views into `bytes`, which must therefore
// outlive the graph.
bool Reader::Parse(std::span<const std::uint8_t> bytes, Graph& graph)
{
    graph = Graph{};
    m_Graph = &graph;
    m_Bytes = bytes;
    m_nPos = 0;
    m_nValues = 0;
    m_Error.clear();

    if (bytes.size() > m_Limits.m_nMaxBytes)
        return Fail(fmt::format("the stream is {} bytes, more than the {} allowed", bytes.size(),
                                m_Limits.m_nMaxBytes));

    std::uint8_t type = 0;
    if (!ReadByte(type))
        return false;
    if (type != static_cast<std::uint8_t>(eRecordType::SERIALIZED_STREAM_HEADER))
        return Fail("not an MS-NRBF stream (no header record)");
    std::int32_t rootId = 0;
    std::int32_t headerId = 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    if (!ReadInt32(rootId) || !ReadInt32(headerId) || !ReadInt32(major) || !ReadInt32(minor))
        return false;
    if (major != 1 || minor != 0)
        return Fail(fmt::format("unsupported format version {}.{}", major, minor));

    for (;;)
    {
        // Checked apart from ReadByte so that a missing end record gets its own message instead of
        // a general one about too few bytes.
        if (m_nPos == m_Bytes.size())
            return Fail("the stream ends before its end record");
        if (!ReadByte(type))
            return false;
        if (type == static_cast<std::uint8_t>(eRecordType::MESSAGE_END))
            break;
        // Class records look their library id up in m_Libraries as they are read, so library
        // records are stored on the spot.
        if (type == static_cast<std::uint8_t>(eRecordType::BINARY_LIBRARY))
        {
            if (!ReadLibrary())
                return false;
            continue;
        }
        if (!IsObjectRecord(type))
            return Fail(fmt::format("unexpected record type {} between objects", type));
        // The index is not needed here: NewObject has already filed the object in the graph under
        // its id. Top-level objects start at depth 0.
        std::int32_t index = -1;
        if (!ReadObject(type, 0, index))
            return false;
    }

    // This has to wait for the end record, because a reference may name an object that comes later
    // in the stream.
    if (!ResolveReferences())
        return false;
    const auto root = graph.m_Ids.find(rootId);
    if (root == graph.m_Ids.end())
        return Fail(fmt::format("the root object {} is not in the stream", rootId));
    graph.m_iRoot = root->second;
    return true;
}

// Keeps only the first message, so a caller adding its own cannot hide the cause. Returning false
// lets callers write `return Fail(...)`. The position is that of the cursor when the fault is
// noticed: a wrong first byte is reported at byte 1, as ReadByte has already moved past it.
bool Reader::Fail(std::string_view what)
{
    if (m_Error.empty())
        m_Error = fmt::format("{} (at byte {})", what, m_nPos);
    return false;
}

// Comparing with the bytes left, rather than adding to m_nPos, cannot overflow however large the
// request. Left itself cannot wrap below zero, since the cursor never passes the end.
bool Reader::Need(std::size_t bytes)
{
    if (bytes > Left())
        return Fail(fmt::format("the stream ends early ({} bytes needed, {} left)", bytes, Left()));
    return true;
}

bool Reader::ReadByte(std::uint8_t& out)
{
    if (!Need(1))
        return false;
    out = m_Bytes[m_nPos++];
    return true;
}

bool Reader::ReadInt32(std::int32_t& out)
{
    // FixedPrimitive gets a bare pointer and no length, so the four bytes must be known to exist
    // before the call.
    if (!Need(4))
        return false;
    out =
        static_cast<std::int32_t>(FixedPrimitive(ePrimitiveType::INT32, m_Bytes.data() + m_nPos).m_iInteger);
    m_nPos += 4;
    return true;
}

// The result is a view into the stream, not a copy, and its encoding is not checked here. An empty
// text is valid.
bool Reader::ReadText(std::string_view& out)
{
    // Length in bytes, seven bits at a time, at most five bytes and at most 2^31 - 1.
    std::uint64_t length = 0;
    for (int i = 0;; ++i)
    {
        std::uint8_t part = 0;
        if (!ReadByte(part))
            return false;
        // The low seven bits of each byte are data, lowest group first, and the high bit says that
        // another byte follows. The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
        length |= static_cast<std::uint64_t>(part & 0x7F) << (7 * i);
        if ((part & 0x80) == 0)
            break;
        // Five groups carry 35 bits, which is why the sum is 64 bits wide and its range is checked
        // after the loop.
        if (i == 4)
            return Fail("a text length runs past five bytes");
    }
    if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return Fail("a text length is out of range");
    if (!Need(static_cast<std::size_t>(length)))
        return false;
    out = std::string_view(reinterpret_cast<const char*>(m_Bytes.data() + m_nPos),
                           static_cast<std::size_t>(length));
    m_nPos += static_cast<std::size_t>(length);
    return true;
}

bool Reader::ReadLibrary()
{
    std::int32_t id = 0;
    std::string_view name;
    if (!ReadInt32(id) || !ReadText(name))
        return false;
    if (!m_Graph->m_Libraries.emplace(id, name).second)
        return Fail(fmt::format("library id {} is defined twice", id));
    return true;
}

// Files the object under its id before its content is read, so that nested records can already
// find it. The index is the list's size before the push, which makes it the new object's place.
// Negative ids are accepted; 0 and repeated ids are not.
bool Reader::NewObject(Object::eKind kind, std::int32_t id, std::int32_t& index)
{
    if (m_Graph->m_Objects.size() >= m_Limits.m_nMaxObjects)
        return Fail(fmt::format("the stream holds more than {} objects", m_Limits.m_nMaxObjects));
    if (id == 0)
        return Fail("an object has the id 0");
    index = static_cast<std::int32_t>(m_Graph->m_Objects.size());
    if (!m_Graph->m_Ids.emplace(id, index).second)
        return Fail(fmt::format("object id {} is used twice", id));
    Object object;
    object.m_Kind = kind;
    object.m_iId = id;
    m_Graph->m_Objects.push_back(std::move(object));
    return true;
}

bool Reader::ReadObject(std::uint8_t recordType, int depth, std::int32_t& index)
{
    // Each inline object adds a level of recursion, so this also bounds the call stack. With a
    // limit of 64, depth 64 is still read and 65 is refused.
    if (depth > m_Limits.m_iMaxDepth)
        return Fail(fmt::format("objects are nested deeper than {}", m_Limits.m_iMaxDepth));

    const eRecordType type = static_cast<eRecordType>(recordType);
    switch (type)
    {
    case eRecordType::CLASS_WITH_ID:
    {
        std::int32_t id = 0;
        std::int32_t metadataId = 0;
        if (!ReadInt32(id) || !ReadInt32(metadataId))
            return false;
        // The metadata id is the id of an object, not of a class: the class is the one that object
        // was read with. Only records already read are in m_Ids, so the object has to come first
        // in the stream.
        const auto metadata = m_Graph->m_Ids.find(metadataId);
        if (metadata == m_Graph->m_Ids.end() || m_Graph->At(metadata->second).m_Kind != Object::eKind::CLASS)
            return Fail(fmt::format("ClassWithId names metadata of object {}, which is not an earlier class",
                                    metadataId));
        const std::int32_t classIndex = m_Graph->At(metadata->second).m_iClass;
        if (!NewObject(Object::eKind::CLASS, id, index))
            return false;
        // Must be set before ReadMembers. A linked node may hold the next node inline as a
        // ClassWithId that names the outer node, and the lookup above then needs the outer node's
        // class while its members are still being read.
        m_Graph->m_Objects[static_cast<std::size_t>(index)].m_iClass = classIndex;
        // Members are gathered in a local vector and the object is looked up again by index
        // afterwards, because nested objects are appended to m_Objects meanwhile and a reference
        // into it could go stale.
        std::vector<Value> values;
        if (!ReadMembers(classIndex, depth, values))
            return false;
        m_Graph->m_Objects[static_cast<std::size_t>(index)].m_Values = std::move(values);
        return true;
    }
    case eRecordType::SYSTEM_CLASS_WITH_MEMBERS:
    case eRecordType::CLASS_WITH_MEMBERS:
    case eRecordType::SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES:
    case eRecordType::CLASS_WITH_MEMBERS_AND_TYPES:
    {
        ClassInfo info;
        std::int32_t id = 0;
        if (!ReadClassInfo(info, id))
            return false;
        const bool typed = type == eRecordType::SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES ||
                           type == eRecordType::CLASS_WITH_MEMBERS_AND_TYPES;
        // ReadMembers counts slots, not names, so an untyped class needs its slots too; they keep
        // their default type.
        info.m_Slots.resize(info.m_Members.size());
        if (typed)
        {
            // All the type kinds first, then each kind's extra information.
            std::vector<std::uint8_t> kinds(info.m_Members.size());
            for (std::uint8_t& kind : kinds)
            {
                if (!ReadByte(kind))
                    return false;
            }
            for (std::size_t i = 0; i < kinds.size(); ++i)
            {
                if (!ReadSlot(info.m_Slots[i], kinds[i]))
                    return false;
            }
        }
        // The library id stands after the type information and is present only for classes outside
        // the system library, so it can't be read together with the name.
        if (type == eRecordType::CLASS_WITH_MEMBERS || type == eRecordType::CLASS_WITH_MEMBERS_AND_TYPES)
        {
            if (!ReadInt32(info.m_iLibrary))
                return false;
            if (!m_Graph->m_Libraries.contains(info.m_iLibrary))
                return Fail(fmt::format("class {} names library {}, which is not defined before it",
                                        info.m_Name, info.m_iLibrary));
        }
        // The index is taken before the push, and `info` is moved from after it. From here on the
        // class is reached through m_Classes.
        const std::int32_t classIndex = static_cast<std::int32_t>(m_Graph->m_Classes.size());
        m_Graph->m_Classes.push_back(std::move(info));
        if (!NewObject(Object::eKind::CLASS, id, index))
            return false;
        m_Graph->m_Objects[static_cast<std::size_t>(index)].m_iClass = classIndex;
        std::vector<Value> values;
        if (!ReadMembers(classIndex, depth, values))
            return false;
        m_Graph->m_Objects[static_cast<std::size_t>(index)].m_Values = std::move(values);
        return true;
    }
    case eRecordType::BINARY_OBJECT_STRING:
    {
        std::int32_t id = 0;
        std::string_view text;
        if (!ReadInt32(id) || !ReadText(text) || !NewObject(Object::eKind::STRING, id, index))
            return false;
        m_Graph->m_Objects[static_cast<std::size_t>(index)].m_Text = text;
        return true;
    }
    case eRecordType::BINARY_ARRAY:
        return ReadBinaryArray(depth, index);
    case eRecordType::ARRAY_SINGLE_PRIMITIVE:
    case eRecordType::ARRAY_SINGLE_OBJECT:
    case eRecordType::ARRAY_SINGLE_STRING:
    {
        std::int32_t id = 0;
        std::int32_t length = 0;
        if (!ReadInt32(id) || !ReadInt32(length))
            return false;
        // The three short array records are expressed as a slot, so that ReadElements serves them
        // and BinaryArray alike.
        ClassInfo::Slot slot;
        if (type == eRecordType::ARRAY_SINGLE_PRIMITIVE)
        {
            std::uint8_t code = 0;
            slot.m_Type = eBinaryType::PRIMITIVE;
            if (!ReadByte(code) || !ReadPrimitiveType(code, slot.m_Primitive))
                return false;
        }
        else
        {
            slot.m_Type =
                type == eRecordType::ARRAY_SINGLE_STRING ? eBinaryType::STRING : eBinaryType::OBJECT;
        }
        return ReadElements(id, length, slot, depth, index);
    }
    default:
        // Both callers filter with IsObjectRecord, so this is reached only if that list and this
        // switch disagree.
        return Fail(fmt::format("record type {} is not an object", recordType));
    }
}

// Reads the part that the four class records share. Types and library id differ by record and are
// left to ReadObject.
bool Reader::ReadClassInfo(ClassInfo& info, std::int32_t& id)
{
    std::int32_t count = 0;
    if (!ReadInt32(id) || !ReadText(info.m_Name) || !ReadInt32(count))
        return false;
    // Each member needs at least its name's length byte, and its values count against the limit.
    if (count < 0 || static_cast<std::size_t>(count) > Left() ||
        static_cast<std::size_t>(count) > m_Limits.m_nMaxValues)
        return Fail(fmt::format("class {} claims {} members", info.m_Name, count));
    info.m_Members.resize(static_cast<std::size_t>(count));
    for (std::string_view& member : info.m_Members)
    {
        if (!ReadText(member))
            return false;
    }
    return true;
}

// Checks the kind before the cast, then reads whatever extra information that kind carries. The
// element type of a primitive array is kept in m_Primitive, but such a member's value is still a
// record of its own.
bool Reader::ReadSlot(ClassInfo::Slot& slot, std::uint8_t binaryType)
{
    if (binaryType > static_cast<std::uint8_t>(eBinaryType::PRIMITIVE_ARRAY))
        return Fail(fmt::format("unknown member type kind {}", binaryType));
    slot.m_Type = static_cast<eBinaryType>(binaryType);
    switch (slot.m_Type)
    {
    case eBinaryType::PRIMITIVE:
    case eBinaryType::PRIMITIVE_ARRAY:
    {
        std::uint8_t code = 0;
        return ReadByte(code) && ReadPrimitiveType(code, slot.m_Primitive);
    }
    case eBinaryType::SYSTEM_CLASS:
        return ReadText(slot.m_ClassName);
    case eBinaryType::CLASS:
    {
        // The id is read only to move the cursor past it; it is neither stored nor looked up.
        std::int32_t library = 0;
        return ReadText(slot.m_ClassName) && ReadInt32(library);
    }
    default:
        return true;
    }
}

// Accepts 1 to 3 and 5 to 16, so 0, 4 and anything from 17 up is refused before the cast.
bool Reader::ReadPrimitiveType(std::uint8_t code, ePrimitiveType& out)
{
    // Null and String name no value that can stand in a member or an array.
    const bool valid = (code >= 1 && code <= 3) || (code >= 5 && code <= 16);
    if (!valid)
        return Fail(fmt::format("unknown primitive type {}", code));
    out = static_cast<ePrimitiveType>(code);
    return true;
}

bool Reader::ReadMembers(std::int32_t classIndex, int depth, std::vector<Value>& values)
{
    // Nested records may add classes, so the metadata is fetched again for every member.
    const std::size_t count = m_Graph->m_Classes[static_cast<std::size_t>(classIndex)].m_Slots.size();
    // The bytes left say little about this count: a ClassWithId record takes nine bytes before its
    // members, yet brings as many members as its class has. The charge comes before the resize so
    // that repeated records cannot set aside room past the limit.
    if (!Charge(count))
        return false;
    values.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        // Copied, not referenced, since a nested class record can grow m_Classes during the call
        // below. The null pointer passed there makes a run of nulls an error, as a member holds
        // one value.
        const ClassInfo::Slot slot = m_Graph->m_Classes[static_cast<std::size_t>(classIndex)].m_Slots[i];
        if (!ReadSlotValue(slot, depth, values[i], nullptr))
            return false;
    }
    return true;
}

bool Reader::Charge(std::size_t values)
{
    // Compares with the room left, so the sum cannot overflow. With a limit of 100 and 90 values
    // held, 10 more pass and 11 are refused.
    if (values > m_Limits.m_nMaxValues - std::min(m_nValues, m_Limits.m_nMaxValues))
        return Fail(fmt::format("the objects hold more than {} values", m_Limits.m_nMaxValues));
    m_nValues += values;
    return true;
}

// A primitive slot has no record type byte in front of its value. For other slots the record's own
// type byte decides what is read, not the slot.
bool Reader::ReadSlotValue(const ClassInfo::Slot& slot, int depth, Value& out, std::int32_t* nullRun)
{
    // A member typed as a primitive is its raw value; everything else is a record of its own.
    if (slot.m_Type == eBinaryType::PRIMITIVE)
        return ReadPrimitive(slot.m_Primitive, out);
    return ReadValueRecord(depth, out, nullRun);
}

bool Reader::ReadValueRecord(int depth, Value& out, std::int32_t* nullRun)
{
    // A default Value stands for null, so a null record needs nothing further. The loop repeats
    // only after a library record, which has used up bytes, so it ends.
    out = Value{};
    for (;;)
    {
        std::uint8_t type = 0;
        if (!ReadByte(type))
            return false;
        switch (static_cast<eRecordType>(type))
        {
        case eRecordType::BINARY_LIBRARY:
            // A library record may stand before any record.
            if (!ReadLibrary())
                return false;
            continue;
        case eRecordType::OBJECT_NULL:
            return true;
        case eRecordType::OBJECT_NULL_MULTIPLE_256:
        case eRecordType::OBJECT_NULL_MULTIPLE:
        {
            if (nullRun == nullptr)
                return Fail("a run of nulls outside an array");
            std::int32_t count = 0;
            if (type == static_cast<std::uint8_t>(eRecordType::OBJECT_NULL_MULTIPLE_256))
            {
                std::uint8_t small = 0;
                if (!ReadByte(small))
                    return false;
                count = small;
            }
            else if (!ReadInt32(count))
            {
                return false;
            }
            // Refusing 0 matters to ReadElements, which takes a count above 0 as the sign of a run
            // and would otherwise store an empty run as one null.
            if (count < 1)
                return Fail(fmt::format("a run of {} nulls", count));
            *nullRun = count;
            return true;
        }
        case eRecordType::MEMBER_REFERENCE:
            // For now m_iObject holds the stream's id; ResolveReferences replaces it with an
            // index.
            out.m_Kind = Value::eKind::REFERENCE;
            return ReadInt32(out.m_iObject);
        case eRecordType::MEMBER_PRIMITIVE_TYPED:
        {
            std::uint8_t code = 0;
            ePrimitiveType primitive = ePrimitiveType::NONE;
            return ReadByte(code) && ReadPrimitiveType(code, primitive) && ReadPrimitive(primitive, out);
        }
        default:
            if (!IsObjectRecord(type))
                return Fail(fmt::format("unexpected record type {} inside an object", type));
            // An inline object gets its index straight from NewObject, so it needs no resolving
            // later.
            out.m_Kind = Value::eKind::OBJECT;
            return ReadObject(type, depth + 1, out.m_iObject);
        }
    }
}

// Chars and decimals vary in length and are handled first; the rest have a fixed size and go
// through FixedPrimitive.
bool Reader::ReadPrimitive(ePrimitiveType type, Value& out)
{
    out = Value{};
    out.m_Kind = Value::eKind::PRIMITIVE;
    out.m_Primitive = type;
    if (type == ePrimitiveType::CHAR)
    {
        // One UTF-8 sequence for one UTF-16 unit.
        std::uint8_t lead = 0;
        if (!ReadByte(lead))
            return false;
        int extra = 0;
        std::uint32_t code = lead;
        // The lead byte tells how many bytes follow. E2 82 AC has two: 2, then (2 << 6) | 0x02 =
        // 130, then (130 << 6) | 0x2C = 8364, which is U+20AC. Leads from F0 up would need two
        // UTF-16 units and are refused, as is a continuation byte in the lead's place.
        if (lead >= 0xE0 && lead < 0xF0)
        {
            extra = 2;
            code = lead & 0x0F;
        }
        else if (lead >= 0xC0 && lead < 0xE0)
        {
            extra = 1;
            code = lead & 0x1F;
        }
        else if (lead >= 0x80)
        {
            return Fail("a char is not a UTF-8 sequence of one UTF-16 unit");
        }
        for (int i = 0; i < extra; ++i)
        {
            std::uint8_t next = 0;
            if (!ReadByte(next))
                return false;
            if ((next & 0xC0) != 0x80)
                return Fail("a char is not a UTF-8 sequence");
            code = (code << 6) | (next & 0x3F);
        }
        out.m_iInteger = code;
        return true;
    }
    if (type == ePrimitiveType::DECIMAL)
    {
        std::string_view text;
        if (!ReadText(text))
            return false;
        const char* end = text.data() + text.size();
        const auto parsed = std::from_chars(text.data(), end, out.m_fReal);
        // The whole text has to be used up: "12.5x" parses as 12.5 but stops before the end, and
        // is refused. An empty text fails as well.
        if (parsed.ec != std::errc() || parsed.ptr != end)
            return Fail("a decimal is not a number");
        return true;
    }
    const std::size_t size = PrimitiveSize(type);
    if (size == 0)
        return Fail(fmt::format("primitive type {} has no value", static_cast<int>(type)));
    if (!Need(size))
        return false;
    // This replaces the whole Value, including the kind and type set at the top.
    out = FixedPrimitive(type, m_Bytes.data() + m_nPos);
    m_nPos += size;
    return true;
}

bool Reader::ReadBinaryArray(int depth, std::int32_t& index)
{
    std::int32_t id = 0;
    std::uint8_t arrayType = 0;
    std::int32_t rank = 0;
    if (!ReadInt32(id) || !ReadByte(arrayType) || !ReadInt32(rank))
        return false;
    if (arrayType > static_cast<std::uint8_t>(eBinaryArrayType::RECTANGULAR_OFFSET))
        return Fail(fmt::format("unknown array kind {}", arrayType));
    // The rank says how many lengths and lower bounds follow. Refusing all but 1 here lets the
    // code below read exactly one length and at most one bound.
    if (rank != 1)
        return Fail(fmt::format("arrays of rank {} are not supported", rank));
    std::int32_t length = 0;
    if (!ReadInt32(length))
        return false;
    const eBinaryArrayType kind = static_cast<eBinaryArrayType>(arrayType);
    if (kind == eBinaryArrayType::SINGLE_OFFSET || kind == eBinaryArrayType::JAGGED_OFFSET ||
        kind == eBinaryArrayType::RECTANGULAR_OFFSET)
    {
        // The lower bound changes only the indices .NET shows, not the order of the elements.
        std::int32_t lowerBound = 0;
        if (!ReadInt32(lowerBound))
            return false;
    }
    std::uint8_t elementType = 0;
    ClassInfo::Slot slot;
    if (!ReadByte(elementType) || !ReadSlot(slot, elementType))
        return false;
    return ReadElements(id, length, slot, depth, index);
}

// Stores elements in one of two forms: fixed-size primitives as a span of the stream in m_Raw,
// everything else as Values in m_Values. A primitive whose PrimitiveSize is 0 takes the second
// way, value by value.
bool Reader::ReadElements(std::int32_t id, std::int32_t length, const ClassInfo::Slot& slot, int depth,
                          std::int32_t& index)
{
    if (length < 0)
        return Fail(fmt::format("an array claims {} elements", length));
    const std::size_t count = static_cast<std::size_t>(length);
    const std::size_t size = slot.m_Type == eBinaryType::PRIMITIVE ? PrimitiveSize(slot.m_Primitive) : 0;
    if (size > 0)
    {
        // Raw elements stay in the stream's bytes.
        if (count > Left() / size)
            return Fail(fmt::format("an array claims {} elements of {} bytes, but {} bytes are left", length,
                                    size, Left()));
        if (!NewObject(Object::eKind::ARRAY, id, index))
            return false;
        // Holding a reference is fine here because no object is added before its last use. In the
        // other branch it is taken only after the elements are read.
        Object& array = m_Graph->m_Objects[static_cast<std::size_t>(index)];
        array.m_RawType = slot.m_Primitive;
        array.m_Raw = m_Bytes.subspan(m_nPos, count * size);
        array.m_iLength = length;
        m_nPos += count * size;
        return true;
    }

    // The full length is charged up front, so the nulls of a run are counted although they take
    // few bytes.
    if (!Charge(count))
        return false;
    if (!NewObject(Object::eKind::ARRAY, id, index))
        return false;
    std::vector<Value> values;
    // Only runs of nulls let an element take less than a byte, so the bytes left bound the memory
    // set aside before the elements are read.
    values.reserve(std::min(count, Left()));
    while (values.size() < count)
    {
        Value value;
        std::int32_t nulls = 0;
        if (!ReadSlotValue(slot, depth, value, &nulls))
            return false;
        if (nulls > 0)
        {
            // The loop condition keeps the size below the count, so the subtraction cannot wrap.
            // In an array of 5 with 2 elements read, a run of 3 fits and a run of 4 is refused.
            if (static_cast<std::size_t>(nulls) > count - values.size())
                return Fail(fmt::format("a run of {} nulls overruns its array of {}", nulls, length));
            values.resize(values.size() + static_cast<std::size_t>(nulls));
            continue;
        }
        values.push_back(value);
    }
    Object& array = m_Graph->m_Objects[static_cast<std::size_t>(index)];
    array.m_iLength = length;
    array.m_Values = std::move(values);
    return true;
}

// Turns ids into indices, after which references and inline objects look the same. If id 7 belongs
// to the third object, a value of 7 becomes 2. Loops are not looked for, so an object may end up
// holding itself. The cursor already stands past the end record, so a failure here reports that
// position, not the reference's.
bool Reader::ResolveReferences()
{
    for (Object& object : m_Graph->m_Objects)
    {
        for (Value& value : object.m_Values)
        {
            if (value.m_Kind != Value::eKind::REFERENCE)
                continue;
            const auto target = m_Graph->m_Ids.find(value.m_iObject);
            if (target == m_Graph->m_Ids.end())
                return Fail(
                    fmt::format("a reference names object {}, which is not in the stream", value.m_iObject));
            value.m_Kind = Value::eKind::OBJECT;
            value.m_iObject = target->second;
        }
    }
    return true;
}
} // namespace Nrbf
