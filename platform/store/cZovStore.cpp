/*
 * Holds the store's items by product identifier and answers questions about them and their
 * categories. Awake makes this store the one in Main and hands it to the catalogue for its
 * products. Items belong to this object and can be changed later, while categories are always read
 * from the catalogue.
 */
#include "platform/store/cZovStore.h"

#include "core/Main.h"
#include "platform/store/cZovStoreCatalog.h"

#include <algorithm>

void cZovStore::Awake()
{
    Main::ZovStore = this;
    cZovStoreCatalog::RegisterProducts(*this);
}

void cZovStore::AddPurchase(const std::string& title, const std::string& description,
                            const std::string& identifier, bool consumable)
{
    // Registering an identifier again replaces the whole item. A plain purchase has no currency
    // and a reward of 0.
    m_Items[identifier] = cZovStoreItem{title, description, "", 0, consumable};
}

void cZovStore::AddCurrencyPurchase(const std::string& currency, std::int32_t reward,
                                    const std::string& title, const std::string& description,
                                    const std::string& identifier, bool consumable)
{
    m_Items[identifier] = cZovStoreItem{title, description, currency, reward, consumable};
}

void cZovStore::UpdatePurchaseReward(const std::string& identifier, std::int32_t reward,
                                     const std::string& currency)
{
    const auto found = m_Items.find(identifier);
    // An unknown identifier is ignored; indexing the map here would create an empty item instead.
    if (found == m_Items.end())
    {
        return;
    }
    found->second.m_Reward = reward;
    // An empty currency keeps the old one: an item giving 100 gems, updated with 150 and "", gives
    // 150 gems.
    if (!currency.empty())
    {
        found->second.m_Currency = currency;
    }
}

const cZovStoreItem* cZovStore::GetStoreItem(const std::string& identifier) const
{
    const auto found = m_Items.find(identifier);
    // Points at the stored item itself, so later updates to it show through the pointer.
    return found == m_Items.end() ? nullptr : &found->second;
}

const std::map<std::string, cZovStoreCategory>& cZovStore::GetCategories() const
{
    return cZovStoreCatalog::Categories();
}

const cZovStoreCategory* cZovStore::GetCategory(const std::string& name) const
{
    const auto& categories = GetCategories();
    const auto found = categories.find(name);
    return found == categories.end() ? nullptr : &found->second;
}

bool cZovStore::IsItemInCategory(const std::string& category, const std::string& identifier) const
{
    const cZovStoreCategory* found = GetCategory(category);
    if (found == nullptr)
    {
        return false;
    }
    return std::find(found->m_ProductIds.begin(), found->m_ProductIds.end(), identifier) !=
           found->m_ProductIds.end();
}

std::optional<std::string> cZovStore::GetCategoryForItem(const std::string& identifier) const
{
    // The map is walked in name order, so a product listed in both "Boosts" and "Coins" is
    // reported under "Boosts".
    for (const auto& [name, category] : GetCategories())
    {
        if (std::find(category.m_ProductIds.begin(), category.m_ProductIds.end(), identifier) !=
            category.m_ProductIds.end())
        {
            return name;
        }
    }
    return std::nullopt;
}
