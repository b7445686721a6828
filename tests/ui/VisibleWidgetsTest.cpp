// The list of what is shown of the UI: object paths, texts, layout rectangles at two screen
// sizes, hidden objects left out, and which widgets take the pointer.
#include <functional>

#include "UiFixture.h"
#include "engine/ui/AnimatedScale.h"
#include "engine/ui/Button.h"
#include "engine/ui/HeldButton.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/VisibleWidgets.h"

namespace {

using eng::ui::VisibleWidget;

const VisibleWidget* Find(const std::vector<VisibleWidget>& list, const std::string& path) {
    for (const VisibleWidget& w : list)
        if (w.path == path) return &w;
    return nullptr;
}

std::vector<std::string> Paths(const std::vector<VisibleWidget>& list) {
    std::vector<std::string> out;
    for (const VisibleWidget& w : list) out.push_back(w.path);
    return out;
}

// Grows its object for show, as the pause button's pulse does.
class Pulse : public eng::Component, public eng::ui::IAnimatedScale {
public:
    eng::Vec3 RestScale() const override { return {1, 1, 1}; }
};

}  // namespace

class VisibleWidgetsTest : public UiTest {
protected:
    // A top bar with a labelled button, a hidden banner, and an object outside the layout.
    void OnEngineStarted() override {
        UiTest::OnEngineStarted();
        eng::GameObject* hud = scene().CreateObject("HudGroup", &canvas->gameObject().transform());
        hud->AddComponent<eng::ui::RectTransform>()->Stretch();
        pause = Widget("PauseButton", {1, 1}, {-16, -12}, {64, 64}, hud);
        pause->gameObject().AddComponent<eng::ui::Button>();
        Widget("PauseButton icon", {0.5f, 0.5f}, {0, 0}, {44, 44}, &pause->gameObject());
        auto* title = Widget("Title", {0.5f, 1}, {0, -10}, {500, 110}, hud, false);
        title->gameObject().AddComponent<eng::ui::Text>()->text = "CAVE 1";
        banner = &Widget("Banner", {0.5f, 0.5f}, {0, 0}, {800, 100})->gameObject();
        Widget("Banner text", {0.5f, 0.5f}, {0, 0}, {800, 100}, banner, false)
            ->gameObject()
            .AddComponent<eng::ui::Text>()
            ->text = "PAUSED";
        banner->SetActive(false);
        eng::GameObject* loose = scene().CreateObject("Loose", &canvas->gameObject().transform());
        Widget("Inside loose", {0, 0}, {0, 0}, {10, 10}, loose);
    }

    eng::ui::RectTransform* pause = nullptr;
    eng::GameObject* banner = nullptr;
};

