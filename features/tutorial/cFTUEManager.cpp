/*
 * Runs the guided tutorials as a state machine: a current tutorial, a stage index and the continue
 * type that ends the stage. ActivateTutorial starts one after the wake-up check, a level change or
 * a delay; ActivateStage then steps through its stages, and SetUpStage sets switches and adds
 * event handlers for what the stage waits for. Handlers, timers in Update and ProgressTutorial
 * lead back to ActivateStage until the stages run out and FinishTutorial saves completion and
 * queues the follow-on. The switches live in other managers, so one stays as set until a later
 * stage or gate changes it. Stages must be loaded first, as a tutorial without stages does not
 * start.
 */
#include "features/tutorial/cFTUEManager.h"

#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/cGameplayConfiguration.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/utils/cLocalization.h"
#include "engine/Json.h"
#include "engine/Time.h"
#include "features/cVIPPassManager.h"
#include "features/chef/cChefManager.h"
#include "features/missions/cMissionScreen.h"
#include "features/shop/cStoreItemCard.h"
#include "features/shop/cStoreScreen.h"
#include "features/tutorial/cFTUEDataFile.h"
#include "features/tutorial/cFTUEScreen.h"
#include "features/upgrades/cUpgradeLevelData.h"
#include "features/upgrades/cUpgradeManager.h"
#include "features/xp/cUnlockingManager.h"
#include "floor/board/cInputManager.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlotManager.h"
#include "floor/customers/cCharacter.h"
#include "floor/customers/cCharacterManager.h"
#include "floor/pickups/cPickupManager.h"
#include "floor/requests/cCakeRequestManager.h"
#include "interface/pages/cPage.h"
#include "interface/pages/cPopupManager.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/cTitleScreen.h"
#include "interface/screens/cTitleScreenInputManager.h"
#include "interface/screens/cTopBarScreen.h"
#include "services/analytics/cAnalyticsManager.h"

#include <algorithm>

namespace
{
using eType = cFTUEManager::eType;
using eContinueType = cFTUEManager::eContinueType;
using eFTUEButton = cFTUEManager::eFTUEButton;
using eIdleFingerType = cFTUEManager::eIdleFingerType;
using eUnlockType = cUnlockingManager::eUnlockType;

// A new continue type needs a row here for its name and a case in SetUpStage, which treats a type
// without a case as one that simply waits.
constexpr EnumName<eContinueType> CONTINUE_TYPE_NAMES[] = {
    {eContinueType::NONE, "NONE"},
    {eContinueType::BUTTON, "BUTTON"},
    {eContinueType::MERGE, "MERGE"},
    {eContinueType::DRAG_TO_BAKERY, "DRAG_TO_BAKERY"},
    {eContinueType::TAP_TO_CONTINUE, "TAP_TO_CONTINUE"},
    {eContinueType::OPEN_BOX, "OPEN_BOX"},
    {eContinueType::ON_UPGRADE_SHOWN, "ON_UPGRADE_SHOWN"},
    {eContinueType::RECALL_ITEM, "RECALL_ITEM"},
    {eContinueType::ON_PRIZE_COLLECTED, "ON_PRIZE_COLLECTED"},
    {eContinueType::ON_CUSTOMER_READY, "ON_CUSTOMER_READY"},
    {eContinueType::ON_LIKE_SPAWN, "ON_LIKE_SPAWN"},
    {eContinueType::COLLECT_LIKE, "COLLECT_LIKE"},
    {eContinueType::CAKE_TIME_REDUCED, "CAKE_TIME_REDUCED"},
    {eContinueType::ON_UPGRADE_AVAILABLE, "ON_UPGRADE_AVAILABLE"},
    {eContinueType::ON_FINGER_AND_CHEF_GONE, "ON_FINGER_AND_CHEF_GONE"},
    {eContinueType::ON_UPGRADE_PLAY_UNLOCK, "ON_UPGRADE_PLAY_UNLOCK"},
    {eContinueType::TWO_SECOND_STORE_TIME_DELAY, "TWO_SECOND_STORE_TIME_DELAY"},
    {eContinueType::ON_CUSTOMER_EATING, "ON_CUSTOMER_EATING"},
};

constexpr EnumName<eFTUEButton> BUTTON_NAMES[] = {
    {eFTUEButton::NONE, "NONE"},
    {eFTUEButton::QUICK_BUY, "QUICK_BUY"},
    {eFTUEButton::UPGRADE_SPEND_GEMS, "UPGRADE_SPEND_GEMS"},
    {eFTUEButton::MISSIONS_BUTTON, "MISSIONS_BUTTON"},
    {eFTUEButton::DAILY_MISSIONS_TAB, "DAILY_MISSIONS_TAB"},
    {eFTUEButton::SHOP_BUTTON, "SHOP_BUTTON"},
    {eFTUEButton::BOOSTS_TAB, "BOOSTS_TAB"},
    {eFTUEButton::MISSION_COLLECT_BUTTON, "MISSION_COLLECT_BUTTON"},
    {eFTUEButton::STORE_CAKE_BUTTON, "STORE_CAKE_BUTTON"},
    {eFTUEButton::UPGRADE_CTA_BUTTON, "UPGRADE_CTA_BUTTON"},
    {eFTUEButton::UPGRADE_SHOP_BUTTON, "UPGRADE_SHOP_BUTTON"},
};

constexpr EnumName<eIdleFingerType> IDLE_FINGER_NAMES[] = {
    {eIdleFingerType::NONE, "NONE"},
    {eIdleFingerType::UPGRADE_BANNER, "UPGRADE_BANNER"},
    {eIdleFingerType::OPEN_BOX, "OPEN_BOX"},
    {eIdleFingerType::DRAG_TO_RESTURANT, "DRAG_TO_RESTURANT"},
    {eIdleFingerType::CANT_AFFORD_QB_GO_TO_STORE, "CANT_AFFORD_QB_GO_TO_STORE"},
    {eIdleFingerType::MERGE, "MERGE"},
    {eIdleFingerType::QUICKBUY, "QUICKBUY"},
};

bool OnTitleScreen()
{
    // Without a game manager (a bare test scene) the main view counts as up.
    return Main::GameManager == nullptr || Main::GameManager->IsOnTitleScreen();
}

// Tutorial types serve directly as indices into m_Tutorials, so both ends are checked; the signed
// cast lets a negative value be caught instead of turning into a huge index.
bool InList(eType type)
{
    const auto value = static_cast<std::int32_t>(type);
    return value >= 0 && value < static_cast<std::int32_t>(cFTUEManager::TUTORIAL_COUNT);
}

// Without an unlock manager a feature counts as locked, so the tutorials that depend on one stay
// unstarted.
bool Unlocked(eUnlockType feature)
{
    return Main::UnlockManager != nullptr && Main::UnlockManager->IsUnlocked(feature);
}

// ---- the gates' switches; each does nothing while its part of the game is missing ----

void QuickBuyOff(bool off)
{
    if (Main::TitleScreen != nullptr)
        Main::TitleScreen->DisableQuickBuyButton(off);
}

void DraggingOff(bool off)
{
    if (Main::MergeItemsManager != nullptr)
        Main::MergeItemsManager->DisableDraggingAnyCake(off);
}

void DroppingOntoTablesOff(bool off)
{
    if (Main::MergeItemsManager != nullptr)
        Main::MergeItemsManager->DisableDroppingIntoRestaurant(off);
}

void BinOff(bool off)
{
    if (Main::MergeItemsManager != nullptr)
        Main::MergeItemsManager->DisableBin(off);
}

void TapLikesOff(bool off)
{
    if (Main::TitleScreenInputManager != nullptr)
        Main::TitleScreenInputManager->SetLikesInputDisabled(off);
}

// The sense is the reverse of the switches above: true lets customers spawn, false holds them
// back.
void CustomerSpawning(bool on)
{
    if (Main::CharacterManager != nullptr)
        Main::CharacterManager->SetCanSpawnCustomers(on);
}

// True when the customer came (or there is no shop floor to bring one to).
bool SpawnOneCustomer()
{
    return Main::CharacterManager == nullptr ||
           Main::CharacterManager->SpawnCharacter(cCharacter::eType::CUSTOMER, true) != nullptr;
}

// Without a character manager the shop counts as empty. The callers then ask for a customer, and
// SpawnOneCustomer reports success, so nothing is left pending.
bool NoCustomerInTheShop()
{
    return Main::CharacterManager == nullptr || Main::CharacterManager->GetActiveCustomerCount() == 0;
}

// The quick-buy tier, 0 at least.
int QuickBuyTier()
{
    return Main::MergeItemsManager != nullptr ? std::max(0, Main::MergeItemsManager->GetQuickBuyLevel()) : 0;
}

// How many cakes of that tier the request chooser counts as available.
long AvailableCakes(int tier)
{
    if (Main::CakeRequestManager == nullptr)
        return 0;
    const std::vector<int>& cakes = Main::CakeRequestManager->m_AvailableCakes;
    return std::count(cakes.begin(), cakes.end(), tier);
}

bool FingerOrSpotlightActive()
{
    return Main::FTUEScreen != nullptr && Main::FTUEScreen->IsFingerOrSpotlightActive();
}

bool ChefPageActive()
{
    return Main::ChefManager != nullptr && Main::ChefManager->IsBusy();
}

bool UpgradeBadgeOn()
{
    return Main::TopBarScreen != nullptr && Main::TopBarScreen->m_bCTAActive();
}

// The first decor-upgrade level, or none without the upgrade table.
const cUpgradeLevelData* FirstDecorLevel()
{
    return Main::UpgradeManager != nullptr ? Main::UpgradeManager->m_UpgradeData.GetLevelData(0) : nullptr;
}
} // namespace

