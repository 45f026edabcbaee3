/*
 * Builds the shop page's three card lists and controls which tab is shown and where its list
 * stands. OnAwake finds the scene objects and then creates the cards, and OnEnable picks the tab,
 * resets the one-time opening choice and refreshes the cake buttons. Card i in m_StoreItemCards
 * stands for tier i, which the searches and scroll targets below rely on. SelectTab sets a scroll
 * target and clears m_ScrollFinishedTick; LateUpdate then holds that position until the page has
 * stopped moving. Tabs in the DISABLED state stay out of reach until an Unlock method changes
 * them.
 */
#include "features/shop/cStoreScreen.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/cGameplayConfiguration.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "features/boosts/cBoostsManager.h"
#include "features/shop/cStoreBoostCard.h"
#include "features/shop/cStoreItemCard.h"
#include "features/shop/cStoreManager.h"
#include "features/shop/cStoreUpgradeCard.h"
#include "features/tutorial/cFTUEManager.h"
#include "floor/board/cMergeItemsManager.h"
#include "interface/pages/cPage.h"
#include "interface/pages/cUILayout.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/ScreenParts.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace
{
using eTabState = cStoreTab::eTabState;
using eButtonType = cStoreItemCard::eButtonType;

// The size limit passed to the file read: 256 * 1024 = 262144 bytes.
constexpr std::size_t MAX_CARDS_FILE_BYTES = 256u * 1024u;

// The result may be null when the tab cannot be set up, and it still takes its slot in m_Tabs so
// that the tab constants keep matching. Users of an entry therefore test it first.
cStoreTab* SetUpTab(const GameObject& root, std::string_view name)
{
    return cStoreTab::SetUp(ScreenParts::FindObject(root, name), "Shop", name);
}

void BindTabButton(const GameObject& root, std::string_view name, std::function<void()> onClick)
{
    GameObject* object = ScreenParts::FindObject(root, name);
    if (object == nullptr)
    {
        return;
    }
    // An existing Button is reused, and the listener is added to it rather than replacing others.
    // Binding twice would run the click twice, which is why FindParts does this only while m_Tabs
    // is empty.
    Button* button = object->GetComponent<Button>();
    if (button == nullptr)
    {
        button = object->AddComponent<Button>();
    }
    button->m_OnClick.AddListener(std::move(onClick));
}

// A list: the viewport scrolls its content vertically.
ScrollRect* SetUpList(const GameObject& root, std::string_view viewport, GameObject* content)
{
    GameObject* object = ScreenParts::FindObject(root, viewport);
    // A null list is a valid result: ScrollTo returns early for it, so a layout without this list
    // simply does not scroll.
    if (object == nullptr || content == nullptr)
    {
        return nullptr;
    }
    ScrollRect* list = object->GetComponent<ScrollRect>();
    if (list == nullptr)
    {
        list = object->AddComponent<ScrollRect>();
    }
    list->m_Content = content->GetComponent<RectTransform>();
    list->m_bHorizontal = false;
    list->m_MovementType = ScrollRect::eMovementType::CLAMPED;
    return list;
}

// The card templates ("cakeCard", "boostCard"); an empty object when the file cannot be read.
nlohmann::json ReadCardTemplates(std::vector<std::string>& problems)
{
    const std::string path = Paths::Join(Paths::ReadOnly(), cStoreScreen::CARDS_FILE);
    const std::optional<std::string> text = Files::ReadText(path, MAX_CARDS_FILE_BYTES);
    nlohmann::json json;
    std::string error;
    // The message tells three cases apart: no text gives "cannot be read", a syntax error gives
    // the parser's own text, and valid JSON of another kind, such as an array, gives "not an
    // object". In each case the caller receives an empty object and builds no cards from
    // templates.
    if (!text || !Json::Parse(*text, json, error) || !json.is_object())
    {
        problems.push_back(path + ": " +
                           (text ? (error.empty() ? "not an object" : error) : "cannot be read"));
        return nlohmann::json::object();
    }
    return json;
}

// The i-th card of a list: at the top, one step below the one before.
void PlaceCard(GameObject& card, int index)
{
    if (auto* rect = card.GetComponent<RectTransform>())
    {
        // Anchor and pivot both sit at the top centre, so y is the distance of the card's top edge
        // below the content's top, as a negative number: -10 for card 0 and -10 - 2 * CARD_STEP
        // for card 2. ScrollTo takes the same 10 units off again.
        rect->m_AnchorMin = rect->m_AnchorMax = {0.5f, 1.0f};
        rect->m_Pivot = {0.5f, 1.0f};
        rect->m_AnchoredPosition = {0.0f, -10.0f - cStoreScreen::CARD_STEP * static_cast<float>(index)};
    }
}

// The content holds count cards.
void SizeContent(GameObject* content, int count)
{
    auto* rect = content != nullptr ? content->GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr)
    {
        return;
    }
    // The anchors stretch the content over the full width, so a width delta of 0 means as wide as
    // the parent. The extra 20 in the height is the 10 above the first card and 10 at the end; an
    // empty list is 20 high.
    rect->m_AnchorMin = {0.0f, 1.0f};
    rect->m_AnchorMax = {1.0f, 1.0f};
    rect->m_Pivot = {0.5f, 1.0f};
    rect->m_SizeDelta = {0.0f, cStoreScreen::CARD_STEP * static_cast<float>(count) + 20.0f};
    rect->m_AnchoredPosition = {0.0f, 0.0f};
}

