/*
 * Keeps the main view's HUD in step with the game through three paths. Creation finds the parts
 * and passes the holders to the board. Start then runs the unlock checks, fills the labels and
 * subscribes to the badge targets, and Update counts down the board refresh and the affordability
 * check. A badge landing starts UnlockRoutine, which must clear the level-up page's pending type
 * before it calls a Set...Unlocked method, because those refuse to unlock a pending feature. The
 * quick-buy button depends on two flags, the last drawn answer of the card and the lock, and the
 * lock wins.
 */
#include "interface/screens/cTitleScreen.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "features/tutorial/cFTUEManager.h"
#include "features/xp/cUnlockingManager.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlotManager.h"
#include "floor/pickups/cPickupDestination.h"
#include "floor/pickups/cPickupManager.h"
#include "interface/pages/cPopupManager.h"
#include "interface/pages/cProgressBar.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/ScreenParts.h"
#include "interface/screens/cBannerScreen.h"
#include "interface/screens/cLevelUpScreen.h"
#include "interface/screens/cWelcomeBack.h"
#include "platform/privacy/PrivacyHelper.h"

namespace
{
using eUnlockType = cUnlockingManager::eUnlockType;
using eDestination = cPickupManager::ePickupDestination;
using ePage = cPage::ePage;

const cGameplayConfiguration& Configuration()
{
    return cGameManager::ActiveConfiguration();
}

// The feature the level-up popup's banner still has to announce (-1 none, or no level-up page).
int PendingBannerType()
{
    return Main::LevelUpScreen != nullptr ? Main::LevelUpScreen->m_UnlockBannerStyleOnClose : -1;
}

// With no level-up page this is false for the features asked about here, so their unlock calls
// take effect at once.
bool IsPending(eUnlockType type)
{
    return PendingBannerType() == static_cast<int>(type);
}

// The pending type lives on the level-up page, not in the HUD. Setting it to NONE is what lets the
// next unlock call for that feature through.
void ClearPending()
{
    if (Main::LevelUpScreen != nullptr)
    {
        Main::LevelUpScreen->m_UnlockBannerStyleOnClose = static_cast<int>(eUnlockType::NONE);
    }
}

// A registered page that is showing; a page the game does not have counts as not showing.
bool IsShowing(ePage page)
{
    cUIManager* ui = Main::UIManager;
    return ui != nullptr && ui->TryGetPage(page) != nullptr && ui->IsPageActive(page);
}

bool AnyTutorialActive()
{
    return Main::FTUEManager != nullptr && Main::FTUEManager->IsAnyTutorialActive();
}

bool ActiveSelf(const GameObject* object)
{
    return object != nullptr && object->ActiveSelf();
}
} // namespace

void cTitleScreen::AddPageScripts(GameObject& pageObject)
{
    pageObject.AddComponent<cTitleScreen>();
    if (GameObject* bar = ScreenParts::FindObject(pageObject, "XPBar"))
    {
        auto* progress = bar->AddComponent<cProgressBar>();
        progress->m_Type = cProgressBar::eType::XP;
        progress->m_Slider = bar->GetComponent<Slider>();
        // The level label is searched from the page object rather than from the bar, so it need
        // not sit below the bar.
        progress->m_Text = ScreenParts::Find<Text>(pageObject, "XPLevel");
    }
}

std::string cTitleScreen::MultiplierText(float multiplier)
{
    return "x" + cWelcomeBack::FormatMultiplier(multiplier);
}

// ---- lifecycle ----

void cTitleScreen::Awake()
{
    // Also registers when the script is made outside a page (tests, tools).
    Main::TitleScreen = this;
    if (!m_bAwake)
    {
        OnAwake();
    }
}

