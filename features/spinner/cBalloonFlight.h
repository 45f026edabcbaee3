#pragma once
// The balloon's flight over the shop (editor data, data/config/balloon.json) and the component that
// flies it. A pass follows the path's points (canvas units from the balloon holder's start, y up),
// every other pass the other way; at the end of a pass the flight tells the controller
// (OnLoopFinished while passes are left, else OnBalloonExit). A pop shrinks the balloon for
// m_fPopDuration seconds, then reports the exit.
//
// Rules a file must keep (`--validate-data` rejects one that breaks them):
// - at least two path points; a pass and a pop last more than 0 s;
// - the exit time limit is longer than the longest flight (the configured loops' passes, or a pop),
//   so the controller's limit only ever catches a flight that never reported its exit.

#include "engine/Component.h"
#include "engine/Math.h"

#include <array>
#include <string>
#include <vector>

class cBalloonController;

class cBalloonFlightData
{
public:
    static constexpr const char* DATA_FILE = "config/balloon.json";

    float m_fPassDuration = 8.0f;   // seconds per pass across the shop
    float m_fPopDuration = 0.4f;    // seconds of the pop
    float m_fExitTimeLimit = 60.0f; // seconds out after which a balloon is taken away regardless
    float m_fBobHeight = 30.0f;     // canvas units of the up-and-down sway
    float m_fBobPeriod = 2.0f;      // seconds per sway
    std::vector<std::array<float, 2>> m_Path;

    template <class V> void Visit(V& v)
    {
        v("m_fPassDuration", m_fPassDuration);
        v("m_fPopDuration", m_fPopDuration);
        v("m_fExitTimeLimit", m_fExitTimeLimit);
        v("m_fBobHeight", m_fBobHeight);
        v("m_fBobPeriod", m_fBobPeriod);
        v("m_Path", m_Path);
    }

    // The broken rules; loops is the configured passes per balloon.
    std::vector<std::string> CheckValues(int loops) const;
    // The point of a pass at its progress t (0..1), without the sway.
    std::array<float, 2> PointAt(float t, bool reversed) const;
};

class cBalloonFlight : public Component
{
public:
    cBalloonController* m_Controller = nullptr;
    const cBalloonFlightData* m_Data = nullptr;
    float m_fPassTime = 0.0f;
    int m_iPass = 0;
    bool m_bPopping = false;
    float m_fPopTime = 0.0f;

    // Starts a flight from the path's start (the page going away and coming back does not).
    void Launch();
    // Starts the pop animation (the animator trigger "PopBalloon").
    void Pop();

    void Update() override;

private:
    void Place();
    // Where the page put the holder: the path is drawn from there.
    Vec2 m_Origin;
    bool m_bHasOrigin = false;
};
