/*
 * Fills the new-cake popup for the player's highest tier and pays that tier's unlocking reward.
 * OnEnable asks m_Showing whether the showing is new and then calls ShowTier, which reads the tier
 * from the board, writes the cakes, earnings and speed, pays, and sets up the share offer,
 * achievements and analytics. OnDisable ends the showing only on a real close, so coming back from
 * behind a priority popup does not pay again. Update brings back the tap-to-continue hint that a
 * tutorial held back, and OnRewardGiven takes the share offer down.
 */
#include "interface/screens/cNewTierScreen.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataComponent_Achievements.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/utils/NumberFormat.h"
#include "core/utils/cLocalization.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "features/chef/cChefManager.h"
#include "features/shop/cStoreScreen.h"
#include "features/tutorial/cFTUEManager.h"
#include "floor/board/cMergeItemData.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/pickups/cPickupManager.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/ScreenParts.h"
#include "services/analytics/cAnalyticsManager.h"

namespace
{
using eAchievements = cSaveDataComponent_Achievements::cAchievements::eAchievements;

// Earnings use the amounts' short display form, rewards the long one.
constexpr bool SHORT_FORM = true;
constexpr bool LONG_FORM = false;

// Tiers are 0-based here: index 11 is tier 12 and index 39 is tier 40.
constexpr int TIER_12 = 11;
constexpr int TIER_40 = 39;
constexpr float SPRINKLES_DELAY = 0.75f;

// A null tier hides the image and leaves its sprite alone, as happens to the next cake at the top
// of the table.
void ShowCake(Image* image, const cMergeItemData* tier)
{
    ScreenParts::SetActive(image, tier != nullptr);
    if (tier != nullptr)
    {
        ScreenParts::ShowSprite(image, tier->m_Image.ToSprite(tier->m_Title));
    }
}

// Uses only the two comparisons: an amount neither below nor above a default one counts as zero.
bool IsZero(const cCurrencyTier& amount)
{
    const cCurrencyTier zero;
    return !(amount < zero) && !(amount > zero);
}

// Gathers all texts below the page, then drops those whose object has another name. Several may
// remain, so the same value can be written in more than one place.
std::vector<Text*> TextsNamed(const GameObject& root, std::string_view name)
{
    std::vector<Text*> texts;
    root.GetComponentsInChildren<Text>(texts, true);
    std::erase_if(texts, [name](const Text* text) { return text->GetGameObject()->Name() != name; });
    return texts;
}

// A missing UI manager or chef page counts as not active, so Update does not wait for a page that
// cannot close.
bool IsChefPageActive()
{
    const cPage* chef =
        Main::UIManager != nullptr ? Main::UIManager->TryGetPage(cPage::ePage::CHEF_SCREEN) : nullptr;
    return chef != nullptr && chef->IsPageActive();
}
} // namespace

void cNewTierScreen::Awake()
{
    // Also registers when the script is made outside a page (tests, tools).
    Main::NewTierScreen = this;
}

void cNewTierScreen::OnAwake()
{
    Main::NewTierScreen = this;
    FindParts();
    // One subscription per instance, even if OnAwake runs again.
    if (!m_bSubscribed)
    {
        cRewardManager::OnRewardGiven.Add(this, &cNewTierScreen::OnRewardGiven);
        m_bSubscribed = true;
    }
}

void cNewTierScreen::OnDestroy()
{
    cRewardManager::OnRewardGiven.Remove(this, &cNewTierScreen::OnRewardGiven);
    // Leaves the pointer alone when a newer instance has taken it over.
    if (Main::NewTierScreen == this)
    {
        Main::NewTierScreen = nullptr;
    }
}

