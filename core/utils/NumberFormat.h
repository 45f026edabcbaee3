#pragma once
// The number texts the game shows and saves, written by hand so that they read exactly as the
// texts the game has always produced (its numbers were printed by the .NET runtime):
// - Fixed, the "F0"/"F2" formats: the exact binary value rounded to the given decimals, halves away
//   from zero; a negative value keeps its sign even when it rounds to zero ("-0.00").
// - RoundTrip, the default text of a double or float: the shortest digits that read back to the same
//   value, in plain notation for decimal exponents from -5 up to the type's precision (15 digits for
//   double, 7 for float, or more when the digits are longer), otherwise as "1.5E+20" or "1E-05".
// Every function writes into the caller's buffer of BUFFER_SIZE characters and allocates nothing.
// Texts shown to the player use the decimal separator of the device language, the setting
// "number.decimal_separator" ("." by default; see DecimalSeparator); saved texts always use ".".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace NumberFormat
{
// Room for any text written here, including the longest whole double in fixed notation.
inline constexpr int BUFFER_SIZE = 384;
// The most decimals Fixed writes; more are cut to this.
inline constexpr int MAX_DECIMALS = 15;

// The decimal separator of texts shown to the player. Formatting is hot (labels format every frame),
// so the setting is read on first use and kept: whoever changes the setting afterwards (a change of
// language, a test) calls RefreshDecimalSeparator. A separator longer than 8 bytes, or an empty one,
// is taken as ".".
inline std::string_view DecimalSeparator();
// Reads the setting again.
void RefreshDecimalSeparator();

// Writes value with exactly `decimals` decimals; returns the number of characters written.
int Fixed(char* out, double value, int decimals, std::string_view separator);

// Writes scaled ÷ 10^decimals with exactly `decimals` decimals, "-" first when negative: the fixed
// text of a value already rounded to whole units of the last decimal. Returns the number of characters.
int FixedScaled(char* out, bool negative, std::uint64_t scaled, int decimals, std::string_view separator);

// Writes the shortest text that reads back to the same double; returns the number of characters.
int RoundTrip(char* out, double value, std::string_view separator);
// The same for a float, with the float's own shortest digits.
int RoundTrip(char* out, float value, std::string_view separator);

// The separator as last read (DecimalSeparator reads it inline: it is asked for by every label).
struct CachedSeparator
{
    char m_Text[8] = {'.'};
    std::size_t m_iLength = 1;
    bool m_bRead = false;
};
extern CachedSeparator g_DecimalSeparator;

inline std::string_view DecimalSeparator()
{
    if (!g_DecimalSeparator.m_bRead)
    {
        RefreshDecimalSeparator();
    }
    return std::string_view(g_DecimalSeparator.m_Text, g_DecimalSeparator.m_iLength);
}

// Number of bytes taken by the first `characters` UTF-8 characters of text (all of it when shorter).
int Utf8Prefix(std::string_view text, int characters);
} // namespace NumberFormat
