/*
 * Turns a tier's data, the shop-wide inputs and the player's buy counter into a card's button,
 * price and texts, and carries out the press. Update and SetData give SetButtonState a freshly
 * computed type, which it drops when unchanged; coin and upgrade events go through Refresh, which
 * forces it. Applying a type recomputes the cached prices that CanAfford and PriceText read. A
 * purchase for coins or gems recomputes them again, takes the payment and ends in GiveItem, whose
 * Refresh shows the next price. The quick-buy card skips the part search and follows the board's
 * quick-buy tier.
 */
#include "features/shop/cStoreItemCard.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/cGameplayConfiguration.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/utils/cLocalization.h"
#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "features/shop/cStoreManager.h"
#include "features/tutorial/cFTUEManager.h"
#include "features/upgrades/cUpgradeManager.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlotManager.h"
#include "interface/audio/cAudioManager.h"
#include "interface/pages/ButtonCalls.h"
#include "interface/screens/ScreenParts.h"
#include "interface/screens/cTitleScreen.h"
#include "services/analytics/cAnalyticsManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>

namespace
{
using eButtonType = cStoreItemCard::eButtonType;
using eCurrencies = cCurrencyManager::eCurrencies;
using eTutorial = cFTUEManager::eType;

constexpr std::array<EnumName<eButtonType>, 5> BUTTON_NAMES = {{
    {eButtonType::INVALID, "INVALID"},
    {eButtonType::COINS, "COINS"},
    {eButtonType::GEMS, "GEMS"},
    {eButtonType::VIDEOS, "VIDEOS"},
    {eButtonType::LOCKED, "LOCKED"},
}};

// Both hints run on the one timer m_fNoSpaceTimer, which is loaded with one of these durations.
constexpr float NO_SPACE_SECONDS = 1.0f;
constexpr float UNLOCK_HINT_SECONDS = 4.0f;

const cGameplayConfiguration& Configuration()
{
    return cGameManager::ActiveConfiguration();
}

// Zero is the neutral effect for both uses: prices are multiplied by 1 - 0 and earnings by 0 + 1.
float UpgradeEffect(cUpgradeManager::eUpgradeCategory category)
{
    return Main::UpgradeManager != nullptr ? Main::UpgradeManager->GetCategoryEffect(category) : 0.0f;
}

bool TutorialRunning(eTutorial type)
{
    return Main::FTUEManager != nullptr && Main::FTUEManager->IsTutorialActive(type);
}

void ProgressTutorial()
{
    if (Main::FTUEManager != nullptr)
    {
        Main::FTUEManager->ProgressTutorial(cFTUEManager::eContinueType::BUTTON);
    }
}

void ResetIdleTimer()
{
    if (Main::FTUEManager != nullptr)
    {
        Main::FTUEManager->ResetIdleTimer();
    }
}

std::string FormatOne(const std::string& term, const std::string& value)
{
    return ScreenParts::FormatTerm(term, value);
}
} // namespace

const char* cStoreItemCard::ButtonTypeName(eButtonType type)
{
    return EnumNames::Name(BUTTON_NAMES, type, "?");
}

// Raises the starting price step by step, then applies the reduction once at the end. With a start
// of 100, a multiplier of 1.5, at most 2 increments, 5 bought and a reduction of 0.1, n is 2, the
// loop gives 225 and the result is 202.5.
cCurrencyTier cStoreItemCard::CoinPrice(const cMergeItemData* tier, std::int32_t bought, float costReduction)
{
    if (tier == nullptr)
    {
        return cCurrencyTier(0, 500.0, true);
    }
    cCurrencyTier price = tier->m_StartingPrice;
    // The inner max turns a negative limit into 0, since std::clamp requires that its upper bound
    // is not below its lower one. A negative counter also counts as 0.
    const std::int32_t n = std::clamp(bought, 0, std::max(tier->m_iMaxPriceIncrements, 0));
    for (std::int32_t i = 0; i < n; ++i)
    {
        price = price * tier->m_fPriceMultiplier;
    }
    return price * (1.0f - costReduction);
}

// Grows by 5 gems a level: level 0 costs 5 and level 4 costs 25.
std::int32_t cStoreItemCard::GemPrice(const cMergeItemData* tier)
{
    return tier == nullptr ? 5 : 5 * tier->m_Level + 5;
}

