#pragma once
// Enumerator names: each enum that is shown or read by name keeps one constexpr table of
// {value, name} rows, and the two directions are read from it:
// - EnumNames::Name(table, value, fallback) gives the name of the row holding the value; a value no
//   row holds gives the fallback, which is the caller's ("?" unless told: each enum keeps what its
//   unknown values showed before, null for some, a neighbouring name for others).
// - EnumNames::Parse(table, text) gives the value of the row whose name is exactly the text (case
//   matters); an unknown text, the empty one included, gives nothing.
// A table need not hold every enumerator: a value left out (a count, a NONE) takes the fallback and
// cannot be parsed.

#include <iterator>
#include <optional>
#include <string_view>

template <class E> struct EnumName
{
    E m_Value;
    const char* m_sName;
};

namespace EnumNames
{
template <class Table, class E>
constexpr const char* Name(const Table& table, E value, const char* fallback = "?")
{
    for (const auto& row : table)
    {
        if (row.m_Value == value)
        {
            return row.m_sName;
        }
    }
    return fallback;
}

template <class Table> constexpr auto Parse(const Table& table, std::string_view text)
{
    using E = decltype(std::begin(table)->m_Value);
    for (const auto& row : table)
    {
        if (text == row.m_sName)
        {
            return std::optional<E>(row.m_Value);
        }
    }
    return std::optional<E>();
}
} // namespace EnumNames
