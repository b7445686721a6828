// The only file of the tools that reads the play controller: its level run, hero and cave.
#include "app/LevelRunWatch.h"

#include "inhabitants/Hero.h"
#include "levels/PlayState.h"
#include "play/GameContext.h"
#include "play/GameController.h"

namespace tg {

// Copies the values out, so they stay readable after the hero object is destroyed.
void LevelRunWatch::Snapshot(const Hero& hero) {
    _lastHero = SimReport::HeroInfo{ToString(hero.State()), hero.Cell(), ToString(hero.DeathCause())};
}

void LevelRunWatch::Observe() {
    GameController* gc = GameController::It();
    Hero* hero = gc ? gc->Run().GetHero() : nullptr;
    if (!hero) return;
    // Comparing handles subscribes once for each new hero instead of at every step.
    if (hero->Handle() != _attached) {
        _attached = hero->Handle();
        // Seen at its removal, in the step the hero dies, before it is collected.
        _heroRemoved = hero->OnEntityRemoved.Subscribe([this](Entity& e) {
            if (auto* h = dynamic_cast<Hero*>(&e)) Snapshot(*h);
            // Forgetting the handle lets the next hero be attached; the snapshot just taken stays
            // for the report.
            _attached = {};
        });
    }
    Snapshot(*hero);
}

// Without a play controller the report carries just the step count and the lives.
SimReport LevelRunWatch::Report(int64_t steps) const {
    SimReport r;
    r.steps = steps;
    r.lives = _context.Play().Lives;
    GameController* gc = GameController::It();
    if (!gc) return r;
    const LevelRun& run = gc->Run();
    r.hero = _lastHero;
    // A hero still present is read afresh, which overrides the snapshot; the snapshot serves when
    // the hero is gone.
    if (const Hero* hero = run.GetHero())
        r.hero = SimReport::HeroInfo{ToString(hero->State()), hero->Cell(), ToString(hero->DeathCause())};
    r.diamondsCollected = run.DiamondsCollected();
    r.diamondsRequired = run.DiamondsToCollect();
    r.exitsOpen = run.HasOpenedExits();
    r.timer = static_cast<float>(run.Timer());
    r.lines = run.CurrentLevelLines();
    return r;
}

const Cave* LevelRunWatch::CurrentCave() {
    const GameController* gc = GameController::It();
    return gc ? &gc->GetCave() : nullptr;
}

// No play controller counts as not ended.
bool LevelRunWatch::HasEnded() {
    const GameController* gc = GameController::It();
    return gc && gc->Run().RunOutcome() != LevelRun::Outcome::PLAYING;
}

// With the handle cleared, the next call to Observe subscribes again, even to the same hero.
void LevelRunWatch::Reset() {
    _attached = {};
    _heroRemoved.Cancel();
    _lastHero.reset();
}

}  // namespace tg
