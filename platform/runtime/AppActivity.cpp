/*
 * Forwards three static calls to the Java bridge, each in a try block of its own, so that a Java
 * failure in one does not keep the caller from its next step. Only JavaException is caught; an
 * exception of another type still reaches the caller.
 */
#include "platform/runtime/AppActivity.h"

#include "engine/Log.h"
#include "native/NativeServices.h"

void AppActivity::Awake()
{
    try
    {
        NativeServices::Bridge().ActivityAwake();
    }
    catch (const JavaException& e)
    {
        Log::Warning("The activity's {} failed ({}); the game goes on", AWAKE, e.what());
    }
}

void AppActivity::RemoveSplash()
{
    try
    {
        NativeServices::Bridge().RemoveSplash();
    }
    catch (const JavaException& e)
    {
        Log::Warning("The activity's {} failed ({}); loading goes on", REMOVE_SPLASH, e.what());
    }
}

// The image goes on as given: a caller without a picture must pass nullopt, because an empty
// string is not turned into none here.
void AppActivity::ShowShareSheet(const std::string& title, const std::string& subject,
                                 const std::optional<std::string>& imageBase64, const std::string& url)
{
    try
    {
        NativeServices::Bridge().ShowShareSheet(title, subject, imageBase64, url);
    }
    catch (const JavaException&)
    {
        // Nothing to tell: the player sees that no sheet came up and can try again.
    }
}
