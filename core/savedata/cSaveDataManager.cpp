/*
 * Runs the saving, loading and deleting of the save components that sit on the same game object.
 * Start registers them, checks their keys and loads their files; writes are refused until that has
 * succeeded. A save either runs to its end in SaveGame or is prepared here and handed to a worker,
 * whose result Update collects through TakeBackSave. Both ways write the component files first and
 * the preferences with the save version last. Operations that touch files or the version first
 * call FinishBackgroundSaves, so they never overlap a running job.
 */
#include "core/savedata/cSaveDataManager.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataComponent.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "platform/app/ZovApp.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <limits>

namespace
{
// The general date-and-time form ("G") of the invariant culture: 01/31/2026 18:30:05.
std::string GeneralDateTime(const DateTime& moment)
{
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", moment.Month(), moment.Day(), moment.Year(),
                       moment.Hour(), moment.Minute(), moment.Second());
}

// A key becomes part of a file name; folders and dots in it would put the file elsewhere.
bool IsPlainName(std::string_view key)
{
    // Only a key that is nothing but dots of this kind is refused here; one such as "a.b" passes.
    if (key == "." || key == "..")
        return false;
    return std::none_of(key.begin(), key.end(),
                        [](char c) { return c == '/' || c == '\\' || c == '\0' || c == ':'; });
}
} // namespace

void cSaveDataManager::Awake()
{
    Main::SaveDataManager = this;
    // On a first run the key is created with 0; later runs continue from the stored count.
    if (!Prefs::HasKey(m_SaveDataVersionKey))
        Prefs::SetInt(m_SaveDataVersionKey, 0);
    else
        m_SaveDataVersion = Prefs::GetInt(m_SaveDataVersionKey, 0);
}

void cSaveDataManager::Start()
{
    RegisterSaveDataComponents();
    // A bad set of keys stops everything before any file is touched, since two components with one
    // key would share one file.
    if (!CheckForDuplicates())
    {
        m_bStartFailed = true;
        Log::Error("The save data did not start: nothing is loaded or written this run");
        return;
    }
    // OnGameDataLoaded is raised inside this call, so its listeners run before m_bLoaded is set
    // and before OnGameDataStart.
    LoadSaveGame();
    m_bLoaded = true;
    ReportUnreadableFiles();
    if (!Prefs::HasKey(FIRST_BOOT_TIME_KEY))
        Prefs::SetString(FIRST_BOOT_TIME_KEY, GeneralDateTime(Clock::Now()));
    OnGameDataStart.Raise();
}

void cSaveDataManager::RegisterSaveDataComponents()
{
    if (m_RegistrationComplete)
        return;
    // The list holds plain pointers to components the game object owns. Its order is the order in
    // which files are loaded, saved and deleted.
    m_SaveDataComponents.clear();
    if (GameObject* object = GetGameObject())
    {
        for (const auto& component : object->Components())
        {
            if (auto* save = dynamic_cast<cSaveDataComponent*>(component.get()))
                m_SaveDataComponents.push_back(save);
        }
    }
    m_RegistrationComplete = true;
}

bool cSaveDataManager::CheckForDuplicates() const
{
    std::vector<std::string_view> seen;
    for (const cSaveDataComponent* component : m_SaveDataComponents)
    {
        if (component == nullptr)
            continue;
        const std::string& key = component->SaveKey();
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
        {
            Log::Error("A duplicate save game component with game key {} has been found", key);
            return false;
        }
        if (key.empty())
        {
            Log::Error("Save Data must have a key set");
            return false;
        }
        if (!IsPlainName(key))
        {
            Log::Error("The save game key {} cannot be part of a file name", key);
            return false;
        }
        seen.push_back(key);
    }
    return true;
}

// Always returns false, so a refused save can log and return in one statement.
bool cSaveDataManager::WriteRefused(const char* what) const
{
    if (m_bStartFailed)
        Log::Warning("{} refused: the save data did not start this run", what);
    else
        Log::Warning("{} refused: the save files have not been loaded yet", what);
    return false;
}

