/*
 * Tests how a customer's mood value moves and when the mood turns, then how a character's parts
 * are coloured. MoodTest seats one customer whose mood is still UNDECIDED. A test picks a mood
 * with SetMood and only then writes a value, because SetMood puts the value back to 1. The value
 * falls by 0.04 a second while waiting and rises by 0.1 while eating happily, with turning points
 * at -0.25 and 0.25. LooksTest gives a character two grey parts and checks which of them
 * RefreshColours changes.
 */
#include "tests/floor/tables/ShopFixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace ShopTest;
using eMood = cMood::eMood;

class MoodTest : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        BuildShop({.m_iTables = 1, .m_iCustomers = 1});
        m_Customer = SeatedAt(m_Tables[0]);
        ASSERT_NE(m_Customer, nullptr);
        // With no further requests the customer will not ask again after its cake.
        m_Customer->m_RequestQueue = 0;
        m_Mood = m_Customer->m_Mood;
        ASSERT_NE(m_Mood, nullptr);
        // Sitting down with the likes feature still locked: the mood stays out of play.
        EXPECT_EQ(m_Mood->GetMood(), eMood::UNDECIDED);
    }

    // This name hides the fixture's own Serve, so the base version has to be called with its class
    // name.
    void Serve() { Fixture::Serve(MakeCake(0), m_Tables[0]); }

    cCharacter* m_Customer = nullptr;
    cMood* m_Mood = nullptr;
};

TEST_F(MoodTest, ANewMoodStartsAtOne)
{
    m_Mood->m_fMoodValue = -0.7f;
    m_Mood->SetMood(eMood::DECIDING);
    EXPECT_FLOAT_EQ(m_Mood->m_fMoodValue, 1.0f);
    EXPECT_TRUE(m_Mood->GetGameObject()->ActiveSelf());
}

TEST_F(MoodTest, UndecidedNeverChangesByItself)
{
    // Nearly twice the 31.25 s after which a waiting customer who is DECIDING turns sad.
    Run(60.0f);
    EXPECT_EQ(m_Mood->GetMood(), eMood::UNDECIDED);
    m_Customer->OnUnlock(2); // LIKESYSTEM_UPGRADES
    EXPECT_EQ(m_Mood->GetMood(), eMood::DECIDING);
}

TEST_F(MoodTest, ACustomerServedAtOnceIsHappyInItsFirstEatingFrame)
{
    m_Mood->SetMood(eMood::DECIDING);
    Serve();
    // The value still stands near 1, well above 0.25, so the first frame with a cake settles it.
    Frame();
    EXPECT_EQ(m_Mood->GetMood(), eMood::HAPPY);
}

TEST_F(MoodTest, AWaitingCustomerCannotBeHappyAndTurnsSadAtTheThreshold)
{
    m_Mood->SetMood(eMood::DECIDING);
    // (1 - (-0.25)) / 0.04 = 31.25 s without a cake.
    Run(31.0f);
    // After 31 s the value is 1 - 1.24 = -0.24, just above the threshold. It began at 1, yet
    // without a cake it did not lead to HAPPY.
    EXPECT_EQ(m_Mood->GetMood(), eMood::DECIDING);
    Run(0.5f);
    // After 31.5 s it is 1 - 1.26 = -0.26, past the threshold.
    EXPECT_EQ(m_Mood->GetMood(), eMood::SAD);
    EXPECT_LE(m_Mood->m_fMoodValue, -0.25f);
}

TEST_F(MoodTest, ASadCustomerComesRoundOnceItsCakeLiftsItToTheHappyThreshold)
{
    m_Mood->SetMood(eMood::SAD);
    m_Mood->m_fMoodValue = -0.25f;
    m_Tiers[0].m_fTimeToEarn = 40.0f; // a long meal, so it is still eating when the mood turns
    Serve();
    // 0.5 / 0.1 = 5 s at the happy rate.
    Run(4.9f);
    // -0.25 + 0.49 = 0.24, a little short of 0.25.
    EXPECT_EQ(m_Mood->GetMood(), eMood::SAD);
    Run(0.2f);
    // 5.1 s in all brings it to 0.26.
    EXPECT_EQ(m_Mood->GetMood(), eMood::HAPPY);
}

TEST_F(MoodTest, DecidedMoodsFlipOnTheHappyThresholdAlone)
{
    struct Case
    {
        eMood m_From;
        float m_fValue;
        eMood m_Expected;
    };
    // HAPPY and SAD share the one threshold, and 0.25 itself counts as happy. A SAD customer at
    // 0.0 stays sad although that is above -0.25. DECIDING at 0.9 does not move because no cake
    // has been served.
    const Case cases[] = {
        {eMood::HAPPY, 0.24f, eMood::SAD},     {eMood::HAPPY, 0.25f, eMood::HAPPY},
        {eMood::SAD, 0.25f, eMood::HAPPY},     {eMood::SAD, 0.0f, eMood::SAD},
        {eMood::SAD, -0.9f, eMood::SAD},       {eMood::DECIDING, 0.9f, eMood::DECIDING},
        {eMood::DECIDING, -0.25f, eMood::SAD},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << cMood::MoodName(c.m_From) << " at " << c.m_fValue);
        m_Mood->SetMood(c.m_From);
        m_Mood->m_fMoodValue = c.m_fValue;
        // Called directly, with no frame, so the value is judged exactly as written.
        m_Mood->DecideMood();
        EXPECT_EQ(m_Mood->GetMood(), c.m_Expected);
    }
}

