#pragma once
// Maps a parsed Graph into a record through the record's own Visit. Members are matched by name,
// so files from older or newer layouts load: members the record does not list are ignored, fields
// the file does not hold keep the value they had, and a null keeps it too (except in a
// std::optional, which it empties). A primitive of another type is converted when the value fits
// (an Int32 into an int64 field, an integer into a float) with an information line; anything that
// does not fit keeps the field's value and logs a warning naming the member.
//
// Walking the graph is bounded: nesting by Limits::m_iMaxDepth, the values stored by
// Limits::m_nMaxValues (shared objects are walked once per use, so a graph of shared references
// cannot make the walk explode), and a reference back into an object being mapped is an error.

#include "engine/nrbf/Graph.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Nrbf
{
class Mapper
{
public:
    Mapper(const Graph& graph, const Limits& limits);

    // Maps the root, which must be a class named as T's TYPE_NAME. False on a hard fault (wrong
    // root class, loop, limits); `record` may then be partly written.
    template <class T> bool MapRoot(T& record)
    {
        const Object* root = m_Graph.Root();
        if (root == nullptr || root->m_Kind != Object::eKind::CLASS)
            return Fail("the root object is not a class");
        const std::string expected = RecordTypeName<T>();
        if (m_Graph.ClassOf(*root).m_Name != expected)
            return Fail("the root object is a " + std::string(m_Graph.ClassOf(*root).m_Name) + ", not a " +
                        expected);
        return MapRecord(m_Graph.m_iRoot, record, 0);
    }

    const std::string& Error() const { return m_Error; }

private:
    enum class eOutcome
    {
        OK,
        CONVERTED, // stored after a conversion between primitive types
        MISMATCH,  // not stored: the saved value does not fit the field
    };

    // The elements of an array, or of a saved list's item array.
    struct Sequence
    {
        const Object* m_Items = nullptr;
        std::int32_t m_iItems = -1; // index of the item array
        std::size_t m_nCount = 0;
        std::size_t m_nCapacity = 0;
    };

    struct RecordVisitor
    {
        Mapper& m_Mapper;
        const Object& m_Object;
        int m_iDepth;
        std::size_t m_nHint = 0;

        template <class F> void operator()(const char* name, F& field)
        {
            if (m_Mapper.Failed())
                return;
            const Value* value = m_Mapper.m_Graph.Member(m_Object, name, m_nHint);
            if (value == nullptr)
                return;
            m_nHint = static_cast<std::size_t>(value - m_Object.m_Values.data()) + 1;
            m_Mapper.m_Path.push_back(name);
            m_Mapper.Report(m_Mapper.ReadInto(*value, field, m_iDepth + 1), *value);
            m_Mapper.m_Path.pop_back();
        }
    };

    bool Fail(std::string what);
    bool Failed() const { return !m_Error.empty(); }
    // Counts values against the limit; false (and a fault) once it is passed.
    bool Spend(std::size_t values);
    bool Enter(std::int32_t index, int depth);
    void Leave(std::int32_t index) { m_OnPath[static_cast<std::size_t>(index)] = 0; }
    void Report(eOutcome outcome, const Value& value);
    void SizeMismatch(std::size_t saved, std::size_t field);
    std::string Path() const;
    std::string Describe(const Value& value) const;
    const Object* ObjectOf(const Value& value) const;
    bool SequenceOf(const Value& value, Sequence& out);
    Value ElementAt(const Sequence& sequence, std::size_t index) const;

    static bool IsInteger(ePrimitiveType type);
    static bool IsReal(ePrimitiveType type);

    template <class R> bool MapRecord(std::int32_t index, R& record, int depth)
    {
        if (!Enter(index, depth))
            return false;
        RecordVisitor visitor{*this, m_Graph.At(index), depth};
        record.Visit(visitor);
        Leave(index);
        return !Failed();
    }

    template <class F> static std::optional<F> Convert(const Value& value)
    {
        const ePrimitiveType from = value.m_Primitive;
        if constexpr (std::is_same_v<F, bool>)
        {
            if (from == ePrimitiveType::BOOLEAN)
                return value.m_iInteger != 0;
            return std::nullopt;
        }
        else if constexpr (std::is_enum_v<F>)
        {
            const std::optional<std::underlying_type_t<F>> raw = Convert<std::underlying_type_t<F>>(value);
            if (!raw)
                return std::nullopt;
            return static_cast<F>(*raw);
        }
        else if constexpr (std::is_floating_point_v<F>)
        {
            if (IsReal(from))
                return static_cast<F>(value.m_fReal);
            if (from == ePrimitiveType::UINT64)
                return static_cast<F>(static_cast<std::uint64_t>(value.m_iInteger));
            if (IsInteger(from))
                return static_cast<F>(value.m_iInteger);
            return std::nullopt;
        }
        else
        {
            if (!IsInteger(from))
                return std::nullopt;
            if (from == ePrimitiveType::UINT64)
            {
                const std::uint64_t raw = static_cast<std::uint64_t>(value.m_iInteger);
                if (!std::in_range<F>(raw))
                    return std::nullopt;
                return static_cast<F>(raw);
            }
            if (!std::in_range<F>(value.m_iInteger))
                return std::nullopt;
            return static_cast<F>(value.m_iInteger);
        }
    }

    template <class F> eOutcome ReadInto(const Value& value, F& field, int depth)
    {
        if (Failed() || !Spend(1))
            return eOutcome::MISMATCH;
        if constexpr (NullableField<F>)
        {
            if (value.IsNull())
            {
                field.reset();
                return eOutcome::OK;
            }
            typename F::value_type inner = field ? *field : typename F::value_type{};
            const eOutcome outcome = ReadInto(value, inner, depth);
            if (outcome != eOutcome::MISMATCH)
                field = std::move(inner);
            return outcome;
        }
        else if constexpr (PrimitiveField<F>)
        {
            if (value.m_Kind != Value::eKind::PRIMITIVE)
                return eOutcome::MISMATCH;
            const std::optional<F> converted = Convert<F>(value);
            if (!converted)
                return eOutcome::MISMATCH;
            field = *converted;
            return value.m_Primitive == PrimitiveOf<F>() ? eOutcome::OK : eOutcome::CONVERTED;
        }
        else
        {
            // A saved null leaves a field that cannot hold one as it was.
            if (value.IsNull())
                return eOutcome::OK;
            const Object* object = ObjectOf(value);
            if (object == nullptr)
                return eOutcome::MISMATCH;
            if constexpr (StringField<F>)
            {
                if (object->m_Kind != Object::eKind::STRING)
                    return eOutcome::MISMATCH;
                field.assign(object->m_Text);
                return eOutcome::OK;
            }
            else if constexpr (ArrayField<F> || ListField<F>)
            {
                Sequence sequence;
                if (!SequenceOf(value, sequence))
                    return eOutcome::MISMATCH;
                return ReadSequence(sequence, field, depth);
            }
            else if constexpr (DictionaryField<F>)
            {
                if (object->m_Kind != Object::eKind::CLASS)
                    return eOutcome::MISMATCH;
                return ReadDictionary(*object, field, depth);
            }
            else
            {
                static_assert(RecordField<F>, "this field type cannot be loaded");
                if (object->m_Kind != Object::eKind::CLASS)
                    return eOutcome::MISMATCH;
                MapRecord(value.m_iObject, field, depth);
                return eOutcome::OK;
            }
        }
    }

    template <class E> static constexpr bool TakesPrimitives()
    {
        if constexpr (NullableField<E>)
            return PrimitiveField<typename E::value_type>;
        else
            return PrimitiveField<E>;
    }

    template <class C> eOutcome ReadSequence(const Sequence& sequence, C& field, int depth)
    {
        using E = typename C::value_type;
        // Raw primitives fit only primitive elements; refuse before setting any room aside.
        if (sequence.m_Items->m_RawType != ePrimitiveType::NONE && !TakesPrimitives<E>())
            return eOutcome::MISMATCH;
        if (!Spend(sequence.m_nCapacity) || !Enter(sequence.m_iItems, depth))
            return eOutcome::MISMATCH;
        eOutcome worst = eOutcome::OK;
        const auto element = [&](std::size_t i, auto& target)
        {
            m_Path.push_back("[]");
            const eOutcome outcome = ReadInto(ElementAt(sequence, i), target, depth + 1);
            m_Path.pop_back();
            if (outcome > worst)
                worst = outcome;
        };
        if constexpr (IsStdArray<C>::value)
        {
            C read = field;
            const std::size_t count = std::min(sequence.m_nCount, read.size());
            for (std::size_t i = 0; i < count && !Failed(); ++i)
                element(i, read[i]);
            if (sequence.m_nCount != read.size())
                SizeMismatch(sequence.m_nCount, read.size());
            field = std::move(read);
        }
        else
        {
            C read;
            if constexpr (ListField<C>)
                read.reserve(sequence.m_nCapacity);
            read.resize(sequence.m_nCount);
            for (std::size_t i = 0; i < sequence.m_nCount && !Failed(); ++i)
            {
                // Through a local, so that std::vector<bool> works as well.
                E item = std::move(read[i]);
                element(i, item);
                read[i] = std::move(item);
            }
            field = std::move(read);
        }
        Leave(sequence.m_iItems);
        return worst;
    }

    template <class D> eOutcome ReadDictionary(const Object& object, D& field, int depth)
    {
        using K = typename D::key_type;
        using V = typename D::mapped_type;
        D read;
        const Value* pairs = m_Graph.Member(object, "KeyValuePairs", 3);
        // No pairs member is how an empty dictionary is saved.
        if (pairs != nullptr && !pairs->IsNull())
        {
            Sequence sequence;
            if (!SequenceOf(*pairs, sequence) || sequence.m_Items->m_RawType != ePrimitiveType::NONE)
                return eOutcome::MISMATCH;
            if (!Spend(sequence.m_nCount) || !Enter(sequence.m_iItems, depth))
                return eOutcome::MISMATCH;
            for (std::size_t i = 0; i < sequence.m_nCount && !Failed(); ++i)
            {
                const Object* pair = ObjectOf(sequence.m_Items->m_Values[i]);
                const Value* key = pair == nullptr ? nullptr : m_Graph.Member(*pair, "key", 0);
                const Value* value = pair == nullptr ? nullptr : m_Graph.Member(*pair, "value", 1);
                if (key == nullptr || key->IsNull())
                {
                    Fail("a dictionary entry has no key");
                    break;
                }
                K k{};
                V v{};
                if (ReadInto(*key, k, depth + 1) == eOutcome::MISMATCH)
                {
                    Leave(sequence.m_iItems);
                    return eOutcome::MISMATCH;
                }
                if (value != nullptr)
                {
                    m_Path.push_back("[]");
                    Report(ReadInto(*value, v, depth + 1), *value);
                    m_Path.pop_back();
                }
                if (!read.emplace(std::move(k), std::move(v)).second)
                    Fail("a dictionary holds the same key twice");
            }
            Leave(sequence.m_iItems);
        }
        if (Failed())
            return eOutcome::MISMATCH;
        field = std::move(read);
        return eOutcome::OK;
    }

    const Graph& m_Graph;
    Limits m_Limits;
    std::string m_Error;
    std::size_t m_nSpent = 0;
    std::vector<std::uint8_t> m_OnPath;
    std::vector<std::string_view> m_Path;
};
} // namespace Nrbf
