/*
 * Exercises the player's save record at three levels: as a plain value, through a component that
 * encodes and decodes it in memory, and through Start(), which loads it from the test folder and
 * registers it under Main. Whole-record checks go through Visit, which hands each field to a
 * FieldList, so that DifferentFields can name what changed; Filled() supplies the record that
 * makes a lost field visible. Main and the folder are shared state: Main::SaveDataPlayer() is null
 * until Start() has run, and a second Start() in a test stands for the next run of the game on the
 * files the first one saved.
 */
#include "core/currency/cCurrencyData.h"
#include "core/savedata/cSaveDataComponent_Stats.h"
#include "engine/Random.h"
#include "features/tutorial/cFTUEManager.h"
#include "tests/core/savedata/SaveDataTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

using namespace SaveDataTest;

namespace
{
using ePlayerSettings = cSaveDataPlayer::ePlayerSettings;
using eStats = cSaveDataStats::eStats;
using eStatType = cSaveDataStats::eStatType;

// The fields of a record by name, each with a comparison, so that two records can be compared
// field by field and a failure names the field.
struct FieldList
{
    // One field with its type erased. m_Value points into the record that was visited and owns
    // nothing, so the record must outlive the list.
    struct Field
    {
        std::string m_Name;
        const void* m_Value;
        // Takes two untyped pointers and compares them as the type the field had when it was
        // listed; both must point to a field of that type.
        bool (*m_Equal)(const void*, const void*);
    };
    // In the order in which Visit names the fields. DifferentFields pairs two lists by position
    // and relies on this order.
    std::vector<Field> m_Fields;
    // Makes the list usable as the visitor: Visit calls it once per field with the name and a
    // reference, and F is deduced from the field, so new field types need nothing here except an
    // operator==.
    template <class F> void operator()(const char* name, F& field)
    {
        // The lambda captures nothing, so it converts to the plain function pointer in Field. F
        // lives on inside its body, which is how the void pointers get back to the right type.
        m_Fields.push_back({name, &field, [](const void* a, const void* b) {
                                return *static_cast<const F*>(a) == *static_cast<const F*>(b);
                            }});
    }
};

// The result holds pointers into the record. With a temporary as argument, as in
// FieldsOf(cSaveDataPlayer()), it may be read only within the same full expression.
FieldList FieldsOf(const cSaveDataPlayer& record)
{
    FieldList list;
    // Visit is called on a non-const record here, hence the cast. FieldList takes addresses and
    // writes nothing, so a record that really is const stays untouched.
    const_cast<cSaveDataPlayer&>(record).Visit(list);
    return list;
}

// The names of the fields whose values differ.
std::vector<std::string> DifferentFields(const cSaveDataPlayer& a, const cSaveDataPlayer& b)
{
    // Both lists come from the same Visit, so entry i is the same field in each, and the
    // comparison stored in fa fits the value in fb too.
    const FieldList fa = FieldsOf(a);
    const FieldList fb = FieldsOf(b);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < fa.m_Fields.size(); ++i)
    {
        // Arrays and lists count as one field here: a single differing element puts the field's
        // name in the result once. Floats are compared exactly, which suits a format that must
        // return the same bits.
        if (!fa.m_Fields[i].m_Equal(fa.m_Fields[i].m_Value, fb.m_Fields[i].m_Value))
            names.push_back(fa.m_Fields[i].m_Name);
    }
    return names;
}

// A local time in the form the record stores, with the seconds at zero. The kind travels with the
// ticks: the round trip test reads a stamp back and finds it LOCAL.
std::int64_t LocalStamp(int year, int month, int day, int hour, int minute)
{
    return DateTime::FromParts(year, month, day, hour, minute, 0, DateTime::eKind::LOCAL).ToBinary();
}

// A record in which every field holds something other than its default.
cSaveDataPlayer Filled()
{
    cSaveDataPlayer p;
    // Sets entries 0, 3, 6 and so on. The gaps are useful: a reader that shifts the flags by one
    // gives a different pattern, which a wholly true array would hide.
    for (std::size_t i = 0; i < p.m_PlayerSettings.size(); i += 3)
        p.m_PlayerSettings[i] = true;
    p.m_HighScore = 123456;
    // This stamp holds the raw ticks, while the stamps made by LocalStamp hold the ToBinary form
    // with the kind in it. The two forms must not be mixed up when reading.
    p.m_FirstSessionTimeStamp = DateTime::FromParts(2025, 12, 24, 9, 15, 0).m_iTicks;
    p.m_TimeStamp = LocalStamp(2026, 1, 31, 18, 0);
    p.m_LastFreeGiftGiven = 1769000000;
    p.m_LastFreeGiftIndex = 4;
    p.m_FreeGiftsRecieved = 9;
    p.m_nFreeCoinsThreshold = 250;
    p.m_nFreeCoinsGameCount = 3;
    p.m_nOfferWallGems = 45;
    p.m_iNumberOfFreeGiftWheelSpins = 2;
    p.m_iNumberOfFreeGiftMultiplierSpins = 1;
    p.m_iFreeGiftInnerRewardIndex = 6;
    p.m_iFreeGiftOuterRewardIndex = 7;
    cCurrencyData coins;
    coins.Add(cCurrencyTier(3, 812.5, false));
    coins.Add(cCurrencyTier(0, 3.0, false));
    cCurrencyData likes;
    likes.Add(cCurrencyTier(1, 1e15, false));
    p.SetCoinsJSON(coins);
    p.SetTotalCoinsJSON(coins);
    p.SetLikesJSON(likes);
    // A balance that is present but empty. It still differs from the default, which is no value at
    // all, and the round trip must keep the two apart.
    p.SetTotalLikesJSON(cCurrencyData::Empty());
    p.m_Xp = 77;
    p.m_Level = 14;
    p.m_bXPFreeSpin = true;
    p.m_bSeenStoreCTA = true;
    // Values that differ from slot to slot: slot 9 gets 2, 9 and 3, while slot 10 gets 3, 10 and
    // -1. They stay inside the 32 slots, so that the repair finds nothing to change in them.
    for (std::int32_t i = 0; i < 32; ++i)
        p.SetSlot(i, i % 7, i, i % 3 == 0 ? i / 3 : -1);
    for (std::size_t i = 0; i < 512; ++i)
    {
        // Each index has its own value, 1533 at index 511 here and 2556 in the other array, so a
        // shifted, swapped or shortened array does not compare equal.
        p.m_MergeItemBuyCounter[i] = static_cast<std::int32_t>(i * 3);
        p.m_ItemsOwnedTotal[i] = static_cast<std::int32_t>(i * 5 + 1);
    }
    p.m_HighestMergeItemLevel = 21;
    p.m_BonusIncomeTimeStamp = LocalStamp(2026, 2, 1, 10, 30);
    p.m_iBonusIncomeLevel = 2;
    // One item in the middle and the last one, 31, so that a list cut short at its end is noticed.
    p.m_UpgradeItems[5].m_State = 1;
    p.m_UpgradeItems[5].m_UnlockStartTime = LocalStamp(2026, 1, 30, 8, 0);
    p.m_UpgradeItems[31].m_State = 2;
    p.m_VIPTimeStamp = LocalStamp(2026, 1, 31, 19, 0);
    p.m_iVIPSlotIndex = 3;
    p.m_iVIPSlotLevel = 12;
    p.m_fVIPCustomerWalkinTime = 42.5f;
    p.m_bVIPCustomerSuccess = true;
    for (std::size_t i = 0; i < 32; ++i)
    {
        p.m_MissionLevelCollected[i] = static_cast<std::int32_t>(i);
        p.m_DailyMissionStartingStat[i] = static_cast<std::int32_t>(100 + i);
        // Gives 0 to 3, each different from the default of -1, which stands for a daily mission
        // that is not chosen.
        p.m_DailyMissionsLevel[i] = static_cast<std::int32_t>(i % 4);
        p.m_DailyMissionCollected[i] = i % 2 == 0;
        p.m_bTutorialCompleted[i] = i % 3 != 0;
    }
    p.m_iDailyMissionTierTarget = 5;
    p.m_DailyMissionTimeStamp = LocalStamp(2026, 2, 1, 18, 30);
    p.m_DailyMissionLargeRewardCollected = true;
    p.AddToItemQueue(4, 0);
    p.AddToItemQueue(9, 2);
    p.m_ShopVideoTimeRemaining = 12.25f;
    p.m_UpgradeChancePurchaseTarget = 17;
    p.m_fShopUpgradeChanceTimeRemaining = 99.5f;
    p.m_VIPDailyRewardTimeStamp = LocalStamp(2026, 1, 31, 8, 0);
    p.m_LastNotifPermReqCakeTier = 8;
    p.m_bFacebookLiked = true;
    p.m_bNewCakeCTA = true;
    // A summer moment, so that the time zone's other offset is stored too.
    p.m_SuperBonusIncomeTimeStamp = LocalStamp(2026, 7, 14, 12, 0);
    p.m_iSpinnerTotalSpins = 31;
    p._mISpinnerNextRefreshDate = LocalStamp(2026, 2, 2, 0, 0);
    p.m_iSpinnerSpinsSinceLastRefresh = 2;
    p.m_iTotalTimePlayed = 86400 * 3;
    p.SetAnalMissionDoneSent(0, 2);
    p.SetAnalMissionDoneSent(3, 1);
    p.SetAnalDailyMissionDoneSent(7);
    p.AddCustomerRequest(3);
    p.AddCustomerRequest(5);
    p.m_SessionCount = 40;
    p.m_iCustomersServedWhileMaxRequest = 11;
    p.m_iQuickBuyPressesWithoutSufficientCoins = 6;
    p.m_WhatsNewVersion = "2.4.1";
    p.m_bUpdatedVersionTutorial = true;
    cCurrencyData pending;
    pending.Add(cCurrencyTier(1, 2.5, false));
    p.SetPendingOfflineEarningJSON(pending);
    return p;
}

