#pragma once
// Parses an MS-NRBF stream into an object Graph. It takes every record kind a BinaryFormatter
// stream of plain data may hold: typed and untyped class records, ClassWithId, strings, references,
// nulls and null runs, primitives typed or raw, and rank-1 arrays of every kind (ArraySingle*,
// BinaryArray single, jagged or with a lower bound). Remoting calls and multi-dimensional arrays
// are refused.
//
// The bytes are outside input (a save file), so nothing in them is trusted: every length and count
// is checked against the bytes left before anything is allocated, nesting, object and element
// counts are capped by Limits, ids must be unique and every reference must name an object in the
// stream. Any fault ends the parse with false and a message naming the byte where it was found.

#include "engine/nrbf/Graph.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Nrbf
{
// Caps on what one stream may make the reader and the mapper hold. A save is a few kilobytes with
// some hundreds of objects; the defaults leave room for far larger records while keeping the memory
// a hostile stream can claim to some tens of megabytes.
struct Limits
{
    std::size_t m_nMaxBytes = 16u << 20; // the whole stream
    int m_iMaxDepth = 64;                // nesting of inline objects, and of records inside records
    std::size_t m_nMaxObjects = 1u << 18;
    // Values held by class members and by arrays other than raw primitive ones (a run of nulls
    // counts in full); the mapper also caps the values it stores into a record by this number.
    std::size_t m_nMaxValues = 1u << 20;
};

class Reader
{
public:
    explicit Reader(const Limits& limits = {}) : m_Limits(limits) {}

    // Builds the graph; false when the stream is not a well-formed one (see Error).
    bool Parse(std::span<const std::uint8_t> bytes, Graph& graph);
    const std::string& Error() const { return m_Error; }

private:
    bool Fail(std::string_view what);
    bool Need(std::size_t bytes);
    std::size_t Left() const { return m_Bytes.size() - m_nPos; }
    bool ReadByte(std::uint8_t& out);
    bool ReadInt32(std::int32_t& out);
    bool ReadText(std::string_view& out);

    bool ReadLibrary();
    bool ReadObject(std::uint8_t recordType, int depth, std::int32_t& index);
    bool ReadClassInfo(ClassInfo& info, std::int32_t& id);
    bool ReadSlot(ClassInfo::Slot& slot, std::uint8_t binaryType);
    bool ReadPrimitiveType(std::uint8_t code, ePrimitiveType& out);
    bool ReadMembers(std::int32_t classIndex, int depth, std::vector<Value>& values);
    bool ReadSlotValue(const ClassInfo::Slot& slot, int depth, Value& out, std::int32_t* nullRun);
    bool ReadValueRecord(int depth, Value& out, std::int32_t* nullRun);
    bool ReadPrimitive(ePrimitiveType type, Value& out);
    bool ReadBinaryArray(int depth, std::int32_t& index);
    bool ReadElements(std::int32_t id, std::int32_t length, const ClassInfo::Slot& slot, int depth,
                      std::int32_t& index);
    bool NewObject(Object::eKind kind, std::int32_t id, std::int32_t& index);
    // Counts values against the limit before room is set aside for them.
    bool Charge(std::size_t values);
    bool ResolveReferences();

    Limits m_Limits;
    std::span<const std::uint8_t> m_Bytes;
    std::size_t m_nPos = 0;
    std::size_t m_nValues = 0;
    Graph* m_Graph = nullptr;
    std::string m_Error;
};
} // namespace Nrbf
