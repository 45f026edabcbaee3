/*
 * Builds the list of upgrade cards and keeps each one in step with its level's state.
 * FillUpgradeCards ties a card to an entry of the upgrade manager's table and to the entry before
 * it; from then on Update calls Refresh, which reads the state, the likes balance and the video
 * availability anew and switches the parts to match. A press on the buy button takes the price and
 * moves the level on, directly or through the unlock popup. The cards hold plain pointers into the
 * table, so it must not be reallocated while they live.
 */
#include "features/shop/cStoreUpgradeCard.h"

#include "core/Main.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/utils/cLocalization.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/cVIPPassManager.h"
#include "features/shop/RewardedVideos.h"
#include "features/shop/cUpgradeUnlockScreen.h"
#include "features/tutorial/cFTUEManager.h"
#include "features/upgrades/cUpgradeLevelData.h"
#include "interface/pages/ButtonCalls.h"
#include "interface/pages/cButton.h"
#include "interface/pages/cPageTemplates.h"
#include "interface/screens/ScreenParts.h"

#include <cmath>

namespace
{
using eState = cUpgradeManager::eState;
using eCurrencies = cCurrencyManager::eCurrencies;

constexpr const char* TERM_VIDEO_SKIP = "UI/Video/VideoSkip";
constexpr const char* TERM_HOURS = "UI/Time/Hours";
constexpr const char* TERM_HOUR = "UI/Time/Hour";
constexpr double SECONDS_PER_HOUR = 3600.0;

// The result is a reference, so the fallback is a static that outlives the call.
const cCurrencyTier& Likes()
{
    static const cCurrencyTier none;
    return Main::CurrencyManager != nullptr ? Main::CurrencyManager->GetCurrency(eCurrencies::LIKES) : none;
}

void SetButtonShown(cButton* button, bool shown)
{
    ScreenParts::SetActive(button, shown);
}

void SetInteractable(cButton* button, bool interactable)
{
    if (button == nullptr)
    {
        return;
    }
    // The control is a Button component on the cButton's own object; without one the call does
    // nothing.
    if (Button* control = button->GetGameObject()->GetComponent<Button>())
    {
        control->SetInteractable(interactable);
    }
}

// The description with a line break before its number ("-{" first, else "+{").
std::string BrokenDescription(const cUpgradeLevelData& level)
{
    if (level.m_Description.empty() || !cLocalization::HasTranslation(level.m_Description))
    {
        // The empty result makes Refresh leave the text already on the card.
        return {};
    }
    std::string term(cLocalization::GetTranslation(level.m_Description));
    // Both searches need the raw placeholder, so the break goes in before {0} is replaced.
    // "Waiting -{0}%" with an effect of 0.25 is split before the minus sign, and {0} becomes the
    // text for 25.
    std::size_t at = term.find("-{");
    if (at == std::string::npos)
    {
        at = term.find("+{");
    }
    // A sign at the very start gets no break, which would only add an empty first line.
    if (at != std::string::npos && at > 0)
    {
        term.insert(at, "\n");
    }
    return ScreenParts::ReplaceAll(term, "{0}", ScreenParts::NumberText(level.m_Effect * 100.0));
}
} // namespace