const char* cFTUEManager::ContinueTypeName(eContinueType type)
{
    return EnumNames::Name(CONTINUE_TYPE_NAMES, type);
}

const char* cFTUEManager::ButtonName(eFTUEButton button)
{
    return EnumNames::Name(BUTTON_NAMES, button);
}

const char* cFTUEManager::IdleFingerName(eIdleFingerType type)
{
    return EnumNames::Name(IDLE_FINGER_NAMES, type);
}

std::string cFTUEManager::cFTUEStageInfo::GetText() const
{
    // A stage that hides the chef, or whose text key has no translation, gives an empty string, so
    // the bare key is not passed on as a message.
    if (HidesChef() || !cLocalization::HasTranslation(m_Text))
        return {};
    return std::string(cLocalization::GetTranslation(m_Text));
}

// ---- lifecycle ----

void cFTUEManager::Awake()
{
    Main::FTUEManager = this;
    // The flag stops the wake-up check, the level-change handler and ActivateTutorial itself. The
    // idle hints do not look at it and keep running.
    if (Settings::Get("tutorial.disabled") == "1")
    {
        m_DisableTutorial = true;
    }
    // Gives each entry the type that matches its index, the same mapping by which the rest of the
    // class looks tutorials up.
    for (std::size_t i = 0; i < m_Tutorials.size(); ++i)
    {
        m_Tutorials[i].m_Type = static_cast<eType>(i);
    }
    // The handler takes itself away once the tutorials it starts are all completed.
    cEventManager::OnXPLevelChanged.Add(this, &cFTUEManager::OnXPLevelChanged);
    // Input and a popup opening both count as activity: either one restarts the idle count and
    // takes down an idle hint.
    cEventManager::OnInputHappened.Add(this, &cFTUEManager::OnInputHappened);
    cPopupManager::OnPopupShown.Add(this, &cFTUEManager::OnInputHappened);
}

void cFTUEManager::OnDestroy()
{
    // RemoveStageHandlers leaves OnNewCakeRequest and OnCakeTapped alone because they can outlast
    // a stage, so they are taken off separately here, together with the handlers added in Awake.
    RemoveStageHandlers();
    cEventManager::OnNewCakeRequest.RemoveAll(this);
    cEventManager::OnCakeTapped.RemoveAll(this);
    cEventManager::OnXPLevelChanged.RemoveAll(this);
    cEventManager::OnInputHappened.RemoveAll(this);
    cPopupManager::OnPopupShown.RemoveAll(this);
    // Cleared only while it still points here, so that destroying an old manager does not wipe the
    // pointer to one that has since taken its place.
    if (Main::FTUEManager == this)
    {
        Main::FTUEManager = nullptr;
    }
}

void cFTUEManager::LoadTutorials()
{
    cFTUEDataFile file;
    // A file that fails to load leaves the tutorials as they were. Problems found while applying a
    // loaded file are logged and do not stop the loading.
    if (!Json::LoadDataFile(DATA_FILE, file))
        return;
    std::vector<std::string> problems;
    file.ApplyTo(m_Tutorials, problems);
    for (const std::string& problem : problems)
        Log::Error("{}: {}", DATA_FILE, problem);
}

// ---- queries ----

bool cFTUEManager::IsAnyTutorialActive() const
{
    // A tutorial waiting for its start delay counts as active too, so callers see no gap between
    // one tutorial and its follow-on.
    return m_CurrentType != NO_TUTORIAL || m_NextTutorialToActivate != NO_TUTORIAL;
}

bool cFTUEManager::IsTutorialActive(eType type) const
{
    // The first test makes a query for NO_TUTORIAL answer false while nothing runs, where a plain
    // comparison would answer true.
    return m_CurrentType != NO_TUTORIAL && m_CurrentType == type;
}

bool cFTUEManager::HasTutorialData(eType type) const
{
    return InList(type) && !m_Tutorials[static_cast<std::size_t>(type)].m_Stages.empty();
}

