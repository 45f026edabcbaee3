#pragma once
// The audio manager's tables as a data file (data/audio/sounds.json): which clip each sound and
// music id plays, with its volume, loop flag, group, default delay and interface flag. Ids and
// groups are written by their names ("COINS_RECEIVED", "JUKEBOX") so the file reads on its own.
//
//     {"sounds": [{"name": "Coins", "sound": "COINS_RECEIVED", "filePath": "audio/sfx/coins.json",
//                  "volume": 0.8, "looped": false, "group": "NONE", "delay": 0, "UISound": false}],
//      "music":  [{"name": "Theme", "music": "MAIN_MENU", "filePath": "audio/music/theme.json",
//                  "looped": true, "volume": 0.5}],
//      "ambient": []}
//
// An unknown id or group, or an id listed twice, is a warning of the data check; the line is skipped.

#include "interface/audio/cAudioManager.h"

#include <string>
#include <vector>

class cAudioTables
{
public:
    std::vector<cAudioManager::cSoundClipInfo> m_Sounds;
    std::vector<cAudioManager::cMusicClipInfo> m_Music;
    std::vector<cAudioManager::cAmbientClipInfo> m_Ambient;

    // Reads the file (a name inside the read-only data folder); false when it is missing or not JSON.
    bool Load(const std::string& relativePath);
    // Every problem of the file and of the clips it names (the data check).
    static std::vector<std::string> Validate(const std::string& relativePath = "audio/sounds.json");

    static cAudioManager::eSound ParseSound(std::string_view name);
    static cAudioManager::eMusic ParseMusic(std::string_view name);
    static cAudioManager::eGroup ParseGroup(std::string_view name, bool& ok);
};
