#pragma once
// The running application as the game sees it: the frame rate it asks for, its wish to quit, and
// whether it is in the background.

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

// Back to the start (tests, restart).
void Reset();
} // namespace Application
