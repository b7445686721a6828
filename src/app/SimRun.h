#pragma once
// One headless level run: the "play" screen built by the same builder as in the window, on
// the headless backend and a context of its own (default options, its own play state, the
// shared catalogue), one fixed step per frame, each step's command given by the caller.
// Used by the sim tool, its tests and the benchmark.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/LevelRunWatch.h"
#include "app/SimReport.h"
#include "play/GameContext.h"

namespace eng {
class Engine;
class HeadlessPlatform;
}  // namespace eng

namespace tg {

struct SimSetup {
    std::vector<std::string> lines;
    uint32_t seed = 1;
    int timer = 120;
    int lives = 3;
};

class SimRun {
public:
    SimRun();
    ~SimRun();
    SimRun(const SimRun&) = delete;
    SimRun& operator=(const SimRun&) = delete;

    // Sets the play state up as for a user level (first try, no starting bonus) with the
    // default options, seeds the cave and builds the play screen on the level.
    void Load(const SimSetup& setup);
    // One frame of exactly one fixed step with this command.
    void Step(const StepKeys& keys);
    int64_t Steps() const { return _steps; }
    SimReport Report() const { return _watch.Report(_steps); }

private:
    GameContext _context;  // outlives the engine: the screen reads it to the end
    LevelRunWatch _watch{_context};
    std::unique_ptr<eng::HeadlessPlatform> _platform;
    std::unique_ptr<eng::Engine> _engine;
    StepKeys _keys;
    int64_t _steps = 0;
};

}  // namespace tg
