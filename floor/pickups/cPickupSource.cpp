/*
 * Keeps the pickup manager's record of a source in step with the component's life: Awake and
 * OnEnable register, OnDestroy unregisters, and all three do nothing without a manager.
 */
#include "floor/pickups/cPickupSource.h"

#include "core/Main.h"

void cPickupSource::Awake()
{
    if (m_Transform == nullptr)
    {
        m_Transform = GetGameObject();
    }
    if (Main::PickupManager != nullptr)
    {
        Main::PickupManager->RegisterPickupSource(this);
    }
}

void cPickupSource::OnEnable()
{
    if (Main::PickupManager != nullptr)
    {
        Main::PickupManager->RegisterPickupSource(this);
    }
}

void cPickupSource::OnDestroy()
{
    if (Main::PickupManager != nullptr)
    {
        Main::PickupManager->UnregisterPickupSource(this);
    }
}
