#pragma once
// The test kit for the whole game: a fixture that owns the game's static state (StaticState), runs
// one game session at a time on a fresh data folder, headless, with the device clock fixed, and
// waits for observable conditions with RunUntil. Tests derive from GameFixture and start the
// session where they need it (StartSession, usually in their SetUp).
//
// The helpers beside it serve tests that build their own scenes: the headless device stand-ins as
// a test suite starts them, and the one loop that runs frames until a condition holds.

#include "app/GameSession.h"
#include "app/Options.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Runs frames of frameSeconds through `frame` until the condition holds, at most limitSeconds of
// them; true when it held. The condition is looked at before each frame and once after the last.
[[nodiscard]] bool RunFramesUntil(const std::function<bool()>& condition, float limitSeconds,
                                  float frameSeconds, const std::function<void()>& frame);

// Starts the device stand-ins as a headless run does, without an advert library (NativeServices::Stop
// stops them).
void StartHeadlessStandIns();

class GameFixture : public ::testing::Test
{
protected:
    static constexpr float FRAME = 1.0f / 60.0f;
    // 2026-01-01 12:00 UTC, the device clock of every session.
    static constexpr double START_UNIX_SECONDS = 1'767'268'800.0;
    // Long enough for anything a test waits for; a condition that needs longer has not come.
    static constexpr float DEFAULT_LIMIT_SECONDS = 20.0f;

    GameFixture();

    void SetUp() override;
    void TearDown() override;

    // Starts a session with m_Options and runs it into the title screen; false when it did not
    // start or did not get there within limitSeconds.
    [[nodiscard]] bool StartSession(float limitSeconds = DEFAULT_LIMIT_SECONDS);
    // Quits the way the game quits (its steps run, it saves) and ends the session; nothing when
    // none runs.
    void StopSession();
    // Quits and starts again on the same folder.
    [[nodiscard]] bool RestartSession();

    // Runs frames until the condition holds, at most limitSeconds of game time; true when it held.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition,
                                float limitSeconds = DEFAULT_LIMIT_SECONDS);
    // Runs n frames.
    void Frames(int n);
    // Runs one frame; each frame also waits m_fRealSecondsPerFrame of real time.
    void Frame();

    TempFolder m_Folder;
    StaticState m_Statics;
    // The session's command line: headless on m_Folder (tests add settings, a seed, ...).
    Options m_Options;
    std::unique_ptr<GameSession> m_Session;
    // Real time each frame waits, for work on other threads (downloads) to move as frames pass.
    float m_fRealSecondsPerFrame = 0.0f;
};
