#pragma once
// Floating coin amounts over the shop and the board (Main.CoinSpaffManager). Every coin payment
// queues a popup; popups show from a pool of m_iMaxCount at a steady pace (one per m_fSpaffDelay),
// and the pace tightens to 0.1 s while the queue is long. A full pool delays popups; none is
// dropped, except past MAX_QUEUE, where a burst that could never be shown in time is cut short.

#include "engine/Component.h"
#include "engine/Math.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class GameObject;
class cCoinSpaff;
struct cPickupSettings;
class cSlot;
struct Prefab;

class cCoinSpaffManager : public Component
{
public:
    // A queued popup.
    struct sCoinSpaffData
    {
        std::string m_Text;      // the amount text without the plus sign
        cSlot* m_Slot = nullptr; // a table to show over; the queue operations below never set one
        Vec3 m_Position;         // interface position
    };

    // The most popups that may wait; more are dropped with a warning (a queue this long would take
    // minutes to show and only grows while payments outpace it).
    static constexpr std::size_t MAX_QUEUE = 500;
    // Above this many waiting, the pace tightens.
    static constexpr std::size_t SPEED_UP_QUEUE = 12;
    static constexpr float SPEED_UP_DELAY = 0.1f;

    int m_iMaxCount = 20;
    int m_iCoinSpawnZPos = -1;
    std::shared_ptr<const Prefab> m_CoinSpaffTemplate;
    GameObject* m_RegisterTransform = nullptr; // the coin register in the shop
    Vec3 m_RegisterPosition;                   // where it shows in the interface
    std::deque<sCoinSpaffData> m_SpaffQueue;
    float m_fSpaffTimer = 0.0f;
    float m_fSpaffDelay = 0.1f;
    bool m_bSpeedUpSpaffQueue = false;
    std::vector<cCoinSpaff*> m_coinSpaffs;
    float m_fTime = 3.0f; // each popup's time on screen
    float m_fRise = 120.0f;
    // The settings file is read when the manager is created; tests set the fields instead.
    bool m_bLoadSettings = true;
    // The settings file as the scene read it already, used instead of reading it again.
    std::shared_ptr<const cPickupSettings> m_Settings;

    // Queues a popup at an interface position.
    void ActivateCoinSpaff(const std::string& text, const Vec3& position);
    // Queues a popup over a point of the shop (nothing without a main camera to map it).
    void ActivateCoinSpaffInWorld(const std::string& text, const Vec3& worldPosition);
    // Queues a popup over the coin register.
    void ActivateCoinSpaffOnRegister(const std::string& text);

    // The popups showing now.
    int ShowingCount() const;
    bool HasPool() const { return !m_coinSpaffs.empty(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Makes the pool under the pickup manager's popup holder once it exists.
    bool MakePool();
    bool UpdateRegisterPosition();
    cCoinSpaff* FreeSpaff() const;

    bool m_bRegisterPlaced = false;
    bool m_bQueueFullWarned = false;
};
