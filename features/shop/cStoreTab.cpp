#include "features/shop/cStoreTab.h"

#include "engine/GameObject.h"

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
