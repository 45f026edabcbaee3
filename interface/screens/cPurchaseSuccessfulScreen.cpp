/*
 * Turns each kind of reward into one popup look and completes a decor upgrade when that popup
 * closes. Each show operation resets the layout, switches on the parts its reward needs, writes
 * the description and then calls RequestPopup. Page events drive the rest: the end of the
 * in-transition plays the sting, and the end of the out-transition closes the showing and unlocks
 * the upgrade held in m_Upgrade. The m_Showing member keeps both from treating an interruption by
 * a priority popup as a new showing or a close.
 */
#include "interface/screens/cPurchaseSuccessfulScreen.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/utils/cLocalization.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "features/boosts/cBoostData.h"
#include "features/shop/cGemStoreScreen.h"
#include "features/spinner/cSpinnerPrize.h"
#include "features/tutorial/cFTUEManager.h"
#include "features/upgrades/cUpgradeLevelData.h"
#include "features/upgrades/cUpgradeManager.h"
#include "floor/board/cMergeItemData.h"
#include "interface/audio/cAudioManager.h"
#include "interface/pages/cPopupManager.h"
#include "interface/screens/ScreenParts.h"
#include "services/analytics/cAnalyticsManager.h"

namespace
{
using ePopup = cPopupManager::ePopup;

// The coin amount on the popup uses the amounts' short display form.
constexpr bool SHORT_FORM = true;

// Builds an icon in code from a shape, a colour and a label, with outline and label in opaque
// white. The two gem rewards use it because their show operations receive only an amount, not a
// sprite.
Sprite MakeSprite(const char* name, Sprite::eShape shape, Color color, const char* label)
{
    Sprite sprite;
    sprite.m_sName = name;
    sprite.m_Shape = shape;
    sprite.m_Color = color;
    sprite.m_OutlineColor = {1.0f, 1.0f, 1.0f, 1.0f};
    sprite.m_sLabel = label;
    sprite.m_LabelColor = {1.0f, 1.0f, 1.0f, 1.0f};
    return sprite;
}
} // namespace

cPurchaseSuccessfulScreen::cPurchaseSuccessfulScreen()
    : m_GemsIcon(MakeSprite("Gems", Sprite::eShape::CIRCLE, {0.16f, 0.71f, 0.69f, 1.0f}, "")),
      m_VIPGemsIcon(MakeSprite("VIPGems", Sprite::eShape::CIRCLE, {0.95f, 0.72f, 0.15f, 1.0f}, "VIP")),
      m_Showing(ePopup::PURCHASE_SUCCESSFUL)
{
}

void cPurchaseSuccessfulScreen::Awake()
{
    // Also registers when the script is made outside a page (tests, tools).
    Main::PurchaseSuccessfulScreen = this;
}

void cPurchaseSuccessfulScreen::OnAwake()
{
    Main::PurchaseSuccessfulScreen = this;
    // The parts have to be found before ApplyNeutralLayout below can switch them.
    FindParts();
    if (!m_bSubscribed)
    {
        cGameManager::OnPageTransitionInFinished.Add(this, &cPurchaseSuccessfulScreen::OnTransitionIn);
        cGameManager::OnPageTransitionOutFinished.Add(this, &cPurchaseSuccessfulScreen::OnTransitionOut);
        m_bSubscribed = true;
    }
    ApplyNeutralLayout();
    ConnectGemStore();
}

void cPurchaseSuccessfulScreen::ConnectGemStore()
{
    // The gem store's one-time social reward is announced here (its page is made before this one).
    cGemStoreScreen* store = Main::GemStoreScreen;
    // A handler already set on the store is kept, so running this again does not replace it.
    if (store == nullptr || store->m_OnFacebookRewardPaid)
    {
        return;
    }
    // Captures nothing and looks the popup up through Main when it is called, so it can outlive
    // this screen. The analytics event is sent even when there is no popup to show the gems.
    store->m_OnFacebookRewardPaid = [](std::int32_t gems)
    {
        if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
        {
            analytics->CustomResourceEvent(cAnalyticsManager::eFlowType::SOURCE,
                                           cAnalyticsManager::eCustomResourceItemType::SOCIAL_MEDIA,
                                           "FacebookLike", gems,
                                           cAnalyticsManager::eCustomResourceCurrency::GEMS);
        }
        if (Main::PurchaseSuccessfulScreen != nullptr)
        {
            Main::PurchaseSuccessfulScreen->ShowGems(gems);
        }
    };
}

void cPurchaseSuccessfulScreen::OnDestroy()
{
    cGameManager::OnPageTransitionInFinished.Remove(this, &cPurchaseSuccessfulScreen::OnTransitionIn);
    cGameManager::OnPageTransitionOutFinished.Remove(this, &cPurchaseSuccessfulScreen::OnTransitionOut);
    // Only clears the shared pointer when it still names this object, so a screen registered later
    // stays registered.
    if (Main::PurchaseSuccessfulScreen == this)
    {
        Main::PurchaseSuccessfulScreen = nullptr;
    }
}

