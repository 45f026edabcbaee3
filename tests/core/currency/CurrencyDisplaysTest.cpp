/*
 * Checks that the balance, income and plain labels and the exchange panel show and change what the
 * currency manager holds. Tests build a label on an inactive object, wire its fields, then
 * activate it. After that they change balances or raise events and read the result back from the
 * Text component, the label's timer or the balances. Frame moves time on for the timer and for
 * object destruction. The exchange tests add a panel on top of the same scene, where an offer has
 * to be chosen before it is carried out.
 */
#include "tests/core/currency/CurrencyScene.h"

#include "core/currency/cCurrencyCountDisplay.h"
#include "core/currency/cCurrencyDisplay.h"
#include "core/currency/cCurrencyExchange.h"
#include "core/currency/cCurrencyPerSecondDisplay.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"

namespace
{
using namespace CurrencyTest;
using eCurrencies = cCurrencyManager::eCurrencies;

class CurrencyDisplays : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Build();
    }

    // A label object (inactive while it is put together) with a text and, when asked, an animator.
    template <class T> T* Make(bool withAnimator, Text** textOut = nullptr)
    {
        GameObject* object = World::Get().ActiveScene()->CreateObject("Label", false);
        Text* text = object->AddComponent<Text>();
        if (withAnimator)
        {
            object->AddComponent<Animator>();
        }
        // Added last, so the Text and the optional Animator are already on the object when the
        // label joins it. The object is returned inactive, and the caller activates it once the
        // fields are set.
        T* label = object->AddComponent<T>();
        if (textOut != nullptr)
        {
            *textOut = text;
        }
        return label;
    }
};

// ---- balance label ----

TEST_F(CurrencyDisplays, TheBalanceLabelFollowsItsCurrencyOnly)
{
    m_Currencies->AddCurrency(eCurrencies::COINS, Coins(2500.0));
    Text* text = nullptr;
    auto* label = Make<cCurrencyCountDisplay>(true, &text);
    label->m_Text = text;
    label->GetGameObject()->SetActive(true);
    EXPECT_EQ(text->GetText(), "2.50K");
    // The balance shown on activation does not count as a change, so the timer has not started.
    EXPECT_EQ(label->m_fTimer, 0.0f);

    m_Currencies->AddCurrency(eCurrencies::LIKES, Coins(9.0));
    EXPECT_EQ(text->GetText(), "2.50K");
    EXPECT_EQ(label->m_fTimer, 0.0f);

    m_Currencies->AddCurrency(eCurrencies::COINS, Coins(500.0));
    EXPECT_EQ(text->GetText(), "3.00K");
    // 2500 + 500 gives 3.00K, and a change in the label's own currency sets the timer to half a
    // second.
    EXPECT_FLOAT_EQ(label->m_fTimer, 0.5f);
}

TEST_F(CurrencyDisplays, TwoChangesKeepTheLabelJigglingUntilHalfASecondAfterTheSecond)
{
    Text* text = nullptr;
    auto* label = Make<cCurrencyCountDisplay>(true, &text);
    label->m_Text = text;
    label->GetGameObject()->SetActive(true);
    m_Currencies->AddCurrency(eCurrencies::COINS, Coins(1.0));
    for (int i = 0; i < 3; ++i)
    {
        Frame(0.1f);
    }
    // Three frames have brought the timer from 0.5 to about 0.2. This change sets it back to 0.5,
    // so it is still running four frames later; without the restart it would have run out after
    // two.
    m_Currencies->AddCurrency(eCurrencies::COINS, Coins(1.0));
    for (int i = 0; i < 4; ++i)
    {
        Frame(0.1f);
    }
    EXPECT_GT(label->m_fTimer, 0.0f);
    Frame(0.1f);
    // Five steps of 0.1 can leave a tiny float remainder of the 0.5, so a sixth frame makes sure
    // the timer has reached exactly 0.
    Frame(0.1f);
    EXPECT_EQ(label->m_fTimer, 0.0f);
}

