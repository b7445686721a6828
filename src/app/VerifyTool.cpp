/*
 * Replays the script kept beside each level of the hand-made packs through the simulation and
 * reports whether it still wins. RunVerifyTool parses the flags, sets up the assets, loads the
 * packs and settles which ones to run; VerifyLevel then judges one level at a time and returns a
 * verdict with its text. The assets must be set up before the packs load, because levels and
 * replays are read through them. Pack loading errors and failed levels share one counter, which
 * decides the exit status.
 */
#include "app/VerifyTool.h"

#include <algorithm>
#include <memory>

#include "app/InputScript.h"
#include "app/ReplayHeader.h"
#include "app/SimRun.h"
#include "app/ToolAssets.h"
#include "engine/ArgParser.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Printable.h"
#include "levels/LevelsPack.h"
#include "levels/LevelsPackLoader.h"
#include "world/TextLevelParser.h"
#include "world/TilesAndEntities.h"

namespace tg {

namespace {

constexpr const char* kProgram = "tumblegrot verify";

struct VerifyOptions {
    std::vector<std::string> packs;
    std::string assetsDir;
};

// The parser is handed the addresses of o's fields and Parse fills them, so o must outlive it.
// Help, synopsis and parsing all build it here, which keeps their flags the same.
eng::ArgParser VerifyParser(VerifyOptions& o) {
    eng::ArgParser parser;
    parser.Group("", {eng::Flag::Text("--assets", "DIR", &o.assetsDir,
                                      "folder of the game data (default: assets next to the program)")});
    parser.Rest("PACK", &o.packs, "a hand-made pack's folder, as packs.json names it (default: every one)");
    return parser;
}

std::string Help() {
    VerifyOptions unused;
    const eng::ArgParser parser = VerifyParser(unused);
    return "usage: " + parser.Synopsis(kProgram) +
           "\nReplays the winning script beside each level of the hand-made packs (<level>.win) without a window:\n"
           "one line a level, then how many passed and failed. Exit status 1 when one failed.\n\n" +
           parser.FlagHelp();
}

// The text goes on the report line for a pass as well as for a failure.
struct Verdict {
    bool passed = false;
    std::string what;
};

// One level of a pack against the replay kept beside it.
Verdict VerifyLevel(const LevelsPack& pack, int32_t level) {
    const std::string& file = pack.LevelFiles[static_cast<size_t>(level)];
    // "cave.txt" gives "cave.win"; a name with another ending, or nothing but ".txt", is kept
    // whole and gets ".win" added.
    const std::string stem = file.size() > 4 && file.ends_with(".txt") ? file.substr(0, file.size() - 4) : file;
    const std::string winName = stem + ".win";

    const auto lines = pack.ReadLevelLines(level);
    if (!lines) return {false, "the level file cannot be read"};
    std::string error;
    if (!TextLevelParser::ValidateLevelLines(*lines, &error)) return {false, "the level is not a level: " + error};
    const auto text = eng::Files::ReadAsset(std::string(LevelsPack::PacksRootDir) + "/" + pack.Dir + "/" + winName);
    if (!text) return {false, "no replay " + winName + " beside the level"};
    ReplayHeader header;
    if (!ReplayHeader::Read(*text, header, error)) return {false, winName + ": " + error};
    InputScript::ParseResult script = InputScript::Parse(*text);
    if (!script.script) return {false, winName + ": " + script.error};
    // All three are optional in the header and dereferenced below, so a replay lacking one must
    // stop here.
    if (!header.format || !header.seed || !header.levelChecksum)
        return {false, winName + " does not say its replay format, seed and level checksum"};
    if (*header.format != ReplayHeader::FORMAT)
        return {false, winName + " is in replay format " + std::to_string(*header.format) +
                           ", which this program does not read (it reads " + std::to_string(ReplayHeader::FORMAT) +
                           ")"};
    // Compared before the run, so an edited level is reported as changed and not as a replay that
    // stopped winning.
    if (const uint64_t now = ReplayHeader::LevelChecksum(*lines); now != *header.levelChecksum)
        return {false, "the level changed since its replay was recorded (level " + ReplayHeader::ChecksumText(now) +
                           ", replay " + ReplayHeader::ChecksumText(*header.levelChecksum) + "): record it again"};

    SimSetup setup;
    setup.lines = *lines;
    setup.seed = *header.seed;
    // Timer and lives come from the pack, not the replay, so changing them in the pack can turn a
    // winning replay into a failure.
    setup.timer = pack.TimerPerLevel;
    setup.lives = pack.LivesPerLevel;
    SimRun run;
    run.Load(setup);
    InputScript::Cursor cursor(*script.script);
    // Runs the script's full length without stopping at a win; the outcome is judged once, after
    // the last command.
    for (int64_t i = 0; i < script.script->TotalSteps(); ++i) run.Step(cursor.Next());
    const SimReport report = run.Report();
    const std::string steps = std::to_string(report.steps) + " steps";
    if (report.Outcome() == "won") return {true, "won in " + steps};
    std::string how = "the replay no longer wins: the run is " + report.Outcome() + " after " + steps;
    // The cause of death is added only when the report holds a hero.
    if (report.hero && report.Outcome() == "dead") how += " (" + report.hero->death + ")";
    return {false, how};
}

}  // namespace

std::string VerifyToolSynopsis() {
    VerifyOptions unused;
    return VerifyParser(unused).Synopsis(kProgram);
}

int RunVerifyTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    VerifyOptions o;
    const eng::ParsedArgs parsed = VerifyParser(o).Parse(args);
    if (parsed.help) {
        out << Help();
        return 0;
    }
    if (!parsed.ok) {
        err << VerifyParser(o).Complaint(kProgram, parsed.error);
        return 2;
    }
    std::string error;
    if (!SetUpToolAssets(o.assetsDir, error)) {
        err << kProgram << ": " << error << "\n";
        return 2;
    }

