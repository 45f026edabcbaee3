/*
 * Keeps a label and a fill in step with the player's level or with the likes balance. Awake
 * subscribes UpdateProgress to the one event that m_Type selects, and OnEnable refreshes both
 * parts as well, so a bar is up to date when it is shown. Nothing is cached here: each refresh
 * reads the save data and the managers again.
 */
#include "interface/pages/cProgressBar.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "features/upgrades/cUpgradeManager.h"
#include "features/xp/cXPManager.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace
{
cEventManager::Notify& LikesChanged()
{
    // The event array is indexed by the currency's enum value.
    return cEventManager::OnCurrencyTypeChanged[static_cast<std::size_t>(
        cCurrencyManager::eCurrencies::LIKES)];
}
} // namespace

void cProgressBar::Awake()
{
    if (m_Type == eType::XP)
    {
        cEventManager::OnXPChanged.Add(this, &cProgressBar::UpdateProgress);
    }
    else
    {
        LikesChanged().Add(this, &cProgressBar::UpdateProgress);
    }
}

void cProgressBar::OnDestroy()
{
    // Picks the event by m_Type again, so m_Type must not change after Awake: the handler would
    // stay on the event it was added to.
    if (m_Type == eType::XP)
    {
        cEventManager::OnXPChanged.Remove(this, &cProgressBar::UpdateProgress);
    }
    else
    {
        LikesChanged().Remove(this, &cProgressBar::UpdateProgress);
    }
}

void cProgressBar::OnEnable()
{
    UpdateLevelText();
    UpdateFillAmount();
}

void cProgressBar::UpdateProgress()
{
    UpdateLevelText();
    UpdateFillAmount();
}

void cProgressBar::UpdateLevelText()
{
    if (m_Text == nullptr)
    {
        return;
    }
    if (m_Type == eType::XP)
    {
        if (const cSaveDataPlayer* player = Main::SaveDataPlayer())
        {
            std::array<char, 16> buffer{};
            // The stored level counts from zero, so level 0 reads "1".
            const auto end = fmt::format_to_n(buffer.data(), buffer.size(), "{}", player->GetLevel() + 1).out;
            m_Text->SetText(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())));
        }
        return;
    }
    if (const cCurrencyManager* currencies = Main::CurrencyManager)
    {
        m_Text->SetText(currencies->GetCurrencyText(cCurrencyManager::eCurrencies::LIKES));
    }
}

void cProgressBar::UpdateFillAmount()
{
    if (m_Slider == nullptr)
    {
        return;
    }
    if (m_Type == eType::XP)
    {
        const float progress = Main::XPManager != nullptr ? Main::XPManager->GetCurrentLevelProgress() : 0.0f;
        // Squeezes a progress of 0 to 1 into the range m_fMinSliderVal to 1: with 0.173, half a
        // level gives 0.173 + 0.5 * 0.827 = 0.5865.
        m_Slider->SetValue(m_fMinSliderVal + progress * (1.0f - m_fMinSliderVal));
        return;
    }
    const float progress =
        Main::UpgradeManager != nullptr ? Main::UpgradeManager->m_UpgradeData.GetNextUpgradeProgress() : 0.0f;
    m_Slider->SetValue(std::clamp(progress, 0.0f, 1.0f));
}
