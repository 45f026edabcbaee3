#pragma once
// The registry through which every manager and screen finds the others. Each live manager or screen
// stores itself in its own field when it is created (page scripts in their page's creation hook);
// nothing clears a field when its object goes, except Reset, which a restart in the same process and
// the tests call. Objects that need a partner in their own creation step rely on the creation order
// of the scene; all others look their partners up on their first frame or later.

#include <map>
#include <string>
#include <typeindex>

class Component;

class AdFrameworkManager;
class ZovApp;
class cAudioManager;
class cBalloonScreen;
class cBannerScreen;
class cBinManager;
class cBonusManager;
class cBoostsManager;
class cCTAManager;
class cCakeRequestManager;
class cCameraManager;
class cCharacterManager;
class cChefManager;
class cCoinSpaffManager;
class cCurrencyDealer;
class cCurrencyExchange;
class cCurrencyManager;
class cCurrencyPerSecondDisplay;
class cDebugAdLocationScreen;
class cDebugConsoleManager;
class cDeepLinkManager;
class cEarningSlotManager;
class cFTUEManager;
class cFTUEScreen;
class cFreeCoinsManager;
class cGameManager;
class cGemStoreScreen;
class cHUDFPS;
class cHapticFeedbackManager;
class cI2GlobalParametersManager;
class cInputManager;
class cLevelUpScreen;
class cMergeItemsManager;
class cMissionManager;
class cMissionScreen;
class cNewTierScreen;
class cNoAdScreen;
class cPickupManager;
class cPopupManager;
class cPremiumCustomerManager;
class cPrivacyScreen;
class cPurchaseSuccessfulScreen;
class cQualityManager;
class cRateMeManager;
class cRemoteDataObjectManager;
class cRewardManager;
class cSaveDataComponent_Achievements;
class cSaveDataComponent_Player;
class cSaveDataComponent_Stats;
class cSaveDataComponent_ZovStore;
class cSaveDataAchievements;
class cSaveDataPlayer;
class cSaveDataStats;
class cSaveDataManager;
class cSettingsScreen;
class cSlotManager;
class cSpinnerScreen;
class cStoreCTAHandler;
class cStoreManager;
class cStoreScreen;
class cTimeManager;
class cTitleScreen;
class cTitleScreenInputManager;
class cTopBarScreen;
class cTweakablesManager;
class cUIBackButtonManager;
class cUIManager;
class cUnlockingManager;
class cUpgradeChancePopupScreen;
class cUpgradeManager;
class cUpgradeUnlockScreen;
class cUserHistoryManager;
class cUserNotificationManager;
class cVIPPassManager;
class cVideoAdsManager;
class cXPManager;
class cZovStore;
class cZovStoreManager;