// Returns null, with nothing added, when the ring or the button is absent; a missing price text is
// tolerated. The component sits on the ring while the press is bound on the separate button
// object.
cStoreItemCard* cStoreItemCard::AddQuickBuyCard(GameObject& titlePage)
{
    GameObject* holder = ScreenParts::FindObject(titlePage, "QuickBuyButtonRing");
    GameObject* button = ScreenParts::FindObject(titlePage, "QuickBuyButton");
    if (holder == nullptr || button == nullptr)
    {
        Log::Warning("The main view has no quick-buy button; nothing is sold from it");
        return nullptr;
    }
    auto* card = holder->AddComponent<cStoreItemCard>();
    card->m_QuickBuy = true;
    card->m_bPartsFound = true; // the ring has no card parts: only the price and the press
    card->m_CoinText = ScreenParts::Find<Text>(titlePage, "QuickBuyPrice");
    card->BindButton(button, false);
    if (auto* title = titlePage.GetComponent<cTitleScreen>())
    {
        // The lambda holds a plain pointer to the card, so the card must live as long as the title
        // screen may call it. The answer rests on the coin price cached by the last
        // RecomputePrices.
        title->m_QuickBuyStoreCard = [card] { return card->CanAfford(); };
    }
    return card;
}

void cStoreItemCard::Awake()
{
    FindParts();
}

// Runs its body once per card. The flag also protects the bindings below: with two listeners on a
// holder, one press would run the purchase twice.
void cStoreItemCard::FindParts()
{
    if (m_bPartsFound)
    {
        return;
    }
    m_bPartsFound = true;
    const GameObject& root = *GetGameObject();
    using ScreenParts::FindIfMissing;
    FindIfMissing(m_Background, root, "Background");
    FindIfMissing(m_Icon, root, "Icon");
    FindIfMissing(m_IconSilhouette, root, "IconSilhouette");
    FindIfMissing(m_CakeName, root, "CakeName");
    FindIfMissing(m_CoinText, root, "CoinText");
    FindIfMissing(m_DisabledCoinText, root, "DisabledCoinText");
    FindIfMissing(m_GemText, root, "GemText");
    FindIfMissing(m_LockedHolder, root, "LockedHolder");
    FindIfMissing(m_CoinButtonHolder, root, "CoinButtonHolder");
    FindIfMissing(m_DisabledCoinButtonHolder, root, "DisabledCoinButtonHolder");
    FindIfMissing(m_GemButtonHolder, root, "GemButtonHolder");
    FindIfMissing(m_VideoButtonHolder, root, "VideoButtonHolder");
    FindIfMissing(m_NoSpaceHolder, root, "NoSpaceHolder");
    FindIfMissing(m_UnlockAtLevelXHolder, root, "UnlockAtLevelXHolder");
    FindIfMissing(m_UnlocksAtLevelXText, root, "UnlocksAtLevelXText");
    // A list that already has entries is kept as it is; the search by name only fills an empty
    // one, with at most one text.
    if (m_SliderText.empty())
    {
        if (Text* text = ScreenParts::Find<Text>(root, "EarningsText"))
        {
            m_SliderText.push_back(text);
        }
    }
    if (m_ConsumeTimeText.empty())
    {
        if (Text* text = ScreenParts::Find<Text>(root, "EatingTimeText"))
        {
            m_ConsumeTimeText.push_back(text);
        }
    }
    BindButton(m_CoinButtonHolder, false);
    BindButton(m_DisabledCoinButtonHolder, false);
    BindButton(m_GemButtonHolder, false);
    BindButton(m_VideoButtonHolder, false);
    BindButton(m_LockedHolder, true);
    ScreenParts::SetActive(m_NoSpaceHolder, false);
    ScreenParts::SetActive(m_UnlockAtLevelXHolder, false);
}

// Reuses the holder's Button or adds one, then adds a listener on top of those already there, so
// it must run once per holder. The locked flag picks the hint handler instead of the purchase.
void cStoreItemCard::BindButton(GameObject* holder, bool locked)
{
    if (holder == nullptr)
    {
        return;
    }
    Button* button = holder->GetComponent<Button>();
    if (button == nullptr)
    {
        button = holder->AddComponent<Button>();
    }
    button->SetInteractable(true);
    if (locked)
    {
        button->m_OnClick.AddListener([this] { OnLockedButtonPressed(); });
    }
    else
    {
        button->m_OnClick.AddListener([this] { OnButtonPress(); });
    }
}

