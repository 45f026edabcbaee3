#pragma once
// The icon of one store item (editor data), named by its resource name.

#include <string>

class cIAPIcons
{
public:
    std::string m_ProductID;
    std::string m_Icon;

    const std::string& GetProductID() const { return m_ProductID; }
    const std::string& GetTexture() const { return m_Icon; }
    // The same through an output argument; false when the record has no picture.
    bool GetTexture(std::string& icon) const
    {
        icon = m_Icon;
        return !m_Icon.empty();
    }
};