// Can be reached both directly and through Awake. The flag makes the search and the hand-over run
// once per script, while the registration in front of it is repeated.
void cTitleScreen::OnAwake()
{
    Main::TitleScreen = this;
    if (m_bAwake)
    {
        return;
    }
    m_bAwake = true;
    FindParts();
    // Has to follow FindParts, since it passes on the holders found there.
    HandHoldersToBoard();
    // Starts with a full period, so the first timed check comes one period later; Start draws the
    // button before that. A period of 0 would leave the check stopped from the beginning.
    m_fQuickBuyCheckTimer = m_fQuickBuyCheckTime;
}

void cTitleScreen::FindParts()
{
    const GameObject& root = *GetGameObject();
    using ScreenParts::FindIfMissing;
    FindIfMissing(m_GridHolder, root, "GridHolder");
    FindIfMissing(m_MergeSlotsHolder, root, "MergeSlotsHolder");
    FindIfMissing(m_MergeItemsHolder, root, "MergeItemsHolder");
    FindIfMissing(m_QuickBuyButton, root, "QuickBuyButton");
    FindIfMissing(m_QuickBuyButtonLocked, root, "QuickBuyButtonLocked");
    FindIfMissing(m_ShopButton, root, "ShopButton");
    FindIfMissing(m_ShopButtonLocked, root, "ShopButtonLocked");
    FindIfMissing(m_MissionButton, root, "MissionButton");
    FindIfMissing(m_MissionLocked, root, "MissionButtonLocked");
    FindIfMissing(m_SpinnerButton, root, "SpinnerButton");
    if (m_ShopButton != nullptr)
    {
        FindIfMissing(m_StoreButtonIconBasket, root, "IconBasket");
        FindIfMissing(m_StoreButtonIconCupcake, root, "IconCupcake");
    }
    // A text or bar assigned beforehand is kept; the search only fills what is still null.
    if (m_BonusIncomeText == nullptr)
    {
        m_BonusIncomeText = ScreenParts::Find<Text>(root, "BonusIncomeText");
    }
    if (m_BonusIncomeTimerText == nullptr)
    {
        m_BonusIncomeTimerText = ScreenParts::Find<Text>(root, "BonusIncomeTimer");
    }
    if (m_XPBar == nullptr)
    {
        m_XPBar = ScreenParts::Find<cProgressBar>(root, "XPBar");
    }
}

void cTitleScreen::HandHoldersToBoard()
{
    // The board's cakes live under the main view; the board falls back to finding the holders by
    // name itself when it starts before the page exists.
    if (cMergeItemsManager* board = Main::MergeItemsManager)
    {
        // Holders the board already has are left alone, so the page cannot replace ones that were
        // set or found earlier.
        if (board->m_MergeItemsHolder == nullptr)
        {
            board->m_MergeItemsHolder = m_MergeItemsHolder;
        }
        if (board->m_MergeSlotsHolder == nullptr)
        {
            board->m_MergeSlotsHolder = m_MergeSlotsHolder;
        }
    }
    // CreateDisplayItems takes a reference, so the holder has to exist before the call.
    if (Main::SlotManager != nullptr && m_MergeSlotsHolder != nullptr)
    {
        Main::SlotManager->CreateDisplayItems(*m_MergeSlotsHolder);
    }
}

void cTitleScreen::OnEnable()
{
    // Rearms the countdown at each enabling. It goes 3, 2, 1, 0 over the following updates, and
    // the board is refreshed by the third one.
    m_iRefreshItems = REFRESH_ITEMS_FRAMES;
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    // Sets the timer label right away instead of leaving the old look until the first Update.
    ScreenParts::SetActive(m_BonusIncomeTimerText, player != nullptr && player->HasBonusIncome());
    RefreshStoreButton();
}

