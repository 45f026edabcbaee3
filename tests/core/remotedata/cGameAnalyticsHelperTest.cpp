// The A/B variant of the tuning assets comes from the analytics service's remote configuration, and
// only once that configuration can be read (the SDK started with consent).

#include "core/remotedata/cGameAnalyticsHelper.h"

#include "core/remotedata/cRemoteAssetData.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "native/AnalyticsRecorder.h"
#include "services/analytics/cAnalyticsManager.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
TEST(GameAnalyticsHelper, TheVariantIsReadOnceTheRemoteConfigurationIsReady)
{
    TempFolder folder;
    StaticState statics(folder.Path());
    AnalyticsRecorder recorder("");
    recorder.SetRemoteConfig(cGameAnalyticsHelper::AB_REMOTE_DATA_KEY, "B");
    GameObject* object = World::Get().CreateScene("Test")->CreateObject("Analytics");
    auto* analytics = object->AddComponent<cAnalyticsManager>();
    analytics->SetSdk(&recorder);
    auto* helper = object->AddComponent<cGameAnalyticsHelper>();
    EXPECT_EQ(cGameAnalyticsHelper::Instance, helper);
    cRemoteAssetData set(cGameAnalyticsHelper::REMOTE_DATA_SET);

    EXPECT_FALSE(helper->RefreshABStatus()); // no set known yet
    helper->m_RemoteAssetData = &set;
    EXPECT_FALSE(helper->RefreshABStatus()); // no consent: the configuration is not asked
    EXPECT_TRUE(recorder.LinesOf("GetRemoteConfigsValueAsString").empty());
    EXPECT_EQ(set.m_AssetVariantSuffix, "");

    analytics->OnConsentGiven(true);
    EXPECT_TRUE(helper->RefreshABStatus());
    EXPECT_EQ(set.m_AssetVariantSuffix, "_B");
    EXPECT_EQ(Prefs::GetString(cRemoteAssetData::ASSET_VARIANT_SUFFIX_KEY), "_B");
}
} // namespace
