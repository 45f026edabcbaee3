/*
 * Answers the game's platform calls from values read out of settings, and runs posted steps on one
 * worker thread. Small readers turn setting text into values with fallbacks, and the constructor
 * calls them before it starts the worker. A platform operation goes through Enter first, which
 * journals it and may throw a simulated failure. RunOnUiThread queues a step and UiThreadLoop runs
 * it; a step that calls ShowAlertDialog gets its answer from the window or from ChooseAnswer, and
 * the answer goes to World at once or later through ReleaseAnswers. m_Mutex guards the queue, the
 * alerts and the scripted answers, and is released while a step runs.
 */
#include "native/desktop/DesktopBridge.h"

#include "engine/Clock.h"
#include "engine/DesktopWindow.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/World.h"

#include <openssl/evp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <sstream>

extern char** environ;

namespace
{
// Share-sheet images larger than this (as Base64 text) are not written.
constexpr std::size_t MAX_SHARE_IMAGE_TEXT = 48u << 20;

// Trims spaces at both ends, then wants the whole remainder to be one decimal int: " 12 " gives
// 12, while "", "12px", "+5" and a number too big for int give false. After "12px" out already
// holds 12, so callers must not use it when the result is false.
bool ParseInt(std::string_view text, int& out)
{
    while (!text.empty() && text.front() == ' ')
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ')
    {
        text.remove_suffix(1);
    }
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Cuts at commas, trims spaces around each part and drops empty parts: "a, b,,c" gives a, b and c.
// Spaces inside a part stay.
std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
    {
        while (!part.empty() && part.front() == ' ')
        {
            part.erase(part.begin());
        }
        while (!part.empty() && part.back() == ' ')
        {
            part.pop_back();
        }
        if (!part.empty())
        {
            parts.push_back(part);
        }
    }
    return parts;
}

SafeInsets ReadInsets(const std::string& key)
{
    const std::string text = Settings::Get(key, "0,0,0,0");
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    // Unlike SplitList this keeps empty parts, so "10,,0,0" still counts four and then fails in
    // ParseInt instead of shifting the later values to the wrong side. A trailing comma adds no
    // part: "1,2,3," counts three and is refused.
    while (std::getline(in, part, ','))
    {
        parts.push_back(part);
    }
    SafeInsets insets;
    if (parts.size() != 4 || !ParseInt(parts[0], insets.m_iTop) || !ParseInt(parts[1], insets.m_iBottom) ||
        !ParseInt(parts[2], insets.m_iLeft) || !ParseInt(parts[3], insets.m_iRight) || insets.m_iTop < 0 ||
        insets.m_iBottom < 0 || insets.m_iLeft < 0 || insets.m_iRight < 0)
    {
        Log::Warning("Setting {} = \"{}\" is not four pixel counts top,bottom,left,right; using 0,0,0,0", key,
                     text);
        // A fresh value is returned because insets may be half filled by the numbers that did
        // parse.
        return SafeInsets{};
    }
    return insets;
}

PixelSize ReadSize(const std::string& key, PixelSize fallback)
{
    if (!Settings::Has(key))
    {
        return fallback;
    }
    const std::string text = Settings::Get(key);
    // For "1080x1920" the x is at index 4, so the halves are "1080" and "1920". A second x, as in
    // "1080x1920x3", ends up in the height text and makes it fail. An upper-case X is not
    // recognised.
    const auto x = text.find('x');
    PixelSize size;
    if (x == std::string::npos || !ParseInt(std::string_view(text).substr(0, x), size.m_iWidth) ||
        !ParseInt(std::string_view(text).substr(x + 1), size.m_iHeight) || size.m_iWidth <= 0 ||
        size.m_iHeight <= 0)
    {
        Log::Warning("Setting {} = \"{}\" is not WIDTHxHEIGHT; using {}x{}", key, text, fallback.m_iWidth,
                     fallback.m_iHeight);
        return fallback;
    }
    return size;
}

int ReadInt(const std::string& key, int fallback)
{
    if (!Settings::Has(key))
    {
        return fallback;
    }
    int value = 0;
    if (!ParseInt(Settings::Get(key), value))
    {
        Log::Warning("Setting {} = \"{}\" is not a whole number; using {}", key, Settings::Get(key),
                     fallback);
        return fallback;
    }
    return value;
}

bool ReadBool(const std::string& key, bool fallback)
{
    if (!Settings::Has(key))
    {
        return fallback;
    }
    const std::string value = Settings::Get(key);
    // A key that is present but holds anything else, such as "yes" or "TRUE", reads as false; the
    // fallback counts only when the key is absent.
    return value == "1" || value == "true" || value == "True";
}

// Base64 to bytes; none for text that is not Base64.
std::optional<Bytes> DecodeBase64(const std::string& text)
{
    // Base64 comes in groups of four characters, each standing for three bytes, so any other
    // length is refused before the output is sized. Empty text passes and decodes to zero bytes,
    // which differs from no result.
    if (text.size() % 4 != 0)
    {
        return std::nullopt;
    }
    Bytes out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0)
    {
        return std::nullopt;
    }
    // EVP_DecodeBlock counts padding as decoded zero bytes, so those must be cut off again. "QQ=="
    // decodes to n = 3 with padding 2, which leaves the single byte 'A'.
    std::size_t padding = 0;
    for (auto it = text.rbegin(); it != text.rend() && *it == '=' && padding < 2; ++it)
    {
        ++padding;
    }
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

// An http or https address of printable characters without spaces: the only kind the desktop's
// opener is given.
bool IsWebAddress(const std::string& url)
{
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
    {
        return false;
    }
    // The cast matters where char is signed: bytes above 0x7f would otherwise be negative and fail
    // the comparison. With it they pass, while spaces, control characters and 0x7f are refused.
    return std::all_of(url.begin(), url.end(),
                       [](char c) { return static_cast<unsigned char>(c) > 0x20 && c != 0x7f; });
}

// Starts the desktop's opener on the address, without a shell, and does not wait for it.
void OpenWithDesktop(const std::string& url)
{
    std::string program = "xdg-open";
    // posix_spawnp takes an array of mutable char pointers, hence the local copies. The address is
    // a single argument, so characters such as & or ; in it are never interpreted as shell syntax.
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
    {
        Log::Warning("Device: the desktop's opener could not be started for {}", url);
        return;
    }
    // Reaped on a thread of its own, so that the opener never lingers as a zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

nlohmann::json DialogToJson(const AlertDialog& dialog)
{
    nlohmann::json buttons = nlohmann::json::array();
    for (const AlertButton& b : dialog.m_Buttons)
    {
        buttons.push_back({{"which", b.m_iWhich}, {"text", b.m_sText}, {"answer", b.m_sAnswer}});
    }
    return {{"title", dialog.m_sTitle},
            {"message", dialog.m_sMessage},
            {"buttons", buttons},
            {"cancelable", dialog.m_bCancelable},
            {"object", dialog.m_sAnswerObject},
            {"method", dialog.m_sAnswerMethod}};
}
} // namespace

DesktopBridge::DesktopBridge()
{
    m_Insets = ReadInsets("device.safe_area");
    m_WindowSize = ReadSize("device.window_size", PixelSize{1080, 1920});
    // Must follow the window size, which is its fallback: with only the window size set, both
    // sizes are the same.
    m_ScreenSize = ReadSize("device.screen_size", m_WindowSize);
    m_iSdkInt = ReadInt("device.sdk_int", 33);
    m_bNotificationsEnabled = ReadBool("device.notifications_enabled", true);
    m_bHasVibrator = ReadBool("device.has_vibrator", false); // most test devices have none
    m_sAppIcon = Settings::Get("device.app_icon", "cakeshop:mipmap/app_icon");
    m_bOpenUrls = ReadBool("device.open_urls", false);
    for (const std::string& package : SplitList(Settings::Get("device.installed_apps")))
    {
        m_InstalledApps.insert(package);
    }
    for (const std::string& call : SplitList(Settings::Get("device.java_fail")))
    {
        m_FailingCalls.insert(call);
    }
    const std::string dpi = Settings::Get("device.dpi", "420");
    char* end = nullptr;
    const float parsed = std::strtof(dpi.c_str(), &end);
    // The whole text has to be consumed and the value has to be positive. "420dpi" stops at the d
    // and is refused; empty text consumes nothing but gives 0, and is refused by the last test.
    // m_fDpi then keeps its initial 420.
    if (end != nullptr && *end == '\0' && parsed > 0.0f)
    {
        m_fDpi = parsed;
    }
    else
    {
        Log::Warning("Setting device.dpi = \"{}\" is not a positive number; using 420", dpi);
    }
    m_iDefaultAnswer = ReadInt("device.alert_answer", 0);
    // A negative setting is raised to 0, which means an alert is answered without waiting.
    m_Delay = std::chrono::milliseconds(std::max(0, ReadInt("device.alert_delay_ms", 250)));
    // Started last, so that the worker finds every setting above already in place.
    m_UiThread = std::thread([this] { UiThreadLoop(); });
}

// Drops the steps still queued, but lets a running one finish before the members go away. An alert
// waiting out its delay sees m_bStopping and returns early with no answer.
DesktopBridge::~DesktopBridge()
{
    std::size_t dropped = 0;
    {
        std::lock_guard lock(m_Mutex);
        m_bStopping = true;
        dropped = m_Steps.size();
        m_Steps.clear();
        NoteIdle();
    }
    m_Wake.notify_all();
    // The lock must be released by now, because the loop needs m_Mutex to see m_bStopping and
    // leave; joining while holding it would deadlock.
    m_UiThread.join();
    if (dropped > 0)
    {
        Log::Info("Device stand-in stopped with {} UI-thread steps not run", dropped);
    }
}

// Common entry of the simulated operations: it looks up the failure list, writes the journal
// record, and only then throws, so a failed call is still on record, marked "failed". It locks
// m_Mutex itself, which is not recursive, so no caller may hold that mutex.
void DesktopBridge::Enter(const char* operation, nlohmann::json args)
{
    bool fail = false;
    std::string time;
    // On the UI thread the record carries the time its step was posted, not the time it ran.
    // Journal times therefore do not depend on how quickly the worker got to the step.
    const bool onUiThread = std::this_thread::get_id() == m_UiThread.get_id();
    {
        std::lock_guard lock(m_Mutex);
        fail = m_FailingCalls.count(operation) > 0;
        if (onUiThread)
        {
            time = m_sStepTime;
        }
    }
    if (!onUiThread)
    {
        time = Journal::Now();
    }
    if (fail)
    {
        args["failed"] = true;
    }
    m_Journal.RecordAt(std::move(time), operation, std::move(args));
    if (fail)
    {
        throw JavaException(fmt::format("java.lang.RuntimeException: {} failed (simulated)", operation));
    }
}

void DesktopBridge::FailCall(const std::string& operation, bool fail)
{
    std::lock_guard lock(m_Mutex);
    if (fail)
    {
        m_FailingCalls.insert(operation);
    }
    else
    {
        m_FailingCalls.erase(operation);
    }
}

int DesktopBridge::SdkInt()
{
    Enter("SdkInt");
    return m_iSdkInt;
}

void DesktopBridge::ActivityAwake()
{
    Enter("ActivityAwake");
}

void DesktopBridge::RemoveSplash()
{
    Enter("RemoveSplash");
    Log::Info("Device: splash view removed");
}

void DesktopBridge::ShowShareSheet(const std::string& title, const std::string& subject,
                                   const std::optional<std::string>& imageBase64, const std::string& url)
{
    // image_bytes is worked out from the text length before decoding, so padding is counted: 8
    // characters are recorded as 6 bytes even if they end in "==".
    Enter("ShowShareSheet",
          {{"title", title},
           {"subject", subject},
           {"url", url},
           {"image_bytes", imageBase64 ? static_cast<std::int64_t>(imageBase64->size() / 4 * 3) : 0}});
    const std::string folder = Paths::Persistent() + "/shared";
    const std::string imagePath = folder + "/share.png";
    nlohmann::json image = nullptr;
    if (imageBase64)
    {
        std::optional<Bytes> bytes;
        // The size limit is checked before decoding, which keeps the length within the int that
        // EVP_DecodeBlock takes and the decoded picture within 36 MiB.
        if (imageBase64->size() <= MAX_SHARE_IMAGE_TEXT)
        {
            bytes = DecodeBase64(*imageBase64);
        }
        if (!bytes)
        {
            Log::Warning("Device: share-sheet image is not valid Base64 (or too large); shared without it");
        }
        else if (Files::WriteAtomic(imagePath, *bytes))
        {
            image = imagePath;
        }
    }
    if (image.is_null())
    {
        Files::Remove(imagePath); // a stale picture must not pass for this share's
    }
    const nlohmann::json share = {
        {"time", Journal::Now()}, {"title", title}, {"subject", subject}, {"url", url}, {"image", image}};
    // The replace handler turns invalid UTF-8 in the title, subject or address into a replacement
    // character; the default handler would throw from dump.
    Files::WriteAtomic(folder + "/share.json",
                       share.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    Log::Info("Device: share sheet \"{}\" ({})", title, url);
}

PixelSize DesktopBridge::DecorViewSize()
{
    Enter("DecorViewSize");
    return m_WindowSize;
}

// Nothing is launched: the intent is journalled and logged, and the action only decides the
// wording of the log line.
void DesktopBridge::StartActivity(const Intent& intent)
{
    Enter("StartActivity", {{"action", intent.m_sAction}, {"data", intent.m_sData}});
    if (intent.m_sAction == Intent::ACTION_SETTINGS)
    {
        Log::Info("Device: the system settings open");
    }
    else
    {
        Log::Info("Device: activity started for {} {}", intent.m_sAction, intent.m_sData);
    }
}

void DesktopBridge::OpenUrl(const std::string& url)
{
    Enter("OpenUrl", {{"url", url}});
    Log::Info("Device: opening {}", url);
    if (m_bOpenUrls && IsWebAddress(url))
    {
        OpenWithDesktop(url);
    }
}

// May be called from any thread, including from a step. Once the bridge is stopping, the call is
// still journalled but the step is silently discarded.
void DesktopBridge::RunOnUiThread(std::function<void()> step)
{
    Enter("RunOnUiThread");
    {
        std::lock_guard lock(m_Mutex);
        if (m_bStopping)
        {
            return;
        }
        m_Steps.push_back(Step{std::move(step), Journal::Now()});
        // Refreshes the idle flag under the same lock as the push, so a WaitUntilIdle that follows
        // on the posting thread cannot take its shortcut past this step.
        NoteIdle();
    }
    m_Wake.notify_all();
}

void DesktopBridge::UiThreadLoop()
{
    std::unique_lock lock(m_Mutex);
    for (;;)
    {
        m_Wake.wait(lock, [this] { return m_bStopping || !m_Steps.empty(); });
        if (m_bStopping)
        {
            break;
        }
        Step step = std::move(m_Steps.front());
        m_Steps.pop_front();
        // Set before the lock is released: the queue may be empty now, and without this mark
        // WaitUntilIdle would report idle while the step still runs.
        m_bBusy = true;
        m_sStepTime = step.m_sTime;
        // Steps run unlocked because they call back into the bridge, where Enter and
        // ShowAlertDialog take the same mutex.
        lock.unlock();
        try
        {
            step.m_Run();
        }
        catch (const std::exception& e)
        {
            // On a phone this would end the app; here the run goes on with the fault in plain sight.
            Log::Error("Uncaught exception on the UI thread: {}", e.what());
        }
        lock.lock();
        m_bBusy = false;
        NoteIdle();
        // Waiters are woken only when the queue has drained. A step that posted another one leaves
        // it non-empty, so they go on waiting for that one too.
        if (m_Steps.empty())
        {
            m_Idle.notify_all();
        }
    }
    m_bBusy = false;
    NoteIdle();
    m_Idle.notify_all();
}

// Blocks the UI thread until the alert is answered, so later steps queue up behind it. Called from
// another thread, it journals the attempt and throws, as Android does for a dialog made on a
// thread without a Looper.
void DesktopBridge::ShowAlertDialog(const AlertDialog& dialog)
{
    if (std::this_thread::get_id() != m_UiThread.get_id())
    {
        m_Journal.Record("ShowAlertDialog", {{"title", dialog.m_sTitle}, {"wrong_thread", true}});
        throw JavaException(
            "java.lang.RuntimeException: Can't create handler inside thread that has not called "
            "Looper.prepare()");
    }
    Enter("ShowAlertDialog", DialogToJson(dialog));
    std::string buttons;
    for (const AlertButton& b : dialog.m_Buttons)
    {
        buttons += buttons.empty() ? b.m_sText : " | " + b.m_sText;
    }
    Log::Info("Native alert shown: \"{}\" - \"{}\" [{}]", dialog.m_sTitle, dialog.m_sMessage, buttons);

    std::unique_lock lock(m_Mutex);
    // Entries are only ever appended, so the index stays good across the unlocked stretches below,
    // where a reference would depend on the vector not growing.
    const std::size_t index = m_Alerts.size();
    m_Alerts.push_back(ShownAlert{dialog, std::nullopt, true});
    if (m_bWindowPresenter && m_NextAnswers.empty())
    {
        // The message box can stay open as long as the person likes; holding the mutex meanwhile
        // would stall any other thread that posts a step or scripts an answer.
        lock.unlock();
        std::string shownPressed;
        const std::optional<std::string> given = PresentInWindow(dialog, shownPressed);
        lock.lock();
        if (given)
        {
            m_Alerts[index].m_bOpen = false;
            m_Alerts[index].m_sAnswer = *given;
            lock.unlock();
            m_Journal.RecordAt(m_sStepTime, "AlertAnswered",
                               {{"title", dialog.m_sTitle}, {"pressed", shownPressed}, {"answer", *given}});
            Log::Info("Native alert answered in the window: \"{}\" pressed", shownPressed);
            World::Get().SendMessage(dialog.m_sAnswerObject, dialog.m_sAnswerMethod, *given);
            return;
        }
    }
    // The dialog stays on screen for the delay (unless the device stops meanwhile).
    if (m_Wake.wait_for(lock, m_Delay, [this] { return m_bStopping; }))
    {
        m_Alerts[index].m_bOpen = false;
        return;
    }
    std::string pressed;
    std::string answer = ChooseAnswer(dialog, pressed);
    m_Alerts[index].m_bOpen = false;
    if (pressed.empty())
    {
        lock.unlock();
        Log::Warning("Native alert \"{}\" has no button and cannot be dismissed; it stays up",
                     dialog.m_sTitle);
        return;
    }
    m_Alerts[index].m_sAnswer = answer;
    lock.unlock();
    // m_sStepTime is read without the lock here, which works because it is written only by the UI
    // thread, the thread this runs on.
    m_Journal.RecordAt(m_sStepTime, "AlertAnswered",
                       {{"title", dialog.m_sTitle}, {"pressed", pressed}, {"answer", answer}});
    Log::Info("Native alert answered: \"{}\" pressed, {}(\"{}\") to {}", pressed, dialog.m_sAnswerMethod,
              answer, dialog.m_sAnswerObject);
    // The hold flag is read now, not when the dialog appeared, so a change made during the delay
    // applies to this answer.
    std::unique_lock held(m_Mutex);
    if (m_bHoldAnswers)
    {
        m_HeldAnswers.push_back({dialog.m_sAnswerObject, dialog.m_sAnswerMethod, answer});
        m_bAnswersHeld.store(true, std::memory_order_release);
        return;
    }
    held.unlock();
    World::Get().SendMessage(dialog.m_sAnswerObject, dialog.m_sAnswerMethod, answer);
}

// Uses no members and needs no lock. No result, either for a dialog without buttons or for a box
// that failed, sends ShowAlertDialog on to the delay and ChooseAnswer.
std::optional<std::string> DesktopBridge::PresentInWindow(const AlertDialog& dialog, std::string& pressed)
{
    if (dialog.m_Buttons.empty())
    {
        return std::nullopt;
    }
    std::vector<DesktopWindow::sButton> buttons;
    for (const AlertButton& button : dialog.m_Buttons)
    {
        buttons.push_back({button.m_sText, button.m_iWhich == AlertButton::BUTTON_POSITIVE});
    }
    std::string error;
    const int chosen = DesktopWindow::ShowMessageBox(dialog.m_sTitle, dialog.m_sMessage, buttons, error);
    if (chosen < 0)
    {
        Log::Warning("Device: the alert \"{}\" could not be put to the window ({}); it is answered for you",
                     dialog.m_sTitle, error);
        return std::nullopt;
    }
    // The buttons were handed over in the dialog's own order, so the returned index fits m_Buttons
    // directly.
    const AlertButton& button = dialog.m_Buttons[static_cast<std::size_t>(chosen)];
    pressed = button.m_sText;
    return button.m_sAnswer;
}

// Turning the hold off does not send what is already held; that still takes a ReleaseAnswers call.
void DesktopBridge::SetHoldAnswers(bool hold)
{
    std::lock_guard lock(m_Mutex);
    m_bHoldAnswers = hold;
}

void DesktopBridge::ReleaseAnswers()
{
    if (!m_bAnswersHeld.load(std::memory_order_acquire))
    {
        return;
    }
    std::vector<HeldAnswer> answers;
    {
        std::lock_guard lock(m_Mutex);
        // Swapping the list out keeps the lock short and lets the messages go out unlocked, in the
        // order the answers were given. An answer held after the swap waits for the next call.
        answers.swap(m_HeldAnswers);
        m_bAnswersHeld.store(false, std::memory_order_relaxed);
    }
    for (const HeldAnswer& answer : answers)
    {
        World::Get().SendMessage(answer.m_sObject, answer.m_sMethod, answer.m_sAnswer);
    }
}

// Called with m_Mutex held: takes the scripted answer (once) and picks the button it presses.
std::string DesktopBridge::ChooseAnswer(const AlertDialog& dialog, std::string& pressed)
{
    int wanted = m_iDefaultAnswer;
    // Scripted answers are used in the order they were given, and one is used up even when no
    // button matches it.
    if (!m_NextAnswers.empty())
    {
        wanted = m_NextAnswers.front();
        m_NextAnswers.pop_front();
    }
    // Compared as exact text. With buttons answering "0" and "1", a wanted 1 picks the second; a
    // wanted 5 matches neither and falls to the positive button, or to the first if none is
    // positive.
    const std::string wantedText = std::to_string(wanted);
    const AlertButton* chosen = nullptr;
    for (const AlertButton& b : dialog.m_Buttons)
    {
        if (b.m_sAnswer == wantedText)
        {
            chosen = &b;
            break;
        }
    }
    if (chosen == nullptr)
    {
        for (const AlertButton& b : dialog.m_Buttons)
        {
            if (b.m_iWhich == AlertButton::BUTTON_POSITIVE)
            {
                chosen = &b;
                break;
            }
        }
    }
    if (chosen == nullptr && !dialog.m_Buttons.empty())
    {
        chosen = &dialog.m_Buttons.front();
    }
    if (chosen != nullptr)
    {
        pressed = chosen->m_sText.empty() ? std::string("(untitled button)") : chosen->m_sText;
        return chosen->m_sAnswer;
    }
    if (dialog.m_bCancelable && dialog.m_sCancelAnswer)
    {
        pressed = "(dismissed)";
        return *dialog.m_sCancelAnswer;
    }
    return {};
}

bool DesktopBridge::HasLaunchIntentForPackage(const std::string& packageName)
{
    Enter("HasLaunchIntentForPackage", {{"package", packageName}});
    return m_InstalledApps.count(packageName) > 0;
}

std::string DesktopBridge::ApplicationIconResourceName()
{
    Enter("ApplicationIconResourceName");
    return m_sAppIcon;
}

bool DesktopBridge::AreNotificationsEnabled()
{
    Enter("AreNotificationsEnabled");
    return m_bNotificationsEnabled;
}

// Tries the sources in turn and takes the first that yields a name: the Clock's zone, the TZ
// variable, the /etc/localtime link, the first line of /etc/timezone, then "UTC".
std::string DesktopBridge::DefaultTimeZoneId()
{
    Enter("DefaultTimeZoneId");
    if (!Clock::TimeZone().empty())
    {
        return Clock::TimeZone();
    }
    if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0')
    {
        std::string zone = tz;
        // TZ may carry a leading colon: ":Europe/Paris" gives "Europe/Paris", and a lone ":" gives
        // nothing and moves on to the next source.
        if (zone.front() == ':')
        {
            zone.erase(zone.begin());
        }
        if (!zone.empty())
        {
            return zone;
        }
    }
    std::error_code ec;
    // The error_code form does not throw when the path is missing or is a plain file; either case
    // just moves on.
    const std::filesystem::path link = std::filesystem::read_symlink("/etc/localtime", ec);
    if (!ec)
    {
        const std::string target = link.string();
        const auto pos = target.find("zoneinfo/");
        if (pos != std::string::npos)
        {
            // "zoneinfo/" is 9 characters long, so "/usr/share/zoneinfo/Europe/Paris" gives
            // "Europe/Paris".
            return target.substr(pos + 9);
        }
    }
    if (auto text = Files::ReadText("/etc/timezone", 256))
    {
        std::string zone = text->substr(0, text->find('\n'));
        if (!zone.empty())
        {
            return zone;
        }
    }
    return "UTC";
}

bool DesktopBridge::HasVibrator()
{
    Enter("HasVibrator");
    return m_bHasVibrator;
}

void DesktopBridge::Vibrate(int milliseconds)
{
    Enter("Vibrate", {{"ms", milliseconds}});
}

void DesktopBridge::VibratePattern(const std::vector<std::int64_t>& pattern, int repeat)
{
    Enter("VibratePattern", {{"pattern", pattern}, {"repeat", repeat}});
}

bool DesktopBridge::HasNotch()
{
    Enter("HasNotch");
    return m_Insets.m_iTop > 0 || m_Insets.m_iBottom > 0 || m_Insets.m_iLeft > 0 || m_Insets.m_iRight > 0;
}

SafeInsets DesktopBridge::CutoutSafeInsets()
{
    Enter("CutoutSafeInsets");
    return m_Insets;
}

// Keeps a single listener: a second registration replaces the first.
bool DesktopBridge::RegisterDisplayListener(std::function<void(int)> onChanged)
{
    Enter("RegisterDisplayListener");
    m_DisplayListener = std::move(onChanged);
    return true;
}

void DesktopBridge::UnregisterDisplayListener()
{
    Enter("UnregisterDisplayListener");
    m_DisplayListener = nullptr;
}

float DesktopBridge::ScreenDpi()
{
    Enter("ScreenDpi");
    return m_fDpi;
}

PixelSize DesktopBridge::ScreenSize()
{
    Enter("ScreenSize");
    return m_ScreenSize;
}

void DesktopBridge::SetCutoutSafeInsets(const SafeInsets& insets)
{
    // Stored before the listener runs, so a listener that asks for CutoutSafeInsets gets the new
    // values.
    m_Insets = insets;
    if (m_DisplayListener)
    {
        m_DisplayListener(0);
    }
}

void DesktopBridge::SetNextAlertAnswer(int answer)
{
    std::lock_guard lock(m_Mutex);
    m_NextAnswers.push_back(answer);
}

void DesktopBridge::SetDefaultAlertAnswer(int answer)
{
    std::lock_guard lock(m_Mutex);
    m_iDefaultAnswer = answer;
}

void DesktopBridge::SetAlertDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(m_Mutex);
    m_Delay = delay;
}

// The atomic flag answers the common idle case without locking. Otherwise it waits for the worker,
// and a stopping bridge counts as idle. Called from within a step it would use up the whole limit,
// because that step itself counts as busy.
bool DesktopBridge::WaitUntilIdle(std::chrono::milliseconds limit)
{
    if (m_bIdleNow.load(std::memory_order_acquire))
    {
        return true;
    }
    std::unique_lock lock(m_Mutex);
    return m_Idle.wait_for(lock, limit, [this] { return m_bStopping || (m_Steps.empty() && !m_bBusy); });
}

std::vector<DesktopBridge::ShownAlert> DesktopBridge::ShownAlerts() const
{
    std::lock_guard lock(m_Mutex);
    // Returns a copy made under the lock, so the caller can read it while the UI thread adds or
    // answers alerts.
    return m_Alerts;
}
