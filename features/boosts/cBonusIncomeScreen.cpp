/*
 * Keeps the bonus income page in step with the player record and the configuration. OnEnable finds
 * the parts, forces the description to be rebuilt and writes the title; after that Update
 * refreshes price, buttons and bars every frame. NextTimeBonus drives most of it: a positive value
 * is the seconds the next purchase adds, and zero or less means every step is used. The static
 * formatting helpers need no page.
 */
#include "features/boosts/cBonusIncomeScreen.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/cGameplayConfiguration.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/utils/cLocalization.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "features/boosts/cBonusManager.h"
#include "features/shop/cStoreManager.h"
#include "interface/screens/ScreenParts.h"
#include "services/adverts/cVideoAdsManager.h"

#include <fmt/format.h>

#include <climits>
#include <cmath>

namespace
{
const cGameplayConfiguration& Configuration()
{
    return cGameManager::ActiveConfiguration();
}

// Without a player record the level is 0, so the page shows the step for a player who has bought
// none.
std::int32_t BonusLevel()
{
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    return player != nullptr ? player->GetBonusIncomeLevel() : 0;
}

std::int32_t NextTimeBonus()
{
    return Configuration().GetNextTimeBonus(BonusLevel());
}

std::string Term(const char* term)
{
    return std::string(cLocalization::GetTranslation(term));
}
} // namespace

std::string cBonusIncomeScreen::FormatMultiplier(float value)
{
    // "#.#": at most one decimal, no leading zero, no trailing zero.
    const double rounded = std::round(static_cast<double>(value) * 10.0) / 10.0;
    // The value is already rounded with halves away from zero, so 1.25 is written as 1.3.
    std::string text = fmt::format("{:.1f}", rounded);
    // The trailing ".0" goes first: 2.0 becomes "2", and 0.04, rounded to "0.0", becomes "0",
    // which the leading-zero step leaves alone and the return turns into an empty text. 0.5 keeps
    // its decimal and becomes ".5".
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0)
    {
        text.resize(text.size() - 2);
    }
    if (text.rfind("0.", 0) == 0)
    {
        text.erase(0, 1);
    }
    else if (text.rfind("-0.", 0) == 0)
    {
        text.erase(1, 1);
    }
    return text == "0" ? "" : text;
}

// Parts that are zero are left out and each part picks its singular or plural term: 3605 gives 1
// hour and 5 seconds with no minutes. Hours are not wrapped into days, so 90000 gives 25 hours,
// and 0 gives an empty text.
std::string cBonusIncomeScreen::DescribeTime(std::int32_t seconds)
{
    const std::int32_t hours = seconds / 3600;
    const std::int32_t minutes = (seconds / 60) % 60;
    const std::int32_t secs = seconds % 60;
    std::string out;
    if (hours >= 1)
    {
        out += fmt::format("{} {}", hours, Term(hours == 1 ? "UI/Time/Hour" : "UI/Time/Hours"));
    }
    if (minutes > 0)
    {
        out += fmt::format("{}{} {}", out.empty() ? "" : " ", minutes,
                           Term(minutes == 1 ? "UI/Time/Minute" : "UI/Time/Minutes"));
    }
    if (secs > 0)
    {
        out += fmt::format("{}{} {}", out.empty() ? "" : " ", secs,
                           Term(secs == 1 ? "UI/Time/Second" : "UI/Time/Seconds"));
    }
    return out;
}

std::string cBonusIncomeScreen::GetTimeReward()
{
    const std::int32_t s = NextTimeBonus();
    if (s <= 0)
    {
        return "00:00";
    }
    // The hour field appears from exactly 3600 on: 1800 gives "30:00" and 3600 gives "01:00:00".
    if (s >= 3600)
    {
        return fmt::format("{:02}:{:02}:{:02}", (s / 3600) % 24, (s / 60) % 60, s % 60);
    }
    return fmt::format("{:02}:{:02}", (s / 60) % 60, s % 60);
}

void cBonusIncomeScreen::OnAwake()
{
    FindParts();
}

void cBonusIncomeScreen::FindParts()
{
    const GameObject& root = *GetGameObject();
    using ScreenParts::FindIfMissing;
    FindIfMissing(m_TitleText, root, "Title");
    FindIfMissing(m_DescriptionText, root, "Description");
    FindIfMissing(m_PriceText, root, "Price");
    FindIfMissing(m_VideoButton, root, "VideoButton");
    FindIfMissing(m_VideoButtonDisabled, root, "VideoButtonDisabled");
    FindIfMissing(m_PurchaseButton, root, "PurchaseButton");
    FindIfMissing(m_PurchaseButtonDisabled, root, "PurchaseButtonDisabled");
    FindIfMissing(m_ProgressBar, root, "ProgressBar");
    FindIfMissing(m_PotentialSlider, root, "PotentialBar");
    m_StringBuilder.reserve(16);
}

