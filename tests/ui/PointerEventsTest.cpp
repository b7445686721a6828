// The UI event system: clicks, hover, the topmost hit, drags handed to the nearest handler,
// and the button's colour states.
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace {

// Records what it hears, like the editor's touch area over the map.
class Recorder : public eng::Component,
                 public eng::ui::IPointerEnterHandler,
                 public eng::ui::IPointerExitHandler,
                 public eng::ui::IPointerDownHandler,
                 public eng::ui::IPointerUpHandler,
                 public eng::ui::IDragHandler {
public:
    // All handlers write to one log, so a test checks the order across the kinds of event as well
    // as their number.
    std::vector<std::string> log;
    void OnPointerEnter(const eng::ui::PointerEventData&) override { log.push_back("enter"); }
    void OnPointerExit(const eng::ui::PointerEventData&) override { log.push_back("exit"); }
    void OnPointerDown(const eng::ui::PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(const eng::ui::PointerEventData&) override { log.push_back("up"); }
    // The x is cut to a whole number to give log entries such as "drag 300" that compare exactly.
    void OnDrag(const eng::ui::PointerEventData& e) override {
        log.push_back("drag " + std::to_string(int(e.position.x)));
    }
};

using Log = std::vector<std::string>;

}  // namespace

// The button covers 540 to 740 across and 320 to 400 up. A click needs both the press and the
// release inside that rect; the slide within it may be long, here 140 pixels, as no scroll view
// above the button takes the drag.
TEST_F(UiTest, AButtonClicksWhenReleasedOverItself) {
    auto* rt = Widget("ok", {0.5f, 0.5f}, {0, 0}, {200, 80});
    auto* button = rt->gameObject().AddComponent<eng::ui::Button>();
    // A label on top takes no hit of its own; the click reaches the button through it.
    auto* label = Widget("label", {0.5f, 0.5f}, {0, 0}, {200, 80}, &rt->gameObject(), false);
    label->gameObject().AddComponent<eng::ui::Text>()->text = "OK";
    std::vector<int> order;
    button->onClick.AddListener([&] { order.push_back(1); });
    button->onClick.AddListener([&] { order.push_back(2); });

    struct Case {
        const char* name;
        eng::Vec2 down, up;
        bool interactable;
        size_t clicks;
    };
    const Case cases[] = {
        {"tap", {640, 360}, {640, 360}, true, 1},
        {"slide within", {560, 340}, {700, 380}, true, 1},
        {"released outside", {640, 360}, {640, 600}, true, 0},
        {"pressed outside", {640, 600}, {640, 360}, true, 0},
        {"not interactable", {640, 360}, {640, 360}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        order.clear();
        button->SetInteractable(c.interactable);
        Frame({Finger(eng::TouchPhase::Began, c.down)});
        Frame({Finger(eng::TouchPhase::Moved, c.up)});
        Frame({Finger(eng::TouchPhase::Ended, c.up)});
        // Each click calls both listeners, so the count is twice the clicks. The order they were
        // added in is checked as well, when there was a click.
        EXPECT_EQ(order.size(), c.clicks * 2);
        if (c.clicks) {
            EXPECT_EQ(order, (std::vector<int>{1, 2}));
        }
    }
    // The last row left the button not interactable, which has to be undone before Press is tried.
    // Press runs the listeners without any pointer event.
    button->SetInteractable(true);
    order.clear();
    button->Press();
    EXPECT_EQ(order.size(), 2u);
}

// Both widgets cover the tapped point, and the one created later lies on top. The lower one must
// hear nothing, not even an enter, until the upper one stops being a raycast target.
TEST_F(UiTest, OnlyTheTopmostGraphicIsHit) {
    auto* below = Widget("below", {0.5f, 0.5f}, {0, 0}, {300, 300});
    auto* above = Widget("above", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* recBelow = below->gameObject().AddComponent<Recorder>();
    auto* recAbove = above->gameObject().AddComponent<Recorder>();
    Tap({640, 360});
    // The log ends with an exit because a lifted finger no longer points at anything.
    EXPECT_EQ(recAbove->log, (Log{"enter", "down", "up", "exit"}));
    EXPECT_TRUE(recBelow->log.empty());

    recAbove->log.clear();
    above->gameObject().GetComponent<eng::ui::Image>()->raycastTarget = false;
    Tap({640, 360});
    EXPECT_TRUE(recAbove->log.empty());
    EXPECT_EQ(recBelow->log, (Log{"enter", "down", "up", "exit"}));

    // Outside a mask's rect its children are neither drawn nor hit.
    below->gameObject().AddComponent<eng::ui::RectMask>();
    // The lower widget ends at (790, 510), and this child spans 740 to 840 by 460 to 560 across
    // that corner. The first point below, (770, 490), is inside both rects; the second, (810,
    // 530), is inside the child but outside the mask.
    auto* spill = Widget("spill", {1, 1}, {50, 50}, {100, 100}, &below->gameObject());  // half outside
    EXPECT_EQ(events->Raycast({640 + 130, 360 + 130}), &spill->gameObject());
    EXPECT_EQ(events->Raycast({640 + 170, 360 + 170}), nullptr);
}

// Each touch gets a frame of its own, so the log can be read frame by frame. The zone ends at x =
// 400, but the object that was pressed keeps getting the drags.
TEST_F(UiTest, DragsAfterThePointerLeftAreStillSentButEnterAndExitFollowIt) {
    auto* zone = Widget("map zone", {0, 0}, {0, 0}, {400, 400});
    auto* rec = zone->gameObject().AddComponent<Recorder>();
    Frame({Finger(eng::TouchPhase::Began, {100, 100})});
    Frame({Finger(eng::TouchPhase::Moved, {105, 100})});  // under the threshold: no drag yet
    Frame({Finger(eng::TouchPhase::Moved, {300, 100})});
    Frame({Finger(eng::TouchPhase::Moved, {500, 100})});  // off the zone
    Frame({Finger(eng::TouchPhase::Moved, {350, 100})});  // back on
    Frame({Finger(eng::TouchPhase::Ended, {350, 100})});
    // When one move both crosses the edge and drags, the enter or exit comes before the drag:
    // "exit" then "drag 500", "enter" then "drag 350". The 5-pixel move leaves no entry, and the
    // release adds no drag of its own.
    EXPECT_EQ(rec->log, (Log{"enter", "down", "drag 300", "exit", "drag 500", "enter", "drag 350", "up", "exit"}));
}

TEST_F(UiTest, TheMouseHighlightsAButtonOnceItMoves) {
    auto* rt = Widget("play", {0.5f, 0.5f}, {0, 0}, {200, 80});
    auto* button = rt->gameObject().AddComponent<eng::ui::Button>();
    // Without a fade the tint reaches its target within the frame, so the colours can be compared
    // exactly after a single Frame call.
    button->colors.fadeDuration = 0;
    button->colors.highlightedColor = {1, 1, 0, 1};
    button->colors.pressedColor = {1, 0, 0, 1};
    button->colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    auto* image = rt->gameObject().GetComponent<eng::ui::Image>();
    image->color = {0.5f, 1, 1, 1};
    Frame();
    EXPECT_EQ(button->CurrentState(), eng::ui::Selectable::State::Normal);

    eng::Input::SetMousePosition({640, 360});
    Frame();
    EXPECT_EQ(button->CurrentState(), eng::ui::Selectable::State::Highlighted);
    // The drawn colour is the image's own colour times the state's tint, channel by channel: 0.5 *
    // 1, 1 * 1, 1 * 0 and 1 * 1. The tint is kept apart, so the image's colour is not overwritten.
    EXPECT_EQ(image->DrawColor(), (eng::Color{0.5f, 1, 0, 1}));

    // Finger id -1 stands for the mouse button. Unlike a lifted finger, the mouse is still over
    // the button after the release, so the state goes back to Highlighted and not to Normal.
    Frame({Finger(eng::TouchPhase::Began, {640, 360}, -1)});
    EXPECT_EQ(button->CurrentState(), eng::ui::Selectable::State::Pressed);
    EXPECT_EQ(image->tint, (eng::Color{1, 0, 0, 1}));
    Frame({Finger(eng::TouchPhase::Ended, {640, 360}, -1)});
    EXPECT_EQ(button->CurrentState(), eng::ui::Selectable::State::Highlighted);

    eng::Input::SetMousePosition({10, 10});
    Frame();
    EXPECT_EQ(button->CurrentState(), eng::ui::Selectable::State::Normal);
    button->SetInteractable(false);
    Frame();
    EXPECT_EQ(image->tint, (eng::Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

// The press leaves the event system with a target that is destroyed before the next frame. The
// following move and release must not reach it, and its old place must hit nothing. The recorder's
// log is not read afterwards, as the component goes with its object.
TEST_F(UiTest, ObjectsDestroyedWhilePressedHearNothingMore) {
    auto* rt = Widget("doomed", {0.5f, 0.5f}, {0, 0}, {200, 200});
    rt->gameObject().AddComponent<Recorder>();
    Frame({Finger(eng::TouchPhase::Began, {640, 360})});
    eng::GameObject::Destroy(&rt->gameObject());
    Frame({Finger(eng::TouchPhase::Moved, {700, 360})});
    Frame({Finger(eng::TouchPhase::Ended, {700, 360})});
    EXPECT_EQ(events->Raycast({640, 360}), nullptr);
}

// The click destroys the panel, and with it the button whose listener is running. The mouse hovers
// that button too, so the event system has both a pressed and a hovered object to let go of. The
// engine is then shut down with no further frame in which it could notice that they are gone.
TEST_F(UiTest, APanelClosedByItsOwnButtonJustBeforeTheScreenGoesIsNotTouchedAgain) {
    auto* panel = Widget("panel", {0.5f, 0.5f}, {0, 0}, {400, 300});
    auto* close = Widget("close", {0.5f, 0.5f}, {0, 0}, {100, 100}, &panel->gameObject());
    auto* button = close->gameObject().AddComponent<eng::ui::Button>();
    button->onClick.AddListener([panel] { eng::GameObject::Destroy(&panel->gameObject()); });
    // The mouse is first put somewhere else because hovering starts only once it has moved.
    eng::Input::SetMousePosition({10, 10});
    Frame();
    eng::Input::SetMousePosition({640, 360});
    Frame();  // the mouse has moved: it hovers the button between presses
    Frame({Finger(eng::TouchPhase::Began, {640, 360}, -1)});
    Frame({Finger(eng::TouchPhase::Ended, {640, 360}, -1)});  // closed; freed at the end of the frame
    EXPECT_EQ(scene().Find("panel"), nullptr);
    // The program ends before the event system runs again (the last screen quit at once).
    engine.reset();
}

TEST_F(UiTest, ATapOnAButtonInAScrollViewSurvivesASlideOfTwelveDpAtAnyDensity) {
    // A 100-pixel button on a strip that scrolls: a slide past the threshold drags the strip.
    auto* view = Widget("strip", {0.5f, 0.5f}, {0, 0}, {600, 300});
    auto* scroll = view->gameObject().AddComponent<eng::ui::ScrollView>();
    auto* content = Widget("content", {0, 0.5f}, {0, 0}, {1200, 300}, &view->gameObject(), false);
    content->pivot = {0, 0.5f};
    scroll->content = content;
    // Inertia would keep the strip moving after the lift; without it the content's position shows
    // the drag alone.
    scroll->inertia = false;
    auto* button = Widget("level", {0, 0.5f}, {250, 0}, {100, 100}, &content->gameObject())
                       ->gameObject()
                       .AddComponent<eng::ui::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    struct Case {
        float dpi;
        float slideDp;
        bool clicks;
        bool liftMoving = false;  // the slide arrives with the lift, in one slow frame
    };
    // The limit has to be counted in dp, not pixels: 6 dp at 420 dpi is 15.75 pixels and still
    // clicks, while 14 dp at 160 dpi is just 14 pixels and drags.
    const Case cases[] = {
        {160, 6, true},       {160, 11.5f, true},     {160, 14, false},  // one dp a pixel
        {420, 6, true},       {420, 11.5f, true},     {420, 14, false},  // a phone's 2.625 pixels a dp
        {420, 6, true, true}, {420, 14, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi, " + std::to_string(c.slideDp) + " dp" +
                     (c.liftMoving ? ", lifted moving" : ""));
        eng::Screen::dpi = c.dpi;
        // An earlier row may have scrolled the strip, which would leave the button away from the
        // point pressed below.
        content->anchoredPosition = {0, 0};
        clicks = 0;
        // The view's left edge is at 640 - 300 = 340, the button starts 250 further on and its
        // middle is another 50 along, which makes x = 640.
        const eng::Vec2 at{640 - 300 + 250 + 50, 360};
        // The slide goes left because the content, 1200 wide in a 600-wide view, starts at its
        // left end and has room to scroll that way.
        const eng::Vec2 to = at + eng::Vec2{-c.slideDp * c.dpi / 160, 0};
        Frame({Finger(eng::TouchPhase::Began, at)});
        // Without the move frame, the position of the lift is the first sign of the slide. A 14 dp
        // slide must even then scroll the strip and cancel the click.
        if (!c.liftMoving) Frame({Finger(eng::TouchPhase::Moved, to)});
        Frame({Finger(eng::TouchPhase::Ended, to)});
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        // A touch does one thing or the other: the content is still at 0 exactly when the button
        // was clicked.
        EXPECT_EQ(content->anchoredPosition.x == 0, c.clicks) << content->anchoredPosition.x;
    }
}

TEST_F(UiTest, AHitAreaTakesTouchesRoundASmallPictureUpToAFingertipAndNoFurther) {
    // A 20-pixel picture at 320 dpi is 10 dp: its hit area is 48 dp, 96 pixels, centred on it.
    eng::Screen::dpi = 320;
    auto* small = Widget("small", {0.5f, 0.5f}, {0, 0}, {20, 20});
    small->gameObject().AddComponent<eng::ui::HitArea>();
    auto* big = Widget("big", {0, 0}, {100, 100}, {200, 200});
    big->gameObject().AddComponent<eng::ui::HitArea>();
    struct Case {
        eng::Vec2 at;
        const eng::GameObject* hit;
    };
    // Half of 96 pixels is 48, so 47 from the centre hits and 49 misses. The big widget is 200
    // pixels, or 100 dp, already more than 48 dp, so a point 5 pixels outside its edge at x = 100
    // takes nothing.
    const Case cases[] = {
        {{640, 360}, &small->gameObject()},      {{640 + 47, 360}, &small->gameObject()},
        {{640, 360 - 47}, &small->gameObject()}, {{640 + 49, 360}, nullptr},
        {{120, 120}, &big->gameObject()},        {{95, 120}, nullptr},  // a big one keeps its own rect
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        EXPECT_EQ(events->Raycast(c.at), c.hit);
    }
    // Under a mask, the part of a hit area outside it takes nothing.
    auto* frame = Widget("frame", {0, 1}, {0, 0}, {400, 100});
    frame->pivot = {0, 1};
    // The frame's own image must not take hits, or the points below could find the frame instead
    // of the edge widget.
    frame->gameObject().GetComponent<eng::ui::Image>()->raycastTarget = false;
    frame->gameObject().AddComponent<eng::ui::RectMask>();
    // The frame covers y from 620 to 720 and this picture 625 to 635, so its 96-pixel hit area
    // reaches from 582 to 678. The point at y = 622 is below the picture but inside the mask and
    // hits; the one at 600 is in the hit area but under the frame's edge.
    auto* edge = Widget("edge", {0, 0}, {200, 5}, {10, 10}, &frame->gameObject());
    edge->gameObject().AddComponent<eng::ui::HitArea>();
    EXPECT_EQ(events->Raycast({205, 720 - 100 + 2}), &edge->gameObject());
    EXPECT_EQ(events->Raycast({205, 720 - 100 - 20}), nullptr);
}
