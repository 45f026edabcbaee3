/*
 * Chooses which promoted videos may be shown, plays them in priority order and supplies the
 * current one's frame, name and store address. UpdateCatalog filters the catalogue into
 * m_AvailableVideos and raises CatalogUpdated; PlayNextVideo picks an entry, and
 * OnLoopPointReached counts its plays and moves on. m_iCurrentVideoIndex is meaningful only while
 * m_bResetOnNextVideo is false, so a rebuilt list has no current video until the next
 * PlayNextVideo. Tags, limits and the last active location live in the placements component on the
 * same object.
 */
#include "services/crosspromo/cCrossPromoVideoPlayer.h"

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/video/VideoPlayer.h"
#include "platform/runtime/PlatformUtils.h"
#include "platform/runtime/PlintharManager.h"
#include "services/crosspromo/CrossPromoDebug.h"

#include <algorithm>

namespace
{
// Plain range checks keep the test to ASCII and independent of the locale, unlike std::isalpha.
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

bool cCrossPromoVideoPlayer::IsPackageId(std::string_view text)
{
    if (text.empty() || text.size() > MAX_PACKAGE_ID)
    {
        return false;
    }
    int parts = 0;
    std::size_t start = 0;
    // The "<=" matters: for "a.b." the last start equals the size, which yields an empty part and
    // a refusal. With "<" the trailing dot would pass.
    while (start <= text.size())
    {
        std::size_t end = text.find('.', start);
        if (end == std::string_view::npos)
        {
            end = text.size();
        }
        const std::string_view part = text.substr(start, end - start);
        // Each part must start with a letter and go on with letters, digits or underscores:
        // "a.b_1" passes, "a.1b" and "a..b" do not.
        if (part.empty() || !IsLetter(part.front()) ||
            !std::all_of(part.begin(), part.end(),
                         [](char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }))
        {
            return false;
        }
        ++parts;
        start = end + 1;
    }
    // A single part such as "game" is not enough.
    return parts >= 2;
}

// ---- lifecycle ----

void cCrossPromoVideoPlayer::Awake()
{
    Instance = this;
    m_VideoPlayer = GetGameObject()->GetComponent<VideoPlayer>();
    if (m_VideoPlayer != nullptr)
    {
        // The callback holds this pointer; OnDestroy clears it because the video player may
        // outlive this component.
        m_VideoPlayer->loopPointReached = [this](VideoPlayer&) { OnLoopPointReached(); };
    }
    m_LocationInfo = GetGameObject()->GetComponent<cCrossPromoVideoLocations>();
    // Subscribed before Init below, so an event raised during that call is not missed.
    cRemoteCrossPromoData::OnFinishedDownloadingAssets.Add(
        this, &cCrossPromoVideoPlayer::OnFinishedDownloadingAssets);
    // Without the manager or the data object _data stays null; UpdateCatalog then does nothing and
    // the list stays empty.
    if (cRemoteDataManager::Instance != nullptr)
    {
        if (GameObject* object = World::Get().Find(cRemoteCrossPromoData::REMOTE_DATA_OBJECT))
        {
            _data = object->GetComponent<cRemoteCrossPromoData>();
        }
        if (_data != nullptr)
        {
            _data->Init();
        }
    }
}

void cCrossPromoVideoPlayer::OnEnable()
{
    UpdateCatalog();
}

void cCrossPromoVideoPlayer::OnDestroy()
{
    cRemoteCrossPromoData::OnFinishedDownloadingAssets.RemoveAll(this);
    if (m_VideoPlayer != nullptr)
    {
        m_VideoPlayer->loopPointReached = nullptr;
    }
    // A tap after the player went must not reach it.
    if (Instance == this)
    {
        Instance = nullptr;
    }
}

void cCrossPromoVideoPlayer::OnApplicationPause(bool paused)
{
    if (paused)
    {
        return;
    }
    // The player may have installed a promoted game while away, so the installed check has to run
    // again.
    UpdateCatalog();
    if (m_bShouldBePlayingVideo && m_VideoPlayer != nullptr)
    {
        // Play alone does nothing to a video the engine still counts as playing; pausing first
        // makes it take effect, and no Stop is used, so the video is not rewound.
        m_VideoPlayer->Pause();
        m_VideoPlayer->Play();
    }
}

void cCrossPromoVideoPlayer::OnFinishedDownloadingAssets(bool success)
{
    if (success)
    {
        UpdateCatalog();
    }
}

// ---- the list ----

void cCrossPromoVideoPlayer::UpdateCatalog()
{
    if (_data == nullptr)
    {
        return;
    }
    _data->GetCatalogItems(m_CatalogItems);
    m_AvailableVideos.clear();
    const std::string& own = Plinthar::Base::Runtime::PlintharManager::AppIdentifier();
    for (const sCatalogItem& item : m_CatalogItems)
    {
        // Checked first because the id is handed to the platform calls here and in GetStoreURL.
        if (!IsPackageId(item.m_AndroidBundleID))
        {
            CrossPromoDebug::Log("Not a package id, video skipped: " + item.m_Video);
            continue;
        }
        if (item.m_AndroidBundleID == own)
        {
            CrossPromoDebug::Log("This video is for this game!: " + item.m_Video);
            continue;
        }
        if (PlatformUtils::IsAppInstalled(item.m_AndroidBundleID))
        {
            CrossPromoDebug::Log("Game already installed : " + item.m_AndroidBundleID);
            continue;
        }
        // The allowed tags come from the placements, so without them no video qualifies.
        if (m_LocationInfo == nullptr)
        {
            continue;
        }
        for (const std::string& tag : m_LocationInfo->m_RemoteTags)
        {
            if (item.DoesTagExist(tag))
            {
                // Stored as a copy, so PlayNextVideo can erase it without touching m_CatalogItems.
                // The break keeps a video that matches two allowed tags from being listed twice.
                m_AvailableVideos.push_back(item);
                CrossPromoDebug::Log("Available video : " + item.m_Video);
                break;
            }
        }
    }
    // The old index says nothing about the new list; the next PlayNextVideo starts at 0, and
    // HasCurrent is false until then.
    m_bResetOnNextVideo = true;
    // Equal priorities keep their catalogue order, so a list always plays the same way.
    std::stable_sort(m_AvailableVideos.begin(), m_AvailableVideos.end(),
                     [](const sCatalogItem& a, const sCatalogItem& b)
                     { return a.m_iPriority < b.m_iPriority; });
    // Raised last, as the panel's handler at once asks CanShowAds, which needs the finished list.
    CatalogUpdated.Raise();
}

bool cCrossPromoVideoPlayer::HasCurrent() const
{
    return !m_AvailableVideos.empty() && !m_bResetOnNextVideo && m_iCurrentVideoIndex >= 0 &&
           m_iCurrentVideoIndex < static_cast<std::int32_t>(m_AvailableVideos.size());
}

// ---- playing ----

void cCrossPromoVideoPlayer::PlayNextVideo(std::int32_t loopCount)
{
    if (m_AvailableVideos.empty())
    {
        return;
    }
    const auto count = static_cast<std::int32_t>(m_AvailableVideos.size());
    // A new list starts at index 0, a pending first play keeps the present index, and otherwise
    // the index moves on by one.
    if (m_bResetOnNextVideo)
    {
        m_iCurrentVideoIndex = 0;
        m_bResetOnNextVideo = false;
        m_bFirstVideoPlay = false;
    }
    else if (m_bFirstVideoPlay)
    {
        m_bFirstVideoPlay = false;
    }
    else
    {
        ++m_iCurrentVideoIndex;
    }
    // Wraps around: with three videos, index 2 becomes 3 and then 0.
    if (m_iCurrentVideoIndex < 0 || m_iCurrentVideoIndex >= count)
    {
        m_iCurrentVideoIndex = 0;
    }
    // m_iLoopsLeft counts down, while m_iLoopCount keeps the full number for the next video.
    m_iLoopsLeft = m_iLoopCount = loopCount;
    if (m_VideoPlayer == nullptr)
    {
        return;
    }
    const sCatalogItem& item = m_AvailableVideos[static_cast<std::size_t>(m_iCurrentVideoIndex)];
    bool embedded = false;
    const std::optional<std::string> path =
        _data != nullptr ? _data->GetAssetPath(item.m_Video, embedded) : std::optional<std::string>{};
    // Embedded videos lie in the read-only data folder, which this build's file system can see, so
    // every path is checked.
    if (path && Files::Exists(*path))
    {
        m_GameName = item.m_GameName;
        // The engine's player keeps playing what it plays when asked to play again: stopping first
        // makes the new address (or the same video again) start from its first frame.
        m_VideoPlayer->Stop();
        // With one play left the video must end by itself. Otherwise it loops, and
        // OnLoopPointReached turns looping off before the last play.
        m_VideoPlayer->isLooping = m_iLoopsLeft != 1;
        m_VideoPlayer->url = *path;
        m_VideoPlayer->Play();
        m_bShouldBePlayingVideo = true;
        CrossPromoDebug::Log("Playing Video player at location: " + GetLastActiveLocation());
        VideoShown.Raise(item.m_Video, GetLastActiveLocation());
        return;
    }
    CrossPromoDebug::Log(path ? "File: " + *path + " doesnt exist!" : std::string("Asset was null!"));
    // item refers into this vector and must not be used after the erase.
    m_AvailableVideos.erase(m_AvailableVideos.begin() + m_iCurrentVideoIndex);
    AvailableItemRemoved.Raise();
    // Each failed attempt shortens the list, so the calls end at a file that exists or at the
    // empty check on top.
    PlayNextVideo(loopCount);
}

void cCrossPromoVideoPlayer::OnLoopPointReached()
{
    // Zero or below means endless, so nothing is counted and the video keeps looping.
    if (m_iLoopsLeft <= 0)
    {
        return;
    }
    // With a count of 2, the first end sees 2, leaves 1 and turns looping off; the second sees 1
    // and starts the next video with 2 again.
    const std::int32_t was = m_iLoopsLeft--;
    if (was == 2 && m_VideoPlayer != nullptr)
    {
        m_VideoPlayer->isLooping = false;
    }
    if (was == 1 && m_bShouldBePlayingVideo)
    {
        PlayNextVideo(m_iLoopCount);
    }
}

void cCrossPromoVideoPlayer::StopVideos()
{
    if (m_VideoPlayer != nullptr)
    {
        // Cleared so that neither a late loop event nor a return from pause starts the video
        // again.
        m_bShouldBePlayingVideo = false;
        m_VideoPlayer->Stop();
    }
}

void cCrossPromoVideoPlayer::StopVideos(const std::string& location)
{
    // A panel can stop just the video of the location shown last, so hiding one does not end
    // playback that belongs to another.
    if (location != GetLastActiveLocation())
    {
        return;
    }
    CrossPromoDebug::Log("Stopping Video player at location: " + location);
    StopVideos();
}

// ---- taps and queries ----

void cCrossPromoVideoPlayer::OnButtonPressed(const PressedAction& buttonPressAction)
{
    // Also refuses taps between a rebuild and the next video, when the index may point at a
    // different entry than the one the player saw.
    if (!HasCurrent())
    {
        Log::Info("cCrossPromoVideoPlayer.OnButtonPressed: no video is showing");
        return;
    }
    const std::string url = GetStoreURL();
    // The callback may be empty, and calling an empty std::function throws.
    if (url.empty() || !buttonPressAction)
    {
        Log::Info("cCrossPromoVideoPlayer.OnButtonPressed: no store address");
        return;
    }
    Log::Info("cCrossPromoVideoPlayer.OnButtonPressed: {}", url);
    buttonPressAction(m_AvailableVideos[static_cast<std::size_t>(m_iCurrentVideoIndex)].m_Video,
                      GetLastActiveLocation(), url);
}

std::string cCrossPromoVideoPlayer::GetStoreURL() const
{
    // Checks the range itself and not through HasCurrent, so m_bResetOnNextVideo has no influence
    // here; OnButtonPressed tests that first.
    if (m_AvailableVideos.empty() || m_iCurrentVideoIndex < 0 ||
        m_iCurrentVideoIndex >= static_cast<std::int32_t>(m_AvailableVideos.size()))
    {
        return std::string();
    }
    const std::string& id =
        m_AvailableVideos[static_cast<std::size_t>(m_iCurrentVideoIndex)].m_AndroidBundleID;
    if (!IsPackageId(id))
    {
        CrossPromoDebug::Log("GetStoreURL() - not a package id");
        return std::string();
    }
    const std::string url = PlatformUtils::GetAppInStoreURL(id);
    CrossPromoDebug::Log("GetStoreURL() - " + url);
    return url;
}

bool cCrossPromoVideoPlayer::CanShowAds() const
{
    // Needs at least one video, placements, and the switch off. Show asks this before it does
    // anything else.
    return !m_AvailableVideos.empty() && m_LocationInfo != nullptr && !m_LocationInfo->m_bDisabledOnNoAds;
}

std::uint32_t cCrossPromoVideoPlayer::GetVideoTexture() const
{
    // 0 stands for no frame; the panel passes it on to its image when playback ends.
    return m_VideoPlayer != nullptr && m_VideoPlayer->IsPlaying() ? m_VideoPlayer->TextureId() : 0;
}

cCrossPromoVideoPlayer::sCatalogItem cCrossPromoVideoPlayer::GetActiveCatalogItem() const
{
    // Returns a copy, which stays valid when the list is rebuilt; without a current video it is a
    // default item.
    return HasCurrent() ? m_AvailableVideos[static_cast<std::size_t>(m_iCurrentVideoIndex)] : sCatalogItem{};
}

std::string cCrossPromoVideoPlayer::GetActiveCatalogGameName() const
{
    return HasCurrent() ? m_AvailableVideos[static_cast<std::size_t>(m_iCurrentVideoIndex)].m_GameName
                        : std::string();
}

const cCrossPromoVideoLocations::cXProLocationInfo*
cCrossPromoVideoPlayer::GetLocationInfo(const std::string& location) const
{
    // The pointer leads into the placements' own list and is valid just until they are next
    // replaced.
    return m_LocationInfo != nullptr ? m_LocationInfo->GetLocationInfo(location) : nullptr;
}

void cCrossPromoVideoPlayer::SetLastActiveLocation(const std::string& location)
{
    // Without placements the name is dropped, and GetLastActiveLocation answers with an empty
    // string.
    if (m_LocationInfo != nullptr)
    {
        m_LocationInfo->SetLastActiveLocation(location);
    }
}

std::string cCrossPromoVideoPlayer::GetLastActiveLocation() const
{
    return m_LocationInfo != nullptr ? m_LocationInfo->m_LastActiveLocation : std::string();
}
