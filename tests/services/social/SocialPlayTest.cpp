/*
 * Checks how social players, their scores and the manager's list behave, using a recording service
 * in place of a real platform. Each fixture test starts from reset static state with a new
 * manager, whose local player is reached through Me(). Players and accounts are added through
 * AddSocialPlayer, scores then go in through the player or the manager, and the tests compare the
 * result codes, the stored entries and what the service was told. The last test needs no manager
 * and works on plain game data.
 */
#include "services/social/SocialPlay.h"

#include "tests/support/StaticState.h"

#include <gtest/gtest.h>

namespace
{
using eSetScoreResult = SocialPlayEnums::eSetScoreResult;
using eEqualResult = SocialPlayEnums::eEqualResult;

// A platform service whose descriptions carry "username", recording the scores it is told.
class RecordingService : public IService
{
public:
    std::string Name() const override { return "Recording"; }
    bool IsBusy() const override { return false; }
    bool IsMarkedNotInstalled(const SocialDescription&) const override { return false; }
    std::string GetNameForLog(const SocialDescription& d) const override
    {
        // The name for logs, the first name and the last name all come from the same entry, yet
        // the tests expect FullName() to be "Ann" and not the name twice.
        return SelfImplementation::Entry(d, "username");
    }
    std::string GetFirstName(const SocialDescription& d) const override
    {
        return SelfImplementation::Entry(d, "username");
    }
    std::string GetLastName(const SocialDescription& d) const override
    {
        return SelfImplementation::Entry(d, "username");
    }
    void UnpackExtras(cSocialPlayerData&, const SocialDescription*) override {}
    void UpdateAvatar(cSocialPlayerData&) override {}
    void OnUpdateMyScore(std::int32_t score, const std::string& board, std::int32_t) override
    {
        // Stored as board then score, the reverse of the parameter order, so expected values are
        // written as {"Main", 50}.
        m_Submitted.emplace_back(board, score);
    }
    void ClearGlobalLoadedLeaderboards() override {}

    std::vector<std::pair<std::string, std::int32_t>> m_Submitted;
};

class SocialPlayTest : public ::testing::Test
{
protected:
    SocialPlayer& AddPlayer(const std::string& id)
    {
        // The id doubles as the user name. The final false adds a separate player; the tests pass
        // true to attach an account to the local player instead.
        return *m_Manager.AddSocialPlayer(m_Service, {{"id", id}, {"username", id}}, false);
    }

