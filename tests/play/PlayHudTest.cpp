// The play HUD on the play screen as the game builds it, headless: the layout at every
// window shape, the banners that name how a run ended, the perfect-win tag, readable labels,
// the item hint once per install, the on-screen controls for touch players, the exit button
// and its question, and the keys of the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SpriteIndex.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VisibleWidgets.h"
#include "inhabitants/Hero.h"
#include "levels/GameOptions.h"
#include "platform/headless/HeadlessPlatform.h"
#include "play/GameContext.h"
#include "play/GameController.h"
#include "play/PlayHud.h"
#include "scenes/PlayScene.h"
#include "ui/ConfirmDialog.h"
#include "world/LevelRunTestSupport.h"
#include "world/TilesAndEntities.h"

namespace {

using eng::Color;
using eng::Key;
using tg::EntityDeath;
using tg::PlayHud;

// The fixture builds the real play screen on a headless platform and lets each test drive it by
// input or by direct calls on the run, then read the widgets back. Open and OpenState put a level
// into the shared context, build a new platform and engine from it, and leave gc on the new
// scene's controller. Context, analytics and scenes outlive these engines, so options, the touch
// flag and recorded loads carry from one Open to the next until a test changes or clears them.
// Widget pointers do not carry over: a new Open destroys the scene they belong to.
class PlayHudTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Assets come first because the sprite index below loads from them. Clips, prefs and input
        // are static state shared by the whole test process, so what an earlier test left there is
        // dropped before this one starts.
        eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
        eng::AudioClips::Clear();
        eng::Prefs::CloseForTests();
        eng::Input::Reset();
        // The shared index survives from test to test, so one load serves the whole process.
        if (eng::SpriteIndex::Shared().Atlases().empty()) {
            ASSERT_TRUE(eng::SpriteIndex::Shared().LoadFromAssets());
        }
        tg::GameOptions::ResetToDefaults(context.Options());
        context.SetCatalogue(tg::TilesAndEntities::Shared());
        context.SetAnalytics(&analytics);
        context.SetScenes(&scenes);
        context.Seed().UseFixed(3);
    }
    void TearDown() override {
        // The engine goes while its platform still exists, since it was given a plain pointer to
        // it, and before the input and prefs are reset under it.
        engine.reset();
        eng::Input::Reset();
        eng::Prefs::CloseForTests();
    }

    // A user level with 120 on the timer. firstTry is what decides between a perfect win and an
    // ordinary one in the tests below.
    static tg::PlayState Level(const std::vector<std::string>& lines, int lives = 3, bool firstTry = true) {
        tg::PlayState state;
        state.Mode = tg::PlayMode::USER_LEVEL;
        state.Lines = lines;
        state.Timer = 120;
        state.Lives = lives;
        state.IsFirstTry = firstTry;
        return state;
    }
    // The play screen on these level lines, in a window of that size, one frame shown.
    void Open(const std::vector<std::string>& lines, int width = 1280, int height = 720, int lives = 3,
              bool firstTry = true) {
        OpenState(Level(lines, lives, firstTry), width, height);
    }
    // Order matters here. The old engine is destroyed before the platform it points to is
    // replaced, and the state goes into the context before LoadScene, because the registered
    // builder reads the context. Pending starts and one frame then run, so that callers find the
    // HUD set up and laid out.
    void OpenState(const tg::PlayState& state, int width = 1280, int height = 720) {
        engine.reset();
        platform = std::make_unique<eng::HeadlessPlatform>(width, height);
        engine = std::make_unique<eng::Engine>(platform.get());
        engine->RegisterScene("play", [this](eng::Scene& s) { tg::PlayScene::Build(s, context); });
        context.Play() = state;
        engine->LoadScene("play");
        engine->ActiveScene().RunPendingStarts();
        Frames(1);
        gc = engine->ActiveScene().FindObjectOfType<tg::GameController>();
        ASSERT_NE(gc, nullptr);
    }
    // A frame is 0.02 s, so 50 of them make one second of game time; the loops below are measured
    // in these.
    void Frames(int n) { platform->RunFrames(*engine, n, 0.02); }
    // One frame with the key down and one with it up, so the press and the release are both seen
    // and a second Press of the same key counts as new. A Press therefore costs two frames.
    void Press(Key key) {
        eng::Input::SetKey(key, true);
        Frames(1);
        eng::Input::SetKey(key, false);
        Frames(1);
    }
    void Back() { Press(Key::Escape); }
    // Waits up to 400 frames, 8 seconds, for the hero to exist and take control. The check comes
    // before the step, so a hero already playing costs no frame. False means the time ran out,
    // which callers assert on.
    bool UntilPlaying() {
        for (int i = 0; i < 400; ++i) {
            if (gc->Run().GetHero() && gc->Run().GetHero()->State() == tg::HeroState::PLAYING) return true;
            Frames(1);
        }
        return false;
    }
    // Sets the whole group of six keys at once: those listed go down and the rest come up, so
    // Hold({}) lets go of everything. It runs no frame itself; the change shows in the next one.
    static void Hold(std::initializer_list<Key> keys) {
        for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Space, Key::X})
            eng::Input::SetKey(k, std::find(keys.begin(), keys.end(), k) != keys.end());
    }
    // Looked up through gc on every use, so after another Open it gives the new screen's widgets.
    tg::PlayHudWidgets& W() const { return gc->Hud().Widgets; }
    // The diamond counter's background.
    eng::ui::RectTransform* CounterRect() const {
        return eng::ui::RectTransform::Of(W().DiamondsCollectedText->transform().Parent()->gameObject());
    }
    // A null pointer counts as not shown, and so does a widget that is active itself under an
    // inactive parent.
    static bool Shown(const eng::Component* c) { return c && c->gameObject().ActiveInHierarchy(); }
    static bool Shown(const eng::GameObject* o) { return o && o->ActiveInHierarchy(); }

    // The layout's pieces (children of the canvas, the HUD group and the end-of-run block, and
    // the line under each end-of-run button) overlap nowhere and no widget leaves the screen.
    std::vector<std::string> LayoutProblems() const {
        // Collects every breach as text instead of stopping at the first, so comparing with an
        // empty list prints all the offenders. Every visible widget is checked against the
        // screen's edges, but only the layout's pieces against each other, since a label is meant
        // to lie on its own plate.
        const std::vector<eng::ui::VisibleWidget> all = eng::ui::ListVisibleWidgets(engine->ActiveScene());
        const auto w = static_cast<float>(eng::Screen::width), h = static_cast<float>(eng::Screen::height);
        std::vector<std::string> problems;
        std::vector<const eng::ui::VisibleWidget*> pieces;
        for (const auto& v : all) {
            const eng::Rect r = v.screenRect;
            // Half a pixel of slack on each side absorbs rounding in the scaled layout.
            if (r.x < -0.5f || r.y < -0.5f || r.XMax() > w + 0.5f || r.YMax() > h + 0.5f)
                problems.push_back(v.path + " leaves the screen");
            // With no slash in the path, rfind gives npos and the whole path is kept, so a bare
            // "Canvas" would be its own parent and count as a piece. The ancestor test below keeps
            // it from clashing with its children.
            const std::string parent = v.path.substr(0, v.path.rfind('/'));
            const bool container = v.path == "Canvas/HudGroup" || v.path == "Canvas/EndOfRunButtons";
            // Matches a path below one of the end-of-run buttons that ends in " line". The size
            // check comes first so that the subtraction of 5 cannot wrap around.
            const bool line = parent.rfind("Canvas/EndOfRunButtons/", 0) == 0 && v.path.size() > 5 &&
                              v.path.compare(v.path.size() - 5, 5, " line") == 0;
            if (!container &&
                (parent == "Canvas" || parent == "Canvas/HudGroup" || parent == "Canvas/EndOfRunButtons" || line))
                pieces.push_back(&v);
        }
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                const auto& a = *pieces[i];
                const auto& b = *pieces[j];
                // A piece may lie on its own ancestor. The slash added before comparing matters:
                // "Canvas/Exit" is then no ancestor of "Canvas/ExitLabel", which a bare prefix
                // test would take for its child.
                if (a.path.rfind(b.path + "/", 0) == 0 || b.path.rfind(a.path + "/", 0) == 0) continue;
                // The shared width is the smaller right edge less the larger left one, negative
                // when the two stand apart. Spans 0 to 50 and 40 to 90 give 50 - 40 = 10.
                const float ow =
                    std::min(a.screenRect.XMax(), b.screenRect.XMax()) - std::max(a.screenRect.x, b.screenRect.x);
                const float oh =
                    std::min(a.screenRect.YMax(), b.screenRect.YMax()) - std::max(a.screenRect.y, b.screenRect.y);
                // Both directions must overlap by more than a pixel, so pieces that touch, or
                // share a rounded edge, pass.
                if (ow > 1 && oh > 1) problems.push_back(a.path + " overlaps " + b.path);
            }
        return problems;
    }

    tg::GameContext context;
    tgtest::RecordingAnalytics analytics;
    tgtest::RecordingScenes scenes;
    // Declared before the engine so that it is destroyed after it; the engine keeps using this
    // platform until it is gone.
    std::unique_ptr<eng::HeadlessPlatform> platform;
    std::unique_ptr<eng::Engine> engine;
    // Not owned: it belongs to the active scene and is good until the next Open.
    tg::GameController* gc = nullptr;
};

