/*
 * Turns a prize record into what the player sees: the slice's text, the popup's text and the drawn
 * icon. The texts come from translated terms whose placeholders are filled with the record's
 * amount or duration, or with the active configuration's multiplier for the two incomes. Nothing
 * is paid here. MakeIcon has to run after the type is known, because the icon depends on it.
 */
#include "features/spinner/cSpinnerPrize.h"

#include "core/cGameManager.h"
#include "core/utils/cLocalization.h"
#include "engine/EnumNames.h"
#include "engine/Log.h"

#include <cmath>
#include <fmt/format.h>

namespace
{
using eSpinnerPrize = cSpinnerPrize::eSpinnerPrize;

// A type absent from this table is named "COUNT". The names also go into the icon, the log and the
// analytics events, so changing one changes what is reported.
constexpr EnumName<eSpinnerPrize> TYPE_NAMES[] = {
    {eSpinnerPrize::INCOME_5X_60_SEC, "INCOME_5X_60_SEC"},
    {eSpinnerPrize::GEMS_20, "GEMS_20"},
    {eSpinnerPrize::TIME_WARP_24_HOURS, "TIME_WARP_24_HOURS"},
    {eSpinnerPrize::MYSTERY_BOXES_4, "MYSTERY_BOXES_4"},
    {eSpinnerPrize::INCOME_2X_5_MINUTES, "INCOME_2X_5_MINUTES"},
    {eSpinnerPrize::GEMS_50, "GEMS_50"},
};

void ReplaceAll(std::string& text, std::string_view key, const std::string& value)
{
    // The search goes on behind the inserted value, so a value that contains the key cannot make
    // the loop endless.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    {
        text.replace(at, key.size(), value);
    }
}

// The term's text (the term itself when it has no translation).
std::string Term(std::string_view term)
{
    return std::string(cLocalization::GetTranslation(term));
}

// "#.#": at most one decimal, none when it is zero.
std::string OneDecimal(float value)
{
    // Rounds to tenths first: 2.54 becomes "2.5", while 1.96 becomes 2.0 and is written as "2".
    const float rounded = std::round(value * 10.0f) / 10.0f;
    if (std::fabs(rounded - std::round(rounded)) < 0.001f)
    {
        return fmt::format("{}", static_cast<long long>(std::round(rounded)));
    }
    return fmt::format("{:.1f}", rounded);
}

float Multiplier(eSpinnerPrize type)
{
    const cGameplayConfiguration& configuration = cGameManager::ActiveConfiguration();
    // Any type but the first gets the ordinary bonus multiplier, so callers test IsIncome before
    // they ask.
    return type == eSpinnerPrize::INCOME_5X_60_SEC ? configuration.m_fSuperBonusIncomeMulitplier
                                                   : configuration.m_fBonusIncomeMulitplier;
}

bool IsGems(eSpinnerPrize type)
{
    return type == eSpinnerPrize::GEMS_20 || type == eSpinnerPrize::GEMS_50;
}

bool IsIncome(eSpinnerPrize type)
{
    return type == eSpinnerPrize::INCOME_5X_60_SEC || type == eSpinnerPrize::INCOME_2X_5_MINUTES;
}
} // namespace

const char* cSpinnerPrize::TypeName(eSpinnerPrize type)
{
    return EnumNames::Name(TYPE_NAMES, type, "COUNT");
}

std::string cSpinnerPrize::GetWheelString() const
{
    // Tested first because Term hands back the term itself when there is no translation, and the
    // slice would show that path.
    if (!cLocalization::HasTranslation(m_I2TermPath))
    {
        Log::Error("Cannot find translation for '{}'!", m_I2TermPath);
        return "prize";
    }
    std::string text = Term(m_I2TermPath);
    // The cast drops the fraction: a multiplier of 2.5 reads 2 on the slice, while the popup shows
    // 2.5.
    const int value =
        IsIncome(m_eSpinnerPrizeType) ? static_cast<int>(Multiplier(m_eSpinnerPrizeType)) : m_nPrizeValue;
    ReplaceAll(text, "{value}", std::to_string(value));
    // Whole days by integer division: 172800 seconds give 2. A term without the placeholder stays
    // as it is.
    ReplaceAll(text, "{days}", std::to_string(m_nDuration / 86400));
    return text;
}

