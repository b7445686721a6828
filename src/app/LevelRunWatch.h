#pragma once
// Reads the level run of the play screen for the sim report, the --state-out file and the
// recorder. The hero is collected (its object destroyed) in the step it dies, so the watch
// keeps the last thing it saw of it: its state, cell and cause of death at removal.
#include <cstdint>
#include <optional>

#include "app/SimReport.h"

namespace tg {

class Hero;

class LevelRunWatch {
public:
    // A new level run: forget the hero seen so far.
    void Reset();
    // Call after every fixed step (and once after the level is loaded).
    void Observe();
    // The report of the level as it stands, after the given number of steps.
    SimReport Report(int64_t steps) const;

    // A play controller exists and its simulation is paused (paused steps are not recorded).
    static bool IsPaused();

private:
    void Snapshot(const Hero& hero);

    const Hero* _attached = nullptr;
    std::optional<SimReport::HeroInfo> _lastHero;
};

}  // namespace tg
