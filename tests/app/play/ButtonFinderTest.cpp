// The play player's button finder keeps the game's buttons between calls: on the running game's
// title screen it must answer as the full walk does after every kind of change, and look for
// buttons again only when a switch or the hierarchy moved.

#include "app/play/ScreenPoints.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <typeinfo>

namespace
{
using B = cButton::eButton;

// Searches depth first: the object's own components are tried before its children, so an outer
// button wins over a nested one with the same id. Active switches are not tested here, so a button
// that is not showing can be found too.
cButton* FindButtonUnder(GameObject& object, B id)
{
    for (const auto& component : object.Components())
    {
        // The cast gives nullptr for every component that is not a cButton, so the null test has
        // to come before m_Button is read.
        auto* button = dynamic_cast<cButton*>(component.get());
        if (button != nullptr && button->m_Button == id)
        {
            return button;
        }
    }
    for (const auto& child : object.Children())
    {
        if (cButton* button = FindButtonUnder(*child, id))
        {
            return button;
        }
    }
    return nullptr;
}

// Tries the scenes and their roots in the order the world lists them, and gives nullptr when none
// holds the id.
cButton* FindButton(B id)
{
    for (const auto& scene : World::Get().Scenes())
    {
        for (const auto& root : scene->Roots())
        {
            if (cButton* button = FindButtonUnder(*root, id))
            {
                return button;
            }
        }
    }
    return nullptr;
}

class ButtonFinderTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Options.m_Seed = 1;
        m_Options.m_Settings.push_back("tutorial.disabled=1");
        ASSERT_TRUE(StartSession());
        m_Button = FindButton(B::GEM_STORE_ENTER);
        ASSERT_NE(m_Button, nullptr);
        // The title page may still be coming in.
        ASSERT_TRUE(RunUntil([] { return ScreenPoints::VisibleButton(B::GEM_STORE_ENTER).has_value(); }));
    }

    // The finder and the walk agree on the ids a change can touch.
    void ExpectSameAnswers(const std::string& change)
    {
        // The cases give the gem store, profile and store ids to buttons; no case assigns the
        // bonus income id.
        for (const B id :
             {B::GEM_STORE_ENTER, B::PROFILE_SCREEN_ENTER, B::BONUS_INCOME_ENTER, B::STORE_ENTER})
        {
            // The whole optional is compared: both sides without a button count as agreement, and
            // two found buttons must also give equal values.
            EXPECT_EQ(m_Finder.VisibleButton(id), ScreenPoints::VisibleButton(id))
                << change << ", button " << static_cast<int>(id);
        }
    }

    // Looked up once and not owned here. The cases switch, renumber and move this button's object
    // but never destroy it, so the pointer holds to the end.
    cButton* m_Button = nullptr;
    // One finder serves all the cases, so what it kept from one change is put to the test by the
    // next.
    ScreenPoints::ButtonFinder m_Finder;
};

// The cases run in order on the same objects and build on each other: each switch-off is undone by
// the case after it.
TEST_F(ButtonFinderTest, AnswersAsTheWalkAfterEachKindOfChange)
{
    ExpectSameAnswers("first call");
    ASSERT_GT(m_Finder.Listings(), 0);
    GameObject* object = m_Button->GetGameObject();
    GameObject* parent = object->Parent();
    ASSERT_NE(parent, nullptr);

    struct Case
    {
        std::string m_sChange;
        std::function<void()> m_Apply;
        bool m_bRelists;         // a switch or the hierarchy moved, so buttons are looked for again
        bool m_bGemsButtonShown; // what both must answer for the gem shop button afterwards
    };
    // Shared by the lambdas through their reference capture: one case creates the object, the next
    // destroys it, and a later one reuses the variable for the holder.
    GameObject* extra = nullptr;
    const Case cases[] = {
        {"nothing changed", [] {}, false, true},
        {"button object switched off", [&] { object->SetActive(false); }, true, false},
        {"button object switched on", [&] { object->SetActive(true); }, true, true},
        {"parent switched off", [&] { parent->SetActive(false); }, true, false},
        {"parent switched on", [&] { parent->SetActive(true); }, true, true},
        {"id changed", [&] { m_Button->m_Button = B::PROFILE_SCREEN_ENTER; }, false, false},
        {"id restored", [&] { m_Button->m_Button = B::GEM_STORE_ENTER; }, false, true},
        {"a button object added",
         [&]
         {
             extra = parent->CreateChild("ExtraButton");
             extra->AddComponent<RectTransform>();
             extra->AddComponent<cButton>()->m_Button = B::STORE_ENTER;
         },
         true, true},
        {"the added object destroyed",
         [&]
         {
             GameObject::Destroy(extra);
             Frame();
         },
         true, true},
        {"button object moved under a switched-off object",
         [&]
         {
             // The holder starts switched off, so the gem button must vanish although its own
             // switch is still on.
             extra = parent->CreateChild("Holder", false);
             object->SetParent(extra);
         },
         true, false},
        {"button object moved back", [&] { object->SetParent(parent); }, true, true},
    };
    long long listings = m_Finder.Listings();
    for (const Case& c : cases)
    {
        c.m_Apply();
        EXPECT_EQ(m_Finder.VisibleButton(B::GEM_STORE_ENTER).has_value(), c.m_bGemsButtonShown)
            << c.m_sChange;
        if (c.m_bRelists)
        {
            // Only growth is asked for, not an exact step, since one case may move the hierarchy
            // more than once.
            EXPECT_GT(m_Finder.Listings(), listings) << c.m_sChange;
        }
        else
        {
            // The two id cases land here with a changed answer and no new listing, so the finder
            // has to look at m_Button at each call and cannot rely on the id it saw when listing.
            EXPECT_EQ(m_Finder.Listings(), listings) << c.m_sChange;
        }
        // The mark is taken again before the four comparisons, so the check after them sees only
        // listings that those calls caused.
        listings = m_Finder.Listings();
        ExpectSameAnswers(c.m_sChange);
        EXPECT_EQ(m_Finder.Listings(), listings) << c.m_sChange << ": asking again lists nothing";
    }
}
} // namespace