bool cFTUEManager::IsCompleted(eType type) const
{
    // With no player save every tutorial counts as completed, so none starts whose completion
    // could not be recorded.
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    return player == nullptr || player->IsTutorialCompleted(static_cast<std::int32_t>(type));
}

void cFTUEManager::MarkCompleted(eType type)
{
    if (cSaveDataPlayer* player = Main::SaveDataPlayer())
        player->SetTutorialCompleted(static_cast<std::int32_t>(type));
}

bool cFTUEManager::CanSpawnBoxes() const
{
    // A tutorial without stages counts as done, since it could never be completed and would
    // otherwise hold the boxes back for good. STORE differs from the other two: it blocks boxes
    // only while it is running, not until it is completed.
    const auto done = [this](eType type) { return !HasTutorialData(type) || IsCompleted(type); };
    return done(eType::FEED_CUSTOMER) && done(eType::UPGRADES) && !IsTutorialActive(eType::STORE);
}

const cFTUEManager::cFTUEStageInfo* cFTUEManager::CurrentStage() const
{
    // Null when no tutorial runs or the index lies outside the stage list, so callers must check
    // the result.
    if (!InList(m_CurrentType))
        return nullptr;
    const cFTUEData& data = m_Tutorials[static_cast<std::size_t>(m_CurrentType)];
    if (m_iCurrentState < 0 || static_cast<std::size_t>(m_iCurrentState) >= data.m_Stages.size())
        return nullptr;
    return &data.m_Stages[static_cast<std::size_t>(m_iCurrentState)];
}

// ---- starting and finishing ----

void cFTUEManager::ActivateTutorial(eType type)
{
    // Follows the chain of follow-ons past completed tutorials and starts the first open one: if A
    // is completed and names B, a call for A starts B. A call made while another tutorial runs
    // does nothing. The follow-on data must not form a ring of completed tutorials, because the
    // loop ends only at an open one, a type outside the list or the end of the chain.
    while (!m_DisableTutorial && type != NO_TUTORIAL && type != eType::COUNT && m_CurrentType == NO_TUTORIAL)
    {
        if (!InList(type))
        {
            Log::Warning("cFTUEManager.ActivateTutorial: type {} is outside the tutorial list, refused",
                         static_cast<int>(type));
            return;
        }
        const cFTUEData& data = m_Tutorials[static_cast<std::size_t>(type)];
        if (!IsCompleted(type))
        {
            // An open tutorial without stages ends the search: it is neither marked completed nor
            // passed over in favour of its follow-on.
            if (data.m_Stages.empty())
            {
                Log::Info("cFTUEManager.ActivateTutorial {}: no stages, not started", TypeName(type));
                return;
            }
            // The type and index must be set before ActivateStage, which reads both and does
            // nothing while the type is NO_TUTORIAL.
            m_CurrentType = type;
            m_iCurrentState = 0;
            // The stages' fingers take the place of an idle hint.
            m_bShowingIdleFinger = false;
            m_CurrentIdleFingerType = eIdleFingerType::NONE;
            m_fIdleTimer = 0.0f;
            Log::Info("cFTUEManager.ActivateTutorial {}", TypeName(type));
            ActivateStage(true);
            // A tutorial whose stages were all passed over has finished already, its finish gates
            // applied: its start gates must not follow and stay on for good.
            if (m_CurrentType == type)
                ApplyStartGates(type);
            return;
        }
        type = data.m_OnCompletedStartTutorial;
    }
}

// Runs after the first stage has been set up, so where a gate and that stage move the same switch,
// the gate has the last word.
void cFTUEManager::ApplyStartGates(eType type)
{
    switch (type)
    {
    case eType::FIRST_BOOT:
        CustomerSpawning(false);
        break;
    case eType::MERGING:
        QuickBuyOff(true);
        CustomerSpawning(false);
        BringOneCustomer();
        // Removing before adding keeps a single registration however often this is reached. The
        // handler remembers a request in m_bCustomerReady even when no stage is waiting for one
        // yet, so a later ON_CUSTOMER_READY stage can still use it.
        cEventManager::OnNewCakeRequest.Remove(this, &cFTUEManager::OnNewCakeRequest);
        cEventManager::OnNewCakeRequest.Add(this, &cFTUEManager::OnNewCakeRequest);
        break;
    case eType::MISSIONS:
    case eType::BOOSTS:
    case eType::STORE:
        DraggingOff(true);
        QuickBuyOff(true);
        break;
    case eType::FEED_CUSTOMER:
        QuickBuyOff(true);
        CustomerSpawning(false);
        if (NoCustomerInTheShop())
        {
            BringOneCustomer();
            cEventManager::OnNewCakeRequest.Remove(this, &cFTUEManager::OnNewCakeRequest);
            cEventManager::OnNewCakeRequest.Add(this, &cFTUEManager::OnNewCakeRequest);
        }
        break;
    case eType::NEW_LIKES:
        QuickBuyOff(true);
        CustomerSpawning(false);
        if (NoCustomerInTheShop())
            BringOneCustomer();
        break;
    case eType::NEW_TAPPING:
        // Registered for the whole tutorial and not per stage: the finish gate takes it off again,
        // and RemoveStageHandlers does not touch it.
        cEventManager::OnCakeTapped.Remove(this, &cFTUEManager::OnCakeTimeReduced);
        cEventManager::OnCakeTapped.Add(this, &cFTUEManager::OnCakeTimeReduced);
        break;
    default:
        break;
    }
}

// Finishing does not always switch things back on. FIRST_BOOT leaves quick buy off and MERGING
// leaves dragging off; those last until a later stage or gate changes them, for example a
// QUICK_BUY or DRAG_TO_BAKERY stage. FEED_CUSTOMER has no finish gates, so its switches carry over
// as they stand.
void cFTUEManager::ApplyFinishGates(eType type)
{
    switch (type)
    {
    case eType::FIRST_BOOT:
        QuickBuyOff(true);
        break;
    case eType::MERGING:
        DraggingOff(true);
        CustomerSpawning(true);
        break;
    case eType::MISSIONS:
    case eType::BOOSTS:
    case eType::STORE:
        DraggingOff(false);
        QuickBuyOff(false);
        break;
    case eType::NEW_LIKES:
        QuickBuyOff(false);
        break;
    case eType::NEW_TAPPING:
        cEventManager::OnCakeTapped.Remove(this, &cFTUEManager::OnCakeTimeReduced);
        QuickBuyOff(false);
        DraggingOff(false);
        DroppingOntoTablesOff(false);
        break;
    case eType::UPGRADES:
        DraggingOff(false);
        DroppingOntoTablesOff(false);
        QuickBuyOff(false);
        // CanSpawnBoxes waits for UPGRADES among others, and the tutorial is already marked
        // completed at this point, so the box timer is reset just as that condition is lifted.
        if (Main::MergeItemsManager != nullptr)
            Main::MergeItemsManager->ResetBoxSpawningTime();
        BinOff(false);
        break;
    default:
        break;
    }
}