class SavePlayer : public Fixture
{
};

// Guards the tests that lean on Filled(): a field that Visit lists but Filled() leaves at its
// default could be lost in a round trip without any test failing. Whoever adds a field to Visit
// has to set it in Filled() and raise the count below.
TEST_F(SavePlayer, FilledRecordTouchesEveryField)
{
    const std::vector<std::string> changed = DifferentFields(cSaveDataPlayer(), Filled());
    EXPECT_EQ(changed.size(), FieldsOf(cSaveDataPlayer()).m_Fields.size());
    // The line above compares two numbers that both come from Visit, so a field dropped from Visit
    // would lower both and pass. The fixed count catches that.
    EXPECT_EQ(changed.size(), 67u);
}

TEST_F(SavePlayer, EveryFieldRoundTripsPlainAndEncrypted)
{
    for (bool encrypted : {false, true})
    {
        cSaveDataComponent_Player writer;
        writer.SetUseEncryption(encrypted);
        writer.SetSaveData(Filled());
        const std::optional<Bytes> file = writer.EncodeFile();
        // Must stop the test here: the optional is dereferenced below, which is undefined when
        // encoding gave nothing.
        ASSERT_TRUE(file);

        // A new reader starts from the defaults. Since Filled() differs from them in each field,
        // one that is not read back shows up by name in the comparison below.
        cSaveDataComponent_Player reader;
        reader.SetUseEncryption(encrypted);
        std::string error;
        ASSERT_TRUE(reader.DecodeFile(*file, error)) << error;
        // Compared with an empty list instead of asking for empty(), so that a failure prints the
        // names of the lost fields.
        EXPECT_EQ(DifferentFields(reader.GetSaveData(), Filled()), std::vector<std::string>{});

        const cSaveDataPlayer& read = reader.GetSaveData();
        EXPECT_EQ(read.m_Coins, Filled().m_Coins);
        // Parsing the balance and writing it again must give the same text; otherwise a load
        // followed by a save would alter a balance nobody touched.
        EXPECT_EQ(cCurrencyData::FromJson(*read.m_Coins).ToJson(), *read.m_Coins);
        EXPECT_EQ(*read.m_TotalLikes, cCurrencyData::Empty().ToJson());
        EXPECT_EQ(read.m_SuperBonusIncomeTimeStamp, LocalStamp(2026, 7, 14, 12, 0));
        // Stamps read back as the same local moment.
        const DateTime summer = cSaveDataPlayer::ReadStamp(read.m_SuperBonusIncomeTimeStamp);
        EXPECT_EQ(summer.m_Kind, DateTime::eKind::LOCAL);
        EXPECT_EQ(summer.Hour(), 12);
        EXPECT_EQ(read.m_UpgradeItems.capacity(), 32u);
    }
}

TEST_F(SavePlayer, NullBalancesStayNull)
{
    cSaveDataComponent_Player writer;
    const Bytes file = *writer.EncodeFile();
    cSaveDataComponent_Player reader;
    // Puts a value where the file holds null. A decoder that skips null members would leave
    // "stale" standing, so this proves that null is written over what was there.
    reader.GetSaveData().m_Coins = "stale";
    std::string error;
    ASSERT_TRUE(reader.DecodeFile(file, error));
    EXPECT_FALSE(reader.GetSaveData().m_Coins.has_value());
}

