#pragma once
// The developer overlay in the window: while the frame-rate overlay page shows, its toolbar and
// debug windows (cIMGUIBar) are drawn with Dear ImGui over the whole window. Headless runs have no
// overlay; the bar and its windows keep their rules there without drawing.

#include "devtools/cGraphWidget.h"
#include "engine/SdlWindow.h"

class cIMGUIBar;
class cWindowBase;
class cFPS_Window;

class DevOverlay : public IWindowOverlay
{
public:
    explicit DevOverlay(SdlWindow& window);
    ~DevOverlay() override;
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    bool TakeEvent(const SDL_Event& event) override;
    void Draw() override;

private:
    static cIMGUIBar* ShownBar();
    void DrawBar(cIMGUIBar& bar);
    void DrawBase(cWindowBase& window, cIMGUIBar& bar);
    void DrawFPSWindow(cFPS_Window& window);

    SdlWindow& m_Window;
    GraphRect m_LastRect; // where ImGui drew the window last
    bool m_bReady = false;
    bool m_bDrawnLastFrame = false;
};
