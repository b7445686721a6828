#include "app/WindowGame.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "app/LaunchOptions.h"
#include "app/LevelRunWatch.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "levels/LevelsPack.h"
#include "levels/PacksHolder.h"
#include "levels/PlayState.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/WindowOptions.h"
#include "play/GameContext.h"
#include "play/GameController.h"
#include "scenes/GameSceneRegistry.h"
#include "scenes/SceneNames.h"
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

bool ReadText(const std::string& path, const char* what, std::string& text, std::string& error) {
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    if (!std::filesystem::is_regular_file(path, ec) || !in) {
        error = std::string("cannot read ") + what + " file '" + path + "'";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

bool ReadLevel(const std::string& path, std::vector<std::string>& lines, std::string& error) {
    std::string text;
    if (!ReadText(path, "level", text, error)) return false;
    lines = eng::Files::SplitLines(text);
    if (!TextLevelParser::ValidateLevelLines(lines, &error)) {
        error = path + " is not a level: " + error;
        return false;
    }
    return true;
}

bool ReadInputScript(const std::string& path, InputScript& script, std::string& error) {
    std::string text;
    if (!ReadText(path, "input", text, error)) return false;
    InputScript::ParseResult parsed = InputScript::Parse(text);
    if (!parsed.script) {
        error = path + ": " + parsed.error;
        return false;
    }
    script = std::move(*parsed.script);
    return true;
}

// What the window records of the level run: the command of every step that ran unpaused,
// and the watch behind --state-out.
struct RunRecording {
    explicit RunRecording(GameContext& context) : watch(context) {}

    InputRecorder recorder;
    LevelRunWatch watch;
    int64_t steps = 0;

    void OnLevelStart(const LaunchOptions& o, const PlaySeed& seeds) {
        recorder.Restart();
        watch.Reset();
        steps = 0;
        const std::string seed = std::to_string(seeds.LastSeed());
        std::vector<std::string> header = {"tumblegrot input script, recorded in the window (seed " + seed + ")"};
        if (!o.levelPath.empty())
            header.push_back("replay: tumblegrot sim --level " + o.levelPath + " --input " + o.recordPath + " --seed " +
                             seed + " --timer " + std::to_string(o.timer) + " --lives " + std::to_string(o.lives));
        recorder.SetHeader(std::move(header));
    }
    void AfterStep() {
        const GameController* gc = GameController::It();
        if (!gc || gc->IsPaused()) return;
        watch.Observe();
        recorder.Record(gc->LastStepCommand());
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

int RunWindowGame(const std::vector<std::string>& args) {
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
    const LaunchOptions& o = *launch.options;
    std::vector<std::string> lines;
    std::string error;
    if (!o.levelPath.empty() && !ReadLevel(o.levelPath, lines, error)) {
        std::cerr << "tumblegrot: " << error << "\n";
        return 2;
    }

    InputScript script;
    if (!o.inputPath.empty() && !ReadInputScript(o.inputPath, script, error)) {
        std::cerr << "tumblegrot: " << error << "\n";
        return 2;
    }

    GameContext& context = GameContext::Program();
    RunRecording recording(context);
    eng::sdl::WindowOptions windowOptions = *window.options;
    windowOptions.appName = "Tumblegrot";
    eng::sdl::SdlPlatform platform(windowOptions);
    if (!platform.Ok()) {
        std::cerr << "tumblegrot: " << platform.Error() << "\n";
        return 1;
    }
    eng::Engine engine(&platform);
    RegisterGameScenes(engine, context);

    eng::Prefs::OpenDefault();
    GameOptions::Load(context.Options());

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
        context.Seed().UseFixed(*o.seed);
    } else {
        std::random_device entropy;
        context.Seed().UseLaunchSeed(entropy());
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
        context.Play() = state;
    }

    // The script's commands replace the player's input, one per unpaused step, across retries.
    InputScript::Cursor cursor(script);
    if (!o.inputPath.empty()) context.ScriptedCommands = [&cursor] { return cursor.Next(); };
    const Subscription levelStarts =
        context.PlayStarted.Subscribe([&](GameController&) { recording.OnLevelStart(o, context.Seed()); });
    engine.SetAfterStepHook([&recording] { recording.AfterStep(); });
    engine.LoadScene(start);
    engine.Run();
    context.ScriptedCommands = nullptr;

    bool ok = true;
    if (!o.recordPath.empty()) ok = WriteOut(o.recordPath, recording.recorder.ToText(), "recorded input") && ok;
    if (!o.stateOutPath.empty())
        ok = WriteOut(o.stateOutPath, recording.watch.Report(recording.steps).ToText(), "level state") && ok;
    return ok ? 0 : 1;
}

}  // namespace tg
