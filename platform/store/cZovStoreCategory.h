#pragma once
// A category of store items: its name, its items in order and the item it starts selected on
// (empty for none).

#include <string>
#include <vector>

class cZovStoreCategory
{
public:
    std::string m_Name;
    std::vector<std::string> m_ProductIds;
    std::string m_Default;
};
