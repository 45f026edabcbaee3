// The game's entry point: parses the command line, then runs the game in a window (or headless),
// driven by a script when one is given.

#include "app/DataValidation.h"
#include "app/GameSession.h"
#include "app/HeadlessDump.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/DesktopWindow.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/audio/AudioSystem.h"

#include <malloc.h>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace
{
int ValidateData()
{
    DataValidation::RegisterGameChecks();
    auto problems = DataValidation::Run();
    for (const std::string& problem : problems)
    {
        std::cerr << problem << "\n";
    }
    if (!problems.empty())
    {
        std::cerr << "validate-data: " << problems.size() << " problem(s)\n";
        return 1;
    }
    std::cout << "validate-data: every data file is valid\n";
    return 0;
}

// Whether a window could be shown: a display server, or a video driver chosen by hand.
bool HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
        {
            return true;
        }
    }
    return false;
}

// One line on what the demo run did, read from the state dump.
std::string DemoSummary()
{
    const nlohmann::ordered_json dump = HeadlessDump::Build();
    auto text = [&dump](const char* a, const char* b = nullptr, const char* c = nullptr) -> std::string
    {
        const nlohmann::ordered_json* at = &dump;
        for (const char* key : {a, b, c})
        {
            if (key == nullptr)
            {
                break;
            }
            if (!at->is_object() || !at->contains(key))
            {
                return "?";
            }
            at = &(*at)[key];
        }
        return at->is_string() ? at->get<std::string>() : at->dump();
    };
    return "cakeshop: played " + text("frame") + " frames headless; screen " + text("state") + ", coins " +
           text("currencies", "COINS", "text") + ", likes " + text("currencies", "LIKES", "text") +
           ", gems " + text("gems") + ", saves " + text("savedataVersion") +
           ". Run it where there is a display to play.";
}

void FixClock(const Options& options)
{
    if (options.m_sClock.empty())
    {
        Clock::Set(Clock::UnixSecondsPrecise());
        return;
    }
    DateTime moment;
    DateTime::TryParseIso(options.m_sClock, moment);
    Clock::Set(moment.ToUnixSeconds());
}
} // namespace

int main(int argc, char** argv)
{
    // The start builds and frees many thousands of small blocks (data trees, objects). glibc's fast bins
    // hold freed small blocks apart and then sweep them all together whenever a large block is asked
    // for, which here costs more than it saves; the per-thread cache still serves small sizes quickly.
    mallopt(M_MXFAST, 0);
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error))
    {
        std::cerr << "cakeshop: " << error << "\n" << UsageText();
        return 2;
    }
    if (options.m_bHelp)
    {
        std::cout << UsageText();
        return 0;
    }
    if (!options.m_sClock.empty())
    {
        DateTime check;
        if (!DateTime::TryParseIso(options.m_sClock, check))
        {
            std::cerr << "cakeshop: --clock needs an ISO time like 2026-01-01T12:00:00\n";
            return 2;
        }
    }
    if (!options.m_sTimeZone.empty() && !Clock::IsKnownTimeZone(options.m_sTimeZone))
    {
        std::cerr << "cakeshop: warning: --tz names no known time zone ('" << options.m_sTimeZone
                  << "'); the device clock runs on UTC\n";
    }
    if (const char* data = std::getenv("CAKESHOP_DATA"); data != nullptr && *data != '\0')
    {
        Paths::SetReadOnly(data);
    }
    if (options.m_bValidateData)
    {
        return ValidateData();
    }

    RegisterBuiltInCommands();
    HeadlessDump::RegisterGameSections();

    std::unique_ptr<IDesktopWindow> window;
    if (!options.m_bHeadless && !HasDisplay())
    {
        std::cerr << "cakeshop: no display here, so the game runs headless\n";
        options.m_bHeadless = true;
    }
    if (!options.m_bHeadless)
    {
        window = DesktopWindow::Make();
        if (window == nullptr)
        {
            std::cerr << "cakeshop: the window module (libcakeshop_window.so) cannot be loaded, so the game "
                         "runs headless\n";
            options.m_bHeadless = true;
        }
        else if (!window->Open("Cake Shop", options.m_iWindowWidth, options.m_iWindowHeight))
        {
            std::cerr << "cakeshop: no display here, so the game runs headless\n";
            window.reset();
            options.m_bHeadless = true;
        }
    }
    if (options.m_bHeadless)
    {
        Log::SetEchoLevel(Log::eLevel::WARNING);
        FixClock(options); // a headless device clock moves only with the frames and the script
    }
    else
    {
        Render::SetCurrent(&window->Renderer());
        window->OpenAudio(
            AudioSystem::DEFAULT_VOICES); // falls back to silence where there is no sound device
        if (!options.m_sClock.empty())
        {
            FixClock(options);
        }
    }

    GameSession session(options);
    if (!session.Start())
    {
        std::cerr << "cakeshop: the game could not start\n";
        return 1;
    }

    // While a script drives the window its frames step the game by the script's frame time, as
    // headless runs do, so that what a script waits for does not depend on how busy the machine is;
    // once it has ended the window plays in real time.
    bool scripted = !options.m_sScript.empty();
    auto runFrame = [&]()
    {
        if (window)
        {
            window->PumpEvents();
            const float realSeconds = window->TakeFrameSeconds();
            session.Frame(scripted ? options.m_fDeltaTime : realSeconds);
            window->WaitForFrame(Application::TargetFrameRate());
        }
        else
        {
            session.Frame(options.m_fDeltaTime);
        }
        if (Application::QuitRequested())
        {
            session.Stop();
        }
    };

    ScriptRunner runner(ScriptRunner::Context{session, options.m_fDeltaTime, runFrame});
    bool ok = true;
    if (options.m_sScript == "-")
    {
        ok = runner.RunStream(std::cin);
    }
    else if (!options.m_sScript.empty())
    {
        ok = runner.RunFile(options.m_sScript);
    }
    else if (!window)
    {
        // No script and no window: a short demo run that says what happened.
        std::string demo = Paths::Join(Paths::ReadOnly(), "demo.script");
        std::cout << "cakeshop: a short headless run (" << demo << ")\n";
        ok = runner.RunFile(demo);
        if (ok)
        {
            std::cout << DemoSummary() << "\n";
        }
    }

    scripted = false;
    if (window && ok && !runner.QuitRequested())
    {
        while (session.IsRunning() && !window->CloseRequested())
        {
            runFrame();
        }
    }
    session.Stop();
    AudioSystem::Reset();
    Render::SetCurrent(nullptr);
    // What the player was told went wrong with the saved game ends the run non-zero.
    for (const std::string& failure : Application::Failures())
    {
        std::cerr << "cakeshop: " << failure << "\n";
    }
    return ok && Application::Failures().empty() ? 0 : 1;
}