// Ends the current tutorial whether its last stage was played or passed over. The state is cleared
// before OnTutorialFinished is raised, so a listener that asks sees no tutorial running, though a
// follow-on may already be queued.
void cFTUEManager::FinishTutorial()
{
    if (m_CurrentType == NO_TUTORIAL)
        return;
    const eType type = m_CurrentType;
    if (Main::ChefManager != nullptr)
        Main::ChefManager->HideChef();
    if (Main::FTUEScreen != nullptr)
        Main::FTUEScreen->HideFinger();
    RemoveStageHandlers();
    // Lifts the block a TWO_SECOND_STORE_TIME_DELAY stage puts on, in case that stage was left
    // before its timer ran out; otherwise the player would stay locked out.
    if (Main::InputManager != nullptr)
        Main::InputManager->SetInputBlockerActive(cInputManager::InputBlocker::Tutorial, false);
    MarkCompleted(type);
    ApplyFinishGates(type);
    m_NextTutorialToActivate = m_Tutorials[static_cast<std::size_t>(type)].m_OnCompletedStartTutorial;
    m_CurrentType = NO_TUTORIAL;
    m_iCurrentState = 0;
    m_CurrentContinueType = eContinueType::NONE;
    m_CurrentFTUEButton = eFTUEButton::NONE;
    // A delay left over from this tutorial would otherwise run out later and push the next
    // tutorial on by a stage.
    m_fDelayTimer = 0.0f;
    m_bUpgradeReady = false;
    m_bCustomerPending = false;
    // The follow-on is not started here. Update counts this delay down while the title screen
    // shows and then activates it.
    if (m_NextTutorialToActivate != NO_TUTORIAL)
        m_fActivationDelayTimer = FOLLOW_ON_DELAY;
    Log::Info("cFTUEManager.FinishTutorial {}", TypeName(type));
    cEventManager::OnTutorialFinished.Raise();
}

// ---- the wake-up check and the level change ----

// 1. Made only while m_bCheckOnAwake is set.
// 2. The bin is off until UPGRADES is completed, tapping likes on the floor until NEW_LIKES is.
// 3. FIRST_BOOT: below level 2 it starts (and the check stops), from level 2 it is marked completed.
// 4. FEED_CUSTOMER, then 5. NEW_LIKES start (and the check stops).
// 6. MERGING starts when the board has more than one free slot, else it is marked completed.
// 7. NEW_TAPPING starts (refused while MERGING has just started).
// 8. UPGRADES, once decor upgrades are unlocked: starts (and the check stops) while the first decor
//    level is still LOCKED, else it is marked completed.
// 9. STORE, 10. MISSIONS, 11. BOOSTS start once their feature is unlocked (and the check stops).
// 12. The check has passed: m_bCheckOnAwake goes false.
void cFTUEManager::CheckTutorialsOnAwake()
{
    // The early returns below leave m_bCheckOnAwake set, so the check is made again at its next
    // call; only a run that reaches the end clears it.
    if (!m_bCheckOnAwake || m_DisableTutorial)
        return;
    // A type without stages never runs, so the check passes over it as if it were completed.
    const auto open = [this](eType type) { return HasTutorialData(type) && !IsCompleted(type); };
    // Answers whether the tutorial is really running afterwards. It is not when another one is
    // already active, or when its stages were all passed over and it finished at once; the check
    // then goes on to the next candidate.
    const auto start = [this](eType type)
    {
        ActivateTutorial(type);
        return IsTutorialActive(type);
    };
    BinOff(open(eType::UPGRADES));
    TapLikesOff(open(eType::NEW_LIKES));
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    if (open(eType::FIRST_BOOT))
    {
        if (player != nullptr && player->m_Level >= 2)
            MarkCompleted(eType::FIRST_BOOT);
        else if (start(eType::FIRST_BOOT))
            return;
    }
    if (open(eType::FEED_CUSTOMER) && start(eType::FEED_CUSTOMER))
        return;
    if (open(eType::NEW_LIKES) && start(eType::NEW_LIKES))
        return;
    if (open(eType::MERGING))
    {
        if (Main::SlotManager != nullptr && Main::SlotManager->NumberOfFreeSlots() > 1)
            start(eType::MERGING);
        else
            MarkCompleted(eType::MERGING);
    }
    // MERGING does not return after starting. While it runs, this start and those below are
    // refused because ActivateTutorial needs an empty current type, and the check still reaches
    // its end and is cleared.
    if (open(eType::NEW_TAPPING))
        start(eType::NEW_TAPPING);
    if (open(eType::UPGRADES) && Unlocked(eUnlockType::LIKESYSTEM_UPGRADES))
    {
        const cUpgradeLevelData* first = FirstDecorLevel();
        if (first != nullptr && first->GetState() == cUpgradeManager::eState::LOCKED)
        {
            if (start(eType::UPGRADES))
                return;
        }
        else
        {
            MarkCompleted(eType::UPGRADES);
        }
    }
    // The order is the priority: when several features are unlocked together, STORE comes before
    // MISSIONS and MISSIONS before BOOSTS, the same order OnXPLevelChanged uses.
    for (const auto& [type, feature] :
         {std::pair{eType::STORE, eUnlockType::SHOP}, std::pair{eType::MISSIONS, eUnlockType::MISSIONS},
          std::pair{eType::BOOSTS, eUnlockType::BOOSTS}})
    {
        if (open(type) && Unlocked(feature) && start(type))
            return;
    }
    m_bCheckOnAwake = false;
}

// There is one waiting slot, so a deferred type replaces one that was already waiting. The delay
// counts down only while the title screen is up, so a tutorial does not open over another page.
void cFTUEManager::StartOrDefer(eType type)
{
    if (OnTitleScreen())
    {
        ActivateTutorial(type);
        m_NextTutorialToActivate = NO_TUTORIAL;
    }
    else
    {
        m_NextTutorialToActivate = type;
        m_fActivationDelayTimer = LEVEL_CHANGE_DELAY;
    }
}

