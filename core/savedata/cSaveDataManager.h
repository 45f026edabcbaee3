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
// Saves in the background (SaveGameInBackground, the saves the time loop makes during play): the
// frame that asks only takes the records' streams (BeforeSave, the streams); the encryption, the
// writes and the disk flush run on the manager's save thread, in registration order, each file
// atomic as in a full save, the preferences last. The manager's frame step takes the save back once
// it is over: only then does the version count it and OnGameDataSaved come, on the main thread, with
// every file in place. One background save at a time: the saves asked for while another is under way
// are coalesced into a single next save, which takes the records as they are when it starts (so it
// holds what each of them would have) and counts for each of them in the version. Every
// other call that reads or writes the files (a full save, a load, a delete, the version, the quit)
// first waits for the save under way, so the saves never interleave and a killed game leaves the
// files of the last completed save or the one after it. A save frame allocates nothing once the
// buffers have grown to the records.
//
// Main thread only (the save thread is the manager's own).

#include "core/cEvent.h"
#include "engine/BackgroundWorker.h"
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
    // Takes back a background save that is over (and starts the one coalesced behind it).
    void Update() override;
    // Waits for the background save under way; nothing new starts.
    void OnDestroy() override;

    // Full save: every component's file in registration order, then the version, the preference
    // commit (m_SavePlayerPrefsToo) and OnGameDataSaved. False when anything was not written.
    bool SaveGame();
    // A full save whose disk work runs on the save thread (see above): the version, the failure and
    // OnGameDataSaved follow when the manager takes it back. False (nothing asked) when writes are
    // refused; true when the save started or was coalesced into the next.
    bool SaveGameInBackground();
    // True while a background save is under way or waiting to start.
    bool IsSaving() const { return m_bSaveInFlight || m_iSavesQueued > 0; }
    // Waits for the background save under way and the one coalesced behind it, and takes them back.
    void FinishBackgroundSaves();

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

    // The number of full saves that completed; a background save under way is waited for first.
    std::int32_t GetSaveDataVersion()
    {
        FinishBackgroundSaves();
        return m_SaveDataVersion;
    }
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

    // True when the last full save that was allowed to write did not complete (a background save
    // counts once it has been taken back).
    bool LastSaveFailed() const { return m_bLastSaveFailed; }
    // Tells the player that the save made as the game closed did not complete (the time loop calls
    // it from its quit step).
    void ReportSaveFailedAtQuit() const;

    // Empties the three static events (tests, and a restart in the same process).
    static void ResetEvents();

private:
    // The disk half of a background save, run on the save thread: the prepared files in order up to
    // the first that fails, then the version and the preferences.
    class cSaveJob : public BackgroundWorker::Job
    {
    public:
        struct Entry
        {
            cSaveDataComponent* m_Component = nullptr;
            std::size_t m_nFile = 0; // its name in m_FileNames
            bool m_bWrite = false;   // false: unchanged, nothing to write
        };
        std::vector<Entry> m_Entries;
        std::int32_t m_Version = 0;
        bool m_bSavePrefs = false;
        // Results: the entries done (the failing one included), whether one failed, whether the
        // preferences failed.
        std::size_t m_nDone = 0;
        bool m_bFileFailed = false;
        bool m_bPrefsFailed = false;

        void Run() override;
    };

    // Prepares every component and hands the save to the thread; it counts as `saves` saves.
    void BeginBackgroundSave(std::int32_t saves);
    // Takes back the save the thread has finished: hooks, version, failure, event.
    void TakeBackSave();
    // The version after `saves` more completed saves (the version stays at its maximum).
    std::int32_t NextVersion(std::int32_t saves = 1) const;
    // Builds the file name of a component into `out`, keeping its room.
    void FileNameInto(const cSaveDataComponent& component, std::string& out) const;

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
    // The file names of the components, kept to be built again in place.
    std::vector<std::string> m_FileNames;
    // The background save: its thread, the save in hand, and the saves asked for meanwhile.
    cSaveJob m_SaveJob;
    bool m_bSaveInFlight = false;
    std::int32_t m_iSavesQueued = 0;
    // Declared last: destroyed first, so its thread ends before anything the save works on.
    BackgroundWorker m_SaveWorker;
};
