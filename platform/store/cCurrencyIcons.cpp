/*
 * Picks one of the record's own icon names by size; the returned pointer is valid only while the
 * record lives.
 */
#include "platform/store/cCurrencyIcons.h"

const std::string* cCurrencyIcons::GetCurrencyIcon(eCurrencyIconSizes size) const
{
    switch (size)
    {
    case eCurrencyIconSizes::CURRENCY_ICON_SMALL:
        return &m_IconSmall;
    case eCurrencyIconSizes::CURRENCY_ICON_MEDIUM:
        return &m_IconMedium;
    case eCurrencyIconSizes::CURRENCY_ICON_LARGE:
        return &m_IconLarge;
    }
    return nullptr;
}
