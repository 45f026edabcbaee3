/*
 * Drives a slider by code and by finger and checks its value, its change calls and its fill. A
 * touch becomes a share of the track, then a value in the range, which is rounded if whole numbers
 * are on. The fill's anchors show the same share. Every change call is recorded in one list.
 */
#include "UiTestScene.h"

#include "engine/ui/Slider.h"

#include <vector>

class SliderTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        MakeEventSystem();
        // A track 1000 wide across the middle, with a fill and a handle area.
        Image* track = AddImage(canvas->GetGameObject(), "slider", {0.5f, 0.5f}, {1000, 80});
        m_Slider = track->GetGameObject()->AddComponent<Slider>();
        RectTransform* fillArea = AddRect(track->GetGameObject(), "fillArea", {0, 0}, {0, 0});
        fillArea->Stretch();
        m_Fill = AddRect(fillArea->GetGameObject(), "fill", {0, 0}, {0, 0});
        m_Fill->Stretch();
        m_Slider->m_FillRect = m_Fill;
        m_Slider->m_OnValueChanged.AddListener([this](float v) { m_Values.push_back(v); });
    }

    // The screen x of a share of the track.
    static float At(float share) { return 40.0f + 1000.0f * share; }

    Slider* m_Slider = nullptr;
    RectTransform* m_Fill = nullptr;
    std::vector<float> m_Values;
};

TEST_F(SliderTest, WholeNumbersRoundAndNotifyOnlyOnChange)
{
    m_Slider->SetMinValue(0);
    m_Slider->SetMaxValue(2);
    m_Slider->SetWholeNumbers(true);
    // Calls made while the range was being set up are dropped, so the list holds only those of the
    // loop.
    m_Values.clear();
    struct Case
    {
        float m_fSet;
        float m_fValue;
    };
    const Case cases[] = {{0.4f, 0}, {0.6f, 1}, {1.4f, 1}, {1.5f, 2}, {7.0f, 2}, {-3.0f, 0}};
    for (const Case& c : cases)
    {
        m_Slider->SetValue(c.m_fSet);
        EXPECT_FLOAT_EQ(m_Slider->Value(), c.m_fValue) << "set " << c.m_fSet;
    }
    // From 0, setting 0.4 rounds back to 0 and is silent; 0.6 gives 1, 1.5 gives 2 and -3 is
    // clamped to 0. The other two leave the value as it was.
    EXPECT_EQ(m_Values, (std::vector<float>{1, 2, 0})); // no call when the value stayed

    m_Slider->SetValueWithoutNotify(1);
    EXPECT_FLOAT_EQ(m_Slider->Value(), 1);
    EXPECT_EQ(m_Values.size(), 3u);
    // The fill follows even without a call: 1 in a range of 0 to 2 is half.
    EXPECT_FLOAT_EQ(m_Fill->m_AnchorMax.x, 0.5f);
}

TEST_F(SliderTest, PressingAndDraggingSetsTheValue)
{
    m_Slider->SetMaxValue(10);
    m_Slider->SetWholeNumbers(true);
    Down({At(0.3f), 960});
    Frame();
    EXPECT_FLOAT_EQ(m_Slider->Value(), 3);
    Move({At(0.72f), 960}); // sliders follow the finger from the first move
    Frame();
    // A share of 0.72 over a range of 10 is 7.2, rounded to 7.
    EXPECT_FLOAT_EQ(m_Slider->Value(), 7);
    Move({At(1.5f), 900}); // past the end: clamped
    Frame();
    EXPECT_FLOAT_EQ(m_Slider->Value(), 10);
    Up({At(1.5f), 900});
    Frame();
    EXPECT_FLOAT_EQ(m_Fill->m_AnchorMax.x, 1.0f);

    // A locked slider ignores the finger.
    m_Slider->SetInteractable(false);
    // Unlocked, this press would have set 1.
    Down({At(0.1f), 960});
    Frame();
    Up({At(0.1f), 960});
    Frame();
    EXPECT_FLOAT_EQ(m_Slider->Value(), 10);
}

TEST_F(SliderTest, ReversedDirectionsCountFromTheOtherEnd)
{
    m_Slider->m_Direction = Slider::eDirection::RIGHT_TO_LEFT;
    Down({At(0.25f), 960});
    Frame();
    EXPECT_NEAR(m_Slider->Value(), 0.75f, 1e-4f);
    // The value counts from the right, so a press at 0.25 gives 0.75 and the fill covers the track
    // from there to its right end.
    EXPECT_NEAR(m_Fill->m_AnchorMin.x, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(m_Fill->m_AnchorMax.x, 1.0f);
}
