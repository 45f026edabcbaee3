#pragma once
// Helpers for text-keyed dictionaries of loose values: the JSON objects that the remote data and the
// encrypted JSON files are read into (nlohmann::json or nlohmann::ordered_json), plus RemoveAll for
// any dictionary.
//
// Type rules: a text entry is a std::string, a boolean a bool, an integer JSON number any integral
// type it fits in, any JSON number a float or double; the JSON type itself takes any entry.
// Get is the asserting accessor (it throws, as a bug should be loud); code that reads outside data
// uses TryGet, which never throws.

#include "core/utils/cSerializableDictionary.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace DictionaryExtensionMethods
{
template <class J>
concept JsonDictionary = std::same_as<J, nlohmann::json> || std::same_as<J, nlohmann::ordered_json>;

namespace Detail
{
// True when the entry holds a value of type T under the rules above.
template <class T, class J> bool Holds(const J& entry)
{
    if constexpr (std::same_as<T, J>)
    {
        return true;
    }
    else if constexpr (std::same_as<T, std::string>)
    {
        return entry.is_string();
    }
    else if constexpr (std::same_as<T, bool>)
    {
        return entry.is_boolean();
    }
    else if constexpr (std::is_integral_v<T>)
    {
        if (entry.is_number_unsigned())
        {
            return entry.template get<std::uint64_t>() <=
                   static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        }
        if (entry.is_number_integer())
        {
            auto value = entry.template get<std::int64_t>();
            if constexpr (std::is_signed_v<T>)
            {
                return value >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                       value <= static_cast<std::int64_t>(std::numeric_limits<T>::max());
            }
            else
            {
                return value >= 0 && static_cast<std::uint64_t>(value) <=
                                         static_cast<std::uint64_t>(std::numeric_limits<T>::max());
            }
        }
        return false;
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        return entry.is_number();
    }
    else
    {
        // Lists and nested records: whatever the JSON library can turn into T.
        try
        {
            (void)entry.template get<T>();
            return true;
        }
        catch (const nlohmann::json::exception&)
        {
            return false;
        }
    }
}
} // namespace Detail

// Stores or replaces the entry. A dictionary that is no object (and not empty) is left alone, with
// an error line.
template <JsonDictionary J, class T> void Set(J& dictionary, const std::string& key, T&& value)
{
    if (!dictionary.is_object() && !dictionary.is_null())
    {
        Log::Error("DictionaryExtensionMethods.Set: the value is not a dictionary; \"{}\" not stored", key);
        return;
    }
    dictionary[key] = std::forward<T>(value);
}

// The entry as T. Throws std::out_of_range for a missing key and std::bad_cast for an entry of
// another type; a stored null gives T's default.
template <class T, JsonDictionary J> T Get(const J& dictionary, const std::string& key)
{
    if (!dictionary.is_object() || !dictionary.contains(key))
    {
        throw std::out_of_range("The given key '" + key + "' was not present in the dictionary.");
    }
    const J& entry = dictionary.at(key);
    if (entry.is_null() && !std::same_as<T, J>)
    {
        return T{};
    }
    if (!Detail::Holds<T>(entry))
    {
        throw std::bad_cast();
    }
    if constexpr (std::same_as<T, J>)
    {
        return entry;
    }
    else
    {
        return entry.template get<T>();
    }
}

// True with the entry when the key exists and holds a T; false with T's default otherwise.
template <class T, JsonDictionary J> bool TryGet(const J& dictionary, const std::string& key, T& value)
{
    value = T{};
    if (!dictionary.is_object())
    {
        return false;
    }
    auto it = dictionary.find(key);
    if (it == dictionary.end() || !Detail::Holds<T>(*it))
    {
        return false;
    }
    if constexpr (std::same_as<T, J>)
    {
        value = *it;
    }
    else
    {
        value = it->template get<T>();
    }
    return true;
}

// Removes every entry whose key and value satisfy the predicate (the keys are copied first, so the
// predicate sees the dictionary as it was). The other entries keep their order. Gives the count removed.
template <JsonDictionary J, class Predicate> int RemoveAll(J& dictionary, Predicate predicate)
{
    if (!dictionary.is_object())
    {
        return 0;
    }
    std::vector<std::string> keys;
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it)
    {
        keys.push_back(it.key());
    }
    int removed = 0;
    for (const std::string& key : keys)
    {
        if (predicate(key, dictionary.at(key)))
        {
            dictionary.erase(key);
            ++removed;
        }
    }
    return removed;
}

template <class K, class V, class Predicate>
int RemoveAll(cSerializableDictionary<K, V>& dictionary, Predicate predicate)
{
    std::vector<K> keys;
    for (const auto& entry : dictionary)
    {
        keys.push_back(entry.first);
    }
    int removed = 0;
    for (const K& key : keys)
    {
        if (predicate(key, *dictionary.Find(key)))
        {
            dictionary.Remove(key);
            ++removed;
        }
    }
    return removed;
}

// Standard maps (std::map, std::unordered_map).
template <class Map, class Predicate>
requires(!JsonDictionary<Map>) && requires(Map& m)
{
    typename Map::key_type;
    typename Map::mapped_type;
    m.erase(std::declval<const typename Map::key_type&>());
}
int RemoveAll(Map& dictionary, Predicate predicate)
{
    std::vector<typename Map::key_type> keys;
    for (const auto& entry : dictionary)
    {
        keys.push_back(entry.first);
    }
    int removed = 0;
    for (const auto& key : keys)
    {
        auto it = dictionary.find(key);
        if (predicate(it->first, it->second))
        {
            dictionary.erase(it);
            ++removed;
        }
    }
    return removed;
}
} // namespace DictionaryExtensionMethods
