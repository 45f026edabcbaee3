#pragma once
// The cross-promotion video player: one per run, on an object that also holds the engine's video
// player and the placements (cCrossPromoVideoLocations). It turns the catalogue of the
// cross-promotion data into the videos that may be shown (not this game, not a game already
// installed, a tag the placements allow, a well-formed package id), sorted by priority, smallest
// first; plays them one after another, each for the number of loops asked; and answers taps with
// the current video, location and store address.
//
// Rules:
// - A rebuild of the list (a new catalogue, new placements, the app resumed) makes the next start
//   begin at the first video; until that start a tap does nothing.
// - A video whose file is missing is dropped from the list until the next rebuild.
// - Store addresses are built only from package ids of the Android form (two or more parts of a
//   letter followed by letters, digits or "_", joined by "."), so data can never shape another
//   kind of address.
// Main thread only.

#include "core/cEvent.h"
#include "engine/Component.h"
#include "services/crosspromo/cCrossPromoVideoLocations.h"
#include "services/crosspromo/cRemoteCrossPromoData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class VideoPlayer;

class cCrossPromoVideoPlayer : public Component
{
public:
    using sCatalogItem = cRemoteCrossPromoData::sCatalogItem;
    // Told the pressed video's name, the last active location and the store address.
    using PressedAction = std::function<void(const std::string& video, const std::string& location,
                                             const std::string& storeUrl)>;
    using ButtonPressAction = PressedAction;

    static constexpr std::size_t MAX_PACKAGE_ID = 255;

    // The live player (none before the first and after it goes).
    inline static cCrossPromoVideoPlayer* Instance = nullptr;
    // The list was rebuilt.
    static inline cEvent<> CatalogUpdated;
    // A video was dropped because its file is missing.
    static inline cEvent<> AvailableItemRemoved;
    // A video started: its name and the location.
    static inline cEvent<const std::string&, const std::string&> VideoShown;

    VideoPlayer* m_VideoPlayer = nullptr;
    cCrossPromoVideoLocations* m_LocationInfo = nullptr;
    cRemoteCrossPromoData* _data = nullptr;
    std::vector<sCatalogItem> m_CatalogItems;
    std::vector<sCatalogItem> m_AvailableVideos;
    std::int32_t m_iCurrentVideoIndex = 0;
    std::int32_t m_iLoopsLeft = 0;
    std::int32_t m_iLoopCount = 0;
    bool m_bFirstVideoPlay = true;
    bool m_bResetOnNextVideo = false;
    bool m_bShouldBePlayingVideo = false;
    std::string m_GameName;

    // Rebuilds m_AvailableVideos from the catalogue.
    void UpdateCatalog();
    // Starts the next available video for loopCount plays (-1: forever).
    void PlayNextVideo(std::int32_t loopCount);
    void StopVideos();
    // Stops only when location is the last active one.
    void StopVideos(const std::string& location);
    // Calls the action with the current video, location and store address when a video is
    // available and no rebuild is pending.
    void OnButtonPressed(const PressedAction& buttonPressAction);
    // "market://details?id=" + the current video's package; empty when there is none or its id is
    // not a package id.
    std::string GetStoreURL() const;
    // A video is available and the placements' switch is off.
    bool CanShowAds() const;
    // The frame texture while a video plays, else 0.
    std::uint32_t GetVideoTexture() const;
    // The current item and its game name; empty while no video is available or a rebuild is pending.
    sCatalogItem GetActiveCatalogItem() const;
    std::string GetActiveCatalogGameName() const;
    const cCrossPromoVideoLocations::cXProLocationInfo* GetLocationInfo(const std::string& location) const;
    void SetLastActiveLocation(const std::string& location);
    std::string GetLastActiveLocation() const;
    // The data's event: a rebuild after a good download run.
    void OnFinishedDownloadingAssets(bool success);
    // The video player's end of a play.
    void OnLoopPointReached();

    // Two or more parts of [A-Za-z][A-Za-z0-9_]* joined by ".", at most MAX_PACKAGE_ID characters.
    static bool IsPackageId(std::string_view text);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    bool HasCurrent() const;
};
