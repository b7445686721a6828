// The keys' and the pad's way through the widgets the kit makes: the arrows to the nearest
// widget that way, Tab in reading order, Enter to press, the layers that take the focus and
// give it back, the back key, and the ring that shows where the focus is.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VisibleWidgets.h"
#include "support/HeadlessEngineTest.h"
#include "ui/WidgetKit.h"

namespace {

using eng::Input;
using eng::Key;
using eng::PadButton;
using eng::Vec2;
using eng::ui::Button;
using eng::ui::Selectable;

class FocusTest : public HeadlessEngineTest {
protected:
    void OnEngineStarted() override {
        eng::ui::FocusNavigator::ShowRingForKeys(true);
        navigator = kit().EventSystem();
        canvas = &kit().RootCanvas("Canvas")->transform();
    }
    tg::WidgetKit kit() { return tg::WidgetKit{scene()}; }

    // A kit button named name, its centre at position from the screen's centre (canvas units
    // of a 1280 x 720 screen are its pixels).
    Button* At(const std::string& name, Vec2 position, eng::Transform* parent = nullptr, Vec2 size = {100, 60}) {
        eng::GameObject* o = kit().Node(name, parent ? parent : canvas, {0.5f, 0.5f}, position, size);
        Button* b = tg::WidgetKit::MakeButton(o, tg::WidgetKit::Picture(o, ""));
        b->onClick.AddListener([this, name] { pressed.push_back(name); });
        return b;
    }
    void Press(eng::Key key, int frames = 1) {
        Input::SetKey(key, true);
        platform->RunFrames(*engine, frames);
        Input::SetKey(key, false);
        platform->RunFrames(*engine, 1);
    }
    void Pad(PadButton button) {
        Input::SetPadButton(button, true);
        platform->RunFrames(*engine, 1);
        Input::SetPadButton(button, false);
        platform->RunFrames(*engine, 1);
    }
    std::string Focused() const {
        const Selectable* s = navigator->Focused();
        return s ? s->gameObject().Name() : "";
    }
    std::string FocusedInSnapshot() {
        std::string name;
        for (const eng::ui::VisibleWidget& w : eng::ui::ListVisibleWidgets(scene()))
            if (w.focused) name += w.path;
        return name;
    }
    bool RingOver(const Selectable* s) const {
        if (!navigator->ring->gameObject().ActiveInHierarchy()) return false;
        const eng::Rect ring = navigator->ring->ScreenRect();
        const eng::Rect widget = eng::ui::RectTransform::Of(s->gameObject())->ScreenRect();
        return ring.x == widget.x && ring.y == widget.y && ring.w == widget.w && ring.h == widget.h;
    }

    eng::ui::FocusNavigator* navigator = nullptr;
    eng::Transform* canvas = nullptr;
    std::vector<std::string> pressed;
};

// A grid of two rows of three under a wide button, and one more far right on the lower row.
TEST_F(FocusTest, ArrowsGoToTheNearestWidgetThatWayAndTabInReadingOrder) {
    At("top", {0, 200}, nullptr, {400, 60});
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            At("r" + std::to_string(row) + "c" + std::to_string(col), {-150.f + 150.f * col, 60.f - 120.f * row});
    At("far", {500, -60});
    Button* off = At("disabled", {0, -300});
    off->SetInteractable(false);
    At("hidden", {-500, 0})->gameObject().SetActive(false);
    eng::GameObject* plain = kit().Node("not a kit button", canvas, {0.5f, 0.5f}, {-500, -300}, {100, 60});
    plain->AddComponent<Button>();
    platform->RunFrames(*engine, 1);
    EXPECT_EQ(Focused(), "top") << "with no preferred widget, the first in reading order";
    EXPECT_EQ(FocusedInSnapshot(), "Canvas/top");

    struct Step {
        eng::Key key;
        const char* focus;
    };
    const Step steps[] = {
        {Key::Down, "r0c1"}, {Key::Left, "r0c0"},  {Key::Left, "r0c0"},  // nothing further left
        {Key::Down, "r1c0"}, {Key::Right, "r1c1"}, {Key::Right, "r1c2"}, {Key::Right, "far"},
        {Key::Down, "far"},  // the disabled one below takes no focus
        {Key::Up, "r0c2"},   {Key::Up, "top"},     {Key::Tab, "r0c0"},   {Key::Tab, "r0c1"},
    };
    for (const Step& s : steps) {
        Press(s.key);
        EXPECT_EQ(Focused(), s.focus) << "after " << static_cast<int>(s.key);
    }
    // Tab goes round in reading order; Shift+Tab back.
    for (const char* name : {"r0c2", "r1c0", "r1c1", "r1c2", "far", "top"}) {
        Press(Key::Tab);
        EXPECT_EQ(Focused(), name);
    }
    Input::SetKey(Key::LeftShift, true);
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "far");
    Input::SetKey(Key::LeftShift, false);

