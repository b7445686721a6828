#include "app/WindowGame.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>

#include "ads/AdViewData.h"
#include "ads/GoogleAdController.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "app/LaunchOptions.h"
#include "app/LaunchSeed.h"
#include "app/LevelRunWatch.h"
#include "app/ReplayHeader.h"
#include "app/ToolInput.h"
#include "app/UiSnapshot.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Printable.h"
#include "engine/Random.h"
#include "engine/SaveTroubles.h"
#include "levels/GameAchievements.h"
#include "levels/GameOptions.h"
#include "levels/GameScenes.h"
#include "levels/PlayState.h"
#include "levels/UserLevels.h"
#include "menus/MainMenuController.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/WindowOptions.h"
#include "play/GameContext.h"
#include "play/GameController.h"
#include "scenes/GameSceneRegistry.h"
#include "scenes/SaveNotice.h"
#include "scenes/SceneChange.h"
#include "services/LocalGameServices.h"
#include "services/LocalServices.h"
#include "world/TextLevelParser.h"

namespace tg {

namespace {

// The window's flags, read in the same pass as the game's.
eng::ArgParser WindowFlags(eng::sdl::WindowOptions& o) {
    eng::ArgParser parser;
    parser.Group("window flags:", eng::sdl::WindowOptions::Flags(o));
    return parser;
}

bool ReadText(const std::string& path, const char* what, std::string& text, std::string& error) {
    std::optional<std::string> read = ReadToolInput(path, what, error, MAX_TOOL_INPUT_BYTES, [](const std::string& t) {
        std::cerr << "tumblegrot: " << t << std::endl;
    });
    if (read) text = std::move(*read);
    return read.has_value();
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

// A launch whose results a script reads (a test, a recording): it must not run on with saves
// that fail or end by failing to write what it was asked for.
bool IsScriptedRun(const LaunchOptions& o, const eng::sdl::WindowOptions& w) {
    return !o.recordPath.empty() || !o.stateOutPath.empty() || !o.inputPath.empty() || !o.uiOutPath.empty() ||
           !w.screenshotPath.empty() || w.frames > 0;
}

// The files written at the end (or while the game runs), checked before anything is played.
bool CheckOutputs(const LaunchOptions& o, const eng::sdl::WindowOptions& w, std::string& error) {
    const std::pair<const std::string&, const char*> outputs[] = {{o.recordPath, "--record"},
                                                                  {o.stateOutPath, "--state-out"},
                                                                  {o.uiOutPath, "--ui-out"},
                                                                  {w.screenshotPath, "--screenshot"}};
    for (const auto& [path, flag] : outputs) {
        std::string why;
        if (path.empty() || eng::Files::CanWriteFile(path, &why)) continue;
        error = std::string("cannot write ") + flag + " " + path + ": " + why;
        return false;
    }
    return true;
}

// A run killed while it wrote one of its files left that file's temp beside it.
void ClearStaleOutputTemps(const LaunchOptions& o) {
    for (const std::string* path : {&o.recordPath, &o.stateOutPath, &o.uiOutPath})
        if (!path->empty() && eng::Files::ClearStaleTemp(*path))
            eng::Log::Info("removed " + eng::Files::TempPathOf(*path) + ", left by an unfinished write");
}

// Whether the player's folder takes saves. When it does not, the player hears so at once and
// plays on; a scripted run stops (status 2).
bool CheckDataDir(const std::string& dir, bool scripted) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string why;
    eng::FileTrouble trouble = eng::FileTrouble::NONE;
    if (eng::Files::CanCreateIn(dir, &why, &trouble)) return true;
    // The player reads it on the screen too, once the first one shows.
    eng::SaveTroubles::Report(trouble == eng::FileTrouble::DISK_FULL ? eng::SaveTroubles::Cause::DISK_FULL
                                                                     : eng::SaveTroubles::Cause::READ_ONLY);
    std::cerr << "tumblegrot: the data folder '" << dir << "' cannot be used: " << why
              << (scripted ? "\n(a run with --record, --state-out, --input, --ui-out, --screenshot or --frames needs "
                             "its saves to work)\n"
                           : "\noptions, progress and user levels will not be saved\n");
    return !scripted;
}

// What the window records of the level run: the command of every step that ran unpaused,
// and the watch behind --state-out.
struct RunRecording {
    explicit RunRecording(GameContext& context) : watch(context) {}

    InputRecorder recorder;
    LevelRunWatch watch;
    int64_t steps = 0;

