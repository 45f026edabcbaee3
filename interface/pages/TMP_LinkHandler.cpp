/*
 * Turns a press on a label into the opening of a web page. OnPressed takes the finger's position,
 * FindIntersectingLink walks the objects below the label for a link rectangle containing it, and
 * the id found selects one of two addresses. Both addresses are built once, in the constructor, so
 * a later change of the site setting does not reach an existing component.
 */
#include "interface/pages/TMP_LinkHandler.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "native/NativeServices.h"

#include <string_view>

namespace
{
// The web site the two pages live on ("links.site"), without a trailing "/".
std::string Site()
{
    std::string site = Settings::Get("links.site", "https://cakeshop.example");
    // The empty check must come first, since back() on an empty string is undefined. Several
    // slashes are all removed, so the paths appended later start with exactly one.
    while (!site.empty() && site.back() == '/')
    {
        site.pop_back();
    }
    return site;
}

// Searches depth first, in child order, and the first hit wins. The given object itself is not
// tested, and an inactive child hides everything below it.
std::optional<std::string> FindIn(const GameObject& object, const Vec2& screen)
{
    for (const auto& child : object.Children())
    {
        if (!child->ActiveInHierarchy())
        {
            continue;
        }
        const std::string_view name = child->Name();
        if (name.substr(0, std::string_view(TMP_LinkHandler::LINK_PREFIX).size()) ==
            TMP_LinkHandler::LINK_PREFIX)
        {
            if (const auto* rect = child->GetComponent<RectTransform>();
                rect != nullptr && rect->ScreenRect().Contains(screen))
            {
                // The prefix is cut off: "Link_QVPolicy" gives "QVPolicy".
                return std::string(name.substr(std::string_view(TMP_LinkHandler::LINK_PREFIX).size()));
            }
        }
        // Also reached by a link child whose rectangle misses the point, so links nested below it
        // are still found.
        if (auto found = FindIn(*child, screen))
        {
            return found;
        }
    }
    return std::nullopt;
}
} // namespace

TMP_LinkHandler::TMP_LinkHandler()
    : m_QVPrivacyPolicyURL(Site() + "/privacy-policy/"), m_QVTermsOfUseURL(Site() + "/terms-of-service/")
{
}

std::optional<std::string> TMP_LinkHandler::FindIntersectingLink(const GameObject& label, const Vec2& screen)
{
    return FindIn(label, screen);
}

void TMP_LinkHandler::OnPressed()
{
    const Text* label = GetGameObject()->GetComponentInChildren<Text>(true);
    if (label == nullptr)
    {
        return;
    }
    // The press ends on the finger's lift: a touch of this frame counts as the active one.
    std::optional<Vec2> point;
    if (Input::IsFingerDown(0))
    {
        point = Input::FingerPosition(0);
    }
    else if (!Input::FrameTouches().empty())
    {
        point = Input::FrameTouches().front().m_Position;
    }
    if (!point)
    {
        return;
    }
    const std::optional<std::string> link = FindIntersectingLink(*label->GetGameObject(), *point);
    if (!link)
    {
        return;
    }
    if (*link == "QVPolicy")
    {
        NativeServices::Bridge().OpenUrl(m_QVPrivacyPolicyURL);
    }
    else if (*link == "QVTerms")
    {
        NativeServices::Bridge().OpenUrl(m_QVTermsOfUseURL);
    }
    else
    {
        Log::Error("Unexpected Link ID: {}", *link);
    }
}
