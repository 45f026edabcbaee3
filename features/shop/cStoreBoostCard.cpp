/*
 * Connects a shop card to the boosts manager, the gems account and the success screen. SetUp
 * stores the boost and hands over to Refresh, which asks the manager what the boost would earn now
 * and derives the locked state from the answer; OnEnable refreshes again when a card that has a
 * boost is switched on. A press pays first, then credits the earnings, counts and reports the
 * purchase, and ends in Refresh. Awake and SetUp both go through FindParts, so either may come
 * first.
 */
#include "features/shop/cStoreBoostCard.h"

#include "core/Main.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/savedata/cSaveDataStats.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "features/boosts/cBoostsManager.h"
#include "interface/screens/ScreenParts.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"
#include "services/analytics/cAnalyticsManager.h"

void cStoreBoostCard::Awake()
{
    FindParts();
}

void cStoreBoostCard::FindParts()
{
    // Binding happens below, so a second pass would add a second listener to the button and one
    // press would buy the boost twice.
    if (m_bPartsFound)
    {
        return;
    }
    m_bPartsFound = true;
    const GameObject& root = *GetGameObject();
    using ScreenParts::FindIfMissing;
    FindIfMissing(m_Background, root, "Background");
    FindIfMissing(m_Icon, root, "Icon");
    FindIfMissing(m_NameText, root, "NameText");
    FindIfMissing(m_PossibleEarningsText, root, "PossibleEarningsText");
    FindIfMissing(m_PriceText, root, "PriceText");
    FindIfMissing(m_Button, root, "BuyButton");
    FindIfMissing(m_PurchaseButtonHolder, root, "PurchaseButtonHolder");
    FindIfMissing(m_LockedHolder, root, "LockedHolder");
    if (m_Button != nullptr)
    {
        Button* button = m_Button->GetComponent<Button>();
        if (button == nullptr)
        {
            button = m_Button->AddComponent<Button>();
        }
        button->SetInteractable(true);
        button->m_OnClick.AddListener([this] { OnButtonPress(); });
    }
}

void cStoreBoostCard::SetUp(const cBoostData* boost, bool showBackground)
{
    FindParts();
    m_BoostData = boost;
    // A null boost skips the picture and title; Refresh and OnButtonPress then return early for
    // it.
    if (boost != nullptr)
    {
        ScreenParts::ShowSprite(m_Icon, boost->m_Image);
        ScreenParts::SetText(m_NameText, boost->GetTitle());
    }
    ScreenParts::SetActive(m_Background, showBackground);
    Refresh();
}

void cStoreBoostCard::OnEnable()
{
    if (m_BoostData != nullptr)
    {
        Refresh();
    }
}

void cStoreBoostCard::Refresh()
{
    if (m_BoostData == nullptr)
    {
        return;
    }
    ScreenParts::SetText(m_PriceText, std::to_string(m_BoostData->m_Price));
    const cCurrencyTier earning = Main::BoostsManager != nullptr
                                      ? Main::BoostsManager->GetEarningForTime(m_BoostData->m_TimeSpan)
                                      : cCurrencyTier();
    // Locked needs both tier 0 and no currency: 0.5 in tier 0, or an amount in tier 1, leaves the
    // card open.
    m_bLocked = earning.m_Tier == 0 && earning.m_Currency <= 0.0;
    ScreenParts::SetActive(m_LockedHolder, m_bLocked);
    ScreenParts::SetActive(m_PurchaseButtonHolder, !m_bLocked);
    ScreenParts::SetActive(m_PossibleEarningsText, !m_bLocked);
    if (!m_bLocked)
    {
        ScreenParts::SetText(m_PossibleEarningsText, earning.GenerateText(true));
    }
}

void cStoreBoostCard::OnButtonPress()
{
    // Checked before the gems are drawn: a boosts manager found missing after the draw would mean
    // a payment with nothing credited.
    if (m_BoostData == nullptr || Main::Gems == nullptr || Main::BoostsManager == nullptr)
    {
        return;
    }
    // The gems are drawn at the moment of the press; a refused draw gives nothing.
    if (!Main::Gems->Draw(m_BoostData->m_Price, "purchase boost", true))
    {
        return;
    }
    Main::BoostsManager->GiveEarningForTime(m_BoostData->m_TimeSpan);
    if (cSaveDataStats* stats = Main::SaveDataStats())
    {
        using eStats = cSaveDataStats::eStats;
        // The spans are in seconds: 86400 is 24 x 3600, 43200 is 12 hours and 21600 is 6. A boost
        // of another length is sold all the same but raises no counter here.
        switch (m_BoostData->m_TimeSpan)
        {
        case 86400:
            stats->IncreaseStat(eStats::BOOST_24HR_PURCHASED, 1, true);
            break;
        case 43200:
            stats->IncreaseStat(eStats::BOOST_12HR_PURCHASED, 1, true);
            break;
        case 21600:
            stats->IncreaseStat(eStats::BOOST_6HR_PURCHASED, 1, true);
            break;
        default:
            break;
        }
    }
    if (Main::PurchaseSuccessfulScreen != nullptr)
    {
        Main::PurchaseSuccessfulScreen->Show(*m_BoostData);
    }
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        analytics->CustomResourceEvent(cAnalyticsManager::eFlowType::SINK,
                                       cAnalyticsManager::eCustomResourceItemType::BOOST,
                                       m_BoostData->GetTitle("English"), m_BoostData->m_Price,
                                       cAnalyticsManager::eCustomResourceCurrency::GEMS);
    }
    Refresh();
}
