/*
 * Thrown likes and coins move between two lists: a pool of idle objects and the active list of
 * those on the floor. Spawning takes from the front of the pool and appends to the active list;
 * repooling removes from the active list and appends to the pool. Two counters, one for coins and
 * one for likes, are adjusted in those same two steps. The position refresh and the follow
 * function read the active list, and settling empties it at quit.
 */
#include "floor/pickups/cPickupManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/currency/cCurrencyManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "floor/pickups/PickupRules.h"

#include <algorithm>
#include <cmath>

// The floor collectables: likes and coins thrown onto the shop floor, kept in a pool, re-placed
// when the interface moves, followed by the tutorial finger, and credited at quit.

using PickupRules::CreditLikes;

// ---- credited at quit ----

void cPickupManager::SettleFloorCollectables()
{
    int likes = 0;
    // The loop ends because RepoolCollectableLike erases the entry just read; anything that kept
    // it in the list would make this spin forever.
    while (!m_CollectableLikesActiveList.empty())
    {
        cCollectableLike* collectable = m_CollectableLikesActiveList.back();
        if (collectable->m_Type == cCollectableLike::eType::LIKE)
        {
            ++likes;
        }
        else if (collectable->m_Currency && Main::CurrencyManager != nullptr)
        {
            Main::CurrencyManager->AddCurrency(cCurrencyManager::eCurrencies::COINS,
                                               *collectable->m_Currency);
        }
        // Cleared before repooling so the object carries no amount from this throw into its next
        // one.
        collectable->m_Currency.reset();
        RepoolCollectableLike(collectable);
    }
    if (likes != 0)
    {
        Log::Info("[P] {} likes lying on the floor credited at quit", likes);
        CreditLikes(likes);
    }
}
// ---- floor collectables ----

void cPickupManager::GrowCollectablePool()
{
    if (m_CollectableTemplate == nullptr)
    {
        m_CollectableTemplate = cCollectableLike::MakeTemplate(m_CollectableSettings);
    }
    // The pool grows by up to ten at a time, since an object without the component is not added.
    // SpawnCollectable therefore looks at the pool again after calling this.
    for (int i = 0; i < 10; ++i)
    {
        GameObject* object = m_CollectableTemplate->Instantiate(m_CollectableLikesHolder,
                                                                m_CollectableLikesHolder->GetScene(), false);
        if (auto* collectable = object->GetComponent<cCollectableLike>())
        {
            m_CollectableLikePool.push_back(collectable);
        }
    }
}

void cPickupManager::SpawnCollectable(const Vec3& worldPosition, cCollectableLike::eType type,
                                      std::optional<cCurrencyTier> currency)
{
    if (m_CollectableLikesHolder == nullptr)
    {
        m_CollectableLikesHolder = GetGameObject()->GetScene()->CreateObject("CollectableLikesHolder");
    }
    if (m_CollectableLikePool.empty())
    {
        GrowCollectablePool();
    }
    if (m_CollectableLikePool.empty())
    {
        return;
    }
    cCollectableLike* collectable = m_CollectableLikePool.front();
    m_CollectableLikePool.pop_front();
    m_CollectableLikesActiveList.push_back(collectable);
    collectable->GetGameObject()->SetWorldPosition(worldPosition);
    collectable->Throw(type, std::move(currency));
    // The counter is chosen from the argument here but from m_Type when repooling, so Throw has to
    // leave the two equal for the counts to balance.
    if (type == cCollectableLike::eType::COIN)
    {
        ++m_nActiveCoins;
    }
    else
    {
        ++m_nActiveLikes;
        cEventManager::OnSpawnCollectableLike.Raise();
    }
}

void cPickupManager::RepoolCollectableLike(cCollectableLike* like)
{
    if (like == nullptr)
    {
        return;
    }
    const auto found =
        std::find(m_CollectableLikesActiveList.begin(), m_CollectableLikesActiveList.end(), like);
    if (found == m_CollectableLikesActiveList.end())
    {
        return; // already back in the pool: counted once
    }
    m_CollectableLikesActiveList.erase(found);
    m_CollectableLikePool.push_back(like);
    like->GetGameObject()->SetActive(false);
    int& counter = like->m_Type == cCollectableLike::eType::COIN ? m_nActiveCoins : m_nActiveLikes;
    counter = std::max(0, counter - 1);
}

void cPickupManager::UpdateCollectibleLikeTransformPositions(float fUIBorderBottom)
{
    // NaN is turned away here because it would pass the distance test below, every comparison with
    // it being false, and be stored as the offset.
    if (m_nActiveLikes <= 0 || !std::isfinite(fUIBorderBottom))
    {
        return;
    }
    // Measured from the last offset acted on, so small steps add up: from 100, a border at 100.4
    // is skipped, and a later 100.6 refreshes the likes.
    if (std::fabs(fUIBorderBottom - CollectableLikeUiOffset) < 0.5f)
    {
        return;
    }
    CollectableLikeUiOffset = fUIBorderBottom;
    for (cCollectableLike* collectable : m_CollectableLikesActiveList)
    {
        if (collectable->m_Type == cCollectableLike::eType::LIKE)
        {
            collectable->RefreshPosition();
        }
    }
}

std::function<Vec3()> cPickupManager::GetCollectableLikePosFunc()
{
    // New throws are appended, so the first like found is the one that has been out longest.
    cCollectableLike* followed = nullptr;
    for (cCollectableLike* collectable : m_CollectableLikesActiveList)
    {
        if (collectable->m_Type == cCollectableLike::eType::LIKE)
        {
            followed = collectable;
            break;
        }
    }
    if (followed == nullptr)
    {
        return [] { return Vec3{}; };
    }
    // The list is searched on every call, so the position falls back to zero once the like is
    // repooled. The function keeps a plain pointer to the manager and must not be called after the
    // manager is gone.
    return [this, followed]
    {
        const bool out = std::find(m_CollectableLikesActiveList.begin(), m_CollectableLikesActiveList.end(),
                                   followed) != m_CollectableLikesActiveList.end();
        return out ? CalculateSourcePosition(followed->GetGameObject()->WorldPosition()) : Vec3{};
    };
}