// One open row of three cells inside a wall, with a single diamond ('*'). Most tests end the run
// on it by calling the run directly instead of playing it out.
const std::vector<std::string> kSmall = {"#####", "#@*&#", "#####"};

// Goes through 3 option sets and 10 window sizes, opening the screen four times for each pair:
// once to play and once for each way a run can end. Every stage adds pieces to the screen and
// lists the layout's problems again.
TEST_F(PlayHudTest, EveryShapeOfWindowKeepsThePiecesApartAndOnTheScreen) {
    struct Size {
        int w, h;
        bool twoRows;
    };
    // The flag is the expected number of HUD rows. Portrait, square and 4:3 windows take two; the
    // ones at 16:9 or wider take one.
    const Size sizes[] = {{480, 720, true},    {1080, 2400, true}, {1280, 720, false}, {2400, 1080, false},
                          {3440, 1440, false}, {800, 600, true},   {1000, 400, false}, {720, 720, true},
                          {390, 844, true},    {844, 390, false}};
    struct Options {
        const char* name;
        float hudScale, inputScale, positioning;
        bool leftHanded;
    };
    const Options options[] = {{"defaults", 1, 2.3f, 30, false},
                               {"largest controls, smallest HUD", 0.25f, 3, 60, true},
                               {"smallest controls", 1, 1.5f, 0, false}};
    // What can be on the screen together at the end of a run, paused as well.
    enum class End { DIED, GAME_OVER, WON_PERFECT };
    for (const Options& o : options) {
        context.Options().HudScale = o.hudScale;
        context.Options().InputScale = o.inputScale;
        context.Options().InputPositioning = o.positioning;
        context.Options().InputLeftHanded = o.leftHanded;
        context.Options().ShowFPS = true;
        context.TouchControls = true;
        for (const Size& s : sizes) {
            SCOPED_TRACE(std::string(o.name) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h));
            Open(kSmall, s.w, s.h);
            ASSERT_TRUE(UntilPlaying());
            // The rows expected in the table hold for a full-size HUD. The set at 0.25 is checked
            // for overlaps and edges alone.
            if (o.hudScale == 1) {
                EXPECT_EQ(gc->Hud().Layout().TwoRows(), s.twoRows);
            }
            EXPECT_TRUE(Shown(W().InputJoystick));
            W().ItemHintText->text = PlayHud::ITEM_HINT_TOUCH;
            // Shown by hand because this level has no item to pick up. The frame after it lets the
            // layout take the hint in before it is measured.
            W().ItemHint->SetActive(true);
            Frames(1);
            EXPECT_EQ(LayoutProblems(), std::vector<std::string>{}) << "playing, with the item hint";
            W().LevelTitleText->text = "The Longest Pack Of Them All\n12\nHiscore 1234";  // a pack replay's
            Frames(1);
            EXPECT_EQ(LayoutProblems(), std::vector<std::string>{}) << "a title of three lines";
            gc->PauseGame(true);
            Frames(1);
            EXPECT_EQ(LayoutProblems(), std::vector<std::string>{}) << "paused";
            for (End end : {End::DIED, End::GAME_OVER, End::WON_PERFECT}) {
                SCOPED_TRACE(static_cast<int>(end));
                // A single life makes the same death a game over; with three it leaves lives and
                // shows the death banner.
                Open(kSmall, s.w, s.h, end == End::GAME_OVER ? 1 : 3);
                if (end == End::WON_PERFECT) {
                    gc->Run().OnHeroWon();
                } else {
                    gc->Run().OnHeroDead(EntityDeath::CRUSHED);
                }
                // The extra-life button is switched on by hand so that the end-of-run block is
                // checked at its fullest.
                if (end == End::GAME_OVER) W().RewardedVideoExtraLifeButton->gameObject().SetActive(true);
                // Pausing through the controller puts the pause banner up together with the
                // end-of-run one, the most crowded screen the layout has to hold.
                gc->PauseGame(true);
                Frames(1);
                EXPECT_EQ(LayoutProblems(), std::vector<std::string>{});
            }
        }
    }
}

