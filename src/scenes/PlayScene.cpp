/*
 * Builds the play screen in code: the world first, then the canvas with its display, touch
 * controls, banners and end-of-run buttons, and last the wiring of the play controller. One
 * Objects value is handed from step to step and collects pointers to what was made. The UI step
 * reads the controller and the camera follower that the world step stored there, so the order of
 * the steps is fixed. Widgets shown only at certain moments are created with the rest and switched
 * off, so later code merely turns objects on and off. Keys and the focus navigator are joined to
 * the finished buttons at the end of the UI step.
 */
#include "scenes/PlayScene.h"

#include <string>

#include "engine/AssetRefs.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TileMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "inhabitants/EntityClasses.h"
#include "levels/GameOptions.h"
#include "play/GameActions.h"
#include "play/GameContext.h"
#include "play/GameController.h"
#include "play/PlayHudLayout.h"
#include "play/PlaySeed.h"
#include "presentation/AnimationLibrary.h"
#include "presentation/FPSMonitor.h"
#include "presentation/OffscreenTarget2DArrow.h"
#include "presentation/OrthoCameraScaler.h"
#include "presentation/OrthoCameraSmoothFollow.h"
#include "presentation/WigglingUIElement.h"
#include "scenes/PlayKeys.h"
#include "ui/UiStyle.h"
#include "ui/WidgetKit.h"

namespace tg {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Scene;
using eng::Transform;
using eng::Vec2;
using eng::ui::RectTransform;
using eng::ui::TextAnchor;

// The play screen's own widgets, made of the kit's.
struct Hud {
    // Calls through ui create new nodes in the kit's scene, while the kit's static calls (Picture,
    // Label, MakeButton) dress an object that already exists.
    WidgetKit ui;

