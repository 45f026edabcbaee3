#pragma once
// The store's balances: currency id → whole-number balance. Saved in the platform dictionary's own
// form (Version, Comparer, HashSize, KeyValuePairs) under this class's name, the way the store's
// serialisable dictionary has always been written.

#include <cstdint>
#include <map>
#include <string>

class cZovStoreStrInt : public std::map<std::string, std::int32_t>
{
public:
    static constexpr const char* TYPE_NAME = "cSaveDataComponent_ZovStore+cZovStoreStrInt";

    using std::map<std::string, std::int32_t>::map;
};