void cPurchaseSuccessfulScreen::FindParts()
{
    const GameObject& root = *GetGameObject();
    using ScreenParts::FindIfMissing;
    FindIfMissing(m_Icon, root, "Icon");
    FindIfMissing(m_Description, root, "Description");
    FindIfMissing(m_UpgradeName, root, "UpgradeName");
    FindIfMissing(m_UpgradeIcon, root, "UpgradeIcon");
    FindIfMissing(m_UpgradeBGIcon, root, "UpgradeBGIcon");
    FindIfMissing(m_GenericHolder, root, "GenericHolder");
    FindIfMissing(m_MysteryBoxHolder, root, "MysteryBoxHolder");
    FindIfMissing(m_PadlockAnimator, root, "Padlock");
    FindIfMissing(m_GemTextSprite, root, "GemTextSprite");
    FindIfMissing(m_CoinsImage, root, "CoinsImage");
}

// The icon and the generic holder are switched back on here because the upgrade and coin shows
// hide the icon and the mystery-box show hides the holder. Show operations call this first and
// then make their own changes; the other way round, it would undo them.
void cPurchaseSuccessfulScreen::ApplyNeutralLayout()
{
    ScreenParts::SetActive(m_Icon, true);
    ScreenParts::SetText(m_UpgradeName, "");
    ScreenParts::SetActive(m_GenericHolder, true);
    ScreenParts::SetActive(m_MysteryBoxHolder, false);
    ScreenParts::SetActive(m_GemTextSprite, false);
    ScreenParts::SetActive(m_PadlockAnimator, false);
    ScreenParts::SetActive(m_CoinsImage, false);
}

void cPurchaseSuccessfulScreen::OnEnable()
{
    // False when the page returns from behind a priority popup; the flag then stays set and the
    // sting is not heard twice.
    if (m_Showing.BeginShow())
    {
        m_bStingPlayed = false;
    }
}

void cPurchaseSuccessfulScreen::OnDisable()
{
    // Hidden behind a priority popup, the reward keeps its look for when it comes back.
    if (m_Showing.IsClosing())
    {
        ApplyNeutralLayout();
    }
}

void cPurchaseSuccessfulScreen::ShowIcon(const Sprite& sprite)
{
    ScreenParts::SetActive(m_Icon, true);
    ScreenParts::ShowSprite(m_Icon, sprite);
}

bool cPurchaseSuccessfulScreen::RequestPopup()
{
    cPopupManager* popups = Main::PopupManager;
    // The two flags ask for queue and priority. Without a popup manager the answer is false,
    // although the caller has already changed the layout.
    return popups != nullptr && popups->TryShowPopup(ePopup::PURCHASE_SUCCESSFUL, true, true);
}

void cPurchaseSuccessfulScreen::Show(cUpgradeLevelData& upgrade)
{
    // Kept as a plain pointer until the page has closed, so the upgrade data must live at least
    // that long. It is stored before the popup is requested, so it is in place whenever the close
    // arrives.
    m_Upgrade = &upgrade;

    ApplyNeutralLayout();
    // The neutral layout has just switched the generic icon on; an upgrade uses its own two images
    // and the padlock instead.
    ScreenParts::SetActive(m_Icon, false);
    ScreenParts::ShowSprite(m_UpgradeIcon, upgrade.m_Icon);
    ScreenParts::ShowSprite(m_UpgradeBGIcon, upgrade.m_Icon);
    ScreenParts::SetActive(m_PadlockAnimator, true);
    // The effect is a fraction and the text wants a percentage: 0.25 goes into the term as 25.
    if (!upgrade.m_Description.empty() && cLocalization::HasTranslation(upgrade.m_Description))
    {
        ScreenParts::SetText(m_Description,
                             ScreenParts::FormatTerm(upgrade.m_Description,
                                                     ScreenParts::NumberText(upgrade.m_Effect * 100.0)));
    }
    ScreenParts::SetText(m_UpgradeName, upgrade.GetLocalizedName());

    // The upgrade's own timer popup gives way to its reward.
    if (cPopupManager* popups = Main::PopupManager;
        popups != nullptr && popups->IsPopupShown(ePopup::UPGRADE_UNLOCKED))
    {
        popups->HidePopup(ePopup::UPGRADE_UNLOCKED, true);
    }

    if (RequestPopup())
    {
        const cFTUEManager* tutorial = Main::FTUEManager;
        // The state change is held back while a tutorial other than UPGRADES runs. With no
        // tutorial manager, or no active tutorial, it goes ahead.
        const bool tutorialAllows = tutorial == nullptr || !tutorial->IsAnyTutorialActive() ||
                                    tutorial->IsTutorialActive(cFTUEManager::eType::UPGRADES);
        if (tutorialAllows && Main::GameManager != nullptr)
        {
            // Back to the shop floor, where the upgrade's change is seen.
            Main::GameManager->StartState(cGameManager::eState::TITLE_SCREEN, false);
        }
    }
}

