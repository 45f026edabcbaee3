/*
 * Loads the wheel's tuning, prepares what is derived from it (the built curves and the prize
 * icons) and checks it against the rules. Load runs these steps for the game and logs what is
 * wrong, while ValidateSpinnerData reads the file into an object of its own and returns the
 * problems as text. Both rely on CheckValues, which changes nothing and gathers the broken rules
 * instead of stopping at the first.
 */
#include "features/spinner/cSpinnerData.h"

#include "engine/Json.h"
#include "engine/Log.h"

#include <fmt/format.h>

namespace
{
using eSpinnerPrize = cSpinnerPrize::eSpinnerPrize;

cGameplayConfiguration::cCurve Ramp(float t0, float v0, float t1, float v1)
{
    cGameplayConfiguration::cCurve curve;
    curve.m_Keys = {{t0, v0}, {t1, v1}};
    return curve;
}
} // namespace

cSpinnerData::cSpinnerData()
{
    // Both default to the straight line from (0, 0) to (1, 1) (the wind-down's keys were given as
    // (1, 1) then (0, 0), which in time order is the same line). The data file's wind-down falls.
    m_WheelWindUpCurve = Ramp(0.0f, 0.0f, 1.0f, 1.0f);
    m_WheelWindDownCurve = Ramp(0.0f, 0.0f, 1.0f, 1.0f);
    // The curves are built here too, so an object that never loads a file still has its default
    // lines ready. Load builds them again from the file's keys.
    std::string error;
    BuildCurves(error);
}

bool cSpinnerData::BuildCurves(std::string& error)
{
    // The wind-down curve is not built when the wind-up curve fails, so the error text belongs to
    // the first curve that is malformed.
    return m_WheelWindUpCurve.Build(error) && m_WheelWindDownCurve.Build(error);
}

bool cSpinnerData::Load()
{
    // A failed step only clears the result and the later steps still run, so the caller gets icons
    // and a full list of logged problems in either case.
    bool ok = Json::LoadDataFile(DATA_FILE, *this);
    std::string error;
    if (!BuildCurves(error))
    {
        Log::Error("{}: a wheel curve is malformed: {}", DATA_FILE, error);
        ok = false;
    }
    for (cSpinnerPrize& prize : m_PrizeList)
    {
        prize.MakeIcon();
    }
    for (const std::string& problem : CheckValues())
    {
        Log::Error("{}: {}", DATA_FILE, problem);
        ok = false;
    }
    return ok;
}

std::vector<std::string> cSpinnerData::CheckValues() const
{
    std::vector<std::string> problems;
    auto positive = [&problems](const char* field, double value)
    {
        // Written as a negation so that NaN, for which every comparison is false, is reported as
        // well.
        if (!(value > 0.0))
        {
            problems.push_back(fmt::format("{} must be above 0 (is {})", field, value));
        }
    };
    positive("m_nRefreshDuration", m_nRefreshDuration);
    positive("m_iSpinsPerRefresh", m_iSpinsPerRefresh);
    positive("m_nGemCostPerSpin", m_nGemCostPerSpin);
    positive("m_fWheelSpinSpeed", m_fWheelSpinSpeed);
    positive("m_fMinSpinSpeedMultiplier", m_fMinSpinSpeedMultiplier);
    if (m_fMinSpinRotations < 0)
    {
        problems.push_back(fmt::format("m_fMinSpinRotations must be 0 or more (is {})", m_fMinSpinRotations));
    }
    if (m_PrizeList.size() != SLICE_COUNT)
    {
        problems.push_back(fmt::format("m_PrizeList needs {} prizes, one per slice (has {})", SLICE_COUNT,
                                       m_PrizeList.size()));
    }
    float total = 0.0f;
    for (std::size_t i = 0; i < m_PrizeList.size(); ++i)
    {
        const cSpinnerPrize& prize = m_PrizeList[i];
        const auto type = static_cast<std::int32_t>(prize.m_eSpinnerPrizeType);
        if (type < 0 || type >= static_cast<std::int32_t>(eSpinnerPrize::COUNT))
        {
            problems.push_back(fmt::format("m_PrizeList[{}]: unknown prize type {}", i, type));
        }
        // NaN fails this test too. A bad weight stays out of the total, where a NaN would spoil
        // the sum check below.
        if (!(prize.m_fWeight >= 0.0f))
        {
            problems.push_back(fmt::format("m_PrizeList[{}]: m_fWeight must be 0 or more", i));
        }
        else
        {
            total += prize.m_fWeight;
        }
        if (prize.m_I2TermPath.empty())
        {
            problems.push_back(fmt::format("m_PrizeList[{}]: m_I2TermPath is empty", i));
        }
    }
    // An empty list is left to the count check above, which already reports it.
    if (!m_PrizeList.empty() && !(total > 0.0f))
    {
        problems.push_back("m_PrizeList: at least one prize needs a weight above 0");
    }
    // The wind-down: full speed where it starts (0), stopped where the prize's slice is (1), and
    // never speeding up on the way.
    cGameplayConfiguration::cCurve down = m_WheelWindDownCurve;
    std::string error;
    if (!down.Build(error) || !down.IsSet())
    {
        problems.push_back("m_WheelWindDownCurve: " + (error.empty() ? std::string("no keys") : error));
    }
    else
    {
        // The curve is sampled every 0.02 of its range. Each sample is compared with the one
        // before it, and a rise of up to 0.0001 passes as rounding.
        constexpr int STEPS = 50;
        float previous = down.Evaluate(0.0f);
        if (previous < 0.99f || down.Evaluate(1.0f) > 0.01f)
        {
            problems.push_back("m_WheelWindDownCurve must go from 1 at time 0 to 0 at time 1");
        }
        for (int step = 1; step <= STEPS; ++step)
        {
            const float value = down.Evaluate(static_cast<float>(step) / STEPS);
            if (value > previous + 0.0001f)
            {
                problems.push_back(fmt::format("m_WheelWindDownCurve rises at time {:.2f}",
                                               static_cast<float>(step) / STEPS));
                // The first rise is enough: one badly placed key would otherwise give a line for
                // many samples.
                break;
            }
            previous = value;
        }
    }
    return problems;
}

void ValidateSpinnerData(std::vector<std::string>& problems)
{
    // Must exist before the load, since its lines are read afterwards and join the problems.
    Json::WarningCollector collector;
    cSpinnerData data;
    const bool loaded = Json::LoadDataFile(cSpinnerData::DATA_FILE, data);
    for (const std::string& line : collector.Lines())
    {
        problems.push_back(line);
    }
    if (!loaded)
    {
        problems.push_back(std::string(cSpinnerData::DATA_FILE) + ": cannot be read");
        // Without a loaded file the checks would judge the defaults, for instance their empty
        // prize list, and bury the real cause.
        return;
    }
    for (const std::string& problem : data.CheckValues())
    {
        problems.push_back(std::string(cSpinnerData::DATA_FILE) + ": " + problem);
    }
}
