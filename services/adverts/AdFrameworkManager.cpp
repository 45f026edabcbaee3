/*
 * Turns the advert library's JSON texts into stored state and raised events, and turns the game's
 * show requests into library calls plus bookkeeping. A successful rewarded show, or a fallback
 * offer, opens an attempt; the matching reward message or the end of the fallback wait then puts a
 * result in m_Rewards, and GetLastReward takes it out and closes the attempt. Offer-wall gems skip
 * the attempt and go straight to the save record once that exists. Awake must run before the
 * library can deliver messages, and Update must keep running, because it ends the fallback wait
 * and a sound pause left over from an advert.
 */
#include "services/adverts/AdFrameworkManager.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "floor/board/cInputManager.h"
#include "services/adverts/AdFrameworkInterface.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using OJson = nlohmann::ordered_json;

// A double holds both 32-bit limits exactly, so clamping to them and casting back cannot land
// outside the integer range.
constexpr double INT32_LOW = static_cast<double>(std::numeric_limits<std::int32_t>::min());
constexpr double INT32_HIGH = static_cast<double>(std::numeric_limits<std::int32_t>::max());
// A fallback wait longer than this is a bad offer, not a wait.
constexpr std::int32_t MAX_FALLBACK_SECONDS = 3600;

// Converts by cutting off the fraction, so callers choose the rounding first: WholeNumber rounds
// to nearest, ParseReward truncates. A value of 3000000000 becomes 2147483647.
std::int32_t Clamp32(double value)
{
    // NaN compares false with both limits, so the clamp would let it through, and casting it to an
    // integer is undefined behaviour.
    if (std::isnan(value))
    {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(value, INT32_LOW, INT32_HIGH));
}

// The library's text as a JSON object within the size and depth limits; none (with the reason) else.
std::optional<OJson> ParseObject(const std::string& text, std::string& error)
{
    // The size and depth checks work on the raw text and come before the parser, so an oversized
    // or deeply nested text is never built into a tree. Exactly 16384 bytes still passes; 16385
    // does not.
    if (text.size() > AdFrameworkManager::MAX_MESSAGE_BYTES)
    {
        error = "message of " + std::to_string(text.size()) + " bytes is too large";
        return std::nullopt;
    }
    if (!Json::WithinDepth(text, AdFrameworkManager::MAX_MESSAGE_DEPTH))
    {
        error = "message is nested too deeply";
        return std::nullopt;
    }
    OJson value;
    if (!Json::Parse(text, value, error, AdFrameworkManager::MAX_MESSAGE_BYTES))
    {
        return std::nullopt;
    }
    // Valid JSON such as a bare array or number also ends here, which lets callers look up keys
    // without checking the type again.
    if (!value.is_object())
    {
        error = "message is not a JSON object";
        return std::nullopt;
    }
    return value;
}

// A whole number: the nearest one (a half to the even neighbour), held to 32 bits; none for a value
// that is not a number.
std::optional<std::int32_t> WholeNumber(const OJson& value)
{
    if (!value.is_number())
    {
        return std::nullopt;
    }
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return Clamp32(std::nearbyint(value.get<double>()));
}

// Reads a numeric flag. A missing key, text, null and also a JSON true or false count as zero,
// because only numbers pass WholeNumber. Rounding comes first, so 0.4 is false and 0.6 is true.
bool NonZero(const OJson& object, const char* key)
{
    auto it = object.find(key);
    if (it == object.end())
    {
        return false;
    }
    const std::optional<std::int32_t> value = WholeNumber(*it);
    return value.value_or(0) != 0;
}

// An unreadable text and one without a "locations" array both give an empty list, and the parse
// error is dropped without a log line.
std::vector<std::optional<std::string>> ReadLocations(const std::string& text)
{
    std::vector<std::optional<std::string>> locations;
    std::string error;
    const std::optional<OJson> object = ParseObject(text, error);
    // The order matters: the object is const, and operator[] on a const JSON object needs the key
    // to exist, so contains has to be asked first.
    if (!object || !object->contains("locations") || !(*object)["locations"].is_array())
    {
        return locations;
    }
    for (const OJson& element : (*object)["locations"])
    {
        // An element that is not text stays in the list as none, so the positions still match the
        // library's array.
        locations.push_back(element.is_string() ? std::optional<std::string>(element.get<std::string>())
                                                : std::nullopt);
    }
    return locations;
}

