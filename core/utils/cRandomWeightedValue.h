#pragma once
// One shared table of weights from which an index is drawn with chance in proportion to its
// weight: Reset, AddWeighting for each choice, then GetRandomItem. The table is global (one
// caller at a time fills and draws from it), on the main thread only.
//
// A weight below zero (or not a number) counts as zero, and a zero weight is never drawn; a
// table with no weight at all gives -1, as an empty one does.

#include <vector>

class cRandomWeightedValue
{
public:
    // Clears the weights and the total.
    static void Reset();
    // Appends a weight and adds it to the total.
    static void AddWeighting(float weight);
    // An index drawn by weight, or -1 when the table is empty or holds no weight.
    static int GetRandomItem();
    // The same draw for a given r in 0..total (tests).
    static int GetItemFor(float r);

    static float GetTotalWeighting() { return m_fTotalWeighting; }
    static int GetCount() { return static_cast<int>(m_Items.size()); }

private:
    static inline float m_fTotalWeighting = 0.0f;
    static inline std::vector<float> m_Items;
};