TEST_F(PlayHudTest, DeathBannersNameTheCauseAndTheButtonsSayWhatTheyDo) {
    struct Case {
        EntityDeath cause;
        const char* headline;
        const char* phrase;
    };
    // Each cause has two wordings: the headline for the death banner while lives remain, and the
    // sentence for the game-over banner.
    const Case cases[] = {
        {EntityDeath::CRUSHED, "CRUSHED", "Crushed by a falling boulder or diamond"},
        {EntityDeath::ENEMY, "CAUGHT BY A MONSTER", "Caught by a monster"},
        {EntityDeath::EXPLOSION, "BLOWN UP", "Blown up"},
        {EntityDeath::TIMEOUT, "OUT OF TIME", "Out of time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headline);
        Open(kSmall, 1280, 720, 3);
        // No frame runs between the death and the checks, so the call itself must have filled in
        // the banner.
        gc->Run().OnHeroDead(c.cause);
        EXPECT_TRUE(Shown(W().DeathDisplay));
        EXPECT_FALSE(Shown(W().GameOverDisplay));
        EXPECT_EQ(W().DeathCauseText->text, c.headline);
        // The death has already been taken off: 3 lives become 2 here, and 2 become 1 below, where
        // the wording must turn singular.
        EXPECT_EQ(W().DeathLivesText->text, "2 lives left");
        EXPECT_TRUE(Shown(W().TryAgainButton));
        EXPECT_EQ(W().TryAgainLine->text, "Play the level again - key R");

        Open(kSmall, 1280, 720, 2);
        gc->Run().OnHeroDead(c.cause);
        EXPECT_EQ(W().DeathLivesText->text, "1 life left");

        // The last life: the button keeps its "GAME OVER" and says under it what it does.
        Open(kSmall, 1280, 720, 1);
        gc->Run().OnHeroDead(c.cause);
        EXPECT_TRUE(Shown(W().GameOverDisplay));
        EXPECT_FALSE(Shown(W().DeathDisplay));
        EXPECT_EQ(W().GameOverCauseText->text, c.phrase);
        EXPECT_EQ(W().ContinueButtonText->text, "GAME OVER");
        EXPECT_EQ(W().ContinueLine->text, "No lives left: leave the level - key Enter");
        EXPECT_FALSE(Shown(W().TryAgainButton));
    }
    // A touch player has no keys to be told about.
    context.TouchControls = true;
    Open(kSmall, 1280, 720, 3);
    gc->Run().OnHeroDead(EntityDeath::TIMEOUT);
    EXPECT_EQ(W().TryAgainLine->text, "Play the level again");
}

TEST_F(PlayHudTest, APerfectWinSaysSoBesideTheCounter) {
    for (bool firstTry : {true, false}) {
        SCOPED_TRACE(firstTry);
        Open(kSmall, 1280, 720, 3, firstTry);
        gc->Run().OnHeroWon();
        EXPECT_TRUE(Shown(W().LevelWonDisplay));
        EXPECT_EQ(W().ContinueButtonText->text, "CONTINUE");
        EXPECT_EQ(W().ContinueLine->text, "Leave the level - key Enter");
        EXPECT_EQ(Shown(W().PerfectWinDisplay), firstTry);
        EXPECT_EQ(W().LevelWonLineText->text, firstTry ? "No life lost: every diamond counts twice" : "");
        // The tag's text and place are checked only for the perfect win, the one case that shows
        // it.
        if (!firstTry) continue;
        const auto* tag =
            W().PerfectWinDisplay->transform().Children().front()->gameObject().GetComponent<eng::ui::Text>();
        EXPECT_EQ(tag->text, "PERFECT x2");
        // Right under the diamond counter.
        const eng::Rect counter = CounterRect()->CanvasRect();
        const eng::Rect shown = eng::ui::RectTransform::Of(*W().PerfectWinDisplay)->CanvasRect();
        // Canvas y runs upward, so the tag's top must be below the counter's bottom edge by less
        // than 20 units. With the counter's bottom at 640, the top may lie between 620 and 640;
        // the left edges must match.
        EXPECT_FLOAT_EQ(shown.x, counter.x);
        EXPECT_LT(shown.YMax(), counter.y);
        EXPECT_GT(shown.YMax(), counter.y - 20);
    }
}

TEST_F(PlayHudTest, ACountOfManyDiamondsTakesSmallerDigitsInsteadOfASecondLine) {
    Open(kSmall);
    Frames(1);
    // Kept as a number, not as a pointer to the label, because the next Open destroys that label.
    // It is the size used for a short count.
    const float full = W().DiamondsCollectedText->fontSize;
    // 10,000 diamonds, walled in.
    std::vector<std::string> big(1, std::string(102, '#'));
    for (int row = 0; row < 100; ++row) big.push_back("#" + std::string(100, '*') + "#");
    big.push_back("#@&" + std::string(98, '-') + "#");
    big.push_back(std::string(102, '#'));
    Open(big);
    Frames(1);
    const eng::ui::Text* label = W().DiamondsCollectedText;
    EXPECT_EQ(label->text, "0 / 10000");
    EXPECT_LT(label->fontSize, full);
    // Limits the estimated line width to that of seven full-size characters. "0 / 10000" has nine,
    // so its font may be at most 7/9 of full size, about 0.78.
    EXPECT_LE(label->fontSize * static_cast<float>(label->text.size()), full * 7.f);
}

TEST_F(PlayHudTest, LabelsAndHintsReadOnEveryBackground) {
    // Known pairs check the formula before the HUD's colours are measured with it. The lighter
    // luminance plus 0.05 is divided by the darker plus 0.05: white on black gives 1.05 / 0.05 =
    // 21, on cyan 1.05 / 0.837 = 1.25, on red 1.05 / 0.263 = 4.0.
    EXPECT_NEAR(PlayHud::ContrastRatio(Color::White(), Color::Black()), 21.f, 0.01f);
    EXPECT_NEAR(PlayHud::ContrastRatio(Color::White(), {0, 1, 1, 1}), 1.25f, 0.01f) << "white on cyan, the old look";
    EXPECT_NEAR(PlayHud::ContrastRatio(Color::White(), {1, 0, 0, 1}), 4.0f, 0.01f);

    // Every counter background the HUD shows gets a label that reads on it.
    const PlayHud hud;
    for (Color bg :
         {hud.DefaultDiamondsCollectedColor, hud.AllDiamondsCollectedColor, hud.AlarmColor, hud.NoAlarmColor}) {
        SCOPED_TRACE(std::to_string(bg.r) + "," + std::to_string(bg.g) + "," + std::to_string(bg.b));
        // 4.5 is the contrast WCAG asks for normal text at level AA. The label colour is chosen
        // from the plain background but measured against what OverCave makes of it.
        EXPECT_GE(PlayHud::ContrastRatio(PlayHud::LabelColourOn(bg), PlayHud::OverCave(bg)), 4.5f);
    }
    // On the screen: all diamonds collected (none needed here) turns the counter cyan, its text dark.
    Open({"####", "#@&#", "####"});
    Frames(1);
    const Color bg = CounterRect()->gameObject().GetComponent<eng::ui::Image>()->color;
    EXPECT_EQ(bg, (Color{0, 1, 1, 1}));
    EXPECT_GE(PlayHud::ContrastRatio(W().DiamondsCollectedText->color, bg), 4.5f);

    // Key hints, the title and the item hint sit on plates that keep them readable even over
    // the brightest thing behind them.
    for (const eng::ui::Text* t : {W().TryAgainLine, W().ContinueLine, W().LevelTitleText, W().ItemHintText}) {
        SCOPED_TRACE(t->gameObject().Name());
        const Color plate = t->transform().Parent()->gameObject().GetComponent<eng::ui::Image>()->color;
        // Blends the plate over pure white: each channel is 1 - a + c * a. A black plate of alpha
        // 0.6 would come out as grey 0.4, and the text must still stand out from that.
        const Color overWhite{1 - plate.a + plate.r * plate.a, 1 - plate.a + plate.g * plate.a,
                              1 - plate.a + plate.b * plate.a, 1};
        EXPECT_GE(PlayHud::ContrastRatio(t->color, overWhite), 4.5f);
    }
}

TEST_F(PlayHudTest, TheFirstItemPickedUpTellsHowToUseItOncePerInstall) {
    const std::vector<std::string> level = {"######", "#@b..#", "######"};
    Open(level);
    ASSERT_TRUE(UntilPlaying());
    EXPECT_FALSE(gc->Hud().ItemHintShown());
    Hold({Key::Right});
    // Stops at the first frame that shows the hint, within 30 frames or 0.6 s, so that the hero
    // does not walk on far past the item.
    for (int i = 0; i < 30 && !gc->Hud().ItemHintShown(); ++i) Frames(1);
    Hold({});
    ASSERT_TRUE(gc->Hud().ItemHintShown());
    EXPECT_EQ(W().ItemHintText->text, "Hold X and press a direction to place it");
    EXPECT_EQ(eng::Prefs::GetInt(PlayHud::ITEM_HINT_KEY), 1);
    // Using the item puts it away.
    for (int i = 0; i < 30 && gc->Run().GetHero()->IsMoving(); ++i) Frames(1);
    // The hero came from the left, so that cell is free to take the item. The loop above lets the
    // step finish first.
    Hold({Key::Left, Key::X});
    Frames(2);
    Hold({});
    EXPECT_EQ(gc->Run().GetHero()->ActiveItemQuantity(), 0);
    EXPECT_FALSE(gc->Hud().ItemHintShown());

    // The next level run of the same install says nothing.
    Open(level);
    ASSERT_TRUE(UntilPlaying());
    Hold({Key::Right});
    // A fixed walk this time, as there is no hint to wait for. The quantity check after it proves
    // that the item was picked up, so the silence comes from the stored key and not from a missed
    // pick-up.
    Frames(30);
    Hold({});
    EXPECT_GE(gc->Run().GetHero()->ActiveItemQuantity(), 1);
    EXPECT_FALSE(gc->Hud().ItemHintShown());

    // A fresh install played by touch is told of the item button, and the hint times out.
    eng::Prefs::CloseForTests();
    context.TouchControls = true;
    Open(level);
    ASSERT_TRUE(UntilPlaying());
    Hold({Key::Right});
    for (int i = 0; i < 30 && !gc->Hud().ItemHintShown(); ++i) Frames(1);
    Hold({});
    ASSERT_TRUE(gc->Hud().ItemHintShown());
    EXPECT_EQ(W().ItemHintText->text, "Hold the item button and push the stick to place it");
    // Turns the hint's duration into frames, with two to spare for the fraction the cast cuts off.
    // Five seconds would give 250 + 2 frames.
    Frames(static_cast<int>(gc->Hud().ItemHintSeconds / 0.02f) + 2);
    EXPECT_FALSE(gc->Hud().ItemHintShown());

    // A starting item is no pick-up.
    eng::Prefs::CloseForTests();
    // No item lies in this level, so the quantity of 2 can come only from the starting bonus.
    tg::PlayState bonus = Level({"#####", "#@..#", "#####"});
    bonus.StartBonusType = tg::RewardBonusType::ITEM_BOMB;
    bonus.StartBonusAmount = 2;
    OpenState(bonus);
    ASSERT_TRUE(UntilPlaying());
    Frames(5);
    EXPECT_EQ(gc->Run().GetHero()->ActiveItemQuantity(), 2);
    EXPECT_FALSE(gc->Hud().ItemHintShown());
}

// On "auto" the on-screen controls come with a finger on the screen, for the rest of the
// launch, never with a mouse click (on a button or on the cave); "always" and "never" hold
// whatever the player does.
TEST_F(PlayHudTest, OnScreenControlsComeWithATouchNeverAClickUnlessTheOptionSaysOtherwise) {
    struct Case {
        const char* name;
        float mode;
        bool atStart, afterClicks, afterTouch;
    };
    const Case cases[] = {
        {"auto", tg::GameOptions::ONSCREENCONTROLS_AUTO, false, false, true},
        {"always", tg::GameOptions::ONSCREENCONTROLS_ALWAYS, true, true, true},
        {"never", tg::GameOptions::ONSCREENCONTROLS_NEVER, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.Options().OnScreenControls = c.mode;
        // The context outlives each round and the touch at the end of a round sets this flag, so
        // it must be cleared before the next mode is tried.
        context.TouchControls = false;
        Open(kSmall);
        ASSERT_TRUE(UntilPlaying());
        EXPECT_EQ(Shown(W().InputJoystick), c.atStart);
        if (!c.atStart) {
            EXPECT_FALSE(Shown(W().ItemButton)) << "nothing carried, nothing to show";
        }
        const eng::Rect pause = eng::ui::RectTransform::Of(W().PauseButton->gameObject())->ScreenRect();
        // One click on the pause button and one in the middle of the cave.
        for (eng::Vec2 at : {eng::Vec2{pause.x + pause.w / 2, pause.y + pause.h / 2}, eng::Vec2{640, 360}}) {
            eng::Input::SetMousePosition(at);
            eng::Input::SetMouseButton(eng::MouseButton::Left, true);
            Frames(1);
            eng::Input::SetMouseButton(eng::MouseButton::Left, false);
            Frames(1);
            // The first click pauses the game; resuming here lets the second one land on a running
            // cave.
            gc->PauseGame(false);
        }
        EXPECT_EQ(Shown(W().InputJoystick), c.afterClicks);
        eng::Touch finger;
        finger.fingerId = 0;
        finger.position = {640, 360};
        // The script holds finger by reference, so it has to be removed before finger goes out of
        // scope.
        platform->SetInputScript([&](int64_t) { eng::Input::SetTouches({finger}); });
        Frames(1);
        platform->SetInputScript(nullptr);
        Frames(1);
        EXPECT_EQ(Shown(W().InputJoystick), c.afterTouch);
        EXPECT_EQ(Shown(W().ActionButton), c.afterTouch);
        EXPECT_TRUE(context.TouchControls) << "the player plays by touch, whatever the option shows";
        // Drops the finger and the mouse state so that the next mode does not start with a touch
        // already on the screen.
        eng::Input::Reset();
    }
    context.Options().OnScreenControls = tg::GameOptions::ONSCREENCONTROLS_AUTO;
}

TEST_F(PlayHudTest, TheBannerOfAPauseClickStandsInItsPlaceInTheFrameOfTheClick) {
    context.TouchControls = true;
    Open(kSmall, 480, 720);
    ASSERT_TRUE(UntilPlaying());
    // Writes each visible widget as its path, position and size. Comparing two such lists catches
    // a widget that moved, appeared or vanished, and the failure names it.
    const auto rects = [this] {
        std::vector<std::string> out;
        for (const auto& v : eng::ui::ListVisibleWidgets(engine->ActiveScene())) {
            const eng::Rect& r = v.screenRect;
            out.push_back(v.path + " " + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) +
                          "x" + std::to_string(r.h));
        }
        return out;
    };
    for (bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "pause" : "resume");
        // Measured again in each round, so the finger lands on the button where it stands now,
        // paused or not.
        const eng::Rect pause = eng::ui::RectTransform::Of(W().PauseButton->gameObject())->ScreenRect();
        eng::Touch finger;
        finger.position = {pause.x + pause.w / 2, pause.y + pause.h / 2};
        platform->SetInputScript([&](int64_t) { eng::Input::SetTouches({finger}); });
        Frames(1);
        // The script reads finger by reference, so this change reaches the next frame: one frame
        // touches, the next lifts, and the lift makes the click.
        finger.phase = eng::TouchPhase::Ended;
        Frames(1);  // the click: this frame is the one drawn, and read by --ui-out
        platform->SetInputScript(nullptr);
        ASSERT_EQ(gc->IsPaused(), paused);
        EXPECT_EQ(LayoutProblems(), std::vector<std::string>{});
        const auto clicked = rects();
        Frames(1);
        EXPECT_EQ(rects(), clicked) << "the next frame moved what the click showed";
    }
}

