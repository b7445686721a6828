// Every screen as the game builds it, on the phones players hold (and a tablet, and a narrow
// phone of 280 dp), each at its own density: every widget the player presses takes the
// pointer over at least 48 x 48 dp of the screen, no two of those overlap, no text is drawn
// under 12 dp, and nothing a player reads or presses leaves the screen. Read through the
// --ui-out snapshot, as the window and page tests read it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/GoogleAdController.h"
#include "app/UiSnapshot.h"
#include "editor/LevelEditorController.h"
#include "editor/ToolButton.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/SaveTroubles.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "inhabitants/Hero.h"
#include "levels/GameAchievements.h"
#include "levels/GameOptions.h"
#include "levels/GameScenes.h"
#include "levels/PlayState.h"
#include "levels/UserLevels.h"
#include "menus/MainMenuController.h"
#include "menus/PacksPanel.h"
#include "platform/headless/HeadlessPlatform.h"
#include "play/GameContext.h"
#include "play/GameController.h"
#include "play/PlayHud.h"
#include "scenes/GameSceneRegistry.h"
#include "scenes/SaveNotice.h"
#include "services/LocalGameServices.h"
#include "services/TestAdClient.h"
#include "services/Worker.h"
#include "support/FakeAdClient.h"
#include "support/RecordingAnalyticsClient.h"
#include "ui/ConfirmDialog.h"
#include "world/TilesAndEntities.h"

