/*
 * Holds the parts of the mapper that do not depend on a field's type: fault and limit keeping, log
 * messages, and access to saved arrays and lists. The templates in the header walk the graph and
 * call in here, bracketing each record or sequence with Enter and Leave and counting values
 * through Spend. The first fault stays in m_Error and makes the rest of the walk unwind, while a
 * mere mismatch is logged and the walk goes on.
 */
#include "engine/nrbf/Mapper.h"

#include "engine/Log.h"

#include <fmt/format.h>

namespace Nrbf
{
// Keeps a reference to the graph, which must outlive the mapper and gain no objects meanwhile:
// m_OnPath has one flag for each object present now.
Mapper::Mapper(const Graph& graph, const Limits& limits)
    : m_Graph(graph), m_Limits(limits), m_OnPath(graph.m_Objects.size(), 0)
{
}

bool Mapper::Fail(std::string what)
{
    // Only the first fault is kept, as later ones may just follow from it. The text must not be
    // empty, since Failed tests for that.
    if (m_Error.empty())
        m_Error = std::move(what);
    return false;
}

bool Mapper::Spend(std::size_t values)
{
    // Compares with what is left instead of adding, so a huge count cannot overflow the sum. With
    // a limit of 100 and 90 spent, 10 more pass and 11 fail.
    if (values > m_Limits.m_nMaxValues - std::min(m_nSpent, m_Limits.m_nMaxValues))
        return Fail(fmt::format("the stream holds more than {} values to load", m_Limits.m_nMaxValues));
    m_nSpent += values;
    return true;
}

// Marks an object as being mapped. Leave clears the mark, so two fields may share one object side
// by side, but an object met again inside itself is a fault. A refused Enter sets no mark and
// needs no Leave.
bool Mapper::Enter(std::int32_t index, int depth)
{
    if (depth > m_Limits.m_iMaxDepth)
        return Fail(fmt::format("objects are nested deeper than {}", m_Limits.m_iMaxDepth));
    std::uint8_t& onPath = m_OnPath[static_cast<std::size_t>(index)];
    if (onPath != 0)
        return Fail(fmt::format("object {} refers back to an object that holds it", m_Graph.At(index).m_iId));
    onPath = 1;
    return true;
}

void Mapper::Report(eOutcome outcome, const Value& value)
{
    // Needs the member still on m_Path, for the message. After a fault each level on the way out
    // returns MISMATCH, so warnings are held back then.
    if (outcome == eOutcome::CONVERTED)
        Log::Info("NRBF: {} was saved as {} and is converted", Path(), Describe(value));
    else if (outcome == eOutcome::MISMATCH && !Failed())
        Log::Warning("NRBF: {} was saved as {}, which does not fit the field; it keeps its value", Path(),
                     Describe(value));
}

// For fields of fixed size: 3 entries saved into 5 leave the last two as they were, and of 7 saved
// the last two are dropped.
void Mapper::SizeMismatch(std::size_t saved, std::size_t field)
{
    Log::Warning("NRBF: {} was saved with {} entries into a field of {}; the rest keep their values", Path(),
                 saved, field);
}

std::string Mapper::Path() const
{
    std::string path;
    for (const std::string_view part : m_Path)
    {
        // An element mark joins its list without a dot: "items", "[]", "count" give
        // "items[].count".
        if (!path.empty() && part != "[]")
            path += '.';
        path += part;
    }
    return path;
}

std::string Mapper::Describe(const Value& value) const
{
    switch (value.m_Kind)
    {
    case Value::eKind::NULL_VALUE:
        return "null";
    case Value::eKind::PRIMITIVE:
        return std::string(PrimitiveName(value.m_Primitive));
    case Value::eKind::REFERENCE:
        return "a reference";
    case Value::eKind::OBJECT:
        break;
    }
    const Object& object = m_Graph.At(value.m_iObject);
    switch (object.m_Kind)
    {
    case Object::eKind::STRING:
        return "String";
    case Object::eKind::CLASS:
        return "class " + std::string(m_Graph.ClassOf(object).m_Name);
    case Object::eKind::ARRAY:
        break;
    }
    if (object.m_RawType != ePrimitiveType::NONE)
        return "an array of " + std::string(PrimitiveName(object.m_RawType));
    return "an array";
}

const Object* Mapper::ObjectOf(const Value& value) const
{
    // A REFERENCE carries an object id in m_iObject, not an index, and must not reach At.
    if (value.m_Kind != Value::eKind::OBJECT)
        return nullptr;
    return &m_Graph.At(value.m_iObject);
}

// Accepts a plain array or a saved .NET list and writes out only on success. A false return means
// the value is neither, which the callers treat as a mismatch.
bool Mapper::SequenceOf(const Value& value, Sequence& out)
{
    const Object* object = ObjectOf(value);
    if (object == nullptr)
        return false;
    if (object->m_Kind == Object::eKind::ARRAY)
    {
        out = {object, value.m_iObject, static_cast<std::size_t>(object->m_iLength),
               static_cast<std::size_t>(object->m_iLength)};
        return true;
    }
    if (object->m_Kind != Object::eKind::CLASS)
        return false;
    // A saved list: its item array, of which the first _size entries are in use.
    const Value* items = m_Graph.Member(*object, "_items", 0);
    const Value* size = m_Graph.Member(*object, "_size", 1);
    if (items == nullptr || size == nullptr)
        return false;
    const Object* array = ObjectOf(*items);
    if (array == nullptr || array->m_Kind != Object::eKind::ARRAY)
        return false;
    // Any integer type will do; a null, a Boolean or a real number gives nothing.
    const std::optional<std::int64_t> used = Convert<std::int64_t>(*size);
    if (!used)
        return false;
    const std::size_t room = static_cast<std::size_t>(array->m_iLength);
    std::size_t count = 0;
    // The sign is tested first, as a negative size would become huge once unsigned. With room for
    // 4, a size of 9 is cut to 4 and one of -1 to 0.
    if (*used < 0 || static_cast<std::uint64_t>(*used) > room)
    {
        Log::Warning("NRBF: {} is a list of {} items with room for {}; it is cut to fit", Path(), *used,
                     room);
        count = *used < 0 ? 0 : room;
    }
    else
    {
        count = static_cast<std::size_t>(*used);
    }
    // Carries the index of the item array, not of the list, so that is the object Enter marks.
    out = {array, items->m_iObject, count, room};
    return true;
}

Value Mapper::ElementAt(const Sequence& sequence, std::size_t index) const
{
    const Object& items = *sequence.m_Items;
    // Raw arrays keep m_Values empty, so their elements are decoded on demand.
    if (items.m_RawType != ePrimitiveType::NONE)
        return m_Graph.RawElement(items, static_cast<std::int32_t>(index));
    return items.m_Values[index];
}

// The types whose value sits in m_iInteger and may become a number. Boolean is left out, so a
// saved one never converts into a numeric field.
bool Mapper::IsInteger(ePrimitiveType type)
{
    switch (type)
    {
    case ePrimitiveType::BYTE:
    case ePrimitiveType::SBYTE:
    case ePrimitiveType::CHAR:
    case ePrimitiveType::INT16:
    case ePrimitiveType::UINT16:
    case ePrimitiveType::INT32:
    case ePrimitiveType::UINT32:
    case ePrimitiveType::INT64:
    case ePrimitiveType::UINT64:
    case ePrimitiveType::TIME_SPAN:
    case ePrimitiveType::DATE_TIME:
        return true;
    default:
        return false;
    }
}

// The types Convert reads from m_fReal. They fit floating-point fields only; an integer field
// refuses them.
bool Mapper::IsReal(ePrimitiveType type)
{
    return type == ePrimitiveType::SINGLE || type == ePrimitiveType::DOUBLE ||
           type == ePrimitiveType::DECIMAL;
}
} // namespace Nrbf
