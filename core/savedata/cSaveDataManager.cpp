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
    if (key == "." || key == "..")
        return false;
    return std::none_of(key.begin(), key.end(),
                        [](char c) { return c == '/' || c == '\\' || c == '\0' || c == ':'; });
}
} // namespace

void cSaveDataManager::Awake()
{
    Main::SaveDataManager = this;
    if (!Prefs::HasKey(m_SaveDataVersionKey))
        Prefs::SetInt(m_SaveDataVersionKey, 0);
    else
        m_SaveDataVersion = Prefs::GetInt(m_SaveDataVersionKey, 0);
}

void cSaveDataManager::Start()
{
    RegisterSaveDataComponents();
    if (!CheckForDuplicates())
    {
        m_bStartFailed = true;
        Log::Error("The save data did not start: nothing is loaded or written this run");
        return;
    }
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
    m_bLastSaveFailed = true;
    for (cSaveDataComponent* component : m_SaveDataComponents)
    {
        if (component == nullptr)
            continue;
        m_sLastFailedFile = GetFileName(*component);
        if (!component->SaveFile(m_sLastFailedFile))
            return false;
    }
    m_sLastFailedFile = Prefs::FILE_NAME;
    const std::int32_t next = m_SaveDataVersion == std::numeric_limits<std::int32_t>::max()
                                  ? m_SaveDataVersion
                                  : m_SaveDataVersion + 1;
    SetSaveDataVersion(next, false);
    if (m_SavePlayerPrefsToo && !Prefs::Save())
        return false;
    m_bLastSaveFailed = false;
    m_sLastFailedFile.clear();
    OnGameDataSaved.Raise();
    return true;
}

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
    if (Main::ZovApp != nullptr)
    {
        Main::ZovApp->ShowNativeAlert(ZovApp::eNativeMessageType::NATIVE_MESSAGE_STANDARD, "Saved game",
                                      message, "OK");
    }
}

bool cSaveDataManager::SaveGame(cSaveDataComponent& component)
{
    if (!CanWrite())
        return WriteRefused("Save");
    return component.SaveFile(GetFileName(component));
}

bool cSaveDataManager::SaveGame(std::string_view key)
{
    cSaveDataComponent* component = GetSaveDataComponent(key);
    return component != nullptr && SaveGame(*component);
}

void cSaveDataManager::LoadSaveGame()
{
    if (m_bStartFailed)
        return;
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
    return m_SaveFilePrefix + "_" + component.SaveKey() + "." + m_FileExtension;
}

std::string cSaveDataManager::GetFilePath(const cSaveDataComponent& component) const
{
    return Paths::Join(Paths::Persistent(), GetFileName(component));
}

void cSaveDataManager::SetSaveDataVersion(std::int32_t version, bool commit)
{
    m_SaveDataVersion = version;
    Prefs::SetInt(m_SaveDataVersionKey, version);
    if (commit)
        Prefs::Save();
}

void cSaveDataManager::ResetEvents()
{
    OnGameDataLoaded.Clear();
    OnGameDataStart.Clear();
    OnGameDataSaved.Clear();
}