TEST_F(PlayHudTest, ThePauseIconPulsesInsideItsButton) {
    Open(kSmall);
    const eng::Rect rest = eng::ui::RectTransform::Of(W().PauseButton->gameObject())->ScreenRect();
    gc->PauseGame(true);
    float grown = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        // The button's own rectangle must stay exactly as it was: only the icon inside it may
        // grow, so the area to click holds still during the pulse.
        EXPECT_EQ(eng::ui::RectTransform::Of(W().PauseButton->gameObject())->ScreenRect(), rest);
        const eng::GameObject& icon = W().PauseButton->transform().Children().front()->gameObject();
        const eng::Rect r = eng::ui::RectTransform::Of(icon)->ScreenRect();
        grown = std::max(grown, r.w);
        EXPECT_LE(r.w, rest.w);
    }
    EXPECT_GT(grown, 44.f) << "it does pulse";
    gc->PauseGame(false);
    Frames(1);
    const eng::GameObject& icon = W().PauseButton->transform().Children().front()->gameObject();
    // Resuming must bring the icon back to exactly its own size, not leave it at whatever scale
    // the pulse had reached.
    EXPECT_EQ(icon.transform().localScale, (eng::Vec3{1, 1, 1}));
}

TEST_F(PlayHudTest, IconsKeepTheirOwnPixelsInSmallWindows) {
    Open(kSmall, 800, 600);
    for (const eng::ui::Button* b : {W().PauseButton, W().OptionsButton, W().ExitButton}) {
        const eng::GameObject& icon = b->transform().Children().front()->gameObject();
        const eng::Rect r = eng::ui::RectTransform::Of(icon)->ScreenRect();
        EXPECT_NEAR(r.w, 48.f, 0.01f) << b->gameObject().Name() << ": drawn at its 48 pixels";
        EXPECT_LE(r.w, eng::ui::RectTransform::Of(b->gameObject())->ScreenRect().w);
    }
}

