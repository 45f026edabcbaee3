#pragma once
// The user history's page (DEBUG_USER_HISTORY_SCREEN): a list of the history lines shown and a list
// of the categories, sized to the history manager's counts when the page shows and on each of the
// manager's events. Its buttons show or hide every category and switch the time stamps; with the
// history empty (always, in this build) nothing visible changes.
//
// The lists are optional: what the page does not hold is skipped; the row counts are kept.

#include "engine/Component.h"

class GameObject;
class cScrollFixedNodePooler;
class cUserHistoryManager;

class cUserHistoryScreen : public Component
{
public:
    cScrollFixedNodePooler* m_HistoryPooler = nullptr;
    cScrollFixedNodePooler* m_CategoryPooler = nullptr;

    // Binds the page's buttons ("ShowAllButton", "HideAllButton", "TimeStampsButton").
    void FindParts(GameObject& pageObject);

    void UpdateHistoryCount();
    void ToggleAllOn();
    void ToggleAllOff();
    void ToggleTimeStamps();

    int HistoryRows() const { return m_iHistoryRows; }
    int CategoryRows() const { return m_iCategoryRows; }

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    cUserHistoryManager* m_Subscribed = nullptr;
    int m_iHistoryRows = 0;
    int m_iCategoryRows = 0;
};