void cPurchaseSuccessfulScreen::Show(const cSpinnerPrize& prize)
{
    ApplyNeutralLayout();
    ShowIcon(prize.m_Sprite);
    ScreenParts::SetText(m_Description, prize.GetDescriptionString());
    RequestPopup();
}

void cPurchaseSuccessfulScreen::Show(const cMergeItemData& tier)
{
    ApplyNeutralLayout();
    ShowIcon(tier.m_Image.ToSprite(tier.m_Title));
    ScreenParts::SetText(m_Description, tier.GetTitle());
    RequestPopup();
}

void cPurchaseSuccessfulScreen::Show(const cBoostData& boost)
{
    ApplyNeutralLayout();
    ShowIcon(boost.m_Image);
    ScreenParts::SetText(m_Description, boost.GetTitle());
    RequestPopup();
}

void cPurchaseSuccessfulScreen::ShowGems(int amount)
{
    ApplyNeutralLayout();
    ShowIcon(m_GemsIcon);
    ScreenParts::SetActive(m_GemTextSprite, true);
    ScreenParts::SetText(m_Description, ScreenParts::FormatTerm(TERM_PLUS_VALUE, std::to_string(amount)));
    RequestPopup();
}

void cPurchaseSuccessfulScreen::ShowVIPGems(int amount)
{
    ApplyNeutralLayout();
    ShowIcon(m_VIPGemsIcon);
    ScreenParts::SetText(m_Description, ScreenParts::FormatTerm(TERM_VIP_DAILY_GEMS, std::to_string(amount)));
    RequestPopup();
}

void cPurchaseSuccessfulScreen::ShowCoins(const cCurrencyTier& amount)
{
    ApplyNeutralLayout();
    // The coin art takes the place of the generic icon, so only one of them is on.
    ScreenParts::SetActive(m_Icon, false);
    ScreenParts::SetActive(m_CoinsImage, true);
    ScreenParts::SetText(m_Description, "+" + amount.GenerateText(SHORT_FORM));
    RequestPopup();
}

void cPurchaseSuccessfulScreen::ShowMysteryBoxes(int amount)
{
    ApplyNeutralLayout();
    // Swaps the whole generic holder for the mystery-box one. The translated text is copied into a
    // string of its own before "{value}" is filled in; an amount of 3 puts "3" there.
    ScreenParts::SetActive(m_GenericHolder, false);
    ScreenParts::SetActive(m_MysteryBoxHolder, true);
    ScreenParts::SetText(
        m_Description, ScreenParts::ReplaceAll(std::string(cLocalization::GetTranslation(TERM_MYSTERY_BOXES)),
                                               "{value}", std::to_string(amount)));
    RequestPopup();
}

void cPurchaseSuccessfulScreen::OnTransitionIn(cPage::ePage page)
{
    if (page == cPage::ePage::PURCHASE_SUCCESSFUL_POPUP_SCREEN)
    {
        PlaySound();
    }
}

void cPurchaseSuccessfulScreen::PlaySound()
{
    if (m_bStingPlayed)
    {
        return; // once per showing, however often it is asked for
    }
    // Set before the audio manager is checked, so a showing without one still counts as played.
    m_bStingPlayed = true;
    if (Main::AudioManager != nullptr)
    {
        Main::AudioManager->TryPlaySound(cAudioManager::eSound::REWARD_POPUP_STING);
    }
}

void cPurchaseSuccessfulScreen::OnTransitionOut(cPage::ePage page)
{
    // The stack is checked again at this point because a popup that was waiting when its page
    // began to leave may have been dropped since; that then counts as the close.
    if (page != cPage::ePage::PURCHASE_SUCCESSFUL_POPUP_SCREEN || !m_Showing.IsClosing())
    {
        return;
    }
    // Ended before the upgrade work, so a reward shown by one of the handlers below can begin a
    // showing of its own.
    m_Showing.EndShow();
    // Null for rewards other than upgrades, which have nothing to complete on close.
    if (m_Upgrade == nullptr)
    {
        return;
    }
    cUpgradeLevelData* upgrade = m_Upgrade;
    m_Upgrade = nullptr; // forgotten first: the handlers below may show the next reward
    // The state changes first, so the unlock effect and the event's listeners find the upgrade
    // already unlocked.
    upgrade->SetState(cUpgradeManager::eState::UNLOCKED);
    if (Main::UpgradeManager != nullptr)
    {
        Main::UpgradeManager->PlayUnlock(upgrade->m_Type);
    }
    cEventManager::OnUpgradeUnlocked.Raise();
}
