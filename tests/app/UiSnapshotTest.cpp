// The --ui-out file: widgets in window pixels from the top-left corner, the JSON a window test
// reads, and rewrites only when something a reader could see has changed.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"
#include "app/UiSnapshot.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/HeadlessEngineTest.h"

namespace {

// Counts the writes that reach the disk, and can refuse them.
class CountingDisk : public eng::DiskFileSystem {
public:
    int writes = 0;
    bool refuse = false;
    bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error,
                         eng::FileTrouble* trouble = nullptr) override {
        if (refuse) {
            if (error) *error = "disk full";
            if (trouble) *trouble = eng::FileTrouble::DISK_FULL;
            return false;
        }
        ++writes;
        return DiskFileSystem::WriteFileAtomic(path, data, error, trouble);
    }
};

class UiSnapshotTest : public HeadlessEngineTest {
protected:
    // A 64 x 64 button 16 units from the right and 12 from the top, with a label.
    void OnEngineStarted() override {
        eng::GameObject* c = scene().CreateObject("Canvas");
        c->AddComponent<eng::ui::RectTransform>();
        c->AddComponent<eng::ui::Canvas>();
        eng::GameObject* b = scene().CreateObject("PauseButton", &c->transform());
        button = b->AddComponent<eng::ui::RectTransform>();
        button->SetAnchorsAndPivot({1, 1});
        button->anchoredPosition = {-16, -12};
        button->sizeDelta = {64, 64};
        b->AddComponent<eng::ui::Button>();
        eng::GameObject* l = scene().CreateObject("Label", &b->transform());
        l->AddComponent<eng::ui::RectTransform>()->Stretch();
        label = l->AddComponent<eng::ui::Text>();
        label->text = "II";
    }
    void TearDown() override {
        eng::Files::SetFileSystem(nullptr);
        HeadlessEngineTest::TearDown();
    }

    eng::ui::RectTransform* button = nullptr;
    eng::ui::Text* label = nullptr;
};