void cTitleScreen::Start()
{
    // The page is looked up before it is shown, so a game without a privacy page goes on without
    // asking to show one.
    if (PrivacyHelper::ConsentRequired() && Main::UIManager != nullptr &&
        Main::UIManager->TryGetPage(ePage::PRIVACY_SCREEN) != nullptr)
    {
        Main::UIManager->ShowPage(ePage::PRIVACY_SCREEN);
    }
    if (Main::UnlockManager != nullptr)
    {
        Main::UnlockManager->StartUpUnlockCheck();
    }
    if (Main::SlotManager != nullptr)
    {
        Main::SlotManager->UpdateUnlockedSlots();
    }
    ScreenParts::SetText(m_BonusIncomeText, MultiplierText(Configuration().m_fBonusIncomeMulitplier));
    WriteUnlockLevels();
    SubscribeToTargets();
    // A handler that is already set is kept. The one installed here captures nothing and looks the
    // HUD up when called, so it does nothing once the HUD is gone and reaches a new HUD if one has
    // registered.
    if (Main::BannerScreen != nullptr && !Main::BannerScreen->m_DisableQuickBuyButton)
    {
        Main::BannerScreen->m_DisableQuickBuyButton = [](bool disable)
        {
            if (Main::TitleScreen != nullptr)
            {
                Main::TitleScreen->DisableQuickBuyButton(disable);
            }
        };
    }
    // Without a card nothing can be bought: the locked twin shows.
    m_bCanAfford = m_QuickBuyStoreCard && m_QuickBuyStoreCard();
    // Drawn directly, because UpdateQuickBuyButton draws nothing without a card or when the answer
    // equals the stored one, and this first draw must happen in both cases. The stored answer
    // ignores the lock; only the drawing combines the two.
    DrawQuickBuy(m_bCanAfford && !m_bDisableQuickBuy);
}

void cTitleScreen::Update()
{
    UpdateBoardSnap();
    // Only the welcome-back offer waits for the tutorials; the other steps run in every frame.
    if (!AnyTutorialActive())
    {
        OfferWelcomeBack();
    }
    UpdateBonusIncomeTimer();
    UpdateAffordabilityCheck();
}

void cTitleScreen::OnDestroy()
{
    UnsubscribeFromTargets();
    // Cleared only while it still points here, so destroying an old HUD does not unregister a
    // newer one.
    if (Main::TitleScreen == this)
    {
        Main::TitleScreen = nullptr;
    }
}

// ---- the badge targets ----

void cTitleScreen::SubscribeToTargets()
{
    if (cPickupManager* pickups = Main::PickupManager)
    {
        // Looks a target up only when none was assigned. The pickup manager may have none for an
        // id; the pointer then stays null and the loop below skips it.
        auto take = [pickups](cPickupDestination*& target, eDestination id)
        {
            if (target == nullptr)
            {
                target = pickups->GetDestination(id);
            }
        };
        take(m_ShopButtonDestination, eDestination::STORE_BUTTON);
        take(m_BoostButtonDestination, eDestination::BOOSTS_BUTTON);
        take(m_MissionButtonDestination, eDestination::MISSIONS_BUTTON);
        take(m_SpinnerButtonDestination, eDestination::SPINNER_BUTTON);
    }
    // The order must match the ids in UnsubscribeFromTargets, because m_Subscribed is read by the
    // same index in both.
    const std::array<cPickupDestination*, 4> targets = {m_ShopButtonDestination, m_BoostButtonDestination,
                                                        m_MissionButtonDestination,
                                                        m_SpinnerButtonDestination};
    for (std::size_t i = 0; i < targets.size(); ++i)
    {
        // Skipping a target already recorded at this index lets the method run again without
        // adding the handler twice.
        if (targets[i] == nullptr || targets[i] == m_Subscribed[i])
        {
            continue;
        }
        // Two features may share one target (the shop and the boosts land on the shop button):
        // one subscription per target, so a landing runs the routine once.
        bool already = false;
        // Looks only at the earlier entries. If the shop (0) and the boosts (1) share a target,
        // index 0 adds the handler, and index 1 finds the same pointer at 0, records it and adds
        // nothing.
        for (std::size_t j = 0; j < i; ++j)
        {
            already = already || m_Subscribed[j] == targets[i];
        }
        m_Subscribed[i] = targets[i];
        if (already)
        {
            continue;
        }
        // Through the registry rather than this pointer: a target that outlives the HUD (another
        // page's object) then calls nothing that is gone.
        targets[i]->m_OnPickupKilledEvent.Add(this, 0,
                                              [self = this](int amount)
                                              {
                                                  if (Main::TitleScreen == self)
                                                  {
                                                      self->OnButtonUnlockAnimEnded(amount);
                                                  }
                                              });
    }
}

