/*
 * Puts the balance, income and call-to-action scripts on a page object, then keeps the
 * call-to-action and two bonus icons in step with the game. AddPageScripts attaches the parts,
 * Awake subscribes to the events, and OnAwake reads the blocker list that the page handlers test
 * against. Page transitions settle m_bBlocked, callers of SetCTAActive settle m_bLikesOk, and
 * SetCTAActive joins the two into m_bActive, the state last sent to the animator. The premium icon
 * and the gem label are polled in Update instead.
 */
#include "interface/screens/cTopBarScreen.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/currency/cCurrencyCountDisplay.h"
#include "core/currency/cCurrencyPerSecondDisplay.h"
#include "core/currency/cGemsDisplay.h"
#include "core/utils/cLocalization.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "features/upgrades/cUpgradeManager.h"
#include "floor/requests/cPremiumCustomerManager.h"
#include "floor/tables/cEarningSlotManager.h"
#include "interface/pages/cProgressBar.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/ScreenParts.h"
#include "interface/screens/cTitleScreen.h"

#include <algorithm>

namespace
{
// The blocker pages as the data file names them.
struct sTopBarData
{
    std::vector<std::string> m_CTABlockerPages;

    // The visitor fills the vector under this key, so the string has to match the key in the data
    // file.
    template <class V> void Visit(V& v) { v("m_CTABlockerPages", m_CTABlockerPages); }
};

// A failed load leaves the static pointer null, so the next call tries the file again; only a
// successful read is kept.
std::shared_ptr<const AnimatorController> CTAController()
{
    // Shared by every top bar once read.
    static std::shared_ptr<const AnimatorController> controller;
    if (controller == nullptr)
    {
        controller =
            AnimatorController::Load(Paths::Join(Paths::ReadOnly(), cTopBarScreen::CTA_CONTROLLER_FILE));
    }
    return controller;
}

// Searches in two steps because "Value" is used under both "Coins" and "Gems": the holder settles
// which of the two is meant. A missing holder gives null.
GameObject* FindBelow(const GameObject& root, std::string_view parent, std::string_view child)
{
    GameObject* holder = ScreenParts::FindObject(root, parent);
    return holder != nullptr ? holder->FindChild(child) : nullptr;
}

// Accepts null, so a failed FindBelow can be passed straight in and the caller tests only the
// final result.
Text* TextOf(GameObject* object)
{
    return object != nullptr ? object->GetComponent<Text>() : nullptr;
}

// TryGetPage is asked before IsPageActive, so a page the manager does not have counts as not
// showing, as does a missing manager.
bool IsPageShowing(cPage::ePage page)
{
    cUIManager* ui = Main::UIManager;
    return ui != nullptr && ui->TryGetPage(page) != nullptr && ui->IsPageActive(page);
}
} // namespace

cTopBarScreen::cTopBarScreen() : m_nLikesCTAAnimBoolHash(Animator::StringToHash("active")) {}

// Each part has its own block, so a page lacking one keeps the rest. The pointers stored on the
// screen stay null for absent parts, which is why later code tests them before use.
void cTopBarScreen::AddPageScripts(GameObject& pageObject)
{
    auto* screen = pageObject.AddComponent<cTopBarScreen>();
    using eCurrencies = cCurrencyManager::eCurrencies;
    if (Text* coins = TextOf(FindBelow(pageObject, "Coins", "Value")))
    {
        auto* display = coins->GetGameObject()->AddComponent<cCurrencyCountDisplay>();
        display->m_Currency = eCurrencies::COINS;
        display->m_Text = coins;
        screen->m_CoinsText = coins;
    }
    if (Text* likes = ScreenParts::Find<Text>(pageObject, "LikesValue"))
    {
        auto* display = likes->GetGameObject()->AddComponent<cCurrencyCountDisplay>();
        display->m_Currency = eCurrencies::LIKES;
        display->m_Text = likes;
        screen->m_LikesText = likes;
    }
    if (Text* gems = TextOf(FindBelow(pageObject, "Gems", "Value")))
    {
        // Unlike the coin and like displays, this one is given no label to write; Update carries
        // its text and scale over to m_GemsText.
        screen->m_GemsDisplay = gems->GetGameObject()->AddComponent<cGemsDisplay>();
        screen->m_GemsText = gems;
    }
    if (Text* income = ScreenParts::Find<Text>(pageObject, "IncomeValue"))
    {
        auto* display = income->GetGameObject()->AddComponent<cCurrencyPerSecondDisplay>();
        display->m_Text = income;
        // The label sits on a light pill: its own colour normally, a warm gold while every table
        // holds a cake.
        display->m_StandardColor = income->m_Color;
        display->m_HighlightColour = Color{0.85f, 0.45f, 0.05f, 1.0f};
        screen->m_IncomeText = income;
    }
    if (GameObject* bar = ScreenParts::FindObject(pageObject, "LikesBar"))
    {
        auto* progress = bar->AddComponent<cProgressBar>();
        progress->m_Type = cProgressBar::eType::LIKES;
        progress->m_Slider = bar->GetComponent<Slider>();
    }
    if (GameObject* cta = ScreenParts::FindObject(pageObject, "UpgradeCTA"))
    {
        auto* animator = cta->AddComponent<Animator>();
        animator->m_bKeepStateOnDisable = true; // the bar hiding and showing again keeps the state
        animator->m_UpdateMode = Animator::eUpdateMode::UNSCALED_TIME;
        // With no controller the animator is still added and stored, but empty; OnAwake and
        // SetCTAActive ask HasController before they set the boolean.
        if (auto controller = CTAController())
        {
            // Moves only the local copy of the shared pointer; the one cached in CTAController
            // stays set for the next bar.
            animator->SetController(std::move(controller));
        }
        screen->m_LikesCTAAnimator = animator;
        screen->m_LikesCTATutorialPosition = cta;
    }
}