bool ReadTestAnswer(const std::string& text, std::optional<std::string>& testMsg)
{
    // Cleared before parsing so that a caller who reuses the variable never sees the message of an
    // earlier test.
    testMsg.reset();
    std::string error;
    const std::optional<OJson> object = ParseObject(text, error);
    if (!object)
    {
        return false;
    }
    if (auto it = object->find("msg"); it != object->end() && it->is_string())
    {
        testMsg = it->get<std::string>();
    }
    // The verdict does not depend on the message: an answer without "msg" can still be true, and
    // one with "msg" but no numeric "canshow" is false.
    return NonZero(*object, "canshow");
}
} // namespace

// -------------------------------------------------------------------------------------------------
// Creation

void AdFrameworkManager::Awake()
{
    Main::AdFrameworkManager = this;
    // Each name here needs its own branch in the handler below, since a name without one falls
    // through to the banner callback. The handlers are registered before Attach hands the names
    // out, so a message finds its receiver from the start.
    for (const char* name : {"RewardQueuedCallback", "RewardGivenCallback", "AdvertHasAudioCallback",
                             "BannerAdvertOpenedCallback"})
    {
        const std::string method = name;
        // The name is captured by value because the handler outlives this loop iteration.
        RegisterMessage(method,
                        [this, method](const std::string& message)
                        {
                            if (method == "RewardQueuedCallback")
                            {
                                RewardQueuedCallback(message);
                            }
                            else if (method == "RewardGivenCallback")
                            {
                                RewardGivenCallback(message);
                            }
                            else if (method == "AdvertHasAudioCallback")
                            {
                                AdvertHasAudioCallback(message);
                            }
                            else
                            {
                                BannerAdvertOpenedCallback(message);
                            }
                        });
    }
    // These texts must equal the registered names exactly, as messages are matched by name. The
    // members not set here stay none.
    AdFrameworkInterface::CallbackMethodNames names;
    names.RewardQueued = "RewardQueuedCallback";
    names.RewardGiven = "RewardGivenCallback";
    names.AdvertHasAudio = "AdvertHasAudioCallback";
    names.BannerAdShowing = "BannerAdvertOpenedCallback";
    m_Bridge = AdFrameworkInterface::Attach(*this, names);
    cSaveDataManager::OnGameDataStart.Add(this, &AdFrameworkManager::OnGameDataStart);
}

void AdFrameworkManager::OnDestroy()
{
    cSaveDataManager::OnGameDataStart.RemoveAll(this);
    // Listeners that muted the game for an advert would otherwise wait for a resume event that
    // this object can no longer send.
    if (m_bAudioPaused)
    {
        SetAudio(false);
    }
    // The global is cleared only if it still points here, so a manager that has since taken the
    // place keeps it.
    if (Main::AdFrameworkManager == this)
    {
        Main::AdFrameworkManager = nullptr;
    }
}

void AdFrameworkManager::Update()
{
    // Asks the library alone, not IsActive of this class, so a pending fallback does not keep the
    // sound paused.
    const bool libraryActive = AdFrameworkInterface::IsActive();
    // The sound comes back when the advert has gone, whatever the library said about it.
    if (m_bAudioPaused && !libraryActive)
    {
        Log::Info("AdFramework - the advert ended without reporting that its sound stopped; sound resumes");
        m_AdHasAudio = false;
        SetAudio(false);
    }
    if (m_FallbackActive)
    {
        // Unscaled time keeps the wait running when the game's time scale is zero. A wait of 0
        // seconds ends at the first step after the offer starts.
        m_fFallbackTimeLeft -= Time::UnscaledDeltaTime();
        if (m_fFallbackTimeLeft <= 0.0f)
        {
            Log::Info("AdFramework - fallback wait over for {}", m_FallbackCurrency);
            CompleteFallback(true);
        }
    }
}

