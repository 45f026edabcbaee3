/*
 * Keeps the settings in one text map behind one mutex, both created on first use so that static
 * initialisers elsewhere can already call in.
 */
#include "engine/Settings.h"

#include <map>
#include <mutex>

namespace Settings
{
namespace
{
// The transparent std::less<> lets find take a string_view without building a std::string.
std::map<std::string, std::string, std::less<>>& Values()
{
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}

// The save thread reads settings too (the disk flush setting) while the main thread may set them.
std::mutex& Mutex()
{
    static std::mutex mutex;
    return mutex;
}
} // namespace

// Returns a copy made under the lock, so the text stays valid when another thread changes the
// setting.
std::string Get(std::string_view key, std::string_view defaultValue)
{
    std::lock_guard lock(Mutex());
    auto it = Values().find(key);
    return it == Values().end() ? std::string(defaultValue) : it->second;
}

bool Has(std::string_view key)
{
    std::lock_guard lock(Mutex());
    return Values().find(key) != Values().end();
}

void Set(std::string_view key, std::string_view value)
{
    std::lock_guard lock(Mutex());
    Values()[std::string(key)] = std::string(value);
}

void Remove(std::string_view key)
{
    std::lock_guard lock(Mutex());
    auto it = Values().find(key);
    if (it != Values().end())
    {
        Values().erase(it);
    }
}

void Clear()
{
    std::lock_guard lock(Mutex());
    Values().clear();
}

bool ParseAssignment(std::string_view assignment)
{
    auto eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0)
    {
        return false;
    }
    // Only the first "=" splits: "a=b=c" stores "b=c" under "a", and "a=" stores an empty value
    // that Has still reports. Set takes the lock itself, so it must not be held here.
    Set(assignment.substr(0, eq), assignment.substr(eq + 1));
    return true;
}
} // namespace Settings
