#pragma once
// The save codec: records (engine/Visit.h) to and from the .NET binary object-graph format
// MS-NRBF, the format every save file is written in.
//
//     Bytes bytes = Nrbf::Serialize(record);
//     cRecord loaded;                       // defaults first
//     std::string error;
//     if (!Nrbf::Deserialize(bytes, loaded, &error)) { ... the stream was refused ... }
//
// A record names its saved class with TYPE_NAME ("cOuter+cInner" for a nested class) and lists its
// fields with Visit in file order; Types.h gives how each field type is written. The stream is laid
// out as .NET's BinaryFormatter lays it out, so the platform's own reader would take it.
//
// Reading never trusts the bytes: a stream that is truncated, malformed, over the Limits, holds a
// dangling or looping reference, or whose root is not of the record's class is refused with an
// error text and a warning in the log, and the record is left exactly as it was. Members are
// matched by name; see Mapper.h for how older or newer layouts load.

#include "engine/nrbf/Mapper.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Serializer.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Nrbf
{
using Bytes = std::vector<std::uint8_t>;

// Logs a refused stream and hands the reason to the caller.
void ReportRefused(const std::string& reason, std::string* error);

// The MS-NRBF stream of a record (its root object).
template <class T> Bytes Serialize(const T& record)
{
    Serializer serializer;
    return serializer.WriteRoot(record);
}

// Reads a stream written for T into `record`. On success the members found in the stream replace
// the record's values and the others keep theirs; on failure (false, reason in `error`) the record
// is untouched.
template <class T>
bool Deserialize(std::span<const std::uint8_t> bytes, T& record, std::string* error = nullptr,
                 const Limits& limits = {})
{
    Graph graph;
    Reader reader(limits);
    if (!reader.Parse(bytes, graph))
    {
        ReportRefused(reader.Error(), error);
        return false;
    }
    // Mapped into a copy, so that a fault halfway leaves the caller's record whole.
    T read = record;
    Mapper mapper(graph, limits);
    if (!mapper.MapRoot(read))
    {
        ReportRefused(mapper.Error(), error);
        return false;
    }
    record = std::move(read);
    if (error != nullptr)
        error->clear();
    return true;
}
} // namespace Nrbf
