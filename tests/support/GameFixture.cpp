/*
 * Drives a whole game session frame by frame for tests. SetUp fixes the clock and time zone,
 * StartSession builds a session and runs it to the title screen, and the waiting calls go through
 * RunFramesUntil, which steps Frame(). Frame() needs a session, so StartSession must come first.
 * TearDown ends the session before it resets the static state the session uses.
 */
#include "tests/support/GameFixture.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "native/NativeServices.h"

#include <chrono>
#include <cmath>
#include <thread>

bool RunFramesUntil(const std::function<bool()>& condition, float limitSeconds, float frameSeconds,
                    const std::function<void()>& frame)
{
    // Counts frames, not real time: 20 seconds at 1/60 gives 1200. Rounding keeps a float quotient
    // just under a whole number from losing a frame.
    const long frames = std::lround(limitSeconds / frameSeconds);
    for (long i = 0; i < frames; ++i)
    {
        if (condition())
        {
            return true;
        }
        frame();
    }
    return condition();
}

void StartHeadlessStandIns()
{
    NativeServices::Options options;
    options.m_bHeadless = true;
    options.m_sAdLibrary.clear();
    NativeServices::Start(options);
}

// m_Folder is declared before m_Statics, so its path exists when the static state takes it as the
// persistent folder.
GameFixture::GameFixture() : m_Statics(m_Folder.Path())
{
    m_Options.m_bHeadless = true;
    m_Options.m_sDataDir = m_Folder.Path();
}

void GameFixture::SetUp()
{
    Log::SetEcho(false);
    Clock::Set(START_UNIX_SECONDS);
    Clock::SetTimeZone("UTC");
}

void GameFixture::TearDown()
{
    m_Session.reset();
    Clock::UseSystem();
    Log::SetEcho(true);
    StaticState::Reset();
}

bool GameFixture::StartSession(float limitSeconds)
{
    m_Session = std::make_unique<GameSession>(m_Options);
    if (!m_Session->Start())
    {
        return false;
    }
    // Through the loading scene into the title screen.
    return RunUntil(
        [] {
            return Main::GameManager != nullptr &&
                   Main::GameManager->m_State == cGameManager::eState::TITLE_SCREEN;
        },
        limitSeconds);
}

void GameFixture::StopSession()
{
    if (m_Session != nullptr)
    {
        m_Session->Stop();
    }
    m_Session.reset();
}

bool GameFixture::RestartSession()
{
    // The old session must save and go before the new one reads the same folder.
    StopSession();
    return StartSession();
}

bool GameFixture::RunUntil(const std::function<bool()>& condition, float limitSeconds)
{
    return RunFramesUntil(condition, limitSeconds, FRAME, [this] { Frame(); });
}

void GameFixture::Frames(int n)
{
    for (int i = 0; i < n; ++i)
    {
        Frame();
    }
}

void GameFixture::Frame()
{
    m_Session->Frame(FRAME);
    if (m_fRealSecondsPerFrame > 0.0f)
    {
        std::this_thread::sleep_for(std::chrono::duration<float>(m_fRealSecondsPerFrame));
    }
}