// Shows the pictures, then lets the button state decide which of them is visible. Null data leaves
// the pictures untouched, and an ordinary card then computes LOCKED.
void cStoreItemCard::SetData(const cMergeItemData* data)
{
    m_Data = data;
    if (data != nullptr)
    {
        const Sprite sprite = data->m_Image.ToSprite(data->m_Title);
        ScreenParts::ShowSprite(m_Icon, sprite);
        // Tinted and relabelled on a copy, so the sprite given to the icon keeps its own colour
        // and label.
        Sprite silhouette = sprite;
        silhouette.m_Color = Color{0.35f, 0.25f, 0.2f, 1.0f};
        silhouette.m_sLabel = "?";
        ScreenParts::ShowSprite(m_IconSilhouette, silhouette);
        // Even levels show the background and odd ones hide it, so neighbouring tiers alternate.
        ScreenParts::SetActive(m_Background, data->m_Level % 2 == 0);
    }
    UpdateButtonState();
}

// Subscribes to the price events and rebuilds the display, because changes that came while the
// card was off did not reach it. OnDisable removes the same two subscriptions, so each must be
// changed in both places.
void cStoreItemCard::OnEnable()
{
    FindParts();
    cEventManager::OnUpgradeUnlocked.Add(this, &cStoreItemCard::Refresh);
    cEventManager::OnCurrencyTypeChanged[static_cast<int>(eCurrencies::COINS)].Add(this,
                                                                                   &cStoreItemCard::Refresh);
    // ComputeButton does not return INVALID, so the next computed type differs from this one and
    // SetButtonState applies it in full even without force.
    m_ButtonType = eButtonType::INVALID;
    if (m_QuickBuy && Main::MergeItemsManager != nullptr)
    {
        m_QuickBuyCurrentLevel = CurrentQuickBuyTier();
        SetData(Main::MergeItemsManager->GetMergeItemData(m_QuickBuyCurrentLevel));
    }
    UpdateButtonState();
    if (m_Data != nullptr && Main::MergeItemsManager != nullptr)
    {
        // The card is switched on each time the shop opens, and the time rarely changes between.
        const float eat = m_Data->GetTimeToEarn();
        // Formats the text only when the time changed. Comparing the bits lets a NaN match itself
        // and tells 0.0 from -0.0, which print differently; the flag covers the first run, when no
        // text has been made yet.
        if (!m_bEatTimeTextSet ||
            std::bit_cast<std::uint32_t>(eat) != std::bit_cast<std::uint32_t>(m_fEatTimeShown))
        {
            m_sEatTimeText = fmt::format("{:.1f}s", eat);
            m_fEatTimeShown = eat;
            m_bEatTimeTextSet = true;
        }
        for (Text* text : m_ConsumeTimeText)
        {
            ScreenParts::SetText(text, m_sEatTimeText);
        }
    }
}

void cStoreItemCard::OnDisable()
{
    cEventManager::OnUpgradeUnlocked.Remove(this, &cStoreItemCard::Refresh);
    cEventManager::OnCurrencyTypeChanged[static_cast<int>(eCurrencies::COINS)].Remove(
        this, &cStoreItemCard::Refresh);
}

// Keeps the board's quick-buy level within the item data: level 12 with 10 items gives 9. An empty
// board returns 0 early, as the upper bound of the clamp would otherwise be -1.
std::int32_t cStoreItemCard::CurrentQuickBuyTier() const
{
    const cMergeItemsManager* board = Main::MergeItemsManager;
    if (board == nullptr || board->GetMergeItemDataCount() <= 0)
    {
        return 0;
    }
    return std::clamp(board->GetQuickBuyLevel(), 0, board->GetMergeItemDataCount() - 1);
}

