/*
 * Plays the part of an advert service for a host: JSON settings decide whether an interstitial,
 * rewarded video, offer wall or banner may show, and the host gets the messages. An advert call
 * runs its body through Run, under lock, where Refusal decides, the state changes and a journal
 * entry is left. Messages go out in two steps: Queue stores them and asks the host to drain, then
 * DrainMessageQueue hands them over. No thread or timer is started here, so an advert ends when a
 * call finds its time past. Nothing shows or is queued before Init.
 */
#include "native/adsim/AdSimulation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace
{
// Texts the host hands over larger than this are refused (journalled, not read).
constexpr std::size_t MAX_TEXT_BYTES = 4u << 20;
// Size of the journal ring. NextEntry drops a tenth of it when it is full, so it must be at least
// 10: below that the tenth is 0, nothing is dropped and the count runs past the ring.
constexpr std::size_t MAX_JOURNAL_ENTRIES = 10000;
// Settings remembered as found before the list starts again (see AdSimulation::Setting).
constexpr std::size_t MAX_FOUND_SETTINGS = 64;
// The answer journalled when an advert can show.
const std::string YES = "yes";
// What a limit of "none" reports as remaining.
constexpr int UNLIMITED_REMAINING = 999;

// The defaults every configuration is merged over. Durations in seconds of the host's clock. The game's
// own banner ("InGame") has no fill unless a configuration gives it one, so a plain run shows the
// whole view; the developer banner locations fill.
const char* const kDefaultConfig = R"({
  "locations_strict": false,
  "interstitial": {"fill": true, "duration": 3, "audio": true, "skip": 0, "limit": -1, "by_location": {}},
  "rewarded": {"fill": true, "duration": 5, "audio": true, "outcome": "watched", "amount": 1, "error": 3,
               "limit": -1, "by_location": {}},
  "banner": {"fill": true, "top": false, "height": 150, "by_location": {"InGame": {"fill": false}, "TopBannerTest": {"top": true}}},
  "offerwall": {"fill": false, "duration": 5, "audio": false, "gems": 0, "by_location": {}},
  "locations": {"interstitial": ["TestAd"], "rewarded": [], "banner": ["InGame", "TopBannerTest", "BottomBannerTest"],
                "offerwall": ["ingame"]},
  "reward_values": {},
  "reward_currencies": {},
  "fallbacks": {},
  "non_premium_rewards": {},
  "block_times": {"videos_will_block": 0, "interstitials_will_block": 0, "interstitial_blocks_interstitials": 0,
                  "videos_block_interstitials": 0}
})";

// The members of the callback record, in the order the host passes their method names.
const char* const kCallbackMembers[7] = {"RewardQueued",         "RewardGiven",    "RewardOfferWallGiven",
                                         "AdvertPurchase",       "AdvertHasAudio", "BannerAdShowing",
                                         "BannerClickedFunction"};

// Turns a host's null text into an empty string, so the code behind it never has to test for null
// again.
std::string Text(const char* text)
{
    return text == nullptr ? std::string() : std::string(text);
}

// Makes a host text ready for the journal. Null stays JSON null, so an entry can tell it from an
// empty text.
nlohmann::json JText(const char* text)
{
    if (text == nullptr)
    {
        return nullptr;
    }
    std::string value(text);
    // A text of 600 bytes becomes its first 512 and "...(600 bytes)". The cut counts bytes and may
    // split a UTF-8 character, which the replacing error handler of the journal's dumps puts up
    // with.
    if (value.size() > 512)
    {
        return value.substr(0, 512) + "...(" + std::to_string(value.size()) + " bytes)";
    }
    return value;
}

// The names double as section names in the settings. The caller casts eKind to the number, so the
// cases must keep step with the order of that enum.
const char* KindName(int kind)
{
    switch (kind)
    {
    case 0:
        return "interstitial";
    case 1:
        return "rewarded";
    default:
        return "offerwall";
    }
}

// The clock used until the host sets its own. It counts from its first call, so readings begin
// near 0, and a change of the system's date does not move it.
double SteadySeconds()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Settings may write a switch as true/false or as a number, where any number but 0 means true. A
// text such as "true" is neither and gives the fallback.
bool AsBool(const nlohmann::json& value, bool fallback)
{
    if (value.is_boolean())
    {
        return value.get<bool>();
    }
    if (value.is_number())
    {
        return value.get<double>() != 0.0;
    }
    return fallback;
}

double AsNumber(const nlohmann::json& value, double fallback)
{
    return value.is_number() ? value.get<double>() : fallback;
}

// Reads a number as an int by cutting off the decimals: 2.9 gives 2 and -1.5 gives -1. A value
// that is no number or lies outside the range gives the fallback.
int AsInt(const nlohmann::json& value, int fallback)
{
    if (!value.is_number())
    {
        return fallback;
    }
    const double d = value.get<double>();
    // Casting a double that does not fit an int is undefined, so the range is tested first. The
    // test is written as a negation so that NaN fails it too. Both end values are left out:
    // 2147483647 itself gives the fallback.
    if (!(d > -2147483648.0 && d < 2147483647.0))
    {
        return fallback;
    }
    return static_cast<int>(d);
}

// Makes a kept value null. The calls made every frame keep none, and assigning would still build
// and destroy a value.
void SetNull(nlohmann::json& value)
{
    if (!value.is_null())
    {
        value = nullptr;
    }
}

// A member of a JSON object; null when the value is not an object or has no such member. Settings
// come from outside, so a section of the wrong type must read as absent, never throw.
const nlohmann::json& Member(const nlohmann::json& object, std::string_view key)
{
    // One shared null that lives as long as the program, so callers may keep a reference or
    // pointer to an absent member just as they keep one to a real member.
    static const nlohmann::json none;
    if (!object.is_object())
    {
        return none;
    }
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

// Parses a host text as a JSON object; none for anything else or for oversize text.
std::optional<nlohmann::json> ParseObject(const char* text)
{
    // The length is checked before parsing, so an oversize text costs one scan and no parse. A
    // text of exactly 4194304 bytes still passes.
    if (text == nullptr || std::char_traits<char>::length(text) > MAX_TEXT_BYTES)
    {
        return std::nullopt;
    }
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, which the
    // next test catches.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object())
    {
        return std::nullopt;
    }
    return value;
}

// The kind of a JSON value as the settings tell them apart (whole and decimal numbers are one kind).
int KindOf(const nlohmann::json& value)
{
    if (value.is_number())
    {
        return 0;
    }
    // The 1 added keeps 0 free for numbers. Without it null, whose type value is 0, would count as
    // the same kind as a number.
    return static_cast<int>(value.type()) + 1;
}

// Merges data from outside (the game's "ads" set) over the settings: a value replaces a setting only
// when both are of one kind, sections merge member by member, and a new member is taken as it is.
// Anything else (null, a text where a number stands, a number where a section stands) is refused,
// listed by its path, and the setting keeps its value.
void MergeTyped(nlohmann::json& target, const nlohmann::json& patch, const std::string& path,
                std::vector<std::string>& refused)
{
    // Both sides must be objects. The caller checks the outermost pair, and the recursion is
    // reached only when the kinds match and the new value is an object. Arrays are not merged: the
    // new list replaces the old one whole.
    for (auto it = patch.begin(); it != patch.end(); ++it)
    {
        // Members are joined with dots, so a text given for the amount of the rewarded section is
        // listed as "rewarded.amount".
        const std::string at = path.empty() ? it.key() : path + "." + it.key();
        auto current = target.find(it.key());
        if (it->is_null())
        {
            refused.push_back(at);
        }
        else if (current == target.end())
        {
            // Nothing inside a new member is checked, so a null or an odd type within it goes in.
            // The readers cope, because Member, AsInt and the like fall back on what they cannot
            // use.
            target[it.key()] = *it;
        }
        else if (KindOf(*current) != KindOf(*it))
        {
            refused.push_back(at);
        }
        else if (it->is_object())
        {
            MergeTyped(*current, *it, at, refused);
        }
        else
        {
            *current = *it;
        }
    }
}
} // namespace

