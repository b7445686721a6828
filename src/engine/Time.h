#pragma once
// Clocks of the frame loop. Simulation time is a whole count of fixed steps; every duration
// the rules compare is derived from that count so strict comparisons hold exactly.
#include <cstdint>

namespace eng {

class Time {
public:
    static constexpr double kFixedDeltaTime = 0.02;
    static constexpr int64_t kFixedStepMicros = 20000;
    static constexpr int kMaxStepsPerFrame = 5;

    static double StepsToSeconds(int64_t steps) { return static_cast<double>(steps) * kFixedDeltaTime; }

    // Seconds of the current frame (scaled), as float for per-frame presentation code.
    static float deltaTime;
    static float unscaledDeltaTime;
    // Inside FixedUpdate deltaTime reads as the fixed step.
    static float fixedDeltaTime;
    static double time;             // scaled seconds since start
    static double unscaledTime;     // real seconds since start
    static float timeScale;         // 0 stops fixed steps and scaled time
    static int64_t frameCount;      // frames rendered so far
    static int64_t fixedStepCount;  // fixed steps run so far; during the Nth step it reads N
    static bool inFixedStep;        // a fixed step (its components and its contacts) is running
    // How far the frame's time has gone past the last step, in steps, in [0, 1): where the
    // frame is drawn between the last two steps.
    static float stepFraction;

    static void Reset();
};

}  // namespace eng