// Offers at most one tutorial per level change, in the order UPGRADES, STORE, MISSIONS, BOOSTS.
// The one exception to stopping at the first match is UPGRADES with its first decor level no
// longer LOCKED: it is marked completed, the bin comes back, and the search goes on.
void cFTUEManager::OnXPLevelChanged()
{
    if (m_DisableTutorial)
        return;
    const auto open = [this](eType type) { return HasTutorialData(type) && !IsCompleted(type); };
    // Decor upgrades that unlock later in the run: the wake-up check is made only as the title page
    // finishes showing (and not at all once it has passed), and until UPGRADES is completed the boxes
    // and the bin stay off.
    if (open(eType::UPGRADES) && Unlocked(eUnlockType::LIKESYSTEM_UPGRADES))
    {
        const cUpgradeLevelData* first = FirstDecorLevel();
        if (first != nullptr && first->GetState() == cUpgradeManager::eState::LOCKED)
        {
            StartOrDefer(eType::UPGRADES);
            return;
        }
        MarkCompleted(eType::UPGRADES);
        BinOff(false);
    }
    if (open(eType::STORE) && Unlocked(eUnlockType::SHOP))
    {
        StartOrDefer(eType::STORE);
        // The shop's tutorial cake is one the player can pay for.
        if (Main::StoreScreen != nullptr)
        {
            if (cStoreItemCard* card = Main::StoreScreen->GetFTUEItem())
                card->FTUEEnsureHaveEnough();
        }
        return;
    }
    eType candidate = NO_TUTORIAL;
    if (open(eType::MISSIONS) && Unlocked(eUnlockType::MISSIONS))
        candidate = eType::MISSIONS;
    else if (open(eType::BOOSTS) && Unlocked(eUnlockType::BOOSTS))
        candidate = eType::BOOSTS;
    // No candidate can also mean that a tutorial is open but its feature is still locked. The
    // handler then stays for a later level; it is removed only when all four are completed or have
    // no stages.
    if (candidate == NO_TUTORIAL)
    {
        const auto done = [&open](eType type) { return !open(type); };
        if (done(eType::MISSIONS) && done(eType::BOOSTS) && done(eType::STORE) && done(eType::UPGRADES))
            cEventManager::OnXPLevelChanged.Remove(this, &cFTUEManager::OnXPLevelChanged);
        return;
    }
    StartOrDefer(candidate);
}

// ---- stages ----

void cFTUEManager::ActivateStage(bool onActivation)
{
    // Moves to the next stage, or with onActivation sets up the current one, and keeps going while
    // stages need no waiting. From stage 2 a call with false sets up stage 3; if that is skipped
    // or already fulfilled, stage 4 follows in the same call. It returns once a stage has to wait
    // or the tutorial has finished.
    bool first = onActivation;
    bool skipPrizeStage = false;
    while (m_CurrentType != NO_TUTORIAL)
    {
        if (!first)
            ++m_iCurrentState;
        first = false;
        const cFTUEData& data = m_Tutorials[static_cast<std::size_t>(m_CurrentType)];
        // Reported before the end check, so passed-over stages are included and the end has its
        // own step: a tutorial with three stages reports 0, 1, 2 and finally 3.
        if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
            analytics->FTUE(TypeName(m_CurrentType), m_iCurrentState);
        if (static_cast<std::size_t>(m_iCurrentState) >= data.m_Stages.size())
        {
            FinishTutorial();
            return;
        }
        const cFTUEStageInfo& stage = data.m_Stages[static_cast<std::size_t>(m_iCurrentState)];
        // The skip applies to the directly following stage only, which is why the flag is cleared
        // here whether or not it was used.
        const bool skipPrize = skipPrizeStage && stage.m_ContinueType == eContinueType::ON_PRIZE_COLLECTED;
        skipPrizeStage = false;
        if (skipPrize || (stage.m_SkipOnPage != 0 && Main::UIManager != nullptr &&
                          Main::UIManager->IsPageActive(static_cast<cPage::ePage>(stage.m_SkipOnPage))))
        {
            continue;
        }
        if (Main::ChefManager != nullptr)
        {
            if (stage.HidesChef())
                Main::ChefManager->HideChef();
            else
                Main::ChefManager->ShowMessage(
                    stage.GetText(), stage.m_ContinueType == eContinueType::TAP_TO_CONTINUE,
                    stage.m_bShowbackground, stage.m_bShowTintedBackground,
                    static_cast<cChefManager::eGradientColour>(stage.m_GradientColour),
                    cChefManager::eMessageType::STANDARD,
                    static_cast<cChefManager::eMessageSize>(stage.m_SpeechBubbleSize),
                    static_cast<cChefManager::eChefAnims>(stage.m_ChefAnim));
        }
        // The event handlers and ProgressTutorial compare against this type to decide whether an
        // event concerns the current stage. The button is cleared so that it does not linger into
        // a stage that is not a BUTTON stage.
        m_CurrentContinueType = stage.m_ContinueType;
        m_CurrentFTUEButton = eFTUEButton::NONE;

        // Stages a BUTTON set-up passes over without showing their finger.
        if (stage.m_ContinueType == eContinueType::BUTTON)
        {
            // With nothing to collect, no prize would follow, and an ON_PRIZE_COLLECTED stage
            // right after this one would wait for an event that does not come; so both are
            // skipped. Dragging is switched off here because the BUTTON case of SetUpStage, which
            // normally does it, is not reached.
            if (stage.m_ContinueButton == eFTUEButton::MISSION_COLLECT_BUTTON &&
                (Main::MissionScreen == nullptr || !Main::MissionScreen->TutorialButtonReadyToCollect()))
            {
                DraggingOff(true);
                skipPrizeStage = true;
                continue;
            }
            if (stage.m_ContinueButton == eFTUEButton::UPGRADE_SPEND_GEMS &&
                Main::VIPPassManager != nullptr && Main::VIPPassManager->CanSkipUpgradeTimer())
            {
                DraggingOff(true);
                continue;
            }
        }
        // Set up before the new finger is placed, so an ON_FINGER_AND_CHEF_GONE stage tests the
        // finger left by the stage before it, but the chef as this stage has just set it.
        const bool advanceNow = SetUpStage(stage);
        if (Main::FTUEScreen != nullptr)
            Main::FTUEScreen->SetFinger(stage.m_FingerType);
        if (!advanceNow)
            return;
    }
}

bool cFTUEManager::MergingQuickBuyDone() const
{
    // Tells whether the quick-buy stage of MERGING can be passed over. With quick-buy tier 0, one
    // available cake of tier 1 is enough, or two of tier 0. A single tier 0 cake counts only when
    // the stage before was itself a QUICK_BUY button stage, and the index check keeps that
    // look-back from reading before the first stage. MERGING must be the current tutorial.
    const int q = QuickBuyTier();
    if (AvailableCakes(q + 1) > 0 || AvailableCakes(q) > 1)
        return true;
    if (AvailableCakes(q) != 1 || m_iCurrentState < 1)
        return false;
    const cFTUEData& data = m_Tutorials[static_cast<std::size_t>(m_CurrentType)];
    const cFTUEStageInfo& previous = data.m_Stages[static_cast<std::size_t>(m_iCurrentState - 1)];
    return previous.m_ContinueType == eContinueType::BUTTON &&
           previous.m_ContinueButton == eFTUEButton::QUICK_BUY;
}

