#include "platform/app/LaunchAppLink.h"

#include "core/remotedata/PlintharMain.h"
#include "native/NativeServices.h"
#include "platform/runtime/IAppLinkConsumer.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace LaunchAppLink
{
namespace
{
bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Hands the launch link to the consumer (the deep-link manager checks what it is given).
void HandOver()
{
    IAppLinkConsumer* consumer = PlintharMain::AppLinkOutlet.Consumer();
    if (consumer == nullptr)
    {
        return;
    }
    const std::string link = NativeServices::Social().GetAppLinkUrl();
    if (!IsBlank(link))
    {
        consumer->Refresh(link);
    }
}
} // namespace

void Connect()
{
    if (PlintharMain::AppLinkOutlet.Connect(HandOver))
    {
        HandOver();
    }
}
} // namespace LaunchAppLink
