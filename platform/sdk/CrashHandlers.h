#pragma once
// The crash reporter's two handlers: one for exceptions that end the program (the terminate
// handler) and one on the engine log, which reports error lines as logged exceptions. Install adds
// them once however often it is called (every consent announcement that starts crash reporting
// calls it); Uninstall takes them away again (end of run, tests).

namespace CrashHandlers
{
void Install();
void Uninstall();
bool IsInstalled();
// How many times the handlers were actually added this run (at most once while installed).
int InstallCount();
} // namespace CrashHandlers
