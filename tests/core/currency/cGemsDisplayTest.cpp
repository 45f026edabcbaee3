/*
 * Checks a label that follows the gem balance. A deposit changes the balance at once, but the
 * label redraws on the next frame and may pulse its scale, so most tests deposit, run a frame and
 * then compare text and pulse counter. Delayed amounts and disabling alter that path.
 */
#include "core/currency/cGemsDisplay.h"

#include "tests/core/savedata/StoreSaveScene.h"

namespace
{
using namespace StoreSave;

class GemsLabel : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Build();
        // The frame must run before the 100 gems are added, as the account connects during it.
        Frame(); // the account connects
        m_Store->AddCurrency("Gems", 100);
    }

    cGemsDisplay* MakeLabel(bool withCurve = true)
    {
        GameObject* object = World::Get().ActiveScene()->CreateObject("GemsLabel", false);
        cGemsDisplay* label = object->AddComponent<cGemsDisplay>();
        if (withCurve)
        {
            // The curve rises from 0 to 1 at t = 0.5 and falls back to 0, so a finished pulse
            // leaves the scale at 1.
            label->m_ScaleCurve = [](float t) { return t < 0.5f ? 2.0f * t : 2.0f - 2.0f * t; };
        }
        object->SetActive(true);
        return label;
    }
};

TEST_F(GemsLabel, ShowsTheOpeningBalanceAtOnce)
{
    cGemsDisplay* label = MakeLabel();
    EXPECT_EQ(label->m_Text, "100");
    EXPECT_EQ(label->m_ReportedBalance, 100);
    EXPECT_EQ(label->m_fScale, 1.0f);
}

TEST_F(GemsLabel, AChangeShowsOnTheNextFrameWithAPulse)
{
    cGemsDisplay* label = MakeLabel();
    Main::Gems->DepositReward(20, "reward");
    EXPECT_EQ(label->m_Text, "100");
    Frame(0.1f);
    EXPECT_EQ(label->m_Text, "120");
    EXPECT_FLOAT_EQ(label->m_fScaleTimeCounter, 0.75f);
    Frame(0.25f);
    EXPECT_GT(label->m_fScale, 1.0f);
    // Ten frames add 1.0 second, more than the 0.75 counter, so the pulse surely ends.
    for (int i = 0; i < 10; ++i)
    {
        Frame(0.1f);
    }
    EXPECT_EQ(label->m_fScaleTimeCounter, 0.0f);
    EXPECT_FLOAT_EQ(label->m_fScale, 1.0f);
}

TEST_F(GemsLabel, AHeldBackChangeWaitsForItsRelease)
{
    cGemsDisplay* label = MakeLabel();
    label->DelayChange(10);
    Main::Gems->DepositReward(10, "flying gems");
    Frame();
    EXPECT_EQ(label->m_Text, "100");
    // The label knows of 110 but shows 110 - 10 = 100 until the release.
    EXPECT_EQ(label->m_ReportedBalance, 110);
    label->ReleaseDelayedChange();
    EXPECT_EQ(label->m_Text, "110");
    EXPECT_EQ(label->m_fScaleTimeCounter, 0.0f);
}

TEST_F(GemsLabel, WithoutACurveThereIsNoPulse)
{
    cGemsDisplay* label = MakeLabel(false);
    EXPECT_FALSE(label->m_bScaleWhenChanged);
    Main::Gems->DepositReward(1, "x");
    Frame();
    EXPECT_EQ(label->m_Text, "101");
    EXPECT_EQ(label->m_fScaleTimeCounter, 0.0f);
}

TEST_F(GemsLabel, ADisabledLabelStopsListeningAndSettles)
{
    cGemsDisplay* label = MakeLabel();
    Main::Gems->DepositReward(5, "x");
    Frame();
    Frame(0.2f);
    label->DelayChange(3);
    label->SetEnabled(false);
    EXPECT_EQ(label->m_fScale, 1.0f);
    EXPECT_EQ(label->m_DelayedAmount, 0);
    Main::Gems->DepositReward(5, "y");
    Frame();
    EXPECT_EQ(label->m_Text, "105");
    label->SetEnabled(true);
    // Enabling reads the balance afresh, catching up on the deposit missed while disabled.
    EXPECT_EQ(label->m_Text, "110");
}
} // namespace