void cTitleScreen::UnsubscribeFromTargets()
{
    // Same order as the targets in SubscribeToTargets: entry i is the id under which
    // m_Subscribed[i] was looked up.
    constexpr std::array<eDestination, 4> ids = {eDestination::STORE_BUTTON, eDestination::BOOSTS_BUTTON,
                                                 eDestination::MISSIONS_BUTTON, eDestination::SPINNER_BUTTON};
    for (std::size_t i = 0; i < m_Subscribed.size(); ++i)
    {
        // Only a target still registered is known to be alive (a target unregisters itself when it
        // goes); one that is gone cannot call the HUD either (see SubscribeToTargets). Removing a
        // handler that a shared target no longer has is harmless.
        if (m_Subscribed[i] != nullptr && Main::PickupManager != nullptr &&
            Main::PickupManager->GetDestination(ids[i]) == m_Subscribed[i])
        {
            m_Subscribed[i]->m_OnPickupKilledEvent.Remove(this, 0);
        }
        // Forgotten even when nothing was removed, so no pointer to a vanished target stays behind
        // and a later subscription starts afresh.
        m_Subscribed[i] = nullptr;
    }
}

// The amount is ignored and the landing does not say which target was hit; the pending type alone
// decides what the routine unlocks.
void cTitleScreen::OnButtonUnlockAnimEnded(int /*amount*/)
{
    StartRoutine(UnlockRoutine());
}

// Unlocks the feature that is pending, and changes no button when none is. With MISSIONS pending,
// the shop block is skipped, the type is cleared, 0.2 s pass and the missions button replaces its
// locked twin.
Routine cTitleScreen::UnlockRoutine()
{
    if (IsPending(eUnlockType::SHOP))
    {
        // Cleared before the wait for two reasons: a second landing during the 0.2 s finds nothing
        // pending and starts no second unlock, and SetShopUnlocked would otherwise return without
        // doing anything.
        ClearPending();
        co_await WaitSeconds{UNLOCK_DELAY};
        SetShopUnlocked(true);
        // The shop banner locked quick buy; with no tutorial to release it, the unlock does.
        if (m_bDisableQuickBuy && !AnyTutorialActive())
        {
            DisableQuickBuyButton(false);
        }
    }
    // Asked anew after the shop's wait, so a missions type that became pending in the meantime is
    // handled in this same run.
    if (IsPending(eUnlockType::MISSIONS))
    {
        ClearPending();
        co_await WaitSeconds{UNLOCK_DELAY};
        SetMissionsUnlocked(true);
    }
    if (IsPending(eUnlockType::SPINNER))
    {
        ClearPending();
        SetSpinnerUnlocked(true);
    }
    // Reached on each path, so the routine also suspends once when nothing was pending.
    co_await NextFrame{};
}

// ---- buttons ----

void cTitleScreen::SetShopUnlocked(bool unlocked, bool /*instant*/)
{
    if (unlocked && IsPending(eUnlockType::SHOP))
    {
        return; // the banner's badge unlocks it when it lands
    }
    // The button and its twin are switched as a pair with opposite values, so one call never
    // leaves both showing.
    ScreenParts::SetActive(m_ShopButton, unlocked);
    ScreenParts::SetActive(m_ShopButtonLocked, !unlocked);
}

