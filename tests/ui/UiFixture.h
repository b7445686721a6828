#pragma once
// A headless engine with a canvas and the UI event system, fed one frame of touches at a time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "platform/headless/HeadlessPlatform.h"

class UiTest : public ::testing::Test {
protected:
    void StartEngine(int width = 1280, int height = 720) {
        engine.reset();
        platform = std::make_unique<eng::HeadlessPlatform>(width, height);
        eng::Screen::width = width;
        eng::Screen::height = height;
        eng::Input::Reset();
        engine = std::make_unique<eng::Engine>(platform.get());
        engine->RegisterScene("test", [](eng::Scene&) {});
        engine->LoadScene("test");
        eng::GameObject* c = scene().CreateObject("Canvas");
        c->AddComponent<eng::ui::RectTransform>();
        canvas = c->AddComponent<eng::ui::Canvas>();
        events = scene().CreateObject("EventSystem")->AddComponent<eng::ui::PointerEvents>();
    }
    void SetUp() override { StartEngine(); }
    void TearDown() override {
        eng::Input::Reset();
        engine.reset();
    }

    eng::Scene& scene() { return engine->ActiveScene(); }

    // A UI object under parent (the canvas when null) with a rect at the given anchor point.
    eng::ui::RectTransform* Widget(const std::string& name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                                   eng::GameObject* parent = nullptr, bool image = true) {
        eng::GameObject* o =
            scene().CreateObject(name, parent ? &parent->transform() : &canvas->gameObject().transform());
        auto* rt = o->AddComponent<eng::ui::RectTransform>();
        rt->SetAnchorsAndPivot(anchor);
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        if (image) o->AddComponent<eng::ui::Image>();
        return rt;
    }

    static eng::Touch Finger(eng::TouchPhase phase, eng::Vec2 p, int id = 0) {
        eng::Touch t;
        t.fingerId = id;
        t.position = p;
        t.phase = phase;
        return t;
    }
    // One frame with these touches (and the mouse where it was).
    void Frame(std::vector<eng::Touch> touches = {}) {
        platform->SetInputScript([touches](int64_t) { eng::Input::SetTouches(touches); });
        platform->RunFrames(*engine, 1, 0.02);
    }
    void Tap(eng::Vec2 p, int id = 0) {
        Frame({Finger(eng::TouchPhase::Began, p, id)});
        Frame({Finger(eng::TouchPhase::Ended, p, id)});
    }
    static eng::Vec2 Centre(const eng::ui::RectTransform* rt) {
        const eng::Rect r = rt->ScreenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }

    std::unique_ptr<eng::HeadlessPlatform> platform;
    std::unique_ptr<eng::Engine> engine;
    eng::ui::Canvas* canvas = nullptr;
    eng::ui::PointerEvents* events = nullptr;
};
