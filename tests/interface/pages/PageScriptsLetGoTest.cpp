// The scripts a page wakes by hand subscribe to the game's events; when the scene goes, every page
// goes with it, switched on or not, and no handler may be left pointing at a destroyed script.

#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "engine/World.h"
#include "tests/support/GameFixture.h"

namespace
{
class PageScriptsLetGo : public GameFixture
{
};

TEST_F(PageScriptsLetGo, DestroyingTheSceneLeavesNoHandlerOfAPageThatNeverShowed)
{
    ASSERT_TRUE(StartSession());
    ASSERT_GT(cEventManager::OnBonusMultiplierChanged.Count(), 0u);
    World::Reset(); // the scene goes, the game's statics stay as they are
    EXPECT_EQ(cEventManager::OnBonusMultiplierChanged.Count(), 0u);
    EXPECT_EQ(cGameManager::OnPageTransitionOutStarted.Count(), 0u);
    EXPECT_EQ(cGameManager::OnPageTransitionInFinished.Count(), 0u);
    EXPECT_EQ(cEventManager::OnEarningSlotChanged.Count(), 0u);
    // With them gone the event can be raised again without reaching a dead script.
    cEventManager::OnBonusMultiplierChanged.Raise();
}
} // namespace