// -------------------------------------------------------------------------------------------------
// Callbacks

std::optional<AdFrameworkManager::sParsedReward> AdFrameworkManager::ParseReward(const std::string& message)
{
    std::string error;
    const std::optional<OJson> object = ParseObject(message, error);
    if (!object)
    {
        Log::Warning("AdFramework - failed to parse reward message. ({})", error);
        return std::nullopt;
    }
    sParsedReward reward;
    double amount = 0.0;
    // Apart from "extra" and "error", a key is taken as the currency and its value as the amount;
    // with several such keys the last one in the text wins. For example {"coins": 12.9, "error":
    // 0} gives coins, 12 and 0. One unreadable value rejects the whole message, so no partly read
    // reward gets out.
    for (const auto& [key, value] : object->items())
    {
        if (key == "extra")
        {
            continue;
        }
        if (key == "error")
        {
            const std::optional<std::int32_t> code = WholeNumber(value);
            if (!code)
            {
                Log::Warning("AdFramework - failed to parse reward message. (error is not a number)");
                return std::nullopt;
            }
            reward.m_Error = *code;
            continue;
        }
        if (!value.is_number())
        {
            Log::Warning("AdFramework - failed to parse reward message. (amount of {} is not a number)", key);
            return std::nullopt;
        }
        amount = value.get<double>();
        reward.m_sCurrency = key;
    }
    Log::Info("AdFramework - reward - currency = {} amount = {} - error = {}", reward.m_sCurrency, amount,
              reward.m_Error);
    // Truncation comes before the clamp: 12.9 pays 12, and -2.7 becomes -2.
    reward.m_Amount = Clamp32(std::trunc(amount));
    return reward;
}

void AdFrameworkManager::RewardGivenCallback(const std::string& message)
{
    Log::Info("AdFramework - reward given callback - message: {}",
              message.size() > 512 ? message.substr(0, 512) + "..." : message);
    const std::optional<sParsedReward> reward = ParseReward(message);
    if (!reward)
    {
        return;
    }
    // The attempt stays open after a match; it closes when the game reads the reward. A message
    // refused here changes no state, so the queued text and the sound flag also stay as they were.
    if (reward->m_sCurrency != OFFER_WALL_CURRENCY &&
        (!m_sAttemptCurrency || *m_sAttemptCurrency != reward->m_sCurrency))
    {
        Log::Warning("AdFramework - reward for '{}' ignored: {}", reward->m_sCurrency,
                     m_sAttemptCurrency ? "the running video is for '" + *m_sAttemptCurrency + "'"
                                        : std::string("no video is running"));
        return;
    }
    SetupReward(reward->m_sCurrency, reward->m_Amount, reward->m_Error);
    m_QueuedString.reset();
    // Only the reported flag changes here. The pause itself lasts until the library's sound
    // message or until Update sees that the advert has gone.
    m_AdHasAudio = false;
}

void AdFrameworkManager::SetupReward(const std::string& currency, std::int32_t amount, std::int32_t error)
{
    // A later message for the same currency replaces an unread reward and does not add to it: 5
    // followed by 3 leaves 3 waiting.
    m_Rewards[currency] = sRewardData{amount, error};
    if (currency != OFFER_WALL_CURRENCY)
    {
        return;
    }
    cSaveDataPlayer* record = Main::SaveDataPlayer();
    if (Main::SaveDataComponentPlayer != nullptr && record != nullptr)
    {
        // Removed before crediting, so that OnGameDataStart cannot find the same gems and pay them
        // again. Zero or negative amounts add nothing, but the save below still takes place.
        m_Rewards.erase(currency);
        if (amount > 0)
        {
            record->AddOfferWallGems(amount);
        }
        if (Main::SaveDataManager != nullptr)
        {
            Main::SaveDataManager->SaveGame(*Main::SaveDataComponentPlayer);
        }
    }
    else
    {
        Log::Info("Offer wall gem reward received before save data is ready.  Will be collected later.");
    }
}

