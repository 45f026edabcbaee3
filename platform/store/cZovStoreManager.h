#pragma once
// The store's facade (Main.ZovStoreManager). When it is created it makes the gems account
// (Main.Gems, a cCurrencyDealer for "Gems") before anything reads it; the account connects itself
// once the save data has loaded. It keeps the icon tables, answers item names, descriptions and
// rewards, and grants currency or items without payment (through the store save component, so the
// gems account sees a grant through the store's balance event).

#include "core/cEvent.h"
#include "core/currency/cCurrencyDealer.h"
#include "engine/Component.h"
#include "platform/store/cCurrencyIcons.h"
#include "platform/store/cIAPIcons.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class cZovStoreManager : public Component
{
public:
    using eCurrencyIconSizes = cCurrencyIcons::eCurrencyIconSizes;
    // The translation of a localisation term in the current language, or none.
    using Translator = std::function<std::optional<std::string>(const std::string& term)>;

    // currency id, amount, reason.
    inline static cEvent<const std::string&, std::int32_t, const std::string&> OnGiveCurrencyForFree;
    // item id, reason, silent.
    inline static cEvent<const std::string&, const std::string&, bool> OnGiveItemForFree;

    // Editor data.
    std::vector<cCurrencyIcons> m_CurrencyIcons;
    std::vector<cIAPIcons> m_IAPIcons;
    // Where translated texts come from; without one nothing has a translation.
    Translator m_Translator;

    cZovStoreManager();
    ~cZovStoreManager() override;

    // Registers, makes the gems account and builds the icon lookups (first record of a name wins).
    void Awake() override;
    void OnDestroy() override;

    // The icon of a currency in a size; null when the currency has no record or the size is
    // outside the three.
    const std::string* GetCurrencyIcon(const std::string& currency, eCurrencyIconSizes size) const;
    const std::string* GetCurrencyIconSmall(const std::string& currency) const;
    const std::string* GetCurrencyIconMedium(const std::string& currency) const;
    const std::string* GetCurrencyIconLarge(const std::string& currency) const;
    // The icon of an item; null when it has no record.
    const std::string* GetIAPIcon(const std::string& identifier) const;
    bool GetIAPIcon(const std::string& identifier, std::string& icon) const;

    // The item's title: the term, or with translate its translation with "{amount}" replaced by
    // the reward (empty without a translation); empty for an unknown item.
    std::string GetItemName(const std::string& identifier, bool translate) const;
    // The same for the item's description.
    std::string GetItemDescription(const std::string& identifier, bool translate) const;
    // The item's reward; 0 for an unknown item.
    std::int32_t GetRewardAmount(const std::string& identifier) const;

    // Adds the amount to the currency's saved balance, then raises OnGiveCurrencyForFree.
    void GiveCurrencyForFree(const std::string& currency, std::int32_t amount, const std::string& reason);
    // Grants a registered item's reward, then raises OnGiveItemForFree; an unknown item is logged.
    void GiveItemForFree(const std::string& identifier, const std::string& reason, bool silent);

    // The gems account made by this manager (also Main.Gems).
    cCurrencyDealer* Gems() const { return m_Gems.get(); }

    // Empties the two events (tests, and a restart in the same process).
    static void ResetEvents();

private:
    std::string TextOf(const std::string& identifier, bool translate, bool title) const;

    std::map<std::string, std::size_t> m_CurrencyIconLookup;
    std::map<std::string, std::size_t> m_IAPIconLookup;
    std::unique_ptr<cCurrencyDealer> m_Gems;
};
