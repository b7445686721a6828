/*
 * Plays seeded random keys on many levels and checks the cave's bookkeeping after each step.
 * GatherLevels lists the levels, SoakOne plays one of them through SimRun until its steps are
 * spent or a check fails, and RunSoakTool sums the results by group and turns findings into exit
 * status 1. With several jobs, SoakInWorkers forks processes that send their results back as lines
 * of text over pipes. A level's keys and caves follow from the input seed and its index in the
 * list, so the number of jobs does not change what is played.
 */
#include "app/SoakTool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#ifndef __EMSCRIPTEN__
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "app/InputScript.h"
#include "app/LevelRunWatch.h"
#include "app/ReplayHeader.h"
#include "app/SimRun.h"
#include "app/ToolAssets.h"
#include "engine/ArgParser.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "levels/AdventureGenerator.h"
#include "levels/LevelsPack.h"
#include "levels/LevelsPackLoader.h"
#include "levels/PlayState.h"
#include "world/Cave.h"
#include "world/TilesAndEntities.h"

namespace tg {

namespace {

constexpr const char* kProgram = "tumblegrot soak";
// Long enough that no run of the soak ends by its timer.
constexpr int kTimer = 1'000'000;
constexpr int kLives = 3;
// After a run is won or lost the cave goes on a while (the end banner's time) before a new try.
constexpr int kStepsAfterTheEnd = 250;

struct SoakOptions {
    // Counted per level, not per try: with 20000, a first try that takes 3000 leaves 17000 for the
    // tries after it.
    int64_t steps = 20'000;
    // Counts levels made, not seeds tried; seeds that give no level are passed over.
    int seeds = 1'000;
    uint32_t inputSeed = 1;
    int jobs = 1;
    std::string only;  // "", "levels" or "adventure"
    std::string keepDir;
    std::string assetsDir;
};

eng::ArgParser SoakParser(SoakOptions& o) {
    using eng::Flag;
    eng::ArgParser parser;
    parser.Group("", {
                         Flag::Int("--steps", "N", 1, InputScript::MAX_STEPS, &o.steps,
                                   "steps of random keys on each level (default 20000)"),
                         Flag::Int("--seeds", "N", 0, 100'000, &o.seeds,
                                   "adventure levels of each size, from seed 0 up (default 1000)"),
                         Flag::Int("--input-seed", "S", 0, UINT32_MAX, &o.inputSeed,
                                   "seed of the random keys and of each try's cave (default 1)"),
                         Flag::Int("--jobs", "N", 1, 64, &o.jobs, "levels soaked at once, in processes (default 1)"),
                         Flag::OneOf("--only", {"levels", "adventure"}, &o.only,
                                     "only the shipped levels or only the adventure levels"),
                         Flag::Text("--keep", "DIR", &o.keepDir,
                                    "write the level and keys of each broken run there, for sim to replay"),
                         Flag::Text("--assets", "DIR", &o.assetsDir,
                                    "folder of the game data (default: assets next to the program)"),
                     });
    return parser;
}

std::string Help() {
    SoakOptions unused;
    const eng::ArgParser parser = SoakParser(unused);
    return "usage: " + parser.Synopsis(kProgram) +
           "\nPlays random keys on every shipped level and on generated adventure levels of every size, checking\n"
           "after every step that the registry is in step order and holds each live entity once, and that every\n"
           "grid slot's entity is registered at that cell. Exit status 1 when a check failed.\n\n" +
           parser.FlagHelp();
}

struct SoakLevel {
    std::string group;  // "shipped" or the adventure size
    std::string name;   // "first_steps/01_first_steps.txt", "TINY seed 17"
    std::vector<std::string> lines;
};

// Stays at zeros for a level whose worker sent no result line for it.
struct SoakResult {
    int64_t steps = 0;
    int64_t tries = 0;
    int64_t audits = 0;  // steps after which the bookkeeping was checked
    int64_t facts = 0;   // single facts those checks looked at
    std::vector<std::string> findings;
};

// Keys a player mashing the controls might give: a direction or none, the action and the
// item button, each choice held for a while. SplitMix64, so a soak repeats exactly.
class RandomKeys {
public:
    explicit RandomKeys(uint64_t seed) : _state(seed) {}
    // The state only steps by an odd constant and the mixing works on a copy, so any seed will do,
    // 0 included, and the state passes through all 64-bit values before it repeats.
    uint64_t Draw() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Makes a new choice when the last one has run out. The draws come in a fixed order (length,
    // direction, action, item) from the same stream that seeds the caves, so adding, dropping or
    // moving one changes what follows on every level, and earlier findings no longer repeat under
    // the same input seed.
    StepKeys Next() {
        if (_left == 0) {
            // 1 to 30 steps, this one included: a draw of 60 gives 1, so the choice serves this
            // call alone.
            _left = 1 + static_cast<int>(Draw() % 30);
            _keys = {};
            // Each direction has one chance in five, and a remainder of 0 leaves the hero without
            // one.
            switch (Draw() % 5) {
                case 1: _keys.dx = -1; break;
                case 2: _keys.dx = 1; break;
                case 3: _keys.dy = 1; break;
                case 4: _keys.dy = -1; break;
                default: break;
            }
            _keys.action = Draw() % 4 == 0;
            _keys.item = Draw() % 6 == 0;
        }
        --_left;
        return _keys;
    }

private:
    uint64_t _state;
    StepKeys _keys;
    int _left = 0;
};

// Turns "TINY seed 17" into "TINY_seed_17" and a pack's "/" and "." into "_", so a name never
// leads into another folder. IsKeptFileTemp counts on the result holding only letters, digits and
// underscores.
std::string FileNameOf(const std::string& name) {
    std::string s = name;
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

// What a broken try is kept as: "<level>_try<N>.txt" and ".win".
bool IsKeptFileTemp(const std::string& name) {
    // PrepareKeepDir deletes whatever matches here from a folder the user named, so the test is
    // narrow: "TINY_seed_17_try3.win.tmp" matches, "notes.txt.tmp" does not, having no "_try". It
    // must stay in step with the names KeepForReplay makes.
    const std::string tmp = ".tmp";
    if (name.size() <= tmp.size() || name.compare(name.size() - tmp.size(), tmp.size(), tmp) != 0) return false;
    const std::string file = name.substr(0, name.size() - tmp.size());
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos || (file.substr(dot) != ".txt" && file.substr(dot) != ".win")) return false;
    // The last "_try" before the extension counts, so a level with "_try" in its own name is still
    // recognised.
    const size_t at = file.rfind("_try", dot);
    // At least one digit must stand between "_try" and the dot.
    if (at == std::string::npos || at + 4 == dot) return false;
    for (size_t i = at + 4; i < dot; ++i)
        if (!std::isdigit(static_cast<unsigned char>(file[i]))) return false;
    for (size_t i = 0; i < at; ++i)
        if (!std::isalnum(static_cast<unsigned char>(file[i])) && file[i] != '_') return false;
    return true;
}

// The folder of --keep, checked before a run that may last hours finds something to keep
// there: made when missing (its parent must exist), it must take files. The temp files of
// kept tries a killed soak left go.
bool PrepareKeepDir(const std::string& dir, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec) && !std::filesystem::create_directory(dir, ec)) {
        error = "cannot keep broken tries in --keep " + dir + ": " + ec.message();
        return false;
    }
    std::string why;
    if (!eng::Files::CanCreateIn(dir, &why)) {
        error = "cannot keep broken tries in --keep " + dir + ": " + why;
        return false;
    }
    // A best effort: a folder that cannot be listed gives an empty iterator, and a temp file that
    // cannot be removed stays, neither of which refuses the run. This happens before any level is
    // played, so no temp file of this soak is there yet.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (IsKeptFileTemp(entry.path().filename().string())) std::filesystem::remove(entry.path(), ec);
    return true;
}

// The level and keys of a broken try, where sim can replay them; the command that does.
std::string KeepForReplay(const SoakOptions& o, const SoakLevel& level, int64_t tryNumber, uint32_t seed,
                          const InputScript& keys) {
    const std::string stem = FileNameOf(level.name) + "_try" + std::to_string(tryNumber);
    // Without --keep nothing is written, but the command is still printed with DIR in place of the
    // folder, to show what a run with --keep would give.
    const std::string dir = o.keepDir.empty() ? "DIR" : o.keepDir;
    const std::string levelPath = dir + "/" + stem + ".txt", keysPath = dir + "/" + stem + ".win";
    if (!o.keepDir.empty()) {
        std::string text, error;
        for (const std::string& line : level.lines) text += line + "\n";
        std::string script = "# soak of " + level.name + ", try " + std::to_string(tryNumber) + "\n";
        // The header ties the keys to these very rows by checksum, and to the seed.
        for (const std::string& line : ReplayHeader::Lines(level.lines, seed)) script += "# " + line + "\n";
        // The level goes first, then the keys. If either fails, the finding is still reported,
        // with the reason in place of the command.
        if (!eng::Files::System().WriteFileAtomic(levelPath, text, &error) ||
            !eng::Files::System().WriteFileAtomic(keysPath, script + keys.ToText(), &error))
            return "(not kept: " + error + ")";
    }
    // Timer and lives are spelled out because the replay must start as the soak did. The default
    // timer of sim is 120 s, or 6000 steps of 0.02 s, so a break at step 9000 could be out of
    // reach without --timer. No --steps is needed: sim runs the whole script, and that holds each
    // step of the try.
    return "replay: tumblegrot sim --level " + levelPath + " --input " + keysPath + " --seed " + std::to_string(seed) +
           " --timer " + std::to_string(kTimer) + " --lives " + std::to_string(kLives) +
           (o.keepDir.empty() ? " (with --keep DIR)" : "");
}

// Random keys on one level for o.steps steps, over as many tries as that takes; stops at the
// first broken check.
SoakResult SoakOne(const SoakLevel& level, const SoakOptions& o, uint64_t levelSeed) {
    SoakResult r;
    // This one stream gives the cave seeds as well as the keys, so levelSeed alone fixes all the
    // tries of a level.
    RandomKeys random(levelSeed);
    while (r.steps < o.steps) {
        // Keeps the low 32 bits of the draw, the range that sim's --seed takes.
        const auto seed = static_cast<uint32_t>(random.Draw());
        SimSetup setup;
        setup.lines = level.lines;
        setup.seed = seed;
        setup.timer = kTimer;
        setup.lives = kLives;
        // A new run for each try, so no state of the last one carries over.
        SimRun run;
        run.Load(setup);
        ++r.tries;
        // Records this try only, since a replay starts from the try's own load.
        InputScript keys;
        // -1 while the run is undecided, then the steps left before a new try.
        int64_t afterTheEnd = -1;
        // The step budget is checked here too, so the last try may be cut short in the middle.
        while (r.steps < o.steps) {
            const StepKeys k = random.Next();
            run.Step(k);
            keys.Append(1, k);
            ++r.steps;
            std::string registryProblem, gridProblem;
            // Asked for anew after each step, not kept, because having no cave any more is itself
            // a finding.
            const Cave* cave = LevelRunWatch::CurrentCave();
            if (cave) {
                r.facts += static_cast<int64_t>(cave->Registry().CheckBookkeeping(registryProblem));
                r.facts += static_cast<int64_t>(cave->CheckGrid(gridProblem));
                ++r.audits;
            }
            // Both checks have run by now, but one problem is named: the registry's comes before
            // the grid's. An empty text means that all held.
            const std::string problem = !cave                      ? "the play screen is gone"
                                        : !registryProblem.empty() ? "registry: " + registryProblem
                                                                   : gridProblem;
            if (!problem.empty()) {
                // The step is counted within the try, as sim will count it: if the first try took
                // 5000 steps, the level's step 5200 is reported as try 2, step 200.
                r.findings.push_back(level.name + ", try " + std::to_string(r.tries) + ", step " +
                                     std::to_string(run.Steps()) + ": " + problem + "; " +
                                     KeepForReplay(o, level, r.tries, seed, keys));
                return r;
            }
            // The count is set once, though HasEnded may stay true. It is tested and lowered in
            // the same step, so it reads 250 at the step that ends the run and 0 exactly 250 steps
            // later, where the try stops.
            if (afterTheEnd < 0 && LevelRunWatch::HasEnded()) afterTheEnd = kStepsAfterTheEnd;
            if (afterTheEnd >= 0 && afterTheEnd-- == 0) break;
        }
    }
    return r;
}

// Every level the soak plays, in order, with the seeds that gave no adventure level counted.
bool GatherLevels(const SoakOptions& o, std::vector<SoakLevel>& levels, std::map<std::string, std::string>& notes,
                  std::string& error) {
    // The order of the list matters beyond the report, because a level's index goes into its
    // random seed. With --only adventure the first TINY level has index 0 instead of coming after
    // the shipped ones, so it gets other keys; repeat a finding with the same --only and --seeds.
    eng::LogCapture quiet;
    const auto packs = LevelsPackLoader::LoadAll(TilesAndEntities::Shared());
    for (const auto& pack : packs) {
        if (pack->IsAdventureMode || o.only == "adventure") continue;
        for (int32_t i = 0; i < pack->LevelCount(); ++i) {
            // One shipped level that cannot be read stops the whole soak before anything is
            // played.
            auto lines = pack->ReadLevelLines(i);
            if (!lines) {
                error = pack->Dir + "/" + pack->LevelFiles[static_cast<size_t>(i)] + " cannot be read";
                return false;
            }
            levels.push_back({"shipped", pack->Dir + "/" + pack->LevelFiles[static_cast<size_t>(i)], *lines});
        }
    }
    // Left before the search for an adventure pack, so a missing one is an error only when its
    // levels are wanted.
    if (o.only == "levels" || o.seeds == 0) return true;
    std::shared_ptr<LevelsPack> adventure;
    // There is no break, so with several usable packs the last one is taken.
    for (const auto& pack : packs)
        if (pack->IsAdventureMode && pack->Generator) adventure = pack;
    if (!adventure) {
        error = "the assets hold no usable adventure pack";
        return false;
    }
    for (LevelSize size :
         {LevelSize::TINY, LevelSize::SMALL, LevelSize::MEDIUM, LevelSize::LARGE, LevelSize::EXTRA_LARGE}) {
        int found = 0, none = 0;
        int32_t seed = 0;
        // A seed without a level is replaced by a later one, up to the largest seed. For 1000
        // levels with 3 such seeds on the way, seed ends at 1003 and the note says "seeds 0 to
        // 1002, 3 of them without a level".
        for (; found < o.seeds && seed < LevelsPack::MAX_ADVENTURE_SEED; ++seed) {
            auto lines = adventure->Generator->GenerateAdventureLevel(*adventure, seed, size);
            if (!lines) {
                ++none;
                continue;
            }
            levels.push_back({ToString(size), std::string(ToString(size)) + " seed " + std::to_string(seed), *lines});
            ++found;
        }
        // Keyed by the same text as the levels' group, which is how the report finds the note.
        notes[ToString(size)] =
            "seeds 0 to " + std::to_string(seed - 1) + ", " + std::to_string(none) + " of them without a level";
    }
    return true;
}

#ifndef __EMSCRIPTEN__
// The lines a worker process sends: "S index" when it starts a level, then "R index steps
// tries audits facts" and an "F index finding" line for each finding.
std::string ResultText(size_t index, const SoakResult& r) {
    // The protocol is one record a line, so a finding's text must not hold a line feed.
    std::string text = "R " + std::to_string(index) + " " + std::to_string(r.steps) + " " + std::to_string(r.tries) +
                       " " + std::to_string(r.audits) + " " + std::to_string(r.facts) + "\n";
    for (const std::string& f : r.findings) text += "F " + std::to_string(index) + " " + f + "\n";
    return text;
}

// Fills results by index from one worker's text, and marks a level done when its R line is met. S
// lines change nothing here; they matter only when a worker died.
void ReadResults(const std::string& text, std::vector<SoakResult>& results, std::vector<bool>& done) {
    std::istringstream in(text);
    std::string kind;
    size_t index = 0;
    // Ends at the end of the text or at the first record that does not begin with a word and a
    // number.
    while (in >> kind >> index) {
        if (index >= results.size()) break;
        SoakResult& r = results[index];
        std::string rest;
        if (kind == "F") {
            // A finding holds spaces, so the rest of the line is taken whole, less the blank
            // before it.
            std::getline(in >> std::ws, rest);
            r.findings.push_back(rest);
            continue;
        }
        if (kind == "R") {
            in >> r.steps >> r.tries >> r.audits >> r.facts;
            done[index] = true;
        }
        std::getline(in, rest);  // the end of the line
    }
}

// write may take fewer bytes than it is offered, so the loop goes on from where the last call
// stopped.
void WriteAll(int fd, const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n <= 0) return;
        at += static_cast<size_t>(n);
    }
}