TEST_F(MoodTest, TapsRaiseTheMoodUpToOne)
{
    m_Mood->SetMood(eMood::DECIDING);
    m_Mood->m_fMoodValue = 0.95f;
    // 0.95 + 0.1 would be 1.05; the value is held at 1.
    m_Mood->BoostMood();
    EXPECT_FLOAT_EQ(m_Mood->m_fMoodValue, 1.0f);
    // A customer's boost only counts while its cake is on the table.
    m_Mood->m_fMoodValue = 0.0f;
    m_Customer->BoostMood();
    EXPECT_FLOAT_EQ(m_Mood->m_fMoodValue, 0.0f);
    Serve();
    m_Customer->BoostMood();
    EXPECT_NEAR(m_Mood->m_fMoodValue, 0.1f, 1e-5f);
}

TEST_F(MoodTest, GettingUpEndsTheMoodWithoutTellingTheCharacter)
{
    m_Mood->SetMood(eMood::SAD);
    ASSERT_TRUE(m_Customer->Leave());
    // Checked with no frame in between: the mood ends within Leave itself.
    EXPECT_EQ(m_Mood->GetMood(), eMood::UNDECIDED);
}

// ---- looks ----

class LooksTest : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        BuildShop({.m_iTables = 1, .m_iCustomers = 1});
        m_Character = m_Manager->m_Characters[0];
        m_Body = AddPart("Body");
        m_Head = AddPart("Head");
        // The tests below show the pairing: _Color01 takes the outfit's top colour and _MainColor
        // the skin colour.
        m_Character->m_CharacterMaterials = {Material(m_Body, "_Color01")};
        m_Character->m_CharacterSkinMaterials = {Material(m_Head, "_MainColor")};
        for (cCharacterMaterial& m : m_Character->m_CharacterMaterials)
        {
            // Setup runs once renderer and slot are filled in, and before any test refreshes the
            // colours.
            m.Setup();
        }
        for (cCharacterMaterial& m : m_Character->m_CharacterSkinMaterials)
        {
            m.Setup();
        }
    }

    SpriteRenderer* AddPart(const char* name)
    {
        auto* renderer = m_Character->GetGameObject()->CreateChild(name)->AddComponent<SpriteRenderer>();
        renderer->m_Sprite.m_Color = GREY;
        return renderer;
    }

    static cCharacterMaterial Material(SpriteRenderer* renderer, const char* slot)
    {
        cCharacterMaterial material;
        material.m_Renderer = renderer;
        material.m_sColourSlot = slot;
        return material;
    }

    // The starting colour of both parts. No scheme in these tests sets it, so a part that is still
    // grey was left alone.
    static constexpr Color GREY{0.5f, 0.5f, 0.5f, 1.0f};
    cCharacter* m_Character = nullptr;
    SpriteRenderer* m_Body = nullptr;
    SpriteRenderer* m_Head = nullptr;
};

TEST_F(LooksTest, WithoutColourTablesTheCharacterKeepsItsColours)
{
    m_Manager->m_CharacterColours = nullptr;
    m_Character->RefreshColours(true);
    EXPECT_EQ(m_Body->m_Sprite.m_Color, GREY);
    EXPECT_EQ(m_Head->m_Sprite.m_Color, GREY);

    // Tables that exist but hold no schemes must act just like having no tables.
    m_Manager->m_CharacterColours = std::make_shared<cCharacterColours>();
    m_Character->RefreshColours(true);
    EXPECT_EQ(m_Body->m_Sprite.m_Color, GREY);
    EXPECT_EQ(m_Head->m_Sprite.m_Color, GREY);
}

TEST_F(LooksTest, ASkinSchemeAloneStillColoursSkinAndHair)
{
    auto colours = std::make_shared<cCharacterColours>();
    cSkinHairColourScheme skin;
    skin.m_SkinColour = {0.9f, 0.7f, 0.6f, 1.0f};
    colours->m_SkinHairColourSchemes.push_back(skin);
    m_Manager->m_CharacterColours = colours;
    // The list of outfits is empty, and that must not keep the skin from being coloured.
    m_Character->RefreshColours(true);
    EXPECT_EQ(m_Head->m_Sprite.m_Color, (Color{0.9f, 0.7f, 0.6f, 1.0f}));
    EXPECT_EQ(m_Body->m_Sprite.m_Color, GREY);
}

TEST_F(LooksTest, AnOutfitSchemeOfTheTypeTintsTheOutfit)
{
    auto colours = std::make_shared<cCharacterColours>();
    cCharacterColourScheme outfit;
    outfit.m_TopColour = {0.2f, 0.4f, 0.8f, 1.0f};
    colours->m_CustomerColourSchemes.push_back(outfit);
    // A scheme for another type is present as well; the customer must draw from its own list,
    // where the single entry makes the result certain.
    colours->m_Waiter1ColourSchemes.push_back(cCharacterColourScheme{});
    m_Manager->m_CharacterColours = colours;
    m_Character->RefreshColours(true);
    EXPECT_EQ(m_Body->m_Sprite.m_Color, (Color{0.2f, 0.4f, 0.8f, 1.0f}));
    // A character that is not recoloured keeps what it has.
    m_Character->m_RefreshColours = false;
    m_Body->m_Sprite.m_Color = GREY;
    // The character's own switch outweighs the true passed here.
    m_Character->RefreshColours(true);
    EXPECT_EQ(m_Body->m_Sprite.m_Color, GREY);
}
} // namespace