bool cSaveDataManager::SaveGame()
{
    if (!CanWrite())
        return WriteRefused("Save");
    // A job still running would write the same files and later set the version from its own count.
    FinishBackgroundSaves();
    m_FileNames.resize(m_SaveDataComponents.size());
    // Failure is assumed until the end, so each early return leaves the flag set and
    // m_sLastFailedFile naming the file being attempted.
    m_bLastSaveFailed = true;
    for (std::size_t i = 0; i < m_SaveDataComponents.size(); ++i)
    {
        cSaveDataComponent* component = m_SaveDataComponents[i];
        if (component == nullptr)
            continue;
        FileNameInto(*component, m_FileNames[i]);
        m_sLastFailedFile.assign(m_FileNames[i]);
        if (!component->SaveFile(m_FileNames[i]))
            return false;
    }
    m_sLastFailedFile.assign(Prefs::FILE_NAME);
    // Not committed here: the Prefs::Save below writes it, after every component file has been
    // written.
    SetSaveDataVersion(NextVersion(), false);
    if (m_SavePlayerPrefsToo && !Prefs::Save())
        return false;
    m_bLastSaveFailed = false;
    m_sLastFailedFile.clear();
    OnGameDataSaved.Raise();
    return true;
}

// True means the save was started or queued, not that it succeeded; the result shows when the job
// is taken back.
bool cSaveDataManager::SaveGameInBackground()
{
    if (!CanWrite())
        return WriteRefused("Save");
    if (m_bSaveInFlight)
    {
        // Requests made during a job are only counted, and one follow-up job serves them all. The
        // count stops at the largest 32-bit value instead of overflowing.
        m_iSavesQueued = std::min(m_iSavesQueued, std::numeric_limits<std::int32_t>::max() - 1) + 1;
        return true;
    }
    BeginBackgroundSave(1);
    return true;
}

// Each component prepares its data here, before the worker starts, so the job only has to write.
// The argument is the number of requests this job stands for: from version 7 with 3 queued
// requests, the job carries version 10.
void cSaveDataManager::BeginBackgroundSave(std::int32_t saves)
{
    m_FileNames.resize(m_SaveDataComponents.size());
    m_SaveJob.m_Entries.clear();
    m_SaveJob.m_Entries.reserve(m_SaveDataComponents.size());
    for (std::size_t i = 0; i < m_SaveDataComponents.size(); ++i)
    {
        cSaveDataComponent* component = m_SaveDataComponents[i];
        if (component == nullptr)
            continue;
        FileNameInto(*component, m_FileNames[i]);
        switch (component->PrepareSave(m_FileNames[i]))
        {
        // A blocked component gets no entry, so the job neither writes it nor calls FinishSave on
        // it.
        case cSaveDataComponent::ePrepared::BLOCKED:
            break;
        case cSaveDataComponent::ePrepared::UNCHANGED:
            // Nothing to write, but the entry still gets its FinishSave call when the job is taken
            // back.
            m_SaveJob.m_Entries.push_back({component, i, false});
            break;
        case cSaveDataComponent::ePrepared::WRITE:
            m_SaveJob.m_Entries.push_back({component, i, true});
            break;
        }
    }
    m_SaveJob.m_Version = NextVersion(saves);
    m_SaveJob.m_bSavePrefs = m_SavePlayerPrefsToo;
    m_SaveJob.m_nDone = 0;
    m_SaveJob.m_bFileFailed = false;
    m_SaveJob.m_bPrefsFailed = false;
    m_bSaveInFlight = true;
    m_SaveWorker.Start(m_SaveJob);
}

void cSaveDataManager::cSaveJob::Run()
{
    while (m_nDone < m_Entries.size())
    {
        // The count goes up before the write, so a failing entry is included and is the last one
        // counted; TakeBackSave finds it that way.
        const Entry& entry = m_Entries[m_nDone++];
        if (entry.m_bWrite && !entry.m_Component->WritePrepared())
        {
            m_bFileFailed = true;
            return;
        }
    }
    // The version goes to the preferences only once every file is in place, and the preferences
    // are written last, so the count on disk never runs ahead of the files.
    Prefs::SetInt(m_SaveDataVersionKey, m_Version);
    if (m_bSavePrefs && !Prefs::Save())
        m_bPrefsFailed = true;
}