AdSimulation& AdSimulation::Get()
{
    // Built at the first call and kept until the program ends. The language makes this first
    // construction safe when several threads arrive together.
    static AdSimulation simulation;
    return simulation;
}

AdSimulation::AdSimulation()
{
    // A game fills the journal within minutes; growing it step by step would move every entry.
    m_Journal.reserve(MAX_JOURNAL_ENTRIES);
    LoadDefaults();
}

// The frame around a host call: lock, run the body, collect what it put into m_Outgoing, unlock,
// send. The body's own return type picks the branch, so a body that returns nothing needs no
// result. The helpers the bodies use, such as Journal, Queue and Setting, take no lock themselves
// and count on this one.
template <class F> auto AdSimulation::Run(F&& body)
{
    std::vector<Outgoing> messages;
    if constexpr (std::is_void_v<decltype(body())>)
    {
        {
            std::lock_guard lock(m_Mutex);
            try
            {
                body();
            }
            catch (const std::exception& e)
            {
                Journal("internal error", {{"what", e.what()}});
            }
            // Taken while the lock is still held, so another thread cannot add to the list or take
            // the same messages. Messages put there before a fault are still sent.
            messages.swap(m_Outgoing);
        }
        // Sending happens outside the locked scope because the host's receiver may call straight
        // back into this class, and Send takes the lock itself.
        Send(messages);
    }
    else
    {
        // No exception may cross into the host: a fault here answers with the neutral value.
        decltype(body()) result{};
        {
            std::lock_guard lock(m_Mutex);
            try
            {
                result = body();
            }
            catch (const std::exception& e)
            {
                Journal("internal error", {{"what", e.what()}});
            }
            messages.swap(m_Outgoing);
        }
        Send(messages);
        return result;
    }
}

// Builds m_Config anew and lays the ADSIM_CONFIG environment variable over it. It takes no lock:
// the constructor runs before others can reach the object, and Reset already holds it.
void AdSimulation::LoadDefaults()
{
    // This parse throws on bad JSON and no Run stands around it, so the default text must stay
    // valid.
    m_Config = nlohmann::json::parse(kDefaultConfig);
    // Setting and Refusal keep pointers into m_Config. Each change to the settings is therefore
    // followed by this call, and a new place that changes them must do the same.
    ChangedConfig();
    if (const char* env = std::getenv("ADSIM_CONFIG"); env != nullptr && *env != '\0')
    {
        if (auto patch = ParseObject(env))
        {
            // A merge patch removes a member whose new value is null. After
            // {"rewarded":{"limit":null}} the limit is absent, and Remaining then uses its own
            // fallback of -1, no limit.
            m_Config.merge_patch(*patch);
            ChangedConfig();
            Journal("ADSIM_CONFIG", {{"applied", true}});
        }
        else
        {
            Journal("ADSIM_CONFIG", {{"applied", false}, {"reason", "not a JSON object"}});
        }
    }
}

double AdSimulation::Now() const
{
    return m_Clock != nullptr ? m_Clock() : SteadySeconds();
}

// Builds the JSON only when somebody reads the entry. Slots are used again, so a slot may still
// hold fields of its earlier entry: only the fields that belong to m_Kind are read.
nlohmann::json AdSimulation::JournalEntry::ToJson() const
{
    nlohmann::json entry = {{"seq", m_iSequence}, {"time", m_fTime}, {"call", m_pszCall}};
    switch (m_Kind)
    {
    case eArgs::JSON:
        entry["args"] = m_Args;
        // A null result means the call had nothing to answer, and the member is left out instead
        // of being written as null.
        if (!m_Result.is_null())
        {
            entry["result"] = m_Result;
        }
        break;
    case eArgs::FLAG:
        entry["args"] = {{m_pszKey, m_bFlag}};
        break;
    case eArgs::LOCATION:
        entry["args"] = {{m_pszKey, m_bNullText ? nlohmann::json(nullptr) : nlohmann::json(m_sText)}};
        entry["result"] = m_sResult;
        break;
    }
    return entry;
}

// Hands out the next slot of the ring with its number, time and call name filled in. The caller
// must set m_Kind and the fields that go with it, since the slot may hold old ones.
AdSimulation::JournalEntry& AdSimulation::NextEntry(const char* call)
{
    if (m_iJournalCount >= MAX_JOURNAL_ENTRIES)
    {
        // When all 10000 slots are taken, the oldest 1000 are given up at once: the start moves
        // from 0 to 1000 and the count falls to 9000. The new entry then lands in slot (1000 +
        // 9000) % 10000 = 0, and the next 999 entries need no such step.
        m_iJournalStart = (m_iJournalStart + MAX_JOURNAL_ENTRIES / 10) % MAX_JOURNAL_ENTRIES;
        m_iJournalCount -= MAX_JOURNAL_ENTRIES / 10;
    }
    const std::size_t at = (m_iJournalStart + m_iJournalCount) % MAX_JOURNAL_ENTRIES;
    // Until the ring has wrapped once, the vector grows by one slot at a time, inside the room the
    // constructor reserved. After ClearJournal the slots are still there and are filled again.
    if (at >= m_Journal.size())
    {
        m_Journal.resize(at + 1);
    }
    ++m_iJournalCount;
    JournalEntry& entry = m_Journal[at];
    // Numbers keep rising when old entries fall out or ClearJournal empties the ring, so a reader
    // can see that some are gone. Reset alone starts them again.
    entry.m_iSequence = ++m_iSequence;
    entry.m_fTime = Now();
    entry.m_pszCall = call;
    return entry;
}

// Appends the entry as one line. The file is opened and closed for each entry, so what has been
// written stays there if the program stops soon after. When it cannot be opened, the entry remains
// in memory only.
void AdSimulation::WriteToJournalFile(const JournalEntry& entry) const
{
    if (m_sJournalFile.empty())
    {
        return;
    }
    if (std::FILE* file = std::fopen(m_sJournalFile.c_str(), "a"))
    {
        // Dumping without an indent escapes line breaks inside texts, which keeps one entry on one
        // line. The replace handler swaps invalid UTF-8 from the host for a substitute character,
        // where the default handler would throw.
        const std::string line =
            entry.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        std::fwrite(line.data(), 1, line.size(), file);
        std::fclose(file);
    }
}

void AdSimulation::Journal(const char* call, nlohmann::json args, nlohmann::json result)
{
    JournalEntry& entry = NextEntry(call);
    entry.m_Kind = JournalEntry::eArgs::JSON;
    entry.m_Args = std::move(args);
    entry.m_Result = std::move(result);
    WriteToJournalFile(entry);
}

// The cheap form for flags that are set every frame: key and value go into plain fields, and no
// JSON is built unless a journal file is set or the journal is read.
void AdSimulation::JournalFlag(const char* call, const char* key, bool value)
{
    JournalEntry& entry = NextEntry(call);
    entry.m_Kind = JournalEntry::eArgs::FLAG;
    SetNull(entry.m_Args);
    SetNull(entry.m_Result);
    entry.m_pszKey = key;
    entry.m_bFlag = value;
    WriteToJournalFile(entry);
}

