#pragma once
// The cross-promotion placements, read from the remote data set "xpro":
//   {"crosspromo": {"tags": ["cakes", ...],
//                   "locations": {"TitleScreen": {"videoloops": 2, "gamesplayed": 3}, ...},
//                   "noAdsDisables": 1}}
// "tags" are the catalogue tags that may be shown; per location, how many times each video plays
// before the next one ("videoloops", -1 when absent: forever) and how many welcome-back popups the
// player must have seen before it may show ("gamesplayed", 0 when absent). "noAdsDisables" above 0
// keeps the panel hidden (m_bDisabledOnNoAds); absent, the switch keeps its value.
//
// A set whose "crosspromo" part is broken (not an object, no "tags" or "locations", a value that is
// not a whole number) changes nothing, with a log line: the placements are replaced whole or not at
// all. Sits on the player's object and asks the player to rebuild its list after each change.

#include "engine/Component.h"

#include <cstdint>
#include <string>
#include <vector>

class cRemoteData;

class cCrossPromoVideoLocations : public Component
{
public:
    struct cXProLocationInfo
    {
        std::string name;
        // Plays of each video before the next one; 0 or below: the video loops forever.
        std::int32_t m_NumberOfLoops = -1;
        // Welcome-back popups the player must have seen before the location may show.
        std::int32_t m_NumberOfGames = 0;

        cXProLocationInfo(std::string locName, std::int32_t loops, std::int32_t numberOfGames)
            : name(std::move(locName)), m_NumberOfLoops(loops), m_NumberOfGames(numberOfGames)
        {
        }
    };

    std::string m_RemoteDataName = "xpro";
    cRemoteData* m_RemoteData = nullptr;
    std::vector<cXProLocationInfo> m_Locations;
    std::vector<std::string> m_RemoteTags;
    // While true the panel stays hidden.
    bool m_bDisabledOnNoAds = true;
    std::string m_LastActiveLocation;

    // The first location of that exact name, or none.
    const cXProLocationInfo* GetLocationInfo(const std::string& location) const;
    void SetLastActiveLocation(const std::string& location) { m_LastActiveLocation = location; }
    // The core's processed event for the set.
    void OnRemoteDataProcessed(cRemoteData* remoteData, const std::string& crcName);
    // Reads a set's text into the placements; false (nothing changed) when it is broken.
    bool ReadPlacements(const std::string& text);

    void Start() override;
    void OnDestroy() override;
};