// An unreadable file gives one problem and an empty list, so no page blocks. An unknown name costs
// only its own entry: of three names with the second unknown, two pages come back in file order
// and one problem is added.
std::vector<cPage::ePage> cTopBarScreen::LoadBlockerPages(std::vector<std::string>& problems)
{
    sTopBarData data;
    if (!Json::LoadDataFile(BLOCKERS_FILE, data))
    {
        problems.push_back(std::string(BLOCKERS_FILE) + ": cannot be loaded");
        return {};
    }
    std::vector<cPage::ePage> pages;
    for (const std::string& name : data.m_CTABlockerPages)
    {
        const std::optional<cPage::ePage> page = cPage::ParsePage(name);
        if (!page)
        {
            problems.push_back(std::string(BLOCKERS_FILE) + ": m_CTABlockerPages: no page \"" + name + "\"");
            continue;
        }
        pages.push_back(*page);
    }
    return pages;
}

// Only appends to problems, and goes on after each failed check so that one run reports them all.
void cTopBarScreen::ValidateData(std::vector<std::string>& problems)
{
    {
        Json::WarningCollector warnings;
        // The returned pages are dropped; only the problems matter here. The collector's lines are
        // read after the load, when its warnings are in.
        LoadBlockerPages(problems);
        for (const std::string& line : warnings.Lines())
        {
            problems.push_back(line);
        }
    }
    const std::string controller = Paths::Join(Paths::ReadOnly(), CTA_CONTROLLER_FILE);
    // Loads the file directly rather than through CTAController, so the check does not depend on a
    // controller cached earlier.
    auto loaded = AnimatorController::Load(controller);
    if (loaded == nullptr)
    {
        problems.push_back(controller + ": the call-to-action's controller cannot be read");
    }
    else if (loaded->FindParameter(AnimatorController::StringToHash("active")) < 0)
    {
        problems.push_back(controller + ": the call-to-action's controller has no parameter \"active\"");
    }
    // The term is looked up in English, whatever language is set, and the copy kept here puts the
    // previous language back afterwards.
    const std::string language = cLocalization::CurrentLanguage();
    cLocalization::SetLanguage("English");
    if (!cLocalization::HasTranslation(cTitleScreen::TERM_UNLOCK_LEVEL))
    {
        problems.push_back("texts/English.json: no text for the term \"" +
                           std::string(cTitleScreen::TERM_UNLOCK_LEVEL) + "\"");
    }
    cLocalization::SetLanguage(language);
}

// ---- lifecycle ----

void cTopBarScreen::Awake()
{
    // The engine's creation of the object (also outside a page: tests, tools). Listening starts
    // here, not when the page is made, so that it always ends in OnDestroy.
    Main::TopBarScreen = this;
    FindParts();
    // A repeated Awake must not add the handlers twice; OnDestroy tests the same flag before
    // removing them.
    if (!m_bSubscribed)
    {
        m_bSubscribed = true;
        // Both icons start hidden: the next Update corrects the premium one, while the plates one
        // waits for OnEarningSlotChanged.
        ScreenParts::SetActive(m_VIPCustomerBonusIcon, false);
        ScreenParts::SetActive(m_PlatesFullBonusIcon, false);
        cEventManager::OnEarningSlotChanged.Add(this, &cTopBarScreen::UpdateFullPlatesIcon);
        cGameManager::OnPageTransitionInStarted.Add(this, &cTopBarScreen::OnPageTransInStarted);
        cGameManager::OnPageTransitionOutFinished.Add(this, &cTopBarScreen::OnPageTransOutFinished);
    }
}

void cTopBarScreen::OnAwake()
{
    Main::TopBarScreen = this;
    // Only the instance pointer is renewed on a repeated call; the setup below runs once.
    if (m_bPageAwake)
    {
        return;
    }
    m_bPageAwake = true;
    FindParts();
    ScreenParts::SetActive(m_VIPCustomerBonusIcon, false);
    ScreenParts::SetActive(m_PlatesFullBonusIcon, false);
    std::vector<std::string> problems;
    m_CTABlockerPages = LoadBlockerPages(problems);
    for (const std::string& problem : problems)
    {
        Log::Warning("cTopBarScreen: {}", problem);
    }
    if (m_LikesCTAAnimator != nullptr && m_LikesCTAAnimator->HasController())
    {
        m_LikesCTAAnimator->SetBool(m_nLikesCTAAnimBoolHash, false);
    }
}