std::string cSpinnerPrize::GetDescriptionString() const
{
    // A fixed text wins over the type's text. Visit does not list this field, so it is not read
    // from the data file.
    if (!m_sDescription.empty())
    {
        return m_sDescription;
    }
    std::string text;
    if (IsGems(m_eSpinnerPrizeType))
    {
        text = Term(m_nPrizeValue == 1 ? "UI/Spinner/PlusGem" : "UI/Spinner/PlusGems");
        ReplaceAll(text, "{0}", std::to_string(m_nPrizeValue));
    }
    else if (m_eSpinnerPrizeType == eSpinnerPrize::TIME_WARP_24_HOURS)
    {
        const int days = m_nDuration / 86400;
        text = Term("UI/Spinner/TimeWarpDescription");
        // The unit is translated by itself and joined to the number before both go into the
        // sentence, so singular and plural need no separate sentence.
        ReplaceAll(text, "{0}", fmt::format("{} {}", days, Term(days == 1 ? "UI/Time/Day" : "UI/Time/Days")));
    }
    else if (m_eSpinnerPrizeType == eSpinnerPrize::MYSTERY_BOXES_4)
    {
        text = Term("UI/Spinner/MysteryBoxes");
        ReplaceAll(text, "{value}", std::to_string(m_nPrizeValue));
    }
    else if (IsIncome(m_eSpinnerPrizeType))
    {
        text = Term("UI/Spinner/BonusIncomeDescription");
        ReplaceAll(text, "{value}", OneDecimal(Multiplier(m_eSpinnerPrizeType)));
        // Up to 120 seconds the time is given in seconds, above that in whole minutes: 60 reads as
        // 60 seconds, 300 as 5 minutes.
        const std::string time = m_nDuration > 120
                                     ? fmt::format("{} {}", m_nDuration / 60, Term("UI/Time/Minutes"))
                                     : fmt::format("{} {}", m_nDuration, Term("UI/Time/Seconds"));
        ReplaceAll(text, "{time}", time);
    }
    return text;
}

void cSpinnerPrize::MakeIcon()
{
    // Starts from an empty sprite so that a second call after a change of type keeps nothing of
    // the earlier icon.
    m_Sprite = Sprite{};
    m_Sprite.m_sName = TypeName(m_eSpinnerPrizeType);
    m_Sprite.m_Shape = Sprite::eShape::CIRCLE;
    m_Sprite.m_LabelColor = {1.0f, 1.0f, 1.0f, 1.0f};
    switch (m_eSpinnerPrizeType)
    {
    case eSpinnerPrize::GEMS_20:
    case eSpinnerPrize::GEMS_50:
        m_Sprite.m_Color = {0.44f, 0.76f, 0.91f, 1.0f};
        m_Sprite.m_sLabel = "G";
        break;
    case eSpinnerPrize::TIME_WARP_24_HOURS:
        m_Sprite.m_Color = {0.95f, 0.71f, 0.2f, 1.0f};
        m_Sprite.m_sLabel = "T";
        break;
    case eSpinnerPrize::MYSTERY_BOXES_4:
        m_Sprite.m_Shape = Sprite::eShape::ROUNDED;
        m_Sprite.m_Color = {0.78f, 0.58f, 0.37f, 1.0f};
        m_Sprite.m_sLabel = "?";
        break;
    case eSpinnerPrize::INCOME_5X_60_SEC:
    case eSpinnerPrize::INCOME_2X_5_MINUTES:
        m_Sprite.m_Color = {0.56f, 0.85f, 0.71f, 1.0f};
        m_Sprite.m_sLabel = "x";
        break;
    default:
        // An unknown type loses the name set above as well, so HasIcon is false and the slice
        // hides its icon.
        m_Sprite = Sprite{};
        break;
    }
}