    // The packs as the game loads them; a pack it cannot load is a failure of its own.
    eng::Log::SetEcho(false);
    int passed = 0, failed = 0;
    std::vector<std::shared_ptr<LevelsPack>> packs;
    {
        // The inner scope ends this capture before the levels open their own. Each error logged
        // while loading becomes a FAILED line and counts, so the status is 1 even if every level
        // passes.
        eng::LogCapture log;
        packs = LevelsPackLoader::LoadAll(TilesAndEntities::Shared());
        for (const eng::LogLine& l : log.Lines())
            if (l.level == eng::LogLevel::Error) {
                out << "FAILED  packs: " << l.text << "\n";
                ++failed;
            }
    }
    // Dropped before the names are checked, so asking for an adventure pack gets the same answer
    // as an unknown name.
    std::erase_if(packs, [](const auto& p) { return p->IsAdventureMode; });
    // All names are checked before any level is replayed, so one wrong name ends the run with
    // status 2 and no level lines.
    for (const std::string& name : o.packs) {
        bool known = false;
        for (const auto& p : packs) known = known || p->Dir == name;
        if (known) continue;
        std::string names;
        for (const auto& p : packs) names += (names.empty() ? "" : ", ") + p->Dir;
        eng::Log::SetEcho(true);
        err << kProgram << ": no hand-made pack '" << eng::Printable(name) << "' (the packs: " << names << ")\n";
        return 2;
    }

    for (const auto& pack : packs) {
        // The loop walks the packs and not the names, so a pack named twice runs once, and the
        // order is that of loading.
        if (!o.packs.empty() && std::find(o.packs.begin(), o.packs.end(), pack->Dir) == o.packs.end()) continue;
        for (int32_t i = 0; i < pack->LevelCount(); ++i) {
            eng::LogCapture log;
            const Verdict v = VerifyLevel(*pack, i);
            out << (v.passed ? "passed  " : "FAILED  ") << pack->Dir << "/" << pack->LevelFiles[i] << ": " << v.what
                << "\n";
            // The conditional yields the counter itself, so the increment lands on whichever was
            // chosen.
            ++(v.passed ? passed : failed);
        }
    }
    eng::Log::SetEcho(true);
    out << passed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace tg
