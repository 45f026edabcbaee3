#pragma once
// The chef page's script (page CHEF_SCREEN): the chef character, the speech bubble with the
// message, the backgrounds behind them and the wait for a tap. cChefManager is the facade every
// caller uses; this script registers itself with it when its page is made.
//
// A message moves the page through its states:
//   TALKING            the chef speaks for TALKING_TIME seconds (a tap skips the rest)
//   WAITING_FOR_INPUT  a tap-to-continue message waits, the tap hint shows; the tap advances the
//                      tutorial that waits for TAP_TO_CONTINUE
//   IDLE               said and done; the page stays up until a caller hides it
// While any page is in transition neither the talking time nor a tap has any effect.
//
// The parts are found by name below the page object: "Chef" (with the chef's animator),
// "Background", "Gradient", "SpeechBubble", "StandardHolder", "SharingHolder", "StandardText",
// "SharingText", "ContinueButtonHolder" (the whole page as the CHEF_CONTINUE button) and
// "TapToContinueHolder" (with the tap finger "TapFinger"). A part that is missing is skipped.

#include "core/utils/IAwake.h"
#include "engine/Component.h"
#include "engine/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AnimatorController;
class Animator;
class GameObject;
class Image;
class RectTransform;
class Text;

class cChefScreen : public Component, public IAwake
{
public:
    enum class eState : std::int32_t
    {
        IDLE = 0,
        TALKING = 1,
        WAITING_FOR_INPUT = 2,
    };
    enum class eMessageType : std::int32_t
    {
        STANDARD_TEXT = 0,
        STANDARD = STANDARD_TEXT, // the name the tutorial's callers use
        SHARE_TEXT = 1,
        COUNT = 2,
    };
    enum class eMessageSize : std::int32_t
    {
        SMALL = 0,
        NORMAL = 1,
        LARGE = 2,
        COUNT = 3,
    };
    enum class eChefAnims : std::int32_t
    {
        HAPPY = 0,
        SAD = 1,
        POINT = 2,
        NONE = 3,
    };
    enum class eGradientColour : std::int32_t
    {
        STANDARD = 0,
        MISSION = 1,
        STORE = 2,
    };

    // Seconds the chef talks before a message waits for its tap (or is done).
    static constexpr float TALKING_TIME = 0.75f;
    // The chef's animator controller and the tap finger's, in the read-only data folder.
    static constexpr const char* CHEF_CONTROLLER_FILE = "ui/controllers/chef.json";
    static constexpr const char* TAP_FINGER_CONTROLLER_FILE = "ui/controllers/ftue_finger.json";

    // The state's enumerator name ("TALKING"), or "?" for a value outside the list.
    static const char* StateName(eState state);

    std::array<int, 3> m_ChefAnimTriggerIDs{};
    std::vector<Vec2> m_Sizes;
    Animator* m_ChefAnimator = nullptr;
    GameObject* m_BackgroundObject = nullptr;
    Image* m_Gradient = nullptr;
    RectTransform* m_SpeechBubble = nullptr;
    GameObject* m_StandardHolder = nullptr;
    GameObject* m_SharingHolder = nullptr;
    Text* m_StandardText = nullptr;
    Text* m_SharingText = nullptr;
    GameObject* m_ContinueButtonHolder = nullptr;
    GameObject* m_TapToContinueHolder = nullptr;
    Color m_GradientStandardColour{0.97f, 0.66f, 0.72f, 0.7f};
    Color m_GradientMissionColour{0.5f, 0.81f, 0.72f, 0.7f};
    Color m_GradientStoreColour{0.95f, 0.71f, 0.2f, 0.7f};
    float m_TalkingTimer = 0.0f;
    eState m_State = eState::IDLE;
    bool m_bTapToContinue = false;

    cChefScreen();

    // Gives the chef page its scripts: this screen with its parts, the looks from the data file,
    // the chef's animator and the tap finger.
    static void AddPageScripts(GameObject& pageObject);

    // Shows a message (see the header comment); a size outside the three sizes keeps the bubble's
    // size, with a log line.
    void ShowMessage(eMessageType type, eMessageSize messageSize, const std::string& text,
                     eChefAnims chefAnim, bool tapToContinue, bool showGradientBackground,
                     bool showTintedBackground, eGradientColour colour);
    // The continue button's handler.
    void OnContinuePressed();
    eState GetState() const { return m_State; }
    // The text the bubble shows (the standard or the share text, by the message type).
    std::string ShownText() const;

    // Finds the parts below its object, registers with Main.ChefManager and makes m_Sizes three.
    void OnAwake() override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void FindParts();
    void SetState(eState state);
    // The talking time is over: waiting for the tap, or done.
    void FinishTalking();
    static bool IsAnyPageInTransition();

    bool m_bShowingShare = false;
};
