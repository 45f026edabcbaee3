// The module libcakeshop_window.so: the SDL2 window with its renderer, the SDL_mixer sound device and
// the developer overlay, behind IDesktopWindow. The program loads it only to open a window; the
// engine and the game it calls are the program's own (the module links none of them).

#ifdef CAKESHOP_DEV_OVERLAY
#include "app/DevOverlay.h"
#endif

#include "engine/DesktopWindow.h"
#include "engine/SdlWindow.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>

namespace
{
class SdlDesktopWindow final : public IDesktopWindow
{
public:
    bool Open(const std::string& title, int width, int height) override
    {
        if (!m_Window.Open(title, width, height))
        {
            return false;
        }
#ifdef CAKESHOP_DEV_OVERLAY
        m_Overlay = std::make_unique<DevOverlay>(m_Window);
#endif
        return true;
    }
    void PumpEvents() override
    {
        m_Window.PumpEvents();
    }
    bool CloseRequested() const override
    {
        return m_Window.CloseRequested();
    }
    IRenderer& Renderer() override
    {
        return m_Window.Renderer();
    }
    float TakeFrameSeconds() override
    {
        return m_Window.TakeFrameSeconds();
    }
    void WaitForFrame(int frameRate) override
    {
        m_Window.WaitForFrame(frameRate);
    }
    bool OpenAudio(int voices) override
    {
        return AudioSystem::Get().UseBackend(std::make_unique<SdlMixerBackend>(), voices);
    }

private:
    SdlWindow m_Window;
#ifdef CAKESHOP_DEV_OVERLAY
    std::unique_ptr<DevOverlay> m_Overlay; // declared after the window: it leaves the window first
#endif
};
} // namespace

extern "C" __attribute__((visibility("default"))) IDesktopWindow* cakeshop_MakeDesktopWindow()
{
    return new SdlDesktopWindow();
}

extern "C" __attribute__((visibility("default"))) int
cakeshop_ShowMessageBox(const std::string& title, const std::string& message,
                        const std::vector<DesktopWindow::sButton>& buttons, std::string& error)
{
    std::vector<SDL_MessageBoxButtonData> data;
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        SDL_MessageBoxButtonData button{};
        button.buttonid = static_cast<int>(i);
        button.text = buttons[i].m_sText.c_str();
        if (buttons[i].m_bDefault)
        {
            button.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        data.push_back(button);
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0 || chosen < 0 ||
        static_cast<std::size_t>(chosen) >= buttons.size())
    {
        error = SDL_GetError();
        return -1;
    }
    return chosen;
}
