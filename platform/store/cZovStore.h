#pragma once
// The store component's catalogue part (Main.ZovStore): the items by identifier, filled from the
// catalogue when the component is created, and lookups of items and categories. Lookups of names
// that are not registered answer none or false and log nothing.

#include "core/cEvent.h"
#include "engine/Component.h"
#include "platform/store/cZovStoreCategory.h"
#include "platform/store/cZovStoreItem.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class cZovStore : public Component
{
public:
    // Raised when a platform store is ready; store observers that do not use the saved store
    // record connect on it. This game's store is only the saved record, so nothing raises it yet.
    inline static cEvent<> OnStoreInitialised;

    void Awake() override;

    // Stores an item that grants no currency, replacing one of the same identifier.
    void AddPurchase(const std::string& title, const std::string& description, const std::string& identifier,
                     bool consumable);
    // Stores an item that grants an amount of a currency, replacing one of the same identifier.
    void AddCurrencyPurchase(const std::string& currency, std::int32_t reward, const std::string& title,
                             const std::string& description, const std::string& identifier, bool consumable);
    // Changes a registered item's reward and, when the text is not empty, its currency.
    void UpdatePurchaseReward(const std::string& identifier, std::int32_t reward,
                              const std::string& currency);

    // The item, or null.
    const cZovStoreItem* GetStoreItem(const std::string& identifier) const;
    const std::map<std::string, cZovStoreItem>& GetStoreItems() const { return m_Items; }

    const std::map<std::string, cZovStoreCategory>& GetCategories() const;
    // The category, or null.
    const cZovStoreCategory* GetCategory(const std::string& name) const;
    // False for a category that does not exist.
    bool IsItemInCategory(const std::string& category, const std::string& identifier) const;
    // The first category holding the item, or none.
    std::optional<std::string> GetCategoryForItem(const std::string& identifier) const;

private:
    std::map<std::string, cZovStoreItem> m_Items;
};
