/*
 * Translates the text of one setting into a reachability value and back into a name. No answer is
 * cached, so a changed setting shows at the next call; the one thing kept between calls is the
 * last bad value, which holds back repeated warnings.
 */
#include "platform/runtime/NetworkReachability.h"

#include "engine/EnumNames.h"
#include "engine/Log.h"
#include "engine/Settings.h"

#include <string>

namespace NetworkReachability
{
namespace
{
constexpr eNetworkReachability DEFAULT = eNetworkReachability::REACHABLE_VIA_LOCAL_AREA_NETWORK;

// The last bad value reported, so that a poll every few seconds does not repeat the same line.
std::string& LastReportedBadValue()
{
    static std::string value;
    return value;
}
} // namespace

eNetworkReachability Current()
{
    if (!Settings::Has(SETTING))
    {
        return DEFAULT;
    }
    const std::string value = Settings::Get(SETTING);
    // The match is exact: a different letter case or a stray space makes the text a bad value.
    if (value == "0" || value == "NOT_REACHABLE")
    {
        return eNetworkReachability::NOT_REACHABLE;
    }
    if (value == "1" || value == "CARRIER_DATA_NETWORK")
    {
        return eNetworkReachability::REACHABLE_VIA_CARRIER_DATA_NETWORK;
    }
    if (value == "2" || value == "LOCAL_AREA_NETWORK")
    {
        return eNetworkReachability::REACHABLE_VIA_LOCAL_AREA_NETWORK;
    }
    // Only the latest bad value is remembered, so the sequence "a", "b", "a" logs three lines,
    // while "a", "a" logs one. A good value in between does not clear it.
    if (LastReportedBadValue() != value)
    {
        LastReportedBadValue() = value;
        Log::Warning("Setting {} = \"{}\" is not 0, 1 or 2; the device reads as reachable through a local "
                     "network",
                     SETTING, value.substr(0, 64));
    }
    return DEFAULT;
}

namespace
{
// These names are also texts that Current accepts, so a logged name can be put into the setting
// unchanged.
constexpr EnumName<eNetworkReachability> REACHABILITY_NAMES[] = {
    {eNetworkReachability::NOT_REACHABLE, "NOT_REACHABLE"},
    {eNetworkReachability::REACHABLE_VIA_CARRIER_DATA_NETWORK, "CARRIER_DATA_NETWORK"},
    {eNetworkReachability::REACHABLE_VIA_LOCAL_AREA_NETWORK, "LOCAL_AREA_NETWORK"},
};
} // namespace

const char* Name(eNetworkReachability reachability)
{
    return EnumNames::Name(REACHABILITY_NAMES, reachability, "NOT_REACHABLE");
}
} // namespace NetworkReachability
