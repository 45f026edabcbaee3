#pragma once
// The log console's page (DEBUG_CONSOLE_SCREEN). While the console is switched off (always, in this
// build) the page shows only its notice that the console is off, both lists have no rows and its
// clear and show-all buttons change nothing. A console given room fills the category list with its
// categories and the message list with the messages shown, following the console's two events.
//
// The lists and the notice are optional: what the page does not hold is skipped; the row counts are
// kept all the same.

#include "engine/Component.h"

class GameObject;
class cDebugConsoleManager;
class cScrollFixedNodePooler;

class cDebugConsoleScreen : public Component
{
public:
    cScrollFixedNodePooler* m_ConsolePooler = nullptr;
    cScrollFixedNodePooler* m_CategoryPooler = nullptr;
    GameObject* m_DisabledMessage = nullptr;

    // Finds the notice ("DisabledMessage") and binds the page's buttons ("ClearButton",
    // "ShowAllButton", "HideAllButton", "TopButton", "BottomButton").
    void FindParts(GameObject& pageObject);

    void UpdateCounts();
    void OnMessageAdded(int count);
    void SkipToTop();
    void SkipToBottom();
    void ToggleAll(bool shown);
    void ClearAll();

    int MessageRows() const { return m_iMessageRows; }
    int CategoryRows() const { return m_iCategoryRows; }

    void OnEnable() override;
    void OnDisable() override;

private:
    static cDebugConsoleManager* Console();
    void SetRows(int messages, int categories);

    cDebugConsoleManager* m_Subscribed = nullptr;
    int m_iMessageRows = 0;
    int m_iCategoryRows = 0;
};
