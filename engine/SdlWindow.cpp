/*
 * Owns an SDL window and its renderer, turns SDL events into canvas input and paces the frames.
 * Open has to return true before Renderer or PumpEvents is used, because both lead to m_Renderer.
 * PumpEvents offers an event to the overlay first, then passes pointer events to Pointer, which
 * maps them with the renderer's current fit and remembers for each finger whether its press
 * counted. TakeFrameSeconds and WaitForFrame keep separate start marks, so measuring a frame does
 * not disturb the frame cap.
 */
#include "engine/SdlWindow.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SdlRenderer.h"

#include <SDL.h>

SdlWindow::SdlWindow() = default;

SdlWindow::~SdlWindow()
{
    // Teardown runs in the reverse order of Open: the wrapper that uses the SDL renderer, then
    // that renderer, then its window, then the video subsystem.
    m_Renderer.reset();
    if (m_SdlRenderer != nullptr)
    {
        SDL_DestroyRenderer(m_SdlRenderer);
    }
    // A window that failed to open has already given the subsystem back inside Open, so a non-null
    // m_Window means one SDL_QuitSubSystem call is still owed.
    if (m_Window != nullptr)
    {
        SDL_DestroyWindow(m_Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlWindow::Open(const std::string& title, int width, int height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        Log::Warning("No display for a window: {}", SDL_GetError());
        return false;
    }
    // SDL reads this hint when a texture is created, so it is set before there is a renderer to
    // create one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Both conversions between mouse and touch are off. With them on, one press would arrive
    // twice, as finger 0 and as a touch finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    m_Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_Window == nullptr)
    {
        Log::Warning("The window could not open: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // A machine without an accelerated driver falls back to software drawing; Open gives up only
    // when both fail. The window then stays in m_Window for the destructor to release.
    m_SdlRenderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_ACCELERATED);
    if (m_SdlRenderer == nullptr)
    {
        m_SdlRenderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (m_SdlRenderer == nullptr)
    {
        Log::Warning("No renderer for the window: {}", SDL_GetError());
        return false;
    }
    m_Renderer = std::make_unique<SdlRenderer>(m_SdlRenderer);
    // Both marks start here, so the first frame is measured from the end of Open and not from
    // counter zero.
    m_iLastCounter = SDL_GetPerformanceCounter();
    m_iFrameStart = m_iLastCounter;
    return true;
}

IRenderer& SdlWindow::Renderer()
{
    return *m_Renderer;
}

void SdlWindow::SetOverlay(IWindowOverlay* overlay)
{
    m_Overlay = overlay;
    if (m_Renderer)
    {
        m_Renderer->SetOverlay(overlay);
    }
}

void SdlWindow::PumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        // A taken event skips the whole switch, SDL_QUIT included.
        if (m_Overlay != nullptr && m_Overlay->TakeEvent(event))
        {
            continue;
        }
        switch (event.type)
        {
        case SDL_QUIT:
            m_bCloseRequested = true;
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
            {
                Input::PushKey(Input::eKey::BACK);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
            {
                Pointer(MOUSE_FINGER, Input::ePhase::DOWN,
                        {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion is sent on with no button held as well; Pointer drops it while finger 0 is
            // up, so hovering queues nothing.
            Pointer(MOUSE_FINGER, Input::ePhase::MOVE,
                    {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
            {
                Pointer(MOUSE_FINGER, Input::ePhase::UP,
                        {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        {
            // Touch positions come normalised to the window; the mouse is finger 0, touches follow it.
            int w = 0, h = 0;
            SDL_GetWindowSize(m_Window, &w, &h);
            Input::ePhase phase = event.type == SDL_FINGERDOWN ? Input::ePhase::DOWN
                                  : event.type == SDL_FINGERUP ? Input::ePhase::UP
                                                               : Input::ePhase::MOVE;
            // The remainder keeps touches on fingers 1 to 8, inside m_bFingerDown and clear of the
            // mouse's 0: touch id 3 becomes finger 4, and so does id 11. Multiplying by the window
            // size gives mouse units: (0.5, 0.25) in a 600 by 900 window is (300, 225).
            Pointer(1 + static_cast<int>(event.tfinger.fingerId % (MAX_FINGERS - 1)), phase,
                    {event.tfinger.x * static_cast<float>(w), event.tfinger.y * static_cast<float>(h)});
            break;
        }
        default:
            break;
        }
    }
}

// The flag of each finger pairs the phases: MOVE and UP are queued only after a DOWN that hit the
// canvas, so the input queue gets no drag or release without its press.
void SdlWindow::Pointer(int finger, Input::ePhase phase, const Vec2& windowPoint)
{
    // SDL reports pointers in window points, untouched: the renderer sets no SDL logical size.
    CanvasFit fit = m_Renderer->CurrentFit();
    bool& down = m_bFingerDown[static_cast<std::size_t>(finger)];
    if (phase == Input::ePhase::DOWN)
    {
        // A press in the bars around the canvas reaches nothing.
        std::optional<Vec2> p = fit.WindowToReference(windowPoint);
        // A press in the bars clears the flag, so a drag that starts there stays unheard even
        // after it enters the canvas.
        down = p.has_value();
        if (down)
        {
            Input::Push(finger, phase, *p);
        }
        return;
    }
    if (!down)
    {
        return;
    }
    // A finger already down follows the pointer to the canvas edge, and always comes up.
    Input::Push(finger, phase, fit.WindowToReferenceClamped(windowPoint));
    if (phase == Input::ePhase::UP)
    {
        down = false;
    }
}

// Each call moves the mark, so a second call in the same frame returns only the time since the
// first. The division is done in double: 160,000 ticks at 10,000,000 a second give 0.016.
float SdlWindow::TakeFrameSeconds()
{
    unsigned long long now = SDL_GetPerformanceCounter();
    float seconds = static_cast<float>(static_cast<double>(now - m_iLastCounter) /
                                       static_cast<double>(SDL_GetPerformanceFrequency()));
    m_iLastCounter = now;
    return seconds;
}

void SdlWindow::WaitForFrame(int frameRate)
{
    // No cap: the mark still moves, so a cap set later counts from the latest frame.
    if (frameRate <= 0)
    {
        m_iFrameStart = SDL_GetPerformanceCounter();
        return;
    }
    double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    double target = 1.0 / frameRate;
    double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - m_iFrameStart) / frequency;
    if (elapsed < target)
    {
        // The wait is cut to whole milliseconds: at 60 frames a second with 5 ms used, 11.67 ms
        // remain and the delay is 11.
        SDL_Delay(static_cast<Uint32>((target - elapsed) * 1000.0));
    }
    // The next frame counts from the end of the sleep, so time lost to a slow frame is not made up
    // by shortening later ones.
    m_iFrameStart = SDL_GetPerformanceCounter();
}
