/*
 * Queues coin amounts and shows them one at a time from a fixed pool of popups. The Activate calls
 * only append to the queue; Update takes the head when the timer has run out and a popup is free.
 * Awake reads the tuning and makes the template, while the pool waits until the pickup manager and
 * its popup holder exist, so Start tries first and Update keeps trying. Requests made before then
 * wait in the queue.
 */
#include "floor/pickups/cCoinSpaffManager.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "floor/pickups/PickupSpace.h"
#include "floor/pickups/cCoinSpaff.h"
#include "floor/pickups/cPickupManager.h"
#include "floor/pickups/cPickupParticles.h"
#include "floor/pickups/cPickupSettings.h"

#include <cmath>

namespace
{
std::shared_ptr<const Prefab> MakeSpaffTemplate(const cPickupSettings::cLook& look)
{
    auto prefab = std::make_shared<Prefab>();
    prefab->m_sName = "CoinSpaff";
    // The look is captured by value because the build function outlives the settings it came from.
    prefab->m_Build = [look](GameObject& object)
    {
        object.AddComponent<RectTransform>()->SetAnchored({0.5f, 0.5f}, look.Size());
        auto* spaff = object.AddComponent<cCoinSpaff>();
        GameObject* container = object.CreateChild("Container", false);
        container->AddComponent<RectTransform>()->Stretch();
        GameObject* puff = container->CreateChild("Puff");
        puff->AddComponent<RectTransform>()->Stretch();
        auto* particles = puff->AddComponent<cPickupParticles>();
        particles->m_iDots = 6;
        particles->m_fDuration = 0.5f;
        particles->m_fSpread = 70.0f;
        particles->m_Color = look.FillColor();
        particles->Setup();
        GameObject* label = container->CreateChild("Text");
        label->AddComponent<RectTransform>()->Stretch();
        auto* text = label->AddComponent<Text>();
        text->m_Color = look.LabelColor();
        text->m_fFontSize = look.m_fLabelSize > 0.0f ? look.m_fLabelSize : 1.0f;
        spaff->m_Container = container;
        spaff->m_Text = text;
        spaff->m_ParticleSystem = particles;
    };
    return prefab;
}
} // namespace

void cCoinSpaffManager::Awake()
{
    // Registration comes before the early return, so a manager that skips the settings can still
    // be reached through Main.
    Main::CoinSpaffManager = this;
    if (!m_bLoadSettings)
    {
        return;
    }
    // Declared out here because values below may refer into it until the end of the method.
    cPickupSettings loaded;
    if (m_Settings == nullptr)
    {
        loaded.Load();
    }
    const cPickupSettings::cCoinSpaff& values = (m_Settings != nullptr ? *m_Settings : loaded).m_CoinSpaff;
    m_iMaxCount = std::max(0, values.m_iMaxCount);
    m_iCoinSpawnZPos = values.m_iCoinSpawnZPos;
    // Zero, negative or non-finite delays and times fall back to defaults; the rise may be 0 or
    // negative, so only non-finite values are replaced there.
    m_fSpaffDelay =
        std::isfinite(values.m_fSpaffDelay) && values.m_fSpaffDelay > 0.0f ? values.m_fSpaffDelay : 0.1f;
    m_fTime = std::isfinite(values.m_fTime) && values.m_fTime > 0.0f ? values.m_fTime : 3.0f;
    m_fRise = std::isfinite(values.m_fRise) ? values.m_fRise : 0.0f;
    m_CoinSpaffTemplate = MakeSpaffTemplate(values.m_Look);
    // A register object that is already set keeps its own place, and the position from the
    // settings is not used.
    if (m_RegisterTransform == nullptr)
    {
        m_RegisterTransform = GetGameObject()->CreateChild("CoinRegister");
        m_RegisterTransform->GetTransform().m_LocalPosition = {
            values.m_RegisterPosition[0], values.m_RegisterPosition[1], values.m_RegisterPosition[2]};
    }
}

void cCoinSpaffManager::Start()
{
    MakePool();
    UpdateRegisterPosition();
}

void cCoinSpaffManager::OnDestroy()
{
    // Clears the global only while it still points here, so destroying an old manager does not
    // unregister a newer one.
    if (Main::CoinSpaffManager == this)
    {
        Main::CoinSpaffManager = nullptr;
    }
}