// While leaving would lose the run (the hero plays, or died with lives left), the exit button
// asks first and the cave waits; STAY, or back, gives the game back as it was. Once the run
// is over it leaves at once.
TEST_F(PlayHudTest, TheExitButtonAsksBeforeARunIsLost) {
    auto question = [this]() -> tg::ConfirmDialog* {
        // The argument takes in inactive objects, since the dialog has to be found before anything
        // has been asked.
        return engine->ActiveScene().FindObjectOfType<tg::ConfirmDialog>(true);
    };
    Open(kSmall);
    ASSERT_TRUE(UntilPlaying());
    ASSERT_TRUE(question());
    EXPECT_EQ(question()->Question->text, "Leave the level? The run is lost.");
    W().ExitButton->Press();
    Frames(1);
    EXPECT_TRUE(question()->IsAsking());
    EXPECT_TRUE(gc->IsPaused()) << "the cave waits for the answer";
    // Focus starts on the cancel button, so a hasty Enter does not throw the run away.
    EXPECT_TRUE(question()->CancelButton->HasFocus()) << "Enter keeps the run";
    Back();
    EXPECT_FALSE(question()->IsAsking());
    EXPECT_FALSE(gc->IsPaused());
    EXPECT_TRUE(scenes.loaded.empty());
    // Paused first, the game stays paused after STAY.
    gc->PauseGame(true);
    W().ExitButton->Press();
    // The question pauses the game too, so its closing must restore the earlier state instead of
    // simply resuming.
    question()->CancelButton->Press();
    EXPECT_TRUE(gc->IsPaused());
    W().ExitButton->Press();
    question()->ConfirmButton->Press();
    // Of the three presses of the exit button so far, two were answered by staying; the one that
    // was confirmed is the one counted.
    EXPECT_EQ(analytics.Count("e_p_exit"), 1u);
    EXPECT_EQ(scenes.loaded, std::vector<std::string>{"interstitial ad scene"});

    struct Ended {
        const char* name;
        int lives;
        bool won;
        bool asks;
    };
    for (const Ended& e :
         {Ended{"won", 3, true, false}, Ended{"game over", 1, false, false}, Ended{"a life lost", 3, false, true}}) {
        SCOPED_TRACE(e.name);
        // The recorder belongs to the fixture and still holds the previous round's loads, which
        // would spoil the check for an empty list.
        scenes.loaded.clear();
        Open(kSmall, 1280, 720, e.lives);
        if (e.won)
            gc->Run().OnHeroWon();
        else
            gc->Run().OnHeroDead(EntityDeath::CRUSHED);
        W().ExitButton->Press();
        EXPECT_EQ(question()->IsAsking(), e.asks);
        // Ties the two outcomes together: either the question is up and nothing has been loaded,
        // or the level was left at once with no question.
        EXPECT_EQ(scenes.loaded.empty(), e.asks);
    }
}

