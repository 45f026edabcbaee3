/*
 * Passes error log lines and the exception that ends the program to the native crash service. Both
 * handlers send nothing while the native services are not running, and share a per-thread flag
 * that stops one report from starting another. Install and Uninstall add and remove them as a
 * pair.
 */
#include "platform/sdk/CrashHandlers.h"

#include "engine/Log.h"
#include "native/NativeServices.h"

#include <exception>
#include <string>

namespace CrashHandlers
{
namespace
{
int s_iLogListener = 0;
int s_iInstallCount = 0;
std::terminate_handler s_PreviousTerminate = nullptr;
// A report that itself logs (a file that cannot be written) must not report again.
thread_local bool t_bReporting = false;

void OnLogLine(Log::eLevel level, std::string_view line)
{
    if (level != Log::eLevel::ERROR || t_bReporting || !NativeServices::IsRunning())
    {
        return;
    }
    t_bReporting = true;
    NativeServices::Crashes().LogException("LoggedException", std::string(line), "");
    t_bReporting = false;
}

void OnTerminate()
{
    if (!t_bReporting && NativeServices::IsRunning())
    {
        t_bReporting = true;
        std::string message = "unknown exception";
        // Terminate can also be reached with no exception in flight; the message then stays
        // "unknown exception", as it does for a thrown type outside std::exception.
        if (const std::exception_ptr current = std::current_exception())
        {
            try
            {
                std::rethrow_exception(current);
            }
            catch (const std::exception& e)
            {
                message = e.what();
            }
            catch (...)
            {
            }
        }
        NativeServices::Crashes().LogException("UnhandledException", message, "");
    }
    // The handler that was there before still gets its turn; abort follows if there was none or it
    // returns, because a terminate handler must not return.
    if (s_PreviousTerminate != nullptr)
    {
        s_PreviousTerminate();
    }
    std::abort();
}
} // namespace

void Install()
{
    // The listener number doubles as the installed mark. Without this check a second call would
    // save OnTerminate as its own predecessor, and it would then call itself endlessly.
    if (s_iLogListener != 0)
    {
        return;
    }
    s_iLogListener = Log::AddListener(OnLogLine);
    s_PreviousTerminate = std::set_terminate(OnTerminate);
    ++s_iInstallCount;
}

void Uninstall()
{
    if (s_iLogListener == 0)
    {
        return;
    }
    Log::RemoveListener(s_iLogListener);
    s_iLogListener = 0;
    std::set_terminate(s_PreviousTerminate);
    s_PreviousTerminate = nullptr;
    s_iInstallCount = 0;
}

bool IsInstalled()
{
    return s_iLogListener != 0;
}

int InstallCount()
{
    return s_iInstallCount;
}
} // namespace CrashHandlers
