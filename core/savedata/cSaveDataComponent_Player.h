#pragma once
// The save component of the player record (cSaveDataPlayer.h). It registers itself as
// Main::SaveDataComponentPlayer when created, repairs the record after every load attempt and
// resets it before its file is deleted. Before a save it copies in what other parts of the game
// keep live (the balances, the board, the play time) once those parts exist.

#include "core/savedata/cSaveDataComponent.h"
#include "core/savedata/cSaveDataPlayer.h"

#include <string>

class cSaveDataComponent_Player : public cSaveDataComponentOf<cSaveDataPlayer>
{
public:
    // The record and its parts under the names the save files use ("cSaveDataComponent_Player+...").
    using cSaveDataPlayer = ::cSaveDataPlayer;
    using cQueueItem = cSaveDataPlayer::cQueueItem;
    using cUpgradeItem = cSaveDataPlayer::cUpgradeItem;
    using ePlayerSettings = cSaveDataPlayer::ePlayerSettings;

    // The installation setting holding the app's version text, and its default.
    static constexpr const char* APP_VERSION_SETTING = "app.version";
    static constexpr const char* DEFAULT_APP_VERSION = "1.0.0";

    void Awake() override;
    void BeforeSave() override;
    // FixSaveData on the record now held (loaded or default).
    void AfterLoad() override;
    // A new player: the record starts at its defaults, and the one-time tutorial migration (which
    // marks the old tutorials completed for a player who has played before) is marked done, so a
    // new player who quits mid-tutorial meets the same tutorials on the next start.
    void FileNotFound() override;
    // ResetData.
    void BeforeDelete() override;

    // ResetToDefault on the record.
    void ResetData();

    // The app's version text as the platform reports it.
    static std::string AppVersion();
};
