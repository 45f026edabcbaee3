/*
 * Checks a bag that deals each of its elements once per pass in random order and then starts over.
 * The generators have fixed seeds so that a failure can be repeated, and results are mostly sorted
 * before comparison because only the content of a pass is promised, not its order.
 */
#include "core/utils/cShuffleBag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Takes the bag by reference, so its position carries over and successive calls continue the same
// pass.
std::vector<int> Draw(cShuffleBag<int>& bag, int count)
{
    std::vector<int> drawn;
    for (int i = 0; i < count; ++i)
    {
        drawn.push_back(bag.GetNext());
    }
    return drawn;
}

// Works on its own copy and leaves the drawn order of the caller's values alone.
std::vector<int> Sorted(std::vector<int> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

TEST(cShuffleBag, EachElementOncePerRoundOverManyRounds)
{
    Random random(1234);
    cShuffleBag<int> bag(random);
    for (int i = 0; i < 7; ++i)
    {
        bag.Add(i);
    }
    for (int round = 0; round < 50; ++round)
    {
        // Seven draws from seven elements cover exactly one pass, so a repeat or a gap in any
        // round shows up here.
        EXPECT_EQ(Sorted(Draw(bag, 7)), (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << "round " << round;
    }
}

TEST(cShuffleBag, FinishedTurnsTrueOnTheLastDrawOfThePass)
{
    Random random(7);
    cShuffleBag<int> bag(random);
    bag.Add(1);
    bag.Add(2);
    bag.Add(3);
    bag.GetNext();
    EXPECT_FALSE(bag.HasFinished());
    bag.GetNext();
    EXPECT_FALSE(bag.HasFinished());
    bag.GetNext();
    EXPECT_TRUE(bag.HasFinished());
    bag.Clear();
    EXPECT_FALSE(bag.HasFinished());
    EXPECT_EQ(bag.GetNumberOfElements(), 0);
}

TEST(cShuffleBag, AddInTheMiddleOfAPassRestartsOverAllElements)
{
    Random random(99);
    cShuffleBag<int> bag(random);
    for (int i = 0; i < 4; ++i)
    {
        bag.Add(i);
    }
    bag.GetNext();
    bag.GetNext();
    // Two of the four were already drawn. Continuing the old pass would leave only three undrawn
    // elements, so five different values prove a fresh start.
    bag.Add(4);
    EXPECT_EQ(Sorted(Draw(bag, 5)), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(cShuffleBag, AddWithCountAppendsCopies)
{
    Random random(3);
    cShuffleBag<int> bag(random);
    bag.Add(8, 3);
    // A count of zero or below adds nothing, so the total stays at the three eights.
    bag.Add(9, 0);
    bag.Add(9, -2);
    EXPECT_EQ(bag.GetNumberOfElements(), 3);
    EXPECT_EQ(Draw(bag, 3), (std::vector<int>{8, 8, 8}));
}

TEST(cShuffleBag, EmptyBagGivesTheDefaultAndStaysUnfinished)
{
    // Drawing from an empty bag is allowed, and it does not count as finishing a pass.
    cShuffleBag<std::string> bag;
    EXPECT_EQ(bag.GetNext(), "");
    EXPECT_FALSE(bag.HasFinished());
}

TEST(cShuffleBag, OrderVariesBetweenRounds)
{
    // Not a fixed order: over many rounds of 5 at least two different orders appear.
    Random random(2024);
    cShuffleBag<int> bag(random);
    for (int i = 0; i < 5; ++i)
    {
        bag.Add(i);
    }
    std::vector<std::vector<int>> rounds;
    for (int round = 0; round < 20; ++round)
    {
        rounds.push_back(Draw(bag, 5));
    }
    // std::unique() drops only neighbouring duplicates, so the rounds are sorted first; the
    // distance is then the number of different orders.
    std::sort(rounds.begin(), rounds.end());
    EXPECT_GT(std::unique(rounds.begin(), rounds.end()) - rounds.begin(), 1);
}
} // namespace