// Must run only when the worker is done, as it reads the job and may refill it for queued saves.
void cSaveDataManager::TakeBackSave()
{
    m_bSaveInFlight = false;
    for (std::size_t i = 0; i < m_SaveJob.m_nDone; ++i)
    {
        const cSaveJob::Entry& entry = m_SaveJob.m_Entries[i];
        // With four entries and a failure on the third, m_nDone is 3: the first two finish as
        // successes, the third as a failure, and the fourth gets no call.
        const bool failedHere = m_SaveJob.m_bFileFailed && i + 1 == m_SaveJob.m_nDone;
        entry.m_Component->FinishSave(!failedHere);
        if (failedHere)
            m_sLastFailedFile.assign(m_FileNames[entry.m_nFile]);
    }
    if (m_SaveJob.m_bFileFailed)
    {
        m_bLastSaveFailed = true;
    }
    else
    {
        // The files are in place at this point, so the version moves on even if writing the
        // preferences failed.
        m_SaveDataVersion = m_SaveJob.m_Version;
        m_bLastSaveFailed = m_SaveJob.m_bPrefsFailed;
        if (m_bLastSaveFailed)
        {
            m_sLastFailedFile.assign(Prefs::FILE_NAME);
        }
        else
        {
            m_sLastFailedFile.clear();
            OnGameDataSaved.Raise();
        }
    }
    if (m_iSavesQueued > 0)
    {
        // The count is cleared before the new job starts, so requests made during that job are
        // counted afresh.
        const std::int32_t saves = m_iSavesQueued;
        m_iSavesQueued = 0;
        if (CanWrite())
            BeginBackgroundSave(saves);
    }
}

void cSaveDataManager::FinishBackgroundSaves()
{
    // A loop, because TakeBackSave may start another job for queued requests.
    while (m_bSaveInFlight)
    {
        m_SaveWorker.Wait();
        TakeBackSave();
    }
    m_iSavesQueued = 0;
}

void cSaveDataManager::Update()
{
    // Polls without blocking, so the FinishSave calls and OnGameDataSaved happen here and not on
    // the worker.
    if (m_bSaveInFlight && !m_SaveWorker.IsBusy())
        TakeBackSave();
}

void cSaveDataManager::OnDestroy()
{
    // Dropping the queue first keeps TakeBackSave from starting a new job during destruction; the
    // running one is still waited for, since it uses this object's job and components.
    m_iSavesQueued = 0;
    if (m_bSaveInFlight)
    {
        m_SaveWorker.Wait();
        TakeBackSave();
    }
}

std::int32_t cSaveDataManager::NextVersion(std::int32_t saves) const
{
    // Adding at most the remaining room makes the version stay at the 32-bit maximum instead of
    // wrapping round.
    const std::int32_t room = std::numeric_limits<std::int32_t>::max() - m_SaveDataVersion;
    return m_SaveDataVersion + std::min(saves, room);
}

// With a prefix "save", a key "player" and an extension "dat" the result is "save_player.dat".
// Assigning into the given string lets repeated saves reuse its memory.
void cSaveDataManager::FileNameInto(const cSaveDataComponent& component, std::string& out) const
{
    out.assign(m_SaveFilePrefix);
    out += '_';
    out += component.SaveKey();
    out += '.';
    out += m_FileExtension;
}

// Collects all problems first, so the player gets one message, not one per file.
void cSaveDataManager::ReportUnreadableFiles() const
{
    std::vector<std::string> files;
    for (const cSaveDataComponent* component : m_SaveDataComponents)
    {
        if (component != nullptr && !component->ReadProblem().empty())
            files.push_back(fmt::format("{} ({})", GetFileName(*component), component->ReadProblem()));
    }
    if (const std::string problem = Prefs::ReadProblem(); !problem.empty())
        files.push_back(fmt::format("{} ({})", Prefs::FILE_NAME, problem));
    if (files.empty())
        return;
    TellPlayer(fmt::format("The saved game cannot be read: {}, in {}. The files are left as they are and "
                           "nothing is saved over them while the game runs, so the progress in them is "
                           "not lost. Close the game and make the files readable again.",
                           fmt::join(files, ", "), Paths::Persistent()));
}

