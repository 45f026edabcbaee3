#pragma once
// The popup manager (Main.PopupManager): at most one modal popup is current at a time. A popup that
// arrives while another is current is refused, queued once behind it, or (with priority) pushes the
// current one onto a stack and takes its place. When the current popup closes, the next one comes
// from the stack first (newest first), then from the queue (in the order queued). Every popup has a
// fixed page of its own, shown and hidden through the page system; nothing here is saved.

#include "core/cEvent.h"
#include "engine/Component.h"
#include "interface/pages/cPage.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class cPopupManager : public Component
{
public:
    // Popup ids; 8 and 12 are reserved and 9 is never shown.
    enum class ePopup : std::int32_t
    {
        NOT_SHOWN = 0,
        RATE_ME_SCREEN_TITLE = 1,
        ALLOW_NOTIFICATIONS_SCREEN = 2,
        NO_AD_POPUP = 3,
        WELCOME_BACK = 4,
        LEVEL_UP = 5,
        NEW_TIER = 6,
        UPGRADE_CHANCE = 7,
        FREE_TO_REPLACE = 9,
        UPGRADE_UNLOCKED = 10,
        PURCHASE_SUCCESSFUL = 11,
        UPDATE = 13,
    };
    static constexpr std::int32_t POPUP_TABLE_SIZE = 13;

    // The enumerator name of a popup; a reserved or unknown value gives its number.
    static std::string PopupName(ePopup popup);
    // The page of a popup from the fixed table; NOT_SET for an invalid popup.
    static cPage::ePage GetPageForPopup(ePopup popup);
    // A popup is valid when the table gives it a page: 1-7, 10, 11 and 13.
    static bool IsValidPopup(ePopup popup) { return GetPageForPopup(popup) != cPage::ePage::NOT_SET; }
    // Every valid popup, in value order.
    static std::vector<ePopup> ValidPopups();

    // Raised each time a popup becomes current (the board stops a drag, the tutorial restarts its
    // idle timer).
    inline static cEvent<> OnPopupShown;

    ePopup m_CurrentPopup = ePopup::NOT_SHOWN;
    std::deque<ePopup> m_PopupQueue;  // first in, first out; each popup at most once
    std::vector<ePopup> m_PopupStack; // last in, first out: popups a priority popup interrupted

    // Shows the popup now (true), or refuses it (false), queueing it when another popup is current,
    // bQueue is set and bPriority is not.
    bool TryShowPopup(ePopup popup, bool bQueue = true, bool bPriority = true);
    // Closes the current popup and, with bProcessQueue, offers the next waiting one.
    void HidePopup(ePopup popup, bool bProcessQueue = true);
    bool IsAnyPopupShown() const { return m_CurrentPopup != ePopup::NOT_SHOWN; }
    bool IsPopupShown(ePopup popup) const { return m_CurrentPopup == popup; }
    // The showing step of TryShowPopup, without its checks against the current popup.
    void ShowPopup(ePopup popup);

    void Awake() override;
    void OnDestroy() override;

private:
    bool IsPopupPageActive(ePopup popup) const;
};
