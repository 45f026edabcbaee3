#pragma once
// The game's advert manager (Main.AdFrameworkManager): the one scene object through which the game
// talks to the native advert library (AdFrameworkInterface). It turns the library's JSON callbacks
// into game state (rewards waiting per currency, advert sound, the banner), offers interstitials,
// rewarded videos with a fallback offer, banners and the offer wall, blocks touch input while a
// library advert covers the game, and re-raises two static events.
//
// Rules that keep a reward honest:
// - A rewarded attempt (a library video or a fallback offer) has one currency. A reward message is
//   kept only while an attempt runs and only for its currency; a message for another currency, one
//   that comes when no attempt runs (stale, late, stray) and one that cannot be read pay nothing.
//   Offer-wall gems ("offerwall_gems") are the exception: they are paid whenever they come.
// - Reading the attempt's reward (GetLastReward with its currency) ends the attempt.
// - Amounts are cut toward zero and held to the 32-bit range; the library's texts are parsed with
//   size and depth limits.
// - A fallback offer ends: after its wait it pays its reward, and closed early it pays nothing.
// - The sound pause ends when the advert ends, also when the library never says the sound stopped.

#include "core/cEvent.h"
#include "engine/Component.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class AdFrameworkInterface;

class AdFrameworkManager : public Component
{
public:
    struct sRewardData
    {
        std::int32_t m_Amount = 0;
        std::int32_t m_Error = 0;
    };

    static constexpr const char* OFFER_WALL_CURRENCY = "offerwall_gems";
    // The library's texts longer than this, or nested deeper, are refused unread.
    static constexpr std::size_t MAX_MESSAGE_BYTES = 16 * 1024;
    static constexpr int MAX_MESSAGE_DEPTH = 8;

    // Raised with true while a library advert on screen plays sound, with false when it stops.
    inline static cEvent<bool> AdvertsHaveAudio;
    // Raised for every banner message of the library: a banner is showing, it is at the top, its
    // height in screen pixels (false, false, 0 for a message that cannot be read).
    inline static cEvent<bool, bool, int> BannerAdvertOpened;

    // ---- Callbacks of the library (by name, through the bridge's object) ----
    void RewardQueuedCallback(const std::string& message);
    void RewardGivenCallback(const std::string& message);
    void AdvertHasAudioCallback(const std::string& message);
    void BannerAdvertOpenedCallback(const std::string& message);

    // ---- Rewards ----
    // Takes the waiting reward of a currency out (0 and 0 when none waits); for the running attempt's
    // currency this ends the attempt.
    sRewardData GetLastReward(const std::string& currency);
    const std::optional<std::string>& GetQueuedString() const { return m_QueuedString; }
    bool DoesAdvertHaveAudio() const { return m_AdHasAudio; }
    bool IsBannerAdvertShowing() const { return m_BannerAdShowing; }

    // ---- Interstitials ----
    bool CanShowInterstitial(const std::string& location) const;
    // Shows one when the game core allows adverts; the input block is set when it shows.
    bool ShowInterstitial(const std::string& location);

    // ---- Rewarded videos ----
    // A library video, else the location's fallback offer; false when neither, or when an advert or a
    // fallback is already up.
    bool ShowRewardedVideo(const std::string& location, const std::string& strCurrency);
    // Sets up the location's fallback offer; false when it has none or it cannot be read.
    bool AttemptFallback(const std::string& location, const std::string& strCurrency);
    // Ends a pending fallback, paying its reward or 0 under its currency.
    void CompleteFallback(bool bGiveReward);
    bool CanShowRewardedVideo(const std::string& location) const;
    // A library advert on screen, or a fallback pending.
    bool IsActive() const;
    bool IsFallbackActive() const { return m_FallbackActive; }
    // Seconds left of a pending fallback's wait (0 when none is pending).
    float FallbackTimeLeft() const { return m_FallbackActive ? m_fFallbackTimeLeft : 0.0f; }
    // The cost to skip a pending fallback's wait; -1: no skip.
    std::int32_t FallbackSkipCost() const { return m_FallbackSkipCost; }
    // The currency of the running rewarded attempt; none between attempts.
    const std::optional<std::string>& AttemptCurrency() const { return m_sAttemptCurrency; }

    // ---- Banners and offer wall ----
    bool ShowBanner(const std::string& location);
    void HideBanner();
    void SetBannerBlockTime(int seconds);
    int GetBannerBlockTime() const;
    bool ShowOfferWall(const std::string& location);
    bool CanShowOfferWall(const std::string& location) const;
    bool IsBannerAtTop() const { return m_bBannerAtTop; }
    int BannerHeight() const { return m_iBannerHeight; }

    // ---- Developer lists and tests ----
    std::vector<std::optional<std::string>> GetInterstitialLocations() const;
    std::vector<std::optional<std::string>> GetRewardedVideoLocations() const;
    std::vector<std::optional<std::string>> GetBannerLocations() const;
    std::vector<std::optional<std::string>> GetOfferWallLocations() const;
    bool TestCanShowInterstitial(const std::string& location, std::optional<std::string>& testMsg) const;
    bool TestCanShowRewardedVideo(const std::string& location, std::optional<std::string>& testMsg) const;
    bool TestCanShowBanner(const std::string& location, std::optional<std::string>& testMsg) const;
    bool TestCanShowOfferWall(const std::string& location, std::optional<std::string>& testMsg) const;

    // The dump's view: the rewards waiting, the last reward read, whether sound is held paused.
    const std::map<std::string, sRewardData>& WaitingRewards() const { return m_Rewards; }
    const std::optional<std::pair<std::string, sRewardData>>& LastRewardRead() const { return m_LastRead; }
    bool IsAudioPaused() const { return m_bAudioPaused; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Reads a reward message: currency, amount (cut toward zero, held to 32 bits) and error; none for
    // a text that is not a JSON object within the limits or holds a value that cannot be read.
    struct sParsedReward
    {
        std::string m_sCurrency;
        std::int32_t m_Amount = 0;
        std::int32_t m_Error = 0;
    };
    static std::optional<sParsedReward> ParseReward(const std::string& message);

private:
    void OnGameDataStart();
    void SetupReward(const std::string& currency, std::int32_t amount, std::int32_t error);
    void SetAdvertInputBlock();
    void BeginAttempt(const std::string& currency);
    void SetAudio(bool paused);

    std::optional<std::string> m_QueuedString;
    bool m_AdHasAudio = false;
    bool m_BannerAdShowing = false;
    bool m_FallbackActive = false;
    std::string m_FallbackCurrency;
    std::int32_t m_FallbackReward = 1;
    std::int32_t m_FallbackTime = 30;
    std::int32_t m_FallbackSkipCost = 0;
    std::optional<std::string> m_FallbackSkipCurrency = std::string();
    std::map<std::string, sRewardData> m_Rewards;

    float m_fFallbackTimeLeft = 0.0f;
    std::optional<std::string> m_sAttemptCurrency;
    std::optional<std::pair<std::string, sRewardData>> m_LastRead;
    bool m_bAudioPaused = false;
    bool m_bBannerAtTop = false;
    int m_iBannerHeight = 0;
    AdFrameworkInterface* m_Bridge = nullptr;
};
