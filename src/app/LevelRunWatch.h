#pragma once
// Reads the level run of the play screen for the sim report, the --state-out file and the
// recorder. The hero is collected (its object destroyed) in the step it dies, so the watch
// keeps the last thing it saw of it: its state, cell and cause of death at removal.
#include <cstdint>
#include <optional>

#include "app/SimReport.h"
#include "engine/Event.h"
#include "world/EntityHandle.h"

namespace tg {

class Cave;
class GameContext;
class Hero;

class LevelRunWatch {
public:
    // Lives are read from the context's play state.
    explicit LevelRunWatch(const GameContext& context) : _context(context) {}

    // A new level run: forget the hero seen so far.
    void Reset();
    // Call after every fixed step (and once after the level is loaded).
    void Observe();
    // The report of the level as it stands, after the given number of steps.
    SimReport Report(int64_t steps) const;

    // The cave of the play screen; null without one.
    static const Cave* CurrentCave();
    // The level run has been won or lost.
    static bool HasEnded();

private:
    void Snapshot(const Hero& hero);

    const GameContext& _context;
    EntityHandle _attached;
    eng::Subscription _heroRemoved;
    std::optional<SimReport::HeroInfo> _lastHero;
};

}  // namespace tg