TEST_F(SavePlayer, NewRecordDefaults)
{
    const cSaveDataPlayer p;
    for (std::int32_t t = 0; t < 32; ++t)
        EXPECT_FALSE(p.m_bTutorialCompleted[static_cast<std::size_t>(t)]);
    EXPECT_EQ(p.m_UpgradeChancePurchaseTarget, 3);
    // Eight places, where -1 marks a free one; AddCustomerRequest looks for that value.
    EXPECT_EQ(p.m_CustomerRequests, List<std::int32_t>(8, -1));
    ASSERT_EQ(p.m_UpgradeItems.size(), 32u);
    for (std::int32_t id = 0; id < 32; ++id)
        EXPECT_EQ(p.m_UpgradeItems[static_cast<std::size_t>(id)], cSaveDataPlayer::cUpgradeItem(id));
    // The stored number is midnight of 1 January 2000, as the next line confirms. It is not 0, so
    // this stamp cannot be tested for "unset" by comparing it with zero.
    EXPECT_EQ(p._mISpinnerNextRefreshDate, 630822816000000000);
    EXPECT_EQ(DateTime::FromBinary(p._mISpinnerNextRefreshDate), DateTime::FromParts(2000, 1, 1));
    EXPECT_EQ(p.m_LastFreeGiftGiven, -1);
    EXPECT_EQ(p.m_nFreeCoinsThreshold, -1);
    EXPECT_EQ(p.m_ShopVideoTimeRemaining, -1.0f);
    EXPECT_FALSE(p.m_Coins.has_value());
    EXPECT_EQ(p.GetSlotID(0), -1);
    EXPECT_EQ(p.GetEarningSlotID(31), -1);
    EXPECT_EQ(p.GetDailyMissionLevel(0), -1);
}

// The expected record is a new one with just the surviving fields copied in, so the comparison
// also proves that the rest was reset. That includes the pending offline earning and the flag of
// the tutorial migration, both of which Filled() had set.
TEST_F(SavePlayer, ResetKeepsBalancesAndAttentionFlags)
{
    cSaveDataPlayer p = Filled();
    p.ResetToDefault();
    cSaveDataPlayer expected;
    expected.m_Coins = Filled().m_Coins;
    expected.m_TotalCoins = Filled().m_TotalCoins;
    expected.m_Likes = Filled().m_Likes;
    expected.m_TotalLikes = Filled().m_TotalLikes;
    expected.m_bSeenStoreCTA = true;
    expected.m_bNewCakeCTA = true;
    EXPECT_EQ(DifferentFields(p, expected), std::vector<std::string>{});
}

// ---- Older and damaged layouts ----

// A record of the player's class with a few members only, as an older or damaged file holds it.
struct cShortPlayer
{
    // The same class name as the real record, so that the loader accepts the serialized struct as
    // a player's record although its members differ.
    static constexpr const char* TYPE_NAME = "cSaveDataComponent_Player+cSaveDataPlayer";
    std::int32_t m_Level = 6;
    std::int32_t m_iTotalTimePlayed = 40;
    std::vector<std::int32_t> m_SlotLevels{1, 2, 3};                                     // shorter than 32
    std::vector<bool> m_bTutorialCompleted{true};                                        // shorter than 32
    std::vector<std::int32_t> m_MergeItemBuyCounter = std::vector<std::int32_t>(600, 2); // longer
    List<cSaveDataPlayer::cUpgradeItem> m_UpgradeItems; // 40 items with wrong ids
    List<std::int32_t> m_CustomerRequests{4, 5, 6};
    List<cSaveDataPlayer::cQueueItem> m_QueueItems = List<cSaveDataPlayer::cQueueItem>(70);
    // Three ids against one level below: a pair of lists that has come apart, as the two are saved
    // as separate members.
    List<std::int32_t> m_AnalMissionDoneSentID{1, 2, 3};
    List<std::int32_t> m_AnalMissionDoneSentLevel{1};
    std::string m_Unknown = "from a newer layout";
    template <class V> void Visit(V& v)
    {
        // The unknown member is written first. A loader that matched members by position would
        // give each later field the wrong value; one that matches by name steps over it.
        v("m_Unknown", m_Unknown);
        v("m_Level", m_Level);
        v("m_iTotalTimePlayed", m_iTotalTimePlayed);
        v("m_SlotLevels", m_SlotLevels);
        v("m_bTutorialCompleted", m_bTutorialCompleted);
        v("m_MergeItemBuyCounter", m_MergeItemBuyCounter);
        v("m_UpgradeItems", m_UpgradeItems);
        v("m_CustomerRequests", m_CustomerRequests);
        v("m_QueueItems", m_QueueItems);
        v("m_AnalMissionDoneSentID", m_AnalMissionDoneSentID);
        v("m_AnalMissionDoneSentLevel", m_AnalMissionDoneSentLevel);
    }
};

// Puts a hand-made file where the loader looks, then reads the result after a real start. Short
// arrays must be padded with the defaults of their own field, long ones cut, and the items
// renumbered.
TEST_F(SavePlayer, AfterALoadEveryArrayAndListHasItsSize)
{
    cShortPlayer old;
    // Ids 100 to 139, none of which fits its position. After the load the first 32 items must
    // carry the ids 0 to 31, and the other eight are gone.
    for (std::int32_t i = 0; i < 40; ++i)
        old.m_UpgradeItems.emplace_back(100 + i);
    old.m_UpgradeItems[2].m_State = 2;
    ASSERT_TRUE(Files::WriteAtomic(PathOf("qvsvg01_Player.qvg"), Nrbf::Serialize(old)));

    Start([](GameObject& o) { AddPlayer(o, false); });
    const cSaveDataPlayer& p = *Main::SaveDataPlayer();
    EXPECT_EQ(p.m_Level, 6);
    EXPECT_EQ(p.GetSlotLevel(2), 3);
    // Index 3 is the first one the file's three levels do not cover. It gets 0, while the missing
    // slot id below gets -1: each array pads with its own default.
    EXPECT_EQ(p.GetSlotLevel(3), 0);
    EXPECT_EQ(p.GetSlotID(31), -1);
    // The file held 600 entries and 512 are kept, so this is the last one left.
    EXPECT_EQ(p.GetMergeItemBuyCounter(511), 2);
    ASSERT_EQ(p.m_UpgradeItems.size(), 32u);
    for (std::int32_t id = 0; id < 32; ++id)
        EXPECT_EQ(p.GetUpgradeItem(id)->m_ID, id);
    // The item saved as id 102 was renumbered to 2 and kept its state: the repair goes by position
    // and changes the id instead of replacing the item.
    EXPECT_EQ(p.GetUpgradeItem(2)->m_State, 2);
    EXPECT_EQ(p.m_CustomerRequests, (List<std::int32_t>{4, 5, 6, -1, -1, -1, -1, -1}));
    // 70 items were saved and the queue holds 50.
    EXPECT_EQ(p.GetQueueLength(), 50);
    // The lists are cut to the shorter one instead of being padded. Filling the missing levels
    // with 0 would make the check for (2, 0) below come out true and report a mission as sent that
    // may not have been.
    EXPECT_EQ(p.m_AnalMissionDoneSentID.size(), p.m_AnalMissionDoneSentLevel.size());
    EXPECT_TRUE(p.GetIsAnalMissionDoneSent(1, 1));
    EXPECT_FALSE(p.GetIsAnalMissionDoneSent(2, 0));
    // Members the file lacks come out as the defaults.
    EXPECT_EQ(p.GetDailyMissionLevel(31), -1);
    EXPECT_EQ(p.m_UpgradeChancePurchaseTarget, 3);
    EXPECT_EQ(p.m_LastFreeGiftGiven, -1);
}

