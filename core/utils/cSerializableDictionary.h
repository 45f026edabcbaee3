#pragma once
// A dictionary that data files store as two parallel lists, `keys` and `values`. Before it is
// written the lists are refilled from the dictionary; after it is read the dictionary is rebuilt
// from them. Entries keep the order in which they were added (the order the lists are written in).
// Save files store it differently: as a platform dictionary of key-value pairs under the derived
// type's TYPE_NAME (the save codec sees it through the standard map members); the lists are not saved.
//
// Bad data never leaves half a dictionary behind: lists of different lengths or a repeated key
// leave it empty, with an error line.
//
// Meant for the small tables that saves and tuning hold: lookups walk the entries.

#include "engine/Log.h"
#include "engine/Visit.h"

#include <algorithm>
#include <utility>
#include <vector>

template <class K, class V> class cSerializableDictionary
{
public:
    using Entry = std::pair<K, V>;
    using key_type = K;
    using mapped_type = V;
    using value_type = Entry;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    cSerializableDictionary() = default;
    virtual ~cSerializableDictionary() = default;
    cSerializableDictionary(const cSerializableDictionary&) = default;
    cSerializableDictionary& operator=(const cSerializableDictionary&) = default;
    cSerializableDictionary(cSerializableDictionary&&) = default;
    cSerializableDictionary& operator=(cSerializableDictionary&&) = default;

    // The value of the key, added with V's default when missing.
    V& operator[](const K& key)
    {
        if (V* found = Find(key))
        {
            return *found;
        }
        m_Entries.emplace_back(key, V{});
        return m_Entries.back().second;
    }

    // Adds the entry; false (nothing changed) when the key is present.
    bool Add(const K& key, const V& value)
    {
        if (ContainsKey(key))
        {
            return false;
        }
        m_Entries.emplace_back(key, value);
        return true;
    }

    // Stores or replaces the entry.
    void Set(const K& key, const V& value) { (*this)[key] = value; }

    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }

    // The value of the key, or null.
    V* Find(const K& key)
    {
        auto it =
            std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return e.first == key; });
        return it == m_Entries.end() ? nullptr : &it->second;
    }
    const V* Find(const K& key) const { return const_cast<cSerializableDictionary*>(this)->Find(key); }

    // True with the value when the key is present; false with V's default otherwise.
    bool TryGetValue(const K& key, V& value) const
    {
        if (const V* found = Find(key))
        {
            value = *found;
            return true;
        }
        value = V{};
        return false;
    }

    // Removes the entry; false when the key was missing.
    bool Remove(const K& key)
    {
        auto it =
            std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return e.first == key; });
        if (it == m_Entries.end())
        {
            return false;
        }
        m_Entries.erase(it);
        return true;
    }

    void Clear() { m_Entries.clear(); }
    int Count() const { return static_cast<int>(m_Entries.size()); }

    // The entries in the order they were added.
    const_iterator begin() const { return m_Entries.begin(); }
    const_iterator end() const { return m_Entries.end(); }

    // The standard map forms, through which the save codec stores this type as a platform
    // dictionary (its key-value pairs) rather than as the two lists.
    std::pair<const_iterator, bool> emplace(const K& key, const V& value)
    {
        bool added = Add(key, value);
        auto it =
            std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return e.first == key; });
        return {it, added};
    }
    void clear() { Clear(); }
    std::size_t size() const { return m_Entries.size(); }

    // Refills both lists from the dictionary, in entry order.
    virtual void OnBeforeSerialize()
    {
        keys.clear();
        values.clear();
        for (const Entry& entry : m_Entries)
        {
            keys.push_back(entry.first);
            values.push_back(entry.second);
        }
    }

    // Rebuilds the dictionary from the lists. False, with an error line and the dictionary left
    // empty, when the lists differ in length or a key repeats.
    virtual bool OnAfterDeserialize()
    {
        m_Entries.clear();
        if (keys.size() != values.size())
        {
            Log::Error(
                "there are {} keys and {} values after deserialization. Make sure that both key and value "
                "types are serializable.",
                keys.size(), values.size());
            return false;
        }
        std::vector<Entry> rebuilt;
        rebuilt.reserve(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            bool repeated = std::any_of(rebuilt.begin(), rebuilt.end(),
                                        [&](const Entry& e) { return e.first == keys[i]; });
            if (repeated)
            {
                Log::Error(
                    "a key appears twice in the {} keys after deserialization; the dictionary is left empty.",
                    keys.size());
                return false;
            }
            rebuilt.emplace_back(keys[i], values[i]);
        }
        m_Entries = std::move(rebuilt);
        return true;
    }

    // The stored form: the two lists. Works for writing and reading alike: the lists are filled
    // from the dictionary first, the visitor writes or replaces them, and the dictionary is rebuilt
    // from what they hold afterwards (a reader that finds neither list leaves the dictionary as it was).
    template <class Visitor> void Visit(Visitor& v)
    {
        OnBeforeSerialize();
        v("keys", keys);
        v("values", values);
        OnAfterDeserialize();
    }

    List<K> keys;
    List<V> values;

private:
    std::vector<Entry> m_Entries;
};