// Worker processes, each soaking every jobs-th level and sending its results as it goes; a
// worker that dies (a crash, a sanitizer's report) is a finding on the level it was on.
void SoakInWorkers(const std::vector<SoakLevel>& levels, const SoakOptions& o, std::vector<SoakResult>& results,
                   std::ostream& err) {
    // A pid of -1 means the worker never started, an fd of -1 that its pipe is closed or was never
    // opened.
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::string received;
    };
    std::vector<Worker> workers(static_cast<size_t>(o.jobs));
    for (size_t k = 0; k < workers.size(); ++k) {
        int fds[2];
        if (::pipe(fds) != 0) continue;
        // Text still in the stdio buffers would be copied by the fork and written by both
        // processes.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            size_t done = 0, mine = 0;
            // Worker k takes levels k, k + jobs, k + 2 * jobs and so on: with 4 jobs, worker 1 has
            // 1, 5, 9. The adventure levels are listed size by size, so this spreads the big ones
            // over the workers.
            for (size_t i = k; i < levels.size(); i += workers.size()) ++mine;
            for (size_t i = k; i < levels.size(); i += workers.size()) {
                // Sent before the level is played, so the parent knows which one a dying worker
                // was on.
                WriteAll(fds[1], "S " + std::to_string(i) + "\n");
                // The input seed fills the upper 32 bits and the index the lower: seed 1 and level
                // 5 give 4294967301. The loop in RunSoakTool builds it the same way, and the two
                // must agree for a finding to repeat under another --jobs.
                WriteAll(fds[1], ResultText(i, SoakOne(levels[i], o, uint64_t{o.inputSeed} << 32 | i)));
                if (++done % 100 == 0 || done == mine)
                    std::fprintf(stderr, "soak: worker %zu: %zu of %zu levels\n", k + 1, done, mine);
            }
            ::close(fds[1]);
            // _exit flushes no stdio buffers and runs no exit handlers or static destructors,
            // which belong to the parent, so the progress lines are flushed by hand.
            std::fflush(nullptr);
            ::_exit(0);
        }
        ::close(fds[1]);
        // With the parent's write end closed, the worker holds the only one. Its exit, clean or
        // not, then gives the end of file that the reading loop waits for.
        if (pid < 0) {
            ::close(fds[0]);
            continue;
        }
        workers[k] = {pid, fds[0], {}};
    }
    // Reads from all workers at once. A worker whose pipe is full stands still until it is read,
    // so emptying the pipes one after another would hold up the rest.
    for (;;) {
        std::vector<pollfd> open;
        for (const Worker& w : workers)
            if (w.fd >= 0) open.push_back({w.fd, POLLIN, 0});
        if (open.empty()) break;
        // A poll cut short by a signal is simply tried again.
        if (::poll(open.data(), open.size(), -1) < 0) continue;
        for (const pollfd& p : open) {
            // A hang-up does not mean the pipe is empty: reading goes on until read returns 0, so
            // the last results are not lost.
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *std::find_if(workers.begin(), workers.end(), [&](const Worker& x) { return x.fd == p.fd; });
            // A read can end in the middle of a line, so the pieces are joined and parsed only
            // once the pipe has closed.
            char buf[4096];
            const ssize_t n = ::read(w.fd, buf, sizeof buf);
            if (n > 0) {
                w.received.append(buf, static_cast<size_t>(n));
            } else {
                ::close(w.fd);
                // Takes the worker out of the next poll; the outer loop ends when no pipe is left.
                w.fd = -1;
            }
        }
    }
    std::vector<bool> done(levels.size(), false);
    for (size_t k = 0; k < workers.size(); ++k) {
        Worker& w = workers[k];
        if (w.pid < 0) {
            err << kProgram << ": worker " << k + 1 << " could not be started\n";
            continue;
        }
        // Waiting comes after the pipes are drained: the other way round, a worker blocked on a
        // full pipe would never exit.
        int status = 0;
        ::waitpid(w.pid, &status, 0);
        // Read even when the worker died, so the levels it had finished still count.
        ReadResults(w.received, results, done);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
        // The level it was on is the one it started last.
        const size_t started = w.received.rfind("S ");
        // stoul stops at the line feed: from "S 12" and what follows it takes 12.
        const size_t index = started == std::string::npos ? 0 : std::stoul(w.received.substr(started + 2));
        const std::string how = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                                    : "exit status " + std::to_string(WEXITSTATUS(status));
        // A level whose result line arrived had been played to its end, so the death is not put
        // down to it.
        if (index < levels.size() && !done[index])
            results[index].findings.push_back(levels[index].name + ": the worker died on it (" + how + ")");
    }
}
#endif

}  // namespace

