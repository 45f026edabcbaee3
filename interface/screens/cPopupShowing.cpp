/*
 * Tells an interrupted popup from a closed one by searching the popup manager's stack, and lets a
 * showing begin only once until EndShow clears the flag. Without a popup manager nothing counts as
 * waiting.
 */
#include "interface/screens/cPopupShowing.h"

#include "core/Main.h"

#include <algorithm>

bool cPopupShowing::IsWaitingToReturn(cPopupManager::ePopup popup)
{
    const cPopupManager* popups = Main::PopupManager;
    if (popups == nullptr || popup == cPopupManager::ePopup::NOT_SHOWN)
    {
        return false;
    }
    return std::find(popups->m_PopupStack.begin(), popups->m_PopupStack.end(), popup) !=
           popups->m_PopupStack.end();
}

bool cPopupShowing::IsPageWaitingToReturn(cPage::ePage page)
{
    if (page == cPage::ePage::NOT_SET)
    {
        return false;
    }
    for (cPopupManager::ePopup popup : cPopupManager::ValidPopups())
    {
        // The first popup mapped to this page decides the answer; later ones are not looked at.
        if (cPopupManager::GetPageForPopup(popup) == page)
        {
            return IsWaitingToReturn(popup);
        }
    }
    return false;
}

bool cPopupShowing::BeginShow()
{
    if (m_bShowing)
    {
        return false;
    }
    m_bShowing = true;
    return true;
}
