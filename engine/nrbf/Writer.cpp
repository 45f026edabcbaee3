/*
 * Turns the serializer's calls into the bytes of one NRBF stream, appended in call order to a
 * single buffer. Object and library ids come from one counter, and two tables remember which
 * libraries and class layouts the stream has already described, so later records can name them by
 * id. A stream starts with Reset and Header and ends with MessageEnd. Nothing is patched
 * afterwards, so whatever a record depends on has to be written before that record begins.
 */
#include "engine/nrbf/Writer.h"

namespace Nrbf
{
// Setting the counts to zero retires the table entries without destroying them, so their strings
// keep their room for the next stream.
void Writer::Reset()
{
    m_Bytes.clear();
    m_iNextId = 1;
    m_nLibraries = 0;
    m_nClasses = 0;
}

// Returns the id of a library and, on its first use in a stream, also writes its record at once. A
// first call must therefore never fall in the middle of another record.
std::int32_t Writer::Library(std::string_view name)
{
    for (std::size_t i = 0; i < m_nLibraries; ++i)
    {
        if (m_Libraries[i].m_Name == name)
            return m_Libraries[i].m_iId;
    }
    const std::int32_t id = NewId();
    // Entries past the count are left from earlier streams and are overwritten before the table
    // grows.
    if (m_nLibraries == m_Libraries.size())
    {
        m_Libraries.push_back({std::string(name), id});
    }
    else
    {
        LibraryEntry& library = m_Libraries[m_nLibraries];
        library.m_Name.assign(name);
        library.m_iId = id;
    }
    ++m_nLibraries;
    Type(eRecordType::BINARY_LIBRARY);
    Int32(id);
    Text(name);
    return id;
}

void Writer::Header(std::int32_t rootId)
{
    Type(eRecordType::SERIALIZED_STREAM_HEADER);
    Int32(rootId);
    Int32(-1); // header id: no header objects
    Int32(1);  // major version
    Int32(0);  // minor version
}

void Writer::MessageEnd()
{
    Type(eRecordType::MESSAGE_END);
}

// The member count is part of the key because one name can have two layouts: an empty dictionary
// has 3 members, a filled one 4.
std::optional<std::int32_t> Writer::FindClass(std::string_view name, std::size_t memberCount) const
{
    for (std::size_t i = 0; i < m_nClasses; ++i)
    {
        const ClassMeta& meta = m_Classes[i];
        if (meta.m_Name == name && meta.m_nMembers == memberCount)
            return meta.m_iId;
    }
    return std::nullopt;
}

void Writer::ClassWithMembersAndTypes(std::int32_t id, std::string_view name, std::string_view library,
                                      const std::vector<Member>& members)
{
    // Every library the record names must already be in the stream.
    const bool system = library == SYSTEM_LIBRARY;
    // Id 0 is only a placeholder here, since a system class record carries no library id.
    const std::int32_t libraryId = system ? 0 : Library(library);
    for (const Member& member : members)
    {
        if (member.m_Type.m_Type == eBinaryType::CLASS)
            Library(member.m_Type.m_Library);
    }

    Type(system ? eRecordType::SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES
                : eRecordType::CLASS_WITH_MEMBERS_AND_TYPES);
    Int32(id);
    Text(name);
    Int32(static_cast<std::int32_t>(members.size()));
    // The format wants three parallel runs in member order: all names, then all type bytes, then
    // the extra type details.
    for (const Member& member : members)
        Text(member.m_Name);
    for (const Member& member : members)
        Byte(static_cast<std::uint8_t>(member.m_Type.m_Type));
    for (const Member& member : members)
    {
        AdditionalInfo(member.m_Type);
        if (member.m_Type.m_Type == eBinaryType::CLASS)
            Int32(Library(member.m_Type.m_Library)); // written above: only its id now
    }
    if (!system)
        Int32(libraryId);
    // Registered under the object's own id, which later ClassWithId records pass as their metadata
    // id.
    if (m_nClasses == m_Classes.size())
    {
        m_Classes.push_back({std::string(name), members.size(), id});
    }
    else
    {
        ClassMeta& meta = m_Classes[m_nClasses];
        meta.m_Name.assign(name);
        meta.m_nMembers = members.size();
        meta.m_iId = id;
    }
    ++m_nClasses;
}

void Writer::ClassWithId(std::int32_t id, std::int32_t metadataId)
{
    Type(eRecordType::CLASS_WITH_ID);
    Int32(id);
    Int32(metadataId);
}

void Writer::ObjectString(std::int32_t id, std::string_view text)
{
    Type(eRecordType::BINARY_OBJECT_STRING);
    Int32(id);
    Text(text);
}

void Writer::MemberReference(std::int32_t id)
{
    Type(eRecordType::MEMBER_REFERENCE);
    Int32(id);
}

// Writes a run of nulls in its shortest form: 1 takes a bare record, 2 to 255 a one-byte count,
// 256 and up a four-byte count. Zero writes nothing, so callers can flush a run without testing
// it.
void Writer::Nulls(std::int32_t count)
{
    if (count <= 0)
        return;
    if (count == 1)
    {
        Type(eRecordType::OBJECT_NULL);
    }
    else if (count < 256)
    {
        Type(eRecordType::OBJECT_NULL_MULTIPLE_256);
        Byte(static_cast<std::uint8_t>(count));
    }
    else
    {
        Type(eRecordType::OBJECT_NULL_MULTIPLE);
        Int32(count);
    }
}

// The caller must write the raw value straight after this.
void Writer::MemberPrimitiveTyped(ePrimitiveType type)
{
    Type(eRecordType::MEMBER_PRIMITIVE_TYPED);
    Byte(static_cast<std::uint8_t>(type));
}

void Writer::ArraySinglePrimitive(std::int32_t id, std::int32_t length, ePrimitiveType type)
{
    Type(eRecordType::ARRAY_SINGLE_PRIMITIVE);
    Int32(id);
    Int32(length);
    Byte(static_cast<std::uint8_t>(type));
    // The elements follow as raw values without records of their own, so their total size is known
    // here.
    m_Bytes.reserve(m_Bytes.size() + static_cast<std::size_t>(length) * PrimitiveSize(type));
}

void Writer::ArraySingleString(std::int32_t id, std::int32_t length)
{
    Type(eRecordType::ARRAY_SINGLE_STRING);
    Int32(id);
    Int32(length);
}

void Writer::BinaryArray(std::int32_t id, eBinaryArrayType arrayType, std::int32_t length,
                         const TypeDesc& element)
{
    // Looked up before the array record starts, because a new library writes its own record first.
    const std::int32_t elementLibrary = element.m_Type == eBinaryType::CLASS ? Library(element.m_Library) : 0;
    Type(eRecordType::BINARY_ARRAY);
    Int32(id);
    Byte(static_cast<std::uint8_t>(arrayType));
    Int32(1); // rank
    Int32(length);
    Byte(static_cast<std::uint8_t>(element.m_Type));
    AdditionalInfo(element);
    if (element.m_Type == eBinaryType::CLASS)
        Int32(elementLibrary);
}

void Writer::Text(std::string_view text)
{
    // Length in bytes, seven bits at a time, low bits first.
    std::uint32_t length = static_cast<std::uint32_t>(text.size());
    // The top bit of a byte says that more follow: a length of 300 becomes 0xAC, 0x02, and an
    // empty text is a single zero byte.
    while (length >= 0x80)
    {
        Byte(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    Byte(static_cast<std::uint8_t>(length));
    m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
}

// Writes the low bytes of the value, lowest first, whatever the host's byte order; 0x1234 in 2
// bytes becomes 0x34, 0x12. The count must not exceed 8, the size of the local buffer.
void Writer::Raw(std::uint64_t value, std::size_t bytes)
{
    std::uint8_t little[8];
    for (std::size_t i = 0; i < bytes; ++i)
        little[i] = static_cast<std::uint8_t>(value >> (8 * i));
    m_Bytes.insert(m_Bytes.end(), little, little + bytes);
}

void Writer::AdditionalInfo(const TypeDesc& type)
{
    // The library id of a CLASS entry is written by the caller, which knows it.
    switch (type.m_Type)
    {
    case eBinaryType::PRIMITIVE:
    case eBinaryType::PRIMITIVE_ARRAY:
        Byte(static_cast<std::uint8_t>(type.m_Primitive));
        break;
    case eBinaryType::SYSTEM_CLASS:
    case eBinaryType::CLASS:
        Text(type.m_ClassName);
        break;
    // The other kinds, such as strings, are fully described by their type byte.
    default:
        break;
    }
}
} // namespace Nrbf