void cTitleScreen::SetMissionsUnlocked(bool unlocked, bool /*instant*/)
{
    if (unlocked && IsPending(eUnlockType::MISSIONS))
    {
        return;
    }
    ScreenParts::SetActive(m_MissionButton, unlocked);
    ScreenParts::SetActive(m_MissionLocked, !unlocked);
}

void cTitleScreen::SetSpinnerUnlocked(bool unlocked, bool /*instant*/)
{
    if (unlocked && IsPending(eUnlockType::SPINNER))
    {
        return;
    }
    ScreenParts::SetActive(m_SpinnerButton, unlocked);
}

// Asks the card anew and ignores the lock, so the answer can be true while the button shows its
// locked twin.
bool cTitleScreen::CanAffordItem() const
{
    // Without a card the askers (the request chooser, the tutorial's hints) get the answer they
    // use when there is no HUD at all, so the HUD alone changes nothing in their choices.
    return !m_QuickBuyStoreCard || m_QuickBuyStoreCard();
}

void cTitleScreen::DisableQuickBuyButton(bool disable)
{
    m_bDisableQuickBuy = disable;
    if (!disable)
    {
        // Locking draws the locked twin but leaves the stored answer alone, which may still be
        // true. Without this reset a card answering true would match it and the twin would stay.
        // After the reset, true redraws the button, and false needs no drawing because the twin
        // already shows.
        m_bCanAfford = false; // so that the next answer redraws
    }
    UpdateQuickBuyButton();
}

void cTitleScreen::UpdateQuickBuyButton()
{
    // The lock is tested before the card, so the timed check cannot bring the button back while it
    // holds. The stored answer is not touched here; DisableQuickBuyButton resets it on release.
    if (m_bDisableQuickBuy)
    {
        DrawQuickBuy(false);
        return;
    }
    if (!m_QuickBuyStoreCard)
    {
        // Without a card there is no answer to compare, so the look from the last draw stays.
        return;
    }
    const bool affordable = m_QuickBuyStoreCard();
    if (affordable == m_bCanAfford)
    {
        return;
    }
    DrawQuickBuy(affordable);
    m_bCanAfford = affordable;
}

void cTitleScreen::DrawQuickBuy(bool affordable)
{
    ScreenParts::SetActive(m_QuickBuyButton, affordable);
    ScreenParts::SetActive(m_QuickBuyButtonLocked, !affordable);
}

void cTitleScreen::RefreshStoreButton()
{
    ScreenParts::SetActive(m_StoreButtonIconBasket, true);
    ScreenParts::SetActive(m_StoreButtonIconCupcake, false);
}

void cTitleScreen::TriggerBalloonImmediate()
{
    // Calling an empty std::function throws, so the missing balloon is caught here and only
    // logged.
    if (!m_BalloonController)
    {
        Log::Info("cTitleScreen.TriggerBalloonImmediate: no balloon");
        return;
    }
    m_BalloonController(Configuration().m_iBalloonLoops);
}

void cTitleScreen::WriteUnlockLevels() const
{
    const cUnlockingManager* unlocks = Main::UnlockManager;
    if (unlocks == nullptr)
    {
        return;
    }
    auto write = [unlocks](GameObject* lockedTwin, eUnlockType type)
    {
        // The feature's enum value is its index into m_UnlockLevels. A negative value would become
        // a huge index after the cast, so the one bounds test below covers both ends.
        const auto index = static_cast<std::size_t>(type);
        // The search starts at the locked twin rather than the page, which lets both twins use the
        // same name for their hint.
        Text* hint = lockedTwin != nullptr ? ScreenParts::Find<Text>(*lockedTwin, "UnlockLevel") : nullptr;
        if (hint != nullptr && index < unlocks->m_UnlockLevels.size())
        {
            // Levels count from 0 inside the game and from 1 on screen.
            const int level = unlocks->m_UnlockLevels[index];
            // A stored level of 4 is shown as 5. A level of 0 or less leaves the hint empty, since
            // there is no level to wait for.
            hint->SetText(level > 0 ? ScreenParts::FormatTerm(TERM_UNLOCK_LEVEL, std::to_string(level + 1))
                                    : "");
        }
    };
    write(m_ShopButtonLocked, eUnlockType::SHOP);
    write(m_MissionLocked, eUnlockType::MISSIONS);
}

