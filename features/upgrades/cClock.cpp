/*
 * Turns the two hands of the decor clock: each Update passes the local time to SetTime, which
 * writes to the hands only when an angle is new.
 */
#include "features/upgrades/cClock.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"

namespace
{
void TurnAboutY(GameObject* hand, float degrees)
{
    if (hand != nullptr)
    {
        hand->GetTransform().m_LocalEulerAngles.y = degrees; // X and Z stay as they are
    }
}
} // namespace

void cClock::SetTime(int hour, int minute)
{
    const float hourAngle = HourAngle(hour, minute);
    const float minuteAngle = MinuteAngle(minute);
    // At 3:30 the angles are -105 and -180. Both fields start at 0, so a first call at 0:00
    // returns here.
    if (hourAngle == m_fCurrentHour && minuteAngle == m_fCurrentMinute)
    {
        return;
    }
    m_fCurrentHour = hourAngle;
    m_fCurrentMinute = minuteAngle;
    TurnAboutY(m_Hour, hourAngle);
    TurnAboutY(m_Minute, minuteAngle);
}

void cClock::Update()
{
    const DateTime now = Clock::Now();
    SetTime(now.Hour(), now.Minute());
}
