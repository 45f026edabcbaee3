/*
 * Checks link and tag text, keeps the launch tag until it is read and cleared, and raises other
 * tags as an event. Start makes this object the outlet's consumer; links then arrive in Refresh,
 * pass IsAcceptableText and are cut down by TagOf, while SetDeepLinkTag puts a ready tag through
 * the same check. Refused text leaves the stored tag as it was and is logged through SafeLogText.
 */
#include "platform/app/cDeepLinkManager.h"

#include "core/Main.h"
#include "core/remotedata/PlintharMain.h"
#include "engine/Log.h"

#include <fmt/format.h>

#include <algorithm>

namespace
{
// Length of the UTF-8 sequence at text[i] when it is well formed (no overlong forms, no surrogates,
// nothing above U+10FFFF), else 0. Sets codePoint.
std::size_t Utf8Sequence(std::string_view text, std::size_t i, char32_t& codePoint)
{
    // i must lie inside the text. codePoint may hold a partial value when 0 is returned, so
    // callers have to test the length first.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80)
    {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        min = 0x80;
        codePoint = lead & 0x1F;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        min = 0x800;
        codePoint = lead & 0x0F;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        min = 0x10000;
        codePoint = lead & 0x07;
    }
    else
    {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before a byte behind the end is read.
    if (i + length > text.size())
    {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k)
    {
        if ((byte(i + k) & 0xC0) != 0x80)
        {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // min catches overlong forms: C0 AF gives 0x2F, below 0x80. ED A0 80 gives 0xD800, a
    // surrogate, and F4 90 80 80 gives 0x110000, above the limit.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    {
        return 0;
    }
    return length;
}
} // namespace

void cDeepLinkManager::Awake()
{
    Main::DeepLinkManager = this;
}

void cDeepLinkManager::Start()
{
    PlintharMain::AppLinkOutlet.SetConsumer(this);
}

void cDeepLinkManager::OnDestroy()
{
    if (Main::DeepLinkManager == this)
    {
        Main::DeepLinkManager = nullptr;
    }
    // The outlet holds a plain pointer: it must not outlive this object (a restart builds a new one).
    if (PlintharMain::AppLinkOutlet.Consumer() == this)
    {
        PlintharMain::AppLinkOutlet.Reset();
    }
}

void cDeepLinkManager::Refresh(const std::string& urlString)
{
    std::string reason;
    if (!IsAcceptableText(urlString, reason))
    {
        Log::Warning("Deep link refused ({}): \"{}\"", reason, SafeLogText(urlString));
        return;
    }
    m_DeepLinkLaunchTag = TagOf(urlString);
    Log::Info("Deep link tag stored: \"{}\"", SafeLogText(m_DeepLinkLaunchTag));
}

std::string cDeepLinkManager::GetDeepLinkTag(bool bClearTag)
{
    // Copied before the clearing; an empty result means that no tag is stored.
    std::string tag = m_DeepLinkLaunchTag;
    if (bClearTag)
    {
        m_DeepLinkLaunchTag.clear();
    }
    return tag;
}

void cDeepLinkManager::SetDeepLinkTag(const std::string& strTag, bool bOnLaunch)
{
    std::string reason;
    if (!IsAcceptableText(strTag, reason))
    {
        Log::Warning("Deep link tag refused ({}): \"{}\"", reason, SafeLogText(strTag));
        return;
    }
    if (bOnLaunch)
    {
        m_DeepLinkLaunchTag = strTag;
    }
    else
    {
        // This tag is raised but not stored, so GetDeepLinkTag will not return it later.
        OnDeepLinkReceived.Raise(strTag);
    }
}

std::string cDeepLinkManager::TagOf(std::string_view link)
{
    // The last separator counts, so a link that carries another link yields what follows the inner
    // one's separator. A text that ends with the separator gives an empty tag.
    const std::size_t at = link.rfind(SCHEME_SEPARATOR);
    if (at == std::string_view::npos)
    {
        return std::string(link);
    }
    return std::string(link.substr(at + SCHEME_SEPARATOR.size()));
}

bool cDeepLinkManager::IsAcceptableText(std::string_view text, std::string& reason)
{
    if (text.size() > MAX_LINK_LENGTH)
    {
        reason = fmt::format("{} bytes, more than {}", text.size(), MAX_LINK_LENGTH);
        return false;
    }
    for (std::size_t i = 0; i < text.size();)
    {
        char32_t codePoint = 0;
        const std::size_t length = Utf8Sequence(text, i, codePoint);
        if (length == 0)
        {
            reason = fmt::format("not UTF-8 at byte {}", i);
            return false;
        }
        // Tested on the decoded value, not on single bytes: C2 85 is well-formed UTF-8 but decodes
        // to 0x85, a control character.
        if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F))
        {
            reason = fmt::format("control character at byte {}", i);
            return false;
        }
        i += length;
    }
    return true;
}

std::string cDeepLinkManager::SafeLogText(std::string_view text, std::size_t maxBytes)
{
    std::string out;
    const std::size_t shown = std::min(text.size(), maxBytes);
    out.reserve(shown + 8);
    for (std::size_t i = 0; i < shown; ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        // Backslash and quote are escaped too, so the text can neither imitate an escape written
        // here nor end the quotes around it in the log line. The bytes C3 A9 come out as \xC3\xA9,
        // so the output can be four times as long as the part shown.
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"')
        {
            out += static_cast<char>(c);
        }
        else
        {
            out += fmt::format("\\x{:02X}", c);
        }
    }
    if (text.size() > maxBytes)
    {
        out += "...";
    }
    return out;
}