void cNewTierScreen::FindParts()
{
    const GameObject& root = *GetGameObject();
    using ScreenParts::FindIfMissing;
    FindIfMissing(m_RewardText, root, "RewardText");
    FindIfMissing(m_CakeNameText, root, "CakeNameText");
    FindIfMissing(m_NewCake, root, "NewCake");
    FindIfMissing(m_OldCakeLeft, root, "OldCakeLeft");
    FindIfMissing(m_OldCakeRight, root, "OldCakeRight");
    FindIfMissing(m_NextCake, root, "NextCake");
    FindIfMissing(m_StoreCakeUnlockedHolder, root, "StoreCakeUnlockedHolder");
    FindIfMissing(m_BonusCoinsHolder, root, "BonusCoinsHolder");
    FindIfMissing(m_ShareHolder, root, "ShareHolder");
    FindIfMissing(m_TapToContinueHolder, root, "TapToContinueHolder");
    FindIfMissing(m_SpeedSlider, root, "SpeedSlider");
    FindIfMissing(m_EarningsSlider, root, "EarningsSlider");
    // Only an empty list is filled, so texts set beforehand are kept.
    if (m_SpeedText.empty())
    {
        m_SpeedText = TextsNamed(root, "SpeedText");
    }
    if (m_EarningsPerSecondsText.empty())
    {
        m_EarningsPerSecondsText = TextsNamed(root, "EarningsText");
    }
}

void cNewTierScreen::OnEnable()
{
    // Back from behind a priority popup: the popup is still filled and its reward already paid.
    if (!m_Showing.BeginShow())
    {
        return;
    }
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    if (player == nullptr)
    {
        Log::Info("New tier popup shown before the player record exists: nothing to show");
        return;
    }
    ShowTier(player->GetHighestMergeItemLevel());
}

void cNewTierScreen::OnDisable()
{
    // When a priority popup hides the page this is not a close, and the showing stays open; the
    // next OnEnable then returns at BeginShow instead of filling and paying again.
    if (m_Showing.IsClosing())
    {
        m_Showing.EndShow();
    }
}

