/*
 * Buys decor upgrades by taps alone, one tap per call at most, so a purchase spreads over several
 * calls: one opens the shop from the title screen, later ones press the buy button, and a last one
 * leaves. m_bOpenedShop and m_fRetryAt carry the state between calls, and the second serves both
 * as the short wait for the page and as the pause between attempts. The owned levels are read
 * straight from the upgrade data.
 */
#include "app/play/PlayUpgrades.h"

#include "app/play/ScreenPoints.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "features/upgrades/cUpgradeLevelData.h"
#include "features/upgrades/cUpgradeManager.h"
#include "interface/pages/cButton.h"
#include "interface/pages/cPopupManager.h"

#include <optional>

namespace
{
using eButton = cButton::eButton;
// How long the player waits after an attempt that found no card to press.
constexpr double RETRY_SECONDS = 30.0;

bool InState(cGameManager::eState state)
{
    return Main::GameManager != nullptr && Main::GameManager->m_State == state;
}
} // namespace

bool PlayUpgrades::BuyUpgrade(const Tap& tap, ScreenPoints::ButtonFinder& buttons, double now)
{
    const cUpgradeManager* upgrades = Main::UpgradeManager;
    // For example, tapping the likes at 100 s sets m_fRetryAt to 101, so calls before that do
    // nothing; if the shop is then left at 105, the next attempt comes at 135 at the earliest.
    if (upgrades == nullptr || now < m_fRetryAt ||
        (Main::PopupManager != nullptr && Main::PopupManager->IsAnyPopupShown()))
    {
        return false;
    }
    const bool affordable = upgrades->m_UpgradeData.GetUpgradeReachedIndex() >= 0;
    if (affordable)
    {
        if (const std::optional<Vec2> buy = buttons.VisibleButton(eButton::STORE_UPGRADE_BUY))
        {
            tap(*buy);
            ++m_iBought;
            return true;
        }
    }
    // Only a shop opened by this class is left here; one that another move opened stays open.
    if (InState(cGameManager::eState::STORE_SCREEN) && m_bOpenedShop)
    {
        // Nothing more to buy, or no card to press: back to the shop floor.
        m_bOpenedShop = false;
        m_fRetryAt = now + RETRY_SECONDS;
        if (const std::optional<Vec2> leave = buttons.VisibleButton(eButton::STORE_LEAVE))
        {
            tap(*leave);
            return true;
        }
        return false;
    }
    if (affordable && InState(cGameManager::eState::TITLE_SCREEN))
    {
        m_fRetryAt = now + RETRY_SECONDS; // a shop that does not open is not asked again at once
        if (const std::optional<Vec2> likes = buttons.VisibleButton(eButton::STORE_ENTER_LIKES))
        {
            tap(*likes);
            m_bOpenedShop = true;
            m_fRetryAt = now + 1.0; // the page slides in before its cards answer
            return true;
        }
    }
    return false;
}

int PlayUpgrades::OwnedUpgrades()
{
    int owned = 0;
    if (Main::UpgradeManager != nullptr)
    {
        for (const cUpgradeLevelData& level : Main::UpgradeManager->m_UpgradeData.m_LevelDatas)
        {
            owned += level.GetState() == cUpgradeManager::eState::UNLOCKED ? 1 : 0;
        }
    }
    return owned;
}

std::string PlayUpgrades::OwnedUpgradeNames()
{
    std::string names;
    if (Main::UpgradeManager != nullptr)
    {
        for (const cUpgradeLevelData& level : Main::UpgradeManager->m_UpgradeData.m_LevelDatas)
        {
            if (level.GetState() == cUpgradeManager::eState::UNLOCKED)
            {
                // The separator goes before each name but the first, so a single name stands alone
                // and no owned level gives an empty string.
                names += (names.empty() ? "" : ", ") + level.GetLocalizedName();
            }
        }
    }
    return names;
}
