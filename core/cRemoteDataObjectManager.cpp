/*
 * Keeps its own list of tuning objects beside the asset data set, so that objects added early wait
 * here until Start passes them on. After that an add goes to the list and, when the set can be
 * found, straight to the set as well.
 */
#include "core/cRemoteDataObjectManager.h"

#include "core/Main.h"
#include "core/remotedata/cRemoteAssetData.h"
#include "core/remotedata/cRemoteDataManager.h"
#include "engine/Log.h"

#include <algorithm>

void cRemoteDataObjectManager::Awake()
{
    Main::RemoteDataObjectManager = this;
}

void cRemoteDataObjectManager::Start()
{
    // Set before the loop, so that an object added by an owner's callback during it is registered
    // at once; the copied list would not include it.
    m_bStarted = true;
    cRemoteAssetData* set = RemoteAssetData();
    if (set == nullptr)
    {
        Log::Info("Remote objects: no asset data set \"{}\"; the tuning objects keep their built-in values",
                  m_RemoteDataName);
        return;
    }
    // Registering may run an owner's callback, which may add or remove objects: work on a copy.
    const std::vector<RemoteAsset> assets = m_RemoteAssets;
    for (const RemoteAsset& asset : assets)
    {
        set->RegisterAsset(asset);
    }
}

void cRemoteDataObjectManager::OnDestroy()
{
    if (cRemoteAssetData* set = RemoteAssetData())
    {
        set->UnregisterAllAssets();
    }
    m_RemoteAssets.clear();
    if (Main::RemoteDataObjectManager == this)
    {
        Main::RemoteDataObjectManager = nullptr;
    }
}

void cRemoteDataObjectManager::AddRemoteAsset(const RemoteAsset& asset)
{
    // Owner and name together are the key: one owner may hold several objects under different
    // names, and adding the same pair again moves it to the end of the list.
    std::erase_if(m_RemoteAssets, [&](const RemoteAsset& old)
                  { return old.m_pOwner == asset.m_pOwner && old.m_sName == asset.m_sName; });
    m_RemoteAssets.push_back(asset);
    if (m_bStarted)
    {
        if (cRemoteAssetData* set = RemoteAssetData())
        {
            set->RegisterAsset(asset);
        }
    }
}

void cRemoteDataObjectManager::RemoveRemoteAsset(const void* owner)
{
    std::erase_if(m_RemoteAssets, [owner](const RemoteAsset& asset) { return asset.m_pOwner == owner; });
    if (cRemoteAssetData* set = RemoteAssetData())
    {
        set->UnregisterAsset(owner);
    }
}

cRemoteAssetData* cRemoteDataObjectManager::RemoteAssetData() const
{
    // Looked up each time: the manager and its sets may go before this object does.
    const cRemoteDataManager* manager = cRemoteDataManager::Instance;
    // The cast also gives null when the set is absent or of another kind, so callers need only one
    // null check.
    return manager == nullptr
               ? nullptr
               : dynamic_cast<cRemoteAssetData*>(manager->GetRemoteDataSetWithName(m_RemoteDataName));
}