// Returns true once a pool exists and never makes a second one. A false return changes nothing, so
// it can be called again each frame.
bool cCoinSpaffManager::MakePool()
{
    if (!m_coinSpaffs.empty())
    {
        return true;
    }
    const cPickupManager* pickups = Main::PickupManager;
    if (pickups == nullptr || pickups->m_CoinSpaffHolder == nullptr || m_iMaxCount <= 0)
    {
        return false;
    }
    // Reached when Awake skipped the settings and no template was set.
    if (m_CoinSpaffTemplate == nullptr)
    {
        m_CoinSpaffTemplate = MakeSpaffTemplate(cPickupSettings::cLook{});
    }
    GameObject* holder = pickups->m_CoinSpaffHolder;
    m_coinSpaffs.reserve(static_cast<std::size_t>(m_iMaxCount));
    for (int i = 0; i < m_iMaxCount; ++i)
    {
        GameObject* object = m_CoinSpaffTemplate->Instantiate(holder, holder->GetScene(), true);
        auto* spaff = object->GetComponent<cCoinSpaff>();
        // Each popup gets its own copy of these values, so changing the manager's fields after the
        // pool is made does not affect it.
        spaff->m_fTime = m_fTime;
        spaff->m_fRise = m_fRise;
        spaff->m_iZPosition = m_iCoinSpawnZPos;
        spaff->Deactivate(); // hidden when made, and free
        m_coinSpaffs.push_back(spaff);
    }
    return true;
}

bool cCoinSpaffManager::UpdateRegisterPosition()
{
    if (m_RegisterTransform == nullptr)
    {
        return false;
    }
    const std::optional<Vec3> position = PickupSpace::ShopToInterface(m_RegisterTransform->WorldPosition());
    if (!position)
    {
        return false;
    }
    m_RegisterPosition = *position;
    m_bRegisterPlaced = true;
    return true;
}

void cCoinSpaffManager::ActivateCoinSpaff(const std::string& text, const Vec3& position)
{
    if (m_iMaxCount <= 0)
    {
        return; // no popups in this game's data
    }
    // One warning covers a run of dropped popups; the flag is cleared when Update next brings the
    // queue below the limit.
    if (m_SpaffQueue.size() >= MAX_QUEUE)
    {
        if (!m_bQueueFullWarned)
        {
            m_bQueueFullWarned = true;
            Log::Warning("Spaff queue is full ({} waiting); further coin popups are dropped until it drains.",
                         m_SpaffQueue.size());
        }
        return;
    }
    m_SpaffQueue.push_back(sCoinSpaffData{text, nullptr, position});
}

void cCoinSpaffManager::ActivateCoinSpaffInWorld(const std::string& text, const Vec3& worldPosition)
{
    const std::optional<Vec3> position = PickupSpace::ShopToInterface(worldPosition);
    if (!position)
    {
        return;
    }
    ActivateCoinSpaff(text, *position);
}

void cCoinSpaffManager::ActivateCoinSpaffOnRegister(const std::string& text)
{
    // Mapping is retried only until it first succeeds. After that the stored position is used, so
    // a later camera move is not followed.
    if (!m_bRegisterPlaced)
    {
        UpdateRegisterPosition();
    }
    ActivateCoinSpaff(text, m_RegisterPosition);
}

int cCoinSpaffManager::ShowingCount() const
{
    int count = 0;
    for (const cCoinSpaff* spaff : m_coinSpaffs)
    {
        count += spaff->IsFree() ? 0 : 1;
    }
    return count;
}

cCoinSpaff* cCoinSpaffManager::FreeSpaff() const
{
    for (cCoinSpaff* spaff : m_coinSpaffs)
    {
        if (spaff->IsFree())
        {
            return spaff;
        }
    }
    return nullptr;
}

void cCoinSpaffManager::Update()
{
    if (m_coinSpaffs.empty())
    {
        MakePool();
    }
    // The timer also runs down while the queue is empty, so the first popup after a pause does not
    // wait out the delay. One popup at most starts per frame, however long the frame was.
    m_fSpaffTimer -= Time::DeltaTime();
    if (m_fSpaffTimer > 0.0f || m_SpaffQueue.empty())
    {
        return;
    }
    // With the whole pool showing, the head stays queued, and the timer below still restarts, so
    // the next try comes one delay later.
    if (cCoinSpaff* spaff = FreeSpaff())
    {
        // head refers into the queue, so the popup must take its text and position before
        // pop_front destroys the entry.
        const sCoinSpaffData& head = m_SpaffQueue.front();
        spaff->Activate(head.m_Text, head.m_Position);
        m_SpaffQueue.pop_front();
        if (m_SpaffQueue.size() < MAX_QUEUE)
        {
            m_bQueueFullWarned = false;
        }
    }
    // The fast pace starts and ends at different lengths so that it does not flicker around one
    // limit: 13 waiting switches it on, it holds from 12 down to 1, and it ends at 0.
    if (m_bSpeedUpSpaffQueue)
    {
        if (m_SpaffQueue.empty())
        {
            m_bSpeedUpSpaffQueue = false;
            Log::Warning("Spaff queue speed-up ended, the queue is short again.");
        }
    }
    else if (m_SpaffQueue.size() > SPEED_UP_QUEUE)
    {
        m_bSpeedUpSpaffQueue = true;
        Log::Warning("Spaff queue is getting too long, decreasing spawn time...");
    }
    m_fSpaffTimer = m_bSpeedUpSpaffQueue ? SPEED_UP_DELAY : m_fSpaffDelay;
}
