/*
 * Owns the desktop versions of a phone's services as one process-wide set and hands out references
 * to them. Start builds the whole set in a local object and publishes it through State() near its
 * end; the accessors, the frame hook and DumpState read that one pointer, and null means not
 * running. From then on OnFrameStart moves the set forward each frame: alert answers first, then
 * due notifications, then the advert panel. Stop takes the pointer back and destroys the set in
 * reverse order of construction, so references from the accessors end there.
 */
#include "native/NativeServices.h"

#include "native/AdvertPanel.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/World.h"

#include <chrono>
#include <memory>

namespace
{
// How long a headless frame waits for the UI thread before it goes on (and says so).
constexpr std::chrono::milliseconds UI_THREAD_WAIT{2000};
// An advert simulation configuration file larger than this is not one.
constexpr std::size_t MAX_ADSIM_CONFIG_BYTES = 1u << 20;

// The running stand-ins: the outside world exists once per process, as on a phone.
struct Running
{
    NativeServices::Options m_Options;
    std::unique_ptr<DesktopBridge> m_Bridge;
    std::unique_ptr<CrashRecorder> m_Crashes;
    std::unique_ptr<AnalyticsRecorder> m_Analytics;
    std::unique_ptr<SocialRecorder> m_Social;
    std::unique_ptr<LocalNotifications> m_Notifications;
    std::unique_ptr<GameServicesPlugin> m_GameServices;
    std::unique_ptr<AdLibrary> m_Adverts;
    // Built from *m_Adverts and declared after it: members are destroyed in reverse order, so the
    // panel goes before the library even when the process ends without a Stop.
    std::unique_ptr<AdvertPanel> m_AdvertPanel;
};

std::unique_ptr<Running>& State()
{
    static std::unique_ptr<Running> state;
    return state;
}
} // namespace

void NativeServices::Start(const Options& options)
{
    if (State())
    {
        return;
    }
    auto running = std::make_unique<Running>();
    running->m_Options = options;
    const std::string folder = Paths::Persistent();

    running->m_Bridge = std::make_unique<DesktopBridge>();
    if (options.m_bHeadless)
    {
        running->m_Bridge->SetAlertDelay(std::chrono::milliseconds(0));
        // Answers are held until ReleaseAnswers at a frame start, so the frame they arrive in does
        // not depend on how fast the UI thread ran.
        running->m_Bridge->SetHoldAnswers(true);
    }
    else if (!Settings::Has("device.open_urls"))
    {
        // Reached only in a windowed run with device.open_urls unset; a setting that is present,
        // whatever its value, skips this call.
        running->m_Bridge->SetOpenUrlsWithDesktop(true);
    }
    // Headless wins: with both options true this passes false, since a message box would wait for
    // a person.
    running->m_Bridge->SetWindowPresenter(options.m_bWindowAlerts && !options.m_bHeadless);
    running->m_Crashes = std::make_unique<CrashRecorder>(Paths::Join(folder, CrashRecorder::FILE_NAME));
    running->m_Analytics =
        std::make_unique<AnalyticsRecorder>(Paths::Join(folder, AnalyticsRecorder::FILE_NAME));
    running->m_Social = std::make_unique<SocialRecorder>(Paths::Join(folder, SocialRecorder::FILE_NAME));
    running->m_Notifications =
        std::make_unique<LocalNotifications>(Paths::Join(folder, LocalNotifications::FILE_NAME));
    running->m_GameServices =
        std::make_unique<GameServicesPlugin>(Paths::Join(folder, GameServicesPlugin::FILE_NAME));
    running->m_Adverts = std::make_unique<AdLibrary>();

    // Only the exact text "1" counts; "true" leaves the journals off.
    const bool journal = Settings::Get("native.journal", "0") == "1";
    if (journal)
    {
        const std::string path = Paths::Join(folder, "native_journal.jsonl");
        running->m_Bridge->GetJournal().SetFile(path);
        running->m_GameServices->GetJournal().SetFile(path);
    }
    // An empty name never reaches Load. If Load fails, the simulation calls are skipped but
    // m_Adverts stays a valid object, so Adverts() can still return a reference.
    if (!options.m_sAdLibrary.empty() && running->m_Adverts->Load(options.m_sAdLibrary))
    {
        // The library stays in the process after an unload (the loader cannot drop it), so a start
        // after a restart resets it, as a new process would find it.
        running->m_Adverts->SimReset();
        if (journal)
        {
            running->m_Adverts->SimSetJournalFile(Paths::Join(folder, "adsim_journal.jsonl"));
        }
        if (Settings::Has("adsim.config_file"))
        {
            const std::string path = Settings::Get("adsim.config_file");
            const std::optional<std::string> text = Files::ReadText(path, MAX_ADSIM_CONFIG_BYTES);
            if (!text)
            {
                Log::Warning("Advert simulation configuration {} could not be read; ignored", path);
            }
            else if (!running->m_Adverts->SimConfigure(*text))
            {
                Log::Warning("Advert simulation configuration {} is not a JSON object; ignored", path);
            }
        }
        if (Settings::Has("adsim.config") && !running->m_Adverts->SimConfigure(Settings::Get("adsim.config")))
        {
            Log::Warning("Setting adsim.config is not a JSON object the advert library accepts; ignored");
        }
    }
    // Built even without a loaded library, so OnFrameStart can call it with no check.
    running->m_AdvertPanel = std::make_unique<AdvertPanel>(*running->m_Adverts);
    State() = std::move(running);

    // Hooks stay for the life of the world, so one hook, added once, asks for the running stand-ins.
    static const bool hookAdded = []
    {
        // After a Stop the hook still fires and finds a null State(). Start, Stop, Start leaves
        // one hook; a second would run Deliver and the panel twice a frame.
        World::Get().AddFrameStartHook([] { NativeServices::OnFrameStart(); });
        return true;
    }();
    (void)hookAdded;
    Log::Info("Native stand-ins started{}", options.m_bHeadless ? " (headless)" : "");
}

