#pragma once
// One flying reward picture: it springs out around its source, waits, then flies along curves to its
// HUD target, where the pickup manager's arrival step runs. Pickups are pooled by their kind's row
// (cPickupManager::cPickupData); a DEAD pickup is free, every other state is in flight.
//
// Positions are interface positions (see PickupSpace.h). A pickup may carry a credit: the coin
// amount of a collected floor coin, or the like of a thumb. The credit is paid once: on arrival, or
// earlier by the manager when the game saves (SettleCredit), after which the arrival pays nothing.

#include "core/currency/cCurrencyTier.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "floor/pickups/cPickupManager.h"

#include <optional>
#include <vector>

class Graphic;
class Image;
class RectTransform;
class SpriteRenderer;

class cPickup : public Component
{
public:
    enum class eState
    {
        DELAY = 0,
        EXPLODE = 1,
        WAIT = 2,
        FLIGHT = 3,
        DEAD = 4,
    };

    cPickupManager::ePickupDestination m_PickupDestination = cPickupManager::ePickupDestination::NOT_SET;
    cPickupManager::ePickupType m_PickupType = cPickupManager::ePickupType::NOT_SET;
    RectTransform* m_RectTransform = nullptr;
    eState m_State = eState::DEAD;
    // Coins to credit on arrival, usually none.
    std::optional<cCurrencyTier> m_Currency;
    Image* m_OverwriteImage = nullptr;
    float m_RotateSpeed = 0.0f; // degrees per second about y
    bool m_Rotate = false;
    std::vector<SpriteRenderer*> m_Renderers;
    std::vector<Graphic*> m_Graphics;
    cPickupManager::cPickupData* m_PickupData = nullptr;
    Vec3 m_SourcePosition;
    Vec3 m_ExplodePosition;
    Vec3 m_DestPosition;
    float m_fDelayTime = 0.0f;
    float m_fExplodeTime = 0.0f;
    float m_fWaitTime = 0.0f;
    int m_nPerPickup = 0;
    bool m_bFirst = false;
    bool m_bVisible = true;
    float m_fTimer = 0.0f;
    // A like (THUMB_HAPPY +1, THUMB_SAD -1) that the arrival has still to credit.
    bool m_bLikeCreditPending = false;

    // Set-up of a fresh copy: takes its row, collects its renderers and graphics, hides itself,
    // switches off and enters DEAD.
    void Initialise(cPickupManager::cPickupData& row);

    // Starts a flight (see the manager's spawn). With bWorld the source is a canvas position from the
    // canvas centre (CalculateSourcePosition), else an interface position.
    void Spawn(const Vec3& sourcePosition, const Vec3& destPosition, float fDelayTime, float fExplodeTime,
               float fWaitTime, int nPerPickup, bool bWorld, bool bFirst);
    // Ends the flight: with the event the manager's arrival step runs; a coin credit still riding is
    // paid; then the pickup is free again.
    void Kill(bool bSendEvent);
    // Pays the credit it carries now (the game is saving) and clears it, so the arrival pays nothing.
    // Returns the likes it credited (+1, -1 or 0); coins are credited directly.
    int SettleCredit();

    bool IsInFlight() const { return m_State != eState::DEAD; }
    // Explode, wait and flight times of its row plus its own delay.
    float GetTotalDuration() const;

    void Show(bool bForce = false);
    void Hide(bool bForce = false);

    void LateUpdate() override;

private:
    void SetVisible(bool visible, bool bForce);
    void ApplyPosition(const Vec3& position);
    void ApplyScale(float scale);

    float m_fAngle = 0.0f; // about y, in degrees
    float m_fScale = 1.0f;
};
