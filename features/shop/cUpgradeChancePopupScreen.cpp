/*
 * Runs one offer from the moment the popup is switched on until a cake is handed out. SetOffer
 * only stores numbers; OnEnable turns them into images, texts and buttons, so the offer has to be
 * in place before the page is enabled. OnPurchasePressed draws the gems and calls GiveReward
 * itself, while WatchVideoAdPressed only asks for a video and gives nothing. GiveReward takes a
 * non-negative m_CurrentTier as the sign of an open offer and clears it, so a second call ends
 * early.
 */
#include "features/shop/cUpgradeChancePopupScreen.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/cGameplayConfiguration.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "core/utils/cLocalization.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "features/shop/RewardedVideos.h"
#include "floor/board/cMergeItemsManager.h"
#include "interface/audio/cAudioManager.h"
#include "interface/pages/cPopupManager.h"
#include "interface/screens/ScreenParts.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"
#include "services/analytics/cAnalyticsManager.h"

#include <string>

namespace
{
using eAdType = cVideoAdsManager::eAdType;

// The image keeps whatever it showed before when there is no manager or no data for the tier.
void ShowTier(Image* image, std::int32_t tier)
{
    const cMergeItemData* data =
        Main::MergeItemsManager != nullptr ? Main::MergeItemsManager->GetMergeItemData(tier) : nullptr;
    if (data != nullptr)
    {
        ScreenParts::ShowSprite(image, data->m_Image.ToSprite(data->m_Title));
    }
}
} // namespace

void cUpgradeChancePopupScreen::SetOffer(std::int32_t boughtTier, std::int32_t potentialTier,
                                         std::int32_t gemCost)
{
    // Nothing on screen changes until OnEnable reads these, and m_iGemCost, the price actually
    // charged, keeps its old value until then.
    m_CurrentTier = boughtTier;
    m_PotentialTier = potentialTier;
    m_OfferGemCost = gemCost;
}

void cUpgradeChancePopupScreen::SetVideoButtonActive(bool active)
{
    // Remembered so that Update asks about videos only while the disabled button is the one on
    // show.
    m_bCanShowVideo = active;
    ScreenParts::SetActive(m_VideoButton, active);
    ScreenParts::SetActive(m_VideoButtonDisabled, !active);
}

void cUpgradeChancePopupScreen::GiveReward(bool potential)
{
    Log::Info("cUpgradeChancePopupScreen.GiveReward {}", potential);
    // Tiers count from 0, which leaves -1 free to mean that no offer is open.
    if (m_CurrentTier < 0)
    {
        // No offer is held (the popup was not opened by the shop): nothing to give.
        if (Main::PopupManager != nullptr)
        {
            Main::PopupManager->HidePopup(cPopupManager::ePopup::UPGRADE_CHANCE, true);
        }
        return;
    }
    // The offered tier needs both the flag and a valid m_PotentialTier. With 3 bought and 5
    // offered, true gives 5 and false gives 3; with -1 offered, both give 3, so the player still
    // gets what was paid for.
    const std::int32_t given = potential && m_PotentialTier >= 0 ? m_PotentialTier : m_CurrentTier;
    // Copied before the next line clears it, because the analytics event at the end still reports
    // the tier paid for.
    const std::int32_t bought = m_CurrentTier;
    m_CurrentTier = -1; // one cake per offer, however often the buttons are pressed
    const cMergeItemData* data = nullptr;
    if (Main::MergeItemsManager != nullptr)
    {
        // The result stays null without a manager, and the success screen below is then skipped.
        data = Main::MergeItemsManager->GiveItem(given, cMergeItemBox::eBoxType::SHOP_BOUGHT);
    }
    cSaveDataPlayer* record = Main::SaveDataPlayer();
    if (record != nullptr)
    {
        // Counts the tier handed out, not the one paid for: an upgrade from 3 to 5 raises the
        // counter of 5.
        record->IncrementItemBuyCounter(given);
    }
    if (Main::PopupManager != nullptr)
    {
        Main::PopupManager->HidePopup(cPopupManager::ePopup::UPGRADE_CHANCE, true);
    }
    if (record != nullptr && Main::GameManager != nullptr)
    {
        const cGameplayConfiguration& config = Main::GameManager->m_Configuration;
        // Runs for a declined offer too, so either answer sets the next target from the configured
        // bounds.
        record->SetUpgradeChancePurchaseTarget(config.m_iUpgradeChancePurchasesMin,
                                               config.m_iUpgradeChancePurchasesMax);
    }
    if (potential)
    {
        if (cSaveDataStats* stats = Main::SaveDataStats())
        {
            stats->IncreaseStat(cSaveDataStats::eStats::UPGRADE_CHANCES_TAKEN, 1, true);
        }
        if (Main::PurchaseSuccessfulScreen != nullptr && data != nullptr)
        {
            Main::PurchaseSuccessfulScreen->Show(*data);
        }
    }
    if (Main::AudioManager != nullptr)
    {
        Main::AudioManager->TryPlaySound(cAudioManager::eSound::UPGRADE_COMPLETE);
    }
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        // Tiers are reported one higher than they are stored: giving 5 for a bought 3 sends "6"
        // and 4.
        analytics->CustomResourceEvent(cAnalyticsManager::eFlowType::SINK,
                                       cAnalyticsManager::eCustomResourceItemType::CAKE_UPGRADE,
                                       std::to_string(given + 1), m_bWatchedAd ? 1 : m_iGemCost,
                                       m_bWatchedAd ? cAnalyticsManager::eCustomResourceCurrency::ADS
                                                    : cAnalyticsManager::eCustomResourceCurrency::GEMS,
                                       bought + 1);
    }
}

