/*
 * Turns a reward into a burst of flying pickups and does the bookkeeping when they land. The
 * SpawnUIPickup and SpawnWorldPickup forms only work out a start position on the canvas;
 * SpawnPickup then takes pickups from the row's pool, launches them and adds the amount to
 * m_PickupAmounts. PickupKilled is the other end: it lowers that amount, tells the target and pays
 * a thumb's like. SettleInFlightCredits pays early what the pickups still carry, and PickupKilled
 * is then told through bCredit not to pay again.
 */
#include "floor/pickups/cPickupManager.h"

#include "core/Main.h"
#include "core/currency/cCurrencyManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "floor/pickups/PickupRules.h"
#include "floor/pickups/PickupSpace.h"
#include "floor/pickups/cPickup.h"
#include "floor/pickups/cPickupDestination.h"
#include "floor/pickups/cPickupSource.h"

#include <algorithm>

// The flights: a spawn becomes a burst of pickups from the pools, an arrival plays its target's
// effects and pays its like, the amounts still in flight are counted, and a save pays the credits
// still in the air.

using PickupRules::CreditLikes;
using PickupRules::IndexIn;

namespace
{
// The like a thumb credits on arrival: +1 for a happy thumb, -1 for a sad one.
int LikeOf(cPickupManager::ePickupType type)
{
    return type == cPickupManager::ePickupType::THUMB_HAPPY ? 1
           : type == cPickupManager::ePickupType::THUMB_SAD ? -1
                                                            : 0;
}
} // namespace

// ---- spawning ----

void cPickupManager::SpawnUIPickup(ePickupType type, ePickupDestination pickupDestination,
                                   ePickupSource pickupSource, int nAmount, float fExtraDelay)
{
    const int index = IndexIn(pickupSource, SOURCE_COUNT);
    const cPickupSource* source = index >= 0 ? m_PickupSources[static_cast<std::size_t>(index)] : nullptr;
    if (source == nullptr)
    {
        return;
    }
    // A source may name another object as its start point; without one, its own object is used.
    const GameObject* object = source->m_Transform != nullptr ? source->m_Transform : source->GetGameObject();
    SpawnPickup(type, pickupDestination, PickupSpace::InterfacePositionOf(*object), nAmount, false,
                fExtraDelay, std::nullopt);
}

void cPickupManager::SpawnUIPickup(ePickupType type, ePickupDestination pickupDestination,
                                   const GameObject* source, int nAmount, float fExtraDelay)
{
    if (source == nullptr)
    {
        return;
    }
    SpawnPickup(type, pickupDestination, PickupSpace::InterfacePositionOf(*source), nAmount, false,
                fExtraDelay, std::nullopt);
}

void cPickupManager::SpawnUIPickup(ePickupType type, ePickupDestination pickupDestination, const Vec3& source,
                                   int nAmount, float fExtraDelay)
{
    SpawnPickup(type, pickupDestination, source, nAmount, false, fExtraDelay, std::nullopt);
}

void cPickupManager::SpawnWorldPickup(ePickupType type, ePickupDestination pickupDestination,
                                      const GameObject* source, int nAmount, float fExtraDelay)
{
    if (source == nullptr)
    {
        return;
    }
    SpawnPickup(type, pickupDestination, CalculateSourcePosition(source->WorldPosition()), nAmount, true,
                fExtraDelay, std::nullopt);
}

void cPickupManager::SpawnWorldPickup(ePickupType type, ePickupDestination pickupDestination,
                                      const Vec3& source, int nAmount, float fExtraDelay,
                                      std::optional<cCurrencyTier> currency)
{
    SpawnPickup(type, pickupDestination, CalculateSourcePosition(source), nAmount, true, fExtraDelay,
                std::move(currency));
}

