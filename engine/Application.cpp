#include "engine/Application.h"

namespace Application
{
namespace
{
struct State
{
    int frameRate = 60;
    bool quit = false;
    bool paused = false;
};

State& S()
{
    static State state;
    return state;
}
} // namespace

void SetTargetFrameRate(int frameRate)
{
    S().frameRate = frameRate;
}
int TargetFrameRate()
{
    return S().frameRate;
}
void Quit()
{
    S().quit = true;
}
bool QuitRequested()
{
    return S().quit;
}
bool IsPaused()
{
    return S().paused;
}
void SetPaused(bool paused)
{
    S().paused = paused;
}
void Reset()
{
    S() = State{};
}
} // namespace Application
