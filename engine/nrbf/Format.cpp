/*
 * Gives primitive type codes their .NET names from a table, for texts such as the mapper's log
 * messages.
 */
#include "engine/nrbf/Format.h"

#include "engine/EnumNames.h"

namespace Nrbf
{
namespace
{
// NONE has no row and so ends up as the "(none)" of PrimitiveName. A new primitive type needs a
// row here as well as its case in PrimitiveSize.
constexpr EnumName<ePrimitiveType> PRIMITIVE_NAMES[] = {
    {ePrimitiveType::BOOLEAN, "Boolean"},    {ePrimitiveType::BYTE, "Byte"},
    {ePrimitiveType::CHAR, "Char"},          {ePrimitiveType::DECIMAL, "Decimal"},
    {ePrimitiveType::DOUBLE, "Double"},      {ePrimitiveType::INT16, "Int16"},
    {ePrimitiveType::INT32, "Int32"},        {ePrimitiveType::INT64, "Int64"},
    {ePrimitiveType::SBYTE, "SByte"},        {ePrimitiveType::SINGLE, "Single"},
    {ePrimitiveType::TIME_SPAN, "TimeSpan"}, {ePrimitiveType::DATE_TIME, "DateTime"},
    {ePrimitiveType::UINT16, "UInt16"},      {ePrimitiveType::UINT32, "UInt32"},
    {ePrimitiveType::UINT64, "UInt64"},      {ePrimitiveType::NULL_VALUE, "Null"},
    {ePrimitiveType::STRING, "String"},
};
} // namespace

std::string_view PrimitiveName(ePrimitiveType type)
{
    return EnumNames::Name(PRIMITIVE_NAMES, type, "(none)");
}
} // namespace Nrbf
