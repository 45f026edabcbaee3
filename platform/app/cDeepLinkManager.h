#pragma once
// The deep-link manager (Main.DeepLinkManager): holds the tag of the app link the game was opened
// with, the text after the last "://" of the link ("cakeshop://reward" gives "reward"; a link
// without "://" is its own tag). On its first frame it becomes the consumer of
// PlintharMain::AppLinkOutlet, through which the social SDK's start-up hands over the link; the game
// manager reads and clears the tag on its first frame, and a link arriving later waits until someone
// asks for it. Nothing is saved.
//
// A link comes from outside the game, so the tag is plain text and nothing more: it is never used
// as a path, command or address here. A link longer than MAX_LINK_LENGTH bytes, or one with control
// characters or bytes that are not UTF-8, is refused with a log line and changes nothing. Log lines
// show a tag through SafeLogText.

#include "core/cEvent.h"
#include "engine/Component.h"
#include "platform/runtime/IAppLinkConsumer.h"

#include <cstddef>
#include <string>
#include <string_view>

class cDeepLinkManager : public Component, public IAppLinkConsumer
{
public:
    static constexpr std::size_t MAX_LINK_LENGTH = 2048;
    static constexpr std::string_view SCHEME_SEPARATOR = "://";

    // Raised by SetDeepLinkTag without bOnLaunch, with the tag.
    static inline cEvent<const std::string&> OnDeepLinkReceived;

    // Empty until a link arrives.
    std::string m_DeepLinkLaunchTag;

    // IAppLinkConsumer: stores the link's tag as the launch tag, replacing an earlier one. Raises no
    // event.
    void Refresh(const std::string& urlString) override;

    // The launch tag (empty when none); with bClearTag it is emptied after it is read.
    std::string GetDeepLinkTag(bool bClearTag);
    // The launch tag without emptying it (the headless dump).
    const std::string& PeekDeepLinkTag() const { return m_DeepLinkLaunchTag; }
    void ResetDeepLinkTag() { m_DeepLinkLaunchTag.clear(); }
    // With bOnLaunch stores the tag as the launch tag; without it raises OnDeepLinkReceived with the
    // tag and stores nothing. Refused like a bad link.
    void SetDeepLinkTag(const std::string& strTag, bool bOnLaunch);

    // The tag of a link: the text after the last "://", or the whole link.
    static std::string TagOf(std::string_view link);
    // Whether outside text may be kept as a link or tag: at most MAX_LINK_LENGTH bytes of UTF-8
    // without control characters. Otherwise false with the reason.
    static bool IsAcceptableText(std::string_view text, std::string& reason);
    // Outside text made safe for one log line: printable ASCII as it is, every other byte as \xNN,
    // cut after maxBytes with "...".
    static std::string SafeLogText(std::string_view text, std::size_t maxBytes = 128);

    // Forgets every handler of OnDeepLinkReceived (tests, a restart in the same process).
    static void ResetEvents() { OnDeepLinkReceived.Clear(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
