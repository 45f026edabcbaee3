#pragma once
// Settings of this installation: text keys to text values, given on the command line with
// `--set key=value` (or by the driver's own flags). They hold what a phone build fixes at build time
// or what the platform would tell the game, so that tests and players can change them without a
// rebuild (the application identifier, the encryption key, the decimal separator, ...). Each reader
// names its key and its default where it reads it.

#include <string>
#include <string_view>

namespace Settings
{
// The value of a key, or the default when the key was never set.
std::string Get(std::string_view key, std::string_view defaultValue = {});
bool Has(std::string_view key);
void Set(std::string_view key, std::string_view value);
void Remove(std::string_view key);
// Forgets every setting (tests).
void Clear();
// Parses "key=value"; false for text without "=" or with an empty key.
bool ParseAssignment(std::string_view assignment);
} // namespace Settings
