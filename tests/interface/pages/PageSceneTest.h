/*
 * Builds a scene, lets a test fill it with pages through MakeUI, and steps the world by hand so
 * that each transition runs a known number of frames. SetUp points the game's globals at objects
 * the fixture owns and subscribes to the four hook events, which write into m_Hooks. MakeUI needs
 * the scene from SetUp, runs the first frame itself and then empties m_Hooks, so a test's record
 * starts after page creation. The rest builds page templates in memory and reads a page's
 * transition flags and buttons back as simple values.
 */
#pragma once
// A small game scene for page-system tests: the interface canvas "UI", an event system, the UI
// manager with pages made in code (each a page object with one button, animated in and out in
// 0.1 s by a page controller), and the game manager's four page hooks recorded in order.

#include "core/Main.h"
#include "core/cGameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "floor/board/cInputManager.h"
#include "interface/pages/cButton.h"
#include "interface/pages/cPage.h"
#include "interface/pages/cPopupManager.h"
#include "interface/pages/cUIManager.h"
#include "tests/support/StaticState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

class PageSceneTest : public ::testing::Test
{
protected:
    using ePage = cPage::ePage;

    // A 0.1 s clip spans about 6 frames of this length.
    static constexpr float FRAME = 1.0f / 60.0f;

    // Everything here is set before a test calls MakeUI, which creates its objects in m_Scene.
    void SetUp() override
    {
        // The time scale is global, so it is set here and again in TearDown; a test that changes
        // it cannot alter how many frames the next test's clips take.
        Time::SetTimeScale(1.0f);
        cPage::RegisterStateBehaviours();
        m_Scene = World::Get().CreateScene("Main");
        // The hooks' owner and the touch router, as plain objects that never run a frame of their
        // own: the tests drive the scene.
        Main::GameManager = m_Game.get();
        // Ownership of both managers stays with the fixture; the globals only refer to its members
        // and must not be used once it is destroyed.
        Main::InputManager = &m_Input;
        // The first letter is the direction, In or Out, and the second is Started or Finished, so
        // a full show and hide records IS, IE, OS, OE.
        Record(cGameManager::OnPageTransitionInStarted, "IS");
        Record(cGameManager::OnPageTransitionInFinished, "IE");
        Record(cGameManager::OnPageTransitionOutStarted, "OS");
        Record(cGameManager::OnPageTransitionOutFinished, "OE");
    }

    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the reset happens while
        // m_Game, m_Input and m_Hooks still exist.
        StaticState::Reset();
        Time::SetTimeScale(1.0f);
    }

    // The handler keeps the pointer in what, not a copy of the text, so callers pass string
    // literals. It also keeps this, so the event must not be raised after the fixture has gone.
    void Record(cEvent<ePage>& event, const char* what)
    {
        event.Add(this, 0,
                  [this, what](ePage page)
                  { m_Hooks.push_back(std::string(what) + ":" + cPage::PageName(page)); });
    }

    // A page controller: "TransitionIn" fades the page object in over 0.1 s, "TransitionOut" out.
    static std::shared_ptr<const AnimatorController> TestController()
    {
        // The any-state transition lets a hide interrupt the fade in, and canTransitionToSelf
        // false keeps a second TransitionOut from restarting Out. Shown and Hidden carry the
        // behaviours that mark the end of a show and of a hide.
        static const char* text = R"({
            "name": "TestPage",
            "parameters": [{"name": "TransitionIn", "type": "trigger"}, {"name": "TransitionOut", "type": "trigger"}],
            "clips": [
                {"name": "In", "length": 0.1, "curves": [{"path": "Page", "property": "alpha", "curve": [[0, 0], [0.1, 1]]}]},
                {"name": "Out", "length": 0.1, "curves": [{"path": "Page", "property": "alpha", "curve": [[0, 1], [0.1, 0]]}]}
            ],
            "defaultState": "Idle",
            "states": [
                {"name": "Idle", "transitions": [{"to": "In", "conditions": [{"parameter": "TransitionIn", "mode": "if"}]}]},
                {"name": "In", "clip": "In", "transitions": [{"to": "Shown", "exitTime": 1}]},
                {"name": "Shown", "loop": true, "behaviours": ["cPageStaticOn"]},
                {"name": "Out", "clip": "Out", "transitions": [{"to": "Hidden", "exitTime": 1}]},
                {"name": "Hidden", "behaviours": ["cPageStaticOff"]}
            ],
            "anyState": [{"to": "Out", "conditions": [{"parameter": "TransitionOut", "mode": "if"}],
                          "canTransitionToSelf": false}]
        })";
        // Parsed on the first call and then shared by each page that uses it, which works because
        // the controller is const.
        static std::shared_ptr<const AnimatorController> controller =
            AnimatorController::FromJson(nlohmann::json::parse(text), "test");
        return controller;
    }

    // A page template: root with the page, the page object "Page" with a canvas and one button
    // "Button" in the middle carrying the given command (collected globally).
    static std::shared_ptr<const Prefab> PagePrefab(ePage page,
                                                    std::shared_ptr<const AnimatorController> controller,
                                                    cButton::eButton command = cButton::eButton::NOT_SET)
    {
        auto prefab = std::make_shared<Prefab>();
        prefab->m_sName = cPage::PageName(page);
        // The captures are by value, so the recipe can run long after PagePrefab has returned, and
        // more than once.
        prefab->m_Build = [page, controller, command](GameObject& root)
        {
            root.AddComponent<RectTransform>()->Stretch();
            auto* component = root.AddComponent<cPage>();
            component->m_Page = page;
            component->m_AnimatorController = controller;
            // The name must match the path "Page" in the controller's curves, or the fade has no
            // object to act on.
            GameObject* pageObject = root.CreateChild("Page");
            pageObject->AddComponent<RectTransform>()->Stretch();
            pageObject->AddComponent<Canvas>();
            pageObject->AddComponent<CanvasGroup>();
            GameObject* buttonObject = pageObject->CreateChild("Button");
            buttonObject->AddComponent<RectTransform>()->SetAnchored({0.5f, 0.5f}, {400.0f, 200.0f});
            buttonObject->AddComponent<Image>();
            buttonObject->AddComponent<Button>();
            auto* button = buttonObject->AddComponent<cButton>();
            button->m_Button = command;
            button->m_bAccessButtonGlobally = true;
        };
        return prefab;
    }

    // Pairs the page id with a template for the same page; its button keeps the command NOT_SET.
    static cUIManager::sPageResource
    Entry(ePage page, std::shared_ptr<const AnimatorController> controller = TestController())
    {
        return {page, PagePrefab(page, std::move(controller))};
    }

    // The interface canvas, an event system and the UI manager with this draw order; its first frame
    // creates the pages.
    cUIManager* MakeUI(std::vector<cUIManager::sPageResource> drawOrder, bool withCanvas = true)
    {
        if (withCanvas)
        {
            GameObject* ui = m_Scene->CreateObject("UI");
            ui->AddComponent<RectTransform>();
            ui->AddComponent<Canvas>();
        }
        m_Events = m_Scene->CreateObject("EventSystem")->AddComponent<EventSystem>();
        // Created inactive so that the data file name and the draw order are in place before the
        // manager becomes active.
        GameObject* object = m_Scene->CreateObject("UIManager", false);
        auto* ui = object->AddComponent<cUIManager>();
        ui->m_sPageDataFile.clear();
        ui->m_PageDrawOrder = std::move(drawOrder);
        object->SetActive(true);
        Frames(1);
        m_Hooks.clear();
        return ui;
    }

    // Keeps the order of the list as the draw order and gives each page the default test
    // controller.
    cUIManager* MakeUI(std::initializer_list<ePage> pages)
    {
        std::vector<cUIManager::sPageResource> order;
        for (ePage page : pages)
        {
            order.push_back(Entry(page));
        }
        return MakeUI(std::move(order));
    }

    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            World::Get().Frame(FRAME);
        }
    }

    // An inactive page is HIDDEN whatever its flags say, and ENTERING wins if both flags are set.
    static std::string StateOf(const cPage& page)
    {
        if (!page.IsPageActive())
        {
            return "HIDDEN";
        }
        if (page.m_bIsTransitioningIN)
        {
            return "ENTERING";
        }
        return page.m_bIsTransitioningOUT ? "LEAVING" : "SHOWN";
    }

    // A page with no collected buttons counts as not unlocked, so a test cannot pass on an empty
    // list.
    static bool ButtonsUnlocked(const cPage& page)
    {
        for (const Button* button : page.m_ButtonComponents)
        {
            if (!button->Interactable())
            {
                return false;
            }
        }
        return !page.m_ButtonComponents.empty();
    }

    // Declared first, so it is constructed before the managers below and destroyed after them.
    StaticState m_Statics;
    Scene* m_Scene = nullptr;
    EventSystem* m_Events = nullptr;
    std::unique_ptr<cGameManager> m_Game = std::make_unique<cGameManager>();
    cInputManager m_Input;
    std::vector<std::string> m_Hooks;
};
