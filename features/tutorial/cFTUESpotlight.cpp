/*
 * Fades a group of child images in and out and keeps their parent object on a moving or
 * re-laid-out target. Activate stores the position function, places the object and sets the fade
 * going; Update then moves the alphas each frame and, once a fade-out has reached zero, switches
 * the images off. m_Images and m_Fades run in parallel by index, so FindImages has to size the
 * fades before any alpha is set.
 */
#include "features/tutorial/cFTUESpotlight.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

void cFTUESpotlight::Awake()
{
    // Must come before Deactivate: with an empty list IsActive is false and Deactivate would
    // return, leaving the images on. It also records the base alphas before they are set to 0.
    FindImages();
    Deactivate(true);
}

void cFTUESpotlight::FindImages()
{
    if (m_Images.empty())
    {
        GetGameObject()->GetComponentsInChildren<Image>(m_Images, true);
    }
    m_Fades.resize(m_Images.size());
    for (std::size_t i = 0; i < m_Images.size(); ++i)
    {
        // Takes the colour as it is now for the full-strength alpha. Reading it after a fade has
        // scaled the colour would make the dimmed value the new maximum.
        m_Fades[i].m_fBaseAlpha = m_Images[i]->m_Color.a;
    }
}

void cFTUESpotlight::SetAlpha(std::size_t index, float alpha)
{
    sFade& fade = m_Fades[index];
    fade.m_fAlpha = std::clamp(alpha, 0.0f, 1.0f);
    // Scales the image's own alpha instead of replacing it: a base of 0.8 at a fade of 0.5 draws
    // at 0.4. The index is not checked here.
    m_Images[index]->m_Color.a = fade.m_fBaseAlpha * fade.m_fAlpha;
}

float cFTUESpotlight::ImageAlpha(std::size_t index) const
{
    return index < m_Fades.size() ? m_Fades[index].m_fAlpha : 0.0f;
}

bool cFTUESpotlight::IsActive() const
{
    return !m_Images.empty() && m_Images.front()->GetGameObject()->ActiveSelf();
}

void cFTUESpotlight::Activate(PositionDelegate position, const Vec3& scale, bool instant)
{
    if (m_Fades.size() != m_Images.size())
        FindImages();
    for (std::size_t i = 0; i < m_Images.size(); ++i)
    {
        GameObject* object = m_Images[i]->GetGameObject();
        // Images still on, for example halfway through a fade-out, keep their current alpha, so
        // the new fade carries on from there without a jump.
        if (!object->ActiveSelf())
        {
            SetAlpha(i, 0.0f);
            m_Fades[i].m_fTarget = 0.0f;
            object->SetActive(true);
        }
    }
    // Fade would clear this as well, but the instant path does not call it.
    m_bIsFadingOut = false;
    _spotlightPosFunc = std::move(position);
    Place();
    GetGameObject()->GetTransform().m_LocalScale = scale;
    if (!instant)
    {
        Fade(true);
        return;
    }
    for (std::size_t i = 0; i < m_Images.size(); ++i)
    {
        SetAlpha(i, 1.0f);
        m_Fades[i].m_fTarget = 1.0f;
        m_Fades[i].m_fSpeed = 0.0f;
    }
}

void cFTUESpotlight::Deactivate(bool instant)
{
    if (!IsActive())
        return;
    if (!instant)
    {
        Fade(false);
        return;
    }
    for (std::size_t i = 0; i < m_Images.size(); ++i)
    {
        SetAlpha(i, 0.0f);
        // The target must drop with the alpha, or Update would go on raising an image whose
        // fade-in was cut short.
        m_Fades[i].m_fTarget = 0.0f;
        m_Images[i]->GetGameObject()->SetActive(false);
    }
    m_bIsFadingOut = false;
    _spotlightPosFunc = nullptr;
}

void cFTUESpotlight::Fade(bool fadeIn)
{
    const float duration = fadeIn ? m_FadeInDuration : m_FadeOutDuration;
    for (std::size_t i = 0; i < m_Fades.size(); ++i)
    {
        sFade& fade = m_Fades[i];
        // Speed covers the whole range, not the distance left: a 0.5 s fade-out runs at 2 per
        // second, so from alpha 0.5 it takes 0.25 s.
        fade.m_fTarget = fadeIn ? 1.0f : 0.0f;
        // Like a cross-fade of the whole range: a fade of no duration lands at once.
        fade.m_fSpeed = duration > 0.0f ? 1.0f / duration : 0.0f;
        if (duration <= 0.0f)
            SetAlpha(i, fade.m_fTarget);
    }
    m_bIsFadingOut = !fadeIn;
}

void cFTUESpotlight::Update()
{
    const float dt = Time::DeltaTime();
    for (std::size_t i = 0; i < m_Fades.size(); ++i)
    {
        const sFade& fade = m_Fades[i];
        if (fade.m_fAlpha == fade.m_fTarget || fade.m_fSpeed <= 0.0f)
            continue;
        const float step = fade.m_fSpeed * dt;
        // Stops exactly on the target, which the equality test above relies on: 0.9 plus a step of
        // 0.25 gives 1, not 1.15.
        const float next = fade.m_fAlpha < fade.m_fTarget ? std::min(fade.m_fAlpha + step, fade.m_fTarget)
                                                          : std::max(fade.m_fAlpha - step, fade.m_fTarget);
        SetAlpha(i, next);
    }
    if (!m_bIsFadingOut)
        return;
    const bool anyVisible =
        std::any_of(m_Fades.begin(), m_Fades.end(), [](const sFade& fade) { return fade.m_fAlpha > 0.0f; });
    if (anyVisible)
        return;
    m_bIsFadingOut = false;
    for (Image* image : m_Images)
    {
        image->GetGameObject()->SetActive(false);
    }
    _spotlightPosFunc = nullptr;
}

void cFTUESpotlight::UpdateTransformPosition()
{
    if (IsActive())
        Place();
}

void cFTUESpotlight::Place()
{
    if (!_spotlightPosFunc)
        return;
    const std::optional<Vec3> position = _spotlightPosFunc();
    if (!position)
        return; // the target has gone: the spotlight stays where it last stood
    GetGameObject()->GetTransform().m_LocalPosition = *position;
    if (auto* rect = GetGameObject()->GetComponent<RectTransform>())
    {
        rect->m_AnchoredPosition = {position->x, position->y};
    }
}
