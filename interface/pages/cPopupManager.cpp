#include "interface/pages/cPopupManager.h"

#include "core/Main.h"
#include "engine/EnumNames.h"
#include "engine/Log.h"
#include "features/rewards/cRewardManager.h"
#include "interface/pages/cUIManager.h"

#include <algorithm>
#include <array>

namespace
{
using ePage = cPage::ePage;

// The page of each popup, indexed by popup - 1.
constexpr std::array<ePage, cPopupManager::POPUP_TABLE_SIZE> POPUP_PAGES = {
    ePage::RATE_ME_PROMPT_SCREEN,            // 1 RATE_ME_SCREEN_TITLE
    ePage::ALLOW_NOTIFICATIONS_SCREEN,       // 2 ALLOW_NOTIFICATIONS_SCREEN
    ePage::NO_ADVERTS_SCREEN,                // 3 NO_AD_POPUP
    ePage::WELCOME_BACK_POPUP_SCREEN,        // 4 WELCOME_BACK
    ePage::LEVEL_UP_POPUP_SCREEN,            // 5 LEVEL_UP
    ePage::NEW_TIER_POPUP_SCREEN,            // 6 NEW_TIER
    ePage::UPGRADE_CHANCE_POPUP_SCREEN,      // 7 UPGRADE_CHANCE
    ePage::NOT_SET,                          // 8 reserved
    ePage::NOT_SET,                          // 9 FREE_TO_REPLACE, never shown
    ePage::UPGRADE_UNLOCKED_POPUP_SCREEN,    // 10 UPGRADE_UNLOCKED
    ePage::PURCHASE_SUCCESSFUL_POPUP_SCREEN, // 11 PURCHASE_SUCCESSFUL
    ePage::NOT_SET,                          // 12 reserved
    ePage::UPDATE_SCREEN,                    // 13 UPDATE
};

constexpr EnumName<cPopupManager::ePopup> POPUP_NAMES[] = {
    {cPopupManager::ePopup::NOT_SHOWN, "NOT_SHOWN"},
    {cPopupManager::ePopup::RATE_ME_SCREEN_TITLE, "RATE_ME_SCREEN_TITLE"},
    {cPopupManager::ePopup::ALLOW_NOTIFICATIONS_SCREEN, "ALLOW_NOTIFICATIONS_SCREEN"},
    {cPopupManager::ePopup::NO_AD_POPUP, "NO_AD_POPUP"},
    {cPopupManager::ePopup::WELCOME_BACK, "WELCOME_BACK"},
    {cPopupManager::ePopup::LEVEL_UP, "LEVEL_UP"},
    {cPopupManager::ePopup::NEW_TIER, "NEW_TIER"},
    {cPopupManager::ePopup::UPGRADE_CHANCE, "UPGRADE_CHANCE"},
    {cPopupManager::ePopup::FREE_TO_REPLACE, "FREE_TO_REPLACE"},
    {cPopupManager::ePopup::UPGRADE_UNLOCKED, "UPGRADE_UNLOCKED"},
    {cPopupManager::ePopup::PURCHASE_SUCCESSFUL, "PURCHASE_SUCCESSFUL"},
    {cPopupManager::ePopup::UPDATE, "UPDATE"},
};
} // namespace

std::string cPopupManager::PopupName(ePopup popup)
{
    if (const char* name = EnumNames::Name(POPUP_NAMES, popup, nullptr))
    {
        return name;
    }
    return std::to_string(static_cast<std::int32_t>(popup));
}

cPage::ePage cPopupManager::GetPageForPopup(ePopup popup)
{
    const auto value = static_cast<std::int32_t>(popup);
    if (value < 1 || value > POPUP_TABLE_SIZE)
    {
        return ePage::NOT_SET;
    }
    return POPUP_PAGES[static_cast<std::size_t>(value - 1)];
}

std::vector<cPopupManager::ePopup> cPopupManager::ValidPopups()
{
    std::vector<ePopup> popups;
    for (std::int32_t value = 1; value <= POPUP_TABLE_SIZE; ++value)
    {
        if (IsValidPopup(static_cast<ePopup>(value)))
        {
            popups.push_back(static_cast<ePopup>(value));
        }
    }
    return popups;
}

void cPopupManager::Awake()
{
    Main::PopupManager = this;
}

void cPopupManager::OnDestroy()
{
    if (Main::PopupManager == this)
    {
        Main::PopupManager = nullptr;
    }
}

bool cPopupManager::IsPopupPageActive(ePopup popup) const
{
    // Through the UI manager, which logs for a page the scene never created.
    cUIManager* ui = Main::UIManager;
    return ui != nullptr && ui->IsPageActive(GetPageForPopup(popup));
}

bool cPopupManager::TryShowPopup(ePopup popup, bool bQueue, bool bPriority)
{
    if (popup == m_CurrentPopup || !IsValidPopup(popup) || IsPopupPageActive(popup))
    {
        return false;
    }
    if (popup == ePopup::RATE_ME_SCREEN_TITLE && Main::RewardManager != nullptr &&
        Main::RewardManager->IsShareRewardTimerActive())
    {
        return false;
    }
    if (m_CurrentPopup != ePopup::NOT_SHOWN)
    {
        if (!bQueue)
        {
            return false;
        }
        if (!bPriority)
        {
            if (std::find(m_PopupQueue.begin(), m_PopupQueue.end(), popup) == m_PopupQueue.end())
            {
                m_PopupQueue.push_back(popup);
            }
            return false; // it will be offered again when the current popup closes
        }
        // A popup that is already on the stack was made current again by an earlier priority
        // request: it is not pushed twice, but it is still hidden, so that exactly one popup page
        // is up and every page shown can be closed through HidePopup.
        const ePopup interrupted = m_CurrentPopup;
        if (std::find(m_PopupStack.begin(), m_PopupStack.end(), interrupted) == m_PopupStack.end())
        {
            m_PopupStack.push_back(interrupted);
        }
        HidePopup(interrupted, false);
    }
    ShowPopup(popup);
    return true;
}

void cPopupManager::ShowPopup(ePopup popup)
{
    if (!IsValidPopup(popup) || IsPopupPageActive(popup))
    {
        return;
    }
    if (cUIManager* ui = Main::UIManager)
    {
        ui->ShowPage(GetPageForPopup(popup));
    }
    m_CurrentPopup = popup;
    OnPopupShown.Raise();
}

void cPopupManager::HidePopup(ePopup popup, bool bProcessQueue)
{
    if (popup == m_CurrentPopup)
    {
        m_CurrentPopup = ePopup::NOT_SHOWN;
        if (IsValidPopup(popup) && IsPopupPageActive(popup))
        {
            Main::UIManager->HidePage(GetPageForPopup(popup));
        }
    }
    else
    {
        Log::Error("Trying to hide popup {}, but it's not being shown!", PopupName(popup));
    }
    if (!bProcessQueue)
    {
        return;
    }
    ePopup next = ePopup::NOT_SHOWN;
    if (!m_PopupStack.empty())
    {
        next = m_PopupStack.back();
        m_PopupStack.pop_back();
    }
    else if (!m_PopupQueue.empty())
    {
        next = m_PopupQueue.front();
        m_PopupQueue.pop_front();
    }
    else
    {
        return;
    }
    // Refused (its page still leaving, or another popup current): dropped, not put back.
    TryShowPopup(next, false, false);
}
