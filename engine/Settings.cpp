#include "engine/Settings.h"

#include <map>

namespace Settings
{
namespace
{
std::map<std::string, std::string, std::less<>>& Values()
{
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}
} // namespace

std::string Get(std::string_view key, std::string_view defaultValue)
{
    auto it = Values().find(key);
    return it == Values().end() ? std::string(defaultValue) : it->second;
}

bool Has(std::string_view key)
{
    return Values().find(key) != Values().end();
}

void Set(std::string_view key, std::string_view value)
{
    Values()[std::string(key)] = std::string(value);
}

void Remove(std::string_view key)
{
    auto it = Values().find(key);
    if (it != Values().end())
    {
        Values().erase(it);
    }
}

void Clear()
{
    Values().clear();
}

bool ParseAssignment(std::string_view assignment)
{
    auto eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0)
    {
        return false;
    }
    Set(assignment.substr(0, eq), assignment.substr(eq + 1));
    return true;
}
} // namespace Settings