std::vector<cStoreUpgradeCard*> cStoreUpgradeCard::FillUpgradeCards(GameObject& container)
{
    std::vector<cStoreUpgradeCard*> cards;
    cUpgradeManager* manager = Main::UpgradeManager;
    if (manager == nullptr)
    {
        return cards;
    }
    std::vector<cUpgradeLevelData>& levels = manager->m_UpgradeData.m_LevelDatas;
    // The card file is read once; every card is built from it.
    std::vector<std::string> readProblems;
    const std::optional<nlohmann::json> layout = cPageTemplates::ReadLayoutFile(CARD_FILE, readProblems);
    for (const std::string& problem : readProblems)
    {
        Log::Warning("{}", problem);
    }
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        std::vector<std::string> problems;
        // Comparing the child count shows whether the build really added a card; without that
        // check the last child taken below could be an earlier card.
        const std::size_t before = container.ChildCount();
        if (layout)
        {
            cPageTemplates::BuildLayout(*layout, CARD_FILE, container, problems);
        }
        if (!layout || container.ChildCount() == before)
        {
            Log::Error("The upgrade cards cannot be built from {}", CARD_FILE);
            // All cards share one layout, so the loop stops at the first failure; cards already
            // built are still returned.
            break;
        }
        for (const std::string& problem : problems)
        {
            Log::Warning("{}", problem);
        }
        GameObject* object = container.Child(container.ChildCount() - 1);
        object->SetName("UpgradeCard" + std::to_string(i));
        object->SetLayer(container.Layer());
        if (auto* rect = object->GetComponent<RectTransform>())
        {
            // The half step puts card 0 at -170 and card 1 at -510, the middle of each 340 unit
            // slot when measured from the top.
            rect->m_AnchoredPosition.y = -CARD_SPACING * (static_cast<float>(i) + 0.5f);
        }
        auto* card = object->AddComponent<cStoreUpgradeCard>();
        // The parts and the level have to be in place before the Refresh below, which writes to
        // the parts and returns at once without a level.
        card->FindParts();
        card->m_Upgrade = &levels[i];
        // The first card has no earlier level, and Refresh treats null as already bought.
        card->m_EarlierUpgrade = i > 0 ? &levels[i - 1] : nullptr;
        card->SetID(static_cast<int>(i));
        card->m_PreviousRemainingSeconds = -1;
        card->Refresh(true);
        cards.push_back(card);
    }
    if (auto* rect = container.GetComponent<RectTransform>(); rect != nullptr && !cards.empty())
    {
        // The height only grows: five cards need 1700 units, and a container that is already
        // taller keeps its size.
        rect->m_SizeDelta.y = std::max(rect->m_SizeDelta.y, CARD_SPACING * static_cast<float>(cards.size()));
    }
    return cards;
}

void cStoreUpgradeCard::SetID(int id)
{
    m_nID = id;
    ScreenParts::SetActive(m_Background, id % 2 == 0);
}

void cStoreUpgradeCard::FindParts()
{
    const GameObject& root = *GetGameObject();
    ScreenParts::FindIfMissing(m_Background, root, "Background");
    ScreenParts::FindIfMissing(m_Icon, root, "Icon");
    ScreenParts::FindIfMissing(m_NameText, root, "NameText");
    ScreenParts::FindIfMissing(m_DescriptionText, root, "DescriptionText");
    ScreenParts::FindIfMissing(m_LikesText, root, "LikesText");
    ScreenParts::FindIfMissing(m_TimerText, root, "TimerText");
    ScreenParts::FindIfMissing(m_SkipDuration, root, "SkipDuration");
    ScreenParts::FindIfMissing(m_DislikesText, root, "DislikesText");
    ScreenParts::FindIfMissing(m_VideoButton, root, "VideoButton");
    ScreenParts::FindIfMissing(m_LikeCostReadyHolder, root, "LikeCostReadyHolder");
    // A part that is already set is kept, so the search can run from both FillUpgradeCards and
    // Awake.
    const auto object = [&root](GameObject*& part, std::string_view name)
    {
        if (part == nullptr)
        {
            part = root.FindChild(name);
        }
    };
    object(m_Description, "Description");
    object(m_Locked, "Locked");
    object(m_Unlocked, "Unlocked");
    object(m_Timer, "Timer");
    object(m_DisabledVideoButton, "DisabledVideoButton");
    object(m_LikeCostLockedHolder, "LikeCostLockedHolder");
    object(m_LikeCostReadyAffordHolder, "LikeCostReadyAffordHolder");
    object(m_DisabledLikeCostLockedHolder, "DisabledLikeCostLockedHolder");
}

