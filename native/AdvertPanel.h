#pragma once
// How the simulated advert library shows its adverts in the window: while an advert covers the game,
// a full-screen panel over everything with the advert's kind and location, a countdown of its time
// left and a close button. A touch that goes down on the close button closes the advert at once (a
// rewarded video then counts as closed early). The panel reads the library's state; it knows nothing
// of the game. Headless, nothing is drawn, and the close button still answers a touch.

#include "engine/Math.h"
#include "engine/Render.h"

#include <array>

class AdLibrary;

class AdvertPanel
{
public:
    // Where the close button sits, in reference pixels.
    static constexpr Rect CLOSE_BUTTON{880.0f, 120.0f, 140.0f, 140.0f};

    explicit AdvertPanel(AdLibrary& library);
    ~AdvertPanel();
    AdvertPanel(const AdvertPanel&) = delete;
    AdvertPanel& operator=(const AdvertPanel&) = delete;

    // At each frame start: reads the library's state and answers a touch on the close button.
    void OnFrameStart();

private:
    static void Draw(void* owner, IRenderer& renderer);

    AdLibrary& m_Library;
    // The library's advert on screen, read at each frame start: its title (null when none shows), its
    // location and seconds left. Kept in fixed buffers, so an advert on screen costs no allocation.
    const char* m_pTitle = nullptr;
    std::array<char, 128> m_Location{};
    double m_fEndsIn = 0.0;
};
