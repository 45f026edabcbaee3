#pragma once
// The running application as the game sees it: the frame rate it asks for, its wish to quit,
// whether it is in the background, and the failures the run ends with.

#include <string>
#include <vector>

namespace Application
{
// Frames a second the game asks for (the window waits between frames; headless runs ignore it).
void SetTargetFrameRate(int frameRate);
int TargetFrameRate();

// Asks the host to end the run after this frame (the game's own quit, e.g. the back key).
void Quit();
bool QuitRequested();

bool IsPaused();
void SetPaused(bool paused);

// Records a failure the player was told of and that the run must end with (a saved game that
// cannot be read, a save that failed as the game closed): the host exits non-zero when any was
// reported. Reset keeps them (a restart is the same run); ClearFailures forgets them.
void ReportFailure(std::string message);
const std::vector<std::string>& Failures();
void ClearFailures();

// Back to the start (tests, restart); the failures stay.
void Reset();
} // namespace Application
