/*
 * Steps a small waiting animation: FindParts caches the page's images and text, OnEnable rewinds
 * the step count, and Update advances it once STEP_SECONDS of unscaled time have built up. Show
 * derives both the lit dot and the text's trailing dots from that one count.
 */
#include "services/adverts/cVideoLoadingScreen.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "interface/screens/ScreenParts.h"

namespace
{
constexpr float LIT_ALPHA = 1.0f;
constexpr float DIM_ALPHA = 0.25f;
} // namespace

void cVideoLoadingScreen::FindParts(GameObject& pageObject)
{
    for (std::size_t i = 0; i < DOTS; ++i)
    {
        m_Dots[i] = ScreenParts::Find<Image>(pageObject, "Dot" + std::to_string(i));
    }
    m_LoadingText = ScreenParts::Find<Text>(pageObject, "LoadingText");
    if (m_LoadingText != nullptr && !m_LoadingText->GetText().empty())
    {
        // Show appends its dots to this copy, so it has to be the bare text; an empty label leaves
        // the default in place.
        m_sLoadingText = m_LoadingText->GetText();
    }
}

void cVideoLoadingScreen::OnEnable()
{
    m_fTimer = 0.0f;
    m_iStep = 0;
    Show();
}

void cVideoLoadingScreen::Update()
{
    m_fTimer += Time::UnscaledDeltaTime();
    if (m_fTimer < STEP_SECONDS)
    {
        return;
    }
    // One step per frame at most: a long frame does not spin the dots round.
    m_fTimer = 0.0f;
    ++m_iStep;
    Show();
}

void cVideoLoadingScreen::Show()
{
    for (std::size_t i = 0; i < DOTS; ++i)
    {
        if (Image* dot = m_Dots[i])
        {
            dot->m_Color.a = static_cast<int>(i) == LitDot() ? LIT_ALPHA : DIM_ALPHA;
        }
    }
    if (m_LoadingText != nullptr)
    {
        m_LoadingText->SetText(m_sLoadingText + std::string(static_cast<std::size_t>(m_iStep % 4), '.'));
    }
}
