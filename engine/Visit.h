#pragma once
// The one way a plain record lists its fields. Every record that is loaded from data, overwritten by
// remote JSON or written to a save file names each field once:
//
//     struct cExample
//     {
//         static constexpr const char* TYPE_NAME = "cOuter+cExample"; // the saved class name, if saved
//         int m_iLevel = 0;
//         std::string m_sName;
//         List<int> m_Counts;                 // a growable list: saved with capacity and size
//         std::vector<float> m_Values;        // a plain array
//         template <class V> void Visit(V& v)
//         {
//             v("m_iLevel", m_iLevel);
//             v("m_sName", m_sName);
//             v("m_Counts", m_Counts);
//             v("m_Values", m_Values);
//         }
//     };
//
// A visitor is any object callable as v(name, field) for every field type below; JSON loading, the
// remote overwrite and the save codec are such visitors. Field types: bool, std::int32_t, std::int64_t,
// std::uint8_t, float, double, std::string, enums (saved as their underlying integer), records with
// Visit, std::vector<T> (an array), std::array<T, N> (an array of fixed size), List<T> (a list).

#include <concepts>
#include <type_traits>
#include <vector>

// A growable list, kept apart from a plain array because saves describe the two differently.
template <class T> class List : public std::vector<T>
{
public:
    using std::vector<T>::vector;
    List() = default;
    List(const std::vector<T>& items) : std::vector<T>(items) {}
};

namespace VisitTraits
{
// Records that list their fields with Visit.
template <class T>
concept Record = requires(T& t)
{
    {t.Visit(std::declval<int&>())};
}
|| requires
{
    typename T::IsRecord;
};

template <class T> struct IsList : std::false_type
{
};
template <class T> struct IsList<List<T>> : std::true_type
{
};

template <class T> struct IsVector : std::false_type
{
};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type
{
};
} // namespace VisitTraits
