/*
 * Holds the run's settings and requests in one State object, and its failure messages in a
 * separate list, both reached through functions that create them on first use.
 */
#include "engine/Application.h"

#include <utility>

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

std::vector<std::string>& FailureList()
{
    static std::vector<std::string> failures;
    return failures;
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
void ReportFailure(std::string message)
{
    FailureList().push_back(std::move(message));
}
const std::vector<std::string>& Failures()
{
    return FailureList();
}
void ClearFailures()
{
    FailureList().clear();
}
void Reset()
{
    // A fresh State restores every default at once: 60 frames, no quit, not paused.
    S() = State{};
}
} // namespace Application