void SetScrollInteractive(cStoreTab* tab, int count)
{
    if (tab != nullptr)
    {
        tab->SetScrollInteractive(count);
    }
}
} // namespace

void cStoreScreen::OnAwake()
{
    Main::StoreScreen = this;
    // The order matters: BuildCards needs the holders and tabs found here and returns without
    // building when the cake holder is missing.
    FindParts();
    BuildCards();
}

void cStoreScreen::Awake()
{
    // Also registers when the script is made outside a page (tests, tools).
    Main::StoreScreen = this;
}

void cStoreScreen::OnDestroy()
{
    // A newer screen may already have registered itself, and then the global has to stay as it is.
    if (Main::StoreScreen == this)
    {
        Main::StoreScreen = nullptr;
    }
}

void cStoreScreen::FindParts()
{
    const GameObject& root = *GetGameObject();
    // Tabs and click handlers are set up once, while the holders and lists below are looked up
    // again at each call. The handlers capture this screen, so it must live as long as the buttons
    // can be clicked.
    if (m_Tabs.empty())
    {
        m_Tabs = {SetUpTab(root, "CakesTab"), SetUpTab(root, "UpgradesTab"), SetUpTab(root, "BoostsTab")};
        BindTabButton(root, "CakesTabButton", [this] { GoToCakesTab(false); });
        BindTabButton(root, "UpgradesTabButton", [this] { GoToUpgradesTab(false); });
        BindTabButton(root, "BoostsTabButton", [this] { GoToBoostsTab(false); });
        // Until the feature unlocks say otherwise, only the cakes tab can be chosen.
        for (int tab : {UPGRADES_TAB, BOOSTS_TAB})
        {
            // DISABLED blocks both ways in: the GoTo methods accept only UNSELECTED tabs, and
            // SelectTab passes over disabled ones.
            if (m_Tabs[tab] != nullptr)
            {
                m_Tabs[tab]->SetSelectedState(eTabState::DISABLED);
            }
        }
    }
    m_CakeCardsHolder = ScreenParts::FindObject(root, "CakeCards");
    m_UpgradeCardsHolder = ScreenParts::FindObject(root, "UpgradeCards");
    m_BoostCardsHolder = ScreenParts::FindObject(root, "BoostCards");
    m_StoreScrollView = SetUpList(root, "CakeList", m_CakeCardsHolder);
    m_UpgradeScrollView = SetUpList(root, "UpgradeList", m_UpgradeCardsHolder);
    m_BoostScrollView = SetUpList(root, "BoostList", m_BoostCardsHolder);
    if (m_PageCanvas == nullptr)
    {
        m_PageCanvas = root.GetComponent<Canvas>();
    }
}