    // Enter, Space and pad A press the focused button.
    Press(Key::Enter);
    Press(Key::Space);
    Pad(PadButton::A);
    EXPECT_EQ(pressed, (std::vector<std::string>{"far", "far", "far"}));
}

TEST_F(FocusTest, ThePadsDpadAndStickMoveAndAHeldDirectionRepeats) {
    for (int col = 0; col < 5; ++col) At("b" + std::to_string(col), {-400.f + 200.f * col, 0});
    platform->RunFrames(*engine, 1);
    ASSERT_EQ(Focused(), "b0");
    Pad(PadButton::DPadRight);
    EXPECT_EQ(Focused(), "b1");
    // The stick past half way moves once; held on, it waits, then moves at a steady pace.
    Input::SetPadStick({0.9f, 0.1f});
    platform->RunFrames(*engine, 1);
    EXPECT_EQ(Focused(), "b2");
    platform->RunFrames(*engine, 15);  // 0.3 s on
    EXPECT_EQ(Focused(), "b2");
    platform->RunFrames(*engine, 6);  // 0.42 s
    EXPECT_EQ(Focused(), "b3");
    platform->RunFrames(*engine, 7);  // 0.14 s more
    EXPECT_EQ(Focused(), "b4");
    Input::SetPadStick({0, 0});
    platform->RunFrames(*engine, 1);
    Input::SetPadStick({-0.3f, 0});  // not far enough
    platform->RunFrames(*engine, 30);
    EXPECT_EQ(Focused(), "b4");
}

TEST_F(FocusTest, ASliderTakesLeftAndRightAndASwitchFlips) {
    eng::GameObject* so = kit().Node("slider", canvas, {0.5f, 0.5f}, {0, 100}, {300, 40});
    tg::WidgetKit::Picture(so, "");
    eng::ui::Slider* slider = tg::WidgetKit::MakeSlider(so);
    slider->SetMaxValue(2);
    slider->SetValue(1);
    eng::GameObject* to = kit().Node("switch", canvas, {0.5f, 0.5f}, {0, -100}, {300, 40});
    eng::ui::Toggle* toggle = tg::WidgetKit::MakeToggle(to, tg::WidgetKit::Picture(to, ""));
    platform->RunFrames(*engine, 1);
    ASSERT_EQ(Focused(), "slider");
    Press(Key::Right);
    EXPECT_FLOAT_EQ(slider->Value(), 1.1f);
    Press(Key::Left);
    Press(Key::Left);
    EXPECT_FLOAT_EQ(slider->Value(), 0.9f);
    EXPECT_EQ(Focused(), "slider");
    Press(Key::Down);
    EXPECT_EQ(Focused(), "switch");
    Press(Key::Enter);
    EXPECT_TRUE(toggle->IsOn());
    Pad(PadButton::A);
    EXPECT_FALSE(toggle->IsOn());
}

// A panel on its backdrop takes the focus while it is open (what lies under it cannot have
// it), and gives it back when it closes; the back key is the top layer's, else the screen's.
TEST_F(FocusTest, ALayerTakesTheFocusAndGivesItBackAndBackIsTheTopLayers) {
    At("left", {-300, 0});
    At("right", {300, 0});
    int screenBacks = 0, panelBacks = 0;
    navigator->onBack = [&screenBacks] { ++screenBacks; };
    eng::GameObject* panel = kit().Backdrop("Panel", canvas);
    Button* ok = At("ok", {0, -100}, &panel->transform());
    At("defaults", {0, 100}, &panel->transform());
    tg::WidgetKit::FocusFirst(panel, ok);
    panel->SetActive(false);
    platform->RunFrames(*engine, 1);
    Press(Key::Right);
    ASSERT_EQ(Focused(), "right");

    panel->SetActive(true);
    platform->RunFrames(*engine, 1);
    EXPECT_EQ(Focused(), "ok") << "the panel's preferred widget";
    for (eng::Key k : {Key::Left, Key::Right, Key::Down}) Press(k);
    EXPECT_EQ(Focused(), "ok") << "nothing under the panel takes the focus";
    Press(Key::Up);
    EXPECT_EQ(Focused(), "defaults");
    Press(Key::Escape);
    EXPECT_EQ(screenBacks, 1) << "a layer without a back of its own leaves it to the screen";
    panel->GetComponent<eng::ui::FocusScope>()->onBack = [&panelBacks] { ++panelBacks; };
    Pad(PadButton::B);
    EXPECT_EQ(panelBacks, 1);
    EXPECT_EQ(screenBacks, 1);

    panel->SetActive(false);
    platform->RunFrames(*engine, 1);
    EXPECT_EQ(Focused(), "right") << "back where it was";
    panel->SetActive(true);
    platform->RunFrames(*engine, 1);
    EXPECT_EQ(Focused(), "ok") << "a layer opened again starts on its preferred widget";
}

