/*
 * Reads the audio table file into rows of cAudioManager's own types, and checks such a file for
 * mistakes. Load parses the JSON into plain line structs whose ids are still text, turns that text
 * into enum values with the Parse functions, and appends the lines that pass to m_Sounds and
 * m_Music. Lines that fail are left out and reported as warnings. Validate runs Load on a local
 * object, gathers those warnings as text, then adds checks Load does not make: that clips load and
 * that the needed ids are listed.
 */
#include "interface/audio/cAudioTables.h"

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

#include <set>

namespace
{
// The file's lines as written: ids and groups by name.
struct SoundLine
{
    std::string name;
    std::string sound;
    // The default is a name ParseGroup accepts, so a line left at its defaults belongs to no
    // group.
    std::string group = "NONE";
    std::string filePath;
    bool looped = false;
    float delay = 0.0f;
    bool UISound = false;
    float volume = 1.0f;
    // The quoted names are the keys in the JSON file; renaming one here means changing the data
    // too.
    template <class V> void Visit(V& v)
    {
        v("name", name);
        v("sound", sound);
        v("group", group);
        v("filePath", filePath);
        v("looped", looped);
        v("delay", delay);
        v("UISound", UISound);
        v("volume", volume);
    }
};

struct MusicLine
{
    std::string name;
    std::string music;
    std::string filePath;
    bool looped = true;
    float volume = 1.0f;
    template <class V> void Visit(V& v)
    {
        v("name", name);
        v("music", music);
        v("filePath", filePath);
        v("looped", looped);
        v("volume", volume);
    }
};

// Parsed only so that Load can name the entry in a warning; no row is made from it.
struct AmbientLine
{
    std::string name;
    std::string ambient;
    std::string filePath;
    float volume = 1.0f;
    template <class V> void Visit(V& v)
    {
        v("name", name);
        v("ambient", ambient);
        v("filePath", filePath);
        v("volume", volume);
    }
};

struct File
{
    std::vector<SoundLine> sounds;
    std::vector<MusicLine> music;
    std::vector<AmbientLine> ambient;
    template <class V> void Visit(V& v)
    {
        v("sounds", sounds);
        v("music", music);
        v("ambient", ambient);
    }
};
} // namespace

// Compares against SoundName for each id from 0 up to, but not including, COUNT, so the spelling
// lives in one place and the match is exact, case included. No match gives NOT_SET.
cAudioManager::eSound cAudioTables::ParseSound(std::string_view name)
{
    for (int i = 0; i < cAudioManager::SOUND_COUNT; ++i)
    {
        const auto sound = static_cast<cAudioManager::eSound>(i);
        if (cAudioManager::SoundName(sound) == name)
        {
            return sound;
        }
    }
    return cAudioManager::eSound::NOT_SET;
}

cAudioManager::eMusic cAudioTables::ParseMusic(std::string_view name)
{
    for (int i = 0; i < cAudioManager::MUSIC_COUNT; ++i)
    {
        const auto music = static_cast<cAudioManager::eMusic>(i);
        if (cAudioManager::MusicName(music) == name)
        {
            return music;
        }
    }
    return cAudioManager::eMusic::NOT_SET;
}

// NONE comes back both for a valid "no group" and for an unknown name, so the caller has to look
// at ok to tell them apart. An empty name counts as NONE.
cAudioManager::eGroup cAudioTables::ParseGroup(std::string_view name, bool& ok)
{
    ok = true;
    if (name == "NONE" || name.empty())
    {
        return cAudioManager::eGroup::NONE;
    }
    if (name == "JUKEBOX")
    {
        return cAudioManager::eGroup::JUKEBOX;
    }
    ok = false;
    return cAudioManager::eGroup::NONE;
}

