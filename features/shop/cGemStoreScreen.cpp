/*
 * Runs the gem store page: it finds its parts by name, switches between two tabs, and pays gems
 * once for a visit to the social page. The reward spans two moments: OnFacebookLikePressed opens
 * the address and sets m_bFacebookLikePressed, and a later focus or resume event leads to
 * OnReturnToGame, which checks the player record, deposits the gems and saves. The tab shown on
 * opening comes from openingPage, which OnEnable uses once and sets back to Gems. FindParts must
 * run before the page is enabled, as the tabs and titles come from it.
 */
#include "features/shop/cGemStoreScreen.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/cGameplayConfiguration.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/utils/cLocalization.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "interface/pages/cButton.h"
#include "native/JavaBridge.h"
#include "native/NativeServices.h"

#include <algorithm>

namespace
{
using eTabState = cStoreTab::eTabState;
using eSetting = cSaveDataPlayer::ePlayerSettings;

constexpr const char* TITLE_GEMS = "UI/GemStore/TabTitle_Gems";
constexpr const char* TITLE_VIP = "UI/GemStore/TabTitle_VIP";
constexpr const char* REWARD_REASON = "Facebook like";

// An address the system browser may be given: https, something after the scheme, and no
// whitespace or control characters (which could smuggle a second argument to the opener).
bool IsSafeHttpsAddress(const std::string& address)
{
    constexpr std::string_view scheme = "https://";
    if (address.size() <= scheme.size() || address.compare(0, scheme.size(), scheme) != 0)
    {
        return false;
    }
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be negative
    // and count as a control character.
    return std::none_of(address.begin(), address.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

// Without a game manager the amount comes from a default-constructed configuration, built once on
// first use.
std::int32_t FacebookLikeGems()
{
    static const cGameplayConfiguration defaults;
    return Main::GameManager != nullptr ? Main::GameManager->m_Configuration.m_FacebookLikeGems
                                        : defaults.m_FacebookLikeGems;
}

// Gives null both when no child has the name and when the child lacks the component, so callers
// need a single check.
template <class T> T* FindIn(const GameObject& root, std::string_view name)
{
    GameObject* found = root.FindChild(name);
    return found != nullptr ? found->GetComponent<T>() : nullptr;
}

// A tab object with its looks as children; the tab component is added when the page has none.
cStoreTab* SetUpTab(const GameObject& root, std::string_view name)
{
    return cStoreTab::SetUp(root.FindChild(name), "Gem store", name);
}

// The tab buttons are plain buttons bound here (they run no game command).
void BindTabButton(const GameObject& root, std::string_view name, std::function<void()> onClick)
{
    GameObject* object = root.FindChild(name);
    if (object == nullptr)
    {
        return;
    }
    Button* button = object->GetComponent<Button>();
    if (button == nullptr)
    {
        button = object->AddComponent<Button>();
    }
    // Listeners add up: binding the same button twice would run its action twice per click. The
    // m_Tabs check in FindParts prevents that.
    button->m_OnClick.AddListener(std::move(onClick));
}
} // namespace

void cGemStoreScreen::OnAwake()
{
    Main::GemStoreScreen = this;
    FindParts();
}

void cGemStoreScreen::Awake()
{
    // Also registers when the script is made outside a page (tests, tools).
    Main::GemStoreScreen = this;
}

void cGemStoreScreen::FindParts()
{
    const GameObject& root = *GetGameObject();
    // The order of the list must match GEMS_TAB and VIP_TAB, which index it. An already filled
    // list skips the button binding as well as the tab setup.
    if (m_Tabs.empty())
    {
        m_Tabs = {SetUpTab(root, "GemsTab"), SetUpTab(root, "VIPTab")};
        BindTabButton(root, "GemsTabButton", [this] { GoToGems(); });
        BindTabButton(root, "VIPTabButton", [this] { GoToVIP(); });
    }
    if (m_TitleText.empty())
    {
        std::vector<Text*> texts;
        root.GetComponentsInChildren<Text>(texts, true);
        for (Text* text : texts)
        {
            if (text->GetGameObject()->Name() == "Title")
            {
                m_TitleText.push_back(text);
            }
        }
    }
    // A canvas on the page's own object wins over a child named "PageCanvas"; with neither, Start
    // leaves the sort order of the trims alone.
    if (m_PageCanvas == nullptr)
    {
        m_PageCanvas = root.GetComponent<Canvas>();
        if (m_PageCanvas == nullptr)
        {
            m_PageCanvas = FindIn<Canvas>(root, "PageCanvas");
        }
    }
    m_GemsTrim = m_GemsTrim != nullptr ? m_GemsTrim : FindIn<Canvas>(root, "GemsTrim");
    m_VIPTrim = m_VIPTrim != nullptr ? m_VIPTrim : FindIn<Canvas>(root, "VIPTrim");
    if (m_FacebookLikeHolder == nullptr)
    {
        m_FacebookLikeHolder = root.FindChild("FacebookLikeHolder");
    }
    // The button is searched for only below the holder, and the first one with the FACEBOOK_LIKE
    // command is taken. Without a holder it stays null, which SetFacebookButtonInteractable
    // tolerates.
    if (m_FacebookButton == nullptr && m_FacebookLikeHolder != nullptr)
    {
        std::vector<cButton*> buttons;
        m_FacebookLikeHolder->GetComponentsInChildren<cButton>(buttons, true);
        for (cButton* button : buttons)
        {
            if (button->m_Button == cButton::eButton::FACEBOOK_LIKE)
            {
                m_FacebookButton = button;
                break;
            }
        }
    }
}

void cGemStoreScreen::Start()
{
    // The trims draw just above the page.
    if (m_PageCanvas != nullptr)
    {
        for (Canvas* trim : {m_GemsTrim, m_VIPTrim})
        {
            if (trim != nullptr)
            {
                // Relative to the page's own order: a page at 10 puts both trims at 11.
                trim->SetSortOrder(m_PageCanvas->SortOrder() + 1);
            }
        }
    }
}

void cGemStoreScreen::OnEnable()
{
    SelectTab(openingPage);
    // The choice counts for one opening; without this reset the page would keep opening on VIP
    // after a single OpenOnVIP.
    openingPage = GEMS_TAB;
    if (m_FacebookLikeHolder != nullptr)
    {
        // Checked at each opening, so a player who already has the reward is not offered the
        // button again.
        m_FacebookLikeHolder->SetActive(!HasLikedFacebookPage());
    }
}

void cGemStoreScreen::OnDestroy()
{
    if (Main::GemStoreScreen == this)
    {
        Main::GemStoreScreen = nullptr;
    }
}

void cGemStoreScreen::SelectTab(int tab)
{
    for (std::size_t i = 0; i < m_Tabs.size(); ++i)
    {
        cStoreTab* entry = m_Tabs[i];
        if (entry == nullptr || entry->GetState() == eTabState::DISABLED)
        {
            continue;
        }
        entry->SetSelectedState(static_cast<int>(i) == tab ? eTabState::SELECTED : eTabState::UNSELECTED);
    }
    const std::string title(cLocalization::GetTranslation(tab != GEMS_TAB ? TITLE_VIP : TITLE_GEMS));
    for (Text* text : m_TitleText)
    {
        if (text != nullptr)
        {
            text->SetText(title);
        }
    }
}

// Acts only from UNSELECTED, so pressing the tab that is already open changes nothing.
void cGemStoreScreen::GoToGems()
{
    if (m_Tabs.size() > GEMS_TAB && m_Tabs[GEMS_TAB] != nullptr &&
        m_Tabs[GEMS_TAB]->GetState() == eTabState::UNSELECTED)
    {
        SelectTab(GEMS_TAB);
    }
}

void cGemStoreScreen::GoToVIP()
{
    if (m_Tabs.size() > VIP_TAB && m_Tabs[VIP_TAB] != nullptr &&
        m_Tabs[VIP_TAB]->GetState() != eTabState::SELECTED)
    {
        SelectTab(VIP_TAB);
    }
}

bool cGemStoreScreen::IsVIPSelected() const
{
    return m_Tabs.size() > VIP_TAB && m_Tabs[VIP_TAB] != nullptr &&
           m_Tabs[VIP_TAB]->GetState() == eTabState::SELECTED;
}

void cGemStoreScreen::OpenOnVIP()
{
    // Must be set before the store is shown, because OnEnable reads it to pick the tab. If there
    // is no game manager the choice waits for the next opening.
    openingPage = VIP_TAB;
    if (Main::GameManager != nullptr)
    {
        Main::GameManager->ShowGemStore();
    }
}

// Either mark in the record is enough to count as rewarded. Without a record the answer is false,
// which is why OnReturnToGame tests the record separately.
bool cGemStoreScreen::HasLikedFacebookPage()
{
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    return player != nullptr &&
           (player->GetFacebookLided() || player->GetPlayerSetting(eSetting::PLAYER_HAS_LIKED_FB_PAGE));
}

void cGemStoreScreen::OnFacebookLikePressed()
{
    const std::string address = Settings::Get(SOCIAL_PAGE_SETTING, DEFAULT_SOCIAL_PAGE);
    if (!IsSafeHttpsAddress(address))
    {
        Log::Error("The social page setting {} is not an https address; the social page is not opened",
                   SOCIAL_PAGE_SETTING);
        return;
    }
    try
    {
        NativeServices::Bridge().OpenUrl(address);
    }
    catch (const JavaException& e)
    {
        // Nothing was opened, so the return to the game pays nothing.
        Log::Error("Couldn't open {}: {}", address, e.what());
        return;
    }
    // Set only after OpenUrl has returned without an exception, so a refused address or a failed
    // opening leaves no reward pending. The button then stays locked until the player returns,
    // which keeps a second press from opening the page again.
    m_bFacebookLikePressed = true;
    SetFacebookButtonInteractable(false);
    Log::Info("cGemStoreScreen.OnFacebookLikePressed: opened the social page");
}

void cGemStoreScreen::OnApplicationFocus(bool focused)
{
    if (focused)
    {
        OnReturnToGame();
    }
}

void cGemStoreScreen::OnApplicationPause(bool paused)
{
    // Some devices report the return from the browser as an end of pause without a focus change.
    if (!paused)
    {
        OnReturnToGame();
    }
}

// One return can arrive as both a focus and a pause event. The first call that pays clears the
// press and marks the record, so the second finds nothing to do.
void cGemStoreScreen::OnReturnToGame()
{
    // Done before the checks, so the button is usable again after any return, whether or not a
    // reward follows.
    SetFacebookButtonInteractable(true);
    if (!m_bFacebookLikePressed)
    {
        return;
    }
    cSaveDataPlayer* player = Main::SaveDataPlayer();
    if (player == nullptr || HasLikedFacebookPage())
    {
        m_bFacebookLikePressed = false;
        return;
    }
    const std::int32_t gems = FacebookLikeGems();
    // With no positive amount configured the press is dropped but the record stays unmarked, so a
    // later press can still pay once an amount is set.
    if (gems <= 0)
    {
        m_bFacebookLikePressed = false;
        return;
    }
    if (Main::Gems == nullptr)
    {
        // Marking the record now would lose the reward; the press stays pending for the next return.
        Log::Warning("Social page reward of {} gems held back: there is no gems account yet", gems);
        return;
    }
    // From here on nothing can refuse the payment. The press is cleared and the record marked
    // ahead of the deposit, so a return event raised while the deposit runs cannot pay a second
    // time.
    m_bFacebookLikePressed = false;
    player->SetFacebookLiked(true);
    player->SetPlayerSetting(eSetting::PLAYER_HAS_LIKED_FB_PAGE, true);
    if (m_FacebookLikeHolder != nullptr)
    {
        m_FacebookLikeHolder->SetActive(false);
    }
    Main::Gems->DepositReward(gems, REWARD_REASON);
    Log::Info("Social page reward: {} gems", gems);
    // Written at once, so that a run that ends before the next save cannot pay the reward again.
    if (Main::SaveDataManager != nullptr && Main::SaveDataComponentPlayer != nullptr)
    {
        Main::SaveDataManager->SaveGame(*Main::SaveDataComponentPlayer);
    }
    // Comes after the save, so that the announcement follows a payment already handed over for
    // writing. The check is needed because calling an empty std::function throws.
    if (m_OnFacebookRewardPaid)
    {
        m_OnFacebookRewardPaid(gems);
    }
}

void cGemStoreScreen::SetFacebookButtonInteractable(bool interactable)
{
    if (m_FacebookButton == nullptr)
    {
        return;
    }
    // The cButton holds the command, while the clickable state belongs to the Button on the same
    // object; without one the call has no effect.
    if (Button* button = m_FacebookButton->GetGameObject()->GetComponent<Button>())
    {
        button->SetInteractable(interactable);
    }
}
