/*
 * Connects the engine's callbacks to a cRemoteDataManager. Awake copies the loaded configuration
 * into a new manager and gives it the configured sets, Start adds the sets of providers on the
 * same object and starts it, and later callbacks pass on frame time and resumes. The manager is
 * stored only at the end of a successful Awake, so the other callbacks treat a null pointer as
 * remote data being off.
 */
#include "core/remotedata/cRemoteDataComponent.h"

#include "core/remotedata/IAdditionalRemoteDataSourceProvider.h"
#include "core/remotedata/cRemoteAssetData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/runtime/PlintharManager.h"

void cRemoteDataComponent::Awake()
{
    m_Config.Load();
    auto manager = std::make_unique<cRemoteDataManager>();
    manager->m_RemoteGameName = m_Config.m_RemoteGameName;
    manager->m_RemotePlatformName = m_Config.m_RemotePlatformName;
    manager->m_CrcFileName = m_Config.m_CrcFileName;
    // DownloadRoots is called instead of copying the configured list, so that a root setting can
    // replace it.
    manager->m_InitialDownloadRoots = m_Config.DownloadRoots();
    manager->m_NextRunTimeInSeconds = m_Config.m_NextRunTimeInSeconds;
    manager->m_ReRunOnAppResume = m_Config.m_ReRunOnAppResume;
    manager->m_MinTimeBetweenForceRequests = m_Config.m_MinTimeBetweenForceRequests;
    manager->m_ShowVMinMessageWhenResuming = m_Config.m_ShowVMinMessageWhenResuming;
    manager->m_AddRandomSeedToAvoidCache = m_Config.m_AddRandomSeedToAvoidCache;
    manager->m_AutomaticallyAddConfigAtRunTime = m_Config.m_AutomaticallyAddConfigAtRunTime;
    // The fields above have to be set before this call. On false the local manager is freed on
    // return and m_pManager stays null, which keeps callbacks that still arrive harmless.
    if (!manager->Awake())
    {
        Log::Info("Remote data is off (no game name)");
        GameObject::Destroy(GetGameObject());
        return;
    }
    // One unusable set is skipped and the rest are still added.
    for (const cRemoteDataConfig::cSet& set : m_Config.m_Sets)
    {
        const auto type = cRemoteDataConfig::FileTypeOf(set.m_FileType);
        if (!type || !cRemoteDataConfig::IsSafeFileName(set.m_SaveAsFileName))
        {
            // A save name is a file of the persistent folder: a path there could write anywhere.
            Log::Error("Remote data set {} skipped: kind {} or save name {} is not usable", set.m_CRCName,
                       set.m_FileType, set.m_SaveAsFileName);
            continue;
        }
        if (set.m_bAssetData)
        {
            manager->AddRemoteData(
                std::make_unique<cRemoteAssetData>(set.m_CRCName, *type, set.m_SaveAsFileName));
        }
        else
        {
            manager->AddRemoteData(std::make_unique<cRemoteData>(set.m_CRCName, *type, set.m_SaveAsFileName));
        }
    }
    m_pManager = std::move(manager);
}

void cRemoteDataComponent::Start()
{
    if (!m_pManager)
    {
        return;
    }
    // Read here, not at creation: the base manager publishes it when it wakes, which may come later.
    m_pManager->m_BuildNumber = Plinthar::Base::Runtime::PlintharManager::P4Version();
    // Providers are asked before the manager starts, so their sets are already registered when it
    // does.
    for (const auto& component : GetGameObject()->Components())
    {
        if (auto* provider = dynamic_cast<IAdditionalRemoteDataSourceProvider*>(component.get()))
        {
            provider->AddRemoteDataSources([this](const cRemoteDataManager::AdditionalSource& source)
                                           { m_pManager->AddRemoteDataComponent(source); });
        }
    }
    m_pManager->Start();
}

void cRemoteDataComponent::Update()
{
    if (m_pManager)
    {
        m_pManager->Update(Time::DeltaTime());
    }
}

void cRemoteDataComponent::OnApplicationPause(bool paused)
{
    // The engine reports both directions through this callback; only the return from a pause is
    // passed on.
    if (m_pManager && !paused)
    {
        m_pManager->OnApplicationResume();
    }
}

void cRemoteDataComponent::OnDestroy()
{
    // Destroys the manager now, not with the component, so a later callback finds a null pointer.
    m_pManager.reset();
}