void cSaveDataManager::ReportSaveFailedAtQuit() const
{
    TellPlayer(fmt::format("The game could not be saved as it closed: {} was not written (see the log). "
                           "The files of the last save that completed are kept as they were.",
                           m_sLastFailedFile.empty() ? std::string("a file") : m_sLastFailedFile));
}

void cSaveDataManager::TellPlayer(const std::string& message)
{
    Log::Error("{}", message);
    Application::ReportFailure(message);
    // The log and the failure report come first, so the message is recorded even when there is no
    // app object to show an alert.
    if (Main::ZovApp != nullptr)
    {
        Main::ZovApp->ShowNativeAlert(ZovApp::eNativeMessageType::NATIVE_MESSAGE_STANDARD, "Saved game",
                                      message, "OK");
    }
}

// Saves one file only: the version, the preferences and OnGameDataSaved are left to the full save.
bool cSaveDataManager::SaveGame(cSaveDataComponent& component)
{
    if (!CanWrite())
        return WriteRefused("Save");
    FinishBackgroundSaves();
    return component.SaveFile(GetFileName(component));
}

bool cSaveDataManager::SaveGame(std::string_view key)
{
    cSaveDataComponent* component = GetSaveDataComponent(key);
    // An unknown key counts as a failed save.
    return component != nullptr && SaveGame(*component);
}

void cSaveDataManager::LoadSaveGame()
{
    if (m_bStartFailed)
        return;
    FinishBackgroundSaves();
    for (cSaveDataComponent* component : m_SaveDataComponents)
    {
        if (component != nullptr)
            LoadSaveGame(*component);
    }
    OnGameDataLoaded.Raise();
}

void cSaveDataManager::LoadSaveGame(cSaveDataComponent& component)
{
    if (m_bStartFailed)
        return;
    FinishBackgroundSaves();
    // A missing file is a normal case, such as a first run, and the component decides what its
    // record should then hold.
    if (Files::Exists(GetFilePath(component)))
        component.LoadFile(GetFileName(component));
    else
        component.FileNotFound();
}

void cSaveDataManager::LoadSaveGame(std::string_view key)
{
    if (cSaveDataComponent* component = GetSaveDataComponent(key))
        LoadSaveGame(*component);
}

void cSaveDataManager::DeleteSave()
{
    if (!CanWrite())
    {
        WriteRefused("Delete");
        return;
    }
    // Otherwise the worker could write a file again after it was deleted.
    FinishBackgroundSaves();
    for (cSaveDataComponent* component : m_SaveDataComponents)
    {
        if (component != nullptr)
            component->DeleteFile(GetFileName(*component));
    }
}

cSaveDataComponent* cSaveDataManager::GetSaveDataComponent(std::string_view key) const
{
    for (cSaveDataComponent* component : m_SaveDataComponents)
    {
        if (component != nullptr && component->SaveKey() == key)
            return component;
    }
    return nullptr;
}

std::string cSaveDataManager::GetFileName(const cSaveDataComponent& component) const
{
    std::string name;
    FileNameInto(component, name);
    return name;
}

std::string cSaveDataManager::GetFilePath(const cSaveDataComponent& component) const
{
    return Paths::Join(Paths::Persistent(), GetFileName(component));
}

void cSaveDataManager::SetSaveDataVersion(std::int32_t version, bool commit)
{
    // A job taken back later would replace the version set here with its own.
    FinishBackgroundSaves();
    m_SaveDataVersion = version;
    Prefs::SetInt(m_SaveDataVersionKey, version);
    if (commit)
        Prefs::Save();
}

// Listeners have to subscribe again after this.
void cSaveDataManager::ResetEvents()
{
    OnGameDataLoaded.Clear();
    OnGameDataStart.Clear();
    OnGameDataSaved.Clear();
}
