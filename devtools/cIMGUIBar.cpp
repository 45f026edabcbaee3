/*
 * Decides which debug window shows under a developer toolbar, where windows may lie, and what the
 * frame-rate window reports. Awake sorts the child windows into one slot per mode; ChangeWindow
 * then hides and shows through those slots and does nothing until they are made. Callers set the
 * current mode before ChangeWindow, because it reads that member to decide whether the bar hides.
 */
#include "devtools/cIMGUIBar.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

const char* cWindowBase::ModeName(eModes mode)
{
    return mode == eModes::FPS_Graph ? "FPS_Graph" : "Hide";
}

void cWindowBase::PlaceIfUnplaced(Vec2 screen)
{
    // Enabling a window sets its width back to 0, so it returns to its initial place here.
    if (m_vWindowRect.width == 0.0f)
    {
        m_vWindowRect = GetWindowInitialRect(screen);
    }
}

void cWindowBase::TakeRect(const GraphRect& rect, Vec2 screen)
{
    m_vWindowRect = rect;
    if (!m_bClamped)
    {
        return;
    }
    // std::max after std::min: a window larger than the screen keeps its top-left margin.
    const float barBottom = screen.y * 0.06f + 10.0f;
    // On a 1080 by 1920 screen, a 432 by 1152 window keeps x between 10 and 638, and y between
    // 125.2 (115.2 of bar plus 10) and 758. Only the position changes, not the size.
    m_vWindowRect.x = std::max(std::min(m_vWindowRect.x, screen.x - rect.width - 10.0f), 10.0f);
    m_vWindowRect.y = std::max(std::min(m_vWindowRect.y, screen.y - rect.height - 10.0f), barBottom);
}

void cFPS_Window::Update()
{
    // A hidden window takes no samples, so its graph and average stand still until it is shown.
    if (m_bVisible)
    {
        m_Widget.Update(m_vWindowRect);
        m_Widget.UpdateAverage();
    }
}

std::string cFPS_Window::AverageLabel() const
{
    return fmt::format("Curent Avg: {:.2f}", m_Widget.m_fAverage);
}

std::string cFPS_Window::LowestLabel() const
{
    return fmt::format("Lowest Ever: {:.2f}", m_Widget.m_fLowest);
}

void cFPS_Window::ResetAll()
{
    m_Widget.ResetLowest();
    m_Widget.ClearGraph();
    // Has to follow the clearing: with no samples left, the average becomes 0 instead of keeping
    // its old value.
    m_Widget.UpdateAverage();
}

void cIMGUIBar::Awake()
{
    m_Windows.fill(nullptr);
    m_bSlotsMade = true;
    std::vector<cWindowBase*> windows;
    GetGameObject()->GetComponentsInChildren<cWindowBase>(windows, true);
    for (cWindowBase* window : windows)
    {
        // Done before the checks, so windows refused a slot below still know their bar.
        window->SetParent(this);
        const eModes mode = window->m_eWindowType;
        if (mode == eModes::Hide)
        {
            Log::Error(fmt::format("Debug window with, Type = {}", cWindowBase::ModeName(mode)));
            continue;
        }
        cWindowBase*& slot = m_Windows[static_cast<std::size_t>(mode)];
        // The first window found for a mode keeps the slot.
        if (slot != nullptr)
        {
            Log::Error(fmt::format("Duplicate objects with same menu type detected, Type = {}",
                                   cWindowBase::ModeName(mode)));
            continue;
        }
        slot = window;
    }
    ChangeWindow(-1, m_eCurrentMode);
}

void cIMGUIBar::OnEnable()
{
    m_eCurrentMode = eModes::Hide;
    ChangeWindow(-1, eModes::Hide);
    m_bHideBar = true; // enabling with the Hide mode hides the bar, whatever the slots
}

void cIMGUIBar::ChangeWindow(int oldMode, eModes newMode)
{
    // The old mode -1 equals no mode, so passing it forces the new window to be shown.
    if (oldMode == static_cast<int>(newMode) || !m_bSlotsMade)
    {
        return;
    }
    if (oldMode >= 0 && oldMode < cWindowBase::MODE_COUNT &&
        m_Windows[static_cast<std::size_t>(oldMode)] != nullptr)
    {
        m_Windows[static_cast<std::size_t>(oldMode)]->HideWindow();
    }
    if (cWindowBase* window = m_Windows[static_cast<std::size_t>(newMode)])
    {
        window->ShowWindow();
    }
    if (m_eCurrentMode == eModes::Hide)
    {
        m_bHideBar = true;
    }
}

void cIMGUIBar::OpenMenuBar()
{
    if (!m_bHideBar)
    {
        return;
    }
    m_bHideBar = false;
    m_eCurrentMode = eModes::FPS_Graph;
    // HideMenuBar leaves the mode as it was, so the old mode may already be FPS_Graph; passing it
    // would make ChangeWindow return early.
    ChangeWindow(-1, eModes::FPS_Graph);
}

void cIMGUIBar::SelectMode(eModes mode)
{
    const eModes previous = m_eCurrentMode;
    m_eCurrentMode = mode;
    ChangeWindow(static_cast<int>(previous), mode);
}

cWindowBase* cIMGUIBar::CurrentWindow() const
{
    // Null in Hide mode, since Awake puts no window in that slot.
    return m_Windows[static_cast<std::size_t>(m_eCurrentMode)];
}

void cIMGUIBar::SetScreen(Vec2 screen)
{
    m_vScreen = screen;
    vSize = Vec2{screen.x, screen.y * 0.06f};
}