    // Declared before the manager so that the static state is reset before the manager is built,
    // and reset again only after the manager and the service are gone.
    StaticState m_Statics;
    DefaultSocialPlayManager m_Manager;
    RecordingService m_Service;
};

TEST_F(SocialPlayTest, TheLocalPlayerIsMeOnTheLocalServiceAndGainsAPlatformAccount)
{
    SocialPlayer* me = m_Manager.Me();
    ASSERT_NE(me, nullptr);
    // Building the fixture's manager is enough to make it the one that SocialPlay::Manager()
    // returns.
    EXPECT_EQ(SocialPlay::Manager(), &m_Manager);
    EXPECT_EQ(me->GetPlayerData(SocialPlay::SelfService()).FullName(), "Me");
    EXPECT_EQ(me->GetNumberOfSocialServices(), 1);

    // With true as the last argument the account joins Me: the list still holds 1 player, who now
    // has 2 services, and the old name "Me" is kept as an additional id.
    m_Manager.AddSocialPlayer(m_Service, {{"id", "g1"}, {"username", "Ann"}}, true);
    EXPECT_EQ(m_Manager.GetNumberOfSocialPlayers(), 1);
    EXPECT_EQ(me->GetNumberOfSocialServices(), 2);
    EXPECT_EQ(me->GetPlayerData(m_Service).FullName(), "Ann");
    EXPECT_TRUE(me->GetPlayerData(m_Service).ContainsAdditionalId("Me"));

    // A second sign-in with another name keeps the first identity.
    m_Manager.AddSocialPlayer(m_Service, {{"id", "g1"}, {"username", "Bea"}}, true);
    EXPECT_EQ(me->GetPlayerData(m_Service).FullName(), "Ann");

    // Removing the platform identity leaves the local player in the list.
    m_Manager.RemoveSocialPlayer(m_Service, "g1");
    EXPECT_EQ(m_Manager.GetNumberOfSocialPlayers(), 1);
    EXPECT_EQ(me->GetNumberOfSocialServices(), 1);
    // The local service's account is the only one left here, and neither way of removing it may
    // succeed, so the count stays at 1.
    m_Manager.RemoveAllSocialPlayersWithService(SocialPlay::SelfService());
    me->RemoveSocialAccount(SocialPlay::SelfService());
    EXPECT_EQ(me->GetNumberOfSocialServices(), 1);
}

TEST_F(SocialPlayTest, PeriodScoresAndHighScoresFollowTheirRules)
{
    SocialPlayer& me = *m_Manager.Me();
    EXPECT_EQ(me.SetScore(5, "Main"), eSetScoreResult::HIGHSCORE_UPDATED);
    EXPECT_EQ(me.GetScore("Main"), 5);
    // A rank of -1 means "not set", since this SetScore call gave none.
    EXPECT_EQ(me.GetRank("Main"), -1);
    EXPECT_EQ(me.GetHighscore("Main"), 5);
    // Additional data 0 over "not set" changes the entry but not the high score (it needs 1).
    EXPECT_EQ(me.SetScore(5, "Main", 0, 0), eSetScoreResult::SCORE_UPDATED);
    // Three refusals in a row: 3 is below the stored 5, "Unknown" is no board, and "Main" takes no
    // entry at period 1, even though 9 would beat 5.
    EXPECT_EQ(me.SetScore(3, "Main"), eSetScoreResult::NO_CHANGE);
    EXPECT_EQ(me.SetScore(9, "Unknown"), eSetScoreResult::NO_CHANGE);
    EXPECT_EQ(me.SetScore(9, "Main", 1), eSetScoreResult::NO_CHANGE);
    // A stored high-score rank of "not set" is never replaced.
    me.SetHighscore(1, "Main", -1, 4);
    me.ResetAllData();
    EXPECT_EQ(me.GetScore("Main"), 0);
    EXPECT_EQ(me.GetHighscore("Main"), 0);
}

TEST_F(SocialPlayTest, WeeklyHistoryMovesAlongAndRaisesTheWeeklyEvent)
{
    m_Manager.m_LeaderboardModes = {{"Main", false, 1}, {"Weekly", true, 3}};
    SocialPlayer& player = AddPlayer("p1"); // made after the boards changed
    std::vector<std::int32_t> events;
    // The callback is static and captures a local vector by reference, so it must not be raised
    // once this test body has returned.
    SocialPlayer::ReceivedNewWeeklyHighscore = [&](SocialPlayer&, std::int32_t s) { events.push_back(s); };

    // Held back: the entry stays, the high score moves, no event.
    EXPECT_EQ(player.SetScore(7, "Weekly", 0, -1, -1, true, true), eSetScoreResult::HIGHSCORE_UPDATED);
    EXPECT_EQ(player.GetScore("Weekly"), 0);
    EXPECT_EQ(player.GetHighscore("Weekly"), 7);
    EXPECT_TRUE(events.empty());

    // 8 beats the held-back high score of 7 and raises the event. The two forced updates fill the
    // older periods 1 and 2 without raising it, so the list holds just the 8.
    player.SetScore(8, "Weekly");
    player.ForceScoreUpdate(2, "Weekly", 1);
    player.ForceScoreUpdate(1, "Weekly", 2);
    EXPECT_EQ(events, (std::vector<std::int32_t>{8}));
    // The entries 8, 2, 1 shift by one week to 0, 8, 2: the current week starts at 0 and the
    // oldest score drops out.
    player.MoveAlongWeeklyScores("Weekly", 1);
    EXPECT_EQ(player.GetScore("Weekly", 0), 0);
    EXPECT_EQ(player.GetScore("Weekly", 1), 8);
    EXPECT_EQ(player.GetScore("Weekly", 2), 2);
    player.MoveAlongWeeklyScores("Weekly", 100); // far more weeks than the history holds
    EXPECT_EQ(player.GetScore("Weekly", 1), 0);
    EXPECT_EQ(player.GetScore("Weekly", 2), 0);
}

TEST_F(SocialPlayTest, MyNewScoreGoesToEveryConnectedService)
{
    EXPECT_EQ(m_Manager.UpdateMyScore(40, "Main"), eSetScoreResult::HIGHSCORE_UPDATED);
    EXPECT_TRUE(m_Service.m_Submitted.empty()); // not connected yet
    // Connecting does not send the earlier 40. The 30 that follows is no improvement and is not
    // sent either, so 50 is the only submission.
    m_Manager.AddSocialPlayer(m_Service, {{"id", "g1"}, {"username", "Ann"}}, true);
    EXPECT_EQ(m_Manager.UpdateMyScore(30, "Main"), eSetScoreResult::NO_CHANGE);
    EXPECT_EQ(m_Manager.UpdateMyScore(50, "Main"), eSetScoreResult::HIGHSCORE_UPDATED);
    EXPECT_EQ(m_Service.m_Submitted, (std::vector<std::pair<std::string, std::int32_t>>{{"Main", 50}}));
}

// The comparers must be strict weak orders: irreflexive, asymmetric, and with ties that are
// transitive, for every tie rule, so std::sort is well defined.
TEST_F(SocialPlayTest, ComparersAreStrictWeakOrdersForEveryTieRule)
{
    // Pointers to the players are kept while more are added, so the manager must not move existing
    // players in memory.
    std::vector<SocialPlayer*> players{m_Manager.Me()};
    const std::int32_t scores[] = {5, 5, 3, 5, 3, 9};
    for (int i = 0; i < 6; ++i)
    {
        SocialPlayer& p = AddPlayer("p" + std::to_string(i));
        p.SetScore(scores[i], "Main");
        players.push_back(&p);
    }
    // Gives Me the same score as p0, p1 and p3, so that the tie rules have something to decide.
    m_Manager.Me()->SetScore(5, "Main");

    for (eEqualResult rule : {eEqualResult::FIRST_FOUND, eEqualResult::ME_FIRST, eEqualResult::ME_LAST})
    {
        SCOPED_TRACE(static_cast<int>(rule));
        const auto compare = SocialPlayer::SortByLeaderboardScore("Main", 0, rule);
        // A negative result means the first player ranks ahead, as in a three-way comparison.
        const auto less = [&](SocialPlayer* a, SocialPlayer* b) { return compare(*a, *b) < 0; };
        const auto equivalent = [&](SocialPlayer* a, SocialPlayer* b) { return !less(a, b) && !less(b, a); };
        for (SocialPlayer* a : players)
        {
            EXPECT_FALSE(less(a, a));
            for (SocialPlayer* b : players)
            {
                EXPECT_FALSE(less(a, b) && less(b, a));
                for (SocialPlayer* c : players)
                {
                    if (less(a, b) && less(b, c))
                    {
                        EXPECT_TRUE(less(a, c));
                    }
                    // Catches a tie rule applied unevenly: if Me tied with p0 and p0 with p1, but
                    // Me came before p1, the pair checks above would pass and this one would fail.
                    if (equivalent(a, b) && equivalent(b, c))
                    {
                        EXPECT_TRUE(equivalent(a, c));
                    }
                }
            }
        }
    }

    // Scores in order are 9, then four times 5, then 3 and 3. Me therefore lands at index 1 under
    // ME_FIRST and at index 4 under ME_LAST, with a 3 right behind at index 5.
    m_Manager.SortListByScore("Main", 0, eEqualResult::ME_FIRST);
    EXPECT_EQ(m_Manager.GetPlayerAtIndex(0)->GetScore("Main"), 9);
    EXPECT_EQ(m_Manager.GetPlayerAtIndex(1), m_Manager.Me()); // first of those with 5
    m_Manager.SortListByScore("Main", 0, eEqualResult::ME_LAST);
    EXPECT_EQ(m_Manager.GetPlayerAtIndex(4), m_Manager.Me()); // last of those with 5
    EXPECT_EQ(m_Manager.GetPlayerAtIndex(5)->GetScore("Main"), 3);
}

TEST(SocialPlayGameData, HighestLevelRules)
{
    cSocialPlayerGameData data;
    data.UpdateHighestLevel(5, cSocialPlayerGameData::eUpdateDataRules::ALWAYS);
    // 3 is not larger than 5, so the level stays; under ONLY_IF_SMALLER the same 3 replaces it.
    data.UpdateHighestLevel(3, cSocialPlayerGameData::eUpdateDataRules::ONLY_IF_LARGER);
    EXPECT_EQ(data.GetHighestLevel(), 5);
    data.UpdateHighestLevel(3, cSocialPlayerGameData::eUpdateDataRules::ONLY_IF_SMALLER);
    EXPECT_EQ(data.GetHighestLevel(), 3);
}
} // namespace
