/*
 * Turns the level just reached into one reward line: that level's coins, or the slots or tables
 * gained over the level before. SetUpUnlock chooses by m_UnlockType, shows or hides the holder,
 * and writes the "+" text only when the line is shown.
 */
#include "interface/screens/cLevelUpScreenRewardItem.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "features/xp/cXPManager.h"
#include "floor/tables/cEarningSlotManager.h"
#include "interface/screens/ScreenParts.h"

#include <algorithm>

namespace
{
// The coins use the amounts' short display form.
constexpr bool SHORT_FORM = true;

int TablesInScene()
{
    return Main::EarningSlotManager != nullptr ? Main::EarningSlotManager->TableCount() : 0;
}
} // namespace

void cLevelUpScreenRewardItem::Show(bool shown)
{
    Holder()->SetActive(shown);
}

void cLevelUpScreenRewardItem::SetText(const std::string& text)
{
    // An object named "RewardText" takes precedence over the first text found below the holder.
    // The result is kept, so later set-ups skip the search.
    if (m_RewardText == nullptr)
    {
        m_RewardText = Holder()->GetComponentInChildren<Text>(true);
        if (GameObject* named = ScreenParts::FindObject(*Holder(), "RewardText"))
        {
            m_RewardText = named->GetComponent<Text>();
        }
    }
    ScreenParts::SetText(m_RewardText, text);
}

void cLevelUpScreenRewardItem::SetUpUnlock()
{
    const int level = SavedLevel();
    const cXPManager* xp = Main::XPManager;
    // Keeps the table indexes below in range; without a player record the level is -1 and the line
    // hides here.
    if (xp == nullptr || level < 0 || level >= LevelCount())
    {
        Show(false);
        return;
    }
    const auto& levels = xp->m_XPData.m_Levels;
    // The previous level's counts; the first level has none before it and shows no gain.
    const auto* previous = level > 0 ? &levels[static_cast<std::size_t>(level - 1)] : nullptr;
    switch (m_UnlockType)
    {
    case eUnlockType::BOOTHS:
    {
        const int now = xp->GetCurrentEarningSlots();
        // The earlier count is capped at the tables the scene has. If the previous level allows 6
        // but the scene holds 4, before is 4, and with 4 now the line stays hidden.
        const int before = previous != nullptr ? std::min(previous->m_EarningSlots, TablesInScene()) : now;
        Show(before < now);
        if (before < now)
        {
            SetText("+" + std::to_string(now - before));
        }
        break;
    }
    case eUnlockType::PLATES:
    {
        const int now = xp->GetCurrentMergingSlots(false);
        const int before = previous != nullptr ? previous->m_MergingSlots : now;
        Show(before < now);
        if (before < now)
        {
            SetText("+" + std::to_string(now - before));
        }
        break;
    }
    case eUnlockType::COINS:
    {
        const cCurrencyTier& reward = levels[static_cast<std::size_t>(level)].m_Reward;
        const bool shown = !(reward < cCurrencyTier());
        Show(shown);
        if (shown)
        {
            SetText("+" + reward.GenerateText(SHORT_FORM));
        }
        break;
    }
    }
}
