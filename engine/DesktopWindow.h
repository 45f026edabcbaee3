#pragma once
// The desktop window as the program sees it. The window, its renderer and the sound device are SDL2's,
// built with the developer overlays into the module libcakeshop_window.so, which only a run that opens
// a window loads: a headless run never maps SDL and its display, image, font and sound libraries.

#include "engine/Render.h"

#include <memory>
#include <string>
#include <vector>

class IDesktopWindow
{
public:
    virtual ~IDesktopWindow() = default;

    // Opens the window; false (with a log line) when no display can be had.
    virtual bool Open(const std::string& title, int width, int height) = 0;
    // Handles pending window events; touches and keys go to the engine's input queue.
    virtual void PumpEvents() = 0;
    virtual bool CloseRequested() const = 0;
    virtual IRenderer& Renderer() = 0;
    // Seconds since the last call (real time).
    virtual float TakeFrameSeconds() = 0;
    // Sleeps so that frames come at most frameRate times a second.
    virtual void WaitForFrame(int frameRate) = 0;
    // Gives the audio system the sound device; false (and silence) when there is none.
    virtual bool OpenAudio(int voices) = 0;
};

namespace DesktopWindow
{
constexpr const char* MODULE = "cakeshop_window";

// One button of a message box.
struct sButton
{
    std::string m_sText;
    bool m_bDefault = false; // the one the return key presses
};

// A new window, not yet open; null (with a log line) when the module cannot be loaded.
std::unique_ptr<IDesktopWindow> Make();
// Shows a message box over the desktop and waits for a button; the index of the button pressed, or -1
// with the reason in error.
int ShowMessageBox(const std::string& title, const std::string& message, const std::vector<sButton>& buttons,
                   std::string& error);

// The module's entry points.
using MakeFunction = IDesktopWindow*();
using MessageBoxFunction = int(const std::string& title, const std::string& message,
                               const std::vector<sButton>& buttons, std::string& error);
constexpr const char* MAKE_ENTRY = "cakeshop_MakeDesktopWindow";
constexpr const char* MESSAGE_BOX_ENTRY = "cakeshop_ShowMessageBox";
} // namespace DesktopWindow
