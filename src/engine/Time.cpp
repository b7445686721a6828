/*
 * Defines the shared clock values and a Reset that puts each back to its start, so a field added
 * here needs the same starting value in both places, or a reset leaves it stale.
 */
#include "engine/Time.h"

namespace eng {

float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::fixedDeltaTime = static_cast<float>(Time::kFixedDeltaTime);
double Time::time = 0;
double Time::unscaledTime = 0;
float Time::timeScale = 1;
int64_t Time::frameCount = 0;
int64_t Time::fixedStepCount = 0;
bool Time::inFixedStep = false;
float Time::stepFraction = 0;

void Time::Reset() {
    deltaTime = 0;
    unscaledDeltaTime = 0;
    fixedDeltaTime = static_cast<float>(kFixedDeltaTime);
    time = 0;
    unscaledTime = 0;
    timeScale = 1;
    frameCount = 0;
    fixedStepCount = 0;
    inFixedStep = false;
    stepFraction = 0;
}

}  // namespace eng
