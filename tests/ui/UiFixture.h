#pragma once
// A headless engine with a canvas and the UI event system, fed one frame of touches at a time.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "support/HeadlessEngineTest.h"

class UiTest : public HeadlessEngineTest {
protected:
    void OnEngineStarted() override {
        eng::GameObject* c = scene().CreateObject("Canvas");
        c->AddComponent<eng::ui::RectTransform>();
        canvas = c->AddComponent<eng::ui::Canvas>();
        events = scene().CreateObject("EventSystem")->AddComponent<eng::ui::PointerEvents>();
    }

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

    eng::ui::Canvas* canvas = nullptr;
    eng::ui::PointerEvents* events = nullptr;
};
