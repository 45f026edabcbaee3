/*
 * Builds number and clock texts in a cSpeedString and moves whole object trees to a layer. The
 * builder forms do the formatting; the string and label forms run them on the shared
 * m_SpeedString, so each such call overwrites the text of the one before. Times are first reduced
 * to whole seconds, then split into fields.
 */
#include "core/utils/cGlobalData.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <limits>

namespace
{
// Whole seconds, rounded up. A negative or unknown time counts as 0, a time past the int range as the
// longest one, so that a broken timer shows a plain text rather than minus signs or garbage.
int WholeSecondsUp(float seconds)
{
    const double up = std::ceil(static_cast<double>(seconds));
    // Negated so that NaN, which fails every comparison, also ends here instead of reaching the
    // cast.
    if (!(up > 0))
    {
        return 0;
    }
    // Casting a double beyond the int range is undefined, so the limit is tested before the cast.
    if (up >= static_cast<double>(std::numeric_limits<int>::max()))
    {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(up);
}

// Expects a value of 0 or more; one of three digits would be written in full.
void AppendTwoDigits(cSpeedString& builder, int value)
{
    if (value <= 9)
    {
        builder.Append(std::string_view("0"));
    }
    builder.Append(value);
}
} // namespace

void cGlobalData::SetFormattedNumber(cSpeedString& builder, int number)
{
    builder.Clear().Append(number, ',');
}

const std::string& cGlobalData::GetFormattedNumber(int number)
{
    SetFormattedNumber(m_SpeedString, number);
    return m_SpeedString.ToString();
}

void cGlobalData::SetFormattedNumber(Text& text, int number)
{
    SetFormattedNumber(m_SpeedString, number);
    // Straight from the builder's characters: no text object is made on the way.
    text.SetText(m_SpeedString.View());
}

void cGlobalData::FormatTime(cSpeedString& builder, float seconds, bool bIncludeHours)
{
    const int s = WholeSecondsUp(seconds);
    builder.Clear();
    int rest = 0;
    if (s >= 3600)
    {
        const int hours = s / 3600;
        // 35999 is 9:59:59, the last second with a one-digit hour. From 100 hours on the field
        // simply grows wider.
        if (s <= 35999)
        {
            builder.Append(std::string_view("0"));
        }
        builder.Append(hours).Append(std::string_view(":"));
        // Total minutes less those in the full hours: 3725 s gives 62 - 60 = 2, and with 5 s left
        // the text is "01:02:05".
        AppendTwoDigits(builder, s / 60 - hours * 60);
        builder.Append(std::string_view(":"));
        rest = s % 60;
    }
    else if (s >= 60)
    {
        if (bIncludeHours)
        {
            builder.Append(std::string_view("00:"));
        }
        if (s < 600)
        {
            builder.Append(std::string_view("0"));
        }
        builder.Append(s / 60).Append(std::string_view(":"));
        rest = s % 60;
    }
    else
    {
        builder.Append(std::string_view(bIncludeHours ? "00:00:" : "00:"));
        // Below one minute s is already the seconds field, so 0 gives "00:00".
        rest = s;
    }
    AppendTwoDigits(builder, rest);
}

const std::string& cGlobalData::GetFormattedTime(float seconds, bool bIncludeHours)
{
    FormatTime(m_SpeedString, seconds, bIncludeHours);
    return m_SpeedString.ToString();
}

void cGlobalData::SetFormattedTime(Text& text, float seconds, bool bIncludeHours)
{
    FormatTime(m_SpeedString, seconds, bIncludeHours);
    text.SetText(m_SpeedString.View());
}

void cGlobalData::SetLayerRecursively(GameObject* object, int layer)
{
    if (object == nullptr)
    {
        return;
    }
    object->SetLayer(layer);
    for (const auto& child : object->Children())
    {
        SetLayerRecursively(child.get(), layer);
    }
}
