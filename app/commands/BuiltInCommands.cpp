/*
 * Implements the general script commands: running frames, moving the clock, sending touches and
 * keys, pausing, restarting and writing out the state. The functions share one pattern: they check
 * the argument count, then the values, return an error text for a wrong one, and change the game
 * only when run is true. Touches and keys are followed by frames so that the game handles them,
 * while clock, pause, resume and focus run no frame themselves, so a script adds frames or wait
 * after them. RegisterBuiltInCommands enters them in ScriptRunner's table together with the other
 * command groups.
 */
#include "app/GameSession.h"
#include "app/HeadlessDump.h"
#include "app/ScriptRunner.h"
#include "app/commands/ScriptArgs.h"
#include "app/play/Touches.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "native/NativeServices.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace
{
using Args = std::vector<std::string>;
using Context = ScriptRunner::Context;

// Shared by frames and wait. At 60 frames a second it allows about 166,667 seconds, and it keeps
// the frame count in wait well inside a long long.
constexpr double MAX_FRAMES = 10'000'000;

std::string Frames(Context& c, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 1, 1, "frames N"); !e.empty())
    {
        return e;
    }
    long long n = 0;
    if (!ScriptArgs::WholeNumber(a[0], n) || n < 0 || n > MAX_FRAMES)
    {
        return "frames needs a whole number of frames, not '" + a[0] + "'";
    }
    // With run false the condition fails at once, so the checking pass runs no frame.
    for (long long i = 0; run && i < n; ++i)
    {
        c.m_RunFrame();
    }
    return {};
}

std::string Wait(Context& c, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 1, 1, "wait SECONDS"); !e.empty())
    {
        return e;
    }
    double seconds = 0;
    if (!ScriptArgs::Number(a[0], seconds) || seconds < 0 || seconds / c.m_fDeltaTime > MAX_FRAMES)
    {
        return "wait needs seconds, not '" + a[0] + "'";
    }
    // Rounds up so that the frames cover the time asked for: 0.6 seconds at a step of 0.25 is 2.4,
    // so 3 frames run. The small subtraction keeps a rounding error from adding a frame, as
    // 60.0000004 would otherwise give 61. Zero seconds gives no frames.
    long long n = static_cast<long long>(std::ceil(seconds / c.m_fDeltaTime - 1e-6));
    for (long long i = 0; run && i < n; ++i)
    {
        c.m_RunFrame();
    }
    return {};
}

std::string ClockCommand(Context&, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 1, 1, "clock +SECONDS | clock ISO-TIME"); !e.empty())
    {
        return e;
    }
    // The sign picks the form: "+90" and "-90" move the clock from where it is, anything else is
    // read as a moment to set. front() needs a non-empty word, which Split guarantees.
    if (a[0].front() == '+' || a[0].front() == '-')
    {
        double seconds = 0;
        if (!ScriptArgs::Number(a[0], seconds))
        {
            return "clock needs +SECONDS, not '" + a[0] + "'";
        }
        // A phone's clock moves by years at most; a step past this leaves the calendar.
        constexpr double MAX_CLOCK_STEP = 1000.0 * 365.25 * 86400.0;
        // fabs applies the limit to steps back as well as forward.
        if (std::fabs(seconds) > MAX_CLOCK_STEP)
        {
            return "clock moves by at most 1000 years (" +
                   std::to_string(static_cast<long long>(MAX_CLOCK_STEP)) + " seconds), not '" + a[0] + "'";
        }
        if (run)
        {
            Clock::Advance(seconds);
        }
        return {};
    }
    DateTime moment;
    if (!DateTime::TryParseIso(a[0], moment))
    {
        return "clock needs +SECONDS or an ISO time like 2026-01-01T12:00:00, not '" + a[0] + "'";
    }
    if (run)
    {
        Clock::Set(moment.ToUnixSeconds());
    }
    return {};
}