// The keys of the play screen: while the hero plays they are the game's (no focus, arrows
// walk); paused, the screen's buttons take them; at the end of a run the focus starts on
// CONTINUE (else TRY AGAIN) and back means CONTINUE, never a pause over the banner.
TEST_F(PlayHudTest, TheKeysAreTheGamesWhilePlayingAndTheButtonsOnceTheRunStops) {
    Open(kSmall);
    ASSERT_TRUE(UntilPlaying());
    auto* nav = eng::ui::FocusNavigator::Of(engine->ActiveScene());
    ASSERT_TRUE(nav);
    Press(Key::Down);
    EXPECT_EQ(nav->Focused(), nullptr) << "the arrows are the hero's";
    Press(Key::P);
    EXPECT_TRUE(gc->IsPaused());
    EXPECT_EQ(nav->Focused(), W().PauseButton) << "paused, the keys start on the pause button";
    Press(Key::Left);
    EXPECT_NE(nav->Focused(), W().PauseButton) << "and move through the top bar";
    Press(Key::Escape);
    EXPECT_FALSE(gc->IsPaused()) << "back resumes";
    eng::Input::SetPadButton(eng::PadButton::Start, true);
    Frames(1);
    eng::Input::SetPadButton(eng::PadButton::Start, false);
    Frames(1);
    EXPECT_TRUE(gc->IsPaused()) << "a pad's Start pauses";

    struct End {
        const char* name;
        int lives;
        bool won;
        // A pointer to member, because every Open builds new widgets: the table names which one is
        // expected, and W() supplies the current one when it is compared.
        eng::ui::Button* tg::PlayHudWidgets::*focus;
        bool backLeaves;
    };
    const End ends[] = {{"won", 3, true, &tg::PlayHudWidgets::ContinueButton, true},
                        {"game over", 1, false, &tg::PlayHudWidgets::ContinueButton, true},
                        {"a life lost", 3, false, &tg::PlayHudWidgets::TryAgainButton, false}};
    for (const End& e : ends) {
        SCOPED_TRACE(e.name);
        scenes.loaded.clear();
        Open(kSmall, 1280, 720, e.lives);
        if (e.won)
            gc->Run().OnHeroWon();
        else
            gc->Run().OnHeroDead(EntityDeath::CRUSHED);
        Frames(2);
        // The navigator found earlier went with its scene, so it is fetched again after each Open.
        nav = eng::ui::FocusNavigator::Of(engine->ActiveScene());
        EXPECT_EQ(nav->Focused(), W().*e.focus);
        Press(Key::Escape);
        EXPECT_FALSE(gc->IsPaused()) << "never a pause over the banner";
        EXPECT_FALSE(Shown(W().GamePausedDisplay));
        if (e.backLeaves) {
            EXPECT_EQ(scenes.loaded, std::vector<std::string>{"interstitial ad scene"}) << "back is CONTINUE";
        } else {
            EXPECT_TRUE(scenes.loaded.empty());
            auto* question = engine->ActiveScene().FindObjectOfType<tg::ConfirmDialog>();
            ASSERT_TRUE(question) << "back asks whether to leave";
            // The second back answers the question with staying. Enter then has to reach TRY
            // AGAIN, which shows that the focus returned to it when the dialog closed.
            Press(Key::Escape);
            EXPECT_FALSE(question->IsAsking()) << "and back again stays";
            Press(Key::Enter);
            EXPECT_EQ(scenes.loaded, std::vector<std::string>{"play"}) << "Enter on TRY AGAIN";
        }
    }
}

}  // namespace
