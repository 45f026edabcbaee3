#pragma once
// The A/B status of the tuning assets: the analytics service's remote configuration names the
// variant ("ab_remote_data") that the asset set "remote_data" prefers. The helper finds that set on
// its first frame and reads the variant once the remote configuration can be read (the analytics
// manager has started its SDK with consent); it reads it once per run, and the stored variant stays
// in force until then, and without consent.
//
// Main thread only.

#include "engine/Component.h"

class cRemoteAssetData;

class cGameAnalyticsHelper : public Component
{
public:
    static constexpr const char* REMOTE_DATA_SET = "remote_data";
    static constexpr const char* AB_REMOTE_DATA_KEY = "ab_remote_data";

    static inline cGameAnalyticsHelper* Instance = nullptr;

    // The asset set "remote_data", or none.
    cRemoteAssetData* m_RemoteAssetData = nullptr;

    // When the remote configuration is ready and the set is known: hands its "ab_remote_data" value
    // (empty by default) to the set's SetVariantSuffix and answers true; otherwise false.
    bool RefreshABStatus();
    // True once RefreshABStatus has succeeded this run.
    bool HasRefreshed() const { return m_bRefreshed; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool m_bRefreshed = false;
};