// ---- every frame ----

void cTitleScreen::UpdateBoardSnap()
{
    // Idle at 0 until OnEnable sets the counter again, so the board is refreshed at most once per
    // showing.
    if (m_iRefreshItems <= 0)
    {
        return;
    }
    --m_iRefreshItems;
    if (m_iRefreshItems == 0 && Main::MergeItemsManager != nullptr)
    {
        Main::MergeItemsManager->RefreshItems();
    }
}

void cTitleScreen::OfferWelcomeBack() const
{
    cUIManager* ui = Main::UIManager;
    cPopupManager* popups = Main::PopupManager;
    const cCurrencyManager* currencies = Main::CurrencyManager;
    // A null offline earning means that nothing waits to be offered.
    if (ui == nullptr || popups == nullptr || currencies == nullptr ||
        currencies->GetOfflineEarning() == nullptr)
    {
        return;
    }
    // Nothing is remembered when the offer is held back; the next frame asks again, so the popup
    // comes as soon as the view is quiet.
    if (ui->IsTransitioning() || IsShowing(ePage::UPDATE_SCREEN) ||
        IsShowing(ePage::WELCOME_BACK_POPUP_SCREEN) || popups->IsAnyPopupShown())
    {
        return;
    }
    popups->TryShowPopup(cPopupManager::ePopup::WELCOME_BACK, true, true);
}

void cTitleScreen::UpdateBonusIncomeTimer()
{
    if (m_BonusIncomeTimerText == nullptr)
    {
        return;
    }
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    const bool running = player != nullptr && player->HasBonusIncome();
    // Calls SetActive while the bonus runs, or once more to hide a label still showing after it
    // ended. A label already hidden with no bonus is left alone.
    if (ActiveSelf(m_BonusIncomeTimerText->GetGameObject()) || running)
    {
        ScreenParts::SetActive(m_BonusIncomeTimerText, running);
    }
}

void cTitleScreen::UpdateAffordabilityCheck()
{
    // A timer at 0 or below means stopped, not due. Setting the period to 0 therefore ends the
    // checks after the next one.
    if (m_fQuickBuyCheckTimer <= 0.0f)
    {
        return; // stopped
    }
    m_fQuickBuyCheckTimer -= Time::DeltaTime();
    if (m_fQuickBuyCheckTimer <= 0.0f)
    {
        // Reloaded with the full period, dropping the overshoot: with 0.01 s left and a frame of
        // 0.03 s the timer reaches -0.02 and restarts at 1, not 0.98. The gap between checks is
        // thus never shorter than the period.
        m_fQuickBuyCheckTimer = m_fQuickBuyCheckTime;
        UpdateQuickBuyButton();
    }
}

// ---- what is shown ----

bool cTitleScreen::IsShopUnlockedShown() const
{
    // Reads the button itself rather than the unlock manager, so a feature whose badge has not
    // landed yet still counts as locked here.
    return ActiveSelf(m_ShopButton);
}

bool cTitleScreen::IsMissionsUnlockedShown() const
{
    return ActiveSelf(m_MissionButton);
}

bool cTitleScreen::IsSpinnerShown() const
{
    return ActiveSelf(m_SpinnerButton);
}

bool cTitleScreen::IsQuickBuyShown() const
{
    // False both when the cake is too expensive and when the button is locked, since DrawQuickBuy
    // shows the same twin for both.
    return ActiveSelf(m_QuickBuyButton);
}

bool cTitleScreen::IsBonusIncomeTimerShown() const
{
    return m_BonusIncomeTimerText != nullptr && ActiveSelf(m_BonusIncomeTimerText->GetGameObject());
}
