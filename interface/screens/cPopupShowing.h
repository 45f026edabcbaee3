#pragma once
// One showing of a popup, from the moment it first appears until the player really closes it.
//
// A priority popup (the reward popup, say) hides the current popup and puts it on the popup
// manager's stack; when the priority popup closes, the interrupted one is shown again. Its page
// therefore goes off and on again in the middle of a single showing. The work a popup does when it
// appears (paying a reward, analytics, achievements) and when it closes (completing an upgrade,
// announcing a feature) must happen once per showing, not once per page transition: a popup page
// that is leaving while its popup waits on the stack is not closing.
//
// A popup that waits on the stack can still be dropped (it is refused when the priority popup closes
// before its page has finished leaving); its page's out-transition then ends with the popup neither
// current nor stacked, and that end counts as the close.

#include "interface/pages/cPage.h"
#include "interface/pages/cPopupManager.h"

class cPopupShowing
{
public:
    explicit cPopupShowing(cPopupManager::ePopup popup) : m_Popup(popup) {}

    // True while the popup sits on the popup manager's priority stack: it was interrupted and will
    // be offered again, so its page leaving now is not a close.
    static bool IsWaitingToReturn(cPopupManager::ePopup popup);
    // The same for the popup whose page this is; false for a page that belongs to no popup.
    static bool IsPageWaitingToReturn(cPage::ePage page);

    // The popup's page has been switched on. True when this begins a new showing (do the showing
    // work now); false when the popup is coming back from the stack to a showing already begun.
    bool BeginShow();
    // True when the popup's page leaving now is the end of the showing (not an interruption).
    bool IsClosing() const { return !IsWaitingToReturn(m_Popup); }
    // The showing is over (the popup's close work has run); the next show begins a new one.
    void EndShow() { m_bShowing = false; }
    bool IsShowing() const { return m_bShowing; }
    cPopupManager::ePopup Popup() const { return m_Popup; }

private:
    cPopupManager::ePopup m_Popup;
    bool m_bShowing = false;
};
