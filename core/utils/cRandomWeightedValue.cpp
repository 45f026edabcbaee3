#include "core/utils/cRandomWeightedValue.h"

#include "engine/Log.h"
#include "engine/Random.h"

#include <cmath>

void cRandomWeightedValue::Reset()
{
    m_Items.clear();
    m_fTotalWeighting = 0.0f;
}

void cRandomWeightedValue::AddWeighting(float weight)
{
    if (!(weight >= 0.0f) || std::isinf(weight))
    {
        Log::Warning("cRandomWeightedValue: weight {} of item {} counts as 0", weight, m_Items.size());
        weight = 0.0f;
    }
    m_Items.push_back(weight);
    m_fTotalWeighting += weight;
}

int cRandomWeightedValue::GetRandomItem()
{
    if (m_Items.empty() || !(m_fTotalWeighting > 0.0f))
    {
        return -1;
    }
    return GetItemFor(Random::Shared().Value() * m_fTotalWeighting);
}

int cRandomWeightedValue::GetItemFor(float r)
{
    if (m_Items.empty() || !(m_fTotalWeighting > 0.0f))
    {
        return -1;
    }
    // The draw includes the top of the range; a draw that is not below any running sum lands on
    // the last item that has weight, never on a zero-weight item after it.
    int lastWeighted = -1;
    float sum = 0.0f;
    for (int i = 0; i < static_cast<int>(m_Items.size()); ++i)
    {
        if (m_Items[i] <= 0.0f)
        {
            continue;
        }
        lastWeighted = i;
        sum += m_Items[i];
        if (r < sum)
        {
            return i;
        }
    }
    return lastWeighted;
}
