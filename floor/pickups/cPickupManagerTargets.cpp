/*
 * Two arrays, indexed by destination and by source id, hold plain pointers to the components that
 * pickups fly to and from. The first holder to register takes the slot and keeps it until it
 * unregisters. PlaceDestinationsFromData finds an element on a page, attaches a destination to it,
 * configures it and registers it. It passes over ids that already have a holder, so targets built
 * by the HUD must register before it runs to take precedence.
 */
#include "floor/pickups/cPickupManager.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "floor/pickups/PickupRules.h"
#include "floor/pickups/cPickupDestination.h"
#include "floor/pickups/cPickupParticles.h"
#include "floor/pickups/cPickupSource.h"
#include "interface/pages/cUIManager.h"

#include <algorithm>
#include <cmath>

// The HUD targets the pickups fly to and the named sources they fly from: the targets the data
// places on page elements, and the registry both kinds of holder join.

using PickupRules::AtLeastZero;
using PickupRules::IndexIn;

namespace
{
// A target's curve from the data; a curve without keys is a straight 0-to-1 ramp, so a target that
// leaves one out still turns.
AnimationCurve CurveOrRamp(const cPickupSettings::cCurve& curve)
{
    return curve.IsSet() ? curve.Curve() : AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
}

// Goes down one child per path segment: "Top/Coins" looks for Top under the root, then Coins under
// Top. A missing child ends the walk with null, and an empty path returns the root itself.
GameObject* FindPath(GameObject& root, std::string_view path)
{
    GameObject* current = &root;
    while (!path.empty() && current != nullptr)
    {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        current = current->FindChild(name);
        // The last segment has no slash, and npos + 1 wraps to 0, which would hand back the same
        // text and repeat the step; the path is emptied instead.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current;
}
} // namespace

// ---- targets from the data ----

void cPickupManager::PlaceDestinationsFromData()
{
    for (const cPickupSettings::cDestination& placement : m_DestinationPlacements)
    {
        const std::optional<ePickupDestination> id = ParseDestination(placement.m_sPickupDestination);
        const std::optional<cPage::ePage> page = cPage::ParsePage(placement.m_sPage);
        if (!id || !page)
        {
            continue; // the data check reports it
        }
        if (GetDestination(*id) != nullptr)
        {
            continue; // the HUD placed its own
        }
        // No UI manager, no such page and no such element all lead to a null target, and so to the
        // same warning.
        cPage* pageComponent = Main::UIManager != nullptr ? Main::UIManager->TryGetPage(*page) : nullptr;
        GameObject* target = pageComponent != nullptr
                                 ? FindPath(*pageComponent->GetGameObject(), placement.m_sObject)
                                 : nullptr;
        if (target == nullptr)
        {
            Log::Warning("[P] No {} for the pickup target {}; pickups to it are credited at once",
                         placement.m_sObject, placement.m_sPickupDestination);
            continue;
        }
        auto* destination = target->AddComponent<cPickupDestination>();
        // Needed before Register, because the registry picks the slot from this id.
        destination->m_PickupDestination = *id;
        destination->m_Rotate = placement.m_Rotate;
        destination->m_RotationsPerPickup = std::max(0, placement.m_RotationsPerPickup);
        destination->m_DurationPerPickup = AtLeastZero(placement.m_DurationPerPickup);
        destination->m_RotationCurve = CurveOrRamp(placement.m_RotationCurve);
        destination->m_Sway = placement.m_Sway;
        destination->m_SwayDuration = AtLeastZero(placement.m_SwayDuration);
        destination->m_SwayAmount = std::isfinite(placement.m_SwayAmount) ? placement.m_SwayAmount : 0.0f;
        // Used as it is, without the ramp that stands in for a missing rotation curve.
        destination->m_SwayCurve = placement.m_SwayCurve.Curve();
        if (placement.m_bParticles)
        {
            GameObject* burst = target->CreateChild("ArrivalParticles");
            burst->AddComponent<RectTransform>()->Stretch();
            auto* particles = burst->AddComponent<cPickupParticles>();
            // Set before Setup, which copies the count and the lifetime into the particle system;
            // later changes to those two would not reach it. The spread is read at each Play: 60
            // units in 0.4 seconds under a drag of 2 gives a top speed of about 218 units a
            // second.
            particles->m_iDots = 6;
            particles->m_fDuration = 0.4f;
            particles->m_fSpread = 60.0f;
            particles->Setup();
            destination->m_Particles = particles;
        }
        // Registered now, whether or not its page is showing yet.
        destination->Register();
    }
}
// ---- registry ----

bool cPickupManager::RegisterPickupDestination(cPickupDestination* destination)
{
    if (destination == nullptr)
    {
        return false;
    }
    const int index = IndexIn(destination->m_PickupDestination, DESTINATION_COUNT);
    if (index < 0)
    {
        return false;
    }
    // A reference to the array element, so that assigning to it below fills the registry.
    cPickupDestination*& slot = m_PickupDestinations[static_cast<std::size_t>(index)];
    // A taken slot is never replaced. Registering the same holder again succeeds, while a
    // different one gets false and stays out.
    if (slot != nullptr)
    {
        return slot == destination;
    }
    slot = destination;
    return true;
}

bool cPickupManager::RegisterPickupSource(cPickupSource* source)
{
    if (source == nullptr)
    {
        return false;
    }
    const int index = IndexIn(source->m_PickupSource, SOURCE_COUNT);
    if (index < 0)
    {
        return false;
    }
    // Sources follow the same rule as destinations: first come, first kept.
    cPickupSource*& slot = m_PickupSources[static_cast<std::size_t>(index)];
    if (slot != nullptr)
    {
        return slot == source;
    }
    slot = source;
    return true;
}

// Matches by pointer, not by id, so it works even if the holder's id has changed since, and does
// nothing for one that never got a slot. The registry does not own its holders, so each has to
// leave before it is destroyed.
void cPickupManager::UnregisterPickupDestination(cPickupDestination* destination)
{
    for (cPickupDestination*& slot : m_PickupDestinations)
    {
        if (slot == destination)
        {
            slot = nullptr;
        }
    }
}

void cPickupManager::UnregisterPickupSource(cPickupSource* source)
{
    for (cPickupSource*& slot : m_PickupSources)
    {
        if (slot == source)
        {
            slot = nullptr;
        }
    }
}

cPickupDestination* cPickupManager::GetDestination(ePickupDestination destination) const
{
    const int index = IndexIn(destination, DESTINATION_COUNT);
    // A slot nobody has taken also gives null, so the result has to be tested even for a valid id.
    return index >= 0 ? m_PickupDestinations[static_cast<std::size_t>(index)] : nullptr;
}