// A record of the player's class from a layout without the mission and upgrade lists.
struct cNoLists
{
    static constexpr const char* TYPE_NAME = "cSaveDataComponent_Player+cSaveDataPlayer";
    std::int32_t m_Xp = 5;
    template <class V> void Visit(V& v) { v("m_Xp", m_Xp); }
};

// Differs from the short lists above in that the members are absent altogether. The daily levels
// must then be -1 and not the 0 of a zero-filled array, because 0 means a chosen mission at its
// first level.
TEST_F(SavePlayer, AFileWithoutDailyLevelsOrUpgradesLoadsTheirDefaults)
{
    ASSERT_TRUE(Files::WriteAtomic(PathOf("qvsvg01_Player.qvg"), Nrbf::Serialize(cNoLists{})));
    Start([](GameObject& o) { AddPlayer(o, false); });
    const cSaveDataPlayer& p = *Main::SaveDataPlayer();
    EXPECT_EQ(p.m_Xp, 5);
    for (std::int32_t type = 0; type < 32; ++type)
        EXPECT_EQ(p.GetDailyMissionLevel(type), -1);
    ASSERT_EQ(p.m_UpgradeItems.size(), 32u);
    EXPECT_EQ(p.GetUpgradeItem(31)->m_State, 0);
}

// ---- The one-time tutorial migration ----

// A new player's first run marks the one-time migration done, so a player who quits mid-tutorial
// meets the same open tutorials on the second start; a save written before the migration existed
// (played, flag not set) still gets the old tutorials marked on its next load.
TEST_F(SavePlayer, SecondStartOfANewPlayerKeepsItsTutorials)
{
    Start();
    cSaveDataPlayer& first = *Main::SaveDataPlayer();
    EXPECT_TRUE(first.m_bUpdatedVersionTutorial);
    first.SetTutorialCompleted(0);
    // Playing time above zero is one half of what makes a save count as an old one. With it set,
    // the flag alone keeps the migration from running on the second start.
    first.SetTotalTimePlayed(40);
    ASSERT_TRUE(Main::SaveDataManager->SaveGame());

    Start();
    // Fetched again after the second start, since the reference taken before it belongs to the
    // previous run's record.
    const cSaveDataPlayer& p = *Main::SaveDataPlayer();
    EXPECT_TRUE(p.m_bTutorialCompleted[0]);
    for (std::size_t type = 1; type < p.m_bTutorialCompleted.size(); ++type)
        EXPECT_FALSE(p.m_bTutorialCompleted[type]) << type;
    EXPECT_TRUE(p.m_bUpdatedVersionTutorial);
}

TEST_F(SavePlayer, AnOldSaveGetsTheOldTutorialsMarkedOnce)
{
    Start();
    cSaveDataPlayer& old = *Main::SaveDataPlayer();
    // The first start has already set the flag, so it is cleared by hand to get what an old save
    // looks like: played, but not migrated.
    old.m_bUpdatedVersionTutorial = false;
    old.SetTotalTimePlayed(40);
    ASSERT_TRUE(Main::SaveDataManager->SaveGame());

    Start();
    const cSaveDataPlayer& p = *Main::SaveDataPlayer();
    for (std::int32_t type : {0, 1, 2, 3, 4, 7, 9, 10, 11, 12})
        EXPECT_TRUE(p.m_bTutorialCompleted[static_cast<std::size_t>(type)]) << type;
    // Types the migration leaves open, so that a returning player still meets these tutorials. A
    // change to the marked set has to be made in both lists.
    for (std::int32_t type : {5, 6, 8, 13})
        EXPECT_FALSE(p.m_bTutorialCompleted[static_cast<std::size_t>(type)]) << type;
    EXPECT_TRUE(p.m_bUpdatedVersionTutorial);
}

TEST_F(SavePlayer, MigrationRunsOnceAndKeepsTheOpenTypes)
{
    cSaveDataPlayer p;
    p.m_iTotalTimePlayed = 125;
    // Type 6 is one the migration does not mark. It was completed before and must stay so: the
    // migration sets flags and clears none.
    p.m_bTutorialCompleted[6] = true;
    p.FixSaveData("1.0.0");
    EXPECT_TRUE(p.m_bUpdatedVersionTutorial);
    EXPECT_TRUE(p.m_bTutorialCompleted[6]);
    EXPECT_FALSE(p.m_bTutorialCompleted[5]);
    EXPECT_FALSE(p.m_bTutorialCompleted[13]);
    const cSaveDataPlayer once = p;
    p.m_bTutorialCompleted[1] = false; // a later change is not undone by a second load
    p.FixSaveData("1.0.0");
    EXPECT_FALSE(p.m_bTutorialCompleted[1]);
    EXPECT_EQ(p.m_WhatsNewVersion, once.m_WhatsNewVersion);
}

TEST_F(SavePlayer, NothingPlayedTakesTheAppVersion)
{
    // AppVersion() reads this setting, so it has to be in place before the call below.
    Settings::Set("app.version", "3.1.4");
    cSaveDataPlayer p;
    p.FixSaveData(cSaveDataComponent_Player::AppVersion());
    EXPECT_EQ(p.m_WhatsNewVersion, "3.1.4");
    EXPECT_TRUE(p.HasShownWhatsNew("3.1.4"));
    // From here on the record counts as played, and the stored version is what the player last
    // saw. The other version passed in must not replace it, or the news of an update would be
    // taken as shown.
    p.m_iTotalTimePlayed = 1;
    p.FixSaveData("9.9.9");
    EXPECT_EQ(p.m_WhatsNewVersion, "3.1.4");
}

// ---- Range checks ----

TEST_F(SavePlayer, AccessorsOutsideTheirRangeGiveNeutralValuesAndChangeNothing)
{
    cSaveDataPlayer p;
    const cSaveDataPlayer before = p;
    // 32 is the first index past the end; the int32 limits catch a check that goes wrong when it
    // adds to the index or narrows it.
    for (std::int32_t bad : {-1, INT_MIN, 32, INT_MAX})
    {
        p.SetSlot(bad, 1, 1, 1);
        p.SetUpgradeItemState(bad, 2);
        p.SetUpgradeItemUnlockStart(bad);
        p.IncreaseMissionCollected(bad);
        p.SetDailyMissionlevel(bad, 3);
        p.SetDailyMissionCollected(bad);
        p.SetTutorialCompleted(bad);
        EXPECT_EQ(p.GetSlotLevel(bad), 0);
        EXPECT_EQ(p.GetSlotID(bad), -1);
        EXPECT_EQ(p.GetEarningSlotID(bad), -1);
        EXPECT_EQ(p.GetUpgradeItem(bad), nullptr);
        EXPECT_EQ(p.GetMissionCollectedLevel(bad), 0);
        EXPECT_EQ(p.GetDailyMissionLevel(bad), -1);
        EXPECT_EQ(p.GetDailyMissionStartingStat(bad), 0);
        EXPECT_FALSE(p.IsDailyMissionCollected(bad));
        // The one getter here whose neutral answer is true: an unknown tutorial counts as done, so
        // a caller that asks has nothing to start.
        EXPECT_TRUE(p.IsTutorialCompleted(bad));
    }
    for (std::int32_t bad : {-1, INT_MIN, 512, INT_MAX})
    {
        p.IncrementItemBuyCounter(bad);
        p.IncrementItemOwned(bad);
        EXPECT_EQ(p.GetMergeItemBuyCounter(bad), 0);
        EXPECT_EQ(p.GetTotalItemCount(bad), 0);
    }
    for (std::int32_t bad : {-1, 9, 49, 50})
    {
        // The getter alone could hide a write that did happen. The comparison after the loops
        // covers that case, as the settings are among the visited fields.
        p.SetPlayerSetting(static_cast<ePlayerSettings>(bad), true);
        EXPECT_FALSE(p.GetPlayerSetting(static_cast<ePlayerSettings>(bad)));
    }
    // Shows that none of the refused calls changed a visited field, whichever of them it was; a
    // difference is reported by the field's name.
    EXPECT_EQ(DifferentFields(p, before), std::vector<std::string>{});
    EXPECT_EQ(p.GetMergeItemBuyCounter(512), 0);
    EXPECT_EQ(p.GetTotalItemCount(-1), 0);
    EXPECT_EQ(p.GetNumSlots(), 32);
}