    void OnLevelStart(const LaunchOptions& o, const PlaySeed& seeds, const std::vector<std::string>& level) {
        recorder.Restart();
        watch.Reset();
        steps = 0;
        const std::string seed = std::to_string(seeds.LastSeed());
        std::vector<std::string> header = {"tumblegrot input script, recorded in the window (seed " + seed + ")"};
        if (!o.levelPath.empty())
            header.push_back("replay: tumblegrot sim --level " + o.levelPath + " --input " + o.recordPath + " --seed " +
                             seed + " --timer " + std::to_string(o.timer) + " --lives " + std::to_string(o.lives));
        // What tumblegrot verify checks a replay kept beside a level by.
        for (std::string& line : ReplayHeader::Lines(level, seeds.LastSeed())) header.push_back(std::move(line));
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

}  // namespace

// Declared in this order so that the engine goes first and the recording last: the hero's
// removal event points at the recording's watch, and the advertising controller holds the
// local services' ads to the end.
struct WindowGame::Session {
    LaunchOptions launch;
    GameContext& context = GameContext::Program();
    RunRecording recording{context};
    eng::Subscription levelStarts;
    InputScript script;
    InputScript::Cursor cursor{script};
    std::unique_ptr<eng::sdl::SdlPlatform> platform;
    std::unique_ptr<LocalServices> services;
    std::unique_ptr<eng::Engine> engine;
    // Without --ui-out nothing watches the frames; with it, a snapshot compared each frame.
    std::optional<UiOutFile> uiOut;
    // --state-out as last written while the game runs, so a test can wait on the hero.
    std::string stateWritten;
    bool stateWarned = false;