// Returns true when what the stage waits for has already happened, and ActivateStage then moves on
// at once; without that, the stage would wait for an event that is already past. Handlers are
// removed before being added so that setting up the same kind of stage twice leaves one
// registration.
bool cFTUEManager::SetUpStage(const cFTUEStageInfo& stage)
{
    switch (stage.m_ContinueType)
    {
    case eContinueType::BUTTON:
        DraggingOff(true);
        m_CurrentFTUEButton = stage.m_ContinueButton;
        if (stage.m_ContinueButton == eFTUEButton::QUICK_BUY)
        {
            // Quick buy may still be off from a start or finish gate, and then the button this
            // stage waits for could not be pressed.
            QuickBuyOff(false);
            if (IsTutorialActive(eType::FIRST_BOOT))
            {
                // The first customer comes with this stage, since FIRST_BOOT holds ordinary
                // spawning back. The request is listened for already now, so that it is remembered
                // if it comes before the ON_CUSTOMER_READY stage.
                BringOneCustomer();
                cEventManager::OnNewCakeRequest.Remove(this, &cFTUEManager::OnNewCakeRequest);
                cEventManager::OnNewCakeRequest.Add(this, &cFTUEManager::OnNewCakeRequest);
            }
            if (IsTutorialActive(eType::MERGING) && MergingQuickBuyDone())
                return true;
        }
        return false;
    case eContinueType::MERGE:
        // Cakes can be dragged but not onto tables, and no new ones bought, which leaves merging
        // as the move to make. With quick-buy tier 0 the stage is already fulfilled when a tier 1
        // cake is available.
        DraggingOff(false);
        DroppingOntoTablesOff(true);
        QuickBuyOff(true);
        return AvailableCakes(QuickBuyTier() + 1) > 0;
    case eContinueType::DRAG_TO_BAKERY:
        cEventManager::OnEarningItemPlacement.Remove(this, &cFTUEManager::OnEarningItemPlacement);
        cEventManager::OnEarningItemPlacement.Add(this, &cFTUEManager::OnEarningItemPlacement);
        DroppingOntoTablesOff(false);
        DraggingOff(false);
        return false;
    case eContinueType::ON_UPGRADE_SHOWN:
        // Provides the means for the upgrade: the first level's full price in likes is added
        // whatever the player has, while gems are only topped up to the cost of skipping its
        // timer.
        if (const cUpgradeLevelData* level = FirstDecorLevel())
        {
            if (Main::CurrencyManager != nullptr)
                Main::CurrencyManager->AddCurrency(cCurrencyManager::eCurrencies::LIKES, level->m_Price);
            if (Main::Gems != nullptr)
                Main::Gems->EnsureHaveMinBalance(level->m_SkipCost);
        }
        cEventManager::OnUpgradeTimerFinished.Remove(this, &cFTUEManager::OnUpgradeTimerFinished);
        cEventManager::OnUpgradeTimerFinished.Add(this, &cFTUEManager::OnUpgradeTimerFinished);
        return false;
    case eContinueType::ON_PRIZE_COLLECTED:
        cEventManager::OnPurchaseSuccessCollected.Remove(this, &cFTUEManager::OnPurchaseSuccessCollected);
        cEventManager::OnPurchaseSuccessCollected.Add(this, &cFTUEManager::OnPurchaseSuccessCollected);
        return false;
    case eContinueType::ON_CUSTOMER_READY:
        // The stage listens itself as well, so that a request after its start always ends it.
        cEventManager::OnNewCakeRequest.Remove(this, &cFTUEManager::OnNewCakeRequest);
        cEventManager::OnNewCakeRequest.Add(this, &cFTUEManager::OnNewCakeRequest);
        // The request came before this stage. It is used up here and a delay of its own is
        // started; Update moves on when that runs out.
        if (m_bCustomerReady)
        {
            m_fDelayTimer = CUSTOMER_ALREADY_READY_DELAY;
            m_bCustomerReady = false;
        }
        return false;
    case eContinueType::ON_LIKE_SPAWN:
        if (Main::PickupManager != nullptr && Main::PickupManager->m_nActiveLikes > 0)
            return true;
        cEventManager::OnSpawnCollectableLike.Remove(this, &cFTUEManager::OnSpawnCollectableLike);
        cEventManager::OnSpawnCollectableLike.Add(this, &cFTUEManager::OnSpawnCollectableLike);
        return false;
    case eContinueType::COLLECT_LIKE:
        cEventManager::OnCollectLike.Remove(this, &cFTUEManager::OnCollectLike);
        cEventManager::OnCollectLike.Add(this, &cFTUEManager::OnCollectLike);
        // Undoes the lock CheckTutorialsOnAwake puts on tapping likes while NEW_LIKES is open;
        // without this the like could not be collected.
        TapLikesOff(false);
        DraggingOff(true);
        return false;
    // Adds no handler: OnCakeTimeReduced was registered by the NEW_TAPPING start gates and acts
    // only in that tutorial.
    case eContinueType::CAKE_TIME_REDUCED:
        DraggingOff(true);
        DroppingOntoTablesOff(true);
        return false;
    case eContinueType::ON_UPGRADE_AVAILABLE:
        if (UpgradeBadgeOn())
            return true;
        cEventManager::OnUpgradeCTAActivate.Remove(this, &cFTUEManager::OnUpgradeAvailable);
        cEventManager::OnUpgradeCTAActivate.Add(this, &cFTUEManager::OnUpgradeAvailable);
        return false;
    case eContinueType::ON_FINGER_AND_CHEF_GONE:
        // No event is raised for this, so Update tests the same two conditions each frame.
        if (!FingerOrSpotlightActive() && !ChefPageActive())
            return true;
        if (IsTutorialActive(eType::MERGING))
            QuickBuyOff(true);
        return false;
    case eContinueType::ON_UPGRADE_PLAY_UNLOCK:
        cEventManager::OnUpgradePlayUnlock.Remove(this, &cFTUEManager::OnUpgradePlayUnlock);
        cEventManager::OnUpgradePlayUnlock.Add(this, &cFTUEManager::OnUpgradePlayUnlock);
        return false;
    case eContinueType::TWO_SECOND_STORE_TIME_DELAY:
        // Input stays blocked until Update has counted this timer down and lifts the block.
        m_fDelayTimer = STORE_TIME_DELAY;
        if (Main::InputManager != nullptr)
            Main::InputManager->SetInputBlockerActive(cInputManager::InputBlocker::Tutorial, true);
        return false;
    case eContinueType::ON_CUSTOMER_EATING:
        if (Main::MergeItemsManager != nullptr && Main::MergeItemsManager->GetRandomEatingCake() != nullptr)
            return true;
        cEventManager::OnCakeRequestFulfilled.Remove(this, &cFTUEManager::OnCakeRequestFulfilled);
        cEventManager::OnCakeRequestFulfilled.Add(this, &cFTUEManager::OnCakeRequestFulfilled);
        return false;
    // Nothing to listen for here: these stages wait until ProgressTutorial is called with their
    // type.
    case eContinueType::TAP_TO_CONTINUE:
    case eContinueType::OPEN_BOX:
    case eContinueType::RECALL_ITEM:
    case eContinueType::NONE:
        return false;
    }
    return false;
}

