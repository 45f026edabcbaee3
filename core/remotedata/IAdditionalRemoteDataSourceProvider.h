#pragma once
// A component on the remote data manager's object that brings further data sets (the advert and
// cross-promotion data). The manager asks each provider, in component order, before its first
// registration of the sets.

#include "core/remotedata/cRemoteDataManager.h"

#include <functional>

class IAdditionalRemoteDataSourceProvider
{
public:
    using SourceAdditionDelegate = std::function<void(const cRemoteDataManager::AdditionalSource&)>;

    virtual ~IAdditionalRemoteDataSourceProvider() = default;
    // Calls add once per set this provider brings.
    virtual void AddRemoteDataSources(const SourceAdditionDelegate& add) = 0;
};
