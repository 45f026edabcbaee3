/*
 * Waits for one of two static events, picked at construction, and turns its first arrival into a
 * single ConnectToStore call.
 */
#include "platform/store/cZovStoreMonitor.h"

#include "core/savedata/cSaveDataManager.h"
#include "engine/Log.h"
#include "platform/store/cZovStore.h"

cZovStoreMonitor::cZovStoreMonitor(bool useLocalStoreConnection)
    : m_bUseLocalStoreConnection(useLocalStoreConnection)
{
    if (useLocalStoreConnection)
    {
        cSaveDataManager::OnGameDataLoaded.Add(this, &cZovStoreMonitor::onStoreInitialized);
    }
    else
    {
        cZovStore::OnStoreInitialised.Add(this, &cZovStoreMonitor::onStoreInitialized);
    }
}

cZovStoreMonitor::~cZovStoreMonitor()
{
    // Leaves both events, because SetUseLocalStoreConnection may have changed the flag since the
    // constructor subscribed.
    cSaveDataManager::OnGameDataLoaded.RemoveAll(this);
    cZovStore::OnStoreInitialised.RemoveAll(this);
}

void cZovStoreMonitor::onStoreInitialized()
{
    if (connectedToStore)
    {
        return;
    }
    // Set before the call, so CheckStoreConnection already succeeds inside ConnectToStore.
    connectedToStore = true;
    ConnectToStore();
}

bool cZovStoreMonitor::CheckStoreConnection() const
{
    if (connectedToStore)
    {
        return true;
    }
    Log::Error("ZovStore not initialized");
    return false;
}
