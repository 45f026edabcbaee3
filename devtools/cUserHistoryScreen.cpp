/*
 * Keeps two pooled lists sized to the history manager's counts and turns three button presses into
 * calls on that manager. Start subscribes to the manager's two events and OnDestroy leaves them;
 * both events, Start and OnEnable end in UpdateHistoryCount, which refreshes the kept counts and
 * then the poolers that are set. The manager is looked up afresh at each use, so a missing one
 * makes the buttons do nothing and the counts zero.
 */
#include "devtools/cUserHistoryScreen.h"

#include "core/Main.h"
#include "devtools/cUserHistoryManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "interface/lists/cScrollFixedNodePooler.h"
#include "interface/screens/ScreenParts.h"

#include <functional>

namespace
{
// A page without the named button is passed over, so a partial layout still binds the rest.
void Bind(GameObject& pageObject, const char* name, std::function<void()> action)
{
    if (Button* button = ScreenParts::Find<Button>(pageObject, name))
    {
        button->m_OnClick.AddListener(std::move(action));
    }
}
} // namespace

void cUserHistoryScreen::FindParts(GameObject& pageObject)
{
    Bind(pageObject, "ShowAllButton", [this] { ToggleAllOn(); });
    Bind(pageObject, "HideAllButton", [this] { ToggleAllOff(); });
    Bind(pageObject, "TimeStampsButton", [this] { ToggleTimeStamps(); });
}

void cUserHistoryScreen::Start()
{
    // Kept while the page lives, shown or not: the counts are right whenever it shows again.
    if (cUserHistoryManager* history = Main::UserHistoryManager)
    {
        // The page's own pointer is the key by which OnDestroy removes both handlers.
        history->m_Event_OnMessageAdded.Add(this, &cUserHistoryScreen::UpdateHistoryCount);
        history->m_Event_OnDisplayListRebuilt.Add(this, &cUserHistoryScreen::UpdateHistoryCount);
        m_Subscribed = history;
    }
    UpdateHistoryCount();
}

void cUserHistoryScreen::OnDestroy()
{
    // Only while that manager is still the live one: a page that outlives it has nothing to leave.
    if (m_Subscribed != nullptr && m_Subscribed == Main::UserHistoryManager)
    {
        m_Subscribed->m_Event_OnMessageAdded.RemoveAll(this);
        m_Subscribed->m_Event_OnDisplayListRebuilt.RemoveAll(this);
    }
    m_Subscribed = nullptr;
}

void cUserHistoryScreen::OnEnable()
{
    UpdateHistoryCount();
}

void cUserHistoryScreen::UpdateHistoryCount()
{
    const cUserHistoryManager* history = Main::UserHistoryManager;
    // Without a manager both counts fall to zero, so the poolers are given zero and not left at an
    // older total.
    m_iHistoryRows = history != nullptr ? history->GetHistoryCount() : 0;
    m_iCategoryRows = history != nullptr ? history->GetCategoryCount() : 0;
    if (m_HistoryPooler != nullptr)
    {
        m_HistoryPooler->SetNodeMaxTotal(m_iHistoryRows);
    }
    if (m_CategoryPooler != nullptr)
    {
        m_CategoryPooler->SetNodeMaxTotal(m_iCategoryRows);
    }
}

void cUserHistoryScreen::ToggleAllOn()
{
    if (cUserHistoryManager* history = Main::UserHistoryManager)
    {
        history->SetAllCategoriedEnabled(true);
    }
}

void cUserHistoryScreen::ToggleAllOff()
{
    if (cUserHistoryManager* history = Main::UserHistoryManager)
    {
        history->SetAllCategoriedEnabled(false);
    }
}

void cUserHistoryScreen::ToggleTimeStamps()
{
    if (cUserHistoryManager* history = Main::UserHistoryManager)
    {
        // The flag is flipped before the rebuild, so the rebuild runs with the new setting.
        history->m_bShowTimeStamps = !history->m_bShowTimeStamps;
        history->RebuildDisplayList();
    }
}