// Reads the pair at positions at and at + 1 without a bounds check, so callers check the argument
// count first. On failure out keeps its old value.
bool Point(const Args& a, std::size_t at, Vec2& out)
{
    double x = 0, y = 0;
    if (!ScriptArgs::Number(a[at], x) || !ScriptArgs::Number(a[at + 1], y))
    {
        return false;
    }
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

std::string Touch(Context& c, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 3, 3, "touch down|move|up X Y"); !e.empty())
    {
        return e;
    }
    // Has no starting value: each branch below either sets it or returns.
    Input::ePhase phase;
    if (a[0] == "down")
    {
        phase = Input::ePhase::DOWN;
    }
    else if (a[0] == "move")
    {
        phase = Input::ePhase::MOVE;
    }
    else if (a[0] == "up")
    {
        phase = Input::ePhase::UP;
    }
    else
    {
        return "touch needs down, move or up, not '" + a[0] + "'";
    }
    Vec2 p;
    if (!Point(a, 1, p))
    {
        return "touch needs X Y in reference pixels";
    }
    if (run)
    {
        // Always finger 0, with one frame for each event. A gesture spelt out as touch down, touch
        // move and touch up therefore spreads over separate frames, and other commands can stand
        // between its lines.
        Input::Push(0, phase, p);
        c.m_RunFrame();
    }
    return {};
}

std::string Tap(Context& c, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 2, 2, "tap X Y"); !e.empty())
    {
        return e;
    }
    Vec2 p;
    if (!Point(a, 0, p))
    {
        return "tap needs X Y in reference pixels";
    }
    if (run)
    {
        // Tap receives the frame function because the press and the lift need frames of their own.
        Touches::Tap(c.m_RunFrame, p);
    }
    return {};
}

std::string Drag(Context& c, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 4, 5, "drag X1 Y1 X2 Y2 [STEPS]"); !e.empty())
    {
        return e;
    }
    Vec2 from, to;
    // The points start at arguments 0 and 2: "drag 10 20 30 40" goes from (10, 20) to (30, 40).
    if (!Point(a, 0, from) || !Point(a, 2, to))
    {
        return "drag needs X1 Y1 X2 Y2 in reference pixels";
    }
    long long steps = 10;
    // The size test comes first, so a[4] is read only when it was given; otherwise the 10 steps
    // stand.
    if (a.size() == 5 && (!ScriptArgs::WholeNumber(a[4], steps) || steps < 1 || steps > 10000))
    {
        return "drag needs a whole number of steps, not '" + a[4] + "'";
    }
    if (run)
    {
        Touches::Drag(c.m_RunFrame, from, to, static_cast<int>(steps));
    }
    return {};
}

std::string Key(Context& c, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 1, 1, "key back"); !e.empty())
    {
        return e;
    }
    if (a[0] != "back")
    {
        return "key knows only back, not '" + a[0] + "'";
    }
    if (run)
    {
        Input::PushKey(Input::eKey::BACK);
        c.m_RunFrame();
    }
    return {};
}

// Serves both pause and resume. A table entry has no place for the extra flag, so the lambdas in
// RegisterBuiltInCommands supply it.
std::string PauseCommand(bool paused, Context&, const Args& a, bool run)
{
    if (!a.empty())
    {
        return paused ? "usage: pause" : "usage: resume";
    }
    if (run)
    {
        World::Get().Pause(paused);
    }
    return {};
}

std::string Focus(Context&, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 1, 1, "focus on|off"); !e.empty())
    {
        return e;
    }
    if (a[0] != "on" && a[0] != "off")
    {
        return "focus needs on or off, not '" + a[0] + "'";
    }
    if (run)
    {
        World::Get().Focus(a[0] == "on");
    }
    return {};
}

std::string Quit(Context& c, const Args& a, bool run)
{
    if (!a.empty())
    {
        return "usage: quit";
    }
    if (run)
    {
        c.m_Session.Stop();
        // Read by RunFile and RunStream after the command returns. It must stay inside the run
        // branch: set during the checking pass, it would make RunFile stop after its first
        // command.
        c.m_bQuit = true;
    }
    return {};
}

std::string Restart(Context& c, const Args& a, bool run)
{
    if (!a.empty())
    {
        return "usage: restart";
    }
    if (run)
    {
        // The same session is stopped and started again, and the quit flag is left alone, so the
        // script carries on with its next line in the restarted game. A failed start ends the
        // script with an error.
        c.m_Session.Stop();
        if (!c.m_Session.Start())
        {
            return "the game did not start again";
        }
    }
    return {};
}

