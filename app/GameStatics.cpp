/*
 * Brings static state back to its starting point through one flat list of calls.
 * GameSession::Start runs it after World::Reset and before the native services and the first scene
 * start, so it cannot wipe handlers that those attach. GameSession::Stop runs it again once the
 * world is reset and the native services have stopped.
 */
#include "app/GameStatics.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/remotedata/cRemoteAssetData.h"
#include "core/remotedata/cRemoteDataManager.h"
#include "core/savedata/cSaveDataComponent_ZovStore.h"
#include "core/savedata/cSaveDataManager.h"
#include "features/rewards/cRewardManager.h"
#include "features/xp/cUnlockingManager.h"
#include "floor/board/cBoardLayout.h"
#include "floor/pickups/cCollectableLike.h"
#include "floor/requests/cMergeItemRequest.h"
#include "interface/camera/cCameraManager.h"
#include "interface/pages/cPopupManager.h"
#include "interface/presentation/ShaderProperties.h"
#include "interface/presentation/cGetUIReferenceRes.h"
#include "interface/presentation/cQualityManager.h"
#include "interface/presentation/cSafeRegionHelper.h"
#include "platform/app/ZovApp_AndroidJava.h"
#include "platform/app/cDeepLinkManager.h"
#include "platform/app/cUIBackButtonManager.h"
#include "platform/privacy/PrivacyHelper.h"
#include "platform/runtime/PlatformUtils.h"
#include "platform/runtime/PlintharManager.h"
#include "platform/sdk/FBInit.h"
#include "platform/sdk/FirebaseInit.h"
#include "platform/store/cZovStore.h"
#include "platform/store/cZovStoreManager.h"
#include "services/adverts/AdFrameworkManager.h"
#include "services/crosspromo/cCrossPromoVideoPlayer.h"
#include "services/social/AndroidGameServicesManager.h"
#include "services/social/GameServices.h"
#include "services/social/SocialPlay.h"

// Every class with static events is listed here, so that a new one is reset in one place.
void ResetGameStatics()
{
    // Each call in this list must cope with state that is already empty, since Start also runs it
    // in a fresh process and again after a Stop.
    Main::Reset();
    cEventManager::Reset();
    cGameManager::ResetEvents();
    cSaveDataManager::ResetEvents();
    cSaveDataComponent_ZovStore::ResetEvents();
    cZovStoreManager::ResetEvents();
    // A handler left from the last session could be called for an object that went with that
    // session's world.
    cZovStore::OnStoreInitialised.Clear();
    GameServices::SetAgent(nullptr);
    AbstractGameServicesManager::ResetEvents();
    // This is a single callback slot and not a list of handlers, hence the null instead of Clear.
    SocialPlayer::ReceivedNewWeeklyHighscore = nullptr;
    cPopupManager::OnPopupShown.Clear();
    cRewardManager::OnRewardGiven.Clear();
    cQualityManager::OnQualityChanged.Clear();
    AdFrameworkManager::AdvertsHaveAudio.Clear();
    AdFrameworkManager::BannerAdvertOpened.Clear();
    cCameraManager::OnCameraChanged.Clear();
    cSafeRegionHelper::ResetStatics();
    // Refers to one object and has no handlers. Left set, it would still name the last session's
    // scaler after that session had ended; the video player's Instance below is emptied for the
    // same reason.
    cGetUIReferenceRes::m_CanvasScaler = nullptr;
    Shader::ResetGlobals();
    cRemoteDataManager::CRCDownloadRequested.Clear();
    cRemoteDataManager::RemoteDataProcessed.Clear();
    cRemoteDataManager::VersionUpdateIndicated.Clear();
    cRemoteAssetData::OnAssetDataDownloaded.Clear();
    // Despite their names, the ResetForTests calls run at every normal session start and stop too,
    // so anything added to them also takes effect in the game.
    Plinthar::Base::Runtime::PlintharManager::ResetForTests();
    PrivacyHelper::ResetForTests();
    PlatformUtils::ResetForTests();
    ZovApp_AndroidJava::ResetForTests();
    FBInit::ResetForTests();
    FirebaseInit::ResetForTests();
    cUIBackButtonManager::ResetEvents();
    cDeepLinkManager::ResetEvents();
    cMergeItemRequest::OnRequestWithdrawn.Clear();
    cUnlockingManager::OnUnlock.Clear();
    cCollectableLike::ResetStatics();
    cBoardLayout::Reset(); // the board's layout is read again from the data folder
    // The cross-promotion's events and its live player.
    cRemoteCrossPromoData::OnAssetDataDownloaded.Clear();
    cRemoteCrossPromoData::OnStartDownloadingAssets.Clear();
    cRemoteCrossPromoData::OnFinishedDownloadingAssets.Clear();
    cCrossPromoVideoPlayer::CatalogUpdated.Clear();
    cCrossPromoVideoPlayer::AvailableItemRemoved.Clear();
    cCrossPromoVideoPlayer::VideoShown.Clear();
    cCrossPromoVideoPlayer::Instance = nullptr;
}