void cUpgradeChancePopupScreen::WatchVideoAdPressed()
{
    Log::Info("cUpgradeChancePopupScreen.WatchVideoAdPressed");
    if (Main::VideoAdsManager != nullptr)
    {
        Main::VideoAdsManager->AttemptToWatchVideo(eAdType::PURCHASE_UPGRADE, cGameManager::eState::NONE,
                                                   cPage::ePage::NOT_SET);
    }
    // Switched off at once, whether or not a video starts, which stops repeated presses; Update
    // switches it back on when a video can be shown.
    SetVideoButtonActive(false);
}

void cUpgradeChancePopupScreen::OnPurchasePressed()
{
    Log::Info("cUpgradeChancePopupScreen.OnPurchasePressed");
    // The tests run left to right, so Draw is reached only with a positive price. A failed draw
    // leaves the offer open, and the other answers still work.
    if (m_iGemCost <= 0 || Main::Gems == nullptr || !Main::Gems->Draw(m_iGemCost, GEM_REASON, true))
    {
        return;
    }
    // Has to come before GiveReward, which reads the flag to choose between gems and ads in its
    // event.
    m_bWatchedAd = false;
    GiveReward(true);
}

// Looks up only the pointers that are still null, so parts set beforehand are kept and a second
// call costs little.
void cUpgradeChancePopupScreen::FindParts()
{
    const GameObject& root = *GetGameObject();
    ScreenParts::FindIfMissing(m_DescriptionText, root, "Message");
    ScreenParts::FindIfMissing(m_GemCost, root, "GemCost");
    ScreenParts::FindIfMissing(m_UpgradeCake, root, "UpgradeCake");
    ScreenParts::FindIfMissing(m_PotentialCake, root, "PotentialCake");
    if (m_VideoButton == nullptr)
    {
        m_VideoButton = root.FindChild("WatchButton");
    }
    if (m_VideoButtonDisabled == nullptr)
    {
        m_VideoButtonDisabled = root.FindChild("DisabledWatchButton");
    }
    if (m_PurchaseButton == nullptr)
    {
        m_PurchaseButton = root.FindChild("GemsButton");
    }
}

void cUpgradeChancePopupScreen::OnAwake()
{
    Main::UpgradeChanceScreen = this;
    FindParts();
}

// Repeats OnAwake without harm: the same pointer is stored again and FindParts skips what it has
// already found.
void cUpgradeChancePopupScreen::Awake()
{
    Main::UpgradeChanceScreen = this;
    FindParts();
}

void cUpgradeChancePopupScreen::OnEnable()
{
    ShowTier(m_UpgradeCake, m_CurrentTier);
    ShowTier(m_PotentialCake, m_PotentialTier);
    // The question shows tiers counted from 1, so a stored tier of 5 fills "{tier}" with "6".
    ScreenParts::SetText(m_DescriptionText,
                         ScreenParts::ReplaceAll(std::string(cLocalization::GetTranslation(TERM_QUESTION)),
                                                 "{tier}", std::to_string(m_PotentialTier + 1)));
    SetVideoButtonActive(CanShowRewardedVideo(eAdType::PURCHASE_UPGRADE));
    // Copied so that the label, the button and the later Draw use one figure, even if SetOffer is
    // called again while the popup is open.
    m_iGemCost = m_OfferGemCost;
    ScreenParts::SetText(m_GemCost, std::to_string(m_iGemCost));
    // Hidden for a price of 0 or less, the same limit that OnPurchasePressed tests before it
    // charges.
    ScreenParts::SetActive(m_PurchaseButton, m_iGemCost > 0);
    m_bWatchedAd = true;
}

void cUpgradeChancePopupScreen::Update()
{
    // This only switches the button on; a video that stops being available later does not switch
    // it off here.
    if (!m_bCanShowVideo && CanShowRewardedVideo(eAdType::PURCHASE_UPGRADE))
    {
        SetVideoButtonActive(true);
    }
}

void cUpgradeChancePopupScreen::OnDestroy()
{
    // The test keeps a page that is destroyed late from clearing the pointer of a newer page that
    // has already registered itself.
    if (Main::UpgradeChanceScreen == this)
    {
        Main::UpgradeChanceScreen = nullptr;
    }
}
