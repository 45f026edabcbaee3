#include "app/GameSession.h"

#include "app/GameStatics.h"

#include "app/scenes/ExecutionOrder.h"
#include "core/remotedata/StreamEncryption.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "native/NativeServices.h"

#include <chrono>

namespace
{
const Color BACKGROUND{0.98f, 0.91f, 0.86f, 1.0f};
} // namespace

GameSession::~GameSession()
{
    Stop();
}

bool GameSession::Start()
{
    if (m_bRunning)
    {
        return true;
    }
    if (!m_Options.m_sDataDir.empty())
    {
        Paths::SetPersistent(m_Options.m_sDataDir);
    }
    if (!Files::MakeFolders(Paths::Persistent()))
    {
        Log::Error("The data folder {} cannot be made", Paths::Persistent());
        return false;
    }
    if (m_Options.m_bHeadless && !Settings::Has("files.sync"))
    {
        Settings::Set("files.sync", "0"); // see Files::WriteAtomic; --set files.sync=1 waits for the disk
    }
    for (const std::string& assignment : m_Options.m_Settings)
    {
        Settings::ParseAssignment(assignment);
    }
    if (!m_Options.m_sTimeZone.empty())
    {
        Clock::SetTimeZone(m_Options.m_sTimeZone);
    }
    if (m_Options.m_Seed)
    {
        Random::Shared().Seed(*m_Options.m_Seed);
        Settings::Set("random.keep_seed", "1"); // nothing reseeds from the clock in a replayable run
    }

    Prefs::Reload(); // a restart reads the preferences as the last run left them
    Time::Reset();
    Application::Reset();
    Input::Reset();
    World::Reset();
    ResetGameStatics();

    NativeServices::Options native;
    native.m_bHeadless = m_Options.m_bHeadless;
    native.m_bWindowAlerts = !m_Options.m_bHeadless && m_Options.m_sScript.empty();
    NativeServices::Start(native);

    m_Preparer.Start(m_CipherPreparation); // refused while a session before this one still prepares
    RegisterExecutionOrder(World::Get());
    RegisterGameScenes();
    if (World::Get().LoadScene(FirstSceneName()) == nullptr)
    {
        return false;
    }
    m_bRunning = true;
    return true;
}

void GameSession::cCipherPreparation::Run()
{
    StreamEncryption::Prepare();
}

void GameSession::Frame(float seconds)
{
    if (!m_bRunning)
    {
        return;
    }
    if (Clock::IsFixed())
    {
        Clock::Advance(seconds); // a fixed device clock still moves with the game
    }
    World::Get().Frame(seconds);
    Render::DrawFrame(BACKGROUND);
}

void GameSession::Stop()
{
    if (!m_bRunning)
    {
        return;
    }
    m_bRunning = false;
    World::Get().Quit();
    // An alert raised by the quit steps (a save that failed) is shown before the device stops.
    NativeServices::Device().WaitUntilIdle(std::chrono::seconds(2));
    Http::Shutdown();
    World::Reset();
    NativeServices::Stop();
    ResetGameStatics();
}
