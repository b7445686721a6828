// Sliders, toggles, the horizontal scroll view and the listener lists behind their events.
#include "UiFixture.h"
#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

TEST(UiEvent, ListenersRunInTheOrderAddedAndMayUnsubscribeWhileRaised) {
    eng::Event<int> ev;
    std::vector<std::string> calls;
    eng::Subscription second;
    ev.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    second = ev.Subscribe([&](int v) {
        calls.push_back("b" + std::to_string(v));
        second.Cancel();
    });
    eng::Subscription third = ev.Subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });
    EXPECT_TRUE(ev.HasListeners());
    ev.Invoke(1);
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
    third.Cancel();
    ev.Invoke(3);
    EXPECT_EQ(calls.back(), "a3");
}

TEST_F(UiTest, ASliderFollowsThePointerAndReportsChanges) {
    // The zoom slider of the options: 400 units wide at 2400x1080 (600 pixels).
    StartEngine(2400, 1080);
    auto* rt = Widget("ZoomSlider", {0.5f, 0.5f}, {0, 0}, {400, 40});
    auto* slider = rt->gameObject().AddComponent<eng::ui::Slider>();
    auto* handle = Widget("handle", {0, 0.5f}, {0, 0}, {20, 40}, &rt->gameObject());
    slider->handleRect = handle;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // Bounds first, then the value, the way the options panel fills its controls.
    slider->SetMinValue(0.25f);
    slider->SetMaxValue(1.5f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f}));  // 0 was clamped up to the new minimum
    slider->SetValue(1);
    slider->SetValueWithoutNotify(1.2f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.f}));
    slider->SetValue(1.2f);  // unchanged: nothing raised
    EXPECT_EQ(seen.size(), 2u);

    const eng::Rect r = rt->ScreenRect();
    ASSERT_FLOAT_EQ(r.w, 600);
    seen.clear();
    struct Case {
        eng::TouchPhase phase;
        float atFraction;  // of the track's width
        float value;
    };
    const Case cases[] = {
        {eng::TouchPhase::Began, 0.5f, 0.875f},  // a press jumps to the pointer
        {eng::TouchPhase::Moved, 0.52f, 0.25f + 1.25f * 0.52f},
        {eng::TouchPhase::Moved, 1.5f, 1.5f},  // past the end: the maximum
        {eng::TouchPhase::Moved, -1.f, 0.25f},
        {eng::TouchPhase::Ended, 0.2f, 0.5f},  // lifted elsewhere (on a slow frame): it follows the finger
    };
    for (const Case& c : cases) {
        Frame({Finger(c.phase, {r.x + r.w * c.atFraction, r.y + r.h / 2})});
        EXPECT_NEAR(slider->Value(), c.value, 1e-4f);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.2f);
    EXPECT_FLOAT_EQ(handle->anchorMax.x, 0.2f);

    slider->wholeNumbers = true;
    slider->SetMaxValue(60);
    slider->SetValue(29.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 30);
}

TEST_F(UiTest, AToggleFlipsOnClickAndShowsItsCheckMark) {
    auto* rt = Widget("ShowFpsToggle", {0.5f, 0.5f}, {0, 0}, {60, 60});
    auto* toggle = rt->gameObject().AddComponent<eng::ui::Toggle>();
    auto* check = Widget("check", {0.5f, 0.5f}, {0, 0}, {40, 40}, &rt->gameObject());
    toggle->graphic = check->gameObject().GetComponent<eng::ui::Image>();
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->graphic->enabled());

    Tap({640, 360});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(toggle->graphic->enabled());
    Tap({640, 360});
    toggle->SetIsOn(false);  // already off: no event
    toggle->SetIsOn(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    toggle->SetInteractable(false);
    Tap({640, 360});
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(UiTest, TheScrollViewDragsItsContentSidewaysAndReportsEachMove) {
    // A strip of three 400-wide pages in a 400-wide view; a button on the second page.
    auto* view = Widget("PacksPanel", {0.5f, 0.5f}, {0, 0}, {400, 300});
    auto* scroll = view->gameObject().AddComponent<eng::ui::ScrollView>();
    auto* content = Widget("content", {0, 0.5f}, {0, 0}, {1200, 300}, &view->gameObject(), false);
    content->pivot = {0, 0.5f};
    scroll->content = content;
    scroll->inertia = false;
    auto* pageButton = Widget("level", {0, 0.5f}, {500, 0}, {100, 100}, &content->gameObject());
    auto* button = pageButton->gameObject().AddComponent<eng::ui::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    std::vector<float> positions;
    scroll->onValueChanged.AddListener([&](float p) { positions.push_back(p); });
    Frame();

    // A drag that starts on the button scrolls and does not click it.
    const eng::Vec2 start{590, 360};
    content->anchoredPosition = {-400, 0};  // by code: raised in the same frame
    Frame();
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_FLOAT_EQ(positions[0], 0.5f);
    ASSERT_EQ(events->Raycast(start), &pageButton->gameObject());
    Frame({Finger(eng::TouchPhase::Began, start)});
    Frame({Finger(eng::TouchPhase::Moved, start + eng::Vec2{-50, 0})});
    Frame({Finger(eng::TouchPhase::Moved, start + eng::Vec2{-200, 5})});
    Frame({Finger(eng::TouchPhase::Ended, start + eng::Vec2{-200, 5})});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(content->anchoredPosition, (eng::Vec2{-600, 0}));
    EXPECT_EQ(positions.size(), 3u);
    EXPECT_FLOAT_EQ(positions.back(), 0.75f);

    // Clamped movement stops at the last page.
    scroll->movementType = eng::ui::ScrollView::Movement::Clamped;
    Frame({Finger(eng::TouchPhase::Began, start)});
    Frame({Finger(eng::TouchPhase::Moved, start + eng::Vec2{-900, 0})});
    Frame({Finger(eng::TouchPhase::Ended, start + eng::Vec2{-900, 0})});
    EXPECT_EQ(content->anchoredPosition, (eng::Vec2{-800, 0}));

    // A tap that does not move still clicks what it lands on.
    content->anchoredPosition = {-400, 0};
    Frame();
    Tap(start);
    EXPECT_EQ(clicks, 1);
}
