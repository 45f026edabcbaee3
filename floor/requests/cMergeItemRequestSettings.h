#pragma once
// How request bubbles look and move: sizes and colours of the two views, where the icons sit, the
// seat offsets of the billboards and the two scale curves. Editor data, data/config/requestbubble.json
// (reasons in requests.md); the defaults here draw a playable bubble when the file is missing.
// Units are the shop's world units (the bubble floats over a seat).

#include "engine/Math.h"
#include "engine/Visit.h"
#include "engine/anim/AnimationCurve.h"
#include "floor/board/cMergeItemData.h"

#include <cstdint>
#include <string>
#include <vector>

class cMergeItemRequestSettings
{
public:
    static constexpr const char* DATA_FILE = "config/requestbubble.json";

    // A point or size as the data holds it.
    using cPoint = cMergeItemData::cVector3;

    // Billboard offsets from the bubble object, one per seat position index.
    std::vector<cPoint> m_Offsets{{0.0f, 0.0f, 0.0f}};
    float m_MoveToCamera = 0.5f;
    cPoint m_SmallSize{0.62f, 0.56f, 0.0f};
    cPoint m_LargeSize{1.7f, 0.56f, 0.0f};
    cPoint m_IconSize{0.42f, 0.42f, 0.0f};
    // The large view's icons (two ingredients, the result) and its "+" and "=" signs.
    std::vector<cPoint> m_LargeIconPositions{{-0.58f, 0.0f, 0.0f}, {-0.02f, 0.0f, 0.0f}, {0.58f, 0.0f, 0.0f}};
    std::vector<cPoint> m_LargeSignPositions{{-0.3f, 0.0f, 0.0f}, {0.28f, 0.0f, 0.0f}};
    std::string m_BubbleColor = "#FFFFFF";
    std::string m_OutlineColor = "#5A3222";
    std::string m_TickColor = "#4CAF50";
    std::string m_SignColor = "#5A3222";
    std::int32_t m_iSortingOrder = 20; // above tables and customers
    // Scale curves: [[time, value], ...] (see AnimationCurve's JSON form).
    std::vector<std::vector<float>> m_EnteringCurve{{0.0f, 0.0f}, {0.16f, 1.12f}, {0.24f, 1.0f}};
    std::vector<std::vector<float>> m_ExitingCurve{{0.0f, 1.0f}, {0.05f, 1.08f}, {0.16f, 0.0f}};

    template <class V> void Visit(V& v)
    {
        v("m_Offsets", m_Offsets);
        v("m_MoveToCamera", m_MoveToCamera);
        v("m_SmallSize", m_SmallSize);
        v("m_LargeSize", m_LargeSize);
        v("m_IconSize", m_IconSize);
        v("m_LargeIconPositions", m_LargeIconPositions);
        v("m_LargeSignPositions", m_LargeSignPositions);
        v("m_BubbleColor", m_BubbleColor);
        v("m_OutlineColor", m_OutlineColor);
        v("m_TickColor", m_TickColor);
        v("m_SignColor", m_SignColor);
        v("m_iSortingOrder", m_iSortingOrder);
        v("m_EnteringCurve", m_EnteringCurve);
        v("m_ExitingCurve", m_ExitingCurve);
    }

    // Reads DATA_FILE over the defaults; false when it cannot be read (logged, defaults kept).
    bool Load();
    // A curve from its keys ([time, value] or [time, value, in, out]); keys of another length are
    // skipped. No keys: an empty curve (an animation that ends at once).
    static AnimationCurve BuildCurve(const std::vector<std::vector<float>>& keys);
    // A colour text, or the fallback when it is not "#RRGGBB"/"#RRGGBBAA".
    static Color ParseColor(const std::string& text, const Color& fallback);
    // Problems that would draw a broken bubble (bad colours, negative sizes, malformed or
    // non-finite curve keys, no offset); empty when all is well.
    std::vector<std::string> CheckValues() const;
    // The data check of `--validate-data`.
    static void ValidateDataFile(std::vector<std::string>& problems);
};