std::string SoakToolSynopsis() {
    SoakOptions unused;
    return SoakParser(unused).Synopsis(kProgram);
}

int RunSoakTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SoakOptions o;
    const eng::ParsedArgs parsed = SoakParser(o).Parse(args);
    if (parsed.help) {
        out << Help();
        return 0;
    }
    if (!parsed.ok) {
        err << SoakParser(o).Complaint(kProgram, parsed.error);
        return 2;
    }
    std::string error;
    // The keep folder is touched only once the assets are found good.
    if (!SetUpToolAssets(o.assetsDir, error) || (!o.keepDir.empty() && !PrepareKeepDir(o.keepDir, error))) {
        err << kProgram << ": " << error << "\n";
        return 2;
    }
    // Started before the levels are gathered, so the time printed includes generating them.
    const auto start = std::chrono::steady_clock::now();
    std::vector<SoakLevel> levels;
    std::map<std::string, std::string> notes;
    // The generator's and the cave's own lines (a repaired pattern, a sound) would drown the figures.
    eng::Log::SetEcho(false);
    if (!GatherLevels(o, levels, notes, error)) {
        // Each way out from here on has to turn the echo back on.
        eng::Log::SetEcho(true);
        err << kProgram << ": " << error << "\n";
        return 2;
    }
    out << kProgram << ": " << levels.size() << " levels, " << o.steps << " steps of random keys each (input seed "
        << o.inputSeed << ")\n";
    // One slot a level, at the level's index, whether it is filled here or from a worker's lines.
    std::vector<SoakResult> results(levels.size());
