/*
 * Turns the flat key and value list into a sorted map, keeping no state between calls.
 */
#include "platform/runtime/ManagedSettings.h"

namespace Plinthar::Base::Settings
{
SettingsMap ManagedSettings::Inflate(const std::vector<std::string>& serializedSettings)
{
    SettingsMap settings;
    // The index stands on the value: with five items it takes 1 and 3, so the fifth is never read.
    for (std::size_t i = 1; i < serializedSettings.size(); i += 2)
    {
        settings.insert_or_assign(serializedSettings[i - 1], serializedSettings[i]);
    }
    return settings;
}
} // namespace Plinthar::Base::Settings
