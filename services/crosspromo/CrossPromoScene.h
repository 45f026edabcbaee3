#pragma once

#include <string>
#include <vector>

class Scene;

// The cross-promotion: its data on the remote data manager's object (made before by AddRemoteData)
// and the video player's object with the engine's video player and the placements.
void AddCrossPromo(Scene& scene);

// `--validate-data`: the embedded CRC list and the copies it names (present, matching CRCs), the
// embedded catalogue (readable, package ids, videos listed), the default "xpro" placements (they
// read, and name the location "TitleScreen") and the panel's animator controller.
void ValidateCrossPromoData(std::vector<std::string>& problems);
