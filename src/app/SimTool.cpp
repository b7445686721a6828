/*
 * Plays one level headlessly from command-line flags and prints how it stands at the end as JSON.
 * A single flag table, bound to a SimOptions, serves parsing, help, synopsis and complaints alike.
 * RunSim reads and checks the level, then the input script, then the assets, and loads and steps
 * the run only when all are good, so a refused command prints nothing on out. Both public entry
 * points go through it and differ only in whether the finished run is destroyed or left standing.
 */
#include "app/SimTool.h"

#include <memory>
#include <optional>
#include <ostream>

#include "app/InputScript.h"
#include "app/SimRun.h"
#include "app/ToolAssets.h"
#include "app/ToolInput.h"
#include "engine/ArgParser.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "world/TextLevelParser.h"
#include "world/TilesAndEntities.h"

namespace tg {

namespace {

constexpr const char* kProgram = "tumblegrot sim";

struct SimOptions {
    std::string levelPath;
    std::string inputPath;
    std::string assetsDir;
    // Empty unless --steps is given, which keeps an explicit 0 (load and report, no step) apart
    // from no flag (the whole script).
    std::optional<int64_t> steps;
    // The help texts of the flags repeat this default and the two below in words, so change them
    // together.
    uint32_t seed = 1;
    int timer = 120;
    int lives = 3;
};

// The flags point into o and parsing writes through them, so o must outlive the parser built from
// them.
std::vector<eng::Flag> SimFlags(SimOptions& o) {
    using eng::Flag;
    return {
        Flag::Text("--level", "FILE", &o.levelPath, "the level file to play").Required(),
        Flag::Text("--input", "FILE", &o.inputPath, "input script, a line '<steps> <keys>' each (default: no keys)"),
        Flag::Int("--steps", "N", 0, InputScript::MAX_STEPS, &o.steps,
                  "steps to run (default: every step of the script)"),
        Flag::Int("--seed", "S", 0, UINT32_MAX, &o.seed, "seed of the cave's random numbers (default 1)"),
        Flag::Int("--timer", "T", 0, 1'000'000, &o.timer, "seconds on the level's timer (default 120)"),
        Flag::Int("--lives", "L", 0, 1'000'000, &o.lives, "lives (default 3)"),
        Flag::Text("--assets", "DIR", &o.assetsDir, "folder of the game data (default: assets next to the program)"),
    };
}

eng::ArgParser SimParser(SimOptions& o) {
    eng::ArgParser parser;
    parser.Group("", SimFlags(o));
    return parser;
}

std::string Help() {
    SimOptions unused;
    const eng::ArgParser parser = SimParser(unused);
    return "usage: " + parser.Synopsis(kProgram) +
           "\nPlays a level without a window and prints one JSON object of how it stands.\n\n" + parser.FlagHelp();
}

// Writes the warnings and errors logged during the run to err (info lines stay quiet, so a
// script can read the JSON from stdout and the problems from stderr).
class QuietLog {
public:
    QuietLog() { eng::Log::SetEcho(false); }
    // Turns the echo on rather than back to what it was, so one of these inside another would end
    // the quiet early.
    ~QuietLog() { eng::Log::SetEcho(true); }
    void Flush(std::ostream& err) {
        for (const eng::LogLine& l : _capture.Lines())
            if (l.level != eng::LogLevel::Info) err << eng::Log::LevelName(l.level) << ": " << l.text << "\n";
        _capture.Clear();
    }

private:
    eng::LogCapture _capture;
};

}  // namespace

std::string SimToolSynopsis() {
    SimOptions unused;
    return SimParser(unused).Synopsis(kProgram);
}

namespace {

int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool endsProgram) {
    SimOptions o;
    const eng::ParsedArgs parsed = SimParser(o).Parse(args);
    if (parsed.help) {
        out << Help();
        return 0;
    }
    if (!parsed.ok) {
        err << SimParser(o).Complaint(kProgram, parsed.error);
        return 2;
    }
    std::string error;
    const auto waitNote = [&err](const std::string& text) { err << kProgram << ": " << text << std::endl; };

    std::optional<std::string> levelText = ReadToolInput(o.levelPath, "level", error, MAX_TOOL_INPUT_BYTES, waitNote);
    if (!levelText) {
        err << "tumblegrot sim: " << error << "\n";
        return 2;
    }
    SimSetup setup;
    setup.lines = eng::Files::SplitLines(*levelText);
    levelText.reset();  // a big cave's text is megabytes: its lines are all the run needs
    if (!TextLevelParser::ValidateLevelLines(setup.lines, &error)) {
        err << "tumblegrot sim: " << o.levelPath << " is not a level: " << error << "\n";
        return 2;
    }

    InputScript script;
    if (!o.inputPath.empty()) {
        const std::optional<std::string> inputText =
            ReadToolInput(o.inputPath, "input", error, MAX_TOOL_INPUT_BYTES, waitNote);
        if (!inputText) {
            err << "tumblegrot sim: " << error << "\n";
            return 2;
        }
        // Hides the outer parsed, the flags' result, until the end of this block.
        InputScript::ParseResult parsed = InputScript::Parse(*inputText);
        if (!parsed.script) {
            err << "tumblegrot sim: " << o.inputPath << ": " << parsed.error << "\n";
            return 2;
        }
        script = std::move(*parsed.script);
    }

    if (!SetUpToolAssets(o.assetsDir, error)) {
        err << "tumblegrot sim: " << error << "\n";
        return 2;
    }

    // Made before the catalogue is read, so warnings from that reading are captured and can be
    // flushed if it fails. It is also declared before the run, so the run is destroyed while the
    // echo is still off.
    QuietLog log;
    const TilesAndEntities* catalogue = TilesAndEntities::Shared();
    if (!catalogue) {
        log.Flush(err);
        err << "tumblegrot sim: cannot read the catalogue from the assets\n";
        return 2;
    }
    // The lines were checked above (ValidateLevelLines is all that can refuse them); the level
    // is read once, by the load.
    setup.seed = o.seed;
    setup.timer = o.timer;
    setup.lives = o.lives;
    // On the heap so that it can be released at the end instead of being destroyed with the scope.
    auto run = std::make_unique<SimRun>();
    run->Load(setup);
    // Swapping with an empty vector gives the memory back at once; clear() would keep the
    // capacity.
    std::vector<std::string>().swap(setup.lines);  // the run keeps the level's lines it needs
    // An explicit count wins over the script: a script of 500 steps with --steps 200 stops after
    // 200.
    const int64_t steps = o.steps.value_or(script.TotalSteps());
    InputScript::Cursor cursor(script);
    for (int64_t i = 0; i < steps; ++i) run->Step(cursor.Next());
    log.Flush(err);
    run->Report().WriteTo(out);
    if (endsProgram) {
        // One slot for the whole process, so a second call would lose sight of the first run.
        static SimRun* left = nullptr;  // still reachable: the end of the program frees it
        left = run.release();
        (void)left;
    }
    // A lost or unfinished run is still status 0: the outcome is told in the JSON alone.
    return 0;
}

}  // namespace

int RunSimTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunSim(args, out, err, false);
}

int RunSimToolAtProgramEnd(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunSim(args, out, err, true);
}

}  // namespace tg
