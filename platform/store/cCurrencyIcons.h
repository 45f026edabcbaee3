#pragma once
// The icons of one currency in three sizes (editor data). Pictures are named by their resource
// name; an empty name is no picture.

#include <cstdint>
#include <string>

class cCurrencyIcons
{
public:
    enum class eCurrencyIconSizes : std::int32_t
    {
        CURRENCY_ICON_SMALL = 0,
        CURRENCY_ICON_MEDIUM = 1,
        CURRENCY_ICON_LARGE = 2,
    };

    std::string m_CurrencyName;
    std::string m_IconSmall;
    std::string m_IconMedium;
    std::string m_IconLarge;

    const std::string& GetCurrencyName() const { return m_CurrencyName; }
    // The icon of that size; null for a size outside the three.
    const std::string* GetCurrencyIcon(eCurrencyIconSizes size) const;
    const std::string& GetIconSmall() const { return m_IconSmall; }
    const std::string& GetIconMedium() const { return m_IconMedium; }
    const std::string& GetIconLarge() const { return m_IconLarge; }
};