void cFTUEManager::ProgressTutorial(eContinueType type)
{
    // A report that does not match the awaited type is ignored, so callers may report an action
    // without knowing which stage is active.
    if (m_CurrentType == NO_TUTORIAL || type != m_CurrentContinueType)
        return;
    ActivateStage(false);
}

void cFTUEManager::OnNewTierDismissed()
{
    if (IsTutorialActive(eType::MERGING) && m_CurrentContinueType == eContinueType::MERGE)
        ActivateStage(false);
}

void cFTUEManager::BringOneCustomer()
{
    // When the spawn fails, Update tries again each frame while a tutorial runs; finishing the
    // tutorial drops the request.
    m_bCustomerPending = !SpawnOneCustomer();
}

// ---- each frame ----

void cFTUEManager::Update()
{
    const float dt = Time::DeltaTime();
    if (m_bCustomerPending && m_CurrentType != NO_TUTORIAL)
        m_bCustomerPending = !SpawnOneCustomer();
    if (m_fActivationDelayTimer > 0.0f && OnTitleScreen())
    {
        m_fActivationDelayTimer -= dt;
        if (m_fActivationDelayTimer <= 0.0f)
        {
            // The slot is emptied before the start, because a tutorial whose stages are all passed
            // over finishes inside this call and queues its own follow-on there; clearing
            // afterwards would lose it.
            const eType next = m_NextTutorialToActivate;
            m_NextTutorialToActivate = NO_TUTORIAL;
            ActivateTutorial(next);
        }
    }
    if (m_fDelayTimer > 0.0f)
    {
        m_fDelayTimer -= dt;
        if (m_fDelayTimer <= 0.0f)
        {
            // The block is lifted before moving on, since the next stage may be another delay
            // stage that puts it on again.
            if (m_CurrentContinueType == eContinueType::TWO_SECOND_STORE_TIME_DELAY &&
                Main::InputManager != nullptr)
                Main::InputManager->SetInputBlockerActive(cInputManager::InputBlocker::Tutorial, false);
            // OnNewCakeRequest sets this flag even when it started the delay itself. Left set, it
            // would let a later ON_CUSTOMER_READY stage take the old request for a new one.
            if (m_CurrentContinueType == eContinueType::ON_CUSTOMER_READY)
                m_bCustomerReady = false;
            ActivateStage(false);
        }
    }
    if (m_CurrentType != NO_TUTORIAL && m_CurrentContinueType == eContinueType::ON_FINGER_AND_CHEF_GONE &&
        !FingerOrSpotlightActive() && !ChefPageActive())
    {
        ActivateStage(false);
    }
    // The badge came on while another page was open; the stage is held until the title screen is
    // back.
    if (m_CurrentType != NO_TUTORIAL && m_CurrentContinueType == eContinueType::ON_UPGRADE_AVAILABLE &&
        m_bUpgradeReady && OnTitleScreen())
    {
        m_bUpgradeReady = false;
        ActivateStage(false);
    }
    UpdateIdleHints(dt);
}

// ---- idle hints ----

void cFTUEManager::ResetIdleTimer()
{
    Log::Info("cFTUEManager.ResetIdleTimer");
    OnInputHappened();
}

// The finger is hidden only when it belongs to an idle hint, so input during a tutorial does not
// take away the finger of its stage.
void cFTUEManager::OnInputHappened()
{
    m_fIdleTimer = 0.0f;
    if (m_bShowingIdleFinger && Main::FTUEScreen != nullptr)
        Main::FTUEScreen->HideFinger();
    m_bShowingIdleFinger = false;
    m_CurrentIdleFingerType = eIdleFingerType::NONE;
}

// A quick-buy hint makes no sense once the board is full, so it is withdrawn and the idle count
// starts over.
void cFTUEManager::CheckIdleQuickBuy()
{
    if (m_bShowingIdleFinger && m_CurrentIdleFingerType == eIdleFingerType::QUICKBUY &&
        (Main::SlotManager == nullptr || !Main::SlotManager->AnyFreeSlots()))
    {
        ResetIdleTimer();
    }
}

// Counts only while no tutorial runs, no hint shows and the title screen is up. Players whose
// highest merged tier has reached the cut-off get no hints: with a cut-off of 10, tier 9 still
// gets them and tier 10 does not.
void cFTUEManager::UpdateIdleHints(float dt)
{
    if (m_CurrentType != NO_TUTORIAL || m_bShowingIdleFinger || !OnTitleScreen())
        return;
    const cGameplayConfiguration& configuration = cGameManager::ActiveConfiguration();
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    if (player == nullptr || player->GetHighestMergeItemLevel() >= configuration.m_fIdleTutorialsCutOffTier)
        return;
    m_fIdleTimer = std::min(configuration.m_fIdleFingerTime, m_fIdleTimer + dt);
    if (m_fIdleTimer < configuration.m_fIdleFingerTime)
        return;
    const eIdleFingerType shown = ShowIdleHint();
    if (shown == eIdleFingerType::NONE)
    {
        // With nothing to point at, the full idle time must pass again before the next try, which
        // spares searching for a hint every frame.
        m_fIdleTimer = 0.0f;
        return;
    }
    m_bShowingIdleFinger = true;
    m_CurrentIdleFingerType = shown;
}

// Tries the hints in order of priority and stops at the first that can be shown. The finger
// operations that answer false change nothing, so a failed try leaves no trace for the next one.
eIdleFingerType cFTUEManager::ShowIdleHint()
{
    cFTUEScreen* finger = Main::FTUEScreen;
    if (finger == nullptr)
        return eIdleFingerType::NONE;
    const bool canAffordQuickBuy = Main::TitleScreen != nullptr && Main::TitleScreen->CanAffordItem();
    // UpdateIdleHints has already ruled out a running tutorial, so this test adds the case of one
    // waiting for its start delay.
    if (UpgradeBadgeOn() && !IsAnyTutorialActive())
    {
        finger->ShowButtonFinger(eFTUEButton::UPGRADE_CTA_BUTTON, false);
        return eIdleFingerType::UPGRADE_BANNER;
    }
    if (finger->ShowBoxFinger(false))
        return eIdleFingerType::OPEN_BOX;
    if (finger->ShowMoveToRestaurantFinger())
        return eIdleFingerType::DRAG_TO_RESTURANT;
    // Sends the player to the shop only when quick buy is out of reach but something in the shop
    // is affordable.
    if (Unlocked(eUnlockType::SHOP) && !canAffordQuickBuy && Main::StoreScreen != nullptr &&
        Main::StoreScreen->CanAffordSomething())
    {
        finger->ShowButtonFinger(eFTUEButton::SHOP_BUTTON, false);
        return eIdleFingerType::CANT_AFFORD_QB_GO_TO_STORE;
    }
    if (finger->ShowMergeFinger(false))
        return eIdleFingerType::MERGE;
    if (Main::SlotManager != nullptr && Main::SlotManager->AnyFreeSlots() && canAffordQuickBuy)
    {
        finger->ShowButtonFinger(eFTUEButton::QUICK_BUY, false);
        return eIdleFingerType::QUICKBUY;
    }
    return eIdleFingerType::NONE;
}

