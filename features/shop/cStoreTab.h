#pragma once
// One tab of a tabbed page (the gem store; the shop and the missions page use the same idea): a
// look for each state, of which only the current one is shown, and the tab's content, shown only
// while the tab is selected. Every part is optional; a missing one is simply not switched.

#include "engine/Component.h"

#include <cstdint>
#include <string_view>

class ScrollRect;

class cStoreTab : public Component
{
public:
    // The tab on that object, its looks ("Selected", "Unselected", "Disabled") and its list
    // ("Content") found among its children; the component is added when the object has none. None,
    // with a warning naming the page and the tab, without the object.
    static cStoreTab* SetUp(GameObject* object, std::string_view page, std::string_view name);

    enum class eTabState : std::int32_t
    {
        SELECTED = 0,
        UNSELECTED = 1,
        DISABLED = 2,
    };

    GameObject* m_SelectedHolder = nullptr;
    GameObject* m_UnselectedHolder = nullptr;
    GameObject* m_DisabledHolder = nullptr;
    GameObject* m_Scrollview = nullptr; // the tab's content

    ScrollRect* m_ScrollRect = nullptr; // the list below the content (found when missing)

    // Stores the state and shows the matching look (and the content only when selected).
    void SetSelectedState(eTabState state);
    eTabState GetState() const { return m_State; }
    // The list scrolls vertically only when it holds more than two cards.
    void SetScrollInteractive(int count);

private:
    void FindScrollRect();

    eTabState m_State = eTabState::UNSELECTED;
};
