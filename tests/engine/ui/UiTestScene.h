#pragma once
// A small scene for interface tests: a started scene, a root canvas, helpers to add rectangles
// and images, and a frame step that feeds touches through the real input path.

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

class UiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Reset();
        Time::Reset();
        Time::SetTimeScale(1.0f);
        m_Scene = World::Get().CreateScene("UI");
    }
    void TearDown() override
    {
        World::Reset();
        Time::SetTimeScale(1.0f);
    }

    Canvas* MakeCanvas(const std::string& name = "UI", int sortOrder = 0)
    {
        GameObject* o = m_Scene->CreateObject(name);
        auto* canvas = o->AddComponent<Canvas>();
        canvas->SetSortOrder(sortOrder);
        return canvas;
    }

    // A rectangle at an anchor point of its parent (canvas units, y up), pivot in the middle.
    static RectTransform* AddRect(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 size,
                                  Vec2 position = {})
    {
        GameObject* o = parent->CreateChild(name);
        auto* rect = o->AddComponent<RectTransform>();
        rect->SetAnchored(anchor, size, position);
        return rect;
    }

    static Image* AddImage(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 size,
                           Vec2 position = {})
    {
        RectTransform* rect = AddRect(parent, name, anchor, size, position);
        return rect->GetGameObject()->AddComponent<Image>();
    }

    EventSystem* MakeEventSystem()
    {
        return m_Scene->CreateObject("EventSystem")->AddComponent<EventSystem>();
    }

    static void Frame(float dt = 1.0f / 60.0f) { World::Get().Frame(dt); }
    static void Down(Vec2 p) { Input::Push(0, Input::ePhase::DOWN, p); }
    static void Move(Vec2 p) { Input::Push(0, Input::ePhase::MOVE, p); }
    static void Up(Vec2 p) { Input::Push(0, Input::ePhase::UP, p); }
    static void Tap(Vec2 p)
    {
        Down(p);
        Frame();
        Up(p);
        Frame();
    }

    Scene* m_Scene = nullptr;
};
