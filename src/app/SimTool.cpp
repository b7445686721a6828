#include "app/SimTool.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include "app/ArgValues.h"
#include "app/InputScript.h"
#include "app/SimRun.h"
#include "app/ToolAssets.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "world/TextLevelParser.h"
#include "world/TilesAndEntities.h"

namespace tg {

namespace {

constexpr const char* kUsage =
    "usage: tumblegrot sim --level FILE [--input FILE] [--steps N] [--seed S] [--timer T] [--lives L]\n"
    "                      [--assets DIR]\n";

struct SimOptions {
    std::string levelPath;
    std::string inputPath;
    std::string assetsDir;
    std::optional<int64_t> steps;
    uint32_t seed = 1;
    int timer = 120;
    int lives = 3;
};

bool ParseOptions(const std::vector<std::string>& args, SimOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        std::string value;
        int64_t n = 0;
        if (flag == "--level" || flag == "--input" || flag == "--assets") {
            if (!ArgValues::TakeValue(args, i, value, error)) return false;
            (flag == "--level" ? o.levelPath : flag == "--input" ? o.inputPath : o.assetsDir) = value;
        } else if (flag == "--steps") {
            if (!ArgValues::TakeValue(args, i, value, error) ||
                !ArgValues::ParseInt(flag, value, 0, 1'000'000'000'000, n, error))
                return false;
            o.steps = n;
        } else if (flag == "--seed") {
            if (!ArgValues::TakeValue(args, i, value, error) ||
                !ArgValues::ParseInt(flag, value, 0, UINT32_MAX, n, error))
                return false;
            o.seed = static_cast<uint32_t>(n);
        } else if (flag == "--timer" || flag == "--lives") {
            if (!ArgValues::TakeValue(args, i, value, error) ||
                !ArgValues::ParseInt(flag, value, 0, 1'000'000, n, error))
                return false;
            (flag == "--timer" ? o.timer : o.lives) = static_cast<int>(n);
        } else {
            error = "unknown argument '" + flag + "'";
            return false;
        }
    }
    if (o.levelPath.empty()) {
        error = "--level FILE is required";
        return false;
    }
    return true;
}

std::optional<std::string> ReadTextFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return eng::DiskFileSystem().ReadFile(path);
}

// Writes the warnings and errors logged during the run to err (info lines stay quiet, so a
// script can read the JSON from stdout and the problems from stderr).
class QuietLog {
public:
    QuietLog() { eng::Log::SetEcho(false); }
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

int RunSimTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SimOptions o;
    std::string error;
    if (!ParseOptions(args, o, error)) {
        err << "tumblegrot sim: " << error << "\n" << kUsage;
        return 2;
    }

    const std::optional<std::string> levelText = ReadTextFile(o.levelPath);
    if (!levelText) {
        err << "tumblegrot sim: cannot read level file '" << o.levelPath << "'\n";
        return 2;
    }
    SimSetup setup;
    setup.lines = eng::Files::SplitLines(*levelText);
    if (!TextLevelParser::ValidateLevelLines(setup.lines, &error)) {
        err << "tumblegrot sim: " << o.levelPath << " is not a level: " << error << "\n";
        return 2;
    }

    InputScript script;
    if (!o.inputPath.empty()) {
        const std::optional<std::string> inputText = ReadTextFile(o.inputPath);
        if (!inputText) {
            err << "tumblegrot sim: cannot read input file '" << o.inputPath << "'\n";
            return 2;
        }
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

    QuietLog log;
    const TilesAndEntities* catalogue = TilesAndEntities::Shared();
    if (!catalogue) {
        log.Flush(err);
        err << "tumblegrot sim: cannot read the catalogue from the assets\n";
        return 2;
    }
    // Every token must be known before the level is played: ParseLevel says what is wrong.
    if (!TextLevelParser(catalogue, false).ParseLevel(setup.lines, {}, {}, {})) {
        log.Flush(err);
        err << "tumblegrot sim: " << o.levelPath << " is not a level\n";
        return 2;
    }
    setup.seed = o.seed;
    setup.timer = o.timer;
    setup.lives = o.lives;
    SimRun run;
    run.Load(setup);
    const int64_t steps = o.steps.value_or(script.TotalSteps());
    InputScript::Cursor cursor(script);
    for (int64_t i = 0; i < steps; ++i) run.Step(cursor.Next());
    log.Flush(err);
    out << run.Report().ToText();
    return 0;
}

}  // namespace tg
