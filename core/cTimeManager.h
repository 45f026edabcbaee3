#pragma once
// The time and save loop (Main.TimeManager): measures the time away from the game and decides when
// the game is saved.
//
// Rules:
// - The time away is the device's local time now minus the player record's last save stamp (a
//   record without a stamp is stamped now first, so a first start hands over about 0 seconds).
//   A clock set back hands over 0 seconds, never a negative time.
// - Resume components are told in registration order; nothing is ever removed from the lists.
// - The manager starts switched off; StartGame (called once the board has restored its cakes)
//   switches it on. Its frame and end-of-frame steps run only while it is on; pause and quit are
//   handled either way.
// - Saves: every m_SaveInterval seconds of play once the board has loaded, at pause, on a return
//   while an advert is on screen, at quit, on a level-up and on a new cake tier, and when marked.
//   The saves made during play (the timer, a level-up, a new tier, a mark) write their files in the
//   background (cSaveDataManager::SaveGameInBackground), so the frame does not wait for the disk;
//   pause and quit save at once and wait for the files, since the game may be stopped right after.

#include "core/Interfaces.h"
#include "engine/Component.h"

#include <vector>

class cTimeManager : public Component
{
public:
    float m_TimeMultiplier = 1.0f;
    float m_SaveInterval = 10.0f;
    std::vector<IResumeComponent*> m_ResumeComponents;
    std::vector<IUpdateComponent*> m_UpdateComponents;
    std::vector<ISaveComponent*> m_SaveComponents;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void RegisterResumeComponent(IResumeComponent* component);
    void RegisterUpdateComponent(IUpdateComponent* component);
    void RegisterSaveComponent(ISaveComponent* component);
    // Asks for a save at the next frame step.
    void MarkSaveDirty() { m_SaveDirty = true; }

    // Switches the manager on and hands the time away to the resume components (ResumeGame).
    void StartGame();
    // Works out the seconds since the last save stamp and hands them over (ProcessResume).
    void ResumeGame();
    // Hands the seconds (0 for a negative or broken span) to every resume component.
    void ProcessResume(double seconds);
    // Runs the save components, stamps the player record and writes every save file.
    void SaveGame();
    // The same, with the files written in the background.
    void SaveGameInBackground();

    bool IsStarted() const { return m_bStarted; }
    float SaveTimer() const { return m_fSaveTimer; }

private:
    // The save components and the player record's stamp, before either kind of save.
    void PrepareSave();

    bool m_bStarted = false;
    float m_fSaveTimer = 0.0f;
    bool m_SaveDirty = false;
};