// ---- the handlers stages add ----

void cFTUEManager::OnNewCakeRequest(int /*tier*/)
{
    // While a stage waits, the first request starts the delay and ends the listening, so that
    // further requests cannot restart it. At other times the handler stays and the request is only
    // remembered.
    if (m_CurrentType != NO_TUTORIAL && m_CurrentContinueType == eContinueType::ON_CUSTOMER_READY)
    {
        cEventManager::OnNewCakeRequest.Remove(this, &cFTUEManager::OnNewCakeRequest);
        m_fDelayTimer = CUSTOMER_READY_DELAY;
    }
    m_bCustomerReady = true;
}

void cFTUEManager::OnSpawnCollectableLike()
{
    if (m_CurrentType != NO_TUTORIAL && m_CurrentContinueType == eContinueType::ON_LIKE_SPAWN)
    {
        // Taken off at the first like, so that more likes spawning during the delay do not start
        // it again.
        cEventManager::OnSpawnCollectableLike.Remove(this, &cFTUEManager::OnSpawnCollectableLike);
        m_fDelayTimer = LIKE_SPAWN_DELAY;
    }
}

void cFTUEManager::OnCollectLike()
{
    if (m_CurrentType != NO_TUTORIAL && m_CurrentContinueType == eContinueType::COLLECT_LIKE)
    {
        cEventManager::OnCollectLike.Remove(this, &cFTUEManager::OnCollectLike);
        m_fDelayTimer = COLLECT_LIKE_DELAY;
    }
}

void cFTUEManager::OnEarningItemPlacement()
{
    // Removed before moving on: if the next stage is of the same kind it registers the handler
    // again, and a removal afterwards would take that new registration away.
    cEventManager::OnEarningItemPlacement.Remove(this, &cFTUEManager::OnEarningItemPlacement);
    if (m_CurrentType != NO_TUTORIAL && m_CurrentContinueType == eContinueType::DRAG_TO_BAKERY)
        ActivateStage(false);
}

void cFTUEManager::OnCakeRequestFulfilled(int /*tier*/)
{
    if (m_CurrentType != NO_TUTORIAL && m_CurrentContinueType == eContinueType::ON_CUSTOMER_EATING)
    {
        cEventManager::OnCakeRequestFulfilled.Remove(this, &cFTUEManager::OnCakeRequestFulfilled);
        ActivateStage(false);
    }
}

void cFTUEManager::OnPurchaseSuccessCollected()
{
    if (m_CurrentType != NO_TUTORIAL && m_CurrentContinueType == eContinueType::ON_PRIZE_COLLECTED)
    {
        cEventManager::OnPurchaseSuccessCollected.Remove(this, &cFTUEManager::OnPurchaseSuccessCollected);
        ActivateStage(false);
    }
}

void cFTUEManager::OnCakeTimeReduced()
{
    // The handler stays registered, so several CAKE_TIME_REDUCED stages in a row each take one
    // tap.
    if (IsTutorialActive(eType::NEW_TAPPING) && m_CurrentContinueType == eContinueType::CAKE_TIME_REDUCED)
        ActivateStage(false);
}

void cFTUEManager::OnUpgradeAvailable()
{
    if (m_CurrentType == NO_TUTORIAL || m_CurrentContinueType != eContinueType::ON_UPGRADE_AVAILABLE)
        return;
    cEventManager::OnUpgradeCTAActivate.Remove(this, &cFTUEManager::OnUpgradeAvailable);
    // Away from the title screen the step is put off: the flag makes Update take it once that
    // screen is back.
    if (OnTitleScreen())
        ActivateStage(false);
    else
        m_bUpgradeReady = true;
}

void cFTUEManager::OnUpgradePlayUnlock()
{
    if (m_CurrentType == NO_TUTORIAL || m_CurrentContinueType != eContinueType::ON_UPGRADE_PLAY_UNLOCK)
        return;
    cEventManager::OnUpgradePlayUnlock.Remove(this, &cFTUEManager::OnUpgradePlayUnlock);
    ActivateStage(false);
}

// A decor upgrade's unlock timer has finished during an ON_UPGRADE_SHOWN stage's tutorial: the stages
// that wait for the unlock popup, the chef's tap and the button are passed, and the player goes back
// to the main view.
void cFTUEManager::OnUpgradeTimerFinished()
{
    // Each step changes the current type, so the loop can pass up to three stages in this order.
    // Starting at ON_UPGRADE_SHOWN followed by a tap and a button, all three are passed; starting
    // at the button, the first two rounds do not match and one stage is passed.
    for (eContinueType awaited :
         {eContinueType::ON_UPGRADE_SHOWN, eContinueType::TAP_TO_CONTINUE, eContinueType::BUTTON})
    {
        if (m_CurrentType != NO_TUTORIAL && m_CurrentContinueType == awaited)
            ActivateStage(false);
    }
    cEventManager::OnUpgradeTimerFinished.Remove(this, &cFTUEManager::OnUpgradeTimerFinished);
    if (Main::GameManager != nullptr)
        Main::GameManager->BottomBarButtonPressed(cGameManager::eState::TITLE_SCREEN);
}

// Takes off the handlers that belong to single stages. A new stage handler has to be added here
// too, or it would stay registered after its tutorial and after the manager is destroyed. The
// cake-request handler is left on purpose of its use across tutorials: a request heard between two
// of them still sets m_bCustomerReady.
void cFTUEManager::RemoveStageHandlers()
{
    cEventManager::OnEarningItemPlacement.RemoveAll(this);
    cEventManager::OnSpawnCollectableLike.RemoveAll(this);
    cEventManager::OnCollectLike.RemoveAll(this);
    cEventManager::OnCakeRequestFulfilled.RemoveAll(this);
    cEventManager::OnPurchaseSuccessCollected.RemoveAll(this);
    cEventManager::OnUpgradeCTAActivate.RemoveAll(this);
    cEventManager::OnUpgradePlayUnlock.RemoveAll(this);
    cEventManager::OnUpgradeTimerFinished.RemoveAll(this);
}
