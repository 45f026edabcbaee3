#pragma once
// The scene object "RemoteDataManager": it owns the game's cRemoteDataManager and its sets and runs
// it with the engine's callbacks (creation, first frame, every frame, resume). The editor values and
// the sets come from config/remote.json (cRemoteDataConfig); the build number the version limits
// compare with is the base manager's (PlintharManager::P4Version), read on the first frame.
//
// Without a game name remote data is off: the object destroys itself at creation and nothing of
// remote data runs. Without download roots (none in the data, no "remote.root" setting) the sets
// run on their saved copies and embedded fallbacks and no request is made.

#include "core/remotedata/cRemoteDataConfig.h"
#include "core/remotedata/cRemoteDataManager.h"
#include "engine/Component.h"

#include <memory>

class cRemoteDataComponent : public Component
{
public:
    // Reads the editor values and makes the manager (or destroys the object when remote data is off).
    void Awake() override;
    // Adds the providers' sets, then the manager's first frame.
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // None when remote data is off.
    cRemoteDataManager* Manager() const { return m_pManager.get(); }
    const cRemoteDataConfig& Config() const { return m_Config; }

private:
    cRemoteDataConfig m_Config;
    std::unique_ptr<cRemoteDataManager> m_pManager;
};
