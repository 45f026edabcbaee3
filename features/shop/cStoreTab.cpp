/*
 * Switches a tab between its three looks and finds the list inside its content. SetUp prepares the
 * component and its parts but applies no look, so nothing is switched until SetSelectedState runs.
 * The scroll list is looked up when SetScrollInteractive first needs it, then kept.
 */
#include "features/shop/cStoreTab.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/ScrollRect.h"

#include <vector>

namespace
{
void Show(GameObject* object, bool shown)
{
    if (object != nullptr)
    {
        object->SetActive(shown);
    }
}
} // namespace

void cStoreTab::SetSelectedState(eTabState state)
{
    m_State = state;
    Show(m_SelectedHolder, state == eTabState::SELECTED);
    Show(m_UnselectedHolder, state == eTabState::UNSELECTED);
    Show(m_DisabledHolder, state == eTabState::DISABLED);
    Show(m_Scrollview, state == eTabState::SELECTED);
}

void cStoreTab::FindScrollRect()
{
    // A list that is already set is kept; a search that found none is repeated on the next call.
    if (m_ScrollRect != nullptr || m_Scrollview == nullptr)
    {
        return;
    }
    std::vector<ScrollRect*> lists;
    m_Scrollview->GetComponentsInChildren<ScrollRect>(lists, true);
    m_ScrollRect = lists.empty() ? nullptr : lists.front();
}

void cStoreTab::SetScrollInteractive(int count)
{
    FindScrollRect();
    if (m_ScrollRect != nullptr)
    {
        // Two cards keep the list still, three let it move.
        m_ScrollRect->m_bVertical = count > 2;
    }
}

cStoreTab* cStoreTab::SetUp(GameObject* object, std::string_view page, std::string_view name)
{
    if (object == nullptr)
    {
        Log::Warning("{} page has no tab {}", page, name);
        return nullptr;
    }
    cStoreTab* tab = object->GetComponent<cStoreTab>();
    if (tab == nullptr)
    {
        tab = object->AddComponent<cStoreTab>();
    }
    // A reused component has its four parts looked up afresh too.
    tab->m_SelectedHolder = object->FindChild("Selected");
    tab->m_UnselectedHolder = object->FindChild("Unselected");
    tab->m_DisabledHolder = object->FindChild("Disabled");
    tab->m_Scrollview = object->FindChild("Content");
    return tab;
}
