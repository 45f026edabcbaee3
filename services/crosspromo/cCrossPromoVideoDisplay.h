#pragma once
// The title screen's cross-promotion panel (location "TitleScreen"): it shows while the player has
// videos and the placements' switch m_bDisabledOnNoAds is off, plays them 0.2 s after it was asked
// to show, copies the video's frame texture and the promoted game's name into its image and label
// every frame, and stops the player when it hides. A tap on its button (CROSS_PROMO_VIDEO_TAPPED)
// opens the promoted game's store page.
//
// The panel's object "CrossPromoPanel" below the title page holds a button, the video image
// "CrossPromoVideo" and the name label "CrossPromoGameName"; its animator (controller
// CONTROLLER_FILE) has the triggers "Show", "Hide" and "Reset", a shown state carrying
// cCrossPromoVideoStaticOn and a hidden state carrying cCrossPromoVideoStaticOff, which is entered
// when the hide transition ends. With the switch on (the default data) Show returns at once, no
// video starts, and the animator only ever receives "Hide" and "Reset".

#include "engine/Component.h"
#include "engine/anim/StateMachineBehaviour.h"

#include <cstdint>
#include <functional>
#include <string>

class Animator;
class GameObject;
class RawImage;
class Text;

class cCrossPromoVideoDisplay : public Component
{
public:
    static constexpr const char* PANEL_OBJECT = "CrossPromoPanel";
    static constexpr const char* VIDEO_OBJECT = "CrossPromoVideo";
    static constexpr const char* NAME_OBJECT = "CrossPromoGameName";
    static constexpr const char* CONTROLLER_FILE = "ui/controllers/crosspromo_panel.json";
    // The states the panel is visible in (for the dump and tests).
    static constexpr const char* SHOWING_STATE = "ShowIn";
    static constexpr const char* SHOWN_STATE = "Shown";
    static constexpr float SHOW_DELAY = 0.2f;

    std::string m_Location = "TitleScreen";
    // The video's frame, stretched over the video image (whose plain colour shows until the first
    // frame arrives); none on a page without the video image.
    RawImage* m_VideoImage = nullptr;
    // The texture last handed to the image.
    std::uint32_t m_VideoTexture = 0;
    Animator* m_Animator = nullptr;
    Text* m_GameName = nullptr;
    std::int32_t m_iloopingCount = -1;
    float m_fDelay = 0.0f;
    bool m_bShowing = true;

    // Puts the panel's display and animator on the page's "CrossPromoPanel" (nothing without one).
    static void AddToPage(GameObject& pageObject);
    // Makes the two state behaviours known to animator controllers by name.
    static void RegisterStateBehaviours();

    void Show();
    void Hide(bool instant);
    void OnTransitionInComplete() {}
    void OnTransitionOutComplete();
    void OnStartDownloadingAssets();
    void OnCatalogUpdated();
    void OnAvailableItemRemoved();

    // The animator is in its show transition or its shown state.
    bool IsShown() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetVideoTexture(std::uint32_t texture);
};

// Animator state behaviours that tie the panel's states back to it; each finds the panel on the
// animator's object on first use.
class cCrossPromoVideoStaticOn : public StateMachineBehaviour
{
public:
    cCrossPromoVideoDisplay* m_CurrentDisplay = nullptr;
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
    bool UsesStateUpdate() const override { return false; }
};

class cCrossPromoVideoStaticOff : public StateMachineBehaviour
{
public:
    cCrossPromoVideoDisplay* m_CurrentDisplay = nullptr;
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
    bool UsesStateUpdate() const override { return false; }
};
