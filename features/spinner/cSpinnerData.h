#pragma once
// The prize wheel's tuning (editor data, data/config/spinner.json): the video-spin period, the gem
// price, how the wheel turns and the six prizes with their weights.
//
// Rules a file must keep (`--validate-data` rejects one that breaks them; the game plays on with the
// values it could read and a logged error):
// - exactly six prizes, one per slice, each of a known type, with a weight of 0 or more and at least
//   one weight above 0;
// - a period, a video-spin count and a gem price above 0;
// - a spin speed above 0 and a minimum speed factor above 0, so that every spin ends;
// - a wind-down curve that falls: 1 (full speed) at its start, 0 at its end, never rising.

#include "core/cGameplayConfiguration.h"
#include "features/spinner/cSpinnerPrize.h"

#include <cstdint>
#include <string>
#include <vector>

class cSpinnerData
{
public:
    static constexpr const char* DATA_FILE = "config/spinner.json";
    static constexpr int SLICE_COUNT = 6;

    std::int32_t m_nRefreshDuration = 21600; // seconds of a video-spin period
    std::int32_t m_iSpinsPerRefresh = 3;     // video spins per period
    std::int32_t m_nGemCostPerSpin = 5;
    std::int32_t m_fMinSpinRotations = 3; // whole turns before the prize's slice
    float m_fWheelSpinSpeed = 720.0f;     // degrees per second at full speed
    float m_fWheelWindUpRange = 180.0f;   // degrees
    cGameplayConfiguration::cCurve m_WheelWindUpCurve;
    float m_fWheelWindDownRange = 360.0f; // degrees
    cGameplayConfiguration::cCurve m_WheelWindDownCurve;
    float m_fMinSpinSpeedMultiplier = 0.1f;
    std::vector<cSpinnerPrize> m_PrizeList;

    cSpinnerData();

    template <class V> void Visit(V& v)
    {
        v("m_nRefreshDuration", m_nRefreshDuration);
        v("m_iSpinsPerRefresh", m_iSpinsPerRefresh);
        v("m_nGemCostPerSpin", m_nGemCostPerSpin);
        v("m_fMinSpinRotations", m_fMinSpinRotations);
        v("m_fWheelSpinSpeed", m_fWheelSpinSpeed);
        v("m_fWheelWindUpRange", m_fWheelWindUpRange);
        v("m_WheelWindUpCurve", m_WheelWindUpCurve);
        v("m_fWheelWindDownRange", m_fWheelWindDownRange);
        v("m_WheelWindDownCurve", m_WheelWindDownCurve);
        v("m_fMinSpinSpeedMultiplier", m_fMinSpinSpeedMultiplier);
        v("m_PrizeList", m_PrizeList);
    }

    // Reads the data file over the defaults and builds the curves and the prizes' icons; false (with
    // a logged error) when the file is missing, malformed or breaks a rule above.
    bool Load();
    // Builds the curves from their keys; false with the reason when a curve is malformed.
    bool BuildCurves(std::string& error);
    // The broken rules, each naming its field or prize.
    std::vector<std::string> CheckValues() const;
};

// The --validate-data check of the wheel's file.
void ValidateSpinnerData(std::vector<std::string>& problems);
