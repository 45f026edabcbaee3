/*
 * Shows the pending offline earning with its multiplied offers and pays it out. OnEnable fills the
 * texts and listens for merged earnings, Update polls whether a video is available, and OnDisable
 * stops the listening. Collect, SpendPremium and OnVideoWatched differ only in what they check or
 * count and in the multiplier they pass; all three end in Finish, which consumes the earning
 * before it touches any popup.
 */
#include "interface/screens/cWelcomeBack.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataStats.h"
#include "core/utils/NumberFormat.h"
#include "core/utils/cLocalization.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "interface/pages/cPopupManager.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"

#include <cmath>

namespace
{
const cGameplayConfiguration& Configuration()
{
    return cGameManager::ActiveConfiguration();
}

// Without save data statistics the count is skipped and the collecting goes on.
void CountStat(cSaveDataStats::eStats stat)
{
    if (cSaveDataStats* stats = Main::SaveDataStats())
    {
        stats->IncreaseStat(stat, 1, true);
    }
}
} // namespace

// Formats with one decimal, then trims the text. 3 goes from "3.0" to "3", and -0.5 from "-0.5" to
// "-.5". Zero goes from "0.0" to "0" and ends as an empty string, as do values that are not
// finite.
std::string cWelcomeBack::FormatMultiplier(float multiplier)
{
    if (!std::isfinite(multiplier))
    {
        return "";
    }
    const std::string_view separator = NumberFormat::DecimalSeparator();
    char buffer[NumberFormat::BUFFER_SIZE];
    std::string text(buffer, static_cast<std::size_t>(NumberFormat::Fixed(buffer, multiplier, 1, separator)));
    // "#.#": the decimal only when it is not 0, the whole part only when it is not 0.
    const std::string zeroDecimal = std::string(separator) + "0";
    if (text.size() >= zeroDecimal.size() && text.ends_with(zeroDecimal))
    {
        text.erase(text.size() - zeroDecimal.size());
    }
    // A minus sign shifts the start of the digits by one, so both zero tests below look past it.
    const bool negative = !text.empty() && text.front() == '-';
    const std::size_t digits = negative ? 1 : 0;
    if (text.compare(digits, std::string::npos, "0") == 0)
    {
        return "";
    }
    // Tests for a 0 directly followed by the separator at the first digit, so "0.5" loses its 0
    // while "10.5" is left alone.
    if (text.compare(digits, 1 + separator.size(), "0" + std::string(separator)) == 0)
    {
        text.erase(digits, 1);
    }
    return text;
}

void cWelcomeBack::OnEnable()
{
    // Earnings merged while the popup was disabled reached no listener here, so the figure is read
    // once before listening starts.
    Refresh();
    if (Main::CurrencyManager != nullptr)
    {
        Main::CurrencyManager->OfflineEarningMerged.Add(this, &cWelcomeBack::Refresh);
    }
    const cGameplayConfiguration& configuration = Configuration();
    SetMultiplierText(m_GemText, configuration.m_fWelcomeBackGemsMultiplier);
    SetMultiplierText(m_VideoText, configuration.m_fWelcomeBackVideoMultiplier);
    // The call itself is what marks the conditions, so it must stay in this test. An unset
    // function is caught first, since calling an empty std::function throws.
    if (!m_PassRateMeConditions || !m_PassRateMeConditions())
    {
        Log::Error("cWelcomeBack: RateMeManager or its GetRateMeRules is NULL!");
    }
}

void cWelcomeBack::Update()
{
    // Both buttons follow this one value in opposite directions, so when both are assigned exactly
    // one is switched on.
    const bool canShowVideo = m_CanShowVideo && m_CanShowVideo();
    if (m_VideoButton != nullptr)
    {
        m_VideoButton->SetActive(canShowVideo);
    }
    if (m_DisabledVideoButton != nullptr)
    {
        m_DisabledVideoButton->SetActive(!canShowVideo);
    }
}

void cWelcomeBack::OnDisable()
{
    if (Main::CurrencyManager != nullptr)
    {
        Main::CurrencyManager->OfflineEarningMerged.Remove(this, &cWelcomeBack::Refresh);
    }
}

void cWelcomeBack::Refresh()
{
    if (m_RewardText == nullptr)
    {
        return;
    }
    // A missing manager and no pending earning both lead to the text of a default tier.
    const cCurrencyTier* pending =
        Main::CurrencyManager != nullptr ? Main::CurrencyManager->GetOfflineEarning() : nullptr;
    m_RewardText->SetText(pending != nullptr ? pending->GenerateText(false)
                                             : cCurrencyTier().GenerateText(false));
}

void cWelcomeBack::SetMultiplierText(Text* text, float multiplier) const
{
    if (text == nullptr)
    {
        return;
    }
    std::string line(cLocalization::GetTranslation(MULTIPLIER_TERM));
    const std::string value = FormatMultiplier(multiplier);
    // Replaces every token and resumes behind the inserted text. With "x{value}" and "2.5" the
    // token at 1 gives "x2.5" and the search goes on at 4. The 7 below is the length of "{value}".
    for (std::size_t at = line.find("{value}"); at != std::string::npos;
         at = line.find("{value}", at + value.size()))
    {
        line.replace(at, 7, value);
    }
    text->SetText(line);
}

void cWelcomeBack::Collect()
{
    Finish(1.0f, false);
}

bool cWelcomeBack::SpendPremium()
{
    // No gems are taken when there is nothing to multiply.
    if (Main::CurrencyManager == nullptr || Main::CurrencyManager->GetOfflineEarning() == nullptr)
    {
        return false;
    }
    const cGameplayConfiguration& configuration = Configuration();
    // The payment comes before the statistic and the payout, so a refused draw returns with the
    // earning still pending and nothing counted.
    if (Main::Gems == nullptr || !Main::Gems->Draw(configuration.m_iWelcomeBackGemsCost, "WelcomeBack", true))
    {
        return false;
    }
    CountStat(cSaveDataStats::eStats::WELCOME_BACK_GEMS_SPENT);
    Finish(configuration.m_fWelcomeBackGemsMultiplier, false);
    return true;
}

void cWelcomeBack::OnVideoWatched()
{
    // Makes no check for a pending earning; Finish shows a reward only if a credit comes back.
    CountStat(cSaveDataStats::eStats::WELCOME_BACK_VIDEO_WATCHED);
    Finish(Configuration().m_fWelcomeBackVideoMultiplier, true);
}

void cWelcomeBack::Finish(float multiplier, bool fromAd)
{
    // Stays empty without a currency manager; the popup is then still hidden, but no reward is
    // shown.
    std::optional<cCurrencyTier> credit;
    if (Main::CurrencyManager != nullptr)
    {
        credit = Main::CurrencyManager->ConsumeOfflineEarning(multiplier, fromAd);
    }
    // The welcome-back popup is hidden before the reward is shown, and only if it is up, so
    // collecting also works without it.
    if (Main::PopupManager != nullptr &&
        Main::PopupManager->IsPopupShown(cPopupManager::ePopup::WELCOME_BACK))
    {
        Main::PopupManager->HidePopup(cPopupManager::ePopup::WELCOME_BACK);
    }
    if (credit && Main::PurchaseSuccessfulScreen != nullptr)
    {
        Main::PurchaseSuccessfulScreen->ShowCoins(*credit);
    }
}
