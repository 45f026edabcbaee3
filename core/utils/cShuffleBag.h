#pragma once
// A bag that hands out its elements without repetition: every element once per pass, in a random
// order, then a new pass over the same elements. Adding an element restarts the pass over all of
// them. Draws come from the game's shared generator, so a seeded run deals the same order again.

#include "engine/Random.h"
#include "engine/Visit.h"

#include <utility>

template <class T> class cShuffleBag
{
public:
    // An empty bag drawing from the game's shared generator.
    cShuffleBag() : m_Random(&Random::Shared()) {}
    // An empty bag drawing from the given generator (it must outlive the bag).
    explicit cShuffleBag(Random& random) : m_Random(&random) {}

    // Appends the value; the next draws make a fresh pass over every element.
    void Add(const T& value)
    {
        m_Elements.push_back(value);
        m_Cursor = static_cast<int>(m_Elements.size()) - 1;
    }

    // Appends the value count times (nothing for 0 or less); the next draws make a fresh pass.
    void Add(const T& value, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Elements.push_back(value);
        }
        m_Cursor = static_cast<int>(m_Elements.size()) - 1;
    }

    // The next element of the pass; T's default for an empty bag.
    T GetNext()
    {
        if (m_Elements.empty())
        {
            return T{};
        }
        if (m_Cursor <= 0)
        {
            // The element left at the front is the last of this pass.
            m_bFinished = true;
            m_Cursor = static_cast<int>(m_Elements.size()) - 1;
            return m_Elements[0];
        }
        int drawn = m_Random->Range(0, m_Cursor + 1);
        std::swap(m_Elements[drawn], m_Elements[m_Cursor]);
        --m_Cursor;
        return m_Elements[m_Cursor + 1];
    }

    // Empties the bag and forgets that a pass was finished.
    void Clear()
    {
        m_Elements.clear();
        m_Cursor = 0;
        m_bFinished = false;
    }

    // True once a full pass has been drawn, until Clear.
    bool HasFinished() const { return m_bFinished; }
    int GetNumberOfElements() const { return static_cast<int>(m_Elements.size()); }

private:
    List<T> m_Elements;
    int m_Cursor = 0;
    Random* m_Random;
    bool m_bFinished = false;
};
