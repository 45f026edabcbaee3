/*
 * Fills the rate page's two labels from translated templates, putting the same reward amount into
 * both on every enable, so a changed amount shows at the next opening.
 */
#include "platform/prompts/cRateMeScreen.h"

#include "core/Main.h"
#include "core/cTweakablesManager.h"
#include "core/utils/cLocalization.h"
#include "interface/screens/ScreenParts.h"

#include <string>

namespace
{
void Replace(std::string& text, std::string_view token, std::string_view value)
{
    // Only the first occurrence is replaced; a text without the token stays as it is.
    if (std::size_t at = text.find(token); at != std::string::npos)
    {
        text.replace(at, token.size(), value);
    }
}
} // namespace

void cRateMeScreen::OnEnable()
{
    // Without a tweakables manager the page announces 10.
    const std::int32_t amount =
        Main::TweakablesManager != nullptr ? Main::TweakablesManager->m_RateMeRewardAmount : 10;
    const std::string number = std::to_string(amount);
    std::string description(cLocalization::GetTranslation(DESCRIPTION_TERM));
    Replace(description, "{0}", number);
    ScreenParts::SetText(m_DescriptionText, description);
    std::string boxes(cLocalization::GetTranslation(BOX_COUNT_TERM));
    Replace(boxes, "{value}", number);
    ScreenParts::SetText(m_BoxCountText, boxes);
}