void cPickupManager::SpawnPickup(ePickupType type, ePickupDestination pickupDestination,
                                 const Vec3& sourcePosition, int nAmount, bool bWorld, float fExtraDelay,
                                 std::optional<cCurrencyTier> currency)
{
    if (nAmount <= 0)
    {
        return;
    }
    cPickupData* row = GetRow(type);
    cPickupDestination* destination = GetDestination(pickupDestination);
    // The fallback pays what the flight would have paid, which is one like per pickup and not per
    // unit of amount. With m_MaxSpawn 5 and an amount of 12, happy thumbs give 5 likes and sad
    // ones -5. Without a row there is no cap, so all 12 count. The in-flight amount is not touched
    // on this path, since no arrival would lower it again.
    if (row == nullptr || destination == nullptr)
    {
        // Nothing can fly, but a reward that rides on the pickups must still reach the player.
        const int likes = LikeOf(type) * (row != nullptr ? std::min(row->m_MaxSpawn, nAmount) : nAmount);
        if (likes != 0 || currency)
        {
            Log::Info("[P] {} to {} cannot fly; its reward is credited at once", PickupTypeName(type),
                      DestinationName(pickupDestination));
            CreditLikes(likes);
            if (currency && Main::CurrencyManager != nullptr)
            {
                Main::CurrencyManager->AddCurrency(cCurrencyManager::eCurrencies::COINS, *currency);
            }
        }
        return;
    }
    const GameObject* targetObject =
        destination->m_Transform != nullptr ? destination->m_Transform : destination->GetGameObject();
    Vec3 target = PickupSpace::InterfacePositionOf(*targetObject);
    // Both ends take the depth of the pickups' parent, read in Start, so the flight stays in one
    // plane whatever depth the source or target has.
    target.z = m_fPickupZPosition;
    Vec3 source = sourcePosition;
    source.z = m_fPickupZPosition;

    // The amount is split over at most m_MaxSpawn pickups, and the share is rounded up so that
    // none carries 0. An amount of 7 with a cap of 3 gives 3 pickups of 3 each. The lower bound of
    // 1 keeps the division valid if the cap is 0.
    const int count = std::max(1, std::min(row->m_MaxSpawn, nAmount));
    const int perPickup = (nAmount + count - 1) / count;
    const bool likes = LikeOf(type) != 0;
    for (int i = 0; i < count; ++i)
    {
        cPickup* pickup = GetAvailablePickup(*row);
        pickup->m_PickupDestination = pickupDestination;
        // Pickups leave one after another: with an extra delay of 0.5 and 0.1 per pickup, the
        // third starts at 0.7. The last argument marks the first of the burst, which PickupKilled
        // uses for effects and sounds limited to one per burst.
        pickup->Spawn(source, target, fExtraDelay + static_cast<float>(i) * row->m_DelayPerPickup,
                      row->m_ExplodeTime, row->m_WaitTime, perPickup, bWorld, i == 0);
        // The look is applied on each spawn because a pooled pickup may still wear the one from an
        // earlier flight, and the row's override can be set or removed in between.
        if (pickup->m_OverwriteImage != nullptr)
        {
            Text* label = pickup->m_OverwriteImage->GetGameObject()->GetComponentInChildren<Text>(true);
            (row->m_OverwriteSprite ? *row->m_OverwriteSprite : row->m_Look)
                .ApplyTo(*pickup->m_OverwriteImage, label);
        }
        pickup->m_bLikeCreditPending = likes;
        // Only the first pickup carries the coin amount, so a burst pays it once. The others are
        // set to none, which also clears anything left from an earlier use.
        pickup->m_Currency = i == 0 ? currency : std::nullopt;
    }
    // The real amount is added, not the rounded shares: 7 in the example above, although the three
    // arrivals report 9 together. RemovePickupAmount stops at 0 and absorbs the difference.
    AddPickupAmount(type, nAmount);
}
void cPickupManager::PickupKilled(ePickupDestination pickupDestination, ePickupType type, int nAmount,
                                  bool bFirst, bool bCredit)
{
    const cPickupData* row = GetRow(type);
    if (row == nullptr)
    {
        return;
    }
    // The target is looked up again on arrival, as it may have been unregistered during the
    // flight. Without one, the effects and events are skipped, but the sound, the amount and the
    // like are still handled.
    cPickupDestination* destination = GetDestination(pickupDestination);
    if (destination != nullptr && (!row->m_EffectsOnlyOnFirst || bFirst))
    {
        destination->DoEffects(nAmount);
    }
    if (row->m_PickupSound != cAudioManager::eSound::NOT_SET && (!row->m_SoundOnlyOnFirst || bFirst) &&
        Main::AudioManager != nullptr)
    {
        Main::AudioManager->TryPlaySound(row->m_PickupSound);
    }
    // Lowered before the event below, so listeners that ask for the amount in flight no longer see
    // this pickup's share.
    RemovePickupAmount(type, nAmount);
    if (destination != nullptr)
    {
        // Raised for each arrival, even when the row limits effects and sound to the first pickup.
        destination->m_OnPickupKilledEvent.Raise(nAmount);
        if (destination->m_OnPickupComplete)
        {
            destination->m_OnPickupComplete();
        }
    }
    if (bCredit)
    {
        CreditLikes(LikeOf(type));
    }
}
// ---- amounts in flight ----

int cPickupManager::GetPickupAmount(ePickupType type) const
{
    // An id outside the table gives a negative index, which must be caught before the cast to an
    // unsigned type.
    const int index = IndexIn(type, TYPE_COUNT);
    return index >= 0 ? m_PickupAmounts[static_cast<std::size_t>(index)] : 0;
}

void cPickupManager::AddPickupAmount(ePickupType type, int nAmount)
{
    const int index = IndexIn(type, TYPE_COUNT);
    if (index >= 0)
    {
        m_PickupAmounts[static_cast<std::size_t>(index)] += nAmount;
    }
}

void cPickupManager::RemovePickupAmount(ePickupType type, int nAmount)
{
    const int index = IndexIn(type, TYPE_COUNT);
    if (index >= 0)
    {
        int& amount = m_PickupAmounts[static_cast<std::size_t>(index)];
        // Arrivals of 3, 3 and 3 against an amount of 7 leave 4, 1 and then 0.
        amount = std::max(amount - nAmount, 0);
    }
}

void cPickupManager::ClearPickupAmount(ePickupType type)
{
    const int index = IndexIn(type, TYPE_COUNT);
    if (index >= 0)
    {
        // Pickups already flying are not stopped; when they land later, the amount simply stays at
        // 0.
        m_PickupAmounts[static_cast<std::size_t>(index)] = 0;
    }
}
// ---- credits kept safe across saves ----

int cPickupManager::SettleInFlightCredits()
{
    int likes = 0;
    for (cPickupData* row : m_Pickups)
    {
        if (row == nullptr)
        {
            continue;
        }
        // By index: a credit's events may add pickups to the pool.
        for (std::size_t i = 0; i < row->m_Instances.size(); ++i)
        {
            likes += row->m_Instances[i]->SettleCredit();
        }
    }
    // Happy and sad thumbs are summed first and credited in one call, so 3 of each cancel out and
    // nothing is logged or credited. m_PickupAmounts keeps its values here, because the pickups
    // are still on their way and lower it when they arrive.
    if (likes != 0)
    {
        Log::Info("[P] {} likes still in flight credited for the save", likes);
        CreditLikes(likes);
    }
    return likes;
}