namespace {

using tg::GameScenes;

struct Phone {
    const char* name;
    int w, h;     // device pixels
    float ratio;  // device pixels to a dp
};

// A phone held upright (2.625 pixels a dp), a small one, one on its side, a tablet, the
// cover screen of a folding phone, and the window test's window.
const Phone kPhones[] = {
    {"412x915", 1082, 2402, 2.625f}, {"375x667", 750, 1334, 2}, {"844x390", 2532, 1170, 3},
    {"1024x1366", 2048, 2732, 2},    {"280x653", 840, 1959, 3}, {"1080x2400 at 420 dpi", 1080, 2400, 2.625f},
};

// Compared after multiplying by the phone's ratio: at 2.625 pixels a dp a target needs 126 pixels
// each way and text 31.5.
constexpr float kTargetDp = 48, kTextDp = 12;

// Builds the game anew for each phone and collects what Audit finds, so that one run lists the
// troubles of every phone and screen instead of stopping at the first. The usual order is
// StartPhone, Open, Audit as often as needed, and ExpectNoProblems after the loop. Much of the
// game's state is static (options, prefs, play state, ad client), so SetUp and TearDown reset it
// for the tests that run before and after.
class PhoneScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
        eng::Files::SetFileSystem(std::make_shared<eng::DiskFileSystem>());
        userDir = std::filesystem::path(TG_BINARY_DIR) / "test_scratch" / "scenes" / "phones";
        // Saves left by an earlier run would change what the screens show, so the folder starts
        // empty.
        std::filesystem::remove_all(userDir);
        std::filesystem::create_directories(userDir);
        eng::Files::SetUserDir(userDir.string());
        eng::AudioClips::Clear();
        eng::SaveTroubles::ResetForNewLaunch();
        tg::GameOptions::ResetToDefaults();
        // A fixed seed makes what is drawn at random the same on each run.
        tg::GameContext::Program().Seed().UseFixed(3);
        tg::GameContext::Program().TouchControls = true;
        tg::MainMenuController::ResetForNewLaunch();
        tg::GoogleAdController::ResetForNewLaunch();
        // The ad controller keeps a pointer to this fixture's member, so TearDown must take it
        // back before the fixture dies.
        tg::GoogleAdController::SetClient(&ads);
        ads.loadsAtOnce = true;
        tgtest::MakeAnalyticsReady(analytics);
    }
    void TearDown() override {
        // The engine goes first, while the client, the prefs and the play state its scenes may
        // still use are in place.
        engine.reset();
        eng::Input::Reset();
        tg::GoogleAdController::ResetForNewLaunch();
        tg::GoogleAdController::SetClient(nullptr);
        tgtest::ForgetAnalytics();
        tg::MainMenuController::ResetForNewLaunch();
        tg::PlayState::Current = tg::PlayState{};
        tg::GameContext::Program().TouchControls = false;
        tg::GameAchievements::DiamondsWon = 0;
        eng::Prefs::CloseForTests();
    }

    // Called at the head of each phone's turn. The user folder is emptied in SetUp, not here, so
    // the phones of one test share one prefs file.
    void StartPhone(const Phone& p) {
        // The old engine holds a raw pointer to the old platform, so it must be gone before the
        // platform is replaced below.
        engine.reset();
        eng::Prefs::CloseForTests();
        eng::Prefs::Open(eng::Files::UserPath("prefs.json"));
        // Every adventure size open, so that the adventure page shows all its buttons.
        for (const char* key : {"adv_Adventure__advWinsTiny", "adv_Adventure__advWinsSmall",
                                "adv_Adventure__advWinsMedium", "adv_Adventure__advWinsLarge"})
            eng::Prefs::SetInt(key, 50);
        eng::Prefs::SetInt("adv_Adventure__advUnlockCounter", 100000);
        phone = &p;
        platform = std::make_unique<eng::HeadlessPlatform>(p.w, p.h);
        // Set before the engine and its scenes are made, so that they are laid out at this phone's
        // density from the start.
        eng::Screen::dpi = p.ratio * eng::Screen::DP_DPI;
        engine = std::make_unique<eng::Engine>(platform.get());
        tg::RegisterGameScenes(*engine, tg::GameContext::Program());
        notice = tg::SaveNotice::Install(engine->ActiveScene());
    }
    void Frames(int n) { platform->RunFrames(*engine, n, 0.02); }
    // The frames after loading let the new scene start and lay itself out; a snapshot taken
    // straight after LoadScene would come too early.
    void Open(const std::string& screen, int frames = 3) {
        engine->LoadScene(screen);
        Frames(frames);
    }
    eng::Scene& Scene() { return engine->ActiveScene(); }
    template <class T>
    T* Find() {
        return Scene().FindObjectOfType<T>();
    }
    // Null both when no object has the name and when the object has no button.
    eng::ui::Button* Button(const std::string& name) {
        eng::GameObject* o = Scene().Find(name);
        return o ? o->GetComponent<eng::ui::Button>() : nullptr;
    }

    // What a player would find wrong with the screen as it stands, in words; with a modal
    // panel open, only what is under the panel (only: its path) can be reached.
    std::vector<std::string> Problems(const std::string& what, const std::string& only) {
        // Reads the screen as it stands after the last frame, so callers run a frame or two after
        // each change before they audit.
        const tg::UiSnapshot s = tg::UiSnapshot::Take(Scene(), phone->w, phone->h);
        const float dp = phone->ratio;
        const float w = static_cast<float>(phone->w), h = static_cast<float>(phone->h);
        std::vector<std::string> out;
        auto say = [&](const std::string& line) { out.push_back(what + ": " + line); };
        struct Box {
            float x0, y0, x1, y1;
        };
        // The area that takes the pointer can differ from the drawn box. Size and overlap are
        // judged by this one, leaving the screen by the drawn one.
        auto hitOf = [](const tg::UiSnapshot::Widget& v) {
            return Box{float(v.hitX), float(v.hitY), float(v.hitX + v.hitW), float(v.hitY + v.hitH)};
        };
        // The strip and the editor's map take drags under what lies on them.
        auto surface = [](const tg::UiSnapshot::Widget& v) {
            return v.path.ends_with("/PacksPanel") || v.path.ends_with("/MapTouchZone");
        };
        std::vector<const tg::UiSnapshot::Widget*> targets;
        int shown = 0;
        for (const tg::UiSnapshot::Widget& v : s.widgets) {
            // The slash keeps the match to the panel and what lies under it: "A/Panel" must not
            // let "A/PanelTwo" through.
            if (!only.empty() && v.path != only && !v.path.starts_with(only + "/")) continue;
            ++shown;
            // A text of nothing but spaces and line breaks is not read by anyone, so neither its
            // size nor its place counts as text.
            const bool read = v.textSize > 0 && v.text.find_first_not_of(" \n") != std::string::npos;
            // The 0.15 pixel is slack for rounding: at 2.625 pixels a dp, text fails below 31.35
            // pixels rather than 31.5.
            if (read && v.textSize < kTextDp * dp - 0.15f)
                say(v.path + " \"" + v.text + "\" is drawn at " + std::to_string(v.textSize / dp) + " dp");
            if ((read || v.interactable) &&
                (v.x < -1 || v.y < -1 || float(v.x + v.w) > w + 1 || float(v.y + v.h) > h + 1))
                say(v.path + " leaves the screen");
            if (!v.interactable || surface(v)) continue;
            Box b = hitOf(v);
            // What hangs over the edge of the screen can't be pressed, so it doesn't count. A box
            // from -40 to 100 pixels is 140 wide but counts as 100, which at 2.625 pixels a dp is
            // 38 dp and too narrow.
            b = {std::max(b.x0, 0.f), std::max(b.y0, 0.f), std::min(b.x1, w), std::min(b.y1, h)};
            if (b.x1 - b.x0 < kTargetDp * dp - 1 || b.y1 - b.y0 < kTargetDp * dp - 1)
                say(v.path + " takes " + std::to_string(int((b.x1 - b.x0) / dp)) + " x " +
                    std::to_string(int((b.y1 - b.y0) / dp)) + " dp");
            targets.push_back(&v);
        }
        // Without this a wrong or closed panel's path would match no widget and pass with nothing
        // checked.
        if (shown == 0) say("nothing shown" + (only.empty() ? std::string() : " under " + only));
        for (size_t i = 0; i < targets.size(); ++i)
            for (size_t j = i + 1; j < targets.size(); ++j) {
                const auto &a = *targets[i], &b = *targets[j];
                // A widget inside another lies over it by design, so such a pair is not compared.
                if (a.path.starts_with(b.path + "/") || b.path.starts_with(a.path + "/")) continue;
                const Box p = hitOf(a), q = hitOf(b);
                // The width and height of the common part, negative when the boxes are apart.
                // Boxes from 0 to 130 and from 130 to 260 give 0, so neighbours may touch; it
                // takes more than a pixel both ways to count as an overlap.
                const float ow = std::min(p.x1, q.x1) - std::max(p.x0, q.x0);
                const float oh = std::min(p.y1, q.y1) - std::max(p.y0, q.y0);
                if (ow > 1 && oh > 1) say(a.path + " and " + b.path + " overlap");
            }
        return out;
    }
    // Prints the whole list in one failure, each problem on its own line.
    void ExpectNoProblems() const {
        std::string all;
        for (const std::string& p : problems) all += "\n  " + p;
        EXPECT_TRUE(problems.empty()) << problems.size() << " problems:" << all;
    }
    // Adds to the list and fails nothing itself; the phone's name goes in front, since the same
    // screen is audited on each phone.
    void Audit(const std::string& what, const std::string& only = "") {
        for (const std::string& p : Problems(what, only)) problems.push_back(std::string(phone->name) + " " + p);
    }

    std::filesystem::path userDir;
    tgtest::FakeAdClient ads;
    tgtest::RecordingAnalyticsClient analytics;
    // Declared before the engine so that it is destroyed after it: the engine points to it.
    std::unique_ptr<eng::HeadlessPlatform> platform;
    std::unique_ptr<eng::Engine> engine;
    // Points into kPhones, which outlives the fixture. It is null until StartPhone, and Audit
    // needs it set.
    const Phone* phone = nullptr;
    tg::SaveNotice* notice = nullptr;
    // Grows over the phones and screens of one test; the next test has a new fixture and an empty
    // list.
    std::vector<std::string> problems;
};

