#pragma once
// The save-data manager: finds the save components on its own scene object, loads their files on
// its first frame, starts the game's data, and writes every file when the time loop asks.
//
// Start (first frame): gather the components (object order) → check their keys → load each file
// (or run FileNotFound) → OnGameDataLoaded → "FirstBootTime" once → OnGameDataStart.
//
// Rules that keep the player's progress:
// - Nothing is written before the files have been loaded: a save asked for earlier would replace
//   the files with default records. It does nothing and says so.
// - A start whose key check fails (an empty, duplicate or non-plain key) loads nothing, starts
//   nothing and writes nothing for the rest of the run, so the files stay as they are.
// - A full save counts ("savedata_ver" + 1) and raises OnGameDataSaved only when every file was
//   written; the first failing file ends it (the later ones are not written) and each file that
//   was written before it is complete (atomic writes).
// - A saved file (or the preferences) that is there but cannot be read is not damage: it is left
//   where it is, is not saved over this run, and the player is told plainly (a log line, a native
//   alert, and a failure the run ends with, so a headless run exits non-zero).
// - A save that fails as the game closes is told the same way (ReportSaveFailedAtQuit); the files
//   of the last save that completed stay as they were.
//
// Main thread only.

#include "core/cEvent.h"
#include "engine/Component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class cSaveDataComponent;

class cSaveDataManager : public Component
{
public:
    // The preference holding the number of full saves.
    static constexpr const char* m_SaveDataVersionKey = "savedata_ver";
    // The preference holding the local date and time of the first start.
    static constexpr const char* FIRST_BOOT_TIME_KEY = "FirstBootTime";

    // Every file has been loaded (or found missing).
    inline static cEvent<> OnGameDataLoaded;
    // The game data is ready; listeners start from it.
    inline static cEvent<> OnGameDataStart;
    // A full save has been written completely.
    inline static cEvent<> OnGameDataSaved;

    // Scene settings.
    std::string m_SaveFilePrefix = "qvsvg01";
    std::string m_FileExtension = "qvg";
    bool m_SavePlayerPrefsToo = true;

    // Registers the manager and reads (or starts at 0) "savedata_ver".
    void Awake() override;
    // The start described above.
    void Start() override;

    // Full save: every component's file in registration order, then the version, the preference
    // commit (m_SavePlayerPrefsToo) and OnGameDataSaved. False when anything was not written.
    bool SaveGame();
    // Writes one component's file; no version, no commit, no event.
    bool SaveGame(cSaveDataComponent& component);
    // Writes the file of the first component with that key; false when none has it.
    bool SaveGame(std::string_view key);

    // Loads every component, then raises OnGameDataLoaded.
    void LoadSaveGame();
    // Loads one component: LoadFile when its file exists, else its FileNotFound.
    void LoadSaveGame(cSaveDataComponent& component);
    void LoadSaveGame(std::string_view key);

    // Deletes every component's file (their hooks reset the records).
    void DeleteSave();

    // The first registered component with the key, or null.
    cSaveDataComponent* GetSaveDataComponent(std::string_view key) const;
    // prefix + "_" + key + "." + extension.
    std::string GetFileName(const cSaveDataComponent& component) const;
    // The same file name with its folder.
    std::string GetFilePath(const cSaveDataComponent& component) const;

    std::int32_t GetSaveDataVersion() const { return m_SaveDataVersion; }
    // Stores the version in the field and in "savedata_ver"; with commit, saves the preferences now.
    void SetSaveDataVersion(std::int32_t version, bool commit);

    // Gathers the save components on the manager's object, once.
    void RegisterSaveDataComponents();
    // Checks the keys (non-empty, unique, a plain file name part); false, with an error line, when
    // one fails.
    bool CheckForDuplicates() const;

    const std::vector<cSaveDataComponent*>& GetSaveDataComponents() const { return m_SaveDataComponents; }
    // The files have been loaded and may be written.
    bool CanWrite() const { return m_bLoaded && !m_bStartFailed; }
    // The key check failed: this run writes nothing.
    bool StartFailed() const { return m_bStartFailed; }

    // True when the last full save that was allowed to write did not complete.
    bool LastSaveFailed() const { return m_bLastSaveFailed; }
    // Tells the player that the save made as the game closed did not complete (the time loop calls
    // it from its quit step).
    void ReportSaveFailedAtQuit() const;

    // Empties the three static events (tests, and a restart in the same process).
    static void ResetEvents();

private:
    bool WriteRefused(const char* what) const;
    // Tells the player of the saved files this start could not read, when there are any.
    void ReportUnreadableFiles() const;
    // A log line, a native alert and a failure the run ends with.
    static void TellPlayer(const std::string& message);

    std::vector<cSaveDataComponent*> m_SaveDataComponents;
    bool m_RegistrationComplete = false;
    std::int32_t m_SaveDataVersion = 0;
    bool m_bLoaded = false;
    bool m_bStartFailed = false;
    bool m_bLastSaveFailed = false;
    // The file the last failed full save could not write.
    std::string m_sLastFailedFile;
};