    bool ObserveUi(const eng::Scene& scene, bool force) {
        int w = 0, h = 0;
        platform->WindowSize(w, h);
        return uiOut->Observe(UiSnapshot::Take(scene, w, h), force);
    }
    void ObserveState() {
        std::string text = recording.watch.Report(recording.steps).ToText();
        if (text == stateWritten) return;
        std::string error;
        if (eng::Files::System().WriteFileAtomic(launch.stateOutPath, text, &error)) {
            stateWritten = std::move(text);
        } else if (!stateWarned) {
            // Said once: the game goes on, and the write at exit tells whether it failed.
            eng::Log::Warning("cannot write the level state to '" + launch.stateOutPath + "': " + error);
            stateWarned = true;
        }
    }
    void OnFrameShown(const eng::Scene& scene) {
        if (uiOut) ObserveUi(scene, false);
        if (!launch.stateOutPath.empty()) ObserveState();
    }
};

WindowGame::WindowGame() : _s(std::make_unique<Session>()) {}

WindowGame::~WindowGame() {
    _s->context.ScriptedCommands = nullptr;
    // The program's context outlives the local services.
    _s->context.SetGameServices(nullptr);
    _s->context.ActivateGameServices(nullptr);
    if (_s->platform) _s->platform->SetFrameShownHook(nullptr);
}

eng::Engine& WindowGame::Engine() { return *_s->engine; }

eng::sdl::SdlPlatform& WindowGame::Platform() { return *_s->platform; }

std::optional<int> WindowGame::Start(const std::vector<std::string>& args) {
    eng::sdl::WindowOptions window;
    const LaunchOptions::Result launch = LaunchOptions::Parse(args, WindowFlags(window));
    if (launch.help) {
        eng::sdl::WindowOptions unused;
        std::cout << LaunchOptions::Usage(WindowFlags(unused));
        return 0;
    }
    if (!launch.options) {
        std::cerr << "tumblegrot: " << launch.error
                  << "\nusage: tumblegrot [window flags] [game flags]\n(tumblegrot --help lists the flags)\n";
        return 2;
    }
    window.Settle();
    window.appName = "Tumblegrot";
    Session& s = *_s;
    s.launch = *launch.options;
    const LaunchOptions& o = s.launch;
    std::vector<std::string> lines;
    std::string error;
    if (!o.levelPath.empty() && !ReadLevel(o.levelPath, lines, error)) {
        std::cerr << "tumblegrot: " << error << "\n";
        return 2;
    }
    if (!o.inputPath.empty() && !ReadInputScript(o.inputPath, s.script, error)) {
        std::cerr << "tumblegrot: " << error << "\n";
        return 2;
    }
    if (!CheckOutputs(o, window, error)) {
        std::cerr << "tumblegrot: " << error << "\n";
        return 2;
    }
    ClearStaleOutputTemps(o);
    const bool scripted = IsScriptedRun(o, window);
    if (!window.dataDir.empty() && !CheckDataDir(window.dataDir, scripted)) return 2;

    s.platform = std::make_unique<eng::sdl::SdlPlatform>(window);
    if (!s.platform->Ok()) {
        std::cerr << "tumblegrot: " << s.platform->Error() << "\n";
        return s.platform->NoDisplay() ? 2 : 1;
    }
    if (window.dataDir.empty() && !CheckDataDir(eng::Files::UserDir(), scripted)) return 2;
    s.services = std::make_unique<LocalServices>(ServiceSwitches{o.ads, o.analytics, o.signIn}, eng::Files::UserDir());
    s.engine = std::make_unique<eng::Engine>(s.platform.get());
    eng::Engine& engine = *s.engine;
    GameContext& context = s.context;
    context.SetGameServices(s.services->GameServices());
    RegisterGameScenes(engine, context);
    s.services->PumpOnFrames(engine.ActiveScene());
    SaveNotice::Install(engine.ActiveScene());

    eng::Prefs::OpenDefault();
    UserLevels::ClearStaleTempFiles();
    GameOptions::Load(context.Options());
    GameOptions::ApplySoundVolumes(context.Options());

    std::string start = o.scene;
    if (!o.levelPath.empty()) start = GameScenes::PLAY;
    if (start.empty()) start = GameScenes::MAIN_MENU;
    if (!engine.HasScene(start)) {
        std::cerr << "tumblegrot: there is no screen \"" << eng::Printable(start) << "\"\n";
        return 2;
    }
    // The first main menu sets the interstitial countdown; a test's countdown replaces its own.
    MainMenuController::LaunchInterstitialDelay = o.adCountdown;
    if (start != GameScenes::MAIN_MENU) {
        // Opening elsewhere (a level, the editor), the launch readies what the first menu would
        // have: the total read before any win adds to it, an interstitial asked for, the countdown.
        GameAchievements::Load();
        if (GoogleAdController* ads = GoogleAdController::Ensure(engine.ActiveScene())) ads->LoadInterstitial();
        AdViewData::Init(o.adCountdown.value_or(MainMenuController::INTERSTITIAL_INITIAL_DELAY));
    }

    std::random_device entropy;
    SeedLaunch(o.seed, context.Seed(), [&entropy] { return entropy(); });
    eng::Random::Cosmetic().InitState(entropy());

    if (!o.levelPath.empty()) {
        PlayState state;
        state.Mode = PlayMode::USER_LEVEL;
        state.LevelSlot = 0;
        state.Lines = lines;
        state.Lives = o.lives;
        state.Timer = o.timer;
        state.IsFirstTry = true;
        state.Title = std::filesystem::path(o.levelPath).filename().string();
        context.Play() = state;
        SceneChange::SetOneLevelLaunch(true);
    }

    context.TouchControls = o.touch || s.platform->HasTouchScreen();
    // The script's commands replace the player's input, one per unpaused step, across retries.
    if (!o.inputPath.empty()) context.ScriptedCommands = [&s] { return s.cursor.Next(); };
    s.levelStarts = context.PlayStarted.Subscribe(
        [&s](GameController&) { s.recording.OnLevelStart(s.launch, s.context.Seed(), s.context.Play().Lines); });
    engine.SetAfterStepHook([&s] { s.recording.AfterStep(); });
    if (!o.uiOutPath.empty()) s.uiOut.emplace(o.uiOutPath);
    if (s.uiOut || !o.stateOutPath.empty())
        s.platform->SetFrameShownHook([&s](const eng::Scene& scene) { s.OnFrameShown(scene); });
    engine.LoadScene(start);
    return std::nullopt;
}

std::string WindowGame::StateText() const { return _s->recording.watch.Report(_s->recording.steps).ToText(); }

int WindowGame::Finish() {
    const LaunchOptions& o = _s->launch;
    // What failed saves kept in memory gets one more try before the program ends.
    const bool prefsSaved = eng::Prefs::SaveIfUnsaved();
    const bool levelsSaved = UserLevels::RetryUnsaved();
    if (!prefsSaved || !levelsSaved) eng::Log::Warning("the game ends with progress that could not be saved");
    bool ok = true;
    if (_s->uiOut) ok = _s->ObserveUi(_s->engine->ActiveScene(), true) && ok;
    if (!o.recordPath.empty()) ok = WriteOut(o.recordPath, _s->recording.recorder.ToText(), "recorded input") && ok;
    if (!o.stateOutPath.empty()) ok = WriteOut(o.stateOutPath, StateText(), "level state") && ok;
    if (_s->platform->ScreenshotFailed()) {
        std::cerr << "tumblegrot: the screenshot was not saved\n";
        ok = false;
    }
    _s->context.ScriptedCommands = nullptr;
    _s->platform->SetFrameShownHook(nullptr);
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