void cStoreScreen::BuildCards()
{
    // The built flag is set only once the holder is known, so a call that came too early can be
    // repeated. After that the cards are never made again. m_Tabs must already hold its three
    // entries, because they are indexed below without a size check.
    if (m_bBuilt || m_CakeCardsHolder == nullptr)
    {
        return;
    }
    m_bBuilt = true;
    std::vector<std::string> problems;
    const nlohmann::json templates = ReadCardTemplates(problems);
    const cGameplayConfiguration& config = cGameManager::ActiveConfiguration();
    const cMergeItemsManager* board = Main::MergeItemsManager;
    // Without a board there are 0 tiers and the list falls back on its minimum. As an example, 40
    // tiers with m_ShopLevelBehindHighest 5 and m_iGemItemsCount 3 give 38 cards.
    const int tiers = board != nullptr ? board->GetMergeItemDataCount() : 0;
    // At least two cake cards: the tutorial points at the second.
    const int count = std::max(2, tiers - config.m_ShopLevelBehindHighest + config.m_iGemItemsCount);
    if (templates.contains("cakeCard"))
    {
        for (int i = 0; i < count; ++i)
        {
            GameObject* card =
                cUILayout::BuildElement(*m_CakeCardsHolder, templates["cakeCard"], CARDS_FILE, problems);
            // Stopping instead of skipping keeps the list free of gaps, so that a card's index
            // stays equal to its tier. The cards made so far remain in use.
            if (card == nullptr)
            {
                break;
            }
            card->SetName("CakeCard" + std::to_string(i));
            PlaceCard(*card, i);
            auto* script = card->AddComponent<cStoreItemCard>();
            script->FindParts();
            script->SetData(board != nullptr ? board->GetMergeItemData(i) : nullptr);
            m_StoreItemCards.push_back(script);
        }
    }
    SizeContent(m_CakeCardsHolder, static_cast<int>(m_StoreItemCards.size()));
    SetScrollInteractive(m_Tabs[CAKES_TAB], static_cast<int>(m_StoreItemCards.size()));

    const std::vector<cBoostData>* boosts =
        Main::BoostsManager != nullptr ? &Main::BoostsManager->m_BoostData : nullptr;
    if (boosts != nullptr && m_BoostCardsHolder != nullptr && templates.contains("boostCard"))
    {
        for (std::size_t i = 0; i < boosts->size(); ++i)
        {
            GameObject* card =
                cUILayout::BuildElement(*m_BoostCardsHolder, templates["boostCard"], CARDS_FILE, problems);
            if (card == nullptr)
            {
                break;
            }
            card->SetName("BoostCard" + std::to_string(i));
            PlaceCard(*card, static_cast<int>(i));
            auto* script = card->AddComponent<cStoreBoostCard>();
            // The flag alternates down the list: cards 0, 2 and 4 get true, cards 1 and 3 get
            // false.
            script->SetUp(&(*boosts)[i], i % 2 == 0);
            m_StoreBoostCards.push_back(script);
        }
    }
    // Also runs when no boost card was made, which shrinks the content to its margins and reports
    // a count of 0 to the tab.
    SizeContent(m_BoostCardsHolder, static_cast<int>(m_StoreBoostCards.size()));
    SetScrollInteractive(m_Tabs[BOOSTS_TAB], static_cast<int>(m_StoreBoostCards.size()));

    // The decor upgrade cards place themselves in their list, one per level of the upgrade table.
    if (m_UpgradeCardsHolder != nullptr)
    {
        m_StoreUpgradeCards = cStoreUpgradeCard::FillUpgradeCards(*m_UpgradeCardsHolder);
        SetScrollInteractive(m_Tabs[UPGRADES_TAB], static_cast<int>(m_StoreUpgradeCards.size()));
    }
    // Problems from reading the file and from building both kinds of card are gathered first and
    // logged together here.
    for (const std::string& problem : problems)
    {
        Log::Warning("{}", problem);
    }
    // Has to follow the card creation, since it walks m_StoreItemCards.
    CalculateHighestTierCoinCake();
}