void NativeServices::Stop()
{
    // The pointer is emptied before anything is destroyed, so IsRunning() is already false while
    // the destructors run.
    std::unique_ptr<Running> running = std::move(State());
    if (!running)
    {
        return;
    }
    running->m_AdvertPanel.reset();
    running->m_Adverts.reset();
    running->m_GameServices.reset();
    running->m_Notifications.reset();
    running->m_Social.reset();
    running->m_Analytics.reset();
    running->m_Crashes.reset();
    running->m_Bridge.reset(); // joins the UI thread
}

bool NativeServices::IsRunning()
{
    return State() != nullptr;
}

void NativeServices::EnsureRunning()
{
    // This also holds after a Stop, so a late accessor call builds a fresh set with default
    // options, not the ones last given.
    if (!State())
    {
        Log::Error("Native stand-ins used before NativeServices::Start; starting them now");
        Start(Options{});
    }
}

void NativeServices::OnFrameStart()
{
    Running* running = State().get();
    if (running == nullptr)
    {
        return;
    }
    // The wait is evaluated only when headless; a windowed frame never blocks here.
    if (running->m_Options.m_bHeadless && !running->m_Bridge->WaitUntilIdle(UI_THREAD_WAIT))
    {
        Log::Warning("The UI thread is still busy after {} ms; the frame goes on", UI_THREAD_WAIT.count());
    }
    running->m_Bridge->ReleaseAnswers();
    // Deliver takes UTC although fire times are stored as local time, so local time must not be
    // passed here.
    running->m_Notifications->Deliver(Clock::UtcNow());
    running->m_AdvertPanel->OnFrameStart();
}

JavaBridge& NativeServices::Bridge()
{
    return Device();
}

DesktopBridge& NativeServices::Device()
{
    EnsureRunning();
    return *State()->m_Bridge;
}

AdLibrary& NativeServices::Adverts()
{
    EnsureRunning();
    return *State()->m_Adverts;
}

AnalyticsSdk& NativeServices::Analytics()
{
    return AnalyticsRecords();
}

AnalyticsRecorder& NativeServices::AnalyticsRecords()
{
    EnsureRunning();
    return *State()->m_Analytics;
}

CrashSdk& NativeServices::Crashes()
{
    return CrashRecords();
}

CrashRecorder& NativeServices::CrashRecords()
{
    EnsureRunning();
    return *State()->m_Crashes;
}

SocialSdk& NativeServices::Social()
{
    return SocialRecords();
}

SocialRecorder& NativeServices::SocialRecords()
{
    EnsureRunning();
    return *State()->m_Social;
}

GameServicesPlugin& NativeServices::GameServices()
{
    EnsureRunning();
    return *State()->m_GameServices;
}

LocalNotifications& NativeServices::Notifications()
{
    EnsureRunning();
    return *State()->m_Notifications;
}

void NativeServices::SetNextAlertAnswer(int answer)
{
    Device().SetNextAlertAnswer(answer);
}

nlohmann::json NativeServices::DumpState()
{
    // Reads State() directly instead of calling the accessors, so asking for a dump never starts
    // the services.
    Running* running = State().get();
    if (running == nullptr)
    {
        return {{"running", false}};
    }
    nlohmann::json alerts = nlohmann::json::array();
    for (const DesktopBridge::ShownAlert& alert : running->m_Bridge->ShownAlerts())
    {
        // An alert without an answer gets null. Both branches are wrapped in json because the
        // conditional needs one common type.
        alerts.push_back(
            {{"title", alert.m_Dialog.m_sTitle},
             {"message", alert.m_Dialog.m_sMessage},
             {"open", alert.m_bOpen},
             {"answer", alert.m_sAnswer ? nlohmann::json(*alert.m_sAnswer) : nlohmann::json(nullptr)}});
    }
    nlohmann::json adverts = {{"loaded", running->m_Adverts->IsLoaded()}};
    if (running->m_Adverts->IsLoaded())
    {
        nlohmann::json state;
        std::string error;
        // If the text does not parse, "state" is left out and the dump shows only "loaded": true
        // for adverts.
        if (Json::Parse(running->m_Adverts->SimState(), state, error))
        {
            adverts["state"] = state;
        }
    }
    const GameServicesPlugin& services = *running->m_GameServices;
    return {
        {"running", true},
        {"alerts", alerts},
        {"adverts", adverts},
        {"notifications", running->m_Notifications->ToJson()},
        {"game_services",
         {{"signed_in", services.IsSignedIn()},
          {"scores", services.Scores()},
          {"achievements", services.Achievements()}}},
        {"analytics",
         {{"sent", running->m_Analytics->SentEvents()}, {"dropped", running->m_Analytics->DroppedEvents()}}},
        {"crashes", {{"exceptions", running->m_Crashes->ExceptionCount()}}}};
}
