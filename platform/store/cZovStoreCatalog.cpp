/*
 * Builds the store's fixed tables and feeds the sellable items into a cZovStore. The currency and
 * category tables are function statics, so the references handed out stay valid for the rest of
 * the run, while RegisterProducts keeps nothing and writes straight into the store it is given.
 */
#include "platform/store/cZovStoreCatalog.h"

#include "platform/store/cZovStore.h"

const std::map<std::string, std::int32_t>& cZovStoreCatalog::Currencies()
{
    static const std::map<std::string, std::int32_t> currencies = {{CURRENCY_GEMS, 0}};
    return currencies;
}

const std::map<std::string, cZovStoreCategory>& cZovStoreCatalog::Categories()
{
    // The map key and the category's own name must be the same text. A pack listed here also needs
    // its entry in RegisterProducts, or the category names an item the store does not hold.
    static const std::map<std::string, cZovStoreCategory> categories = {
        {GEMS_PACKS_CATEGORY, cZovStoreCategory{GEMS_PACKS_CATEGORY,
                                                {GEMS_PACK_01_ID, GEMS_PACK_02_ID, GEMS_PACK_03_ID,
                                                 GEMS_PACK_04_ID, GEMS_PACK_05_ID},
                                                ""}},
    };
    return categories;
}

void cZovStoreCatalog::RegisterProducts(cZovStore& store)
{
    // Not consumable, without a currency and in no category; its description is plain text, while
    // the gem packs pass terms.
    store.AddPurchase("UI/IAPS/RemoveAdverts", "RemoveAdverts Forever!", REMOVE_ADVERTS_01_ID, false);
    store.AddCurrencyPurchase(CURRENCY_GEMS, 30, "UI/IAPS/TinyGems", "UI/IAPS/GemsDescription",
                              GEMS_PACK_01_ID, true);
    store.AddCurrencyPurchase(CURRENCY_GEMS, 180, "UI/IAPS/SmallGems", "UI/IAPS/GemsDescription",
                              GEMS_PACK_02_ID, true);
    store.AddCurrencyPurchase(CURRENCY_GEMS, 420, "UI/IAPS/MediumGems", "UI/IAPS/GemsDescription",
                              GEMS_PACK_03_ID, true);
    store.AddCurrencyPurchase(CURRENCY_GEMS, 960, "UI/IAPS/HugeGems", "UI/IAPS/GemsDescription",
                              GEMS_PACK_04_ID, true);
    store.AddCurrencyPurchase(CURRENCY_GEMS, 2250, "UI/IAPS/EnormousGems", "UI/IAPS/GemsDescription",
                              GEMS_PACK_05_ID, true);
}
