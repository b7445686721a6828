// How the cost of `tumblegrot sim` grows with the cave: for sides 50 to 1000 of the typical
// mix (CaveMix.h), the step before the first order (frozen), the first step after it (when the
// whole cave starts), the steps right after that while the boulders fall (live), one resting
// boulder per step, the level load and the peak memory; the peak memory after a long live run
// on the largest side; the start-up on a tiny level; and the steps a second of a long random
// run on an EXTRA_LARGE adventure level. Two builds are timed in the same run, interleaved, so
// the machine's load hits both alike: each figure is the median of --runs runs, with the
// lowest and highest beside it.
//
//   bench_scaling --old OLD/tumblegrot --new NEW/tumblegrot [--sides 50,100,200,500,1000] [--runs 3]
//                 [--long-steps 2000] [--xl-steps 50000]
//
// Step times come from differences of whole runs of the program (N steps minus fewer, run by
// run), so they hold everything the program does in a step and nothing of its start-up. Prints
// markdown tables.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CaveMix.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Measure {
    double seconds = 0;
    double peakMiB = 0;
};

// Runs the program with its output thrown away (or written to outPath); wall time and peak
// resident memory.
Measure RunProgram(const std::vector<std::string>& args, const std::string& outPath = "/dev/null") {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(2);
    }
    return {std::chrono::duration<double>(end - start).count(), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

struct Build {
    std::string name;
    std::string program;
    std::string assets;
};

// One sim run: the level, the input script, the number of steps.
struct SimCase {
    std::string level;
    std::string input;
    int64_t steps;
};

// A figure over the runs: its median, lowest and highest.
struct Figure {
    double median = 0, lo = 0, hi = 0;
};

Figure FigureOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

// Every measure of every case for every build, run by run (the builds interleaved run by run):
// all[build][case][run].
using AllRuns = std::map<std::string, std::vector<std::vector<Measure>>>;

AllRuns RunAll(const std::vector<Build>& builds, const std::vector<SimCase>& cases, int runs) {
    AllRuns all;
    for (int r = 0; r < runs; ++r)
        for (const Build& b : builds) {
            auto& perCase = all[b.name];
            perCase.resize(cases.size());
            for (size_t c = 0; c < cases.size(); ++c) {
                std::vector<std::string> args = {b.program, "sim",          "--assets", b.assets,
                                                 "--level", cases[c].level, "--steps",  std::to_string(cases[c].steps),
                                                 "--timer", "100000"};
                if (!cases[c].input.empty()) args.insert(args.end(), {"--input", cases[c].input});
                perCase[c].push_back(RunProgram(args));
            }
        }
    return all;
}

std::string WriteLevel(const fs::path& dir, const std::string& name, const std::vector<std::string>& lines) {
    const fs::path path = dir / name;
    std::ofstream out(path);
    for (const std::string& l : lines) out << l << '\n';
    return path.string();
}

// Steps of the hero's appearance: its first order is taken at the step after these.
constexpr int64_t kAppear = 170;

struct SideSteps {
    int64_t frozen, live, resting;
};

SideSteps StepsFor(int side) {
    if (side <= 50) return {3000, 600, 3000};
    if (side <= 100) return {2000, 600, 2000};
    if (side <= 200) return {1000, 400, 1000};
    if (side <= 500) return {300, 150, 300};
    return {40, 40, 40};
}

std::vector<int> ParseSides(const std::string& s) {
    std::vector<int> sides;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, ',');) sides.push_back(std::stoi(part));
    return sides;
}

struct Row {
    std::string label;
    double old, now;
    Figure oldSpread{}, nowSpread{};  // lowest and highest, when known
};

std::string Format(double v, const std::string& unit) {
    char buf[64];
    if (v >= 100)
        std::snprintf(buf, sizeof buf, "%.0f %s", v, unit.c_str());
    else if (v >= 10)
        std::snprintf(buf, sizeof buf, "%.1f %s", v, unit.c_str());
    else
        std::snprintf(buf, sizeof buf, "%.3g %s", v, unit.c_str());
    return buf;
}

std::string Spread(const Figure& f, const std::string& unit) {
    if (f.lo == 0 && f.hi == 0) return "";
    return " (" + Format(f.lo, unit) + " to " + Format(f.hi, unit) + ")";
}