void cStoreScreen::Start()
{
    if (m_PageCanvas == nullptr)
    {
        return;
    }
    // The trims have canvases of their own and take over the page's sort order once, here; a later
    // change of the page's order is not passed on to them.
    for (const char* trim : {"CakesTrim", "UpgradesTrim", "BoostsTrim"})
    {
        if (Canvas* canvas = ScreenParts::Find<Canvas>(*GetGameObject(), trim))
        {
            canvas->SetSortOrder(m_PageCanvas->SortOrder());
        }
    }
}

void cStoreScreen::OnEnable()
{
    // Comes before SelectTab, which scrolls to this tier when no card offers a video.
    CalculateHighestTierCoinCake();
    SelectTab(m_nTabToOpenOn);
    // The requested tab holds for one opening only; the next one starts on the cakes again unless
    // a new request is made.
    m_nTabToOpenOn = CAKES_TAB;
    if (Main::StoreManager != nullptr)
    {
        // Brings the free-cake flag up to date before the refresh below. That call refreshes the
        // cards itself only when the wait is over and the page counts as active, so the explicit
        // refresh is still needed.
        Main::StoreManager->CheckIfCanShowFreeItem();
    }
    RefreshStoreItems();
}

void cStoreScreen::RefreshStoreItems()
{
    // The inputs are read once and shared, so the cards in one pass are judged by the same values.
    const cStoreItemCard::cButtonInputs shop = cStoreItemCard::ShopInputs();
    for (cStoreItemCard* card : m_StoreItemCards)
    {
        card->UpdateButtonState(shop);
    }
}

bool cStoreScreen::IsTransitioning() const
{
    // Asks the page on this object, whereas the GoTo methods ask the UI manager about any
    // transition. Without a page component nothing is moving.
    const cPage* page = GetGameObject()->GetComponent<cPage>();
    return page != nullptr && page->IsInTransition();
}

void cStoreScreen::SelectTab(int tab, bool /*instant*/)
{
    for (std::size_t i = 0; i < m_Tabs.size(); ++i)
    {
        cStoreTab* entry = m_Tabs[i];
        if (i == CAKES_TAB)
        {
            if (cSaveDataPlayer* player = Main::SaveDataPlayer())
            {
                player->SetNewCakeCTA(false);
            }
        }
        // Disabled tabs keep their state, so choosing a tab can never unlock one.
        if (entry == nullptr || entry->GetState() == eTabState::DISABLED)
        {
            continue;
        }
        entry->SetSelectedState(static_cast<int>(i) == tab ? eTabState::SELECTED : eTabState::UNSELECTED);
    }
    if (tab == UPGRADES_TAB)
    {
        // The first level still on sale, else the last card (none without cards).
        m_UpgradeScrollToItem = nullptr;
        for (const cStoreUpgradeCard* card : m_StoreUpgradeCards)
        {
            if (card->GetIsPurchasable())
            {
                m_UpgradeScrollToItem = card->GetGameObject();
                break;
            }
        }
        if (m_UpgradeScrollToItem == nullptr && !m_StoreUpgradeCards.empty())
        {
            m_UpgradeScrollToItem = m_StoreUpgradeCards.back()->GetGameObject();
        }
        // Scrolls at once, and the target is kept so that LateUpdate can repeat this while the
        // page is still moving in.
        ScrollTo(m_UpgradeScrollView, m_UpgradeScrollToItem);
    }
    else if (tab == CAKES_TAB)
    {
        // A card that offers a video takes precedence; otherwise the list goes to the highest coin
        // tier. The range test covers an empty card list, where that tier is still 0.
        m_CakeShopVideoItem = GetCakeVideoItem();
        const cStoreItemCard* target = m_CakeShopVideoItem;
        if (target == nullptr && m_nHighestCoinTier >= 0 &&
            m_nHighestCoinTier < static_cast<std::int32_t>(m_StoreItemCards.size()))
        {
            target = m_StoreItemCards[static_cast<std::size_t>(m_nHighestCoinTier)];
        }
        if (target != nullptr)
        {
            ScrollTo(m_StoreScrollView, target->GetGameObject());
        }
    }
    // Restarts the settling count in LateUpdate; left at 1, the new tab's position would not be
    // held after the transition.
    m_ScrollFinishedTick = 0;
}

