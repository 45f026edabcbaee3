#pragma once
// The desktop window: an SDL2 window in portrait that draws the reference canvas scaled to fit,
// turns the mouse into the first finger (and touch screens into fingers), and Escape or the
// window's close button into the back key and quit.

#include "engine/Input.h"
#include "engine/Render.h"

#include <array>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

class SdlRenderer;

// A layer drawn over the canvas just before each frame is shown (the developer overlays), on the
// whole window. It sees every window event first; an event it takes does not reach the game.
class IWindowOverlay
{
public:
    virtual ~IWindowOverlay() = default;
    virtual bool TakeEvent(const SDL_Event& event) = 0;
    virtual void Draw() = 0;
};

class SdlWindow
{
public:
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window; false (with a log line) when no display can be had.
    bool Open(const std::string& title, int width, int height);
    // Handles pending window events; touches and keys go to the engine's input queue.
    void PumpEvents();
    bool CloseRequested() const { return m_bCloseRequested; }
    IRenderer& Renderer();
    // Seconds since the last call (real time).
    float TakeFrameSeconds();
    // Sleeps so that frames come at most frameRate times a second.
    void WaitForFrame(int frameRate);
    // The overlay layer (null for none); it must outlive its use by the window.
    void SetOverlay(IWindowOverlay* overlay);
    SDL_Window* NativeWindow() const { return m_Window; }
    SDL_Renderer* NativeRenderer() const { return m_SdlRenderer; }

private:
    static constexpr int MOUSE_FINGER = 0;
    static constexpr int MAX_FINGERS = 9;

    // Maps one pointer event from window points onto the canvas and queues it.
    void Pointer(int finger, Input::ePhase phase, const Vec2& windowPoint);

    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_SdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> m_Renderer;
    IWindowOverlay* m_Overlay = nullptr;
    bool m_bCloseRequested = false;
    std::array<bool, MAX_FINGERS> m_bFingerDown{};
    unsigned long long m_iLastCounter = 0;
    unsigned long long m_iFrameStart = 0;
};