// The cheap form for questions asked every frame. Assigning into the slot's own strings lets them
// use the room they already have.
void AdSimulation::JournalAtLocation(const char* call, const char* location, const std::string& answer)
{
    JournalEntry& entry = NextEntry(call);
    entry.m_Kind = JournalEntry::eArgs::LOCATION;
    SetNull(entry.m_Args);
    SetNull(entry.m_Result);
    entry.m_pszKey = "pszLocation";
    // Kept apart from the text because a null location and an empty one both leave m_sText empty,
    // yet must read differently in the journal.
    entry.m_bNullText = location == nullptr;
    if (location == nullptr)
    {
        entry.m_sText.clear();
    }
    else
    {
        // As JText cuts it: long texts keep their first 512 bytes and say how long they were.
        const std::string_view text(location);
        if (text.size() > 512)
        {
            entry.m_sText.assign(text.substr(0, 512));
            entry.m_sText += "...(" + std::to_string(text.size()) + " bytes)";
        }
        else
        {
            entry.m_sText.assign(text);
        }
    }
    entry.m_sResult = answer;
    WriteToJournalFile(entry);
}

// Gives a text returned to the host a home that outlives the call. There is one per call name, so
// the pointer holds until the same call answers again or Reset clears the list. Asking for two
// locations in turn overwrites the first answer.
const char* AdSimulation::Keep(const char* call, std::string text)
{
    std::string& kept = m_Returned[call];
    kept = std::move(text);
    return kept.c_str();
}

// Finds a setting for a kind of advert: the location's own value under "by_location" wins, else
// the section's value counts, else null. With the defaults, "fill" for banner "InGame" is its own
// false, while "TopBannerTest" has only "top" of its own and takes the section's true. Although
// const, it writes to the list of found settings, so the lock is needed.
const nlohmann::json& AdSimulation::Setting(const char* kind, const std::string& location,
                                            const char* key) const
{
    // The callers name kinds and keys with literals, so a setting asked again from the same place
    // comes with the same pointers: those are tried first, and the texts only when none matches.
    for (const FoundSetting& found : m_FoundSettings)
    {
        if (found.m_pszKey == key && found.m_pszKind == kind && found.m_sLocation == location)
        {
            return *found.m_Value;
        }
    }
    for (const FoundSetting& found : m_FoundSettings)
    {
        if (found.m_sKey == key && found.m_sLocation == location && found.m_sKind == kind)
        {
            return *found.m_Value;
        }
    }
    const nlohmann::json& section = Member(m_Config, kind);
    const nlohmann::json& own = Member(Member(Member(section, "by_location"), location), key);
    // Only null counts as not set. An own value of false or 0 is a real answer and hides the
    // section's.
    const nlohmann::json& value = own.is_null() ? Member(section, key) : own;
    // A host that asks about endless new locations must not grow the list without end.
    if (m_FoundSettings.size() >= MAX_FOUND_SETTINGS)
    {
        // References already handed out stay good, because they point into m_Config or to the
        // shared null and not into this list.
        m_FoundSettings.clear();
    }
    m_FoundSettings.push_back(FoundSetting{kind, location, key, kind, key, &value});
    return value;
}

// How many adverts the limit still allows at a location. With a limit of 3 and 2 shown it is 1,
// and a limit of 0 allows none. If the limit is lowered below the number already shown, the answer
// is 0 and not negative.
int AdSimulation::Remaining(const char* kind, const std::string& location) const
{
    const int limit = AsInt(Setting(kind, location, "limit"), -1);
    if (limit < 0)
    {
        return UNLIMITED_REMAINING;
    }
    // Asked every frame by a game that polls for a video: the key is built in kept room.
    m_sShownKey.assign(kind).append(":").append(location);
    auto it = m_Shown.find(m_sShownKey);
    const int shown = it == m_Shown.end() ? 0 : it->second;
    return std::max(0, limit - shown);
}

// Whole seconds left, rounded up: 0.2 s left reads as 1, so 0 is given only once the time has
// come.
int AdSimulation::Seconds(double until, double now) const
{
    const double left = until - now;
    return left > 0.0 ? static_cast<int>(std::ceil(left)) : 0;
}

// Decides whether an advert may show and gives the reason when it may not; an empty text means
// yes. The first test that fails supplies the text, so the order settles what the journal and the
// host see. It counts nothing, which lets the CanShow calls ask as often as they like.
std::string AdSimulation::Refusal(const char* kind, const std::string& location, double now) const
{
    if (!m_bInitialised)
    {
        return "not initialised";
    }
    const std::string_view kindName(kind);
    const bool banner = kindName == "banner";
    // A banner shares the screen with a full-screen advert, so only the other kinds wait for it to
    // end.
    if (!banner && m_Showing)
    {
        return "an advert is on screen";
    }
    if (m_LocationsStrict == nullptr)
    {
        // Looked up once and kept as a pointer into m_Config, since this question can come every
        // frame.
        m_LocationsStrict = &Member(m_Config, "locations_strict");
    }
    if (AsBool(*m_LocationsStrict, false))
    {
        const nlohmann::json& list = Member(Member(m_Config, "locations"), kind);
        // When strict, a kind whose list is missing or is not an array has no known locations, so
        // each location is refused.
        if (!list.is_array() || std::find(list.begin(), list.end(), nlohmann::json(location)) == list.end())
        {
            return "unknown location " + location;
        }
    }
    // The fallback is false: a kind without a section in the settings, or a section without
    // "fill", has no advert to show.
    if (!AsBool(Setting(kind, location, "fill"), false))
    {
        return "no fill";
    }
    // Banners are neither counted nor limited. An offer wall has no "limit" in the defaults and so
    // is unlimited until a configuration gives it one.
    if (!banner && Remaining(kind, location) <= 0)
    {
        return "limit reached for " + location;
    }
    // Only interstitials and banners have block times. A rewarded video or an offer wall can show
    // while both blocks run.
    if (kindName == "interstitial" && m_fInterstitialBlockUntil > now)
    {
        return "interstitials blocked for " + std::to_string(Seconds(m_fInterstitialBlockUntil, now)) + " s";
    }
    if (banner && m_fBannerBlockUntil > now)
    {
        return "banners blocked for " + std::to_string(Seconds(m_fBannerBlockUntil, now)) + " s";
    }
    return {};
}

// Stores a message for the receiver method that SetRewardCallbacks named for this member. It
// returns false, leaving a journal entry, when there is no such name or Init has not run. The
// receiving object is fixed here, so a later change of m_sObject does not redirect a stored
// message.
bool AdSimulation::Queue(const char* member, const std::string& argument)
{
    auto it = m_Callbacks.find(member);
    const std::string method = it == m_Callbacks.end() ? std::string() : it->second;
    if (!m_bInitialised || method.empty())
    {
        Journal("callback dropped", {{"member", member}, {"argument", argument}},
                m_bInitialised ? "no receiver name" : "not initialised");
        return false;
    }
    m_Queue.push_back(Outgoing{m_sObject, method, argument});
    // One request serves the whole batch: three messages stored before the host drains give a
    // single "DrainMessageQueue". The flag goes down again in DrainMessageQueue, so the next
    // message after that asks anew.
    if (!m_bDrainRequested)
    {
        m_bDrainRequested = true;
        m_Outgoing.push_back(Outgoing{m_sObject, "DrainMessageQueue", ""});
    }
    return true;
}

