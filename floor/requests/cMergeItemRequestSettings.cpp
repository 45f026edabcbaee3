/*
 * Loads the look and motion of request bubbles from a JSON data file, turns its key lists and
 * colour texts into engine values, and checks them. Load fills the object over its defaults, and
 * the static converters get past a bad entry by skipping the key or taking the fallback colour.
 * The data check goes another way: ValidateDataFile reads into a fresh object and reports what
 * CheckValues finds, so entries that the converters pass over in silence are named there.
 */
#include "floor/requests/cMergeItemRequestSettings.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "floor/board/BoardPicture.h"

#include <cmath>
#include <fmt/format.h>

bool cMergeItemRequestSettings::Load()
{
    if (!Json::LoadDataFile(DATA_FILE, *this))
    {
        Log::Warning(
            "cMergeItemRequestSettings: {} could not be read; request bubbles use their built-in look",
            DATA_FILE);
        return false;
    }
    return true;
}

AnimationCurve cMergeItemRequestSettings::BuildCurve(const std::vector<std::vector<float>>& keys)
{
    AnimationCurve curve;
    // One four-number key is enough to skip SetLinearTangents, which is called for the curve as a
    // whole and not for single keys. The default entering keys hold no slopes, so their straight
    // pieces rise at 1.12 / 0.16 = 7 and then fall at -0.12 / 0.08 = -1.5.
    bool slopesGiven = false;
    for (const std::vector<float>& key : keys)
    {
        if (key.size() == 2)
        {
            curve.AddKey(key[0], key[1]);
        }
        else if (key.size() == 4)
        {
            curve.AddKey(AnimationCurve::Key{key[0], key[1], key[2], key[3]});
            slopesGiven = true;
        }
    }
    if (!slopesGiven)
    {
        curve.SetLinearTangents();
    }
    return curve;
}

Color cMergeItemRequestSettings::ParseColor(const std::string& text, const Color& fallback)
{
    return BoardPicture::ParseColor(text).value_or(fallback);
}

std::vector<std::string> cMergeItemRequestSettings::CheckValues() const
{
    std::vector<std::string> problems;
    const auto color = [&problems](const char* key, const std::string& text)
    {
        if (!BoardPicture::ParseColor(text))
        {
            problems.push_back(
                fmt::format("{}: \"{}\" is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"", key, text));
        }
    };
    const auto size = [&problems](const char* key, const cPoint& point)
    {
        // NaN compares false with everything, so the <= tests alone would let it through. The z of
        // a size is not checked.
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || point.x <= 0.0f || point.y <= 0.0f)
        {
            problems.push_back(fmt::format("{}: width and height must be above 0", key));
        }
    };
    const auto curve = [&problems](const char* key, const std::vector<std::vector<float>>& keys)
    {
        if (keys.empty())
        {
            problems.push_back(fmt::format("{}: needs at least one key", key));
        }
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            const std::vector<float>& k = keys[i];
            if (k.size() != 2 && k.size() != 4)
            {
                problems.push_back(
                    fmt::format("{}[{}]: a key is [time, value] or [time, value, in, out]", key, i));
                // Leaves the key here because an empty one has no k[0] to read below.
                continue;
            }
            for (const float value : k)
            {
                if (!std::isfinite(value))
                {
                    problems.push_back(fmt::format("{}[{}]: values must be finite", key, i));
                    // One line per key is enough. This leaves only the inner loop, so a time of
                    // minus infinity is still reported by the time test as well.
                    break;
                }
            }
            if (k[0] < 0.0f)
            {
                problems.push_back(fmt::format("{}[{}]: times start at 0", key, i));
            }
        }
    };
    if (m_Offsets.empty())
    {
        problems.emplace_back("m_Offsets: needs at least one seat offset");
    }
    if (m_LargeIconPositions.size() != 3)
    {
        problems.emplace_back("m_LargeIconPositions: the recipe has exactly 3 icons");
    }
    if (m_LargeSignPositions.size() != 2)
    {
        problems.emplace_back("m_LargeSignPositions: the recipe has exactly 2 signs");
    }
    if (!std::isfinite(m_MoveToCamera) || m_MoveToCamera < 0.0f)
    {
        problems.emplace_back("m_MoveToCamera: must be 0 or more");
    }
    size("m_SmallSize", m_SmallSize);
    size("m_LargeSize", m_LargeSize);
    size("m_IconSize", m_IconSize);
    color("m_BubbleColor", m_BubbleColor);
    color("m_OutlineColor", m_OutlineColor);
    color("m_TickColor", m_TickColor);
    color("m_SignColor", m_SignColor);
    curve("m_EnteringCurve", m_EnteringCurve);
    curve("m_ExitingCurve", m_ExitingCurve);
    return problems;
}

void cMergeItemRequestSettings::ValidateDataFile(std::vector<std::string>& problems)
{
    // Stands before the load so that it is already there for the warnings raised while reading.
    Json::WarningCollector collector;
    cMergeItemRequestSettings settings;
    const bool loaded = Json::LoadDataFile(DATA_FILE, settings);
    for (const std::string& line : collector.Lines())
    {
        problems.push_back(line);
    }
    // The reader's own lines are already handed over; after a failed read the values would not
    // speak for the file.
    if (!loaded)
    {
        return;
    }
    for (const std::string& problem : settings.CheckValues())
    {
        problems.push_back(std::string(DATA_FILE) + ": " + problem);
    }
}
