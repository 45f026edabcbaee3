#pragma once
// A reusable text builder for labels that change every frame (counters, timers, amounts). It keeps
// its characters in a buffer that only grows (at least doubling each time), appends numbers without
// making intermediate texts, and makes its text only when asked, keeping it until the next change.
// Once the buffer and the cached text have grown to the longest text a label shows, appending,
// formatting and ToString allocate nothing.
//
// Characters are UTF-8 bytes: Length, the capacity and the growth rule count bytes, which for the
// digits, letters and separators written here is one per character.

#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class cSpeedString
{
public:
    // A buffer of `capacity` characters holding nothing; the cached text "" is not yet valid.
    explicit cSpeedString(int capacity);

    // The cached text when valid, otherwise a text of the held characters that becomes the cache.
    const std::string& ToString() const;
    // The held characters, without making the cached text.
    std::string_view View() const
    {
        return std::string_view(m_buffer.data(), static_cast<std::size_t>(m_bufferPos));
    }

    bool IsEmpty() const { return m_bufferPos == 0; }
    int Length() const { return m_bufferPos; }
    int Capacity() const { return m_charsCapacity; }

    // False when value is the value last given here; otherwise remembers it and returns true.
    bool IsModified(int value);
    // The same for a text value, compared by content.
    bool IsModified(std::string_view value);

    // Holds exactly the text's characters; the text becomes the valid cached text.
    void Set(std::string_view text);
    // Clears, then appends each value's text in order (two to four values, of any appendable type).
    template <class... Values>
    requires(sizeof...(Values) >= 2 && sizeof...(Values) <= 4) void Set(const Values&... values)
    {
        Clear();
        (Append(values), ...);
    }
    // With a list (any range that is not a text): clears, then appends the text of every element in
    // order. With any other single value: holds that value's text.
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view>) void Set(const T& value)
    {
        Clear();
        if constexpr (requires { std::begin(value), std::end(value); })
        {
            for (const auto& item : value)
            {
                Append(item);
            }
        }
        else
        {
            Append(value);
        }
    }

    // Nothing held, cache invalid; the buffer is kept.
    cSpeedString& Clear();

    cSpeedString& Append(std::string_view text);
    // The number in decimal.
    cSpeedString& Append(int value);
    // The number in decimal with `separator` between groups of three digits (1,234,567).
    cSpeedString& Append(int value, char separator);
    // The value's own text: texts, characters, booleans ("True"/"False"), whole numbers, decimals
    // (shortest round-trip digits with the device's decimal separator), builders, and any type with a
    // ToString() member.
    template <class T> cSpeedString& Append(const T& value);

    // The value with exactly `decimals` decimals, halves away from zero, with the device's decimal
    // separator (the "F2" format is AppendFixed(value, 2)).
    cSpeedString& AppendFixed(double value, int decimals);

    // Replaces every occurrence of oldText by newText (an empty newText deletes them).
    cSpeedString& Replace(std::string_view oldText, std::string_view newText);

private:
    cSpeedString& AppendInt64(std::int64_t value);
    cSpeedString& AppendDouble(double value);
    cSpeedString& AppendFloat(float value);
    void Grow(int needed);

    mutable std::string m_stringGenerated;
    mutable bool m_isStringGenerated = false;
    std::vector<char> m_buffer;
    int m_bufferPos = 0;
    int m_charsCapacity = 0;
    std::vector<char> m_replacement; // scratch list of Replace, kept between calls
    std::optional<std::string> m_valueControl;
    int m_valueControlInt = -2147483647 - 1;
};

template <class T> cSpeedString& cSpeedString::Append(const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        return Append(std::string_view(value ? "True" : "False"));
    }
    else if constexpr (std::is_same_v<T, char>)
    {
        return Append(std::string_view(&value, 1));
    }
    else if constexpr (std::is_integral_v<T>)
    {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t))
        {
            // Values past the signed range are not shown anywhere; they are capped rather than wrapped.
            constexpr auto MAX = std::numeric_limits<std::int64_t>::max();
            return AppendInt64(value > static_cast<T>(MAX) ? MAX : static_cast<std::int64_t>(value));
        }
        else
        {
            return AppendInt64(static_cast<std::int64_t>(value));
        }
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        return AppendFloat(value);
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        return AppendDouble(static_cast<double>(value));
    }
    else if constexpr (std::is_same_v<T, cSpeedString>)
    {
        return Append(value.View());
    }
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
    {
        return Append(std::string_view(value));
    }
    else if constexpr (std::is_convertible_v<const T&, const char*>)
    {
        const char* text = value;
        return Append(std::string_view(text != nullptr ? text : ""));
    }
    else
    {
        static_assert(
            requires { value.ToString(); }, "cSpeedString cannot append this type");
        return Append(value.ToString());
    }
}
