#include "play/GameController.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/TileMap.h"
#include "inhabitants/Exit.h"
#include "inhabitants/Hero.h"
#include "levels/GameOptions.h"
#include "play/GameContext.h"
#include "presentation/FPSMonitor.h"
#include "presentation/OffscreenTarget2DArrow.h"
#include "presentation/OrthoCameraScaler.h"
#include "presentation/OrthoCameraSmoothFollow.h"
#include "world/Entity.h"

namespace tg {

GameController* GameController::_it = nullptr;

GameController::GameController() : _context(&GameContext::Program()) { UseContext(*_context); }

GameController::~GameController() {
    if (_it == this) _it = nullptr;
}

GameController* GameController::It() { return _it; }

void GameController::UseContext(GameContext& context) {
    _context = &context;
    _run.SetContext(context);
    _options.SetOptions(context.Options());
    _cave.Effects().SfxVolume = &context.Options().SfxVolume;
    _cave.Animations = &context.Animations();
}

void GameController::Awake() {
    // A play screen has one controller: a leftover one goes.
    if (_it && _it != this) eng::GameObject::Destroy(_it);
    _it = this;
    eng::Scene& scene = gameObject().GetScene();
    _cave.SetScene(&scene);
    _cave.Listener = this;
    _cave.LogName = name();
    _run.LogName = name();
    _run.Audio = gameObject().GetComponent<eng::AudioSource>();
    // Helpers the screen did not hand over are found by type.
    PlayHudWidgets& w = _hud.Widgets;
    if (!w.CameraFollow) w.CameraFollow = scene.FindObjectOfType<OrthoCameraSmoothFollow>(true);
    if (!w.ExitArrow) w.ExitArrow = scene.FindObjectOfType<OffscreenTarget2DArrow>(true);
    if (!_options.CameraScaler) _options.CameraScaler = scene.FindObjectOfType<OrthoCameraScaler>(true);
    if (!_options.FpsMonitor) _options.FpsMonitor = scene.FindObjectOfType<FPSMonitor>(true);
    if (!_cave.GetTileMap()) _cave.SetTileMap(scene.FindObjectOfType<eng::TileMap>(true));
    _cave.CreateEntityGrid();

    _run.Begin();
    ShowTouchControls();
    _hud.Begin(_run);
    if (_options.FpsMonitor) _options.FpsMonitor->SetEnabled(false);
    _context->PlayStarted.Invoke(*this);
}

void GameController::Start() {
    _context->Ads().HideInterstitials();
    // The options panel's changes from now on, and every option once, in this order.
    _options.SubscribeToPanel();
    _options.ApplyAllOptions();
    _run.Start();
    _context->Analytics().SetCurrentScreen("s_play");
    RefreshHud();
}

void GameController::FixedUpdate() {
    if (IsPaused()) return;
    Hero* hero = _run.GetHero();
    // The one command of this step: scripted (already one per step), or read from the
    // player's input, where taps wait for the hero's next order. What the hero is handed is
    // what the recorder writes, so a recorded run replays exactly.
    if (_context->ScriptedCommands) {
        _lastCommand = _context->ScriptedCommands();
    } else {
        const bool plays = hero && !hero->IsRemoved() && hero->State() == HeroState::PLAYING;
        _lastCommand = _commands.Build(_context->Options().InputSensitivity, plays && hero->TakesOrderNextStep());
        if (!plays) _commands.ClearQueue();  // a death or the end of the run drops what waits
    }
    if (hero) hero->TakeCommand(_lastCommand);
    _cave.Registry().Step();
    _run.UpdateLevelTimer();
}

void GameController::ShowTouchControls() {
    const bool shown = GameOptions::ShowsOnScreenControls(_context->Options(), _context->TouchControls);
    _hud.UseTouchControls(shown, shown && _context->TouchControls);
}

void GameController::RefreshHud() {
    const Hero* hero = _run.GetHero();
    eng::Transform* exit = nullptr;
    if (hero && hero->State() == HeroState::PLAYING && hero->ExitsOpened())
        if (Exit* nearest = _run.FindNearestExit(hero->Cell())) exit = &nearest->transform();
    _hud.ShowHero(hero, exit);
}

void GameController::Update() {
    // Paused, or the hero waiting for the first order: the steps change nothing, and the
    // screen waits for input and for what animates on it. Otherwise the cave goes on.
    const Hero* hero = _run.GetHero();
    const bool still = IsPaused() || (!_cave.Registry().HasHeroActed() && hero && hero->State() == HeroState::PLAYING);
    if (!still || _run.HasDelayedSound()) eng::RequestFrame();
    _run.Update();
    // A finger on the screen (never the mouse) shows the player plays by touch, for the rest of
    // the launch.
    if (!_context->TouchControls && eng::Input::TouchSeen()) _context->TouchControls = true;
    ShowTouchControls();
    // After the frame's steps and their contacts: what the player sees of the hero now.
    RefreshHud();
    _options.KeepToTheScreen();
    // The camera moves after this, before the late updates: it frames the cave by the layout
    // as it stands now (the late update arranges it again after the frame's clicks).
    _hud.Arrange();
    FrameCave();
}

void GameController::FrameCave() {
    OrthoCameraSmoothFollow* follow = _hud.Widgets.CameraFollow;
    const OrthoCameraScaler* scaler = _options.CameraScaler;
    const eng::TileMap* map = _cave.GetTileMap();
    if (!follow || !scaler || !map) return;
    CameraFraming::Input in;
    in.screen = {static_cast<float>(eng::Screen::width), static_cast<float>(eng::Screen::height)};
    in.areas = _hud.Layout().CaveAreas(_hud.TouchControls());
    in.orthoSize = scaler->ZoomedSize();
    in.widestOrthoSize = scaler->WidestFramingSize();
    // Cells are drawn centred on their coordinates: the cave's edges lie half a cell out.
    const eng::Vec2i origin = map->Origin(), size = map->Size();
    in.cave = {static_cast<float>(origin.x) - 0.5f, static_cast<float>(origin.y) - 0.5f, static_cast<float>(size.x),
               static_cast<float>(size.y)};
    follow->FrameCave(in, _context->Options().KeepCaveInView);
}

void GameController::LateUpdate() {
    // After every Update of the frame, the clicks and keys included: a banner that a click
    // showed stands in its place in the frame drawn next.
    _hud.Arrange();
    // A dormant entity has no picture yet; out of sight, it stays a few bytes.
    if (const eng::Camera* camera = eng::Camera::Main()) _cave.BuildObjectsIn(camera->ViewRect());
}

void GameController::OnDestroy() {
    if (_it == this) _it = nullptr;
    _options.Unsubscribe();
    // The entities go with the screen; none of them may reach for this cave any more.
    _cave.Registry().DetachAll();
}

void GameController::OnEntityRegistered(Entity& entity) {
    if (auto* hero = dynamic_cast<Hero*>(&entity)) _hud.FollowHero(*hero);
    _run.OnEntityRegistered(entity);
}

void GameController::OnDormantRegistered(Entity& prototype, size_t count) {
    // A kind's class is looked at once for all its entities of the load.
    if (dynamic_cast<Hero*>(&prototype))
        CaveListener::OnDormantRegistered(prototype, count);
    else
        _run.OnEntitiesRegistered(prototype, count);
}

}  // namespace tg
