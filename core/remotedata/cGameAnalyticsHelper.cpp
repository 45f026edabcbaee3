/*
 * Polls the analytics service each frame until its remote configuration can be read, then passes
 * the configured variant to the asset set once.
 */
#include "core/remotedata/cGameAnalyticsHelper.h"

#include "core/remotedata/cRemoteAssetData.h"
#include "core/remotedata/cRemoteDataManager.h"
#include "services/analytics/AbstractAnalyticsManager.h"

using Plinthar::Analytics::AbstractAnalyticsManager;

void cGameAnalyticsHelper::Awake()
{
    Instance = this;
}

void cGameAnalyticsHelper::Start()
{
    if (cRemoteDataManager* manager = cRemoteDataManager::Instance)
    {
        // The cast gives null for a set of another type; RefreshABStatus then keeps answering
        // false.
        m_RemoteAssetData =
            dynamic_cast<cRemoteAssetData*>(manager->GetRemoteDataSetWithName(REMOTE_DATA_SET));
    }
}

void cGameAnalyticsHelper::Update()
{
    if (!m_bRefreshed)
    {
        m_bRefreshed = RefreshABStatus();
    }
}

void cGameAnalyticsHelper::OnDestroy()
{
    // Leaves Instance alone if another helper has taken it over since.
    if (Instance == this)
    {
        Instance = nullptr;
    }
}

bool cGameAnalyticsHelper::RefreshABStatus()
{
    AbstractAnalyticsManager* analytics = AbstractAnalyticsManager::Instance;
    if (analytics == nullptr || !analytics->RemoteConfigsReady() || m_RemoteAssetData == nullptr)
    {
        return false;
    }
    m_RemoteAssetData->SetVariantSuffix(analytics->GetRemoteConfigsValueAsString(AB_REMOTE_DATA_KEY, ""));
    return true;
}