void cBonusIncomeScreen::OnEnable()
{
    FindParts();
    // No real step has this value, so the Refresh below always rewrites the description, even when
    // the step is the same as when the page was last open.
    m_nLastTimeIncrease = INT_MIN;
    Refresh();
    ScreenParts::SetText(m_TitleText,
                         ScreenParts::FormatTerm("UI/BonusIncomeScreen/Title",
                                                 FormatMultiplier(Configuration().m_fBonusIncomeMulitplier)));
    // Opening the page counts as having seen the call to action; cBonusManager::Watch clears the
    // flag again when the bonus runs out while this page is not active.
    if (Main::BonusManager != nullptr && !Main::BonusManager->m_bHasSeenCTA)
    {
        Main::BonusManager->m_bHasSeenCTA = true;
    }
}

void cBonusIncomeScreen::Update()
{
    Refresh();
    UpdateBars();
}

void cBonusIncomeScreen::Refresh()
{
    const cGameplayConfiguration& config = Configuration();
    ScreenParts::SetText(m_PriceText, std::to_string(config.m_iBonusIncomeGemCost));
    const std::int32_t s = NextTimeBonus();
    const bool maxed = s <= 0;
    const bool video =
        cStoreManager::CanShowVideo(static_cast<std::int32_t>(cVideoAdsManager::eAdType::BONUS_INCOME));
    ScreenParts::SetActive(m_VideoButton, video && !maxed);
    // The exact opposite of the line above, so one of the two video buttons always shows. The
    // purchase pair depends on the steps alone, not on whether a video is available.
    ScreenParts::SetActive(m_VideoButtonDisabled, !(video && !maxed));
    ScreenParts::SetActive(m_PurchaseButton, !maxed);
    ScreenParts::SetActive(m_PurchaseButtonDisabled, maxed);
    if (maxed)
    {
        // The cached step also guards this text, so it is written once on reaching the limit; a
        // later positive step differs from the cached one and brings the normal description back.
        if (m_nLastTimeIncrease != s)
        {
            m_nLastTimeIncrease = s;
            ScreenParts::SetText(m_DescriptionText, Term("UI/BonusIncomeScreen/MaxedOut"));
        }
        return;
    }
    if (s == m_nLastTimeIncrease)
    {
        return;
    }
    m_nLastTimeIncrease = s;
    // The translated term holds the placeholders, so each language can put the time and the
    // multiplier where its grammar needs them.
    m_StringBuilder = Term("UI/BonusIncomeScreen/AddTimeDescription");
    m_StringBuilder = ScreenParts::ReplaceAll(m_StringBuilder, "{time}", DescribeTime(s));
    m_StringBuilder = ScreenParts::ReplaceAll(m_StringBuilder, "{multiplier}",
                                              FormatMultiplier(config.m_fBonusIncomeMulitplier));
    ScreenParts::SetText(m_DescriptionText, m_StringBuilder);
}

void cBonusIncomeScreen::UpdateBars()
{
    const float total = static_cast<float>(Configuration().GetTotalBonusTime());
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    const std::int32_t next = NextTimeBonus();
    // Without any time step there is nothing to buy: both bars show full, as when every step is used.
    float progress = total > 0.0f ? 0.0f : 1.0f;
    // With no bonus running, the potential bar shows the next step alone: 1800 of a total of 7200
    // gives 0.25.
    float potential = total > 0.0f ? static_cast<float>(next) / total : 1.0f;
    if (player != nullptr && player->HasBonusIncome() && total > 0.0f)
    {
        // The time stamp is the moment the bonus ends, so its distance from now is the time left.
        const float left = static_cast<float>(player->GetBonusIncomeTimeStamp().SecondsSince(Clock::Now()));
        progress = left / total;
        // With 3600 left, a next step of 1800 and a total of 7200, progress is 0.5 and potential
        // 0.75. Without a next step both bars stand at the same place.
        potential = next > 0 ? (left + static_cast<float>(next)) / total : progress;
    }
    if (m_ProgressBar != nullptr)
    {
        m_ProgressBar->SetValueWithoutNotify(progress);
    }
    if (m_PotentialSlider != nullptr)
    {
        m_PotentialSlider->SetValueWithoutNotify(potential);
    }
}
