/*
 * Runs the level-up popup from its opening to its close. OnEnable asks m_Showing whether this is a
 * new showing; if so it writes the level, starts the opening clip, sets up the items, and sends
 * achievements, sound and analytics. The clip's event later raises the number through ChangeLevel.
 * On the way out, two page events from the game manager lead to OnTransitionOutStarted, whose work
 * runs once per close, and then to EndShow. OnAwake has to find the parts and subscribe before the
 * popup can do this.
 */
#include "interface/screens/cLevelUpScreen.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/savedata/cSaveDataComponent_Achievements.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/chef/cChefManager.h"
#include "features/xp/cXPManager.h"
#include "floor/pickups/cPickupManager.h"
#include "interface/audio/cAudioManager.h"
#include "interface/screens/ScreenParts.h"
#include "interface/screens/cBannerScreen.h"
#include "interface/screens/cLevelUpScreenBaseItem.h"
#include "services/analytics/cAnalyticsManager.h"

#include <algorithm>
#include <optional>

namespace
{
using eAchievements = cSaveDataComponent_Achievements::cAchievements::eAchievements;

constexpr float SPRINKLES_DELAY = 1.0f;
constexpr float SOUND_DELAY = 0.7f;

// The saved level counts from 0, so as a number it reads as the level just left: a saved 9 means
// level 10 was reached, and the popup shows 9 first, then 10. Without a player record it is 0.
int SavedLevel()
{
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    return player != nullptr ? player->m_Level : 0;
}
} // namespace

void cLevelUpScreen::Awake()
{
    // Also registers when the script is made outside a page (tests, tools).
    Main::LevelUpScreen = this;
}

void cLevelUpScreen::OnAwake()
{
    Main::LevelUpScreen = this;
    FindParts();
    // Keeps a second OnAwake from adding the same handlers again.
    if (!m_bSubscribed)
    {
        cGameManager::OnPageTransitionOutStarted.Add(this, &cLevelUpScreen::OnPageLeaving);
        cGameManager::OnPageTransitionOutFinished.Add(this, &cLevelUpScreen::OnTransitionOutEnded);
        m_bSubscribed = true;
    }
}

void cLevelUpScreen::OnDestroy()
{
    cGameManager::OnPageTransitionOutStarted.Remove(this, &cLevelUpScreen::OnPageLeaving);
    cGameManager::OnPageTransitionOutFinished.Remove(this, &cLevelUpScreen::OnTransitionOutEnded);
    // Another instance may have registered itself in the meantime; its pointer must stay.
    if (Main::LevelUpScreen == this)
    {
        Main::LevelUpScreen = nullptr;
    }
}

void cLevelUpScreen::FindParts()
{
    GameObject& root = *GetGameObject();
    if (m_CurrentLevelText == nullptr)
    {
        m_CurrentLevelText = ScreenParts::Find<Text>(root, "LevelText");
    }
    if (m_UnlockItems.empty())
    {
        root.GetComponentsInChildren<cLevelUpScreenBaseItem>(m_UnlockItems, true);
    }
    // Read once, before StackShownRows first moves an item; a later read would take moved items
    // for the page's layout. An item without a RectTransform still adds an entry, so the places
    // stay in step with m_UnlockItems.
    if (m_RowPositions.empty())
    {
        for (cLevelUpScreenBaseItem* item : m_UnlockItems)
        {
            const RectTransform* rect = item->Holder()->GetComponent<RectTransform>();
            m_RowPositions.push_back(rect != nullptr ? rect->m_AnchoredPosition : Vec2{});
        }
    }
    if (m_LevelUpAnim == nullptr)
    {
        m_LevelUpAnim = root.GetComponent<LegacyAnimation>();
        if (m_LevelUpAnim == nullptr)
        {
            MakeAnimation();
        }
    }
}

void cLevelUpScreen::MakeAnimation()
{
    m_LevelUpAnim = GetGameObject()->AddComponent<LegacyAnimation>();
    m_LevelUpAnim->m_UpdateMode = Animator::eUpdateMode::UNSCALED_TIME; // as the page's own animator
    // A clip that cannot be read costs only a warning; the other one is still added.
    for (const char* name : {CLIP_IN, CLIP_OUT})
    {
        const std::string path = Paths::Join(Paths::ReadOnly(), std::string("ui/clips/") + name + ".json");
        if (auto clip = AnimationClip::Load(path))
        {
            m_LevelUpAnim->AddClip(std::move(clip), name);
        }
        else
        {
            Log::Warning("Level-up popup: clip {} cannot be read", path);
        }
    }
    m_LevelUpAnim->SetDefaultClip(CLIP_IN);
    // Without this listener the text would stay on the level just left.
    m_LevelUpAnim->AddEventListener(CHANGE_LEVEL_EVENT, [this](const AnimationEvent&) { ChangeLevel(); });
}

