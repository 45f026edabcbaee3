#pragma once
// The store's fixed catalogue: one currency ("Gems", starting at 0), one category ("Gem_Packs")
// and the items that RegisterProducts puts into the store component. The tables are built once,
// when first asked for, and never change.

#include "platform/store/cZovStoreCategory.h"

#include <cstdint>
#include <map>
#include <string>

class cZovStore;

class cZovStoreCatalog
{
public:
    static constexpr const char* REMOVE_ADVERTS_01_ID = "qz_noads";
    static constexpr const char* CURRENCY_GEMS = "Gems";
    static constexpr const char* GEMS_PACKS_CATEGORY = "Gem_Packs";
    static constexpr const char* GEMS_PACK_01_ID = "qz_gems1";
    static constexpr const char* GEMS_PACK_02_ID = "qz_gems2";
    static constexpr const char* GEMS_PACK_03_ID = "qz_gems3";
    static constexpr const char* GEMS_PACK_04_ID = "qz_gems4";
    static constexpr const char* GEMS_PACK_05_ID = "qz_gems5";

    // Currency id → the balance a new player starts with.
    static const std::map<std::string, std::int32_t>& Currencies();
    // Category name → category.
    static const std::map<std::string, cZovStoreCategory>& Categories();

    // Puts every catalogue item into the store component, in catalogue order.
    static void RegisterProducts(cZovStore& store);
};