TEST_F(CurrencyDisplays, ALabelWithoutAnAnimatorStillShowsTheBalance)
{
    Text* text = nullptr;
    auto* label = Make<cCurrencyCountDisplay>(false, &text);
    label->m_Text = text;
    label->m_Currency = eCurrencies::LIKES;
    label->GetGameObject()->SetActive(true);
    m_Currencies->AddCurrency(eCurrencies::LIKES, Coins(4.0));
    Frame();
    EXPECT_EQ(text->GetText(), "4");
    EXPECT_EQ(label->m_fTimer, 0.0f);
    // Nor does one without a text fail.
    auto* bare = Make<cCurrencyCountDisplay>(true);
    bare->GetGameObject()->SetActive(true);
    m_Currencies->AddCurrency(eCurrencies::COINS, Coins(4.0));
    // This label has an animator but m_Text was left unset, and the balance change does not start
    // its timer.
    EXPECT_EQ(bare->m_fTimer, 0.0f);
}

// ---- income label ----

TEST_F(CurrencyDisplays, TheFirstIncomeLabelIsTheTopBars)
{
    auto* first = Make<cCurrencyPerSecondDisplay>(false);
    auto* second = Make<cCurrencyPerSecondDisplay>(false);
    first->GetGameObject()->SetActive(true);
    second->GetGameObject()->SetActive(true);
    EXPECT_EQ(Main::TopBarCoinsPerSecond, first);
    // Activating a second label must not take the place of the one already registered.
    EXPECT_NE(Main::TopBarCoinsPerSecond, second);
}

TEST_F(CurrencyDisplays, TheIncomeLabelShowsTwoDecimalsTappingAndFullTables)
{
    m_Rate = Coins(5.0);
    bool allOccupied = false;
    // Captured by reference, so setting allOccupied later in the test changes the answer without
    // installing a new function.
    m_Currencies->m_Income.m_AreAllSlotsOccupied = [&] { return allOccupied; };
    m_Currencies->m_Income.m_TappingEffect = [] { return 1.0f; };
    Text* text = nullptr;
    auto* label = Make<cCurrencyPerSecondDisplay>(true, &text);
    label->m_Text = text;
    label->GetGameObject()->SetActive(true);
    EXPECT_EQ(text->GetText(), "5.00");
    EXPECT_EQ(text->m_Color, label->m_StandardColor);

    // 5 × 1.3 × (1 + 1) while tapping, as the label cuts it.
    cEventManager::OnStartedTapping.Raise();
    EXPECT_EQ(text->GetText(), (Coins(5.0) * (1.3f * 2.0f)).GenerateText(true));
    // The float 1.3 lies slightly below 1.3, so the product is about 12.9999995 instead of 13. The
    // label cuts the digits and does not round, which is why the text starts with 12.
    EXPECT_EQ(text->GetText().substr(0, 3), "12.");
    cEventManager::OnFinishedTapping.Raise();
    EXPECT_EQ(text->GetText(), "5.00");

    allOccupied = true;
    m_Rate = Coins(1500.0);
    // The new rate and the full slots reach the label through this event, which refreshes both the
    // text and the colour.
    cEventManager::OnEarningSlotChanged.Raise();
    EXPECT_EQ(text->GetText(), "1.50K");
    EXPECT_EQ(text->m_Color, label->m_HighlightColour);
}

// ---- plain label ----

TEST_F(CurrencyDisplays, PlainLabelsLeaveTheListWhenDestroyed)
{
    Text* text = nullptr;
    auto* label = Make<cCurrencyDisplay>(false, &text);
    label->GetGameObject()->SetActive(true);
    label->SetValue(42);
    EXPECT_EQ(text->GetText(), "42");
    ASSERT_EQ(cCurrencyDisplay::m_AllCurrencyDisplays.size(), 1u);
    // Refreshing replaces the 42 set by hand with 0.
    cCurrencyDisplay::RefreshAll();
    EXPECT_EQ(text->GetText(), "0");
    GameObject::Destroy(label->GetGameObject());
    Frame();
    EXPECT_TRUE(cCurrencyDisplay::m_AllCurrencyDisplays.empty());
    // With the label gone from the list, a refresh has nothing left to visit and must not reach
    // the destroyed object.
    cCurrencyDisplay::RefreshAll();
}

