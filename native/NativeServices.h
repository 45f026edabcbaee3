#pragma once
// The outside world of a phone, started with the game: the device behind the Java bridge, the
// advert library, the analytics and crash SDKs, the game-services plug-in and the local
// notifications package. None needs a network. The game reaches each through the accessors below
// and the small interfaces they return; only the app's start-up and the headless driver touch the
// desktop controls.
//
// Start order: device (bridge), crash SDK, analytics SDK, social SDK, local notifications, game-services
// plug-in, advert library (loaded by name; the game runs without adverts when it is missing).
// Stop goes the other way. Everything a stand-in writes lands in Paths::Persistent(), so Start comes
// after the data folder is known.
//
// Headless runs are reproducible: dialogs are answered without delay, and at the start of every frame
// the main thread waits (bounded) until the UI thread has finished its steps, so an alert queued in
// one frame is answered, and its answer delivered, at the same frame on every run.
//
// Settings read at Start: "native.journal" ("0"; "1" also appends every stand-in's journal to
// Paths::Persistent() + "/native_journal.jsonl" and the advert library's to "adsim_journal.jsonl"),
// "adsim.config_file" (a JSON file merged into the advert simulation's configuration), "adsim.config"
// (JSON text merged after it), and those of each stand-in.

#include "native/AdLibrary.h"
#include "native/AnalyticsRecorder.h"
#include "native/CrashRecorder.h"
#include "native/GameServicesPlugin.h"
#include "native/JavaBridge.h"
#include "native/LocalNotifications.h"
#include "native/SocialRecorder.h"
#include "native/desktop/DesktopBridge.h"

#include <nlohmann/json.hpp>

#include <string>

class NativeServices
{
public:
    struct Options
    {
        // Answer dialogs at once and wait for the UI thread at each frame start (see above).
        bool m_bHeadless = false;
        // Put unscripted alerts to the person at the window (an SDL message box).
        bool m_bWindowAlerts = false;
        // The advert library's file name; empty: start without one.
        std::string m_sAdLibrary = AdLibrary::DEFAULT_FILE_NAME;
    };

    // Starts every stand-in (again after Stop). A second Start while running does nothing.
    static void Start(const Options& options);
    static void Start() { Start(Options{}); }
    // Stops them all; files are already written. Safe to call when not running.
    static void Stop();
    static bool IsRunning();

    // The stand-ins. Used before Start, an accessor logs an error and starts with the defaults, so a
    // wiring mistake shows in the log instead of crashing.
    static JavaBridge& Bridge();
    static AdLibrary& Adverts();
    static AnalyticsSdk& Analytics();
    static CrashSdk& Crashes();
    static GameServicesPlugin& GameServices();
    static LocalNotifications& Notifications();
    static SocialSdk& Social();

    // The concrete stand-ins, for the driver, the developer overlays and tests.
    static DesktopBridge& Device();
    static AnalyticsRecorder& AnalyticsRecords();
    static CrashRecorder& CrashRecords();
    static SocialRecorder& SocialRecords();

    // The headless driver's `alert-answer 0|1`.
    static void SetNextAlertAnswer(int answer);
    // The stand-ins' state for the headless dump.
    static nlohmann::json DumpState();

private:
    static void OnFrameStart();
    static void EnsureRunning();
};