void cStoreScreen::ScrollTo(ScrollRect* list, const GameObject* card)
{
    if (list == nullptr || list->m_Content == nullptr || card == nullptr)
    {
        return;
    }
    const auto* cardRect = card->GetComponent<RectTransform>();
    const auto* viewport = list->GetGameObject()->GetComponent<RectTransform>();
    if (cardRect == nullptr || viewport == nullptr)
    {
        return;
    }
    // The distance the content can travel inside the viewport, for example 1000 - 400 = 600.
    const float range = list->m_Content->Size().y - viewport->Size().y;
    // The content fits completely, so it is put at the top. This also keeps the division below
    // from dividing by 0.
    if (range <= 0.0f)
    {
        list->SetVerticalNormalizedPosition(1.0f);
        return;
    }
    // Position 1 is the top of the list and 0 the bottom. With a range of 600, a card at y = -160
    // is 150 from the top and gives 1 - 150 / 600 = 0.75. A card at y = -910 gives -0.5, which is
    // clamped to 0, so the last cards show at the end of the list and not at its top edge.
    const float fromTop = -cardRect->m_AnchoredPosition.y - 10.0f;
    list->SetVerticalNormalizedPosition(std::clamp(1.0f - fromTop / range, 0.0f, 1.0f));
}

void cStoreScreen::GoToCakesTab(bool ignore)
{
    // Only an UNSELECTED tab can be chosen, so clicks on the current tab or on a disabled one do
    // nothing, and neither do clicks during a page transition. Passing true for ignore turns the
    // call off.
    if (ignore || (Main::UIManager != nullptr && Main::UIManager->IsTransitioning()) || m_Tabs.empty() ||
        m_Tabs[CAKES_TAB] == nullptr || m_Tabs[CAKES_TAB]->GetState() != eTabState::UNSELECTED)
    {
        return;
    }
    SelectTab(CAKES_TAB);
}

void cStoreScreen::GoToUpgradesTab(bool ignore)
{
    if (ignore || (Main::UIManager != nullptr && Main::UIManager->IsTransitioning()) ||
        m_Tabs.size() <= UPGRADES_TAB || m_Tabs[UPGRADES_TAB] == nullptr ||
        m_Tabs[UPGRADES_TAB]->GetState() != eTabState::UNSELECTED)
    {
        return;
    }
    SelectTab(UPGRADES_TAB);
}

void cStoreScreen::GoToBoostsTab(bool ignore)
{
    if (ignore || (Main::UIManager != nullptr && Main::UIManager->IsTransitioning()) ||
        m_Tabs.size() <= BOOSTS_TAB || m_Tabs[BOOSTS_TAB] == nullptr ||
        m_Tabs[BOOSTS_TAB]->GetState() != eTabState::UNSELECTED)
    {
        return;
    }
    SelectTab(BOOSTS_TAB);
    // The boosts tutorial moves on only after the tab was really selected; a click rejected above
    // leaves it at its step.
    if (Main::FTUEManager != nullptr && Main::FTUEManager->IsTutorialActive(cFTUEManager::eType::BOOSTS))
    {
        Main::FTUEManager->ProgressTutorial(cFTUEManager::eContinueType::BUTTON);
    }
}

