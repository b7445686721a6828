#include "app/WindowGame.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>

#include "app/InputRecorder.h"
#include "app/LaunchOptions.h"
#include "app/LevelRunWatch.h"
#include "app/MenuStandIn.h"
#include "app/UiSnapshot.h"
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
#include "scenes/SceneChange.h"
#include "scenes/SceneNames.h"
#include "services/LocalServices.h"
#include "world/GameController.h"
#include "world/TextLevelParser.h"

namespace tg {

namespace {

// The window's flags, read in the same pass as the game's.
eng::ArgParser WindowFlags(eng::sdl::WindowOptions& o) {
    eng::ArgParser parser;
    parser.Group("window flags:", eng::sdl::WindowOptions::Flags(o));
    return parser;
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

int RunWindowGame(const std::vector<std::string>& args) {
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
    const LaunchOptions& o = *launch.options;
    std::vector<std::string> lines;
    std::string error;
    if (!o.levelPath.empty() && !ReadLevel(o.levelPath, lines, error)) {
        std::cerr << "tumblegrot: " << error << "\n";
        return 2;
    }

    RunRecording recording;  // outlives the engine: the hero's removal event points at its watch
    eng::sdl::SdlPlatform platform(window);
    if (!platform.Ok()) {
        std::cerr << "tumblegrot: " << platform.Error() << "\n";
        return 1;
    }
    // Outlives the engine: the advertising controller holds the service's ads to the end.
    LocalServices services(ServiceSwitches{o.ads, o.analytics, o.signIn}, eng::Files::UserDir());
    eng::Engine engine(&platform);
    RegisterGameScenes(engine);
    services.PumpOnFrames(engine.ActiveScene());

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
    if (!engine.HasScene(SceneNames::MAIN_MENU)) MenuStandIn::StartOfLaunch(engine.ActiveScene(), o.adCountdown);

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
        SceneChange::SetOneLevelLaunch(true);
    }

    PlayScene::OnBuilt = [&recording, &o] { recording.OnLevelStart(o); };
    engine.SetAfterStepHook([&recording] { recording.AfterStep(); });
    // Without --ui-out nothing watches the frames; with it, a snapshot compared each frame.
    std::optional<UiOutFile> uiOut;
    auto observeUi = [&](const eng::Scene& scene, bool force) {
        int w = 0, h = 0;
        platform.WindowSize(w, h);
        return uiOut->Observe(UiSnapshot::Take(scene, w, h), force);
    };
    if (!o.uiOutPath.empty()) {
        uiOut.emplace(o.uiOutPath);
        platform.SetFrameShownHook([&observeUi](const eng::Scene& scene) { observeUi(scene, false); });
    }
    engine.LoadScene(start);
    engine.Run();

    bool ok = true;
    if (uiOut) ok = observeUi(engine.ActiveScene(), true) && ok;
    if (!o.recordPath.empty()) ok = WriteOut(o.recordPath, recording.recorder.ToText(), "recorded input") && ok;
    if (!o.stateOutPath.empty())
        ok = WriteOut(o.stateOutPath, recording.watch.Report(recording.steps).ToText(), "level state") && ok;
    PlayScene::OnBuilt = nullptr;
    platform.SetFrameShownHook(nullptr);
    return ok ? 0 : 1;
}

}  // namespace tg