void cLevelUpScreen::OnEnable()
{
    // Back from behind a priority popup: shown and reported already.
    if (!m_Showing.BeginShow())
    {
        return;
    }
    // Both are left over from the previous showing: a set m_bCloseStarted would block the next
    // close work, and an old banner style would announce the wrong feature. The reset must come
    // before the item loop, where the unlock item writes the new style.
    m_bCloseStarted = false;
    m_UnlockBannerStyleOnClose = -1;
    const int level = SavedLevel();
    ScreenParts::SetText(m_CurrentLevelText, std::to_string(level));
    // The opening clip runs from its start on every showing: its event turns the number into the
    // level reached, and its curve brings the badge back from the closing clip's smaller size (a
    // page hidden before that clip ended would otherwise keep both the old number and the size).
    if (m_LevelUpAnim != nullptr)
    {
        m_LevelUpAnim->Play(CLIP_IN);
        m_LevelUpAnim->Sample();
    }

    if (Main::PickupManager != nullptr)
    {
        Main::PickupManager->ShowSprinkles(SPRINKLES_DELAY);
    }
    if (Main::ChefManager != nullptr)
    {
        Main::ChefManager->ShowLevelUpMessage();
    }
    for (cLevelUpScreenBaseItem* item : m_UnlockItems)
    {
        item->SetUpUnlock();
    }
    // Goes by which holders are active, so it must follow the set-up of all items.
    StackShownRows();

    if (cSaveDataComponent_Achievements* achievements = Main::SaveDataComponentAchievements)
    {
        // Each case is one below the level it names, because the saved level is 0-based. Other
        // levels set no progress, but the submit after the switch still runs.
        switch (level)
        {
        case 9:
            achievements->SetAchievementProgress(eAchievements::REACH_LEVEL_10, 1.0f, false);
            break;
        case 24:
            achievements->SetAchievementProgress(eAchievements::REACH_LEVEL_25, 1.0f, false);
            break;
        case 49:
            achievements->SetAchievementProgress(eAchievements::REACH_LEVEL_50, 1.0f, false);
            break;
        default:
            break;
        }
        achievements->SubmitAtEndOfFrame();
    }

    if (Main::AudioManager != nullptr)
    {
        Main::AudioManager->TryPlaySound(cAudioManager::eSound::LEVEL_UP, SOUND_DELAY, true, true, 1.0f);
    }

    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        analytics->LevelUpEvent();
        // A source of coins: the reward of the saved level (held into the XP table).
        std::optional<cCurrencyTier> reward;
        // Without an XP manager or with an empty table the event is sent with no reward; the clamp
        // below would also have no valid range.
        if (const cXPManager* xp = Main::XPManager; xp != nullptr && !xp->m_XPData.m_Levels.empty())
        {
            const auto& levels = xp->m_XPData.m_Levels;
            const int last = static_cast<int>(levels.size()) - 1;
            // A level outside the table takes the nearest entry: with 50 levels, a saved level of
            // 60 reads index 49.
            reward = levels[static_cast<std::size_t>(std::clamp(level, 0, last))].m_Reward;
        }
        analytics->CustomResourceEvent(
            cAnalyticsManager::eFlowType::SOURCE, cAnalyticsManager::eCustomResourceItemType::REWARD,
            "LevelUp", 1, cAnalyticsManager::eCustomResourceCurrency::COINS, std::nullopt, reward);
    }
}

// Only shown items use up a place. With three items and the second hidden, the first gets place 0
// and the third place 1. Hidden items keep their old position, which does no harm as it is set
// again once they are shown.
void cLevelUpScreen::StackShownRows()
{
    std::size_t row = 0;
    for (std::size_t i = 0; i < m_UnlockItems.size() && i < m_RowPositions.size(); ++i)
    {
        GameObject* holder = m_UnlockItems[i]->Holder();
        RectTransform* rect = holder->GetComponent<RectTransform>();
        if (rect == nullptr || !holder->ActiveSelf())
        {
            continue;
        }
        rect->m_AnchoredPosition = m_RowPositions[row++];
    }
}

void cLevelUpScreen::OnPageLeaving(cPage::ePage page)
{
    if (page == cPage::ePage::LEVEL_UP_POPUP_SCREEN)
    {
        OnTransitionOutStarted();
    }
}

void cLevelUpScreen::OnTransitionOutEnded(cPage::ePage page)
{
    // Skips other pages, a popup merely hidden by a priority popup, and a showing that has already
    // ended.
    if (page != cPage::ePage::LEVEL_UP_POPUP_SCREEN || !m_Showing.IsClosing() || !m_Showing.IsShowing())
    {
        return;
    }
    // Dropped from the popup stack while it was leaving: this end is the close, so the close's
    // start runs now.
    if (!m_bCloseStarted)
    {
        OnTransitionOutStarted();
    }
    m_Showing.EndShow();
}

void cLevelUpScreen::OnTransitionOutStarted()
{
    if (!m_Showing.IsClosing() || m_bCloseStarted)
    {
        return; // hidden behind a priority popup: it will be back
    }
    // Set before the clip and the banner start, so that a second call for the same close returns
    // above.
    m_bCloseStarted = true;
    if (m_LevelUpAnim != nullptr)
    {
        m_LevelUpAnim->Play(CLIP_OUT);
    }
    if (m_UnlockBannerStyleOnClose != -1 && Main::BannerScreen != nullptr)
    {
        Main::BannerScreen->Show(m_UnlockBannerStyleOnClose);
    }
}

// Reads the saved level again and adds 1 to turn the 0-based value into the number players see.
void cLevelUpScreen::ChangeLevel()
{
    ScreenParts::SetText(m_CurrentLevelText, std::to_string(SavedLevel() + 1));
}
