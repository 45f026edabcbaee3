#pragma once
// One item of the store catalogue: its texts, the currency it grants (empty for none) and how much.

#include <cstdint>
#include <string>

class cZovStoreItem
{
public:
    std::string m_Title;       // localisation term
    std::string m_Description; // localisation term or plain text
    std::string m_Currency;    // the currency the item grants; empty when it grants none
    std::int32_t m_Reward = 0; // amount of that currency
    bool m_Consumable = false;
};