// Fills only pointers that are still null, so Awake and OnAwake can both call it and a part
// assigned beforehand is kept.
void cTopBarScreen::FindParts()
{
    const GameObject& root = *GetGameObject();
    if (m_VIPCustomerBonusIcon == nullptr)
    {
        m_VIPCustomerBonusIcon = ScreenParts::FindObject(root, "VIPBonusIcon");
    }
    if (m_PlatesFullBonusIcon == nullptr)
    {
        m_PlatesFullBonusIcon = ScreenParts::FindObject(root, "PlatesFullBonusIcon");
    }
}

void cTopBarScreen::Update()
{
    UpdateVIPIcon();
    if (m_GemsDisplay != nullptr && m_GemsText != nullptr)
    {
        // Compares first, so the label is set only when the display's text has changed, not every
        // frame.
        if (m_GemsText->GetText() != m_GemsDisplay->m_Text)
        {
            m_GemsText->SetText(m_GemsDisplay->m_Text);
        }
        const float scale = m_GemsDisplay->m_fScale;
        m_GemsText->GetGameObject()->GetTransform().m_LocalScale = {scale, scale, scale};
    }
}

// The instance pointer is cleared only if it still names this bar; a newer bar that has taken the
// place stays registered.
void cTopBarScreen::OnDestroy()
{
    if (m_bSubscribed)
    {
        cEventManager::OnEarningSlotChanged.Remove(this, &cTopBarScreen::UpdateFullPlatesIcon);
        cGameManager::OnPageTransitionInStarted.Remove(this, &cTopBarScreen::OnPageTransInStarted);
        cGameManager::OnPageTransitionOutFinished.Remove(this, &cTopBarScreen::OnPageTransOutFinished);
        m_bSubscribed = false;
    }
    if (Main::TopBarScreen == this)
    {
        Main::TopBarScreen = nullptr;
    }
}

// ---- the call-to-action ----

void cTopBarScreen::SetCTAActive(bool active)
{
    // The answer is remembered even while blocked, so that it can be replayed later. With active
    // true and m_bBlocked true, shown is false; once the block ends, a call with m_bLikesOk gives
    // shown true and raises the event.
    m_bLikesOk = active;
    const bool shown = active && !m_bBlocked;
    if (shown == m_bActive)
    {
        return;
    }
    // Stored before the event is raised, so a listener reads the new state and a nested call with
    // the same answer returns early.
    m_bActive = shown;
    if (m_LikesCTAAnimator != nullptr && m_LikesCTAAnimator->HasController())
    {
        m_LikesCTAAnimator->SetBool(m_nLikesCTAAnimBoolHash, shown);
    }
    if (shown)
    {
        cEventManager::OnUpgradeCTAActivate.Raise();
    }
}

bool cTopBarScreen::IsBlocker(cPage::ePage page) const
{
    return std::find(m_CTABlockerPages.begin(), m_CTABlockerPages.end(), page) != m_CTABlockerPages.end();
}

void cTopBarScreen::OnPageTransInStarted(cPage::ePage page)
{
    // A page that is no blocker leaves m_bBlocked as it was, so one opening over a blocker does
    // not lift the block.
    if (IsBlocker(page))
    {
        m_bBlocked = true;
    }
    SetCTAActive(m_bLikesOk);
}

void cTopBarScreen::OnPageTransOutFinished(cPage::ePage page)
{
    // The block is worked out afresh instead of counted. With blockers A and B open, A finishing
    // finds B still showing and stays blocked; B finishing finds none. The finished page is
    // skipped, whatever its active state says.
    m_bBlocked = false;
    for (cPage::ePage blocker : m_CTABlockerPages)
    {
        if (blocker != page && IsPageShowing(blocker))
        {
            m_bBlocked = true;
            break;
        }
    }
    // Runs after m_bBlocked is settled, so an answer given through SetCTAActive meets the new
    // state. The call below then applies the latest m_bLikesOk, also without an upgrade manager.
    if (Main::UpgradeManager != nullptr)
    {
        Main::UpgradeManager->CheckUpgradeReached();
    }
    SetCTAActive(m_bLikesOk);
}

// ---- icons ----

void cTopBarScreen::UpdateVIPIcon()
{
    // A missing manager counts as not fulfilled. This runs every frame, so SetActive is called
    // only when the icon's own state differs.
    const bool fulfilled =
        Main::PremiumCustomerManager != nullptr && Main::PremiumCustomerManager->IsCustomerFulfilled();
    if (m_VIPCustomerBonusIcon != nullptr && m_VIPCustomerBonusIcon->ActiveSelf() != fulfilled)
    {
        m_VIPCustomerBonusIcon->SetActive(fulfilled);
    }
}

void cTopBarScreen::UpdateFullPlatesIcon()
{
    // A missing manager hides the icon.
    const bool full = Main::EarningSlotManager != nullptr && Main::EarningSlotManager->AreAllSlotsOccupied();
    ScreenParts::SetActive(m_PlatesFullBonusIcon, full);
}