// The tier h is 0-based. An unknown tier returns before anything is shown or paid. Each completed
// call pays the reward, so the call belongs behind the BeginShow check in OnEnable.
void cNewTierScreen::ShowTier(int h)
{
    const cMergeItemsManager* board = Main::MergeItemsManager;
    const cMergeItemData* tier = board != nullptr ? board->GetMergeItemData(h) : nullptr;
    if (tier == nullptr)
    {
        Log::Warning("New tier popup: tier {} is not in the tier table", h);
        return;
    }

    // 1-2: the cake, the two that made it, and the next one (none at the top).
    const cMergeItemData* previous = board->GetMergeItemData(h - 1);
    ShowCake(m_NewCake, tier);
    ShowCake(m_OldCakeLeft, previous);
    ShowCake(m_OldCakeRight, previous);
    ScreenParts::SetText(m_CakeNameText, tier->GetTitle());
    ShowCake(m_NextCake, h < board->GetMaxLevel() ? board->GetMergeItemData(h + 1) : nullptr);

    // 3: the shop's new-cake badge, when the shop sells a cake beyond the first.
    ScreenParts::SetActive(m_StoreCakeUnlockedHolder, false);
    ScreenParts::SetActive(m_BonusCoinsHolder, false);
    if (Main::StoreScreen != nullptr && Main::StoreScreen->GetHighestAvailableCake() > 0)
    {
        if (cSaveDataPlayer* player = Main::SaveDataPlayer())
        {
            player->SetNewCakeCTA(true);
        }
    }

    // 4: earnings.
    const std::string earnings = tier->m_EarnPerSecond.GenerateText(SHORT_FORM);
    for (Text* text : m_EarningsPerSecondsText)
    {
        ScreenParts::SetText(text, earnings);
    }
    if (m_EarningsSlider != nullptr)
    {
        m_EarningsSlider->SetWholeNumbers(true);
        m_EarningsSlider->SetMinValue(0.0f);
        m_EarningsSlider->SetMaxValue(static_cast<float>(board->GetMergeItemDataCount()));
        // One more than the 0-based tier, to match a maximum that is a count: with 40 tiers, index
        // 11 fills 12 of 40 and the last index fills the bar.
        m_EarningsSlider->SetValueWithoutNotify(static_cast<float>(h + 1));
    }

    // 5: speed (faster cakes fill more).
    const float timeToEarn = tier->GetTimeToEarn();
    char buffer[NumberFormat::BUFFER_SIZE];
    // The string takes exactly the number of characters that RoundTrip returns, so it does not
    // depend on a terminator in the buffer.
    const std::string seconds(buffer, static_cast<std::size_t>(NumberFormat::RoundTrip(
                                          buffer, timeToEarn, NumberFormat::DecimalSeparator())));
    const std::string speed = seconds + " " + std::string(cLocalization::GetTranslation(TERM_SECOND));
    for (Text* text : m_SpeedText)
    {
        ScreenParts::SetText(text, speed);
    }
    if (m_SpeedSlider != nullptr)
    {
        const float shortest = board->m_nMinTimeToEarn();
        const float longest = board->m_nMaxTimeToEarn();
        m_SpeedSlider->SetWholeNumbers(false);
        m_SpeedSlider->SetMinValue(-0.1f * shortest);
        m_SpeedSlider->SetMaxValue(longest);
        // Mirrors the time so that a shorter one fills more. With times from 2 to 10 seconds, the
        // fastest cake gives 10 + 2 - 2 = 10, a full bar, and the slowest gives 2. The minimum of
        // -0.2 lies below that, so even the slowest cake shows some fill.
        m_SpeedSlider->SetValueWithoutNotify(longest + shortest - timeToEarn);
    }

    // 6: the unlocking reward, shown and paid.
    ScreenParts::SetText(m_RewardText, "+" + tier->m_UnlockingReward.GenerateText(LONG_FORM));
    // Paid as the popup opens, not when it closes, so the player has the reward however the popup
    // is left.
    tier->GiveUnlockReward();

    // 7-8.
    if (Main::PickupManager != nullptr)
    {
        Main::PickupManager->ShowSprinkles(SPRINKLES_DELAY);
    }
    // Compares the 1-based tier: with a minimum of 5, h = 4 is the first to pass. The callback is
    // optional and is tested before the call.
    if (h + 1 >= m_NotificationVariables.m_nRateMeMinimumCakeTier && m_PassRateMeConditions)
    {
        m_PassRateMeConditions();
    }

    // 9: the share offer, armed once per tier.
    m_bHasShareReward = !IsZero(tier->m_UnlockingShareReward);
    // Showing the same tier again leaves m_bReceivedShareReward as it is; once set, it keeps the
    // offer hidden until a different tier with a share reward comes up.
    if (h != m_nLastShareLevel && m_bHasShareReward)
    {
        m_bReceivedShareReward = false;
        m_nLastShareLevel = h;
    }
    const bool offerShare = m_bHasShareReward && !m_bReceivedShareReward;
    ScreenParts::SetActive(m_ShareHolder, offerShare);
    if (offerShare && Main::ChefManager != nullptr)
    {
        using C = cChefManager;
        Main::ChefManager->ShowMessage(tier->m_UnlockingShareReward.GenerateText(LONG_FORM), false, false,
                                       false, C::eGradientColour::STANDARD, C::eMessageType::SHARE_TEXT,
                                       C::eMessageSize::SMALL, C::eChefAnims::POINT);
    }

    // 10-11.
    if (cSaveDataComponent_Achievements* achievements = Main::SaveDataComponentAchievements)
    {
        // Only these two exact tiers set progress; the submit below runs for every tier.
        if (h == TIER_12)
        {
            achievements->SetAchievementProgress(eAchievements::UNLOCK_TIER_12, 1.0f, false);
        }
        else if (h == TIER_40)
        {
            achievements->SetAchievementProgress(eAchievements::UNLOCK_TIER_40, 1.0f, false);
        }
        achievements->SubmitAtEndOfFrame();
    }
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        analytics->CakeLevelUp();
    }

    // 12: no closing while a tutorial runs, until the chef has gone (see Update).
    m_bTapToCloseHidden = Main::FTUEManager != nullptr && Main::FTUEManager->IsAnyTutorialActive();
    ScreenParts::SetActive(m_TapToContinueHolder, !m_bTapToCloseHidden);
}

void cNewTierScreen::Update()
{
    // Waits for the chef page alone, not for the tutorial's end. Clearing the flag makes this
    // happen once per showing that held the hint back.
    if (m_bTapToCloseHidden && !IsChefPageActive())
    {
        ScreenParts::SetActive(m_TapToContinueHolder, true);
        m_bTapToCloseHidden = false;
    }
}

void cNewTierScreen::OnRewardGiven(cRewardManager::eRewards reward)
{
    // The event reports other rewards as well; those leave the share offer as it is.
    if (reward == cRewardManager::eRewards::SHARE)
    {
        ScreenParts::SetActive(m_ShareHolder, false);
    }
}
