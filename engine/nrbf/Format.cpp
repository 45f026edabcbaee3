#include "engine/nrbf/Format.h"

namespace Nrbf
{
std::string_view PrimitiveName(ePrimitiveType type)
{
    switch (type)
    {
    case ePrimitiveType::BOOLEAN:
        return "Boolean";
    case ePrimitiveType::BYTE:
        return "Byte";
    case ePrimitiveType::CHAR:
        return "Char";
    case ePrimitiveType::DECIMAL:
        return "Decimal";
    case ePrimitiveType::DOUBLE:
        return "Double";
    case ePrimitiveType::INT16:
        return "Int16";
    case ePrimitiveType::INT32:
        return "Int32";
    case ePrimitiveType::INT64:
        return "Int64";
    case ePrimitiveType::SBYTE:
        return "SByte";
    case ePrimitiveType::SINGLE:
        return "Single";
    case ePrimitiveType::TIME_SPAN:
        return "TimeSpan";
    case ePrimitiveType::DATE_TIME:
        return "DateTime";
    case ePrimitiveType::UINT16:
        return "UInt16";
    case ePrimitiveType::UINT32:
        return "UInt32";
    case ePrimitiveType::UINT64:
        return "UInt64";
    case ePrimitiveType::NULL_VALUE:
        return "Null";
    case ePrimitiveType::STRING:
        return "String";
    case ePrimitiveType::NONE:
        break;
    }
    return "(none)";
}
} // namespace Nrbf
