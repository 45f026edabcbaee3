#pragma once
// The low-level MS-NRBF record writer: raw values and one method per record kind. It owns the id
// counter (objects and libraries share it, as .NET's writer does), writes each library record just
// before the first record that needs it and remembers which classes already had their metadata
// written, so later objects of the class become ClassWithId records. The order of objects in the
// stream is decided by the Serializer above it. One writer makes one stream at a time; Reset starts
// the next one in the same buffers, so a writer kept for the saves of a run stops allocating once its
// buffers have grown to the largest stream.

#include "engine/nrbf/Format.h"
#include "engine/nrbf/Types.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Nrbf
{
class Writer
{
public:
    // One member of a class's metadata.
    struct Member
    {
        std::string_view m_Name;
        TypeDesc m_Type;
    };

    // Forgets the stream written so far (ids, libraries, classes), keeping the buffers' room.
    void Reset();

    // The next object id (1, 2, 3 ...).
    std::int32_t NewId() { return m_iNextId++; }

    // Id of a library, writing its BinaryLibrary record the first time.
    std::int32_t Library(std::string_view name);

    void Header(std::int32_t rootId);
    void MessageEnd();

    // Id of the object whose record holds the metadata of this class, when it was written already.
    std::optional<std::int32_t> FindClass(std::string_view name, std::size_t memberCount) const;
    // A class record with full metadata (ClassWithMembersAndTypes, or the system form when the
    // library is the platform's); the member values follow.
    void ClassWithMembersAndTypes(std::int32_t id, std::string_view name, std::string_view library,
                                  const std::vector<Member>& members);
    void ClassWithId(std::int32_t id, std::int32_t metadataId);

    void ObjectString(std::int32_t id, std::string_view text);
    void MemberReference(std::int32_t id);
    // ObjectNull, ObjectNullMultiple256 or ObjectNullMultiple, whichever is shortest; nothing for 0.
    void Nulls(std::int32_t count);
    // A primitive value in a place typed Object or Nullable; the value follows.
    void MemberPrimitiveTyped(ePrimitiveType type);
    // ArraySinglePrimitive; the raw values follow.
    void ArraySinglePrimitive(std::int32_t id, std::int32_t length, ePrimitiveType type);
    // ArraySingleString; the element records follow.
    void ArraySingleString(std::int32_t id, std::int32_t length);
    // BinaryArray of rank 1 with zero lower bound; the element records follow.
    void BinaryArray(std::int32_t id, eBinaryArrayType arrayType, std::int32_t length,
                     const TypeDesc& element);

    // Raw values (a member or element whose type the metadata already gives).
    void Byte(std::uint8_t value) { m_Bytes.push_back(value); }
    void Int32(std::int32_t value) { Raw(static_cast<std::uint32_t>(value), 4); }
    void Text(std::string_view text);
    template <class T> void Primitive(T value)
    {
        if constexpr (std::is_enum_v<T>)
            Primitive(static_cast<std::underlying_type_t<T>>(value));
        else if constexpr (std::is_same_v<T, bool>)
            Byte(value ? 1 : 0);
        else if constexpr (std::is_floating_point_v<T>)
            Raw(std::bit_cast<std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>(value),
                sizeof(T));
        else
            Raw(static_cast<std::uint64_t>(value), sizeof(T));
    }

    std::size_t Size() const { return m_Bytes.size(); }
    // The stream written since the last Reset.
    const std::vector<std::uint8_t>& Data() const { return m_Bytes; }
    std::vector<std::uint8_t> Take() { return std::move(m_Bytes); }

private:
    void Raw(std::uint64_t value, std::size_t bytes);
    void Type(eRecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    void AdditionalInfo(const TypeDesc& type);

    struct LibraryEntry
    {
        std::string m_Name;
        std::int32_t m_iId;
    };
    struct ClassMeta
    {
        std::string m_Name;
        std::size_t m_nMembers;
        std::int32_t m_iId;
    };

    std::vector<std::uint8_t> m_Bytes;
    std::int32_t m_iNextId = 1;
    // The first m_nLibraries and m_nClasses entries belong to this stream; the ones after them are
    // kept from earlier streams for their texts' room.
    std::vector<LibraryEntry> m_Libraries;
    std::size_t m_nLibraries = 0;
    std::vector<ClassMeta> m_Classes;
    std::size_t m_nClasses = 0;
};
} // namespace Nrbf
