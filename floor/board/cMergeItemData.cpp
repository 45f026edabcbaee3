/*
 * Turns one tier's stored data into the values the game uses: a sprite, earnings, box levels,
 * spawn intervals, rewards and a title. Earnings combine the tier's base numbers with the VIP time
 * factor and the income bonus, read from their managers at each call, so results can change
 * between calls. Where a manager does not exist, the base value is used or the reward is not paid.
 */
#include "floor/board/cMergeItemData.h"

#include "core/Main.h"
#include "core/currency/cCurrencyManager.h"
#include "core/utils/cLocalization.h"
#include "engine/Random.h"
#include "features/boosts/cBonusManager.h"
#include "features/cVIPPassManager.h"
#include "floor/board/BoardPicture.h"

#include <cmath>
#include <limits>

namespace
{
// Truncated toward zero, held inside the int range (data may hold any float).
std::int32_t Truncate(float value)
{
    // NaN and both infinities give 0; only finite values are clamped to the limits.
    if (!std::isfinite(value))
        return 0;
    // A double holds both int limits exactly, which a float does not, and casting a value outside
    // the range would be undefined.
    const double t = std::trunc(static_cast<double>(value));
    if (t <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    if (t >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
}
} // namespace

// Never fails: an unknown shape becomes rounded and an unreadable outline fully transparent, so
// Check is the place where bad data shows up. Frosting and topping are not part of the sprite.
Sprite cMergeItemData::cPicture::ToSprite(const std::string& name) const
{
    Sprite sprite;
    sprite.m_sName = name;
    sprite.m_Shape = m_sShape == "rectangle" ? Sprite::eShape::RECTANGLE
                     : m_sShape == "circle"  ? Sprite::eShape::CIRCLE
                                             : Sprite::eShape::ROUNDED;
    sprite.m_Color = BoardPicture::ParseColor(m_sColor).value_or(Color{});
    sprite.m_OutlineColor = BoardPicture::ParseColor(m_sOutline).value_or(Color{0.0f, 0.0f, 0.0f, 0.0f});
    sprite.m_sLabel = m_sLabel;
    sprite.m_LabelColor = BoardPicture::ReadableLabel(
        BoardPicture::ParseColor(m_sLabelColor).value_or(sprite.m_LabelColor), sprite.m_Color);
    return sprite;
}

bool cMergeItemData::cPicture::Check(std::string& error) const
{
    if (m_sShape != "rectangle" && m_sShape != "rounded" && m_sShape != "circle")
    {
        error = "shape \"" + m_sShape + "\" is not rectangle, rounded or circle";
        return false;
    }
    if (!BoardPicture::ParseColor(m_sColor))
    {
        error = "colour \"" + m_sColor + "\" is not #RRGGBB or #RRGGBBAA";
        return false;
    }
    // These four colours may be empty, unlike the body colour above, which has to parse.
    for (const std::string* optional : {&m_sFrosting, &m_sTopping, &m_sOutline, &m_sLabelColor})
    {
        if (!optional->empty() && !BoardPicture::ParseColor(*optional))
        {
            error = "colour \"" + *optional + "\" is not #RRGGBB or #RRGGBBAA";
            return false;
        }
    }
    return true;
}

float cMergeItemData::GetTimeToEarn() const
{
    const float adjustment =
        Main::VIPPassManager != nullptr ? Main::VIPPassManager->GetEarningTimeAdjustment() : 1.0f;
    return m_fTimeToEarn * adjustment;
}

cCurrencyTier cMergeItemData::GetEarnPerSecond(bool includeBonus, bool premiumCustomers) const
{
    if (!includeBonus || Main::BonusManager == nullptr)
        return m_EarnPerSecond;
    const float multiplier = Main::BonusManager->GetMultiplyBonus(true, true, premiumCustomers, true);
    // A multiplier of 1 or less is ignored, so the bonus can raise the income but not lower it.
    return multiplier > 1.0f ? m_EarnPerSecond * multiplier : m_EarnPerSecond;
}

cCurrencyTier cMergeItemData::GetEarnedMoney() const
{
    // Both factors are adjusted: 10 per second with a multiplier of 2, and 3 seconds with a time
    // factor of 0.5, give 20 x 1.5 = 30.
    return GetEarnPerSecond(true, true) * GetTimeToEarn();
}

std::int32_t cMergeItemData::GetDropLevel() const
{
    const std::int32_t low = Truncate(m_DropLevels.x);
    const std::int32_t high = Truncate(m_DropLevels.y);
    // Levels 0.9 to 3.7 truncate to 0 and 3 and go on to the draw; 4 to 2 is reversed and gives 4
    // without drawing.
    if (high <= low)
        return low;
    // Both ends included: the whole-number draw excludes its top, so draw up to high + 1.
    return Random::Shared().Range(low, high + 1);
}

std::int32_t cMergeItemData::GetMinDropLevel() const
{
    // Truncates as GetDropLevel does, so this is the lowest level that method can return.
    return Truncate(m_DropLevels.x);
}

float cMergeItemData::GetSpawnInterval() const
{
    // Each call draws anew, so a caller that needs one interval for a whole wait has to keep the
    // result.
    return Random::Shared().Range(m_SpawnIntervals.x, m_SpawnIntervals.y);
}

void cMergeItemData::GiveUnlockReward() const
{
    if (Main::CurrencyManager != nullptr)
        Main::CurrencyManager->AddCurrency(cCurrencyManager::eCurrencies::COINS, m_UnlockingReward);
}

void cMergeItemData::GiveShareReward() const
{
    if (Main::CurrencyManager != nullptr)
        Main::CurrencyManager->AddCurrency(cCurrencyManager::eCurrencies::COINS, m_UnlockingShareReward);
}

std::string cMergeItemData::GetTitle(const std::string& /*forceLanguage*/) const
{
    // The game ships one language, so a forced language reads the same texts.
    if (!cLocalization::HasTranslation(m_Title))
        return "Error";
    return std::string(cLocalization::GetTranslation(m_Title));
}