TEST_F(FocusTest, WhileTheScreensKeysAreTheGamesOnlyALayerTakesTheFocus) {
    At("pause", {0, 300});
    bool paused = false;
    navigator->navigatesScreen = [&paused] { return paused; };
    platform->RunFrames(*engine, 1);
    Press(Key::Down);
    Press(Key::Enter);
    EXPECT_EQ(Focused(), "");
    EXPECT_TRUE(pressed.empty());
    EXPECT_FALSE(navigator->ring->gameObject().ActiveSelf());
    eng::GameObject* panel = kit().Backdrop("Panel", canvas);
    At("ok", {0, 0}, &panel->transform());
    platform->RunFrames(*engine, 1);
    EXPECT_EQ(Focused(), "ok");
    panel->SetActive(false);
    platform->RunFrames(*engine, 1);
    EXPECT_EQ(Focused(), "");
    paused = true;
    platform->RunFrames(*engine, 1);
    EXPECT_EQ(Focused(), "pause");

    // The arrow that walked the hero into the exit, still held when the buttons take the
    // keys, moves nothing however long it is held; a fresh press does.
    At("next to it", {300, 300});
    paused = false;
    Input::SetKey(Key::Right, true);
    platform->RunFrames(*engine, 30);
    paused = true;
    platform->RunFrames(*engine, 40);
    EXPECT_EQ(Focused(), "pause");
    Input::SetKey(Key::Right, false);
    platform->RunFrames(*engine, 1);
    Press(Key::Right);
    EXPECT_EQ(Focused(), "next to it");
}

// The focused widget goes (hidden, scrolled out of its mask): the nearest one takes the focus.
TEST_F(FocusTest, WhenTheFocusedWidgetGoesTheNearestTakesIt) {
    eng::GameObject* strip = kit().Node("strip", canvas, {0.5f, 0.5f}, {0, 0}, {400, 200});
    strip->AddComponent<eng::ui::RectMask>();
    eng::GameObject* content = kit().Node("content", &strip->transform(), {0.5f, 0.5f}, {0, 0}, {400, 200});
    At("page1", {100, 0}, &content->transform());
    At("page2", {500, 0}, &content->transform());  // outside the mask
    Button* near = At("near", {150, -200});
    At("far", {-400, 300});
    platform->RunFrames(*engine, 1);
    EXPECT_EQ(navigator->Candidates().size(), 3u) << "what a mask hides takes no focus";
    navigator->Focus(near);
    Press(Key::Up);
    ASSERT_EQ(Focused(), "page1");
    eng::ui::RectTransform::Of(*content)->anchoredPosition = {-400, 0};  // the next page
    platform->RunFrames(*engine, 1);
    EXPECT_EQ(Focused(), "page2");
    near->gameObject().SetActive(false);
    Press(Key::Down);
    EXPECT_EQ(Focused(), "page2");
}

TEST_F(FocusTest, TheRingShowsWhereTheKeysAreAndAPointerPressHidesIt) {
    Button* a = At("a", {-200, 0});
    Button* b = At("b", {200, 0});
    platform->RunFrames(*engine, 1);
    EXPECT_TRUE(RingOver(a));
    // A press of the pointer moves the focus to what it pressed and hides the ring.
    const eng::Rect r = eng::ui::RectTransform::Of(b->gameObject())->ScreenRect();
    const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    auto touch = [](eng::TouchPhase phase, Vec2 p) {
        eng::Touch t;
        t.fingerId = -1;
        t.position = p;
        t.phase = phase;
        return t;
    };
    platform->SetInputScript([&](int64_t) {
        Input::SetMousePosition(centre);
        Input::SetTouches({touch(eng::TouchPhase::Began, centre)});
    });
    platform->RunFrames(*engine, 1);
    platform->SetInputScript([&](int64_t) {
        Input::SetMousePosition(centre);
        Input::SetTouches({touch(eng::TouchPhase::Ended, centre)});
    });
    platform->RunFrames(*engine, 1);
    platform->SetInputScript(nullptr);
    EXPECT_EQ(pressed, std::vector<std::string>{"b"});
    EXPECT_EQ(Focused(), "b");
    EXPECT_FALSE(navigator->RingShown());
    EXPECT_FALSE(navigator->ring->gameObject().ActiveSelf());
    // The mouse over b: its glow (the ring is hidden).
    EXPECT_TRUE(navigator->hoverGlow->gameObject().ActiveSelf());
    // A key shows the ring again, and acts.
    Press(Key::Left);
    EXPECT_EQ(Focused(), "a");
    EXPECT_TRUE(RingOver(a));
}

}  // namespace