void AdFrameworkManager::OnGameDataStart()
{
    // Collects gems that SetupReward left waiting for want of save data. Reading takes the entry
    // out, so a second start event finds 0 and adds nothing.
    const sRewardData gems = GetLastReward(OFFER_WALL_CURRENCY);
    if (gems.m_Amount > 0)
    {
        if (cSaveDataPlayer* record = Main::SaveDataPlayer())
        {
            record->AddOfferWallGems(gems.m_Amount);
        }
    }
}

void AdFrameworkManager::RewardQueuedCallback(const std::string& message)
{
    // Kept as raw text without parsing; the next accepted reward message clears it.
    m_QueuedString = message;
}

void AdFrameworkManager::AdvertHasAudioCallback(const std::string& message)
{
    // Only the exact text "1" means sound. Anything else, "true" included, counts as silence and
    // resumes the game's sound.
    m_AdHasAudio = message == "1";
    SetAudio(m_AdHasAudio);
}

void AdFrameworkManager::SetAudio(bool paused)
{
    // The flag is set before the event so that a listener asking IsAudioPaused sees the new state.
    // The event goes out on every call, even when the value has not changed, so listeners must
    // accept repeats.
    m_bAudioPaused = paused;
    AdvertsHaveAudio.Raise(paused);
}

void AdFrameworkManager::BannerAdvertOpenedCallback(const std::string& message)
{
    // State is rebuilt from nothing for each message, so an unreadable one, or one without
    // "banners", resets it to no banner. For example {"banners": {"showing": 1, "top": 0,
    // "height": 90.5}} raises true, false, 90. The members are stored before the event, so
    // listeners can also query them.
    m_BannerAdShowing = false;
    bool atTop = false;
    int height = 0;
    std::string error;
    if (const std::optional<OJson> object = ParseObject(message, error))
    {
        if (auto it = object->find("banners"); it != object->end() && it->is_object())
        {
            m_BannerAdShowing = NonZero(*it, "showing");
            atTop = NonZero(*it, "top");
            if (auto h = it->find("height"); h != it->end())
            {
                // A banner cannot be taller than the screen is drawn; a negative one is none.
                height = std::clamp(WholeNumber(*h).value_or(0), 0, 100000);
            }
        }
    }
    else
    {
        Log::Warning("AdFramework - banner message not read ({})", error);
    }
    m_bBannerAtTop = atTop;
    m_iBannerHeight = height;
    BannerAdvertOpened.Raise(m_BannerAdShowing, atTop, height);
}

// -------------------------------------------------------------------------------------------------
// Rewards

AdFrameworkManager::sRewardData AdFrameworkManager::GetLastReward(const std::string& currency)
{
    sRewardData reward;
    if (auto it = m_Rewards.find(currency); it != m_Rewards.end())
    {
        reward = it->second;
        m_Rewards.erase(it);
    }
    // Reading closes the attempt even if nothing was waiting, and a reward message arriving
    // afterwards is refused, so callers should read only when the advert is over. While a fallback
    // is pending the attempt stays open and the read gives 0 and 0.
    if (m_sAttemptCurrency && *m_sAttemptCurrency == currency && !m_FallbackActive)
    {
        m_sAttemptCurrency.reset();
    }
    // Recorded for empty reads too, so it shows the last question asked, not the last reward paid.
    m_LastRead = std::pair{currency, reward};
    return reward;
}

// Called only once a video or fallback has really started, so a failed show leaves the earlier
// attempt and its waiting reward alone.
void AdFrameworkManager::BeginAttempt(const std::string& currency)
{
    // A reward that waits from before belongs to no attempt: it cannot pay this one.
    m_Rewards.erase(currency);
    m_sAttemptCurrency = currency;
}

// -------------------------------------------------------------------------------------------------
// Interstitials

bool AdFrameworkManager::CanShowInterstitial(const std::string& location) const
{
    return AdFrameworkInterface::CanShowInterstitial(location);
}