void cStoreUpgradeCard::Refresh(bool everything)
{
    if (m_Upgrade == nullptr)
    {
        return;
    }
    const cUpgradeLevelData& level = *m_Upgrade;
    // The icon and these texts do not depend on the level's state, so the call made each frame
    // skips them.
    if (everything)
    {
        ScreenParts::ShowSprite(m_Icon, level.m_Icon);
        ScreenParts::SetText(m_NameText, level.GetLocalizedName());
        const std::string description = BrokenDescription(level);
        if (!description.empty())
        {
            ScreenParts::SetText(m_DescriptionText, description);
        }
        const std::string price = level.m_Price.GenerateText(false);
        ScreenParts::SetText(m_LikesText, price);
        ScreenParts::SetText(m_DislikesText, price);
    }
    // Compared again on every call, so the buy button follows the balance as likes are earned or
    // spent.
    const bool affordable = level.m_Price <= Likes();
    // An earlier level that is still UNLOCKING counts as bought, so its timer need not finish
    // before this level can be paid for.
    const bool earlier = m_EarlierUpgrade == nullptr || m_EarlierUpgrade->GetState() != eState::LOCKED;
    // Without a saved item the state looks stay as they were, though a full refresh has already
    // set the texts above.
    if (Main::SaveDataPlayer() == nullptr || Main::SaveDataPlayer()->GetUpgradeItem(level.m_ID) == nullptr)
    {
        return;
    }
    switch (level.GetState())
    {
    case eState::UNLOCKED:
        ScreenParts::SetActive(m_Description, true);
        ScreenParts::SetActive(m_Unlocked, true);
        ScreenParts::SetActive(m_Locked, false);
        ScreenParts::SetActive(m_Timer, false);
        SetButtonShown(m_VideoButton, false);
        ScreenParts::SetActive(m_DisabledVideoButton, false);
        SetButtonShown(m_LikeCostReadyHolder, false);
        ScreenParts::SetActive(m_LikeCostLockedHolder, false);
        break;
    case eState::LOCKED:
        // The earlier level picks between the ready and the locked price holder; the balance then
        // decides whether the ready one answers and which affordability look is on.
        SetButtonShown(m_LikeCostReadyHolder, earlier);
        SetInteractable(m_LikeCostReadyHolder, affordable);
        ScreenParts::SetActive(m_LikeCostReadyAffordHolder, affordable);
        ScreenParts::SetActive(m_DisabledLikeCostLockedHolder, !affordable);
        ScreenParts::SetActive(m_LikeCostLockedHolder, !earlier);
        ScreenParts::SetActive(m_Description, true);
        ScreenParts::SetActive(m_Locked, true);
        ScreenParts::SetActive(m_Unlocked, false);
        ScreenParts::SetActive(m_Timer, false);
        SetButtonShown(m_VideoButton, false);
        ScreenParts::SetActive(m_DisabledVideoButton, false);
        break;
    case eState::UNLOCKING:
    {
        ScreenParts::SetActive(m_Description, false);
        ScreenParts::SetActive(m_Locked, false);
        ScreenParts::SetActive(m_Unlocked, false);
        SetButtonShown(m_LikeCostReadyHolder, false);
        ScreenParts::SetActive(m_LikeCostLockedHolder, false);
        ScreenParts::SetActive(m_Timer, true);
        // Availability can change while the timer runs, so each refresh turns on exactly one of
        // the real button and its disabled counterpart.
        const bool video = CanShowRewardedVideo(cVideoAdsManager::eAdType::UPGRADE_TIMER);
        SetButtonShown(m_VideoButton, video);
        ScreenParts::SetActive(m_DisabledVideoButton, !video);
        RefreshTimer(everything);
        break;
    }
    }
}

void cStoreUpgradeCard::RefreshTimer(bool force)
{
    const double remaining = m_Upgrade->GetTimeRemaining();
    // The cap keeps the cast within the range of int, and a time that has run out counts as 0.
    // Both 7.9 and 7.1 seconds give 7, so the texts are built once for that second.
    const int whole = remaining > 0.0 ? static_cast<int>(std::min(remaining, 2.0e9)) : 0;
    if (!force && whole == m_PreviousRemainingSeconds)
    {
        return;
    }
    m_PreviousRemainingSeconds = whole;
    ScreenParts::SetText(m_TimerText, cUpgradeUnlockScreen::TimerText(remaining));
    const double hours = remaining / SECONDS_PER_HOUR;
    const int reduction = m_Upgrade->m_VideoTimeReduction;
    // The reduction is in hours. With a reduction of 2, 5400 seconds left is 1.5 hours and shows
    // the skip text, while 10800 seconds is 3 hours and shows "-2" with the unit. Exactly 2 hours
    // left still shows the number.
    if (hours < reduction)
    {
        ScreenParts::SetText(m_SkipDuration, cLocalization::GetTranslation(TERM_VIDEO_SKIP));
    }
    else
    {
        // One hour reads "Hours" and more read "Hour": the terms hold the texts the other way round.
        const std::string unit(cLocalization::GetTranslation(reduction == 1 ? TERM_HOUR : TERM_HOURS));
        ScreenParts::SetText(m_SkipDuration, "-" + std::to_string(reduction) + unit);
    }
}