TEST_F(PhoneScreensTest, TheMenusAndTheirPanelsAreMadeForAFinger) {
    for (const Phone& p : kPhones) {
        StartPhone(p);
        Open(GameScenes::MAIN_MENU);
        Audit("main menu");
        auto* strip = Find<tg::PacksPanel>();
        ASSERT_NE(strip, nullptr);
        // The last page is the adventure page, whose sizes StartPhone opened through the prefs.
        strip->GoToPage(strip->PageCount() - 1, false);
        Frames(2);
        Audit("main menu, adventure page");
        // Back to the first page, which the later audits of the whole menu then see.
        strip->GoToPage(0, false);
        auto* menu = Find<tg::MainMenuController>();
        ASSERT_NE(menu, nullptr);

        struct Panel {
            const char* name;
            const char* button;
            const char* close;
            const char* root;
        };
        // Each panel is opened and closed through its own buttons, so the way in and out is used
        // too. One left open would still be up in the audits that follow.
        for (const Panel& panel : {Panel{"options", "OptionsButton", "OkButton", "OptionsCanvas/OptionsPanel"},
                                   Panel{"about", "AboutButton", "AboutOkButton", "PanelsCanvas/AboutPanel"}}) {
            ASSERT_NE(Button(panel.button), nullptr) << panel.button;
            Button(panel.button)->Press();
            Frames(2);
            Audit(panel.name, panel.root);
            ASSERT_NE(Button(panel.close), nullptr) << panel.close;
            Button(panel.close)->Press();
            Frames(1);
        }
        // Asked for directly, with no pack won: what matters is the panel's layout, not how it is
        // earned.
        menu->DoRewardWithBonus(*strip->Views().front());
        Frames(2);
        Audit("reward panel", "PanelsCanvas/RewardPanel");
        Button("RewardOkButton")->Press();
        // Shown by hand, so that no sign-in has to be under way, and hidden again before the menu
        // is audited.
        menu->WaitForGpgPanel->SetActive(true);
        Frames(1);
        Audit("signing in", "PanelsCanvas/WaitForGpgPanel");
        menu->WaitForGpgPanel->SetActive(false);

        // The question before quitting, and the menu with the keys' ring shown on a widget:
        // the ring takes no touch and covers no hit area.
        auto* quit = Scene().FindObjectOfType<tg::ConfirmDialog>(true);
        ASSERT_NE(quit, nullptr);
        quit->Ask();
        Frames(2);
        Audit("quit question", "QuitQuestionCanvas/QuitQuestion");
        quit->Cancel();
        eng::ui::FocusNavigator::ShowRingForKeys(true);
        eng::ui::FocusNavigator::Of(Scene())->Focus(Button("OptionsButton"));
        Frames(2);
        EXPECT_TRUE(eng::ui::FocusNavigator::Of(Scene())->RingShown());
        Audit("main menu, the ring on OPTIONS");
        // The switch is static and would otherwise stay on for the next phone.
        eng::ui::FocusNavigator::ShowRingForKeys(false);

        eng::SaveTroubles::Report(eng::SaveTroubles::Cause::DISK_FULL);
        Frames(2);
        Audit("the save notice");
        // The report is static as well; cleared so that the next phone's menu starts without the
        // notice.
        eng::SaveTroubles::ResetForNewLaunch();
    }
    ExpectNoProblems();
}