bool AdFrameworkManager::ShowInterstitial(const std::string& location)
{
    // The game's own permission is tested here and not in CanShowInterstitial, so that method can
    // say yes while this one refuses. A missing game manager counts as no permission.
    if (Main::GameManager == nullptr || !Main::GameManager->ShouldShowAdverts())
    {
        Log::Info("AdFramework - Show Interstitial failed - interstitials currently blocked");
        return false;
    }
    if (AdFrameworkInterface::ShowInterstitial(location))
    {
        SetAdvertInputBlock();
        Log::Info("Showed interstital at location : {}", location);
        return true;
    }
    // The skip count and block time are fetched only to explain the refusal in the log; the result
    // is already false.
    Log::Info("Skip location for {} = {}", location,
              AdFrameworkInterface::GetInterstitialSkipCount(location));
    Log::Info("Interstitial block time = {}", AdFrameworkInterface::GetInterstitialBlockTime());
    return false;
}

void AdFrameworkManager::SetAdvertInputBlock()
{
    if (Main::InputManager != nullptr)
    {
        Main::InputManager->SetInputBlockerActive(cInputManager::InputBlocker::AdFramework, true);
    }
}

// -------------------------------------------------------------------------------------------------
// Rewarded videos

bool AdFrameworkManager::ShowRewardedVideo(const std::string& location, const std::string& strCurrency)
{
    // There is room for one attempt currency only, so a second video during an advert or a
    // fallback would take over the first one's reward.
    if (AdFrameworkInterface::IsActive() || m_FallbackActive)
    {
        return false;
    }
    if (AdFrameworkInterface::ShowRewardedVideo(location, strCurrency))
    {
        BeginAttempt(strCurrency);
        SetAdvertInputBlock();
        return true;
    }
    // The fallback opens its own attempt and, unlike a library video, sets no input block, so
    // touches still reach the game.
    return AttemptFallback(location, strCurrency);
}

bool AdFrameworkManager::AttemptFallback(const std::string& location, const std::string& strCurrency)
{
    const std::string json = AdFrameworkInterface::GetRewardFallbackForLocation(location);
    if (json.empty())
    {
        return false;
    }
    std::string error;
    const std::optional<OJson> offer = ParseObject(json, error);
    if (!offer)
    {
        Log::Warning("AdFramework - fallback offer for {} not read ({})", location, error);
        return false;
    }
    // Defaults are set again for each offer so that nothing carries over from the last one. An
    // offer of {"cost": 5} therefore waits 30 seconds and costs 5 to skip.
    m_FallbackTime = 30;
    m_FallbackSkipCost = -1;
    m_FallbackSkipCurrency = std::string();
    // The reward comes from the library's value for the location, not from the offer text.
    m_FallbackReward = AdFrameworkInterface::GetRewardValueForLocation(location);
    for (const auto& [key, field] :
         {std::pair{"time", &m_FallbackTime}, std::pair{"cost", &m_FallbackSkipCost}})
    {
        if (auto it = offer->find(key); it != offer->end())
        {
            const std::optional<std::int32_t> value = WholeNumber(*it);
            if (!value)
            {
                Log::Warning("AdFramework - fallback offer for {}: {} is not a number", location, key);
                // Returning here leaves the fallback inactive and no attempt begun, because both
                // happen only after the whole offer has been read.
                return false;
            }
            *field = *value;
        }
    }
    if (auto it = offer->find("currency"); it != offer->end())
    {
        m_FallbackSkipCurrency =
            it->is_string() ? std::optional<std::string>(it->get<std::string>()) : std::nullopt;
    }
    m_FallbackCurrency = strCurrency;
    m_FallbackActive = true;
    // The wait is limited at both ends: -5 becomes 0 and 7200 becomes 3600. m_FallbackTime itself
    // keeps the offered number.
    m_fFallbackTimeLeft = static_cast<float>(std::clamp(m_FallbackTime, 0, MAX_FALLBACK_SECONDS));
    BeginAttempt(strCurrency);
    return true;
}