TEST_F(VisibleWidgetsTest, ShownWidgetsComeWithPathTextAndTheirRectAtEachScreenSize) {
    struct Case {
        int w, h;
        float k;        // screen pixels per canvas unit
        float canvasW;  // canvas units
    };
    for (const Case c : {Case{1280, 720, 1, 1280}, Case{2400, 1080, 1.5f, 1600}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        StartEngine(c.w, c.h);
        const auto list = eng::ui::ListVisibleWidgets(scene());
        // Draw order; the hidden banner and anything below an object without a rect are left out.
        EXPECT_EQ(Paths(list),
                  (std::vector<std::string>{"Canvas/HudGroup", "Canvas/HudGroup/PauseButton",
                                            "Canvas/HudGroup/PauseButton/PauseButton icon", "Canvas/HudGroup/Title"}));
        const VisibleWidget* button = Find(list, "Canvas/HudGroup/PauseButton");
        ASSERT_TRUE(button);
        const eng::Rect canvasRect{c.canvasW - 16 - 64, 720 - 12 - 64, 64, 64};
        EXPECT_EQ(button->canvasRect, canvasRect);
        EXPECT_EQ(button->screenRect,
                  (eng::Rect{canvasRect.x * c.k, canvasRect.y * c.k, canvasRect.w * c.k, canvasRect.h * c.k}));
        EXPECT_EQ(button->screenRect, pause->ScreenRect());  // where it is drawn and hit
        EXPECT_TRUE(button->interactable);
        EXPECT_EQ(button->text, "");
        EXPECT_EQ(Find(list, "Canvas/HudGroup/Title")->text, "CAVE 1");
        EXPECT_FALSE(Find(list, "Canvas/HudGroup/Title")->interactable);
    }

    banner->SetActive(true);
    const auto shown = eng::ui::ListVisibleWidgets(scene());
    ASSERT_TRUE(Find(shown, "Canvas/Banner/Banner text"));
    EXPECT_EQ(Find(shown, "Canvas/Banner/Banner text")->text, "PAUSED");

    // A canvas switched off shows nothing.
    canvas->SetEnabled(false);
    EXPECT_TRUE(eng::ui::ListVisibleWidgets(scene()).empty());
}

TEST_F(VisibleWidgetsTest, AShowPulseIsLeftOutOfTheRectButAPlainScaleIsNot) {
    pause->transform().localScale = {1.5f, 1.5f, 1};
    auto* pulse = pause->gameObject().AddComponent<Pulse>();
    const auto list = eng::ui::ListVisibleWidgets(scene());
    EXPECT_EQ(Find(list, "Canvas/HudGroup/PauseButton")->canvasRect, (eng::Rect{1200, 644, 64, 64}));
    EXPECT_EQ(Find(list, "Canvas/HudGroup/PauseButton/PauseButton icon")->canvasRect, (eng::Rect{1210, 654, 44, 44}));
    EXPECT_NE(pause->CanvasRect(), (eng::Rect{1200, 644, 64, 64}));  // drawn grown

    // Without its pulse running, the scale is the layout's own (as the control size option sets it).
    pulse->SetEnabled(false);
    const auto scaled = eng::ui::ListVisibleWidgets(scene());
    EXPECT_EQ(Find(scaled, "Canvas/HudGroup/PauseButton")->canvasRect, pause->CanvasRect());
    EXPECT_EQ(pause->CanvasRect(), (eng::Rect{1264 - 96, 708 - 96, 96, 96}));  // grown about its top-right pivot
}

TEST_F(VisibleWidgetsTest, WidgetsThatAnswerThePointerAreInteractable) {
    struct Case {
        const char* name;
        std::function<void(eng::GameObject&)> build;
        bool interactable;
    };
    const Case cases[] = {
        {"image only", [](eng::GameObject&) {}, false},
        {"button", [](eng::GameObject& o) { o.AddComponent<eng::ui::Button>(); }, true},
        {"button not interactable",
         [](eng::GameObject& o) { o.AddComponent<eng::ui::Button>()->SetInteractable(false); }, false},
        {"button switched off", [](eng::GameObject& o) { o.AddComponent<eng::ui::Button>()->SetEnabled(false); },
         false},
        {"held button", [](eng::GameObject& o) { o.AddComponent<eng::ui::HeldButton>(); }, true},
        {"held button switched off",
         [](eng::GameObject& o) { o.AddComponent<eng::ui::HeldButton>()->SetEnabled(false); }, false},
        {"joystick", [](eng::GameObject& o) { o.AddComponent<eng::ui::Joystick>(); }, true},
        {"text", [](eng::GameObject& o) { o.AddComponent<eng::ui::Text>(); }, false},
    };
    for (const Case& c : cases) {
        eng::ui::RectTransform* rt = Widget(c.name, {0, 0}, {0, 0}, {50, 50});
        c.build(rt->gameObject());
        const auto list = eng::ui::ListVisibleWidgets(scene());
        const VisibleWidget* w = Find(list, std::string("Canvas/") + c.name);
        ASSERT_TRUE(w) << c.name;
        EXPECT_EQ(w->interactable, c.interactable) << c.name;
    }
}

TEST_F(VisibleWidgetsTest, BelowAMaskOnlyWhatShowsInsideItIsListedAndOnlyThePartThatShows) {
    // A 400-wide viewport at the left of the screen, its content three pages of 400 side by side.
    eng::ui::RectTransform* view = Widget("Strip", {0, 0}, {100, 100}, {400, 300});
    view->gameObject().AddComponent<eng::ui::RectMask>();
    eng::ui::RectTransform* content = Widget("Content", {0, 0}, {0, 0}, {1200, 300}, &view->gameObject(), false);
    for (int i = 0; i < 3; ++i) {
        const std::string page = "Page " + std::to_string(i);
        Widget(page, {0, 0}, {400.f * static_cast<float>(i), 0}, {400, 300}, &content->gameObject());
        Widget(page + " button", {0.5f, 0.5f}, {0, 0}, {80, 40}, content->gameObject().FindChild(page))
            ->gameObject()
            .AddComponent<eng::ui::Button>();
    }
    struct Case {
        float scrollX;
        std::vector<std::string> pages;  // listed, in order
        eng::Rect firstPageRect;         // as listed, canvas units (empty when not listed)
    };
    for (const Case& c : {Case{0, {"Page 0"}, {100, 100, 400, 300}}, Case{-400, {"Page 1"}, {}},
                          Case{-100, {"Page 0", "Page 1"}, {100, 100, 300, 300}}}) {
        SCOPED_TRACE(c.scrollX);
        content->anchoredPosition = {c.scrollX, 0};
        const auto list = eng::ui::ListVisibleWidgets(scene());
        std::vector<std::string> pages;
        for (const VisibleWidget& w : list)
            if (w.path.rfind("Canvas/Strip/Content/Page ", 0) == 0 && w.path.find('/', 21) == std::string::npos)
                pages.push_back(w.path.substr(21));
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(Find(list, "Canvas/Strip/Content")->canvasRect, (eng::Rect{100, 100, 400, 300}));
        if (const VisibleWidget* first = Find(list, "Canvas/Strip/Content/Page 0")) {
            EXPECT_EQ(first->canvasRect, c.firstPageRect);
        }
        // A button that is scrolled away is not there to be clicked.
        EXPECT_EQ(Find(list, "Canvas/Strip/Content/Page 2/Page 2 button") != nullptr, false);
    }
    // Without the mask every page is listed whole.
    content->anchoredPosition = {0, 0};
    view->gameObject().GetComponent<eng::ui::RectMask>()->SetEnabled(false);
    EXPECT_EQ(Find(eng::ui::ListVisibleWidgets(scene()), "Canvas/Strip/Content/Page 2")->canvasRect,
              (eng::Rect{900, 100, 400, 300}));
}