// An ordinary card recomputes its button each frame, while the quick-buy card, whose button is
// COINS in any case, acts only when its tier moves. Both then count down the hint timer.
void cStoreItemCard::Update()
{
    if (m_QuickBuy)
    {
        const std::int32_t tier = CurrentQuickBuyTier();
        if (tier != m_QuickBuyCurrentLevel && Main::MergeItemsManager != nullptr)
        {
            m_QuickBuyCurrentLevel = tier;
            m_Data = Main::MergeItemsManager->GetMergeItemData(tier);
            SetData(m_Data);
            // SetData computes COINS again, which SetButtonState drops as unchanged; only this
            // forced call brings the new tier's name and price onto the card.
            SetButtonState(eButtonType::COINS, true);
        }
    }
    else
    {
        UpdateButtonState();
    }
    if (m_fNoSpaceTimer > 0.0f)
    {
        // A new hint may restart the timer while the other is still showing, so both are hidden
        // together when it runs out.
        m_fNoSpaceTimer -= Time::DeltaTime();
        if (m_fNoSpaceTimer <= 0.0f)
        {
            ScreenParts::SetActive(m_NoSpaceHolder, false);
            ScreenParts::SetActive(m_UnlockAtLevelXHolder, false);
        }
    }
}

cStoreItemCard::cButtonInputs cStoreItemCard::ShopInputs()
{
    const cGameplayConfiguration& config = Configuration();
    cButtonInputs in;
    in.m_CoinsTier = Main::MergeItemsManager != nullptr ? Main::MergeItemsManager->GetShopCoinsLevel() : 0;
    in.m_GemItems = config.m_iGemItemsCount;
    in.m_bVideoOffered = Main::StoreManager != nullptr && Main::StoreManager->m_bCanShowAd;
    in.m_FreeVideoTier = config.m_iFreeVideoStoreTier;
    return in;
}

cStoreItemCard::cButtonInputs cStoreItemCard::CurrentInputs(cButtonInputs shop) const
{
    shop.m_bQuickBuy = m_QuickBuy;
    shop.m_Tier = m_Data != nullptr ? m_Data->m_Level : -1;
    return shop;
}

void cStoreItemCard::UpdateButtonState()
{
    UpdateButtonState(ShopInputs());
}

// Adds the card's own tier and quick-buy flag to the shared inputs and applies the result without
// force. With a coin tier of 5, 2 gem items and no video on offer, tiers up to 5 sell for coins, 6
// and 7 for gems, and 8 is locked.
void cStoreItemCard::UpdateButtonState(const cButtonInputs& shop)
{
    SetButtonState(ComputeButton(CurrentInputs(shop)), false);
}

// Keeps the current type and redoes its texts and prices; a type that has to change is left to
// UpdateButtonState. INVALID must be computed first, since SetButtonState ignores it.
void cStoreItemCard::Refresh()
{
    SetButtonState(m_ButtonType == eButtonType::INVALID ? ComputeButton(CurrentInputs(ShopInputs()))
                                                        : m_ButtonType,
                   true);
}

// Fills both cached prices. Without data or player save the counter is taken as 0, so a tier shows
// its starting price less the reduction.
void cStoreItemCard::RecomputePrices()
{
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    const std::int32_t bought =
        m_Data != nullptr && player != nullptr ? player->GetMergeItemBuyCounter(m_Data->m_Level) : 0;
    m_CoinPrice = CoinPrice(m_Data, bought, UpgradeEffect(cUpgradeManager::eUpgradeCategory::COST_REDUCTION));
    m_GemPrice = GemPrice(m_Data);
}

