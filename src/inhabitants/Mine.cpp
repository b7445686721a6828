/*
 * Arms a placed mine and sets it off when a monster is next to it. Until Arm has run, UpdateEntity
 * only does the base class's turn; afterwards each turn tests a step counter, looks around through
 * CheckTriggering once the period is reached, and picks the animation. Two counters restart at
 * each look: one times the next look, the other how long "check" shows.
 */
#include "inhabitants/Mine.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "presentation/SpriteAnimator.h"
#include "world/Cave.h"
#include "world/EntityTemplate.h"
#include "world/StepTime.h"

namespace tg {

void Mine::Arm() {
    if (_isArmed) return;
    _isArmed = true;
    Wake();
    SetIsSticky(true);
    // Undo any spin it took while rolling.
    if (_sr) _sr->transform().localRotation = DirToRotation({0, 1});
}

bool Mine::CheckTriggering() const {
    const Cave* cave = this->cave();
    if (!cave) return false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const Entity* e = cave->ReadEntityAt(_cell + eng::Vec2i{dx, dy});
            if (e && !e->IsRemoved() && e->Kind == EntityKind::MONSTER) return true;
        }
    return false;
}

void Mine::Awake() {
    ExplosiveItem::Awake();
    _animator = gameObject().GetComponentInChildren<SpriteAnimator>(true);
}

void Mine::UpdateEntity() {
    ExplosiveItem::UpdateEntity();
    if (_isRemoved || !_isArmed) return;

    // The counter stands at 0 until the mine is armed, so the first look comes a full
    // TriggerCheckPeriod after arming, not at once.
    if (StepsReach(_checkSteps, TriggerCheckPeriod)) {
        _showingCheck = true;
        _checkAnimSteps = 0;
        _checkSteps = 0;
        PlaySfx(TriggerCheckSfx, 0);
        if (CheckTriggering()) {
            Explode(EntityDeath::EXPLOSION);
            return;
        }
    }
    // "check" shows for a quarter of the period after each look.
    const bool check = _showingCheck && !StepsReach(_checkAnimSteps, TriggerCheckPeriod * 0.25);
    if (_animator) _animator->Play(check ? "check" : "armed", 1);
    ++_checkSteps;
    ++_checkAnimSteps;
}

void Mine::ApplyTemplate(const EntityTemplate& tmpl) {
    ExplosiveItem::ApplyTemplate(tmpl);
    TriggerCheckPeriod = tmpl.Setting<float>("TriggerCheckPeriod", TriggerCheckPeriod);
    if (auto it = tmpl.Sounds.find("TriggerCheckSfx"); it != tmpl.Sounds.end() && !it->second.empty())
        TriggerCheckSfx = eng::AudioClips::Get(it->second);
}

}  // namespace tg