TEST_F(SavePlayer, TheTutorialSwitchCompletesEveryTutorial)
{
    cSaveDataPlayer p;
    EXPECT_FALSE(p.IsTutorialCompleted(3));
    cFTUEManager tutorial;
    Main::FTUEManager = &tutorial;
    // A registered manager with its switch off changes nothing, so it is the switch that completes
    // the tutorials below and not the manager's presence.
    EXPECT_FALSE(p.IsTutorialCompleted(3));
    tutorial.m_DisableTutorial = true;
    EXPECT_TRUE(p.IsTutorialCompleted(3));
    EXPECT_FALSE(p.m_bTutorialCompleted[3]); // the saved flag stays as it was
    // The manager is a local of this test. Left in the registry, the pointer would dangle for
    // whatever runs next.
    Main::FTUEManager = nullptr;
}

// ---- int32 counters saturate ----

TEST_F(SavePlayer, CountersStopAtTheInt32Limits)
{
    cSaveDataPlayer p;
    p.m_Level = INT_MAX;
    EXPECT_EQ(p.IncrementLevel(), INT_MAX);
    // Has to come before AddXp: at or above the top level, 10 here, the XP is cleared to 0 and the
    // limit would not be reached.
    p.m_Level = 0;
    p.m_Xp = INT_MAX - 1;
    p.AddXp(100, 10);
    EXPECT_EQ(p.m_Xp, INT_MAX);
    p.m_nOfferWallGems = INT_MAX - 5;
    p.AddOfferWallGems(INT_MAX);
    EXPECT_EQ(p.GetOfferWallGemCount(), INT_MAX);
    // The first call takes INT_MAX to -1, an ordinary sum. The second would fall below the range
    // from -1 and stops at INT_MIN, which shows that the lower end holds as well.
    p.AddOfferWallGems(INT_MIN);
    p.AddOfferWallGems(INT_MIN);
    EXPECT_EQ(p.GetOfferWallGemCount(), INT_MIN);
    p.m_MergeItemBuyCounter[4] = INT_MAX;
    p.IncrementItemBuyCounter(4);
    EXPECT_EQ(p.GetMergeItemBuyCounter(4), INT_MAX);
    p.m_ItemsOwnedTotal[4] = INT_MAX;
    p.IncrementItemOwned(4);
    EXPECT_EQ(p.GetTotalItemCount(4), INT_MAX);
    p.m_MissionLevelCollected[1] = INT_MAX;
    p.IncreaseMissionCollected(1);
    EXPECT_EQ(p.GetMissionCollectedLevel(1), INT_MAX);
    p.m_SessionCount = INT_MAX;
    p.IncrementSessionCount();
    EXPECT_EQ(p.GetSessionCount(), INT_MAX);
    p.m_nFreeCoinsGameCount = INT_MAX;
    p.IncreaseFreeCoinsGameCount();
    EXPECT_EQ(p.GetFreeCoinsGameCount(), INT_MAX);
    p.m_iQuickBuyPressesWithoutSufficientCoins = INT_MAX;
    EXPECT_FALSE(p.IncreaseQuickBuyButtonPressedWithoutEnoughCoins());
    EXPECT_EQ(p.GetQuickBuyButtonPressedWithoutEnoughCoinsCount(), INT_MAX);
    p.m_FreeGiftsRecieved = INT_MAX;
    p.IncreaseFreeGiftRecieved();
    EXPECT_EQ(p.GetFreeGiftRecievedCount(), INT_MAX);
}

// ---- Board, queue, tiers and XP ----

TEST_F(SavePlayer, QueueHoldsFiftyOldestFirst)
{
    cSaveDataPlayer p;
    // The 51st item, (50, 2), finds the queue full and is dropped. The first item out is still (0,
    // 0), so a full queue refuses the new item instead of pushing out the oldest.
    for (std::int32_t i = 0; i < 51; ++i)
        p.AddToItemQueue(i, i % 3);
    EXPECT_EQ(p.GetQueueLength(), 50);
    EXPECT_EQ(p.SpawnQueueItem(), cSaveDataPlayer::cQueueItem(0, 0));
    EXPECT_EQ(p.SpawnQueueItem(), cSaveDataPlayer::cQueueItem(1, 1));
    EXPECT_EQ(p.GetQueueLength(), 48);
    cSaveDataPlayer empty;
    // An empty queue gives no value, which sets it apart from the valid item (0, 0).
    EXPECT_FALSE(empty.SpawnQueueItem().has_value());
}

TEST_F(SavePlayer, HighestTierRisesOnlyUpward)
{
    cSaveDataPlayer p;
    p.m_HighestMergeItemLevel = 4;
    // An equal tier is not a rise, so the true result marks the one call that reached a new tier.
    EXPECT_FALSE(p.SetHighestMergeItemLevel(4));
    EXPECT_FALSE(p.SetHighestMergeItemLevel(2));
    EXPECT_TRUE(p.SetHighestMergeItemLevel(5));
    EXPECT_FALSE(p.SetHighestMergeItemLevel(5));
    EXPECT_EQ(p.GetHighestMergeItemLevel(), 5);
}

TEST_F(SavePlayer, XpStopsAtTheTopLevel)
{
    cSaveDataPlayer p;
    p.m_Level = 3;
    p.AddXp(40, 10);
    EXPECT_EQ(p.GetXp(), 40);
    // Level 10 is the top passed to AddXp. The 40 XP collected at level 3 are cleared along with
    // the new ones.
    p.m_Level = 10;
    p.AddXp(40, 10);
    EXPECT_EQ(p.GetXp(), 0);
    EXPECT_EQ(p.GetLevel(), 10);
    // A level above the top, as after a lower top has been configured, is brought down to it by
    // the next AddXp.
    p.m_Level = 12;
    p.AddXp(1, 10);
    EXPECT_EQ(p.GetLevel(), 10);
}