void AdFrameworkManager::CompleteFallback(bool bGiveReward)
{
    // Makes a second call harmless: an offer closed early and then completed again does not
    // overwrite its first result.
    if (!m_FallbackActive)
    {
        return;
    }
    // Stored directly, without the currency check of RewardGivenCallback. An offer closed early
    // still leaves an entry, with amount 0 and error 0. The attempt currency stays set until
    // GetLastReward reads the entry.
    m_Rewards[m_FallbackCurrency] = sRewardData{bGiveReward ? m_FallbackReward : 0, 0};
    m_FallbackActive = false;
    m_fFallbackTimeLeft = 0.0f;
}

bool AdFrameworkManager::CanShowRewardedVideo(const std::string& location) const
{
    // Covers library videos only. ShowRewardedVideo can still succeed after a false here if the
    // location has a fallback offer.
    return AdFrameworkInterface::CanShowRewardedVideo(location);
}

bool AdFrameworkManager::IsActive() const
{
    return m_FallbackActive || AdFrameworkInterface::IsActive();
}

// -------------------------------------------------------------------------------------------------
// Banners and offer wall

bool AdFrameworkManager::ShowBanner(const std::string& location)
{
    // The result does not update IsBannerAdvertShowing; that state, the position and the height
    // change only when the library's banner message arrives. HideBanner works the same way.
    return AdFrameworkInterface::ShowBanner(location);
}

void AdFrameworkManager::HideBanner()
{
    AdFrameworkInterface::HideBanner();
}

void AdFrameworkManager::SetBannerBlockTime(int seconds)
{
    AdFrameworkInterface::SetBannerBlockTime(seconds);
}

int AdFrameworkManager::GetBannerBlockTime() const
{
    return AdFrameworkInterface::GetBannerBlockTime();
}

bool AdFrameworkManager::ShowOfferWall(const std::string& location)
{
    if (!AdFrameworkInterface::ShowOfferWall(location))
    {
        return false;
    }
    // No attempt is opened, as offer-wall gems are accepted without one. The input block is set
    // only after the wall has really opened.
    SetAdvertInputBlock();
    return true;
}

bool AdFrameworkManager::CanShowOfferWall(const std::string& location) const
{
    return AdFrameworkInterface::CanShowOfferWall(location);
}

// -------------------------------------------------------------------------------------------------
// Developer lists and tests

std::vector<std::optional<std::string>> AdFrameworkManager::GetInterstitialLocations() const
{
    // An empty result can mean either no locations or an answer that could not be read; the same
    // holds for the other three lists.
    return ReadLocations(AdFrameworkInterface::GetInterstitialLocations());
}

std::vector<std::optional<std::string>> AdFrameworkManager::GetRewardedVideoLocations() const
{
    return ReadLocations(AdFrameworkInterface::GetRewardedVideoLocations());
}

std::vector<std::optional<std::string>> AdFrameworkManager::GetBannerLocations() const
{
    return ReadLocations(AdFrameworkInterface::GetBannerLocations());
}

std::vector<std::optional<std::string>> AdFrameworkManager::GetOfferWallLocations() const
{
    return ReadLocations(AdFrameworkInterface::GetOfferWallLocations());
}

// False covers both a refusal and an unreadable answer. A filled testMsg shows that the answer was
// read, but an empty one does not prove the opposite.
bool AdFrameworkManager::TestCanShowInterstitial(const std::string& location,
                                                 std::optional<std::string>& testMsg) const
{
    return ReadTestAnswer(AdFrameworkInterface::TestCanShowInterstitial(location), testMsg);
}

bool AdFrameworkManager::TestCanShowRewardedVideo(const std::string& location,
                                                  std::optional<std::string>& testMsg) const
{
    return ReadTestAnswer(AdFrameworkInterface::TestCanShowRewardedVideo(location), testMsg);
}

bool AdFrameworkManager::TestCanShowBanner(const std::string& location,
                                           std::optional<std::string>& testMsg) const
{
    return ReadTestAnswer(AdFrameworkInterface::TestCanShowBanner(location), testMsg);
}

bool AdFrameworkManager::TestCanShowOfferWall(const std::string& location,
                                              std::optional<std::string>& testMsg) const
{
    return ReadTestAnswer(AdFrameworkInterface::TestCanShowOfferWall(location), testMsg);
}
