/*
 * Ties the item catalogue, the icon tables and the saved balances together behind one component.
 * Awake publishes the manager and its gems account in Main and indexes the icon records; the
 * lookups work from those indexes afterwards. Item questions go through FindItem to the store
 * component, so nothing about items is cached here. Grants write to the store save component first
 * and raise the static events last.
 */
#include "platform/store/cZovStoreManager.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataComponent_ZovStore.h"
#include "engine/Log.h"
#include "platform/store/cZovStore.h"
#include "platform/store/cZovStoreCatalog.h"

#include <fmt/format.h>

namespace
{
// Gives the same null for an empty identifier, a store component that is not there and an
// unregistered item, so the callers need only one check.
const cZovStoreItem* FindItem(const std::string& identifier)
{
    if (identifier.empty() || Main::ZovStore == nullptr)
    {
        return nullptr;
    }
    return Main::ZovStore->GetStoreItem(identifier);
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with)
{
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // searched text is not replaced again and cannot loop for ever.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    {
        text.replace(at, what.size(), with);
    }
}
} // namespace

cZovStoreManager::cZovStoreManager() = default;
cZovStoreManager::~cZovStoreManager() = default;

void cZovStoreManager::Awake()
{
    Main::ZovStoreManager = this;
    m_Gems = std::make_unique<cCurrencyDealer>(cZovStoreCatalog::CURRENCY_GEMS);
    // Main holds a plain pointer; m_Gems stays the owner, which is why OnDestroy has to take the
    // pointer back.
    Main::Gems = m_Gems.get();
    for (std::size_t i = 0; i < m_CurrencyIcons.size(); ++i)
    {
        // The lookup holds positions, not copies. Removing or reordering records after Awake would
        // make it point to the wrong record or past the end, and records added later are not
        // found.
        m_CurrencyIconLookup.emplace(m_CurrencyIcons[i].m_CurrencyName, i);
    }
    for (std::size_t i = 0; i < m_IAPIcons.size(); ++i)
    {
        m_IAPIconLookup.emplace(m_IAPIcons[i].m_ProductID, i);
    }
}

// The registry is cleared only when it still holds this manager's account, so an account that
// another manager has put there in the meantime stays.
void cZovStoreManager::OnDestroy()
{
    // The account goes with the manager; nobody may reach it through the registry afterwards.
    if (Main::Gems == m_Gems.get())
    {
        Main::Gems = nullptr;
    }
    m_Gems.reset();
}

const std::string* cZovStoreManager::GetCurrencyIcon(const std::string& currency,
                                                     eCurrencyIconSizes size) const
{
    const auto found = m_CurrencyIconLookup.find(currency);
    if (found == m_CurrencyIconLookup.end())
    {
        return nullptr;
    }
    return m_CurrencyIcons[found->second].GetCurrencyIcon(size);
}

const std::string* cZovStoreManager::GetCurrencyIconSmall(const std::string& currency) const
{
    return GetCurrencyIcon(currency, eCurrencyIconSizes::CURRENCY_ICON_SMALL);
}

const std::string* cZovStoreManager::GetCurrencyIconMedium(const std::string& currency) const
{
    return GetCurrencyIcon(currency, eCurrencyIconSizes::CURRENCY_ICON_MEDIUM);
}

const std::string* cZovStoreManager::GetCurrencyIconLarge(const std::string& currency) const
{
    return GetCurrencyIcon(currency, eCurrencyIconSizes::CURRENCY_ICON_LARGE);
}

const std::string* cZovStoreManager::GetIAPIcon(const std::string& identifier) const
{
    const auto found = m_IAPIconLookup.find(identifier);
    // The pointer leads into m_IAPIcons itself and is good only until that vector changes.
    return found == m_IAPIconLookup.end() ? nullptr : &m_IAPIcons[found->second].m_Icon;
}

// Overwrites icon in both cases, so text left from an earlier call never survives a miss. The
// return value tells a missing record from a record whose icon text is empty.
bool cZovStoreManager::GetIAPIcon(const std::string& identifier, std::string& icon) const
{
    const std::string* found = GetIAPIcon(identifier);
    icon = found != nullptr ? *found : std::string();
    return found != nullptr;
}

std::string cZovStoreManager::TextOf(const std::string& identifier, bool translate, bool title) const
{
    const cZovStoreItem* item = FindItem(identifier);
    if (item == nullptr)
    {
        return {};
    }
    const std::string& term = title ? item->m_Title : item->m_Description;
    if (!translate)
    {
        return term;
    }
    // Without a translator the result is none, the same as for a term that has no translation.
    std::optional<std::string> text = m_Translator ? m_Translator(term) : std::nullopt;
    if (!text)
    {
        return {};
    }
    // For "qz_gems2", whose reward is 180, "{amount} gems" becomes "180 gems". The untranslated
    // term returned above keeps its text as registered.
    ReplaceAll(*text, "{amount}", fmt::format("{}", item->m_Reward));
    return *text;
}

std::string cZovStoreManager::GetItemName(const std::string& identifier, bool translate) const
{
    return TextOf(identifier, translate, true);
}

std::string cZovStoreManager::GetItemDescription(const std::string& identifier, bool translate) const
{
    return TextOf(identifier, translate, false);
}

std::int32_t cZovStoreManager::GetRewardAmount(const std::string& identifier) const
{
    const cZovStoreItem* item = FindItem(identifier);
    return item == nullptr ? 0 : item->m_Reward;
}

void cZovStoreManager::GiveCurrencyForFree(const std::string& currency, std::int32_t amount,
                                           const std::string& reason)
{
    if (Main::SaveDataComponentZovStore == nullptr)
    {
        Log::Error("GiveCurrencyForFree : no store save data to add {} {} to", amount, currency);
        return;
    }
    // The balance changes before the event is raised, so a listener that reads it sees the new
    // amount. When the save component is missing, neither happens.
    Main::SaveDataComponentZovStore->AddCurrency(currency, amount);
    OnGiveCurrencyForFree.Raise(currency, amount, reason);
}

void cZovStoreManager::GiveItemForFree(const std::string& identifier, const std::string& reason, bool silent)
{
    const cZovStoreItem* item = FindItem(identifier);
    if (item == nullptr)
    {
        Log::Error("GiveItemForFree : {} not found in store", identifier);
        return;
    }
    if (identifier == cZovStoreCatalog::REMOVE_ADVERTS_01_ID)
    {
        return;
    }
    // Only a consumable item with a currency changes a balance: "qz_gems1" adds 30 to "Gems".
    // Other items that reach this point just raise the event.
    if (item->m_Consumable && !item->m_Currency.empty())
    {
        if (Main::SaveDataComponentZovStore == nullptr)
        {
            Log::Error("GiveItemForFree : no store save data to add {} to", identifier);
            return;
        }
        Main::SaveDataComponentZovStore->AddCurrency(item->m_Currency, item->m_Reward);
    }
    OnGiveItemForFree.Raise(identifier, reason, silent);
}

void cZovStoreManager::ResetEvents()
{
    OnGiveCurrencyForFree.Clear();
    OnGiveItemForFree.Clear();
}