TEST_F(SavePlayer, BoughtCakesCountTheStatistic)
{
    Start(
        [](GameObject& o)
        {
            AddPlayer(o, false);
            // The statistics need their component in the registry before anything is bought,
            // because buying a cake counts in the statistics as well as in the player's own
            // counter.
            o.AddComponent<cSaveDataComponent_Stats>()->SetSaveKey("Stats");
        });
    cSaveDataPlayer& p = *Main::SaveDataPlayer();
    p.IncrementItemBuyCounter(2);
    p.IncrementItemBuyCounter(2);
    EXPECT_EQ(p.GetMergeItemBuyCounter(2), 2);
    EXPECT_EQ(Main::SaveDataStats()->GetStatAsInt(eStats::BOUGHT_ITEM, eStatType::SAVE_STAT), 2);
    EXPECT_EQ(Main::SaveDataStats()->GetStatAsInt(eStats::BOUGHT_ITEM, eStatType::THIS_SESSION), 2);
    // The target is 3 by default and two cakes are bought. The third, of another tier, completes
    // it, so purchases count across tiers.
    EXPECT_FALSE(p.HasUpgradeChancePurchasesCompleted());
    p.IncrementItemBuyCounter(0);
    EXPECT_TRUE(p.HasUpgradeChancePurchasesCompleted());

    // A fixed seed keeps the random targets the same from run to run.
    Random::Shared().Seed(7);
    // The new target is counted from what is already bought: 3 cakes plus 5 gives 8. With a range
    // of 5 to 10 below it lies between 8 and 13, both ends included.
    p.SetUpgradeChancePurchaseTarget(5, 5);
    EXPECT_EQ(p.GetCurrentUpgradeChancePurchaseTarget(), 8);
    for (int i = 0; i < 50; ++i)
    {
        p.SetUpgradeChancePurchaseTarget(5, 10);
        EXPECT_GE(p.GetCurrentUpgradeChancePurchaseTarget(), 8);
        EXPECT_LE(p.GetCurrentUpgradeChancePurchaseTarget(), 13);
    }
}

// ---- Missions ----

TEST_F(SavePlayer, MissionAnalyticsListsKeepTypeAndLevelTogether)
{
    cSaveDataPlayer p;
    p.SetAnalMissionDoneSent(0, 0);
    p.SetAnalMissionDoneSent(1, 0);
    // Type 1 is recorded at level 0 so far, so level 1 still has to be sent.
    EXPECT_FALSE(p.GetIsAnalMissionDoneSent(1, 1));
    p.SetAnalMissionDoneSent(1, 1);
    EXPECT_TRUE(p.GetIsAnalMissionDoneSent(1, 1));
    p.SetAnalMissionDoneSent(1, 0); // never lowered
    EXPECT_TRUE(p.GetIsAnalMissionDoneSent(1, 1));
    // A type that was never recorded is not sent even at level 0, so a missing entry must not be
    // read as level 0.
    EXPECT_FALSE(p.GetIsAnalMissionDoneSent(2, 0));

    p.SetAnalDailyMissionDoneSent(4);
    // The repeat adds no entry. The count below is the length of that list, and a double entry
    // would overstate the completed missions.
    p.SetAnalDailyMissionDoneSent(4);
    EXPECT_EQ(p.GetAmountOfCompletedDailyMissions(), 1);
    EXPECT_TRUE(p.GetAnalIsDailyMissionDoneSent(4));
}

TEST_F(SavePlayer, DailyResetClearsLevelsFlagsAndTheDailyList)
{
    // Starts from the filled record, where levels, flags, large reward and daily list all hold
    // something, so that the clearing can be seen.
    cSaveDataPlayer p = Filled();
    p.ResetDailyMissions();
    for (std::int32_t t = 0; t < 32; ++t)
    {
        EXPECT_EQ(p.GetDailyMissionLevel(t), -1);
        EXPECT_FALSE(p.IsDailyMissionCollected(t));
    }
    EXPECT_FALSE(p.HasCollectedDailyMissionLargeReward());
    EXPECT_EQ(p.GetAmountOfCompletedDailyMissions(), 0);
    // 100 + 3 from Filled().
    EXPECT_EQ(p.GetDailyMissionStartingStat(3), 103); // starting values stay
    EXPECT_EQ(p.GetDailyMissionTierTarget(), 5);
}

TEST_F(SavePlayer, DailyStartStatsReadTheSavedStatistics)
{
    Start(
        [](GameObject& o)
        {
            AddPlayer(o, false);
            o.AddComponent<cSaveDataComponent_Stats>()->SetSaveKey("Stats");
        });
    cSaveDataStats& stats = *Main::SaveDataStats();
    stats.SetStat(eStats::TAPPED, 30, eStatType::SAVE_STAT);
    stats.SetStat(eStats::MERGED_ITEM, 12, eStatType::SAVE_STAT);
    // Two of the double income tiers, whose counts are added together: 2 + 3 gives the 5 expected
    // for type 9.
    stats.SetStat(eStats::DOUBLE_INCOME_TIER_1_VIDEO_WATCHED, 2, eStatType::SAVE_STAT);
    stats.SetStat(eStats::DOUBLE_INCOME_TIER_4_VIDEO_WATCHED, 3, eStatType::SAVE_STAT);
    cSaveDataPlayer& p = *Main::SaveDataPlayer();
    p.m_HighestMergeItemLevel = 0;
    p.m_Level = 7;
    // A marker that tells three outcomes apart: a value read from a statistic, a 0 for a type that
    // was cleared, and 55 for one that was not touched.
    p.m_DailyMissionStartingStat.fill(55);
    // A daily level other than -1 marks a type as chosen. Type 0 is left out to show what happens
    // to one that is not.
    for (std::int32_t type : {1, 3, 6, 8, 9})
        p.SetDailyMissionlevel(type, 0);
    p.SetDailyMissionStartStats();
    EXPECT_EQ(p.GetDailyMissionStartingStat(0), 0); // not chosen: cleared
    EXPECT_EQ(p.GetDailyMissionStartingStat(1), 30);
    EXPECT_EQ(p.GetDailyMissionStartingStat(3), 12);
    // Type 6 starts from the player's level and not from a statistic.
    EXPECT_EQ(p.GetDailyMissionStartingStat(6), 7);
    EXPECT_EQ(p.GetDailyMissionTierTarget(), 0); // highest tier 0
    // Type 8 counts cakes of the target tier, so its starting value depends on the tier target
    // being picked first.
    EXPECT_EQ(p.GetDailyMissionStartingStat(8), p.GetTotalItemCount(0));
    EXPECT_EQ(p.GetDailyMissionStartingStat(9), 5);
    EXPECT_EQ(p.GetDailyMissionStartingStat(10), 55); // types from 10 keep their values

    p.m_HighestMergeItemLevel = 6;
    // The target is random, so it is drawn many times. With a highest tier of 6 it lies between 0
    // and 5 and is never the highest tier itself.
    for (int i = 0; i < 40; ++i)
    {
        p.SetDailyMissiontierTarget();
        EXPECT_GE(p.GetDailyMissionTierTarget(), 0);
        EXPECT_LT(p.GetDailyMissionTierTarget(), 6);
    }
}

