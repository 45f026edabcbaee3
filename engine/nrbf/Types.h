#pragma once
// How each C++ field type of a record (engine/Visit.h) appears in an MS-NRBF stream: its kind, its
// .NET type name and the member metadata the writer puts in front of a class's values.
//
//   bool, integers, float, double    primitives (Boolean, Byte, SByte, Int16 ... UInt64, Single, Double)
//   enums                            their underlying integer (a field declared int32 in the save)
//   std::string                      System.String; std::optional<std::string> may also be null
//   std::optional<primitive>         a nullable primitive (System.Nullable`1, like a C# int?)
//   std::vector<T>, std::array<T,N>  the .NET array T[]
//   List<T>                          System.Collections.Generic.List`1 with _items, _size, _version
//   records (Visit + TYPE_NAME)      a class of the game's library (or LIBRARY_NAME when a record
//                                    declares one); nested classes are named "cOuter+cInner"
//   dictionaries (key_type, mapped_type, iteration in order, emplace)
//                                    the .NET Dictionary`2 form (Version, Comparer, HashSize,
//                                    KeyValuePairs), under the type's TYPE_NAME when it has one

#include "engine/Visit.h"
#include "engine/nrbf/Format.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Nrbf
{
template <class T> struct IsOptional : std::false_type
{
};
template <class T> struct IsOptional<std::optional<T>> : std::true_type
{
};

template <class T> struct IsStdArray : std::false_type
{
};
template <class T, std::size_t N> struct IsStdArray<std::array<T, N>> : std::true_type
{
};

template <class T>
concept PrimitiveField = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <class T>
concept StringField = std::is_same_v<T, std::string>;

template <class T>
concept NullableField = IsOptional<T>::value;

template <class T>
concept ListField = VisitTraits::IsList<T>::value;

template <class T>
concept ArrayField = VisitTraits::IsVector<T>::value || IsStdArray<T>::value;

template <class T>
concept DictionaryField = !StringField<T> && !ListField<T> && !ArrayField<T> && requires(T & t)
{
    typename T::key_type;
    typename T::mapped_type;
    t.begin();
    t.end();
    t.clear();
    t.emplace(std::declval<typename T::key_type>(), std::declval<typename T::mapped_type>()).second;
};

template <class T>
concept RecordField = VisitTraits::Record<T> && !DictionaryField<T>;

// The primitive a field is written as (NONE for anything else).
template <class T> constexpr ePrimitiveType PrimitiveOf()
{
    if constexpr (std::is_enum_v<T>)
    {
        return PrimitiveOf<std::underlying_type_t<T>>();
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        return ePrimitiveType::BOOLEAN;
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        static_assert(sizeof(T) == 4 || sizeof(T) == 8, "only float and double are saved");
        return sizeof(T) == 4 ? ePrimitiveType::SINGLE : ePrimitiveType::DOUBLE;
    }
    else if constexpr (std::is_integral_v<T>)
    {
        constexpr bool s = std::is_signed_v<T>;
        if constexpr (sizeof(T) == 1)
            return s ? ePrimitiveType::SBYTE : ePrimitiveType::BYTE;
        else if constexpr (sizeof(T) == 2)
            return s ? ePrimitiveType::INT16 : ePrimitiveType::UINT16;
        else if constexpr (sizeof(T) == 4)
            return s ? ePrimitiveType::INT32 : ePrimitiveType::UINT32;
        else
            return s ? ePrimitiveType::INT64 : ePrimitiveType::UINT64;
    }
    else
    {
        return ePrimitiveType::NONE;
    }
}

// A record's class name: TYPE_NAME, or FullTypeName() for names built from type arguments.
template <class R> std::string RecordTypeName()
{
    if constexpr (requires { R::FullTypeName(); })
        return R::FullTypeName();
    else
        return std::string(R::TYPE_NAME);
}

// A record's library: LIBRARY_NAME when it declares one, else the game's library.
template <class R> constexpr std::string_view RecordLibrary()
{
    if constexpr (requires { R::LIBRARY_NAME; })
        return R::LIBRARY_NAME;
    else
        return GAME_LIBRARY;
}

// Records that .NET holds by value (structs) are written inline where they are used.
template <class R> constexpr bool IsValueType()
{
    if constexpr (requires { R::IS_VALUE_TYPE; })
        return R::IS_VALUE_TYPE;
    else
        return false;
}

template <class T> std::string FullName();
template <class T> std::string_view AssemblyOf();

// "Full.Name, Assembly, Version=..., Culture=..., PublicKeyToken=...", as generic arguments are named.
template <class T> std::string QualifiedName()
{
    std::string name = FullName<T>();
    name += ", ";
    name += AssemblyOf<T>();
    return name;
}

template <class K, class V> std::string KeyValuePairName()
{
    return "System.Collections.Generic.KeyValuePair`2[[" + QualifiedName<K>() + "],[" + QualifiedName<V>() +
           "]]";
}

template <class K> std::string ComparerName()
{
    return "System.Collections.Generic.GenericEqualityComparer`1[[" + QualifiedName<K>() + "]]";
}

template <class T> std::string FullName()
{
    if constexpr (PrimitiveField<T>)
    {
        return "System." + std::string(PrimitiveName(PrimitiveOf<T>()));
    }
    else if constexpr (StringField<T>)
    {
        return "System.String";
    }
    else if constexpr (NullableField<T>)
    {
        using G = typename T::value_type;
        if constexpr (PrimitiveField<G>)
            return "System.Nullable`1[[" + QualifiedName<G>() + "]]";
        else
            return FullName<G>();
    }
    else if constexpr (ListField<T>)
    {
        return "System.Collections.Generic.List`1[[" + QualifiedName<typename T::value_type>() + "]]";
    }
    else if constexpr (ArrayField<T>)
    {
        return FullName<typename T::value_type>() + "[]";
    }
    else if constexpr (DictionaryField<T>)
    {
        if constexpr (requires { T::TYPE_NAME; })
            return std::string(T::TYPE_NAME);
        else
            return "System.Collections.Generic.Dictionary`2[[" + QualifiedName<typename T::key_type>() +
                   "],[" + QualifiedName<typename T::mapped_type>() + "]]";
    }
    else
    {
        static_assert(RecordField<T>, "this field type cannot be saved");
        return RecordTypeName<T>();
    }
}

template <class T> std::string_view AssemblyOf()
{
    if constexpr (NullableField<T>)
    {
        if constexpr (PrimitiveField<typename T::value_type>)
            return SYSTEM_LIBRARY;
        else
            return AssemblyOf<typename T::value_type>();
    }
    else if constexpr (ArrayField<T>)
    {
        // An array lives in the library of its element type.
        return AssemblyOf<typename T::value_type>();
    }
    else if constexpr (DictionaryField<T>)
    {
        if constexpr (requires { T::TYPE_NAME; })
        {
            if constexpr (requires { T::LIBRARY_NAME; })
                return T::LIBRARY_NAME;
            else
                return GAME_LIBRARY;
        }
        else
        {
            return SYSTEM_LIBRARY;
        }
    }
    else if constexpr (RecordField<T>)
    {
        return RecordLibrary<T>();
    }
    else
    {
        // Primitives, texts and the generic list are platform types.
        return SYSTEM_LIBRARY;
    }
}

// A type's full name, built once for the run: the writer names types in every stream it makes, and a
// name built again for each would cost an allocation each time.
template <class T> const std::string& CachedFullName()
{
    static const std::string name = FullName<T>();
    return name;
}

template <class R> const std::string& CachedRecordTypeName()
{
    static const std::string name = RecordTypeName<R>();
    return name;
}

template <class K, class V> const std::string& CachedKeyValuePairName()
{
    static const std::string name = KeyValuePairName<K, V>();
    return name;
}

template <class K, class V> const std::string& CachedKeyValuePairArrayName()
{
    static const std::string name = KeyValuePairName<K, V>() + "[]";
    return name;
}

// The metadata of one class member or of an array's elements. The names are views of texts that
// live for the whole run (the cached names above, or constants).
struct TypeDesc
{
    eBinaryType m_Type = eBinaryType::OBJECT;
    ePrimitiveType m_Primitive = ePrimitiveType::NONE; // PRIMITIVE and PRIMITIVE_ARRAY
    std::string_view m_ClassName;                      // SYSTEM_CLASS and CLASS
    std::string_view m_Library;                        // CLASS
};

template <class T> TypeDesc ClassDesc()
{
    const std::string_view library = AssemblyOf<T>();
    if (library == SYSTEM_LIBRARY)
        return {eBinaryType::SYSTEM_CLASS, ePrimitiveType::NONE, CachedFullName<T>(), {}};
    return {eBinaryType::CLASS, ePrimitiveType::NONE, CachedFullName<T>(), library};
}

template <class T> TypeDesc MemberDesc()
{
    if constexpr (PrimitiveField<T>)
    {
        return {eBinaryType::PRIMITIVE, PrimitiveOf<T>(), {}, {}};
    }
    else if constexpr (StringField<T>)
    {
        return {eBinaryType::STRING, ePrimitiveType::NONE, {}, {}};
    }
    else if constexpr (NullableField<T>)
    {
        if constexpr (PrimitiveField<typename T::value_type>)
            return ClassDesc<T>();
        else
            return MemberDesc<typename T::value_type>();
    }
    else if constexpr (ArrayField<T>)
    {
        using E = typename T::value_type;
        if constexpr (PrimitiveField<E>)
            return {eBinaryType::PRIMITIVE_ARRAY, PrimitiveOf<E>(), {}, {}};
        else if constexpr (StringField<E> || std::is_same_v<E, std::optional<std::string>>)
            return {eBinaryType::STRING_ARRAY, ePrimitiveType::NONE, {}, {}};
        else
            return ClassDesc<T>();
    }
    else
    {
        return ClassDesc<T>();
    }
}
} // namespace Nrbf