void PrintTable(const std::string& title, const std::string& unit, const std::vector<Row>& rows) {
    std::printf("\n%s\n\n| side | old | new | old / new |\n|---|---|---|---|\n", title.c_str());
    // A difference of two whole runs can fall inside the runs' noise: then there is no ratio to give.
    for (const Row& r : rows) {
        const std::string now = r.now > 0 ? Format(r.now, unit) + Spread(r.nowSpread, unit) : "below the noise";
        char ratio[32] = "-";
        if (r.now > 0) std::snprintf(ratio, sizeof ratio, "%.2fx", r.old / r.now);
        std::printf("| %s | %s | %s | %s |\n", r.label.c_str(),
                    (Format(r.old, unit) + Spread(r.oldSpread, unit)).c_str(), now.c_str(), ratio);
    }
    std::fflush(stdout);
}

// A figure of every run: f(measures of that run, by case).
Figure PerRun(const std::vector<std::vector<Measure>>& perCase,
              const std::function<double(const std::vector<Measure>&)>& f) {
    std::vector<double> v;
    const size_t runs = perCase.empty() ? 0 : perCase[0].size();
    for (size_t r = 0; r < runs; ++r) {
        std::vector<Measure> ofRun;
        for (const auto& runsOfCase : perCase) ofRun.push_back(runsOfCase[r]);
        v.push_back(f(ofRun));
    }
    return FigureOf(v);
}

Row RowOf(const std::string& label, const AllRuns& all, const std::function<double(const std::vector<Measure>&)>& f) {
    const Figure o = PerRun(all.at("old"), f), n = PerRun(all.at("new"), f);
    return {label, o.median, n.median, o, n};
}