// Hands messages to the host in the order they were put out. The caller must have released the
// lock. Without a sender they are dropped and not kept for later.
void AdSimulation::Send(const std::vector<Outgoing>& messages)
{
    if (messages.empty())
    {
        return; // most calls send nothing, and need not take the lock again to say so
    }
    // The sender is copied under the lock and called after it is released, so SetMessageSender on
    // another thread cannot change it in mid-loop and a receiver can call back in.
    MessageSender sender;
    {
        std::lock_guard lock(m_Mutex);
        sender = m_Sender;
    }
    for (const Outgoing& m : messages)
    {
        if (sender != nullptr)
        {
            sender(m.m_sObject.c_str(), m.m_sMethod.c_str(), m.m_sArgument.c_str());
        }
    }
}

// Acts on what has come due: stores delayed messages whose time has come, then ends the advert on
// screen if its end is past.
void AdSimulation::AdvanceWaiting(double now)
{
    for (auto it = m_Delayed.begin(); it != m_Delayed.end();)
    {
        if (now >= it->m_fDue)
        {
            Queue(it->m_sMember.c_str(), it->m_sArgument);
            it = m_Delayed.erase(it);
        }
        else
        {
            ++it;
        }
    }
    // This stands after the loop because Finish may add to m_Delayed, which must not change while
    // the loop walks it. A message added here waits for a later pass, even with a delay of 0.
    if (m_Showing && now >= m_Showing->m_fEndTime)
    {
        // Copied before the reset, which destroys the original that Finish would still be reading.
        const Showing finished = *m_Showing;
        m_Showing.reset();
        Finish(finished, now);
    }
}