// ---- Tutorials and requests ----

TEST_F(SavePlayer, TutorialCompletionReportsOnlyTheFirstTime)
{
    cSaveDataPlayer p;
    EXPECT_TRUE(p.SetTutorialCompleted(2));
    EXPECT_FALSE(p.SetTutorialCompleted(2));
    EXPECT_TRUE(p.IsTutorialCompleted(2));

    // One flag per tutorial type that has content. Types without it are left out of the question,
    // otherwise a type with no data could never be completed and the answer would stay false.
    std::array<bool, 14> hasData{};
    EXPECT_TRUE(p.IsAllTutorialsCompleted(hasData)); // no data: nothing to complete
    hasData[2] = true;
    hasData[5] = true;
    EXPECT_FALSE(p.IsAllTutorialsCompleted(hasData));
    p.SetTutorialCompleted(5);
    EXPECT_TRUE(p.IsAllTutorialsCompleted(hasData));
}

TEST_F(SavePlayer, CustomerRequestsFillAndFreeByPosition)
{
    cSaveDataPlayer p;
    p.AddCustomerRequest(3);
    p.AddCustomerRequest(5);
    p.AddCustomerRequest(7);
    EXPECT_EQ(p.GetNextCustomerRequest(), 3);
    // Goes into place 0, which taking the 3 has just freed. It is therefore handed out before the
    // older 5 and 7: the order is that of the places, not of arrival.
    p.AddCustomerRequest(9);
    EXPECT_EQ(p.GetNextCustomerRequest(), 9);
    EXPECT_EQ(p.GetNextCustomerRequest(), 5);
    EXPECT_EQ(p.GetNextCustomerRequest(), 7);
    EXPECT_EQ(p.GetNextCustomerRequest(), -1);
    // Nine requests for eight places; the last one, 8, is dropped.
    for (std::int32_t i = 0; i < 9; ++i)
        p.AddCustomerRequest(i);
    EXPECT_EQ(p.m_CustomerRequests, (List<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Entries below -1 are neither free nor requests.
    p.ClearCustomerRequests();
    // Place 0 now holds neither the free mark -1 nor a request. The 4 must go to place 1, and
    // taking the next request must pass over the -5 without changing it.
    p.m_CustomerRequests[0] = -5;
    p.AddCustomerRequest(4);
    EXPECT_EQ(p.m_CustomerRequests[1], 4);
    EXPECT_EQ(p.GetNextCustomerRequest(), 4);
    EXPECT_EQ(p.m_CustomerRequests[0], -5);
}

TEST_F(SavePlayer, OfferWallGemsAndHighScore)
{
    cSaveDataPlayer p;
    p.AddOfferWallGems(30);
    p.AddOfferWallGems(15);
    // Returns the whole sum and sets the count to zero in the same call, so the gems cannot be
    // handed out twice.
    EXPECT_EQ(p.ConsumeOfferWallGems(), 45);
    EXPECT_EQ(p.GetOfferWallGemCount(), 0);
    EXPECT_TRUE(p.TrySetHighScore(10));
    // Equalling the high score does not count as beating it.
    EXPECT_FALSE(p.TrySetHighScore(10));
    EXPECT_EQ(p.GetHighScore(), 10);
}

TEST_F(SavePlayer, RegistryHandsOutTheCurrentRecord)
{
    EXPECT_EQ(Main::SaveDataPlayer(), nullptr);
    Start();
    ASSERT_NE(Main::SaveDataComponentPlayer, nullptr);
    // The same address and not a copy, so a change made through the registry is made to the record
    // that the component saves.
    EXPECT_EQ(Main::SaveDataPlayer(), &Main::SaveDataComponentPlayer->GetSaveData());
}

// ---- Repair of saved levels and indices ----

// A loaded bonus-income level against the configured step lists, while bonus income runs for
// another 100 s: a level outside the list never reads outside it (a level of -1 with no steps once
// read the first entry of an empty list).
TEST_F(SavePlayer, BonusStepsStayInsideTheirListWhateverTheSavedLevel)
{
    struct Case
    {
        std::int32_t m_iSavedLevel;
        std::vector<std::int32_t> m_Steps;
        std::int32_t m_iLevelAfter;
        std::int32_t m_iSecondsAdded; // 0: refused, the end stays
    };
    // A level below 0 counts as 0: from -5 the first step, 300, is added and the level becomes 1.
    // At level 1 the second step gives 600 and level 2. At 2 both steps are used up, so nothing is
    // added and the level stays. With no steps at all even a level of -1 is left as it is.
    const Case cases[] = {
        {-1, {}, -1, 0},
        {0, {}, 0, 0},
        {-1, {300}, 1, 300},
        {-5, {300, 600}, 1, 300},
        {INT32_MIN, {300}, 1, 300},
        {0, {300, 600}, 1, 300},
        {1, {300, 600}, 2, 600},
        {2, {300, 600}, 2, 0},
        {INT32_MAX, {300, 600}, INT32_MAX, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "level " << c.m_iSavedLevel << ", " << c.m_Steps.size() << " steps");
        cSaveDataPlayer p;
        p.m_iBonusIncomeLevel = c.m_iSavedLevel;
        // The added seconds extend a running bonus: with 100 s left and a step of 300, the end
        // should lie 400 s ahead.
        p.m_BonusIncomeTimeStamp = Clock::Now().AddSeconds(100).ToBinary();
        p.AddBonusIncomeTime(0, c.m_Steps);
        EXPECT_EQ(p.GetBonusIncomeLevel(), c.m_iLevelAfter);
        EXPECT_NEAR(p.GetBonusIncomeTimeStamp().SecondsSince(Clock::Now()), 100.0 + c.m_iSecondsAdded, 1.0);
    }
}

// Bonus and super bonus income run while their end lies ahead: never set, ended or ending now is
// none, a second ahead is running.
TEST_F(SavePlayer, BonusIncomeRunsOnlyWhileItsEndLiesAhead)
{
    struct Case
    {
        const char* m_sName;
        bool m_bSet;
        double m_fSecondsAhead;
        bool m_bRuns;
    };
    const Case cases[] = {
        {"never set", false, 0.0, false},
        {"ended", true, -30.0, false},
        {"ending now", true, 0.0, false},
        {"a second ahead", true, 1.0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_sName);
        cSaveDataPlayer p;
        // 0 is the stamp of a bonus that was never set. It must be told apart from a real time in
        // the past, though both mean that nothing runs.
        const std::int64_t stamp = c.m_bSet ? Clock::Now().AddSeconds(c.m_fSecondsAhead).ToBinary() : 0;
        p.m_BonusIncomeTimeStamp = stamp;
        p.m_SuperBonusIncomeTimeStamp = stamp;
        EXPECT_EQ(p.HasBonusIncome(), c.m_bRuns);
        EXPECT_EQ(p.HasSuperBonusIncome(), c.m_bRuns);
    }
}

// The save stamp is the latest device time seen: a clock set back does not move it back, so the
// time up to it is never handed over a second time.
TEST_F(SavePlayer, TheSaveStampNeverMovesBack)
{
    cSaveDataPlayer p;
    p.CreateTimeStamp();
    const std::int64_t first = p.GetTimeStamp();
    // Without this check a CreateTimeStamp that does nothing would pass the comparison after the
    // clock is set back.
    ASSERT_NE(first, 0);
    Clock::Advance(-3600);
    p.CreateTimeStamp();
    EXPECT_EQ(p.GetTimeStamp(), first);
    // Makes up the hour taken away and adds a minute, so the clock is 60 s past the first stamp
    // and the stamp may move again.
    Clock::Advance(3600 + 60);
    p.CreateTimeStamp();
    EXPECT_NEAR(cSaveDataPlayer::ReadStamp(p.GetTimeStamp()).SecondsSince(cSaveDataPlayer::ReadStamp(first)),
                60.0, 1e-6);
}

// Every saved level and index that a table is indexed by comes out of the repair inside that
// table: levels at the nearest end, indices that name no entry as -1 ("none").
TEST_F(SavePlayer, RepairBringsEverySavedLevelAndIndexIntoItsTable)
{
    constexpr std::int32_t lastTier = static_cast<std::int32_t>(cSaveDataPlayer::m_NumMergeItems) - 1;
    constexpr std::int32_t slots = static_cast<std::int32_t>(cSaveDataPlayer::m_NumSlots);
    struct Case
    {
        const char* m_sField;
        // Returns a reference, so one accessor both plants the saved value and reads the repaired
        // one.
        std::int32_t& (*m_Field)(cSaveDataPlayer&);
        std::int32_t m_iSaved;
        std::int32_t m_iRepaired;
    };
    // The lambdas spell out their return type because a deduced one would drop the reference and
    // return a copy. Each field has a row outside its range; rows such as 17 for 17 show that a
    // good value is kept. The lower end differs by field: a VIP slot level or daily level may be
    // -1, a board slot level may not go below 0.
    const Case cases[] = {
        {"m_SlotLevels", [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_SlotLevels[3]; }, -4, 0},
        {"m_SlotLevels", [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_SlotLevels[3]; }, 9000,
         lastTier},
        {"m_SlotLevels", [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_SlotLevels[3]; }, 17, 17},
        {"m_SlotIDs", [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_SlotIDs[3]; }, slots, -1},
        {"m_SlotIDs", [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_SlotIDs[3]; }, -7, -1},
        {"m_SlotIDs", [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_SlotIDs[3]; }, slots - 1,
         slots - 1},
        {"m_EarningSlotIDs", [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_EarningSlotIDs[0]; },
         INT32_MAX, -1},
        {"m_EarningSlotIDs", [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_EarningSlotIDs[0]; }, 2, 2},
        {"m_HighestMergeItemLevel",
         [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_HighestMergeItemLevel; }, -1, 0},
        {"m_HighestMergeItemLevel",
         [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_HighestMergeItemLevel; }, lastTier + 1,
         lastTier},
        {"m_iDailyMissionTierTarget",
         [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_iDailyMissionTierTarget; }, -3, 0},
        {"m_LastNotifPermReqCakeTier",
         [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_LastNotifPermReqCakeTier; }, 100000, lastTier},
        {"m_iVIPSlotLevel", [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_iVIPSlotLevel; }, -2, -1},
        {"m_iVIPSlotLevel", [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_iVIPSlotLevel; }, 600,
         lastTier},
        {"m_iVIPSlotIndex", [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_iVIPSlotIndex; }, 40, -1},
        {"m_iVIPSlotIndex", [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_iVIPSlotIndex; }, 5, 5},
        {"m_CustomerRequests", [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_CustomerRequests[1]; },
         -9, -1},
        {"m_CustomerRequests", [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_CustomerRequests[1]; },
         512, lastTier},
        {"m_MissionLevelCollected",
         [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_MissionLevelCollected[4]; }, -1, 0},
        {"m_DailyMissionsLevel",
         [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_DailyMissionsLevel[4]; }, -8, -1},
        {"m_DailyMissionsLevel",
         [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_DailyMissionsLevel[4]; }, 2, 2},
        {"m_iBonusIncomeLevel", [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_iBonusIncomeLevel; }, -1,
         0},
        {"m_iBonusIncomeLevel", [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_iBonusIncomeLevel; }, 3,
         3},
        {"m_Level", [](cSaveDataPlayer& p) -> std::int32_t& { return p.m_Level; }, INT32_MIN, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.m_sField << " saved as " << c.m_iSaved);
        // A new record for each row, so that one damaged field is repaired at a time and no row
        // depends on the one before it.
        cSaveDataPlayer p;
        c.m_Field(p) = c.m_iSaved;
        p.FixSaveData("1.0.0");
        EXPECT_EQ(c.m_Field(p), c.m_iRepaired);
    }

    // Queued cakes: the tier into the tier counters, the box kind into the three kinds.
    cSaveDataPlayer p;
    // Damaged queue items are brought into range and not thrown away: (-2, -1) becomes (0, 0), and
    // both halves of (700, 9) go to their upper ends. The player keeps three cakes, hence the size
    // check before the items are read.
    p.m_QueueItems = {cSaveDataPlayer::cQueueItem(-2, -1), cSaveDataPlayer::cQueueItem(700, 9),
                      cSaveDataPlayer::cQueueItem(4, 2)};
    p.FixSaveData("1.0.0");
    ASSERT_EQ(p.m_QueueItems.size(), 3u);
    EXPECT_EQ(p.m_QueueItems[0], cSaveDataPlayer::cQueueItem(0, 0));
    EXPECT_EQ(p.m_QueueItems[1], cSaveDataPlayer::cQueueItem(lastTier, cSaveDataPlayer::MAX_BOX_TYPE));
    EXPECT_EQ(p.m_QueueItems[2], cSaveDataPlayer::cQueueItem(4, 2));
}

// A record that was sound before the repair comes out unchanged.
TEST_F(SavePlayer, RepairLeavesASoundRecordAlone)
{
    cSaveDataPlayer p = Filled();
    p.FixSaveData("1.0.0");
    // The result of the first pass is the yardstick: a second pass must change nothing, since the
    // repair runs again on each load.
    const cSaveDataPlayer once = p;
    p.FixSaveData("1.0.0");
    EXPECT_TRUE(DifferentFields(p, once).empty());
    cSaveDataPlayer fresh;
    const cSaveDataPlayer untouched = fresh;
    fresh.FixSaveData("1.0.0");
    // On a record that was never played, FixSaveData also stores the version and marks the
    // tutorial migration done. Both are put back so that the comparison covers the range repair
    // alone.
    fresh.m_WhatsNewVersion = untouched.m_WhatsNewVersion;
    fresh.m_bUpdatedVersionTutorial = untouched.m_bUpdatedVersionTutorial;
    EXPECT_TRUE(DifferentFields(fresh, untouched).empty());
}
} // namespace
