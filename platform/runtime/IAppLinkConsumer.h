#pragma once
// The one consumer of PlintharMain::AppLinkOutlet: given the app link the game was opened with by
// the social SDK's start-up, once that has started. (Declared in the global namespace, as the outlet
// in core/remotedata/PlintharMain.h names it.)

#include <string>

class IAppLinkConsumer
{
public:
    virtual ~IAppLinkConsumer() = default;
    // The app link the game was opened with (never blank).
    virtual void Refresh(const std::string& urlString) = 0;
};
