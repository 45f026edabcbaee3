/*
 * Keeps the start-up trace of script objects and returns the whole registry to its empty state.
 * Scripts report themselves one by one; each report is checked against the types already seen and
 * adds a line to a text that can be logged later. The registry and the trace are static and hold
 * plain pointers without owning them, so they outlive any one world. A restart in the same process
 * therefore has to call Reset, or old pointers and seen types would carry over.
 */
#include "core/Main.h"

#include "devtools/cDebugMenu.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <fmt/format.h>

#include <typeinfo>

// The first object of a type stays on record; a later one is logged as an error but does not
// replace it. Both get a trace line, so the text shows duplicates too.
void Main::ClassInitialised(const Component& script)
{
    // Through a reference to a polymorphic object, typeid gives the most derived class, so
    // different scripts get different keys although all arrive as Component.
    std::type_index type(typeid(script));
    auto it = m_InitialisedClasses.find(type);
    if (it != m_InitialisedClasses.end())
    {
        Log::Error("Class {} already initialised -> {}", script.DebugName(), it->second->DebugName());
    }
    else
    {
        m_InitialisedClasses.emplace(type, &script);
    }
    // Frame number first, so start-up order can be read across frames, as in "[0] name".
    m_ScriptExecutionDebugMessage += fmt::format("[{}] {}\n", Time::FrameCount(), script.DebugName());
}

void Main::ShowScriptExecutionDebugMessage()
{
    // The text is kept, so a later call logs it again with any new lines.
    Log::Warning(m_ScriptExecutionDebugMessage);
}

void Main::Debug(const Component& object, bool all)
{
    cDebugMenu::AddDebugClass(std::type_index(typeid(object)), &object, all);
}

// Only forgets the objects and deletes none. A field added to the class needs its own line here,
// or its old pointer survives a restart.
void Main::Reset()
{
    FTUEManager = nullptr;
    CTAManager = nullptr;
    StoreManager = nullptr;
    ZovApp = nullptr;
    HUDFPS = nullptr;
    ZovStore = nullptr;
    UIManager = nullptr;
    XPManager = nullptr;
    Gems = nullptr;
    NoAdScreen = nullptr;
    BinManager = nullptr;
    TitleScreen = nullptr;
    FTUEScreen = nullptr;
    ChefManager = nullptr;
    GameManager = nullptr;
    TimeManager = nullptr;
    BonusManager = nullptr;
    AudioManager = nullptr;
    InputManager = nullptr;
    PopupManager = nullptr;
    PrivacyScreen = nullptr;
    RateMeManager = nullptr;
    PickupManager = nullptr;
    CameraManager = nullptr;
    VIPPassManager = nullptr;
    SettingsScreen = nullptr;
    QualityManager = nullptr;
    MissionManager = nullptr;
    DeepLinkManager = nullptr;
    ZovStoreManager = nullptr;
    VideoAdsManager = nullptr;
    SaveDataManager = nullptr;
    BoostsManager = nullptr;
    DebugConsole = nullptr;
    FreeCoinsManager = nullptr;
    MergeItemsManager = nullptr;
    TweakablesManager = nullptr;
    HapticManager = nullptr;
    AdFrameworkManager = nullptr;
    PremiumCustomerManager = nullptr;
    UserHistoryManager = nullptr;
    BackButtonManager = nullptr;
    AdLocationsScreen = nullptr;
    I2GlobalParameters = nullptr;
    RemoteDataObjectManager = nullptr;
    UserNotificationManager = nullptr;
    SaveDataComponentStats = nullptr;
    SaveDataComponentPlayer = nullptr;
    SaveDataComponentZovStore = nullptr;
    SaveDataComponentAchievements = nullptr;
    CurrencyManager = nullptr;
    CoinSpaffManager = nullptr;
    UpgradeManager = nullptr;
    CurrencyExchange = nullptr;
    CharacterManager = nullptr;
    TitleScreenInputManager = nullptr;
    UnlockManager = nullptr;
    RewardManager = nullptr;
    CakeRequestManager = nullptr;
    StoreCTAHandler = nullptr;
    StoreScreen = nullptr;
    SlotManager = nullptr;
    EarningSlotManager = nullptr;
    MissionScreen = nullptr;
    UpgradeChanceScreen = nullptr;
    GemStoreScreen = nullptr;
    SpinnerScreen = nullptr;
    NewTierScreen = nullptr;
    LevelUpScreen = nullptr;
    UpgradeUnlockScreen = nullptr;
    PurchaseSuccessfulScreen = nullptr;
    BalloonScreen = nullptr;
    TopBarCoinsPerSecond = nullptr;
    BannerScreen = nullptr;
    TopBarScreen = nullptr;
    // Without this, each script of the next run would be reported as already initialised.
    m_InitialisedClasses.clear();
    m_ScriptExecutionDebugMessage.clear();
}
