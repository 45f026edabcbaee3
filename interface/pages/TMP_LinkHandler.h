#pragma once
// Opens the privacy-policy and terms links of a rich-text label when the player taps them. The
// label's links are its children named "Link_" + link id ("Link_QVPolicy"), whose rectangles cover
// the linked words; a tap is looked up against them with the interface camera's mapping (screen
// pixels). The addresses are settings; by default the game's own web site.

#include "engine/Component.h"
#include "engine/Math.h"

#include <optional>
#include <string>

class TMP_LinkHandler : public Component
{
public:
    static constexpr const char* LINK_PREFIX = "Link_";

    std::string m_QVPrivacyPolicyURL;
    std::string m_QVTermsOfUseURL;

    TMP_LinkHandler();

    // Bound to a press on the text: opens the tapped link.
    void OnPressed();

    // The id of the label's link under a screen point, or none.
    static std::optional<std::string> FindIntersectingLink(const GameObject& label, const Vec2& screen);
};