// Where the options outgrow the box (a phone held upright) their list scrolls, a bar at its
// right says so and follows it, and the last row, once scrolled to, is made for a finger too.
TEST_F(PhoneScreensTest, TheOptionsListScrollsToItsLastRowAndABarSaysThereIsMore) {
    using eng::ui::RectTransform;
    for (const Phone& p : kPhones) {
        SCOPED_TRACE(p.name);
        StartPhone(p);
        Open(GameScenes::MAIN_MENU);
        Button("OptionsButton")->Press();
        Frames(2);
        eng::GameObject* thumb = Scene().Find("OptionsScrollThumb");
        ASSERT_NE(thumb, nullptr);
        RectTransform* list = RectTransform::Of(*Scene().Find("OptionsRows"));
        const RectTransform* view = RectTransform::Of(*Scene().Find("OptionsList"));
        // Both heights are in canvas units, while anchoredPosition is in the list's own. That is
        // why the scroll to the end below divides by the list's scale: 200 units of overflow, with
        // a list of size 600 drawn 900 high, take 200 / 1.5 = 133.3 of its own.
        const float overflow = list->CanvasRect().h - view->CanvasRect().h;
        const auto* bar = thumb->GetComponent<eng::ui::Image>();
        const bool tall = p.h > p.w;
        // Of the phones in the table only the 844x390 one is wider than tall. There the bar must
        // be hidden, and the rest of the loop has nothing to scroll.
        EXPECT_EQ(overflow > 1, tall) << "the rows fit the box on a wide screen only";
        EXPECT_EQ(bar->enabled(), overflow > 1);
        if (overflow <= 1) continue;
        const eng::Rect v = view->CanvasRect();
        // The y axis points up, so the top edges are the ones to meet while the list is
        // unscrolled.
        EXPECT_NEAR(RectTransform::Of(*thumb)->CanvasRect().YMax(), v.YMax(), 0.5f) << "at the top";
        EXPECT_LT(RectTransform::Of(*thumb)->CanvasRect().h, v.h);
        // By keys: a row out of sight takes the focus, and the list brings it into view.
        auto* nav = eng::ui::FocusNavigator::Of(Scene());
        ASSERT_NE(nav, nullptr);
        // Measures against the view's rectangle taken above, which stays good because the list
        // moves inside the view and the view stands still. A row cut off at either edge is not
        // whole, give or take half a unit.
        auto shownWhole = [&](const char* name) {
            const eng::Rect r = RectTransform::Of(*Scene().Find(name))->CanvasRect();
            return r.y >= v.y - 0.5f && r.YMax() <= v.YMax() + 0.5f;
        };
        // Out of sight first, or the check after the focus would prove nothing.
        EXPECT_FALSE(shownWhole("OnScreenControlsNever"));
        nav->Focus(Button("OnScreenControlsNever"));
        Frames(2);
        EXPECT_EQ(nav->Focused(), Button("OnScreenControlsNever"));
        EXPECT_TRUE(shownWhole("OnScreenControlsNever"));
        EXPECT_TRUE(shownWhole("OnScreenControlsRow")) << "with its caption";
        nav->Focus(Scene().Find("VolumeSlider")->GetComponent<eng::ui::Selectable>());
        Frames(2);
        EXPECT_TRUE(shownWhole("VolumeSliderRow"));
        // Also the starting point of the scroll below: adding the whole overflow ends at the last
        // row only when the list starts from the top.
        EXPECT_NEAR(RectTransform::Of(*thumb)->CanvasRect().YMax(), v.YMax(), 2) << "back at the top";
        // Scrolled to its end: the bar at the bottom, the last row shown whole.
        list->anchoredPosition.y += overflow / (list->CanvasRect().h / list->Size().y);
        Frames(2);
        // At the end of the list the bottom edges meet instead.
        EXPECT_NEAR(RectTransform::Of(*thumb)->CanvasRect().y, v.y, 0.5f) << "at the bottom";
        const eng::Rect last = RectTransform::Of(*Scene().Find("OnScreenControlsRow"))->CanvasRect();
        EXPECT_GE(last.y, v.y - 0.5f);
        EXPECT_LE(last.YMax(), v.YMax() + 0.5f);
        Audit("options scrolled to the end", "OptionsCanvas/OptionsPanel");
    }
    ExpectNoProblems();
}