#ifndef __EMSCRIPTEN__
    if (o.jobs > 1) {
        SoakInWorkers(levels, o, results, err);
    } else
#endif
    {
        eng::LogCapture quiet;
        for (size_t i = 0; i < levels.size(); ++i) {
            results[i] = SoakOne(levels[i], o, uint64_t{o.inputSeed} << 32 | i);
            // Emptied after each level, or the captured lines of thousands of levels would pile up
            // in memory.
            quiet.Clear();
        }
    }
    eng::Log::SetEcho(true);

    struct Totals {
        int64_t levels = 0, steps = 0, tries = 0, audits = 0, facts = 0, findings = 0;
    };
    std::map<std::string, Totals> groups;
    // The map sorts its keys by alphabet; this keeps the groups in the order they were played,
    // shipped levels first and then the sizes going up.
    std::vector<std::string> order;
    Totals all;
    for (size_t i = 0; i < levels.size(); ++i) {
        const SoakResult& r = results[i];
        if (!groups.count(levels[i].group)) order.push_back(levels[i].group);
        // Adds each result to its group and to the grand total in one go, so the two cannot drift
        // apart.
        for (Totals* t : {&groups[levels[i].group], &all}) {
            ++t->levels;
            t->steps += r.steps;
            t->tries += r.tries;
            t->audits += r.audits;
            t->facts += r.facts;
            t->findings += static_cast<int64_t>(r.findings.size());
        }
        for (const std::string& f : r.findings) out << "FINDING " << f << "\n";
    }
    auto line = [&out](const std::string& name, const Totals& t, const std::string& note) {
        out << name << ": " << t.levels << " levels" << (note.empty() ? "" : " (" + note + ")") << ", " << t.steps
            << " steps in " << t.tries << " tries, " << t.audits << " checked steps (" << t.facts << " facts), "
            << t.findings << (t.findings == 1 ? " finding" : " findings") << "\n";
    };
    // The count test keeps the lookup from adding an empty note for the shipped group, which has
    // none.
    for (const std::string& g : order) line(g, groups[g], notes.count(g) ? notes[g] : "");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    line("all", all, "");
    char took[64];
    std::snprintf(took, sizeof took, "%.1f", seconds);
    out << "time: " << took << " s with " << o.jobs << (o.jobs == 1 ? " job" : " jobs") << "\n";
    // A worker's death on an unfinished level counts as a finding too; status 2 is kept for runs
    // that could not begin.
    return all.findings == 0 ? 0 : 1;
}

}  // namespace tg