    // A label on a dark plate (the plate is the label's parent).
    eng::ui::Text* PlateLabel(const std::string& name, Transform* parent, const std::string& text, float size,
                              Color color = UiStyle::LABEL) const {
        // The plate's height follows the text size: 24 gives a plate 38.4 high. The width of 200
        // is only a starting value.
        GameObject* plate = ui.Node(name, parent, {0.5f, 0.5f}, {0, 0}, {200, size * 1.6f});
        WidgetKit::Picture(plate, "", UiStyle::PLATE, false);
        // The returned text sits one level below the plate. A caller that wants to hide the whole
        // thing must switch the parent, or the dark plate stays behind.
        GameObject* label = ui.Stretched(name + " text", &plate->transform());
        return WidgetKit::Label(label, text, size, TextAnchor::MiddleCenter, color);
    }
    // A counter of the heads-up display: background, icon on the left, label on the right.
    eng::ui::Text* Counter(const std::string& bgName, const std::string& labelName, const char* icon, Transform* parent,
                           Vec2 size, const std::string& initial) const {
        GameObject* bg = ui.Node(bgName, parent, {0, 1}, {0, 0}, size);
        WidgetKit::Picture(bg, "", UiStyle::HUD_BACKGROUND, false);
        // The icon is a square 16 less than the counter's height and starts 8 in from the left, so
        // it keeps a margin of 8 above, below and beside it.
        GameObject* ic = ui.Node(bgName + " icon", &bg->transform(), {0, 0.5f}, {8, 0}, {size.y - 16, size.y - 16});
        WidgetKit::Picture(ic, icon, Color::White(), false);
        GameObject* label = ui.Stretched(labelName, &bg->transform());
        auto* rt = RectTransform::Of(*label);
        // The shift and the narrowing belong together: the label loses a strip as wide as the
        // counter is high on its left and keeps its right edge. In a counter of 200 by 56 the icon
        // covers 8 to 48 and the label 56 to 200. Change one without the other and the text runs
        // into the icon or out of the background.
        rt->anchoredPosition = {size.y / 2, 0};
        rt->sizeDelta = {-size.y, 0};
        return WidgetKit::Label(label, initial, 34, TextAnchor::MiddleCenter);
    }
    // The kit's text button at the bottom of parent and, under its caption, on its own plate,
    // a line saying what it does (the layout sizes it).
    eng::ui::Button* TextButton(const std::string& name, const std::string& labelName, Transform* parent,
                                const std::string& caption, eng::ui::Text** lineOut,
                                eng::ui::Text** labelOut = nullptr) const {
        eng::ui::Button* button = ui.TextButton(name, parent, caption, 32, labelName);
        auto* rt = RectTransform::Of(button->gameObject());
        // Anchored and pivoted at the bottom centre, the button is placed by its lower edge,
        // measured up from the bottom of its parent.
        rt->SetAnchorsAndPivot({0.5f, 0});
        rt->sizeDelta = {PlayHudLayout::BUTTON_W, PlayHudLayout::BUTTON_H};
        // Looked up before the line's plate is added, because that plate puts another Text under
        // the same button and the search should only meet the caption.
        if (labelOut) *labelOut = button->gameObject().GetComponentInChildren<eng::ui::Text>(true);
        *lineOut = PlateLabel(name + " line", &button->transform(), "", 18);
        return button;
    }
    // A round icon button of the top bar.
    eng::ui::Button* IconButton(const std::string& name, Transform* parent, const char* icon,
                                eng::ui::Image** iconOut) const {
        GameObject* o = ui.Node(name, parent, {1, 1}, {0, 0}, {64, 64});
        // The button takes the round background as its picture, and the icon is a separate child,
        // so the icon can be swapped or animated while the background stays still.
        eng::ui::Button* button = WidgetKit::MakeButton(o, WidgetKit::Picture(o, "", UiStyle::HUD_BACKGROUND));
        GameObject* ic = ui.Node(name + " icon", &o->transform(), {0.5f, 0.5f}, {0, 0}, {44, 44});
        eng::ui::Image* iconImage = WidgetKit::Picture(ic, icon, Color::White(), false);
        // iconOut may be null when the caller has no use for the icon, as with the options and
        // exit buttons. The pause button's is kept because it pulses.
        if (iconOut) *iconOut = iconImage;
        return button;
    }
    // A banner: a dark band across the screen with a big headline and, under it, a line that
    // may stay empty; hidden at start. The layout places it and sets its height.
    GameObject* Banner(const std::string& name, Transform* parent, const std::string& headline, float size, Color color,
                       eng::ui::Text** headlineOut = nullptr, eng::ui::Text** lineOut = nullptr) const {
        GameObject* o = ui.Strip(name, parent, 0, PlayHudLayout::BANNER_H);
        WidgetKit::Picture(o, "", UiStyle::BANNER_BACKGROUND, false);
        // Asking for a line also picks the headline's height: with lineOut the strip is BANNER_H
        // high, without it PAUSED_H, as for the PAUSED banner.
        const float headH = lineOut ? PlayHudLayout::BANNER_H : PlayHudLayout::PAUSED_H;
        eng::ui::Text* head = WidgetKit::Label(ui.Strip(name + " text", &o->transform(), 1, headH), headline, size,
                                               TextAnchor::MiddleCenter, color);
        if (headlineOut) *headlineOut = head;
        if (lineOut) {
            GameObject* line = ui.Strip(name + " line", &o->transform(), 0, PlayHudLayout::BANNER_LINE_H);
            *lineOut = WidgetKit::Label(line, "", 24, TextAnchor::MiddleCenter);
        }
        // Switching off the band hides the headline and the line with it, so showing a banner
        // takes a single SetActive on the returned object.
        o->SetActive(false);
        return o;
    }
};

// Fills the world's part of out: camera, tile map, controller, entities root and exit arrow. It
// has to run before BuildUi, which uses out.controller and out.hud.CameraFollow without checking
// them for null.
void BuildWorld(Scene& scene, PlayScene::Objects& out) {
    GameObject* cam = scene.CreateObject("Main Camera");
    // The camera stands back at z = -10. The exit arrow is given Z = -1 below, which puts it
    // between the camera and the plane z = 0.
    cam->transform().localPosition = {0, 0, -10};
    out.camera = cam->AddComponent<eng::Camera>();
    out.cameraScaler = cam->AddComponent<OrthoCameraScaler>();
    out.hud.CameraFollow = cam->AddComponent<OrthoCameraSmoothFollow>();

    GameObject* grid = scene.CreateObject("Grid");
    out.tileMap = grid->AddComponent<eng::TileMap>();
    grid->AddComponent<eng::AudioSource>();
    out.controller = grid->AddComponent<GameController>();
    // The controller's cave gets its tile map here, before the controller is passed on to the keys
    // and the wiring.
    out.controller->GetCave().SetTileMap(out.tileMap);

    out.entitiesRoot = &scene.CreateObject("Entities")->transform();

    GameObject* arrow = scene.CreateObject("ExitArrow");
    out.hud.ExitArrow = arrow->AddComponent<OffscreenTarget2DArrow>();
    out.hud.ExitArrow->Z = -1;
    // The sprite hangs on a child, so the picture has a transform of its own, apart from the
    // object that carries the arrow's logic.
    GameObject* arrowSprite = scene.CreateObject("ExitArrow sprite", &arrow->transform());
    auto* sr = arrowSprite->AddComponent<eng::SpriteRenderer>();
    sr->sprite = eng::SpriteRef("exit_arrow");
    sr->sortingOrder = 100;
}

// Makes everything on the canvas and stores it in out.hud, with a few pointers repeated directly
// in out. Buttons must all exist before the exclusion zones and PlayKeys are filled near the end,
// since both copy the pointers as they are at that moment.
void BuildUi(Scene& scene, PlayScene::Objects& out) {
    const Hud widgets{WidgetKit{scene}};
    const WidgetKit& ui = widgets.ui;
    PlayHudWidgets& w = out.hud;
    eng::ui::FocusNavigator* navigator = ui.EventSystem();

    w.Canvas = ui.RootCanvas("Canvas");
    w.Canvas->turnForPortrait = true;  // a phone held upright lays out on 720 units across
    w.Canvas->minUnitDp = UiStyle::PHONE_UNIT_DP;
    Transform* canvas = &w.Canvas->transform();

    // Heads-up display along the top edge, scaled as one by the HUD scale option; the play
    // HUD's layout puts each piece in its place for the window's shape.
    GameObject* hud = ui.Stretched("HudGroup", canvas);
    w.HudGroup = RectTransform::Of(*hud);
    w.FingertipDp = UiStyle::TARGET_DP;
    // Only children of this group follow the HUD scale. The touch controls, banners and end-of-run
    // buttons hang on the canvas itself, so that option leaves their size alone.
    Transform* h = &hud->transform();
    w.DiamondsCollectedText =
        widgets.Counter("DiamondsCollectedBg", "DiamondsCollectedText", eng::SpriteRef("ui_diamond_icon"), h,
                        {PlayHudLayout::DIAMONDS_W, PlayHudLayout::COUNTER_H}, "0 / 0");
    eng::ui::Text* perfect = widgets.PlateLabel("PerfectWinDisplay", h, "PERFECT x2", 24, UiStyle::GOLD);
    // PlateLabel returns the text, but the thing to show and hide is its plate, hence the step up
    // to the parent. ItemHint below is taken the same way.
    w.PerfectWinDisplay = &perfect->transform().Parent()->gameObject();
    w.LivesText = widgets.Counter("LivesBg", "LivesText", eng::SpriteRef("ui_heart_icon"), h,
                                  {PlayHudLayout::LIVES_W, PlayHudLayout::COUNTER_H}, "0");
    w.LevelTitleText = widgets.PlateLabel("LevelTitlePlate", h, "", PlayHudLayout::TITLE_SIZE);
    // Replaces the name PlateLabel gave the text, "LevelTitlePlate text"; the plate keeps its own.
    w.LevelTitleText->gameObject().SetName("LevelTitleText");
    w.TimerText = widgets.Counter("TimerBg", "TimerText", eng::SpriteRef("ui_timer_icon"), h,
                                  {PlayHudLayout::TIMER_W, PlayHudLayout::COUNTER_H}, "0");
    w.PauseButton = widgets.IconButton("PauseButton", h, eng::SpriteRef("ui_pause_icon"), &out.pauseButtonImage);
    out.optionsButton = w.OptionsButton =
        widgets.IconButton("OptionsButton", h, eng::SpriteRef("ui_options_icon"), nullptr);
    out.exitButton = w.ExitButton = widgets.IconButton("ExitButton", h, eng::SpriteRef("ui_exit_icon"), nullptr);
    w.ItemHintText = widgets.PlateLabel("ItemHint", h, "", PlayHudLayout::HINT_SIZE);
    w.ItemHintText->wrap = true;
    w.ItemHint = &w.ItemHintText->transform().Parent()->gameObject();

    // On-screen controls; the controller moves them into the corners and scales them from
    // the options. They start at the default scale so they look right before that.
    const float p = GameOptions::INPUTPOSITIONING_DEFAULT;
    const float s = GameOptions::INPUTSCALE_DEFAULT;
    // The stick sits p in and p up from the bottom left corner, and the item and action buttons
    // mirror it with -p at the bottom right. Scaling goes through localScale, so the sizes of the
    // children below are written in unscaled units.
    GameObject* stick = ui.Node("joystick", canvas, {0, 0}, {p, p}, {72, 72});
    stick->transform().localScale = {s, s, 1};
    WidgetKit::Picture(stick, eng::SpriteRef("ui_joystick_base"));
    w.InputJoystick = stick->AddComponent<eng::ui::Joystick>();
    // The stick is tied to the game's axes by name. PlayKeys calls GameActions::Define when it
    // awakes, so the names used here must be those GameActions holds.
    w.InputJoystick->horizontalAxis = GameActions::HORIZONTAL;
    w.InputJoystick->verticalAxis = GameActions::VERTICAL;
    GameObject* knob = ui.Node("joystick knob", &stick->transform(), {0.5f, 0.5f}, {0, 0}, {32, 32});
    WidgetKit::Picture(knob, eng::SpriteRef("ui_joystick_knob"), Color::White(), false);
    w.InputJoystick->handle = RectTransform::Of(*knob);
    w.InputJoystick->handleRange = 0.6f;
    // One row for each direction: spot is the anchor within the stick's square, from 0 to 1 on
    // both axes, and image points to the HUD field that receives the finished picture.
    struct Arrow {
        const char* name;
        const char* sprite;
        Vec2 spot;
        eng::ui::Image** image;
    };
    for (const Arrow& a :
         {Arrow{"left button", eng::SpriteRef("ui_joystick_arrow_left"), {0, 0.5f}, &w.LeftIndicator},
          Arrow{"right button", eng::SpriteRef("ui_joystick_arrow_right"), {1, 0.5f}, &w.RightIndicator},
          Arrow{"up button", eng::SpriteRef("ui_joystick_arrow_up"), {0.5f, 1}, &w.UpIndicator},
          Arrow{"down button", eng::SpriteRef("ui_joystick_arrow_down"), {0.5f, 0}, &w.DownIndicator}}) {
        // Just inside the ring, on its side, over the base's own marks.
        const Vec2 out1{(a.spot.x - 0.5f) * -2 * 9, (a.spot.y - 0.5f) * -2 * 9};
        GameObject* o = scene.CreateObject(a.name, &stick->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchors(a.spot, a.spot);
        // The offset points from the edge towards the middle. For the left arrow spot.x is 0, so x
        // is (0 - 0.5) * -2 * 9 = 9 and y is 0; the right arrow gets -9, and the up arrow 9 down
        // from the top. Centred there, an arrow 16 wide reaches 8 to each side and so stays 1
        // inside the edge.
        rt->anchoredPosition = out1;
        rt->sizeDelta = {16, 16};
        *a.image = WidgetKit::Picture(o, a.sprite, Color::White(), false);
    }

    // Two buttons of 52, one at each end of a group 116 wide, leave a gap of 12 between them. A
    // change to either width changes that gap.
    GameObject* buttons = ui.Node("InputButtonsGroup", canvas, {1, 0}, {-p, p}, {116, 52});
    buttons->transform().localScale = {s, s, 1};
    w.InputButtonsGroup = RectTransform::Of(*buttons);
    GameObject* item = ui.Node("item button", &buttons->transform(), {0, 0.5f}, {0, 0}, {52, 52});
    w.ItemButton = WidgetKit::Picture(item, eng::SpriteRef("ui_item_button"));
    // The held button carries an action's name, as the action button does below, so a touch is
    // tied to the game's action and not to a handler of this screen.
    WidgetKit::MakeHeldButton(item, GameActions::ITEM);
    GameObject* itemSprite = ui.Node("item button sprite", &item->transform(), {0.5f, 0.5f}, {0, 2}, {30, 30});
    w.ItemButtonSprite = WidgetKit::Picture(itemSprite, eng::SpriteRef("ui_item_icon_bomb"), Color::White(), false);
    // The item button starts with the word ITEM alone; its picture and its counter stay hidden
    // until they are switched on.
    itemSprite->SetActive(false);
    GameObject* itemText = ui.Stretched("item button text", &item->transform());
    w.ItemButtonText = WidgetKit::Label(itemText, "ITEM", 11, TextAnchor::MiddleCenter);
    GameObject* itemCounter = ui.Node("item button counter", &item->transform(), {1, 0}, {-4, 2}, {24, 16});
    w.ItemButtonCounter = WidgetKit::Label(itemCounter, "0", 12, TextAnchor::LowerRight);
    itemCounter->SetActive(false);
    GameObject* action = ui.Node("action button", &buttons->transform(), {1, 0.5f}, {0, 0}, {52, 52});
    w.ActionButton = WidgetKit::Picture(action, eng::SpriteRef("ui_action_button"));
    WidgetKit::MakeHeldButton(action, GameActions::ACTION);

    // Banners and end-of-run choices, hidden until the run ends (or the game pauses); the
    // layout stacks them between the top bar and the controls.
    w.GamePausedDisplay = widgets.Banner("GamePausedDisplay", canvas, "PAUSED", 56, {1, 1, 1, 1});
    // The null skips the headline's pointer: GAME OVER and LEVEL WON keep their fixed words. The
    // death banner starts with an empty headline and hands out both of its texts to be filled in.
    w.GameOverDisplay =
        widgets.Banner("GameOverDisplay", canvas, "GAME OVER", 64, {1, 0.42f, 0.36f, 1}, nullptr, &w.GameOverCauseText);
    w.DeathDisplay =
        widgets.Banner("DeathDisplay", canvas, "", 64, {1, 0.42f, 0.36f, 1}, &w.DeathCauseText, &w.DeathLivesText);
    w.LevelWonDisplay =
        widgets.Banner("LevelWonDisplay", canvas, "LEVEL WON", 64, UiStyle::GOLD, nullptr, &w.LevelWonLineText);

    // This group stays active for good; its buttons are switched one by one.
    Transform* c = &ui.Stretched("EndOfRunButtons", canvas)->transform();
    w.TryAgainButton = widgets.TextButton("TryAgainButton", "TryAgainButtonText", c, "TRY AGAIN", &w.TryAgainLine);
    w.ContinueButton = widgets.TextButton("ContinueButton", "ContinueButtonText", c, "CONTINUE", &w.ContinueLine,
                                          &w.ContinueButtonText);
    eng::ui::Text* extraLife = nullptr;
    w.RewardedVideoExtraLifeButton =
        widgets.TextButton("RewardedVideoExtraLifeButton", "RewardedVideoExtraLifeButtonText", c, "EXTRA LIFE",
                           &w.ExtraLifeLine, &extraLife);
    auto* extraLifeRect = RectTransform::Of(extraLife->gameObject());
    // Narrowed by 56 and shifted by half of that, the caption's area gives up 56 units on the left
    // and keeps its right edge, which moves the centred words 28 to the right.
    extraLifeRect->anchoredPosition = {28, 0};  // clear of the video icon
    extraLifeRect->sizeDelta = {-56, 0};
    GameObject* video = ui.Node("RewardedVideoExtraLifeButton icon", &w.RewardedVideoExtraLifeButton->transform(),
                                {0, 0.5f}, {18, 0}, {44, 44});
    WidgetKit::Picture(video, eng::SpriteRef("ui_video_icon"), Color::White(), false);
    w.ReplayButton = widgets.TextButton("ReplayButton", "ReplayButtonText", c, "REPLAY", &w.ReplayLine);
    w.NextLevelButton = widgets.TextButton("NextLevelButton", "NextLevelButtonText", c, "NEXT LEVEL", &w.NextLevelLine);
    // The hiding matters to the keys too. PlayKeys tells the end of a run by whether CONTINUE or
    // TRY AGAIN is shown, so one left active here would take the arrows from the game and turn
    // Back away from the pause button.
    for (eng::ui::Button* b :
         {w.TryAgainButton, w.ContinueButton, w.RewardedVideoExtraLifeButton, w.ReplayButton, w.NextLevelButton})
        b->gameObject().SetActive(false);

    GameObject* fps = ui.Node("FPSText", canvas, {0, 1}, {12, -100}, {320, 26});
    out.fpsText = w.FpsText = WidgetKit::Label(fps, "FPS", 20, TextAnchor::MiddleLeft, {1, 1, 0.6f, 1});
    fps->SetActive(false);
    // The monitor lives on an object of its own outside the canvas, so switching the text off does
    // not switch the monitor off with it.
    out.fpsMonitor = scene.CreateObject("FPSMonitor")->AddComponent<FPSMonitor>();
    out.fpsMonitor->Text = out.fpsText;
    // The pause button's icon pulses while the game is paused; the controller switches it.
    out.pauseButtonImage->gameObject().AddComponent<WigglingUIElement>()->SetEnabled(false);

    // A drag of the view never starts on the controls.
    w.CameraFollow->DraggingExclusionZones = {RectTransform::Of(*stick),
                                              w.InputButtonsGroup,
                                              RectTransform::Of(w.PauseButton->gameObject()),
                                              RectTransform::Of(w.OptionsButton->gameObject()),
                                              RectTransform::Of(w.ExitButton->gameObject()),
                                              RectTransform::Of(w.TryAgainButton->gameObject()),
                                              RectTransform::Of(w.ContinueButton->gameObject()),
                                              RectTransform::Of(w.RewardedVideoExtraLifeButton->gameObject()),
                                              RectTransform::Of(w.ReplayButton->gameObject()),
                                              RectTransform::Of(w.NextLevelButton->gameObject())};

    // PlayKeys gets copies of the button pointers, so this block follows their creation.
    // OptionsOkButton is still null here, which PlayKeys treats as the options panel not being
    // shown.
    auto* keys = out.keys = scene.CreateObject("PlayKeys")->AddComponent<PlayKeys>();
    keys->TryAgainButton = w.TryAgainButton;
    keys->ContinueButton = w.ContinueButton;
    keys->ExtraLifeButton = w.RewardedVideoExtraLifeButton;
    keys->ReplayButton = w.ReplayButton;
    keys->NextLevelButton = w.NextLevelButton;
    keys->PauseButton = w.PauseButton;
    keys->ExitButton = w.ExitButton;
    keys->Controller = out.controller;
    keys->Navigator = navigator;
    // The three callbacks hold the bare keys pointer, so the PlayKeys object must live as long as
    // the navigator can call them. The first decides whether the arrows move the focus or steer
    // the hero, the second handles Back, the third picks where the focus starts.
    navigator->navigatesScreen = [keys] { return keys->ButtonsTakeTheKeys(); };
    navigator->onBack = [keys] { keys->OnBack(); };
    navigator->preferredFocus = [keys] { return keys->PreferredFocus(); };
}

}  // namespace

// Returns pointers to objects that live in the scene; the Objects value does not own them, and
// they are of use only while the scene keeps them.
PlayScene::Objects PlayScene::BuildObjects(Scene& scene, GameContext& context) {
    // The library belongs to the context, not the scene, so it is loaded only while empty; a later
    // build with the same context finds it filled and skips the loading.
    if (context.Animations().Size() == 0) context.Animations().LoadFromAssets();
    RegisterEntityClasses();
    // Seeded before anything is built or wired, so whatever draws on the seed in the steps below
    // already finds it set for this level.
    context.Seed().SeedLevelStart();
    Objects out;
    BuildWorld(scene, out);
    BuildUi(scene, out);
    // Comes last because it is given the whole of out, and both build steps must have filled their
    // share by then.
    WirePlayController(out, context);
    return out;
}

// Drops the returned pointers; the objects themselves remain in the scene. Callers that need to
// reach them use BuildObjects instead.
void PlayScene::Build(Scene& scene, GameContext& context) { BuildObjects(scene, context); }

}  // namespace tg