// Random keys, a run of 1 to 40 steps each, drawn from the seed: the input script of a long run.
std::string RandomKeys(uint32_t seed, int64_t steps) {
    tgbench::MixRoll roll(seed);
    static const char* const words[] = {"L", "R", "U", "D", "L", "R", "U", "D", "-", "LA", "RI", "UA"};
    std::string text;
    for (int64_t left = steps; left > 0;) {
        const int64_t n = std::min<int64_t>(left, 1 + roll.Next() % 40);
        text += std::to_string(n) + " " + words[roll.Next() % 12] + "\n";
        left -= n;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::string oldProgram, newProgram, sidesText = "50,100,200,500,1000";
    int runs = 3;
    int64_t longSteps = 2000, xlSteps = 50000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--old")
            oldProgram = value;
        else if (flag == "--new")
            newProgram = value;
        else if (flag == "--sides")
            sidesText = value;
        else if (flag == "--runs")
            runs = std::max(1, std::atoi(value.c_str()));
        else if (flag == "--long-steps")
            longSteps = std::max<int64_t>(0, std::atoll(value.c_str()));
        else if (flag == "--xl-steps")
            xlSteps = std::max<int64_t>(0, std::atoll(value.c_str()));
    }
    if (oldProgram.empty() || newProgram.empty()) {
        std::fprintf(stderr,
                     "usage: bench_scaling --old OLD/tumblegrot --new NEW/tumblegrot [--sides 50,100] [--runs 3]\n"
                     "                     [--long-steps 2000] [--xl-steps 50000]\n");
        return 2;
    }
    auto assetsOf = [](const std::string& program) { return (fs::path(program).parent_path() / "assets").string(); };
    const std::vector<Build> builds = {{"old", oldProgram, assetsOf(oldProgram)},
                                       {"new", newProgram, assetsOf(newProgram)}};

    const fs::path dir = fs::temp_directory_path() / ("tg_bench_scaling_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string order = (dir / "order.in").string();
    std::ofstream(order) << kAppear << " -\n1 L\n";

    // Start-up: a 7 x 7 level loaded and printed.
    std::vector<std::string> tiny = tgbench::MixCave(7, 1);
    const std::string tinyLevel = WriteLevel(dir, "tiny.txt", tiny);
    const AllRuns startup = RunAll(builds, {{tinyLevel, "", 0}}, std::max(runs, 15));
    PrintTable("sim start-up on a 7 x 7 level (steps 0)", "ms",
               {RowOf("7", startup, [](const std::vector<Measure>& m) { return m[0].seconds * 1e3; })});
    const double startOld = PerRun(startup.at("old"), [](const auto& m) { return m[0].seconds; }).median;
    const double startNew = PerRun(startup.at("new"), [](const auto& m) { return m[0].seconds; }).median;

    std::vector<Row> frozen, first, live, resting, load, loadPeak, livePeak, longPeak;
    const std::vector<int> sides = ParseSides(sidesText);
    for (int side : sides) {
        const std::vector<std::string> mix = tgbench::MixCave(side, static_cast<uint32_t>(side));
        const std::vector<std::string> boulders = tgbench::RestingBouldersCave(side);
        const std::string mixLevel = WriteLevel(dir, "mix_" + std::to_string(side) + ".txt", mix);
        const std::string boulderLevel = WriteLevel(dir, "boulders_" + std::to_string(side) + ".txt", boulders);
        const double restingCount = static_cast<double>(tgbench::CountEntities(boulders, "O"));
        const SideSteps s = StepsFor(side);
        const int64_t liveFrom = kAppear + 1, restFrom = kAppear + 6;
        const bool longRun = longSteps > 0 && side == *std::max_element(sides.begin(), sides.end());
        std::vector<SimCase> cases = {
            {mixLevel, "", 0},                            // 0: load
            {mixLevel, "", s.frozen},                     // 1: frozen
            {mixLevel, order, liveFrom},                  // 2: up to the order and its step
            {mixLevel, order, liveFrom + s.live},         // 3: live
            {boulderLevel, order, restFrom},              // 4: boulders after their first look
            {boulderLevel, order, restFrom + s.resting},  // 5: resting boulders
            {mixLevel, order, kAppear},                   // 6: up to the order
        };
        if (longRun) cases.push_back({mixLevel, order, liveFrom + longSteps});  // 7: a long live run
        const AllRuns m = RunAll(builds, cases, runs);
        auto per = [](size_t hi, size_t lo, double steps, double unit) {
            return [=](const std::vector<Measure>& r) {
                return std::max(0.0, r[hi].seconds - r[lo].seconds) / steps * unit;
            };
        };
        const std::string label = std::to_string(side);
        frozen.push_back(RowOf(label, m, per(1, 0, static_cast<double>(s.frozen), 1e3)));
        first.push_back(RowOf(label, m, per(2, 6, 1, 1e3)));
        live.push_back(RowOf(label, m, per(3, 2, static_cast<double>(s.live), 1e3)));
        resting.push_back(RowOf(label, m, per(5, 4, static_cast<double>(s.resting) * restingCount, 1e9)));
        const Row loadOld =
            RowOf(label, m, [&](const auto& r) { return std::max(0.0, r[0].seconds - startOld) * 1e3; });
        const Row loadNew =
            RowOf(label, m, [&](const auto& r) { return std::max(0.0, r[0].seconds - startNew) * 1e3; });
        load.push_back({label, loadOld.old, loadNew.now, loadOld.oldSpread, loadNew.nowSpread});
        loadPeak.push_back(RowOf(label, m, [](const auto& r) { return r[0].peakMiB; }));
        livePeak.push_back(RowOf(label, m, [](const auto& r) { return r[3].peakMiB; }));
        if (longRun) longPeak.push_back(RowOf(label, m, [](const auto& r) { return r[7].peakMiB; }));
        std::fprintf(stderr, "side %d done (%zu entities in the mix)\n", side, tgbench::CountEntities(mix, "O*amgt&@"));
    }
    PrintTable("step before the first order (frozen)", "ms", frozen);
    PrintTable("the step of the first order, when the whole cave starts (first live step)", "ms", first);
    PrintTable("step right after the first order, while boulders fall (live)", "ms", live);
    PrintTable("one resting boulder per step", "ns", resting);
    PrintTable("level load: parse and spawn (steps 0, start-up taken off)", "ms", load);
    PrintTable("peak memory of the load", "MiB", loadPeak);
    PrintTable("peak memory of the live run", "MiB", livePeak);
    if (!longPeak.empty())
        PrintTable("peak memory of a live run of " + std::to_string(longSteps) + " steps", "MiB", longPeak);

    if (xlSteps > 0) {
        // The new build's generator makes the level, so that both builds play the same one.
        const std::string xl = (dir / "extra_large.txt").string();
        RunProgram({newProgram, "gen", "--size", "EXTRA_LARGE", "--seed", "11"}, xl);
        const std::string keys = (dir / "xl_keys.in").string();
        std::ofstream(keys) << RandomKeys(11, xlSteps);
        const AllRuns m = RunAll(builds, {{xl, "", 0}, {xl, keys, xlSteps}}, runs);
        const double steps = static_cast<double>(xlSteps);
        PrintTable(
            "sim steps a second, random keys on an EXTRA_LARGE adventure level (higher is better)", "steps/s",
            {RowOf("XL", m, [=](const auto& r) { return steps / std::max(1e-9, r[1].seconds - r[0].seconds); })});
    }
    fs::remove_all(dir);
    return 0;
}