TEST_F(PhoneScreensTest, TheEditorAndItsSlotsAreMadeForAFinger) {
    for (const Phone& p : kPhones) {
        StartPhone(p);
        Open(GameScenes::EDITOR_MENU);
        Audit("slot menu");
        // The editor is told its slot through these statics, so they are set before its scene is
        // loaded.
        tg::UserLevels::CurrentSaveSlot = 0;
        tg::UserLevels::IsCurrentSlotNewlyCreatedLevel = true;
        Open(GameScenes::EDITOR_EDIT);
        Audit("editor");
        auto* editor = Find<tg::LevelEditorController>();
        ASSERT_NE(editor, nullptr);
        // Found by its tool rather than by a name, then passed to the handler that a click would
        // reach.
        for (tg::ToolButton* b : editor->ToolButtons())
            if (b->Tool() == tg::eTool::DELETE_LEVEL) editor->OnEditorButtonClicked(b);
        Frames(1);
        Audit("delete dialog", "Canvas/DeleteDialog");
        // Cancelled, so the dialog is gone and the level stays before the editor is left.
        editor->OnDeleteCancel();
        Open(GameScenes::MAIN_MENU, 1);  // leaves the editor, which saves
    }
    ExpectNoProblems();
}

TEST_F(PhoneScreensTest, ThePlayScreenIsMadeForAFinger) {
    for (const Phone& p : kPhones) {
        StartPhone(p);
        enum class End { NONE, DIED, GAME_OVER, WON };
        // Each ending starts from a newly loaded play scene, so what one ending leaves on the
        // screen does not show in the next.
        for (End end : {End::NONE, End::DIED, End::GAME_OVER, End::WON}) {
            tg::PlayState state;
            state.Mode = tg::PlayMode::USER_LEVEL;
            state.Lines = {"#######", "#@*-*&#", "#######"};
            state.Timer = 120;
            // With a single life the death below is the last one and ends the game; with three, a
            // death leaves lives and shows the other panel.
            state.Lives = end == End::GAME_OVER ? 1 : 3;
            state.IsFirstTry = true;
            // Must be in place before the scene is loaded, as the level, timer and lives to play
            // come from it.
            tg::PlayState::Current = state;
            Open(GameScenes::PLAY, 2);
            auto* gc = Find<tg::GameController>();
            ASSERT_NE(gc, nullptr);
            // Waits until the hero exists and can be played, since the endings below act on a run
            // in progress. The limit is 300 frames of 0.02 s, 6 s of game time.
            for (int i = 0; i < 300 && !(gc->Run().GetHero() && gc->Run().GetHero()->State() == tg::HeroState::PLAYING);
                 ++i)
                Frames(1);
            switch (end) {
                case End::NONE: {
                    Audit("play");
                    // The hint is put up by hand with its touch wording, then audited along with
                    // the pause, so that both are checked for room at once.
                    gc->Hud().Widgets.ItemHintText->text = tg::PlayHud::ITEM_HINT_TOUCH;
                    gc->Hud().Widgets.ItemHint->SetActive(true);
                    gc->PauseGame(true);
                    Frames(1);
                    Audit("play, paused, with the item hint");
                    gc->PauseGame(false);
                    gc->Hud().Widgets.ItemHint->SetActive(false);
                    gc->Hud().Widgets.ExitButton->Press();  // the run would be lost: a question
                    Frames(2);
                    Audit("the question before leaving", "LeaveLevelQuestionCanvas/LeaveLevelQuestion");
                    auto* leave = Scene().FindObjectOfType<tg::ConfirmDialog>(true);
                    ASSERT_NE(leave, nullptr);
                    EXPECT_TRUE(leave->IsAsking());
                    leave->Cancel();
                    // Goes on with the loop over the endings, past the shared audit after the
                    // switch: this case has done its own.
                    continue;
                }
                case End::DIED: gc->Run().OnHeroDead(tg::EntityDeath::CRUSHED); break;
                case End::GAME_OVER:
                    gc->Run().OnHeroDead(tg::EntityDeath::ENEMY);
                    // Turned on by hand, so that the panel is checked with this button among the
                    // others.
                    gc->Hud().Widgets.RewardedVideoExtraLifeButton->gameObject().SetActive(true);
                    break;
                case End::WON: gc->Run().OnHeroWon(); break;
            }
            // The ending's panel needs frames to appear and be laid out before it is read.
            Frames(2);
            Audit(end == End::DIED ? "died" : end == End::GAME_OVER ? "game over" : "won");
        }
    }
    ExpectNoProblems();
}