TEST_F(UiSnapshotTest, RectsAreInWindowPixelsFromTheTopLeft) {
    struct Case {
        int screenW, screenH;  // the drawing's pixels
        int windowW, windowH;  // the window's own, which pointers use
        tg::UiSnapshot::Widget expected;
    };
    const Case cases[] = {
        {1280, 720, 1280, 720, {"Canvas/PauseButton", "", 1200, 12, 64, 64, true, 1200, 12, 64, 64}},
        {2400,
         1080,
         2400,
         1080,
         {"Canvas/PauseButton", "", 2400 - 24 - 96, 18, 96, 96, true, 2400 - 24 - 96, 18, 96, 96}},
        // A high-density display: twice the pixels in the drawing as in the window.
        {2560, 1440, 1280, 720, {"Canvas/PauseButton", "", 1200, 12, 64, 64, true, 1200, 12, 64, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
        StartEngine(c.screenW, c.screenH);
        const tg::UiSnapshot s = tg::UiSnapshot::Take(scene(), c.windowW, c.windowH);
        EXPECT_EQ(s.screen, "test");
        EXPECT_EQ(s.windowWidth, c.windowW);
        ASSERT_EQ(s.widgets.size(), 2u);
        EXPECT_EQ(s.widgets[0], c.expected);
        EXPECT_EQ(s.widgets[1].path, "Canvas/PauseButton/Label");
        EXPECT_EQ(s.widgets[1].text, "II");
        EXPECT_FALSE(s.widgets[1].interactable);
        EXPECT_EQ(s.widgets[1].textSize, 24.f * static_cast<float>(c.screenH) / 720 * c.windowH / c.screenH);
    }
}

TEST_F(UiSnapshotTest, AHitAreaGrowsTheHitRectangleToAFingertipAtTheScreensDensity) {
    // 40 pixels at 320 dpi is 20 dp: the 48 dp hit square is 96 pixels, centred on it.
    StartEngine(1280, 720);
    eng::Screen::dpi = 320;
    button->sizeDelta = {40, 40};
    button->gameObject().AddComponent<eng::ui::HitArea>();
    label->minSizeDp = 12;  // 24 pixels at this density, as drawn at 24 canvas units
    label->fontSize = 10;
    tg::UiSnapshot s = tg::UiSnapshot::Take(scene(), 1280, 720);
    EXPECT_EQ(s.dpi, 320);
    ASSERT_EQ(s.widgets.size(), 2u);
    EXPECT_EQ(s.widgets[0],
              (tg::UiSnapshot::Widget{"Canvas/PauseButton", "", 1224, 12, 40, 40, true, 1196, -16, 96, 96}));
    EXPECT_EQ(s.widgets[1].textSize, 24);
    // A window half the drawing's size: pixels and density halve together.
    s = tg::UiSnapshot::Take(scene(), 640, 360);
    EXPECT_EQ(s.dpi, 160);
    EXPECT_EQ(s.widgets[0].hitW, 48);
    EXPECT_EQ(s.widgets[1].textSize, 12);

    const nlohmann::json j = nlohmann::json::parse(tg::UiSnapshot::Take(scene(), 1280, 720).ToJson());
    EXPECT_EQ(j["dpi"], 320);
    EXPECT_EQ(j["widgets"][0]["hit"], nlohmann::json::array({1196, -16, 96, 96}));
    EXPECT_FALSE(j["widgets"][0].contains("textSize"));
    EXPECT_EQ(j["widgets"][1]["textSize"], 24);
}

TEST_F(UiSnapshotTest, TheJsonHoldsTheScreenTheWindowAndEveryWidget) {
    label->text = "say \"hi\"\n\xff";  // quotes, a line break, a byte that is not UTF-8
    const nlohmann::json j = nlohmann::json::parse(tg::UiSnapshot::Take(scene(), 1280, 720).ToJson());
    EXPECT_EQ(j["screen"], "test");
    EXPECT_EQ(j["window"], nlohmann::json::array({1280, 720}));
    ASSERT_EQ(j["widgets"].size(), 2u);
    EXPECT_EQ(j["widgets"][0]["path"], "Canvas/PauseButton");
    EXPECT_EQ(j["widgets"][0]["text"], "");
    EXPECT_EQ(j["widgets"][0]["rect"], nlohmann::json::array({1200, 12, 64, 64}));
    EXPECT_EQ(j["widgets"][0]["hit"], nlohmann::json::array({1200, 12, 64, 64}));
    EXPECT_EQ(j["widgets"][0]["interactable"], true);
    EXPECT_EQ(j["widgets"][1]["text"].get<std::string>().rfind("say \"hi\"\n", 0), 0u);

    tg::UiSnapshot empty;
    empty.screen = "menu";
    const nlohmann::json e = nlohmann::json::parse(empty.ToJson());
    EXPECT_EQ(e["widgets"], nlohmann::json::array());
    EXPECT_FALSE(e.contains("view")) << "only the play screen tells what its camera shows";
}

TEST_F(UiSnapshotTest, ThePlayScreenTellsWhatItsCameraShows) {
    tg::UiSnapshot s;
    s.screen = "play";
    s.play = tg::UiSnapshot::PlayView{14, 10, -0.0001, -2.156, 21.2225, 12.5, 0, 76, 1280, 644, std::make_pair(1, 8)};
    const nlohmann::json j = nlohmann::json::parse(s.ToJson());
    EXPECT_EQ(j["level"], nlohmann::json::array({14, 10}));
    // In thousandths of a cell, with no "-0".
    EXPECT_NE(s.ToJson().find("\"view\": [0, -2.156, 21.223, 12.5]"), std::string::npos) << s.ToJson();
    EXPECT_EQ(j["viewport"], nlohmann::json::array({0, 76, 1280, 644}));
    EXPECT_EQ(j["hero"], nlohmann::json::array({1, 8}));
    s.play->hero.reset();  // the hero gone (dead, left)
    EXPECT_FALSE(nlohmann::json::parse(s.ToJson()).contains("hero"));
}

TEST_F(UiSnapshotTest, TheFileIsRewrittenOnlyWhenWhatIsShownChanges) {
    tgtest::ScratchDir dir;
    const std::string path = dir.Path("ui.json");
    auto disk = std::make_shared<CountingDisk>();
    eng::Files::SetFileSystem(disk);
    tg::UiOutFile file(path);
    auto observe = [&](bool force = false) { return file.Observe(tg::UiSnapshot::Take(scene(), 1280, 720), force); };

    ASSERT_TRUE(observe());
    EXPECT_EQ(disk->writes, 1);
    observe();
    button->anchoredPosition.x -= 0.2f;  // less than a pixel: a reader sees no change
    observe();
    EXPECT_EQ(disk->writes, 1);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"text", [&] { label->text = "PLAY"; }},
        {"rect",
         [&] {
             button->sizeDelta = {80, 80};
         }},
        {"hidden", [&] { label->gameObject().SetActive(false); }},
        {"interactable", [&] { button->gameObject().GetComponent<eng::ui::Button>()->SetInteractable(false); }},
    };
    int expected = 1;
    for (const Change& c : changes) {
        c.apply();
        observe();
        EXPECT_EQ(disk->writes, ++expected) << c.what;
    }
    const nlohmann::json j = nlohmann::json::parse(*eng::DiskFileSystem().ReadFile(path));
    EXPECT_EQ(j["widgets"].size(), 1u);
    EXPECT_EQ(j["widgets"][0]["rect"], nlohmann::json::array({1184, 12, 80, 80}));
    EXPECT_EQ(j["widgets"][0]["interactable"], false);

    observe(true);  // at exit: written whatever changed
    EXPECT_EQ(disk->writes, expected + 1);

    // A failing disk is said once and tried again at the next change.
    eng::LogCapture log;
    disk->refuse = true;
    label->gameObject().SetActive(true);
    EXPECT_FALSE(observe());
    button->sizeDelta = {90, 90};
    EXPECT_FALSE(observe());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "cannot write the UI to '" + path + "': disk full"));
    disk->refuse = false;
    EXPECT_TRUE(observe());
    EXPECT_EQ(nlohmann::json::parse(*eng::DiskFileSystem().ReadFile(path))["widgets"].size(), 2u);
}

}  // namespace