void cStoreScreen::UnlockUpgrades(bool unlocked, bool /*instant*/)
{
    if (m_Tabs.size() > UPGRADES_TAB && m_Tabs[UPGRADES_TAB] != nullptr)
    {
        // UNSELECTED makes the tab clickable without showing it; the player or SelectTab still has
        // to choose it.
        m_Tabs[UPGRADES_TAB]->SetSelectedState(unlocked ? eTabState::UNSELECTED : eTabState::DISABLED);
    }
}

void cStoreScreen::UnlockBoosts(bool unlocked, bool /*instant*/)
{
    if (m_Tabs.size() > BOOSTS_TAB && m_Tabs[BOOSTS_TAB] != nullptr)
    {
        // Works as for the upgrades tab, and is skipped while the tabs have not been set up yet.
        m_Tabs[BOOSTS_TAB]->SetSelectedState(unlocked ? eTabState::UNSELECTED : eTabState::DISABLED);
    }
}

void cStoreScreen::SetButtonsInteractable(bool interactable)
{
    if (Main::UIManager != nullptr)
    {
        if (cPage* page = Main::UIManager->TryGetPage(cPage::ePage::STORE_SCREEN))
        {
            page->SetButtonsInteractable(interactable);
        }
    }
    // The decor cards are told separately, and this also happens when the UI manager or the page
    // cannot be found.
    for (cStoreUpgradeCard* card : m_StoreUpgradeCards)
    {
        card->SetButtonsInteractable(interactable);
    }
}

int cStoreScreen::GetHighestAvailableCake()
{
    // Button states are stored in the cards, so they are refreshed before being searched.
    RefreshStoreItems();
    // Searches from the highest tier down. With five cards of which the last two are locked, the
    // result is 2. A result of 0 can also mean that all cards are locked or that there are none.
    for (int i = static_cast<int>(m_StoreItemCards.size()) - 1; i >= 0; --i)
    {
        if (m_StoreItemCards[static_cast<std::size_t>(i)]->GetButtonState() != eButtonType::LOCKED)
        {
            return i;
        }
    }
    return 0;
}

bool cStoreScreen::CanAffordSomething() const
{
    const cMergeItemsManager* board = Main::MergeItemsManager;
    if (board == nullptr || m_StoreItemCards.empty())
    {
        return false;
    }
    // Looks only at a window of tiers, from two below the quick-buy level up to the coin level,
    // but at least up to card 2 and never past the last card. Quick-buy level 6 and coin level 8
    // with 12 cards check 4 to 8; levels 1 and 0 with two cards check 0 to 1. If the start lies
    // above the end, nothing is checked and the answer is false.
    const int from = std::max(0, board->GetQuickBuyLevel() - 2);
    const int to =
        std::min(std::max(2, board->GetShopCoinsLevel()), static_cast<int>(m_StoreItemCards.size()) - 1);
    for (int i = from; i <= to; ++i)
    {
        const cStoreItemCard* card = m_StoreItemCards[static_cast<std::size_t>(i)];
        // Uses the state from the last refresh; this const method does not refresh the cards
        // itself.
        if (card->GetButtonState() == eButtonType::COINS && card->CanAfford())
        {
            return true;
        }
    }
    return false;
}

std::vector<Transform*> cStoreScreen::GetStorePurchaseButtonTransforms() const
{
    std::vector<Transform*> transforms;
    // Only the boost cards contribute, and those without a button are left out, so positions in
    // the result need not match card indexes.
    for (const cStoreBoostCard* card : m_StoreBoostCards)
    {
        if (card->m_Button != nullptr)
        {
            transforms.push_back(&card->m_Button->GetTransform());
        }
    }
    return transforms;
}

