// `version-update forced|suggested`: remote data asks for a version update, as the remote-data
// manager raises it when the build is below the downloaded limits
// (cRemoteDataManager::VersionUpdateIndicated), then a frame.
// `deep-link LINK`: the app is opened by a link while it runs, as the native side hands the link's
// tag to the deep-link manager, then a frame.

#include "app/ScriptRunner.h"

#include "core/Main.h"
#include "core/remotedata/cRemoteDataManager.h"
#include "platform/app/cDeepLinkManager.h"

#include <vector>

namespace
{
using Args = std::vector<std::string>;
using Context = ScriptRunner::Context;

std::string VersionUpdate(Context& c, const Args& a, bool run)
{
    if (a.size() != 1 || (a[0] != "forced" && a[0] != "suggested"))
    {
        return "usage: version-update forced|suggested";
    }
    if (run)
    {
        cRemoteDataManager::VersionUpdateIndicated.Raise(a[0] == "forced");
        c.m_RunFrame();
    }
    return {};
}
std::string DeepLink(Context& c, const Args& a, bool run)
{
    if (a.size() != 1)
    {
        return "usage: deep-link LINK";
    }
    if (!run)
    {
        return {};
    }
    cDeepLinkManager* manager = Main::DeepLinkManager;
    if (manager == nullptr)
    {
        return "deep-link: the game has no deep-link manager yet";
    }
    manager->SetDeepLinkTag(cDeepLinkManager::TagOf(a[0]), false);
    c.m_RunFrame();
    return {};
}
} // namespace

void RegisterPlatformCommands()
{
    ScriptRunner::RegisterCommand("version-update", VersionUpdate);
    ScriptRunner::RegisterCommand("deep-link", DeepLink);
}
