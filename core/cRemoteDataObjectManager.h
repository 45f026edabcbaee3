#pragma once
// Hands the game's tuning objects to the remote asset data set (Main.RemoteDataObjectManager), which
// overwrites their values from downloaded JSON (cRemoteAssetData, RemoteAsset.h).
//
// Owners register their object once the scene runs (first frame or later) and remove it before the
// object goes:
//     Main::RemoteDataObjectManager->AddRemoteAsset(MakeRemoteAsset(this, "cXPData", m_Data, check));
//     Main::RemoteDataObjectManager->RemoveRemoteAsset(this);
// Objects added before this manager's first frame are registered with the set then, in the order
// they were added; later ones at once. Without the set (remote data off, or a set of another kind)
// the objects keep their built-in values.

#include "core/remotedata/RemoteAsset.h"
#include "engine/Component.h"

#include <string>
#include <vector>

class cRemoteAssetData;

class cRemoteDataObjectManager : public Component
{
public:
    // The objects to overwrite, in registration order.
    std::vector<RemoteAsset> m_RemoteAssets;
    // The asset data set that overwrites them.
    std::string m_RemoteDataName = "remote_data";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Registers the object with the set when it is known; keeps it in m_RemoteAssets in every case.
    // An owner that adds an object of the same name again replaces its earlier registration.
    void AddRemoteAsset(const RemoteAsset& asset);
    // Removes every object of this owner.
    void RemoveRemoteAsset(const void* owner);
    // The set found on the first frame (checked against the live manager), or none.
    cRemoteAssetData* RemoteAssetData() const;

private:
    bool m_bStarted = false;
};