cStoreItemCard* cStoreScreen::GetFTUEItem() const
{
    // Index 1 is the second cake card. The size test covers a list that was not built, for
    // instance because the templates could not be read.
    return m_StoreItemCards.size() > 1 ? m_StoreItemCards[1] : nullptr;
}

cStoreItemCard* cStoreScreen::GetCakeVideoItem() const
{
    // Goes up from tier 0, so with several video cards the lowest tier wins.
    for (cStoreItemCard* card : m_StoreItemCards)
    {
        if (card->GetButtonState() == eButtonType::VIDEOS)
        {
            return card;
        }
    }
    return nullptr;
}

void cStoreScreen::CalculateHighestTierCoinCake()
{
    m_nHighestCoinTier = 0;
    for (std::size_t i = 0; i < m_StoreItemCards.size(); ++i)
    {
        // Stops at the first card that is not sold for coins, so the result is the end of the
        // unbroken run from card 0: coins, coins, coins, video, coins gives 2. It is also 0 when
        // the first card is not a coin card or the list is empty, which is why users check it
        // against the list size.
        if (m_StoreItemCards[i]->GetButtonState() != eButtonType::COINS)
        {
            break;
        }
        m_nHighestCoinTier = static_cast<std::int32_t>(i);
    }
}

void cStoreScreen::OnVideoAdWatchedSuccessfully()
{
    // The level to shorten is the one the decor cards name; without one there is nothing to do.
    m_VideoUpgrade = nullptr;
}

int cStoreScreen::GetSelectedTab() const
{
    for (std::size_t i = 0; i < m_Tabs.size(); ++i)
    {
        if (m_Tabs[i] != nullptr && m_Tabs[i]->GetState() == eTabState::SELECTED)
        {
            return static_cast<int>(i);
        }
    }
    // No tab is selected, or the tabs have not been set up yet.
    return -1;
}

void cStoreScreen::LateUpdate()
{
    const bool transitioning = IsTransitioning();
    const cStoreTab* cakes = m_Tabs.empty() ? nullptr : m_Tabs[CAKES_TAB];
    if (cakes != nullptr && cakes->GetState() == eTabState::SELECTED)
    {
        // While the page moves, the list is kept on the video card in each frame. The first frame
        // after that only raises the tick to 1 and the second drops the target, after which the
        // player can scroll freely.
        if (m_CakeShopVideoItem != nullptr)
        {
            if (transitioning)
            {
                ScrollTo(m_StoreScrollView, m_CakeShopVideoItem->GetGameObject());
            }
            else if (m_ScrollFinishedTick <= 0)
            {
                ++m_ScrollFinishedTick;
            }
            else
            {
                m_CakeShopVideoItem = nullptr;
            }
        }
        else if (transitioning || m_ScrollFinishedTick <= 0)
        {
            if (m_nHighestCoinTier >= 0 &&
                m_nHighestCoinTier < static_cast<std::int32_t>(m_StoreItemCards.size()))
            {
                ScrollTo(m_StoreScrollView,
                         m_StoreItemCards[static_cast<std::size_t>(m_nHighestCoinTier)]->GetGameObject());
            }
            if (!transitioning)
            {
                ++m_ScrollFinishedTick;
            }
        }
    }
    const cStoreTab* upgrades = m_Tabs.size() > UPGRADES_TAB ? m_Tabs[UPGRADES_TAB] : nullptr;
    if (upgrades != nullptr && upgrades->GetState() == eTabState::SELECTED &&
        m_UpgradeScrollToItem != nullptr)
    {
        // Runs for as long as a target is set, so the target has to be cleared or the player could
        // not move the list. After the transition it scrolls in two more frames: the first raises
        // the tick, the second clears the target.
        ScrollTo(m_UpgradeScrollView, m_UpgradeScrollToItem);
        if (!transitioning)
        {
            if (m_ScrollFinishedTick <= 0)
            {
                ++m_ScrollFinishedTick;
            }
            else
            {
                m_UpgradeScrollToItem = nullptr;
            }
        }
    }
}
