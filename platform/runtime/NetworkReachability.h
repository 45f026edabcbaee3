#pragma once
// The device's internet reachability as the engine reports it. On a phone the engine asks the
// system; here the device stand-in is the setting "device.reachability", read afresh on every call
// so that a test can take the network away while the game runs:
//   "2" or "LOCAL_AREA_NETWORK"   reachable through a local network (Wi-Fi), the default
//   "1" or "CARRIER_DATA_NETWORK" reachable through the carrier's data network
//   "0" or "NOT_REACHABLE"        not reachable
// Any other value is reported once in the log and reads as the default.

#include <string_view>

enum class eNetworkReachability
{
    NOT_REACHABLE = 0,
    REACHABLE_VIA_CARRIER_DATA_NETWORK = 1,
    REACHABLE_VIA_LOCAL_AREA_NETWORK = 2,
};

namespace NetworkReachability
{
inline constexpr std::string_view SETTING = "device.reachability";

// The reachability now.
eNetworkReachability Current();
// The value's name ("NOT_REACHABLE", "CARRIER_DATA_NETWORK", "LOCAL_AREA_NETWORK").
const char* Name(eNetworkReachability reachability);
} // namespace NetworkReachability