void cStoreItemCard::SetButtonState(eButtonType type, bool force)
{
    // An unforced call with the current type ends here, which keeps the per-frame update from
    // rewriting parts and texts.
    if (type == eButtonType::INVALID || (type == m_ButtonType && !force))
    {
        return;
    }
    m_ButtonType = type;
    ScreenParts::SetActive(m_CoinButtonHolder, type == eButtonType::COINS);
    ScreenParts::SetActive(m_DisabledCoinButtonHolder, type == eButtonType::COINS);
    ScreenParts::SetActive(m_GemButtonHolder, type == eButtonType::GEMS);
    ScreenParts::SetActive(m_VideoButtonHolder, type == eButtonType::VIDEOS);
    ScreenParts::SetActive(m_LockedHolder, type == eButtonType::LOCKED);
    ScreenParts::SetActive(m_Icon, type != eButtonType::LOCKED);
    ScreenParts::SetActive(m_IconSilhouette, type == eButtonType::LOCKED);
    const std::string name = type == eButtonType::LOCKED || m_Data == nullptr
                                 ? std::string(cLocalization::GetTranslation("UI/Store/HiddenTitle"))
                                 : m_Data->GetTitle();
    ScreenParts::SetText(m_CakeName, name);

    // Must come before the switch, where CanAfford and the price texts read the cached values.
    RecomputePrices();
    if (m_Data != nullptr)
    {
        // The upgrade effect is a fraction on top of the base: an effect of 0.5 turns 10 a second
        // into 15.
        const cCurrencyTier earn =
            m_Data->m_EarnPerSecond * (UpgradeEffect(cUpgradeManager::eUpgradeCategory::EARNINGS) + 1.0f);
        for (Text* text : m_SliderText)
        {
            ScreenParts::SetText(text, earn.GenerateText(true) + "/s");
        }
    }
    switch (type)
    {
    case eButtonType::GEMS:
        ScreenParts::SetText(m_GemText, std::to_string(m_GemPrice));
        break;
    case eButtonType::COINS:
    {
        const std::string price = m_CoinPrice.GenerateText(true);
        // Without a disabled twin, as on the quick-buy card, the single coin button stays on and
        // only its price is written, whether or not the balance covers it.
        if (m_DisabledCoinButtonHolder == nullptr)
        {
            ScreenParts::SetText(m_CoinText, price);
            break;
        }
        const bool affordable = CanAfford();
        // Both coin holders were switched on above; here the balance leaves just one of them, and
        // only the text of that one is updated.
        ScreenParts::SetActive(m_CoinButtonHolder, affordable);
        ScreenParts::SetActive(m_DisabledCoinButtonHolder, !affordable);
        ScreenParts::SetText(affordable ? m_CoinText : m_DisabledCoinText, price);
        break;
    }
    default:
        break;
    }
}

bool cStoreItemCard::CanAfford() const
{
    return Main::CurrencyManager != nullptr &&
           Main::CurrencyManager->HasCurrency(eCurrencies::COINS, m_CoinPrice);
}

std::string cStoreItemCard::PriceText() const
{
    switch (m_ButtonType)
    {
    case eButtonType::COINS:
        return m_CoinPrice.GenerateText(true);
    case eButtonType::GEMS:
        return std::to_string(m_GemPrice);
    default:
        return {};
    }
}

// Payment comes before delivery: a branch that cannot take its price returns, so GiveItem is
// reached only after coins or gems were taken.
void cStoreItemCard::OnButtonPress()
{
    ResetIdleTimer();
    const std::int32_t tier = m_Data != nullptr ? m_Data->m_Level : -1;
    // A full board, or none, stops coin and gem purchases before payment. A video press still goes
    // to the shop manager, and the STORE tutorial lets the purchase go on.
    if (Main::SlotManager == nullptr || !Main::SlotManager->AnyFreeSlots())
    {
        if (m_ButtonType == eButtonType::VIDEOS && Main::StoreManager != nullptr)
        {
            Main::StoreManager->ShowAd(tier);
            return;
        }
        if (!TutorialRunning(eTutorial::STORE))
        {
            Log::Info("Not enough free slots, have a nice day!");
            ShowNoSpace();
            return;
        }
    }
    if (m_Data == nullptr)
    {
        return;
    }
    switch (m_ButtonType)
    {
    // No item is given by the card here; the press ends with the request to the shop manager.
    case eButtonType::VIDEOS:
        if (Main::StoreManager != nullptr)
        {
            Main::StoreManager->ShowAd(tier);
        }
        return;
    case eButtonType::GEMS:
    {
        RecomputePrices();
        if (Main::Gems == nullptr ||
            !Main::Gems->Draw(m_GemPrice, "Shop purchase cake tier " + std::to_string(tier), true))
        {
            return;
        }
        if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
        {
            analytics->CustomResourceEvent(
                cAnalyticsManager::eFlowType::SINK, cAnalyticsManager::eCustomResourceItemType::PURCHASE,
                m_Data->GetTitle("English"), m_GemPrice, cAnalyticsManager::eCustomResourceCurrency::GEMS);
        }
        break;
    }
    case eButtonType::COINS:
    {
        RecomputePrices();
        // The price is taken at the moment of the press: a balance that cannot cover it gives nothing.
        if (!CanAfford() || !Main::CurrencyManager->RemoveCurrency(eCurrencies::COINS, m_CoinPrice))
        {
            return;
        }
        // Moves the STORE tutorial on only when level 1 has been paid for and the tutorial is
        // waiting for this very button.
        if (tier == 1 && TutorialRunning(eTutorial::STORE) && Main::FTUEManager != nullptr &&
            Main::FTUEManager->m_CurrentFTUEButton == cFTUEManager::eFTUEButton::STORE_CAKE_BUTTON)
        {
            ProgressTutorial();
        }
        // The coin price is a cCurrencyTier and not an integer, so it travels as the last
        // argument, with 1 in the place where the gem event has its price.
        if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
        {
            analytics->CustomResourceEvent(
                cAnalyticsManager::eFlowType::SINK, cAnalyticsManager::eCustomResourceItemType::PURCHASE,
                m_Data->GetTitle("English"), 1, cAnalyticsManager::eCustomResourceCurrency::COINS,
                std::nullopt, m_CoinPrice);
        }
        break;
    }
    default:
        return;
    }
    GiveItem();
    if (Main::AudioManager != nullptr)
    {
        Main::AudioManager->TryPlaySound(cAudioManager::eSound::PURCHASE_COMPLETE);
    }
    ButtonCalls::TriggerButtonHaptic();
    if (m_QuickBuy && (TutorialRunning(eTutorial::FIRST_BOOT) || TutorialRunning(eTutorial::MERGING)))
    {
        ProgressTutorial();
    }
}

