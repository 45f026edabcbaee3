#pragma once
// The script of the page VIDEO_LOADING_SCREEN, shown while a rewarded video is being fetched (the
// video flow shows it when the library has started a video and hides it when the advert reports its
// sound or the outcome is read). It keeps the page alive to the eye while the player waits: one of
// its four dots is lit at a time, going round, and the text gains a dot per step, up to three.
// It runs on real time, so a paused game (an advert covering it) still turns it.
//
// The dots and the text are optional: what the page does not hold is skipped.

#include "engine/Component.h"

#include <array>
#include <string>

class GameObject;
class Image;
class Text;

class cVideoLoadingScreen : public Component
{
public:
    static constexpr float STEP_SECONDS = 0.25f;
    static constexpr std::size_t DOTS = 4;

    std::array<Image*, DOTS> m_Dots{};
    Text* m_LoadingText = nullptr;
    std::string m_sLoadingText = "Loading video";

    // Finds "Dot0" to "Dot3" and "LoadingText" under the page.
    void FindParts(GameObject& pageObject);

    // The lit dot, 0 to 3.
    int LitDot() const { return m_iStep % static_cast<int>(DOTS); }
    int Steps() const { return m_iStep; }

    void OnEnable() override;
    void Update() override;

private:
    void Show();

    float m_fTimer = 0.0f;
    int m_iStep = 0;
};