// A file that cannot be loaded returns false before the object is changed. A bad line costs only
// that line, so true can come with warnings or even with no rows. Rows are appended to what the
// object already holds, and the duplicate check starts afresh on each call.
bool cAudioTables::Load(const std::string& relativePath)
{
    File file;
    if (!Json::LoadDataFile(relativePath, file))
    {
        return false;
    }
    Json::Warnings warnings;
    std::set<int> seenSounds;
    for (std::size_t i = 0; i < file.sounds.size(); ++i)
    {
        const SoundLine& line = file.sounds[i];
        const std::string path = "sounds[" + std::to_string(i) + "]";
        const cAudioManager::eSound sound = ParseSound(line.sound);
        bool groupOk = true;
        const cAudioManager::eGroup group = ParseGroup(line.group, groupOk);
        if (sound == cAudioManager::eSound::NOT_SET)
        {
            warnings.push_back({path + ".sound", "unknown sound \"" + line.sound + "\""});
            continue;
        }
        if (!groupOk)
        {
            warnings.push_back({path + ".group", "unknown group \"" + line.group + "\""});
            continue;
        }
        // The first valid line for a sound wins. This test comes after the group test so that a
        // rejected line does not claim its id: if sounds[3] is LEVEL_UP with an unknown group and
        // sounds[7] is a correct LEVEL_UP, the second is kept.
        if (!seenSounds.insert(static_cast<int>(sound)).second)
        {
            warnings.push_back({path + ".sound", "sound \"" + line.sound + "\" is listed twice"});
            continue;
        }
        // Filled by position, so the order must match the members of cSoundClipInfo.
        m_Sounds.push_back(
            {line.name, sound, group, line.filePath, line.looped, line.delay, line.UISound, line.volume});
    }
    // Needs its own set because music ids also start at 0: MAIN_MENU would otherwise clash with
    // BALLOON_POP.
    std::set<int> seenMusic;
    for (std::size_t i = 0; i < file.music.size(); ++i)
    {
        const MusicLine& line = file.music[i];
        const std::string path = "music[" + std::to_string(i) + "]";
        const cAudioManager::eMusic music = ParseMusic(line.music);
        if (music == cAudioManager::eMusic::NOT_SET)
        {
            warnings.push_back({path + ".music", "unknown music \"" + line.music + "\""});
            continue;
        }
        if (!seenMusic.insert(static_cast<int>(music)).second)
        {
            warnings.push_back({path + ".music", "music \"" + line.music + "\" is listed twice"});
            continue;
        }
        m_Music.push_back({line.name, music, line.filePath, line.looped, line.volume});
    }
    // The game defines no ambient track, so any line here names an id that does not exist.
    for (std::size_t i = 0; i < file.ambient.size(); ++i)
    {
        warnings.push_back({"ambient[" + std::to_string(i) + "].ambient",
                            "unknown ambient \"" + file.ambient[i].ambient + "\""});
    }
    Json::Detail::ReportDataWarnings(relativePath, warnings);
    return true;
}

std::vector<std::string> cAudioTables::Validate(const std::string& relativePath)
{
    std::vector<std::string> problems;
    // Must exist before Load runs, since the warnings reported there are read back from it below.
    Json::WarningCollector collector;
    cAudioTables tables;
    if (!tables.Load(relativePath))
    {
        // Stops here, so an unreadable file gives one problem instead of one for every missing
        // sound.
        problems.push_back(relativePath + ": cannot be read");
        return problems;
    }
    for (const std::string& line : collector.Lines())
    {
        problems.push_back(line);
    }
    std::set<int> listed;
    const auto checkClip = [&problems](const std::string& name, const std::string& filePath)
    {
        // An empty path gets its own message and skips the load, as joining it would name no clip
        // file.
        if (filePath.empty())
        {
            problems.push_back(name + ": no filePath");
            return;
        }
        if (AudioClip::Load(Paths::Join(Paths::ReadOnly(), filePath)) == nullptr)
        {
            problems.push_back(name + ": clip \"" + filePath + "\" does not load");
        }
    };
    for (const cAudioManager::cSoundClipInfo& info : tables.m_Sounds)
    {
        // Holds only lines that Load kept. A sound dropped for an unknown group is therefore
        // reported twice, once by Load's warning and once as not listed, while a listed sound
        // whose clip fails gets just the clip problem.
        listed.insert(static_cast<int>(info.sound));
        checkClip(relativePath + ": sound " + std::string(cAudioManager::SoundName(info.sound)),
                  info.filePath);
    }
    bool hasMainMenu = false;
    for (const cAudioManager::cMusicClipInfo& info : tables.m_Music)
    {
        hasMainMenu = hasMainMenu || info.music == cAudioManager::eMusic::MAIN_MENU;
        checkClip(relativePath + ": music " + std::string(cAudioManager::MusicName(info.music)),
                  info.filePath);
    }
    if (!hasMainMenu)
    {
        problems.push_back(relativePath + ": music MAIN_MENU is not listed");
    }
    // Every sound the game plays has a clip; the two that nothing here plays may be left out.
    for (int i = 0; i < cAudioManager::SOUND_COUNT; ++i)
    {
        const auto sound = static_cast<cAudioManager::eSound>(i);
        if (sound == cAudioManager::eSound::PURCHASE_COMPLETE_IAP ||
            sound == cAudioManager::eSound::VIP_STING)
        {
            continue;
        }
        // Of the ids 0 to 33, 32 are required. The two skipped above still have their clips
        // checked when they are listed.
        if (listed.count(i) == 0)
        {
            problems.push_back(relativePath + ": sound " + std::string(cAudioManager::SoundName(sound)) +
                               " is not listed");
        }
    }
    return problems;
}
