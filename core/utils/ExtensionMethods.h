#pragma once
// Two small text utilities used across the game.

#include <string>
#include <string_view>

namespace ExtensionMethods
{
// Empties the text builder; a missing builder is ignored.
void Clear(std::string* builder);
// The text itself when it is not longer than maxLen characters, otherwise its first maxLen characters
// (whole UTF-8 characters, never half of one).
std::string Truncate(std::string_view text, int maxLen);
} // namespace ExtensionMethods