void cStoreUpgradeCard::OnButtonPress()
{
    // The state check keeps a further press from paying again once the level has left LOCKED.
    if (m_Upgrade == nullptr || !GetIsPurchasable())
    {
        return;
    }
    cUpgradeLevelData& level = *m_Upgrade;
    // The likes are taken first: a balance that no longer covers the price starts nothing.
    if (Main::CurrencyManager == nullptr ||
        !Main::CurrencyManager->RemoveCurrency(eCurrencies::LIKES, level.m_Price))
    {
        Log::Info("cStoreUpgradeCard: the likes do not cover {}", level.m_Name);
        return;
    }
    // The card's ID is its index in the table, so the next index is the following level; only the
    // popup uses it.
    cUpgradeLevelData* next = Main::UpgradeManager != nullptr
                                  ? Main::UpgradeManager->m_UpgradeData.GetLevelData(m_nID + 1)
                                  : nullptr;
    // The tutorial moves on only after the payment, so a refused purchase leaves it on the same
    // step.
    if (ButtonCalls::TutorialActive(cFTUEManager::eType::UPGRADES))
    {
        ButtonCalls::ProgressTutorialWithButton();
    }
    if (Main::VIPPassManager != nullptr && Main::VIPPassManager->CanSkipUpgradeTimer())
    {
        level.Purchased();
        level.SetState(eState::UNLOCKING);
    }
    else if (Main::UpgradeUnlockScreen != nullptr)
    {
        // Here the card does not set the state itself; it hands the level over to the popup.
        Main::UpgradeUnlockScreen->Show(level, next);
    }
    else
    {
        level.SetState(eState::UNLOCKING); // the timer runs without its popup
    }
    m_PreviousRemainingSeconds = -1;
    Refresh(true);
}

void cStoreUpgradeCard::OnVideoButtonPress()
{
    if (Main::VideoAdsManager != nullptr)
    {
        // The request names the ad type but not the level, and the timer is not touched here; the
        // time reduction is left to whatever handles the reward.
        Main::VideoAdsManager->AttemptToWatchVideo(cVideoAdsManager::eAdType::UPGRADE_TIMER,
                                                   cGameManager::eState::NONE, cPage::ePage::NOT_SET);
    }
}

// Looks at the state and not at the price, which RemoveCurrency settles in OnButtonPress. The
// saved item is checked before the state is read.
bool cStoreUpgradeCard::GetIsPurchasable() const
{
    return m_Upgrade != nullptr && Main::SaveDataPlayer() != nullptr &&
           Main::SaveDataPlayer()->GetUpgradeItem(m_Upgrade->m_ID) != nullptr &&
           m_Upgrade->GetState() == eState::LOCKED;
}

// The argument is ignored because Refresh governs the video button by showing or hiding it.
void cStoreUpgradeCard::SetButtonsInteractable(bool /*interactable*/)
{
    SetInteractable(m_VideoButton, true);
}

void cStoreUpgradeCard::Awake()
{
    FindParts();
    SetInteractable(m_VideoButton, true);
}

void cStoreUpgradeCard::OnEnable()
{
    // Whole seconds are never below 0, so -1 cannot match a real count. The full refresh renews
    // texts that Update leaves alone.
    m_PreviousRemainingSeconds = -1;
    Refresh(true);
}

void cStoreUpgradeCard::Update()
{
    Refresh(false);
}