class Main
{
public:
    inline static cFTUEManager* FTUEManager = nullptr;
    inline static cCTAManager* CTAManager = nullptr;
    inline static cStoreManager* StoreManager = nullptr;
    inline static ::ZovApp* ZovApp = nullptr;
    inline static cHUDFPS* HUDFPS = nullptr;
    inline static cZovStore* ZovStore = nullptr;
    inline static cUIManager* UIManager = nullptr;
    inline static cXPManager* XPManager = nullptr;
    inline static cCurrencyDealer* Gems = nullptr;
    inline static cNoAdScreen* NoAdScreen = nullptr;
    inline static cBinManager* BinManager = nullptr;
    inline static cTitleScreen* TitleScreen = nullptr;
    inline static cFTUEScreen* FTUEScreen = nullptr;
    inline static cChefManager* ChefManager = nullptr;
    inline static cGameManager* GameManager = nullptr;
    inline static cTimeManager* TimeManager = nullptr;
    inline static cBonusManager* BonusManager = nullptr;
    inline static cAudioManager* AudioManager = nullptr;
    inline static cInputManager* InputManager = nullptr;
    inline static cPopupManager* PopupManager = nullptr;
    inline static cPrivacyScreen* PrivacyScreen = nullptr;
    inline static cRateMeManager* RateMeManager = nullptr;
    inline static cPickupManager* PickupManager = nullptr;
    inline static cCameraManager* CameraManager = nullptr;
    inline static cVIPPassManager* VIPPassManager = nullptr;
    inline static cSettingsScreen* SettingsScreen = nullptr;
    inline static cQualityManager* QualityManager = nullptr;
    inline static cMissionManager* MissionManager = nullptr;
    inline static cDeepLinkManager* DeepLinkManager = nullptr;
    inline static cZovStoreManager* ZovStoreManager = nullptr;
    inline static cVideoAdsManager* VideoAdsManager = nullptr;
    inline static cSaveDataManager* SaveDataManager = nullptr;
    inline static cBoostsManager* BoostsManager = nullptr;
    inline static cDebugConsoleManager* DebugConsole = nullptr;
    inline static cFreeCoinsManager* FreeCoinsManager = nullptr;
    inline static cMergeItemsManager* MergeItemsManager = nullptr;
    inline static cTweakablesManager* TweakablesManager = nullptr;
    inline static cHapticFeedbackManager* HapticManager = nullptr;
    inline static ::AdFrameworkManager* AdFrameworkManager = nullptr;
    inline static cPremiumCustomerManager* PremiumCustomerManager = nullptr;
    inline static cUserHistoryManager* UserHistoryManager = nullptr;
    inline static cUIBackButtonManager* BackButtonManager = nullptr;
    inline static cDebugAdLocationScreen* AdLocationsScreen = nullptr;
    inline static cI2GlobalParametersManager* I2GlobalParameters = nullptr;
    inline static cRemoteDataObjectManager* RemoteDataObjectManager = nullptr;
    inline static cUserNotificationManager* UserNotificationManager = nullptr;
    inline static cSaveDataComponent_Stats* SaveDataComponentStats = nullptr;
    inline static cSaveDataComponent_Player* SaveDataComponentPlayer = nullptr;
    inline static cSaveDataComponent_ZovStore* SaveDataComponentZovStore = nullptr;
    inline static cSaveDataComponent_Achievements* SaveDataComponentAchievements = nullptr;
    inline static cCurrencyManager* CurrencyManager = nullptr;
    inline static cCoinSpaffManager* CoinSpaffManager = nullptr;
    inline static cUpgradeManager* UpgradeManager = nullptr;
    inline static cCurrencyExchange* CurrencyExchange = nullptr;
    inline static cCharacterManager* CharacterManager = nullptr;
    inline static cTitleScreenInputManager* TitleScreenInputManager = nullptr;
    inline static cUnlockingManager* UnlockManager = nullptr;
    inline static cRewardManager* RewardManager = nullptr;
    inline static cCakeRequestManager* CakeRequestManager = nullptr;
    inline static cStoreCTAHandler* StoreCTAHandler = nullptr;
    inline static cStoreScreen* StoreScreen = nullptr;
    inline static cSlotManager* SlotManager = nullptr;
    inline static cEarningSlotManager* EarningSlotManager = nullptr;
    inline static cMissionScreen* MissionScreen = nullptr;
    inline static cUpgradeChancePopupScreen* UpgradeChanceScreen = nullptr;
    inline static cGemStoreScreen* GemStoreScreen = nullptr;
    inline static cSpinnerScreen* SpinnerScreen = nullptr;
    inline static cNewTierScreen* NewTierScreen = nullptr;
    inline static cLevelUpScreen* LevelUpScreen = nullptr;
    inline static cUpgradeUnlockScreen* UpgradeUnlockScreen = nullptr;
    inline static cPurchaseSuccessfulScreen* PurchaseSuccessfulScreen = nullptr;
    inline static cBalloonScreen* BalloonScreen = nullptr;
    inline static cCurrencyPerSecondDisplay* TopBarCoinsPerSecond = nullptr;
    inline static cBannerScreen* BannerScreen = nullptr;
    inline static cTopBarScreen* TopBarScreen = nullptr;

    // The records of the save components, fetched from the component on every call (never cache
    // them: the load replaces each record once); null while the component does not exist. Each is
    // defined in its component's own source file.
    static cSaveDataPlayer* SaveDataPlayer();
    static cSaveDataStats* SaveDataStats();
    static cSaveDataAchievements* SaveDataAchievements();

    // Developer trace: the first script object reported per type, and the lines reported so far.
    inline static std::map<std::type_index, const Component*> m_InitialisedClasses;
    inline static std::string m_ScriptExecutionDebugMessage;

    // Records a script's start-up for the trace; a second script of a type already seen logs an error.
    static void ClassInitialised(const Component& script);
    // Logs the collected trace as a warning.
    static void ShowScriptExecutionDebugMessage();
    // Hands an object to the debug menu.
    static void Debug(const Component& object, bool all);

    // Empties every field and the trace.
    static void Reset();
};
