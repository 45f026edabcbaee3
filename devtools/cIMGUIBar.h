#pragma once
// The developer toolbar across the top 6 % of the screen (cIMGUIBar) and its debug windows
// (cWindowBase; the frame-rate graph window cFPS_Window). The bar keeps the modes and windows; the
// window's immediate-mode layer draws them and reports the toolbar's selection and the dragged
// rectangles back, so the same rules hold headless.

#include "devtools/cGraphWidget.h"
#include "engine/Component.h"

#include <array>
#include <string>

class cIMGUIBar;

class cWindowBase : public Component
{
public:
    enum class eModes
    {
        Hide = 0,
        FPS_Graph = 1,
    };
    static constexpr int MODE_COUNT = 2;
    static const char* ModeName(eModes mode);

    eModes m_eWindowType = eModes::Hide;
    cIMGUIBar* m_Parent = nullptr;
    Vec2 m_vScrollPos;
    GraphRect m_vWindowRect; // a width of 0: not placed yet
    bool m_bVisible = false;
    bool m_bClamped = true;
    bool m_bDarken = true;

    virtual void OnDraw() {}
    virtual GraphRect GetWindowInitialRect(Vec2 /*screen*/) const { return {10.0f, 30.0f, 250.0f, 100.0f}; }
    virtual std::string GetWindowName() const { return "Default"; }
    virtual void ShowWindow() { m_bVisible = true; }
    void HideWindow() { m_bVisible = false; }
    void SetParent(cIMGUIBar* bar) { m_Parent = bar; }

    // Places a window never placed (or reset on enabling) at its initial rectangle.
    void PlaceIfUnplaced(Vec2 screen);
    // Takes the rectangle the layout returned (moved by dragging), kept below the bar when clamped.
    void TakeRect(const GraphRect& rect, Vec2 screen);

    void OnEnable() override { m_vWindowRect.width = 0.0f; }
};

class cFPS_Window : public cWindowBase
{
public:
    cFPSWidget m_Widget;

    cFPS_Window() { m_eWindowType = eModes::FPS_Graph; }
    GraphRect GetWindowInitialRect(Vec2 screen) const override
    {
        return {10.0f, 30.0f, screen.x * 0.4f, screen.y * 0.6f};
    }
    std::string GetWindowName() const override { return "FPS_Graph"; }
    void Update() override;

    // The two labels under the graph.
    std::string AverageLabel() const;
    std::string LowestLabel() const;
    // The four buttons: captions, and what a press does.
    std::string AverageButton() const { return m_Widget.m_bDrawAverage ? "Hide Avg" : "Show Avg"; }
    std::string ColourButton() const { return m_Widget.m_bColourLines ? "Red lines" : "ColourLines"; }
    void ToggleAverage() { m_Widget.m_bDrawAverage = !m_Widget.m_bDrawAverage; }
    void ToggleColour() { m_Widget.m_bColourLines = !m_Widget.m_bColourLines; }
    void ResetLowest() { m_Widget.ResetLowest(); }
    void ResetAll();
};

class cIMGUIBar : public Component
{
public:
    using eModes = cWindowBase::eModes;

    eModes m_eCurrentMode = eModes::Hide;
    Vec2 vSize;
    std::array<cWindowBase*, cWindowBase::MODE_COUNT> m_Windows{};
    bool m_bSlotsMade = false;
    bool m_bHideBar = false;
    Vec2 m_vScreen{1080.0f, 1920.0f}; // the screen the layer draws on

    void Awake() override;
    void OnEnable() override;

    // old is -1 for none.
    void ChangeWindow(int oldMode, eModes newMode);
    void OpenMenuBar();
    void HideMenuBar() { m_bHideBar = true; }
    // The toolbar's selection (choosing "Hide" hides the bar).
    void SelectMode(eModes mode);
    // The window the current mode shows, or null.
    cWindowBase* CurrentWindow() const;
    bool Shown() const { return !m_bHideBar; }
    // Sizes the bar for a screen.
    void SetScreen(Vec2 screen);
};
