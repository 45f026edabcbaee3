#pragma once
// The build settings as the editor keeps them: a flat list of texts, key, value, key, value, ...
// Inflate turns the list into a read-only dictionary once, when the base manager wakes.

#include <map>
#include <string>
#include <vector>

namespace Plinthar::Base::Settings
{
// Text to text; std::less<> lets readers look keys up by string_view.
using SettingsMap = std::map<std::string, std::string, std::less<>>;

class ManagedSettings
{
public:
    // Pairs item 2k (key) with item 2k+1 (value). A later duplicate key replaces the earlier value;
    // an odd last item has no value and is ignored.
    static SettingsMap Inflate(const std::vector<std::string>& serializedSettings);
};
} // namespace Plinthar::Base::Settings
