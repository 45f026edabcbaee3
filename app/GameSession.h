#pragma once
// One run of the game on a data folder: sets up the folders, settings, clock and stand-ins, loads
// the first scene, runs frames, and on Stop quits the way a phone app quits (every quit step runs,
// the game saves) and tears everything down, so that a new session can start in the same process.

#include "app/Options.h"
#include "engine/BackgroundWorker.h"

class GameSession
{
public:
    explicit GameSession(const Options& options) : m_Options(options) {}
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // False, with a log line, when the game cannot start.
    bool Start();
    // Runs one frame of the given real seconds and draws it.
    void Frame(float seconds);
    // Quits and tears down; safe to call twice.
    void Stop();
    bool IsRunning() const { return m_bRunning; }
    const Options& GetOptions() const { return m_Options; }

private:
    // Sets the cipher library up while the first scene loads, before the first encrypted file needs it.
    class cCipherPreparation : public BackgroundWorker::Job
    {
    public:
        void Run() override;
    };

    Options m_Options;
    bool m_bRunning = false;
    cCipherPreparation m_CipherPreparation;
    BackgroundWorker m_Preparer; // declared after the job it runs, so it ends first
};

// Registers the game's scenes ("Loading", "Main") with the world.
void RegisterGameScenes();
// The name of the scene the game starts in.
const char* FirstSceneName();