// ---- exchange ----

class Exchange : public CurrencyDisplays
{
protected:
    void SetUp() override
    {
        CurrencyDisplays::SetUp();
        m_Panel = Make<cCurrencyExchange>(false, &m_Text);
        m_Panel->m_CostText = m_Text;
        // Called by hand while the object is still inactive, after m_CostText has been set.
        m_Panel->OnAwake();
        m_Panel->GetGameObject()->SetActive(true);
    }
    double Held(eCurrencies currency) const { return ValueOf(m_Currencies->GetCurrency(currency)); }

    cCurrencyExchange* m_Panel = nullptr;
    Text* m_Text = nullptr;
};

TEST_F(Exchange, TheWholeBalanceBuysALikePerTenThousandCoins)
{
    EXPECT_EQ(Main::CurrencyExchange, m_Panel);
    EXPECT_EQ(m_Text->GetText(), "0 = 0");
    m_Currencies->AddCurrency(eCurrencies::COINS, Coins(25000.0));
    m_Panel->Maximum();
    EXPECT_EQ(m_Text->GetText(), "25.0K = 3");
    m_Panel->Exchange();
    EXPECT_DOUBLE_EQ(Held(eCurrencies::COINS), 0.0);
    // 25000 / 10000 is 2.5 likes. The panel shows this rounded as 3, but the balance receives the
    // exact 2.5.
    EXPECT_DOUBLE_EQ(Held(eCurrencies::LIKES), 2.5);
}

TEST_F(Exchange, LessThanOneLikeExchangesNothing)
{
    m_Currencies->AddCurrency(eCurrencies::COINS, Coins(9999.0));
    m_Panel->Maximum();
    // 9999 / 10000 is 0.9999, short of one like, so the exchange leaves both balances untouched.
    m_Panel->Exchange();
    EXPECT_DOUBLE_EQ(Held(eCurrencies::COINS), 9999.0);
    EXPECT_DOUBLE_EQ(Held(eCurrencies::LIKES), 0.0);
    m_Panel->Minimum();
    EXPECT_EQ(m_Text->GetText(), "0 = 0");
}

TEST_F(Exchange, CoinsEarnedOrSpentAfterTheOfferAreRespected)
{
    m_Currencies->AddCurrency(eCurrencies::COINS, Coins(20000.0));
    // Maximum fixes the offer at the 20000 held now. Exchange takes that amount and not the
    // balance at the time, so 500 remains and 2 likes are added.
    m_Panel->Maximum();
    // Earned after the offer: kept.
    m_Currencies->AddCurrency(eCurrencies::COINS, Coins(500.0));
    m_Panel->Exchange();
    EXPECT_DOUBLE_EQ(Held(eCurrencies::COINS), 500.0);
    EXPECT_DOUBLE_EQ(Held(eCurrencies::LIKES), 2.0);

    // Spent after the offer: no likes for coins that are gone.
    m_Currencies->AddCurrency(eCurrencies::COINS, Coins(19500.0));
    m_Panel->Maximum();
    // 500 + 19500 makes an offer of 20000, but only 5000 is left after this. The exchange then
    // takes no coins, and the likes stay at 2.
    m_Currencies->RemoveCurrency(eCurrencies::COINS, Coins(15000.0));
    m_Panel->Exchange();
    EXPECT_DOUBLE_EQ(Held(eCurrencies::COINS), 5000.0);
    EXPECT_DOUBLE_EQ(Held(eCurrencies::LIKES), 2.0);
}
} // namespace
