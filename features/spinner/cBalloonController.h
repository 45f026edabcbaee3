#pragma once
// The balloon (under the main game page): once the player has learned to tap and has merged a cake
// of the configured tier, a balloon floats across the shop after a wait of m_iBalloonTimeMin up to
// below m_iBalloonTimeMax whole seconds. Tapping it pops it and opens the balloon page, which offers
// mystery boxes for gems or a rewarded video.
//
// Rules:
// - The wait starts again only when the balloon has gone (after its passes or after a pop), never
//   when it was launched. A wait that ran out while the game was not on its title screen, or a
//   popup was shown, launches the balloon as soon as both are clear.
// - A balloon whose flight never reports its exit is taken away after the flight data's
//   m_fExitTimeLimit seconds out, and the wait starts again: a broken flight never leaves the
//   balloon stuck on screen nor stops balloons for the rest of the session.
// - A tap pops a balloon once, and only with the title screen in front.
// - The parts are found by name below the page object when it is created: "BalloonHolder" (the
//   holder, shown only while a balloon is out) and its "BalloonButton".

#include "core/utils/IAwake.h"
#include "engine/Component.h"
#include "features/spinner/cBalloonFlight.h"

class GameObject;
class cButton;

class cBalloonController : public Component, public IAwake
{
public:
    enum class eState
    {
        LOCKED,
        WAITING,
        FLYING,
        POPPED,
    };

    GameObject* m_ButtonHolder = nullptr;
    cButton* m_Button = nullptr;
    cBalloonFlight* m_Flight = nullptr;
    cBalloonFlightData m_FlightData;
    float m_fBalloonTimer = 0.0f; // seconds to the next balloon
    int m_iLoopCount = 0;         // passes left after the one flying (the animator's "LoopCount")
    float m_fTimeOut = 0.0f;      // seconds the balloon has been out
    bool m_bUnlocked = false;
    bool m_bUnhook = false;
    bool m_bPopped = false;

    // Puts the balloon below the main game page, with its flight, and connects the page's launcher.
    static void AddToPage(GameObject& pageObject);

    void CheckUnlock();
    void StartBalloon(int loops);
    void StopBalloon();
    bool IsActive() const;
    // The balloon button.
    void PopBalloon();
    // From the flight.
    void OnLoopFinished();
    void OnBalloonExit();

    eState GetState() const;
    static const char* StateName(eState state);

    void OnAwake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Unhook();
    bool m_bStarted = false; // the first frame has run
};