TEST_F(PhoneScreensTest, TheServicesViewsAreMadeForAFinger) {
    for (const Phone& p : kPhones) {
        StartPhone(p);
        Open(GameScenes::MAIN_MENU, 1);
        // Runs the services' delayed work when the test calls Advance, so nothing waits on a real
        // clock or thread. It is declared before the client and the services that are given it,
        // and so outlives them.
        tg::ManualWorker worker;
        for (bool rewarded : {false, true}) {
            tg::TestAdClient client(worker, {});
            std::unique_ptr<tg::IAdObject> ad =
                rewarded ? client.CreateRewarded("unit", {}) : client.CreateInterstitial("unit", {});
            ad->Load();
            // Lets the loading finish, so that there is an ad to show.
            worker.Advance(1);
            ad->Show();
            Frames(1);
            Audit(rewarded ? "rewarded test ad" : "test ad", "TestAd");
            // Closed before the next round, or the first ad's view would still be up when the
            // rewarded one is audited.
            if (eng::ui::Button* close = Button("TestAdCloseButton")) close->Press();
            Frames(1);
        }
        tg::LocalGameServicesSettings settings;
        // A fixed day keeps the leaderboard the same whenever the test is run.
        settings.Today = [] { return std::string("2024-05-01"); };
        tg::LocalGameServices services(worker, userDir.string(), settings);
        services.Initialize({});
        services.SignIn([](bool, const std::string&) {});
        // The sign-in has to finish before a score is reported, and the score before the board is
        // shown; hence an Advance after each.
        worker.Advance(1);
        services.ReportScore(1234, tg::leaderboard_diamonds, [](bool) {});
        worker.Advance(1);
        services.ShowLeaderboard(tg::leaderboard_diamonds);
        Frames(1);
        Audit("leaderboard", "Leaderboard");
        if (eng::ui::Button* close = Button("LeaderboardCloseButton")) close->Press();
        Frames(1);
    }
    ExpectNoProblems();
}

}  // namespace