std::string AlertAnswer(Context&, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 1, 1, "alert-answer 0|1"); !e.empty())
    {
        return e;
    }
    if (a[0] != "0" && a[0] != "1")
    {
        return "alert-answer needs 0 or 1, not '" + a[0] + "'";
    }
    if (run)
    {
        NativeServices::SetNextAlertAnswer(a[0] == "1" ? 1 : 0);
    }
    return {};
}

std::string Screenshot(Context&, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 1, 1, "screenshot FILE.png"); !e.empty())
    {
        return e;
    }
    // The order of the test matters: the checking pass must not take a picture. A headless script
    // with this command therefore passes the check and fails only when it reaches the line.
    if (run && !Render::Current().Screenshot(a[0]))
    {
        return "screenshot needs the window (nothing is drawn headless)";
    }
    return {};
}

std::string Dump(Context&, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 0, 1, "dump [FILE]"); !e.empty())
    {
        return e;
    }
    if (!a.empty())
    {
        // The dump goes into a folder that exists; a misspelt path makes no folders.
        const std::filesystem::path folder = std::filesystem::path(a[0]).parent_path();
        std::error_code error;
        // Checked in both passes, so for a script file the folder must exist before the first line
        // runs. A bare name such as "out.json" has an empty parent path, which means the working
        // directory and is let through.
        if (!folder.empty() && !std::filesystem::is_directory(folder, error))
        {
            return "dump needs an existing folder for '" + a[0] + "'";
        }
    }
    if (!run)
    {
        return {};
    }
    // Built only in the acting pass, so it shows the game as the preceding lines left it.
    std::string text = HeadlessDump::Build().dump();
    if (a.empty())
    {
        std::cout << text << std::endl; // flushed at once: a driving program reads it now
        return {};
    }
    // The line end is added so that the file matches what is printed without a file name.
    if (!Files::WriteAtomic(a[0], text + "\n"))
    {
        return "dump could not write '" + a[0] + "'";
    }
    return {};
}
} // namespace

// Each command group is defined elsewhere and needs both a declaration here and a call below;
// without the call its commands stay unknown to scripts.
void RegisterExpectCommand();
void RegisterSaveDataCommands();
void RegisterInterfaceCommands();
void RegisterPickupCommands();
void RegisterCameraCommands();
void RegisterFloorCommands();
void RegisterPlayCommands();
void RegisterBoardCommands();
void RegisterLocateCommand();
void RegisterMissionCommands();
void RegisterAdvertCommands();
void RegisterPlatformCommands();
void RegisterSocialCommands();
void RegisterChefCommands();

void RegisterBuiltInCommands()
{
    // The groups come first. As a repeated name replaces the earlier entry, the commands
    // registered below win over a group's command of the same name.
    RegisterExpectCommand();
    RegisterSaveDataCommands();
    RegisterInterfaceCommands();
    RegisterPickupCommands();
    RegisterCameraCommands();
    RegisterFloorCommands();
    RegisterPlayCommands();
    RegisterBoardCommands();
    RegisterLocateCommand();
    RegisterMissionCommands();
    RegisterAdvertCommands();
    RegisterPlatformCommands();
    RegisterSocialCommands();
    RegisterChefCommands();
    ScriptRunner::RegisterCommand("frames", Frames);
    ScriptRunner::RegisterCommand("wait", Wait);
    ScriptRunner::RegisterCommand("clock", ClockCommand);
    ScriptRunner::RegisterCommand("touch", Touch);
    ScriptRunner::RegisterCommand("tap", Tap);
    ScriptRunner::RegisterCommand("drag", Drag);
    ScriptRunner::RegisterCommand("key", Key);
    ScriptRunner::RegisterCommand("pause", [](Context& c, const Args& a, bool run)
                                  { return PauseCommand(true, c, a, run); });
    ScriptRunner::RegisterCommand("resume", [](Context& c, const Args& a, bool run)
                                  { return PauseCommand(false, c, a, run); });
    ScriptRunner::RegisterCommand("focus", Focus);
    ScriptRunner::RegisterCommand("quit", Quit);
    ScriptRunner::RegisterCommand("restart", Restart);
    ScriptRunner::RegisterCommand("alert-answer", AlertAnswer);
    ScriptRunner::RegisterCommand("screenshot", Screenshot);
    ScriptRunner::RegisterCommand("dump", Dump);
}
