#pragma once
// Writes a record as .NET's BinaryFormatter lays the stream out: the header naming object 1 as the
// root, the game library, the root class with its metadata and its member values, then every
// object the root refers to in the order the references were met (breadth first), each followed by
// the objects it refers to in turn. Inside a class, primitives are written raw, texts inline as
// string records (an equal text met again becomes a reference), and classes, arrays, lists and
// dictionaries as references to records written later. Structs (IS_VALUE_TYPE) are written inline
// with negative ids, as .NET does. Later objects of a class already described become ClassWithId.
//
// A serializer may be kept and used for stream after stream (a save component keeps one for its
// record): its queue, its table of texts and its writer keep their room, so once they have grown to
// the largest record, writing a stream into a caller's buffer makes no allocation.

#include "engine/nrbf/Types.h"
#include "engine/nrbf/Writer.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Nrbf
{
// One key and value of a dictionary, in the platform's KeyValuePair`2 form.
template <class K, class V> struct KeyValueView
{
    static constexpr std::string_view LIBRARY_NAME = SYSTEM_LIBRARY;
    static constexpr bool IS_VALUE_TYPE = true;
    static std::string FullTypeName() { return KeyValuePairName<K, V>(); }

    K& m_Key;
    V& m_Value;

    template <class Vis> void Visit(Vis& v)
    {
        v("key", m_Key);
        v("value", m_Value);
    }
};

// The comparer object a dictionary names (a platform class without members).
template <class K> struct ComparerRecord
{
    static constexpr std::string_view LIBRARY_NAME = SYSTEM_LIBRARY;
    static std::string FullTypeName() { return ComparerName<K>(); }
    template <class Vis> void Visit(Vis&) {}
};

// The bucket count a .NET dictionary has after `count` additions to an empty one; it is saved as
// "HashSize" and a reader may size its table from it.
std::int32_t DictionaryHashSize(std::size_t count);

// Writes streams of records, one at a time.
class Serializer
{
public:
    // The stream of the record, in a new buffer.
    template <class T> std::vector<std::uint8_t> WriteRoot(const T& record)
    {
        std::vector<std::uint8_t> out;
        WriteRoot(record, out);
        return out;
    }

    // The stream of the record into `out` (replacing what it held, keeping its room).
    template <class T> void WriteRoot(const T& record, std::vector<std::uint8_t>& out)
    {
        static_assert(RecordField<T> && !IsValueType<T>(), "the root of a save must be a class record");
        m_Writer.Reset();
        m_Pending.clear();
        m_nNextPending = 0;
        ClearStrings();
        const std::int32_t rootId = m_Writer.NewId();
        m_Writer.Header(rootId);
        WriteRecordObject(rootId, record);
        // Breadth first: an object written may queue more behind the others.
        while (m_nNextPending < m_Pending.size())
        {
            const Pending next = m_Pending[m_nNextPending++];
            next.m_Write(*this, next);
        }
        m_Writer.MessageEnd();
        const std::vector<std::uint8_t>& data = m_Writer.Data();
        out.assign(data.begin(), data.end());
    }

private:
    // An object referenced earlier, written once the objects before it are: the function that
    // writes it, its id, the field (a container or record of the record being written) and a count.
    struct Pending
    {
        void (*m_Write)(Serializer&, const Pending&) = nullptr;
        std::int32_t m_iId = 0;
        const void* m_pField = nullptr;
        std::size_t m_nCount = 0;
    };

    template <class F> static void WriteObjectLater(Serializer& self, const Pending& pending)
    {
        self.WriteObject(pending.m_iId, *static_cast<const F*>(pending.m_pField));
    }
    template <class G> static void WriteListItemsLater(Serializer& self, const Pending& pending)
    {
        self.WriteArrayObject(pending.m_iId, *static_cast<const List<G>*>(pending.m_pField),
                              pending.m_nCount);
    }
    template <class K> static void WriteComparerLater(Serializer& self, const Pending& pending)
    {
        self.WriteRecordObject(pending.m_iId, ComparerRecord<K>{});
    }
    template <class D> static void WriteDictionaryPairsLater(Serializer& self, const Pending& pending)
    {
        self.WriteDictionaryPairs(pending.m_iId, *static_cast<const D*>(pending.m_pField), pending.m_nCount);
    }

    // The texts written so far, by content: an open-addressed table of views into the record
    // (which outlives the stream), kept at its size from stream to stream.
    struct StringSlot
    {
        std::string_view m_Text;
        std::int32_t m_iId = 0; // 0: empty
    };

    void ClearStrings()
    {
        std::fill(m_Strings.begin(), m_Strings.end(), StringSlot{});
        m_nStrings = 0;
    }

    StringSlot& FindStringSlot(std::string_view text)
    {
        const std::size_t mask = m_Strings.size() - 1;
        std::size_t i = std::hash<std::string_view>{}(text)&mask;
        while (m_Strings[i].m_iId != 0 && m_Strings[i].m_Text != text)
            i = (i + 1) & mask;
        return m_Strings[i];
    }

    void AddString(std::string_view text, std::int32_t id)
    {
        if ((m_nStrings + 1) * 2 > m_Strings.size())
        {
            std::vector<StringSlot> old = std::move(m_Strings);
            m_Strings.assign(std::max<std::size_t>(64, old.size() * 2), StringSlot{});
            for (const StringSlot& slot : old)
            {
                if (slot.m_iId != 0)
                    FindStringSlot(slot.m_Text) = slot;
            }
        }
        FindStringSlot(text) = {text, id};
        ++m_nStrings;
    }

    static std::int32_t Count(std::size_t n)
    {
        return static_cast<std::int32_t>(std::min<std::size_t>(n, std::numeric_limits<std::int32_t>::max()));
    }

    struct CountVisitor
    {
        std::size_t m_nMembers = 0;
        template <class F> void operator()(const char*, F&) { ++m_nMembers; }
    };
    struct SchemaVisitor
    {
        std::vector<Writer::Member>& m_Members;
        template <class F> void operator()(const char* name, F&)
        {
            m_Members.push_back({name, MemberDesc<F>()});
        }
    };
    struct ValueVisitor
    {
        Serializer& m_Serializer;
        template <class F> void operator()(const char*, F& field) { m_Serializer.WriteValue(field); }
    };

    // The class record of one record object: metadata the first time, then the member values.
    template <class R> void WriteRecordObject(std::int32_t id, const R& record)
    {
        // Visit lists fields through a non-const record; nothing here changes them.
        R& fields = const_cast<R&>(record);
        const std::string& name = CachedRecordTypeName<R>();
        CountVisitor counter;
        fields.Visit(counter);
        if (const std::optional<std::int32_t> metadata = m_Writer.FindClass(name, counter.m_nMembers))
        {
            m_Writer.ClassWithId(id, *metadata);
        }
        else
        {
            // The member list is complete before anything else is written, so one list serves.
            m_Members.clear();
            SchemaVisitor schema{m_Members};
            fields.Visit(schema);
            m_Writer.ClassWithMembersAndTypes(id, name, RecordLibrary<R>(), m_Members);
        }
        ValueVisitor values{*this};
        fields.Visit(values);
    }

    // A member or an array element.
    template <class F> void WriteValue(const F& field)
    {
        if constexpr (PrimitiveField<F>)
        {
            m_Writer.Primitive(field);
        }
        else if constexpr (StringField<F>)
        {
            WriteString(field);
        }
        else if constexpr (NullableField<F>)
        {
            using G = typename F::value_type;
            if (!field)
                m_Writer.Nulls(1);
            else if constexpr (PrimitiveField<G>)
            {
                m_Writer.MemberPrimitiveTyped(PrimitiveOf<G>());
                m_Writer.Primitive(*field);
            }
            else
                WriteValue(*field);
        }
        else if constexpr (RecordField<F> && IsValueType<F>())
        {
            WriteRecordObject(-m_Writer.NewId(), field);
        }
        else
        {
            const std::int32_t id = m_Writer.NewId();
            m_Writer.MemberReference(id);
            m_Pending.push_back({&WriteObjectLater<F>, id, &field, 0});
        }
    }

    void WriteString(const std::string& text)
    {
        if (!m_Strings.empty())
        {
            if (const StringSlot& found = FindStringSlot(text); found.m_iId != 0)
            {
                m_Writer.MemberReference(found.m_iId);
                return;
            }
        }
        const std::int32_t id = m_Writer.NewId();
        m_Writer.ObjectString(id, text);
        AddString(text, id);
    }

    // The record of an object that was referenced earlier.
    template <class F> void WriteObject(std::int32_t id, const F& field)
    {
        if constexpr (ListField<F>)
            WriteListObject(id, field);
        else if constexpr (ArrayField<F>)
            WriteArrayObject(id, field, field.size());
        else if constexpr (DictionaryField<F>)
            WriteDictionaryObject(id, field);
        else
            WriteRecordObject(id, field);
    }

    template <class E> static bool IsNull(const E& element)
    {
        if constexpr (NullableField<E>)
            return !element.has_value();
        else
            return false;
    }

    // An array of `length` elements: the container's, then default elements (zeros or nulls), as
    // the unused room of a list's item array holds.
    template <class C> void WriteArrayObject(std::int32_t id, const C& items, std::size_t length)
    {
        using E = typename C::value_type;
        const std::int32_t count = Count(length);
        if constexpr (PrimitiveField<E>)
        {
            m_Writer.ArraySinglePrimitive(id, count, PrimitiveOf<E>());
            for (const auto& item : items)
                m_Writer.Primitive(static_cast<E>(item));
            for (std::size_t i = items.size(); i < length; ++i)
                m_Writer.Primitive(E{});
        }
        else
        {
            if constexpr (StringField<E> || std::is_same_v<E, std::optional<std::string>>)
                m_Writer.ArraySingleString(id, count);
            else
                m_Writer.BinaryArray(id, ArrayField<E> ? eBinaryArrayType::JAGGED : eBinaryArrayType::SINGLE,
                                     count, MemberDesc<E>());
            std::int32_t nulls = 0;
            for (const auto& item : items)
            {
                if (IsNull(item))
                {
                    ++nulls;
                    continue;
                }
                m_Writer.Nulls(nulls);
                nulls = 0;
                WriteValue(item);
            }
            m_Writer.Nulls(nulls + Count(length - items.size()));
        }
    }

    template <class G> void WriteListObject(std::int32_t id, const List<G>& list)
    {
        const std::string& name = CachedFullName<List<G>>();
        if (const std::optional<std::int32_t> metadata = m_Writer.FindClass(name, 3))
        {
            m_Writer.ClassWithId(id, *metadata);
        }
        else
        {
            static const std::vector<Writer::Member> members = {
                {"_items", MemberDesc<std::vector<G>>()},
                {"_size", MemberDesc<std::int32_t>()},
                {"_version", MemberDesc<std::int32_t>()},
            };
            m_Writer.ClassWithMembersAndTypes(id, name, SYSTEM_LIBRARY, members);
        }
        // The item array is as long as the list's room; the version counts changes, and a list
        // filled item by item has made one change per item.
        const std::int32_t itemsId = m_Writer.NewId();
        m_Writer.MemberReference(itemsId);
        m_Writer.Int32(Count(list.size()));
        m_Writer.Int32(Count(list.size()));
        m_Pending.push_back(
            {&WriteListItemsLater<G>, itemsId, &list, std::max(list.capacity(), list.size())});
    }

    template <class D> void WriteDictionaryObject(std::int32_t id, const D& dictionary)
    {
        using K = typename D::key_type;
        using V = typename D::mapped_type;
        const std::size_t count =
            static_cast<std::size_t>(std::distance(dictionary.begin(), dictionary.end()));
        // An empty .NET dictionary has no buckets and writes no pairs.
        const std::size_t memberCount = count == 0 ? 3 : 4;
        const std::string& name = CachedFullName<D>();
        if (const std::optional<std::int32_t> metadata = m_Writer.FindClass(name, memberCount))
        {
            m_Writer.ClassWithId(id, *metadata);
        }
        else
        {
            static const std::vector<Writer::Member> filled = {
                {"Version", MemberDesc<std::int32_t>()},
                {"Comparer", ClassDesc<ComparerRecord<K>>()},
                {"HashSize", MemberDesc<std::int32_t>()},
                {"KeyValuePairs",
                 {eBinaryType::SYSTEM_CLASS, ePrimitiveType::NONE, CachedKeyValuePairArrayName<K, V>(), {}}},
            };
            static const std::vector<Writer::Member> empty(filled.begin(), filled.begin() + 3);
            m_Writer.ClassWithMembersAndTypes(id, name, AssemblyOf<D>(), count > 0 ? filled : empty);
        }
        m_Writer.Int32(Count(count)); // version: one change per addition
        const std::int32_t comparerId = m_Writer.NewId();
        m_Writer.MemberReference(comparerId);
        m_Pending.push_back({&WriteComparerLater<K>, comparerId, nullptr, 0});
        m_Writer.Int32(DictionaryHashSize(count));
        if (count == 0)
            return;
        const std::int32_t pairsId = m_Writer.NewId();
        m_Writer.MemberReference(pairsId);
        m_Pending.push_back({&WriteDictionaryPairsLater<D>, pairsId, &dictionary, count});
    }

    template <class D> void WriteDictionaryPairs(std::int32_t id, const D& dictionary, std::size_t count)
    {
        using K = typename D::key_type;
        using V = typename D::mapped_type;
        m_Writer.BinaryArray(
            id, eBinaryArrayType::SINGLE, Count(count),
            {eBinaryType::SYSTEM_CLASS, ePrimitiveType::NONE, CachedKeyValuePairName<K, V>(), {}});
        for (const auto& entry : dictionary)
        {
            const KeyValueView<K, V> pair{const_cast<K&>(entry.first), const_cast<V&>(entry.second)};
            WriteValue(pair);
        }
    }

    Writer m_Writer;
    std::vector<Pending> m_Pending;
    std::size_t m_nNextPending = 0;
    std::vector<StringSlot> m_Strings;
    std::size_t m_nStrings = 0;
    std::vector<Writer::Member> m_Members;
};
} // namespace Nrbf