void cStoreItemCard::OnLockedButtonPressed()
{
    // Presses are ignored while a hint is showing, so repeated taps do not prolong it.
    if (m_fNoSpaceTimer > 0.0f)
    {
        return;
    }
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    const std::int32_t highest = player != nullptr ? player->GetHighestMergeItemLevel() : 0;
    const std::int32_t tier = m_Data != nullptr ? m_Data->m_Level : 0;
    // Counts how many levels the highest tier must still rise until this one is
    // m_ShopLevelBehindHighest below it. With 4 behind, tier 9 and a highest of 10, that is 4 + 9
    // - 10 = 3.
    const std::int32_t toMerge = Configuration().m_ShopLevelBehindHighest + tier - highest;
    ScreenParts::SetText(m_UnlocksAtLevelXText,
                         FormatOne("UI/Store/UnlocksAtLevelX", std::to_string(toMerge)));
    ScreenParts::SetActive(m_UnlockAtLevelXHolder, true);
    m_fNoSpaceTimer = UNLOCK_HINT_SECONDS;
}

void cStoreItemCard::ShowNoSpace()
{
    ScreenParts::SetActive(m_NoSpaceHolder, true);
    m_fNoSpaceTimer = NO_SPACE_SECONDS;
}

// Takes no payment itself, so callers must have collected the price first.
void cStoreItemCard::GiveItem()
{
    if (Main::StoreManager != nullptr && m_Data != nullptr)
    {
        Main::StoreManager->ShowUpgradeChance(*m_Data, m_QuickBuy);
    }
    else if (Main::MergeItemsManager != nullptr && m_Data != nullptr)
    {
        // Without the shop manager the cake is delivered as the manager would deliver it.
        Main::MergeItemsManager->GiveItem(m_Data->m_Level, m_QuickBuy ? cMergeItemBox::eBoxType::NONE
                                                                      : cMergeItemBox::eBoxType::SHOP_BOUGHT);
        if (cSaveDataPlayer* player = Main::SaveDataPlayer())
        {
            // The buy counter feeds CoinPrice, so this path has to raise it for the next cake to
            // cost more.
            player->IncrementItemBuyCounter(m_Data->m_Level);
        }
    }
    // Comes after the delivery so that the price is worked out from the counter as it stands then.
    Refresh();
}

// Adds only the shortfall: with a price of 500 and a balance of 120 it credits 380. The prices are
// recomputed first because CanAfford and the difference both use the cached one.
void cStoreItemCard::FTUEEnsureHaveEnough()
{
    RecomputePrices();
    cCurrencyManager* currencies = Main::CurrencyManager;
    if (currencies == nullptr || CanAfford())
    {
        return;
    }
    const cCurrencyTier balance = currencies->GetCurrency(eCurrencies::COINS);
    currencies->AddCurrency(eCurrencies::COINS, m_CoinPrice - balance);
}