// Builds the text of the reward message for an outcome. With currency "gems", "watched" and an
// amount of 2.5 give {"error":0,"gems":2.5}, and "skipped" gives {"error":0,"gems":0}. An outcome
// not named here falls through to the last branch and pays the amount.
std::string AdSimulation::RewardText(const Showing& showing, const std::string& outcome) const
{
    const std::string& currency = showing.m_sCurrency;
    // The ordered form keeps "error" in front, as it was added first; plain json would sort the
    // names.
    nlohmann::ordered_json reward;
    reward["error"] = 0;
    if (outcome == "failed")
    {
        reward["error"] = AsInt(Setting("rewarded", showing.m_sLocation, "error"), 3);
        reward[currency] = 0;
    }
    else if (outcome == "skipped" || outcome == "stale")
    {
        reward[currency] = 0;
    }
    else if (outcome == "malformed")
    {
        // Cut off in the middle, as a broken bridge would deliver it.
        return "{\"error\":0,\"" + currency + "\":1";
    }
    else if (outcome == "other_currency")
    {
        reward["error"] = 0;
        reward[currency + "Other"] = 1;
    }
    else if (outcome == "duplicate_keys")
    {
        // A JSON object cannot hold a name twice, so the text is put together by hand,
        // {"error":0,"gems":1,"gems":1}. Dumping the currency as a JSON string adds its quotes and
        // escapes.
        const nlohmann::json key = currency;
        return "{\"error\":0," + key.dump() + ":1," + key.dump() + ":1}";
    }
    else
    {
        // Any JSON number the configuration gives: negative and fractional amounts included.
        const nlohmann::json amount = Setting("rewarded", showing.m_sLocation, "amount");
        reward[currency] = amount.is_number() ? amount : nlohmann::json(1);
    }
    return reward.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Does what follows the end of an advert: audio off, block times, reward messages and a journal
// entry. The caller has already cleared m_Showing and passes a copy. The time given is when the
// end was noticed, so blocks and "time since" answers count from there and not from the planned
// end.
void AdSimulation::Finish(const Showing& showing, double now)
{
    const nlohmann::json outcomeValue = Setting("rewarded", showing.m_sLocation, "outcome");
    // With the outcome "audio_stuck" the game is never told that the sound stopped. This holds for
    // a video closed early as well, because the setting is read here and not the outcome chosen
    // below.
    const bool audioStuck = showing.m_Kind == eKind::REWARDED && outcomeValue == "audio_stuck";
    if (showing.m_bAudio && !audioStuck)
    {
        Queue("AdvertHasAudio", "0");
    }
    const nlohmann::json& blocks = Member(m_Config, "block_times");
    switch (showing.m_Kind)
    {
    case eKind::INTERSTITIAL:
    {
        m_fLastInterstitial = now;
        const double block = AsNumber(Member(blocks, "interstitial_blocks_interstitials"), 0);
        // An advert can lengthen a running block but not shorten it: blocked until 100 and
        // finished at 80 with a block of 10, it stays at 100. With the default of 0 the result is
        // the present moment, which Refusal no longer counts as blocked.
        m_fInterstitialBlockUntil = std::max(m_fInterstitialBlockUntil, now + block);
        Journal("interstitial finished", {{"location", showing.m_sLocation}});
        break;
    }
    case eKind::REWARDED:
    {
        m_fLastRewarded = now;
        const double block = AsNumber(Member(blocks, "videos_block_interstitials"), 0);
        m_fInterstitialBlockUntil = std::max(m_fInterstitialBlockUntil, now + block);
        const nlohmann::json outcomeValue = Setting("rewarded", showing.m_sLocation, "outcome");
        // Closing early beats the configured outcome, so such a video always ends as "skipped". A
        // setting that is no text counts as "watched".
        const std::string outcome = showing.m_bClosedEarly     ? std::string("skipped")
                                    : outcomeValue.is_string() ? outcomeValue.get<std::string>()
                                                               : std::string("watched");
        const std::string text = RewardText(showing, outcome);
        // Used by "late" and "stale" only. It is 2 seconds unless configured, and a negative delay
        // counts as 0.
        const double lateBy = std::max(0.0, AsNumber(Setting("rewarded", showing.m_sLocation, "late_by"), 2));
        // Only these outcomes announce the reward first. The announcement is stored ahead of
        // "RewardGiven", and the drain keeps that order.
        if (outcome == "watched" || outcome == "audio_stuck" || outcome == "late")
        {
            Queue("RewardQueued",
                  nlohmann::json({{"location", showing.m_sLocation}, {"currency", showing.m_sCurrency}})
                      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        }
        if (outcome == "late")
        {
            // The advert is gone before its reward is sent: the game has moved on when it comes.
            m_Delayed.push_back(Delayed{now + lateBy, "RewardGiven", text});
        }
        else
        {
            // Takes Queue's answer, because a dropped message asks for no drain. Set to true
            // regardless, the flag could keep IsActive true with nothing under way to clear it.
            m_bRewardAwaitingDrain = Queue("RewardGiven", text);
        }
        if (outcome == "stale")
        {
            // A second, paying message long after the attempt that was closed early.
            nlohmann::ordered_json paying = {{"error", 0}, {showing.m_sCurrency, 1}};
            // The first message, with an amount of 0, has already been stored above; this one pays
            // 1 when the delay is over.
            m_Delayed.push_back(Delayed{now + lateBy, "RewardGiven", paying.dump()});
        }
        Journal("rewarded video finished", {{"location", showing.m_sLocation}, {"outcome", outcome}}, text);
        break;
    }
    case eKind::OFFERWALL:
    {
        const int gems = AsInt(Setting("offerwall", showing.m_sLocation, "gems"), 0);
        if (gems > 0)
        {
            const std::string text = nlohmann::ordered_json({{"error", 0}, {"offerwall_gems", gems}}).dump();
            // The offer wall's own receiver when the host named one, else the general reward callback.
            if (!Queue("RewardOfferWallGiven", text))
            {
                // The failed first try has already left its own "callback dropped" entry, so an
                // offer wall without its own receiver shows one in the journal even though the
                // reward arrives.
                Queue("RewardGiven", text);
            }
        }
        Journal("offer wall closed", {{"location", showing.m_sLocation}, {"gems", gems}});
        break;
    }
    }
}

// -------------------------------------------------------------------------------------------------
// Host hooks

void AdSimulation::SetMessageSender(MessageSender sender)
{
    std::lock_guard lock(m_Mutex);
    m_Sender = sender;
}

// The new clock counts in its own terms. Times already stored, such as block ends and an advert's
// end, are compared with it as they stand, so it belongs before the first calls.
void AdSimulation::SetClock(ClockFunction clock)
{
    std::lock_guard lock(m_Mutex);
    m_Clock = clock;
}

void AdSimulation::SetJournalFile(const char* path)
{
    std::lock_guard lock(m_Mutex);
    m_sJournalFile = Text(path);
}

// Lays a patch over the settings as they are now and not over the defaults, so several calls add
// up. It may change a member's type, and null removes one; SetNewData is stricter.
bool AdSimulation::Configure(const char* json)
{
    return Run(
        [&]
        {
            auto patch = ParseObject(json);
            if (!patch)
            {
                Journal("SimConfigure", {{"json", JText(json)}}, "refused: not a JSON object");
                return false;
            }
            m_Config.merge_patch(*patch);
            ChangedConfig();
            Journal("SimConfigure", {{"json", *patch}}, true);
            return true;
        });
}

// Returns the simulation to its start, but keeps the message sender, the clock and the journal
// file. Messages not yet sent are thrown away.
void AdSimulation::Reset()
{
    std::lock_guard lock(m_Mutex);
    m_iJournalStart = 0;
    m_iJournalCount = 0;
    m_iSequence = 0;
    m_sObject.clear();
    m_Callbacks.clear();
    m_bInitialised = false;
    m_bKilled = false;
    m_bGdprConsent.reset();
    m_Flags.clear();
    // It points into m_Flags, which has just been emptied.
    m_LastFlag = nullptr;
    m_sNewData.clear();
    m_Showing.reset();
    m_bRewardAwaitingDrain = false;
    m_fHoldActiveUntilAfter.reset();
    m_Queue.clear();
    m_Delayed.clear();
    m_Outgoing.clear();
    m_bDrainRequested = false;
    m_bBannerShowing = false;
    m_sBannerLocation.clear();
    m_fInterstitialBlockUntil = 0.0;
    m_fBannerBlockUntil = 0.0;
    m_fLastInterstitial.reset();
    m_fLastRewarded.reset();
    m_Shown.clear();
    m_InterstitialAsked.clear();
    m_TimerEvents.clear();
    // Text pointers given out through Keep end here.
    m_Returned.clear();
    // Comes last, so that the ADSIM_CONFIG entry it may write is number 1 in the emptied journal.
    LoadDefaults();
}

std::string AdSimulation::JournalText()
{
    std::lock_guard lock(m_Mutex);
    nlohmann::json journal = nlohmann::json::array();
    for (std::size_t i = 0; i < m_iJournalCount; ++i)
    {
        // Walks from the oldest entry and wraps at the end of the ring, so the list comes out in
        // the order of the calls.
        journal.push_back(m_Journal[(m_iJournalStart + i) % MAX_JOURNAL_ENTRIES].ToJson());
    }
    return journal.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AdSimulation::CloseAdvert()
{
    Run(
        [&]
        {
            const double now = Now();
            Journal("SimCloseAdvert", nlohmann::json::object(), m_Showing ? "closed" : "none showing");
            if (m_Showing)
            {
                Showing closed = *m_Showing;
                // Matters to a rewarded video, which then pays 0. An interstitial or offer wall
                // finishes just as if its time had run out.
                closed.m_bClosedEarly = true;
                m_Showing.reset();
                Finish(closed, now);
            }
        });
}

void AdSimulation::ClearJournal()
{
    std::lock_guard lock(m_Mutex);
    m_iJournalStart = 0;
    m_iJournalCount = 0;
}

// Copies the location into the host's buffer and returns the kind, or null when nothing is on
// screen. It does not move the simulation on: an advert past its end is still reported, with 0
// seconds left, until another call ends it.
const char* AdSimulation::ShowingAdvert(char* location, std::size_t capacity, double& endsIn)
{
    std::lock_guard lock(m_Mutex);
    endsIn = 0.0;
    if (capacity > 0)
    {
        location[0] = '\0';
    }
    if (!m_Showing)
    {
        return nullptr;
    }
    if (capacity > 0)
    {
        // The capacity includes the closing zero, so "TestAd" in a buffer of 4 becomes "Tes". A
        // capacity of 0 leaves the buffer untouched.
        const std::size_t length = std::min(capacity - 1, m_Showing->m_sLocation.size());
        std::memcpy(location, m_Showing->m_sLocation.data(), length);
        location[length] = '\0';
    }
    endsIn = std::max(0.0, m_Showing->m_fEndTime - Now());
    return KindName(static_cast<int>(m_Showing->m_Kind));
}

// A snapshot for looking in from outside. It changes nothing, so an advert whose time is up
// appears here until a call finishes it.
std::string AdSimulation::StateText()
{
    std::lock_guard lock(m_Mutex);
    const double now = Now();
    nlohmann::json showing = nullptr;
    if (m_Showing)
    {
        showing = {{"kind", KindName(static_cast<int>(m_Showing->m_Kind))},
                   {"location", m_Showing->m_sLocation},
                   {"currency", m_Showing->m_sCurrency},
                   {"ends_in", std::max(0.0, m_Showing->m_fEndTime - now)}};
    }
    nlohmann::json state = {
        {"initialised", m_bInitialised},
        {"killed", m_bKilled},
        {"object", m_sObject},
        {"showing", showing},
        {"reward_awaiting_drain", m_bRewardAwaitingDrain},
        {"queued", m_Queue.size()},
        {"banner", {{"showing", m_bBannerShowing}, {"location", m_sBannerLocation}}},
        {"interstitial_block", Seconds(m_fInterstitialBlockUntil, now)},
        {"banner_block", Seconds(m_fBannerBlockUntil, now)},
        {"gdpr_consent", m_bGdprConsent ? nlohmann::json(*m_bGdprConsent) : nlohmann::json(nullptr)},
        {"flags", m_Flags},
        {"new_data_bytes", m_sNewData.size()},
    };
    return state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// -------------------------------------------------------------------------------------------------
// Launch, data and shutdown

void AdSimulation::PreInit(const char* gameObjectName)
{
    Run(
        [&]
        {
            Journal("preInit", {{"gameObjectName", JText(gameObjectName)}});
            // Only names the receiver. Until Init runs, Refusal still answers "not initialised"
            // and Queue drops its messages.
            m_sObject = Text(gameObjectName);
        });
}

void AdSimulation::Init(const char* gameObjectName, const char* json, const char* uuid)
{
    Run(
        [&]
        {
            Journal(
                "init",
                {{"gameObjectName", JText(gameObjectName)}, {"json", JText(json)}, {"uuid", JText(uuid)}});
            m_sObject = Text(gameObjectName);
            m_bInitialised = true;
            m_bKilled = false;
            // A start-up JSON may carry simulation settings of its own under "adsim".
            if (auto start = ParseObject(json);
                start && start->contains("adsim") && (*start)["adsim"].is_object())
            {
                // Merged as Configure does it, so null removes a setting. A start-up text that is
                // no JSON object, or has no "adsim" object, is passed over without a word on it in
                // the journal.
                m_Config.merge_patch((*start)["adsim"]);
                ChangedConfig();
            }
        });
}

// The array must hold seven pointers in the order of kCallbackMembers. A null among them becomes
// an empty name, which Queue takes as no receiver.
void AdSimulation::SetRewardCallbacks(const char* callbackClass, const char* const names[7])
{
    Run(
        [&]
        {
            nlohmann::json args = {{"callbackClass", JText(callbackClass)}};
            for (int i = 0; i < 7; ++i)
            {
                args[kCallbackMembers[i]] = JText(names[i]);
                m_Callbacks[kCallbackMembers[i]] = Text(names[i]);
            }
            Journal("setRewardCallbacks", std::move(args));
            // Replaces the object named by PreInit or Init for messages stored from now on. An
            // empty or null class keeps the earlier one.
            if (callbackClass != nullptr && *callbackClass != '\0')
            {
                m_sObject = callbackClass;
            }
        });
}

// The host's answer to the "DrainMessageQueue" message. It moves the stored messages to
// m_Outgoing, and Run sends them once the lock is free.
void AdSimulation::DrainMessageQueue()
{
    Run(
        [&]
        {
            const double now = Now();
            Advance(now);
            Journal("drainMessageQueue", nlohmann::json::object(), static_cast<std::int64_t>(m_Queue.size()));
            for (Outgoing& m : m_Queue)
            {
                m_Outgoing.push_back(std::move(m));
            }
            m_Queue.clear();
            m_bDrainRequested = false;
            if (m_bRewardAwaitingDrain)
            {
                m_bRewardAwaitingDrain = false;
                // Keeps IsActive true for as long as the clock shows this same reading. Drained at
                // 12.0, the game still sees an active advert at 12.0, while it handles the reward,
                // and none at 12.016.
                m_fHoldActiveUntilAfter = now;
            }
        });
}

// Drops the advert, the banner and all waiting messages without telling the host. Settings,
// counts, block times and callback names stay, so a later Init goes on with them.
void AdSimulation::Kill()
{
    Run(
        [&]
        {
            Journal("kill", nlohmann::json::object());
            m_bInitialised = false;
            m_bKilled = true;
            m_Showing.reset();
            m_bRewardAwaitingDrain = false;
            m_fHoldActiveUntilAfter.reset();
            m_Queue.clear();
            m_Delayed.clear();
            m_bDrainRequested = false;
            m_bBannerShowing = false;
        });
}

void AdSimulation::SetNewData(const char* data)
{
    Run(
        [&]
        {
            const std::size_t size = data == nullptr ? 0 : std::char_traits<char>::length(data);
            if (size > MAX_TEXT_BYTES)
            {
                Journal("setNewData", {{"bytes", size}}, "refused: too large");
                return;
            }
            // Any text within the size limit is kept, even one that is no JSON. An oversize text
            // leaves the earlier data in place.
            m_sNewData = Text(data);
            const std::optional<nlohmann::json> parsed = ParseObject(data);
            if (!parsed)
            {
                Journal("setNewData", {{"strData", JText(data)}}, "ignored: not a JSON object");
                return;
            }
            const auto settings = parsed->find("adsim");
            if (settings == parsed->end())
            {
                Journal("setNewData", {{"strData", JText(data)}});
                return;
            }
            if (!settings->is_object())
            {
                Journal("setNewData", {{"strData", JText(data)}}, "ignored: \"adsim\" is not an object");
                return;
            }
            std::vector<std::string> refused;
            // Checked member by member because this data is meant for the game as a whole: a wrong
            // type in it must not knock out a setting. The members that fit are applied even when
            // others are refused.
            MergeTyped(m_Config, *settings, "", refused);
            ChangedConfig();
            if (refused.empty())
            {
                Journal("setNewData", {{"strData", JText(data)}});
            }
            else
            {
                Journal("setNewData", {{"strData", JText(data)}}, {{"refused", refused}});
            }
        });
}

// -------------------------------------------------------------------------------------------------
// Consent, network and diagnostics

void AdSimulation::SetFlag(const char* call, const char* flag, bool value)
{
    Run(
        [&]
        {
            JournalFlag(call, flag, value);
            // Set every frame by some games: the name is looked up as it is, not made a string first.
            const std::string_view name(flag);
            if (m_LastFlag == nullptr || m_LastFlag->first != name)
            {
                auto it = m_Flags.find(name);
                if (it == m_Flags.end())
                {
                    it = m_Flags.emplace(name, value).first;
                }
                // Remembers the entry itself, so setting the same flag again skips the search. It
                // must be cleared whenever m_Flags is emptied.
                m_LastFlag = &*it;
            }
            m_LastFlag->second = value;
            if (name == "bConsented")
            {
                // Stays unset until the host has answered once, which lets StateText report null
                // for "not asked" beside true and false.
                m_bGdprConsent = value;
            }
        });
}

void AdSimulation::ShowNetworkStatus()
{
    Run([&] { Journal("showNetworkStatus", nlohmann::json::object()); });
}

// True while an advert is on screen, while its reward waits to be drained, and at the moment of
// that drain. A "late" reward does not hold it, so the game sees the advert as over before the
// reward comes.
bool AdSimulation::IsActive()
{
    return Run(
        [&]
        {
            const double now = Now();
            Advance(now);
            // isActive is asked every frame: not journalled, or the journal would be nothing else.
            return m_Showing.has_value() || m_bRewardAwaitingDrain ||
                   (m_fHoldActiveUntilAfter && now <= *m_fHoldActiveUntilAfter);
        });
}

// -------------------------------------------------------------------------------------------------
// Interstitials

bool AdSimulation::CanShowInterstitial(const char* location)
{
    return Run(
        [&]
        {
            const double now = Now();
            Advance(now);
            const std::string refusal = Refusal("interstitial", Text(location), now);
            // Both choices are existing const strings, so this picks a reference and builds no new
            // text for a question asked every frame.
            JournalAtLocation("canShowInterstitial", location, refusal.empty() ? YES : refusal);
            return refusal.empty();
        });
}

// Starts an interstitial unless Refusal or the skip count objects. CanShowInterstitial does not
// look at skips, so it can say yes to an attempt that is then skipped here.
bool AdSimulation::ShowInterstitial(const char* location)
{
    return Run(
        [&]
        {
            const double now = Now();
            Advance(now);
            const std::string loc = Text(location);
            std::string refusal = Refusal("interstitial", loc, now);
            if (refusal.empty())
            {
                const int skip = AsInt(Setting("interstitial", loc, "skip"), 0);
                // Only attempts that pass Refusal are counted. With a skip of 2 the first gives
                // "skipped (1 of 2)", the second "skipped (2 of 2)", and the third makes 3, shows
                // the advert and sets the count back to 0.
                if (++m_InterstitialAsked[loc] <= skip)
                {
                    refusal = "skipped (" + std::to_string(m_InterstitialAsked[loc]) + " of " +
                              std::to_string(skip) + ")";
                }
            }
            if (!refusal.empty())
            {
                Journal("showInterstitial", {{"pszLocation", JText(location)}}, refusal);
                return false;
            }
            m_InterstitialAsked[loc] = 0;
            ++m_Shown["interstitial:" + loc];
            const bool audio = AsBool(Setting("interstitial", loc, "audio"), false);
            m_Showing = Showing{eKind::INTERSTITIAL,
                                loc,
                                {},
                                now + AsNumber(Setting("interstitial", loc, "duration"), 3),
                                audio};
            if (audio)
            {
                Queue("AdvertHasAudio", "1");
            }
            Journal("showInterstitial", {{"pszLocation", JText(location)}}, "shown");
            return true;
        });
}

// Looks at the section's own "fill" alone; a value for a single location, a limit or a block does
// not change the answer.
bool AdSimulation::HasInterstitialCache()
{
    return Run(
        [&]
        {
            const bool cached =
                m_bInitialised && AsBool(Member(Member(m_Config, "interstitial"), "fill"), false);
            Journal("hasInterstitialCache", nlohmann::json::object(), cached);
            return cached;
        });
}

int AdSimulation::GetInterstitialAvailableTime(const char* location)
{
    return Run(
        [&]
        {
            // One block covers all locations, so the location is only written to the journal.
            const int seconds = Seconds(m_fInterstitialBlockUntil, Now());
            Journal("getInterstitialAvailableTime", {{"pszLocation", JText(location)}}, seconds);
            return seconds;
        });
}

int AdSimulation::GetInterstitialsRemaining(const char* location)
{
    return Run(
        [&]
        {
            const int remaining = Remaining("interstitial", Text(location));
            Journal("getInterstitialsRemaining", {{"pszLocation", JText(location)}}, remaining);
            return remaining;
        });
}

int AdSimulation::GetInterstitialSkipCount(const char* location)
{
    return Run(
        [&]
        {
            const std::string loc = Text(location);
            const int skip = AsInt(Setting("interstitial", loc, "skip"), 0);
            auto it = m_InterstitialAsked.find(loc);
            // With a skip of 2 and one attempt already skipped, 1 is left. The count is looked up
            // with find so that asking does not add an entry.
            const int left = std::max(0, skip - (it == m_InterstitialAsked.end() ? 0 : it->second));
            Journal("getInterstitialSkipCount", {{"pszLocation", JText(location)}}, left);
            return left;
        });
}

// Gives the location its full limit back and starts its skips anew. The offset flag is journalled
// and has no other effect.
void AdSimulation::ResetInterstitialShownCounter(const char* location, bool useRemoteOffset)
{
    Run(
        [&]
        {
            Journal("resetInterstitialShownCounter",
                    {{"pszLocation", JText(location)}, {"bUseRemoteOffset", useRemoteOffset}});
            m_Shown.erase("interstitial:" + Text(location));
            m_InterstitialAsked.erase(Text(location));
        });
}

int AdSimulation::GetTimeSinceInterstitial()
{
    return Run(
        [&]
        {
            // Counted from the end of the last interstitial, not its start, with decimals cut off;
            // -1 when none has finished.
            const int seconds = m_fLastInterstitial ? static_cast<int>(Now() - *m_fLastInterstitial) : -1;
            Journal("getTimeSinceInterstitial", nlohmann::json::object(), seconds);
            return seconds;
        });
}

// -------------------------------------------------------------------------------------------------
// Rewarded videos

bool AdSimulation::CanShowRewardedVideo(const char* location)
{
    return Run(
        [&]
        {
            const double now = Now();
            Advance(now);
            const std::string refusal = Refusal("rewarded", Text(location), now);
            JournalAtLocation("canShowRewardedVideo", location, refusal.empty() ? YES : refusal);
            return refusal.empty();
        });
}

bool AdSimulation::ShowRewardedVideo(const char* location, const char* currency)
{
    return Run(
        [&]
        {
            const double now = Now();
            Advance(now);
            const std::string loc = Text(location);
            std::string refusal = Refusal("rewarded", loc, now);
            const nlohmann::json outcome = Setting("rewarded", loc, "outcome");
            // Such a video is refused here though CanShowRewardedVideo says yes. It uses up none
            // of the limit.
            if (refusal.empty() && outcome == "fail_to_start")
            {
                refusal = "failed to start";
            }
            nlohmann::json args = {{"pszLocation", JText(location)}, {"pszCurrency", JText(currency)}};
            if (!refusal.empty())
            {
                Journal("showRewardedVideo", std::move(args), refusal);
                return false;
            }
            ++m_Shown["rewarded:" + loc];
            const bool audio = AsBool(Setting("rewarded", loc, "audio"), false);
            m_Showing = Showing{eKind::REWARDED, loc, Text(currency),
                                now + AsNumber(Setting("rewarded", loc, "duration"), 5), audio};
            // Ends the hold left by an earlier drain. From here m_Showing keeps IsActive true.
            m_fHoldActiveUntilAfter.reset();
            if (audio)
            {
                Queue("AdvertHasAudio", "1");
            }
            Journal("showRewardedVideo", std::move(args), "started");
            return true;
        });
}

bool AdSimulation::HasRewardedVideoCache()
{
    return Run(
        [&]
        {
            // Asked every frame by the pages with a watch button: not journalled.
            return m_bInitialised && !m_Showing &&
                   AsBool(Member(Member(m_Config, "rewarded"), "fill"), false);
        });
}

int AdSimulation::GetRewardedVideoAvailableTime(const char* location)
{
    return Run(
        [&]
        {
            // Time until the advert on screen is over, whatever its kind. The limit and the fill
            // of the location play no part.
            const int seconds = m_Showing ? Seconds(m_Showing->m_fEndTime, Now()) : 0;
            Journal("getRewardedVideoAvailableTime", {{"pszLocation", JText(location)}}, seconds);
            return seconds;
        });
}

int AdSimulation::GetRewardedVideosRemaining(const char* location)
{
    return Run(
        [&]
        {
            const int remaining = Remaining("rewarded", Text(location));
            Journal("getRewardedVideosRemaining", {{"pszLocation", JText(location)}}, remaining);
            return remaining;
        });
}

int AdSimulation::GetTimeSinceRewardedVideo()
{
    return Run(
        [&]
        {
            const int seconds = m_fLastRewarded ? static_cast<int>(Now() - *m_fLastRewarded) : -1;
            Journal("getTimeSinceRewardedVideo", nlohmann::json::object(), seconds);
            return seconds;
        });
}

int AdSimulation::GetRewardValueForLocation(const char* location)
{
    return Run(
        [&]
        {
            const std::string loc = Text(location);
            // The location's entry in "reward_values" comes first, then the configured amount,
            // then 1. RewardText pays from the amount alone, so "reward_values" changes what is
            // reported here and not what is paid.
            const int value = AsInt(Member(Member(m_Config, "reward_values"), loc),
                                    AsInt(Setting("rewarded", loc, "amount"), 1));
            Journal("getRewardValueForLocation", {{"pszLocation", JText(location)}}, value);
            return value;
        });
}

const char* AdSimulation::GetRewardFallbackForLocation(const char* location)
{
    return Run(
        [&]
        {
            const std::string loc = Text(location);
            const nlohmann::json& offer = Member(Member(m_Config, "fallbacks"), loc);
            std::string text;
            if (!offer.is_null())
            {
                // A text is returned as it is, without JSON quotes; anything else is returned as
                // JSON. No entry gives an empty text.
                text = offer.is_string()
                           ? offer.get<std::string>()
                           : offer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            }
            Journal("getRewardFallbackForLocation", {{"pszLocation", JText(location)}}, text);
            return Keep("getRewardFallbackForLocation", text);
        });
}

const char* AdSimulation::GetRewardCurrencyForLocation(const char* location)
{
    return Run(
        [&]
        {
            const std::string loc = Text(location);
            const nlohmann::json& currency = Member(Member(m_Config, "reward_currencies"), loc);
            const std::string text = currency.is_string() ? currency.get<std::string>() : std::string();
            Journal("getRewardCurrencyForLocation", {{"pszLocation", JText(location)}}, text);
            return Keep("getRewardCurrencyForLocation", text);
        });
}

int AdSimulation::GetRewardForNonPremiumCurrency(const char* currency)
{
    return Run(
        [&]
        {
            const int value = AsInt(Member(Member(m_Config, "non_premium_rewards"), Text(currency)), 0);
            Journal("getRewardForNonPremiumCurrency", {{"pszCurrency", JText(currency)}}, value);
            return value;
        });
}

// -------------------------------------------------------------------------------------------------
// Banners and offer wall

bool AdSimulation::ShowAdBanner(const char* location)
{
    return Run(
        [&]
        {
            const double now = Now();
            const std::string loc = Text(location);
            const std::string refusal = Refusal("banner", loc, now);
            if (!refusal.empty())
            {
                Journal("showAdBanner", {{"pszLocation", JText(location)}}, refusal);
                return false;
            }
            m_bBannerShowing = true;
            m_sBannerLocation = loc;
            const bool top = AsBool(Setting("banner", loc, "top"), false);
            const int height = AsInt(Setting("banner", loc, "height"), 150);
            // For "BottomBannerTest" with the defaults the text is
            // {"banners":{"height":150,"showing":1,"top":0}}; json sorts the names.
            Queue("BannerAdShowing",
                  nlohmann::json({{"banners", {{"showing", 1}, {"top", top ? 1 : 0}, {"height", height}}}})
                      .dump());
            Journal("showAdBanner", {{"pszLocation", JText(location)}}, "shown");
            return true;
        });
}

void AdSimulation::HideAdBanner()
{
    Run(
        [&]
        {
            Journal("hideAdBanner", nlohmann::json::object(), m_bBannerShowing ? "hidden" : "none showing");
            if (m_bBannerShowing)
            {
                m_bBannerShowing = false;
                // Read from the settings as they are now, for the location kept when the banner
                // was shown. A height of 0 tells the game to give the room back.
                const bool top = AsBool(Setting("banner", m_sBannerLocation, "top"), false);
                Queue("BannerAdShowing",
                      nlohmann::json({{"banners", {{"showing", 0}, {"top", top ? 1 : 0}, {"height", 0}}}})
                          .dump());
            }
        });
}

void AdSimulation::CacheAdBanner()
{
    Run([&] { Journal("cacheAdBanner", nlohmann::json::object()); });
}

bool AdSimulation::ShowOfferWall(const char* location)
{
    return Run(
        [&]
        {
            const double now = Now();
            Advance(now);
            const std::string loc = Text(location);
            const std::string refusal = Refusal("offerwall", loc, now);
            if (!refusal.empty())
            {
                Journal("showOfferWall", {{"pszLocation", JText(location)}}, refusal);
                return false;
            }
            ++m_Shown["offerwall:" + loc];
            const bool audio = AsBool(Setting("offerwall", loc, "audio"), false);
            m_Showing = Showing{
                eKind::OFFERWALL, loc, {}, now + AsNumber(Setting("offerwall", loc, "duration"), 5), audio};
            if (audio)
            {
                Queue("AdvertHasAudio", "1");
            }
            Journal("showOfferWall", {{"pszLocation", JText(location)}}, "shown");
            return true;
        });
}

bool AdSimulation::CanShowOfferWall(const char* location)
{
    return Run(
        [&]
        {
            const double now = Now();
            Advance(now);
            const std::string refusal = Refusal("offerwall", Text(location), now);
            Journal("canShowOfferWall", {{"pszLocation", JText(location)}},
                    refusal.empty() ? "yes" : refusal);
            return refusal.empty();
        });
}

void AdSimulation::EnableOfferWallVCSCheck(bool enable, float tickTimer)
{
    Run([&] { Journal("enableOfferWallVCSCheck", {{"bEnable", enable}, {"fSetTickTimer", tickTimer}}); });
}

// -------------------------------------------------------------------------------------------------
// Block times

void AdSimulation::SetInterstitialBlockTime(int seconds)
{
    Run(
        [&]
        {
            Journal("setInterstitialBlockTime", {{"nSeconds", seconds}});
            // Sets the end outright, so it can shorten a running block, and 0 lifts it. The blocks
            // added in Finish can only lengthen it.
            m_fInterstitialBlockUntil = Now() + seconds;
        });
}

int AdSimulation::GetInterstitialBlockTime()
{
    return Run(
        [&]
        {
            const int seconds = Seconds(m_fInterstitialBlockUntil, Now());
            Journal("getInterstitialBlockTime", nlohmann::json::object(), seconds);
            return seconds;
        });
}

void AdSimulation::SetBannerBlockTime(int seconds)
{
    Run(
        [&]
        {
            Journal("setBannerBlockTime", {{"nSeconds", seconds}});
            m_fBannerBlockUntil = Now() + seconds;
            if (seconds > 0 && m_bBannerShowing)
            {
                // A block takes a showing banner down at once.
                m_bBannerShowing = false;
                Queue("BannerAdShowing",
                      nlohmann::json({{"banners", {{"showing", 0}, {"top", 0}, {"height", 0}}}}).dump());
            }
        });
}

int AdSimulation::GetBannerBlockTime()
{
    return Run(
        [&]
        {
            const int seconds = Seconds(m_fBannerBlockUntil, Now());
            Journal("getBannerBlockTime", nlohmann::json::object(), seconds);
            return seconds;
        });
}

int AdSimulation::GetConfiguredTime(const char* call, const char* key)
{
    return Run(
        [&]
        {
            // Reports what is configured and not what is running. Of the names under
            // "block_times", Finish applies "interstitial_blocks_interstitials" and
            // "videos_block_interstitials".
            const int seconds = AsInt(Member(Member(m_Config, "block_times"), key), 0);
            Journal(call, nlohmann::json::object(), seconds);
            return seconds;
        });
}

// -------------------------------------------------------------------------------------------------
// Location lists, test answers and timer events

const char* AdSimulation::GetLocations(const char* call, const char* kind)
{
    return Run(
        [&]
        {
            const nlohmann::json& list = Member(Member(m_Config, "locations"), kind);
            // With the defaults "interstitial" gives {"locations":["TestAd"]}. A kind without a
            // list gives an empty one, so the host can always read the member.
            const std::string text =
                nlohmann::json({{"locations", list.is_array() ? list : nlohmann::json::array()}}).dump();
            Journal(call, nlohmann::json::object(), text);
            return Keep(call, text);
        });
}

// Gives Refusal's verdict as JSON text, for example {"canshow":0,"msg":"no fill"}. An unknown kind
// has no section and ends in that same answer, once the earlier tests pass.
const char* AdSimulation::TestCanShow(const char* call, const char* kind, const char* location)
{
    return Run(
        [&]
        {
            const double now = Now();
            Advance(now);
            const std::string refusal = Refusal(kind, Text(location), now);
            const std::string text = nlohmann::json({{"msg", refusal.empty() ? std::string("ok") : refusal},
                                                     {"canshow", refusal.empty() ? 1 : 0}})
                                         .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            Journal(call, {{"pszLocation", JText(location)}}, text);
            return Keep(call, text);
        });
}

int AdSimulation::GetTimerEvent(const char* name)
{
    return Run(
        [&]
        {
            auto it = m_TimerEvents.find(Text(name));
            // Whole seconds since the event was set, cut down, so 3.9 reads as 3; -1 if it was
            // never set.
            const int seconds = it == m_TimerEvents.end() ? -1 : static_cast<int>(Now() - it->second);
            Journal("getTimerEvent", {{"name", JText(name)}}, seconds);
            return seconds;
        });
}

void AdSimulation::SetTimerEvent(const char* name)
{
    Run(
        [&]
        {
            Journal("setTimerEvent", {{"name", JText(name)}});
            // Setting an event again starts its count anew.
            m_TimerEvents[Text(name)] = Now();
        });
}
