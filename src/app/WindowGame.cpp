#include "app/WindowGame.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>

#include "app/InputRecorder.h"
#include "app/LaunchOptions.h"
#include "app/LevelRunWatch.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "levels/GameOptions.h"
#include "levels/LevelsPack.h"
#include "levels/PacksHolder.h"
#include "levels/PlayState.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/WindowOptions.h"
#include "scenes/GameSceneRegistry.h"
#include "scenes/PlayScene.h"
#include "scenes/PlaySeed.h"
#include "scenes/SceneNames.h"
#include "world/GameController.h"
#include "world/TextLevelParser.h"

namespace tg {

namespace {

void PrintUsage(std::ostream& err) {
    err << "usage: tumblegrot [window flags] [game flags]\n"
           "       tumblegrot sim --level FILE [--input FILE] [--steps N] [--seed S] [--timer T] [--lives L]\n"
           "       tumblegrot gen --size TINY|SMALL|MEDIUM|LARGE|EXTRA_LARGE --seed N\n"
           "window flags:\n"
        << eng::sdl::WindowOptions::Usage() << "game flags:\n"
        << LaunchOptions::Usage();
}

bool ReadLevel(const std::string& path, std::vector<std::string>& lines, std::string& error) {
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    if (!std::filesystem::is_regular_file(path, ec) || !in) {
        error = "cannot read level file '" + path + "'";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    lines = eng::Files::SplitLines(ss.str());
    if (!TextLevelParser::ValidateLevelLines(lines, &error)) {
        error = path + " is not a level: " + error;
        return false;
    }
    return true;
}

// What the window records of the level run: the keys of every step that ran unpaused, and
// the watch behind --state-out.
struct RunRecording {
    InputRecorder recorder;
    LevelRunWatch watch;
    int64_t steps = 0;

    void OnLevelStart(const LaunchOptions& o) {
        recorder.Restart();
        watch.Reset();
        steps = 0;
        const std::string seed = std::to_string(PlaySeed::LastSeed());
        std::vector<std::string> header = {"tumblegrot input script, recorded in the window (seed " + seed + ")"};
        if (!o.levelPath.empty())
            header.push_back("replay: tumblegrot sim --level " + o.levelPath + " --input " + o.recordPath + " --seed " +
                             seed + " --timer " + std::to_string(o.timer) + " --lives " + std::to_string(o.lives));
        recorder.SetHeader(std::move(header));
    }
    void AfterStep() {
        if (!GameController::It() || LevelRunWatch::IsPaused()) return;
        watch.Observe();
        recorder.Record(InputRecorder::FromInput(GameOptions::InputSensitivity));
        ++steps;
    }
};

bool WriteOut(const std::string& path, const std::string& text, const char* what) {
    std::string error;
    if (eng::Files::System().WriteFileAtomic(path, text, &error)) return true;
    std::cerr << "tumblegrot: cannot write the " << what << " to '" << path << "': " << error << "\n";
    return false;
}

// While the game has no main menu, a plain launch plays on through the hand-made packs: the
// next level to unlock of the first pack that still has one (progress persists as usual).
bool StartPackProgression(eng::Engine& engine) {
    eng::GameObject* holderObject = engine.ActiveScene().CreateObject("packs holder");
    PacksHolder* holder = holderObject->AddComponent<PacksHolder>();
    LevelsPack* chosen = nullptr;
    for (const auto& pack : holder->Packs) {
        if (pack->IsAdventureMode || pack->LevelCount() == 0) continue;
        chosen = pack.get();
        if (pack->UnlockedLevels() < pack->LevelCount()) break;
    }
    return chosen != nullptr && chosen->SetupNewPlayToUnlockMode();
}

}  // namespace

// Declared in this order so that the engine goes first and the recording last: the hero's
// removal event points at the recording's watch.
struct WindowGame::Session {
    LaunchOptions launch;
    RunRecording recording;
    std::unique_ptr<eng::sdl::SdlPlatform> platform;
    std::unique_ptr<eng::Engine> engine;
};

WindowGame::WindowGame() : _s(std::make_unique<Session>()) {}

WindowGame::~WindowGame() { PlayScene::OnBuilt = nullptr; }

eng::Engine& WindowGame::Engine() { return *_s->engine; }

eng::sdl::SdlPlatform& WindowGame::Platform() { return *_s->platform; }

std::optional<int> WindowGame::Start(const std::vector<std::string>& args) {
    const eng::sdl::ParsedWindowOptions window = eng::sdl::WindowOptions::Parse(args);
    if (!window.options) {
        std::cerr << "tumblegrot: " << window.error << "\n";
        PrintUsage(std::cerr);
        return 2;
    }
    const LaunchOptions::Result launch = LaunchOptions::Parse(window.rest);
    if (!launch.options) {
        std::cerr << "tumblegrot: " << launch.error << "\n";
        PrintUsage(std::cerr);
        return 2;
    }
    _s->launch = *launch.options;
    const LaunchOptions& o = _s->launch;
    std::vector<std::string> lines;
    std::string error;
    if (!o.levelPath.empty() && !ReadLevel(o.levelPath, lines, error)) {
        std::cerr << "tumblegrot: " << error << "\n";
        return 2;
    }

    _s->platform = std::make_unique<eng::sdl::SdlPlatform>(*window.options);
    if (!_s->platform->Ok()) {
        std::cerr << "tumblegrot: " << _s->platform->Error() << "\n";
        return 1;
    }
    _s->engine = std::make_unique<eng::Engine>(_s->platform.get());
    eng::Engine& engine = *_s->engine;
    RegisterGameScenes(engine);

    eng::Prefs::OpenDefault();
    GameOptions::Load();

    std::string start = o.scene;
    if (!o.levelPath.empty()) start = SceneNames::PLAY;
    if (start.empty()) start = SceneNames::MAIN_MENU;
    if (start == SceneNames::MAIN_MENU && !engine.HasScene(start) && StartPackProgression(engine))
        start = SceneNames::PLAY;
    if (!engine.HasScene(start)) {
        std::cerr << "tumblegrot: the screen \"" << start << "\" is not part of this program yet"
                  << (o.levelPath.empty() ? "; play a level with --level FILE" : "") << "\n";
        return 2;
    }

    if (o.seed) {
        PlaySeed::UseFixed(*o.seed);
    } else {
        std::random_device entropy;
        PlaySeed::UseLaunchSeed(entropy());
    }
    eng::Random::Cosmetic().InitState(std::random_device{}());

    if (!o.levelPath.empty()) {
        PlayState state;
        state.Mode = PlayMode::USER_LEVEL;
        state.LevelSlot = 0;
        state.Lines = lines;
        state.Lives = o.lives;
        state.Timer = o.timer;
        state.IsFirstTry = true;
        PlayState::Current = state;
    }

    Session& s = *_s;
    PlayScene::OnBuilt = [&s] { s.recording.OnLevelStart(s.launch); };
    engine.SetAfterStepHook([&s] { s.recording.AfterStep(); });
    engine.LoadScene(start);
    return std::nullopt;
}

std::string WindowGame::StateText() const { return _s->recording.watch.Report(_s->recording.steps).ToText(); }

int WindowGame::Finish() {
    const LaunchOptions& o = _s->launch;
    bool ok = true;
    if (!o.recordPath.empty()) ok = WriteOut(o.recordPath, _s->recording.recorder.ToText(), "recorded input") && ok;
    if (!o.stateOutPath.empty()) ok = WriteOut(o.stateOutPath, StateText(), "level state") && ok;
    PlayScene::OnBuilt = nullptr;
    return ok ? 0 : 1;
}

// The browser owns the frame loop there: its own RunWindowGame is in WindowGameWeb.cpp.
#ifndef __EMSCRIPTEN__
int RunWindowGame(const std::vector<std::string>& args) {
    WindowGame game;
    if (const std::optional<int> failed = game.Start(args)) return *failed;
    game.Engine().Run();
    return game.Finish();
}
#endif

}  // namespace tg
