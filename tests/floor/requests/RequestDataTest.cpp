/*
 * Checks the request settings from three sides: the data files in the source tree, a remote
 * overwrite of the band table, and broken look settings for the bubble. The fixture points file
 * loading at the source tree's data folder, so validation and loading read the real files. The
 * other tests build their objects in code, break them on purpose, and compare what the value
 * checks report with what the objects keep.
 */
#include "core/remotedata/RemoteAsset.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "floor/board/cMergeItemDataTable.h"
#include "floor/requests/cCakeRequestData.h"
#include "floor/requests/cCakeRequestManager.h"
#include "floor/requests/cMergeItemRequestSettings.h"
#include "tests/floor/requests/CakeRequestTestContext.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace
{
class RequestDataTest : public ::testing::Test
{
protected:
    void SetUp() override { Paths::SetReadOnly(std::string(CAKESHOP_SOURCE_DIR) + "/data"); }
};

TEST_F(RequestDataTest, TheShippedDataIsValid)
{
    std::vector<std::string> problems;
    cCakeRequestTable::ValidateDataFile(problems);
    cMergeItemRequestSettings::ValidateDataFile(problems);
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(RequestDataTest, TheShippedBandsCoverEveryTierInOrder)
{
    cCakeRequestManager chooser;
    auto context = std::make_unique<CakeRequestTestContext>();
    // Taken before the move: the chooser holds the context afterwards, and the test still changes
    // its highest tier below.
    CakeRequestTestContext* view = context.get();
    chooser.SetContext(std::move(context));
    ASSERT_TRUE(chooser.LoadDataFile());
    cMergeItemDataTable tiers;
    ASSERT_TRUE(tiers.Load("config/tiers.json"));
    ASSERT_FALSE(chooser.m_Datas.empty());
    for (std::size_t i = 1; i < chooser.m_Datas.size(); ++i)
    {
        // Equal bounds fail too: a band is found by the first bound at or above the highest tier,
        // so the second of an equal pair could not be reached.
        EXPECT_LT(chooser.m_Datas[i - 1].m_iMaxTierForThisData, chooser.m_Datas[i].m_iMaxTierForThisData);
    }
    // Tiers count from 0, so a table of 30 tiers has top tier 29.
    EXPECT_GE(chooser.m_Datas.back().m_iMaxTierForThisData, static_cast<int>(tiers.m_Data.size()) - 1)
        << "the last band reaches the top tier";
    view->m_iHighest = 0;
    EXPECT_EQ(chooser.GetCurrentData().m_iMaxTierForThisData, chooser.m_Datas.front().m_iMaxTierForThisData);
}

TEST_F(RequestDataTest, ARemoteOverwriteThatBreaksABandIsRefusedWhole)
{
    cCakeRequestTable table;
    table.m_Datas.resize(2);
    table.m_Datas[1].m_iMaxTierForThisData = 20;
    const RemoteAsset asset = MakeRemoteAsset<cCakeRequestTable>(
        &table, "cCakeRequestData", table, [](const cCakeRequestTable& t) { return t.CheckValues(); });

    Log::Capture capture;
    // Band 0 of this overwrite is valid and only band 1 breaks a rule, so a merge that wrote band
    // by band would leave 70 behind.
    const auto bad =
        nlohmann::ordered_json::parse(R"({"m_Datas": [{"m_fOwnedCakeChance": 70}, {"m_iDupiicateMax": 0}]})");
    EXPECT_FALSE(asset.m_Overwrite(bad));
    EXPECT_FLOAT_EQ(table.m_Datas[0].m_fOwnedCakeChance, 50.0f) << "nothing of the refused data is kept";
    EXPECT_TRUE(capture.Contains("m_Datas[1].m_iDupiicateMax"));

    EXPECT_FALSE(asset.m_Overwrite(nlohmann::ordered_json::parse(R"({"m_Datas": []})"))) << "no band left";
    EXPECT_EQ(table.m_Datas.size(), 2u);

    // The empty object holds the second band's place, so the list keeps two bands.
    const auto good = nlohmann::ordered_json::parse(R"({"m_Datas": [{"m_fOwnedCakeChance": 70}, {}]})");
    EXPECT_TRUE(asset.m_Overwrite(good));
    EXPECT_FLOAT_EQ(table.m_Datas[0].m_fOwnedCakeChance, 70.0f);
    EXPECT_EQ(table.m_Datas[1].m_iMaxTierForThisData, 20) << "unlisted keys keep their values";
}

TEST(RequestBubbleSettings, BrokenLookDataIsReported)
{
    cMergeItemRequestSettings settings;
    EXPECT_EQ(settings.CheckValues(), std::vector<std::string>{});
    settings.m_Offsets.clear();
    settings.m_BubbleColor = "white";
    settings.m_SmallSize.x = 0.0f;
    // The first key has one number where the second has two, so the check reports it and
    // BuildCurve skips it, which leaves one key.
    settings.m_EnteringCurve = {{0.0f}, {0.1f, 1.0f}};
    settings.m_ExitingCurve.clear();
    const std::vector<std::string> problems = settings.CheckValues();
    EXPECT_EQ(problems.size(), 5u);
    // A curve is still built from the keys it can read.
    EXPECT_EQ(cMergeItemRequestSettings::BuildCurve(settings.m_EnteringCurve).Keys().size(), 1u);
    EXPECT_TRUE(cMergeItemRequestSettings::BuildCurve({}).Empty());
    const Color fallback{0.5f, 0.5f, 0.5f, 1.0f};
    EXPECT_FLOAT_EQ(cMergeItemRequestSettings::ParseColor("white", fallback).r, 0.5f);
    EXPECT_FLOAT_EQ(cMergeItemRequestSettings::ParseColor("#FF0000", fallback).r, 1.0f);
}
} // namespace
