/*
 * Runs a slug's turn, which has a hunting mode and a wandering mode. SenseNearestPrey scans the
 * square around the slug, DirToPrey reduces the offset to one straight step, and the slug then
 * moves, or digs and idles, that way. With no prey in range it keeps its direction, digs through
 * what it can and turns at random when stuck. IsEdible is the one rule behind sensing, moving and
 * eating, so a change there shifts all three.
 */
#include "inhabitants/EaterSlugMonster.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/Random.h"
#include "world/Cave.h"
#include "world/EntityTemplate.h"

namespace tg {
namespace {

int32_t Sign(int32_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// A role that is absent or has an empty name keeps the clip passed in, so a template need only
// list the sounds it changes.
eng::ClipPtr TemplateClip(const EntityTemplate& tmpl, const char* role, eng::ClipPtr fallback) {
    if (auto it = tmpl.Sounds.find(role); it != tmpl.Sounds.end() && !it->second.empty())
        return eng::AudioClips::Get(it->second);
    return fallback;
}

}  // namespace

void EaterSlugMonster::ApplyTemplate(const EntityTemplate& tmpl) {
    Monster::ApplyTemplate(tmpl);
    SenseRange = tmpl.Setting<int32_t>("SenseRange", SenseRange);
    DigSfx = TemplateClip(tmpl, "DigSfx", DigSfx);
    EatSfx = TemplateClip(tmpl, "EatSfx", EatSfx);
}

bool EaterSlugMonster::IsEdible(const Entity& other) {
    if (other.Kind == EntityKind::HERO) return true;
    return other.Kind == EntityKind::MONSTER && dynamic_cast<const EaterSlugMonster*>(&other) == nullptr;
}

// Prey does not block the way: the slug walks into the occupied cell, and the eating itself is
// left to OnMonsterCollidedWith.
bool EaterSlugMonster::CanMove(eng::Vec2i dir) const {
    const eng::Vec2i t = _cell + dir;
    if (IsSolid(t)) return false;
    const Entity* e = cave()->ReadEntityAt(t);
    return !e || e->IsRemoved() || IsEdible(*e);
}

void EaterSlugMonster::OnMonsterCollidedWith(Entity& other) {
    if (IsEdible(other)) {
        other.Explode(EntityDeath::ENEMY);
        PlaySfx(EatSfx, 0.1f);
        return;
    }
    Monster::OnMonsterCollidedWith(other);
}

Entity* EaterSlugMonster::SenseNearestPrey() const {
    const Cave* cave = this->cave();
    if (!cave) return nullptr;
    Entity* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    // A SenseRange of 3 scans 7 by 7 cells, 48 without its own. The scan runs column by column
    // from the lowest x, which settles who wins a tie.
    for (int32_t i = -SenseRange; i <= SenseRange; ++i)
        for (int32_t j = -SenseRange; j <= SenseRange; ++j) {
            if (i == 0 && j == 0) continue;
            // Read first: only prey is built to be chased (a resting boulder or diamond is none).
            const Entity* seen = cave->ReadEntityAt(_cell + eng::Vec2i{i, j});
            if (!seen || seen->IsRemoved() || !IsEdible(*seen)) continue;
            Entity* e = cave->GetEntityAt(_cell + eng::Vec2i{i, j});
            if (!e || e->IsRemoved() || !IsEdible(*e)) continue;
            // Straight-line distance, so a corner of the square counts as farther than an edge:
            // with offset (3, 3) it is about 4.24, against 3 for (3, 0).
            const double d = std::sqrt(static_cast<double>(i * i + j * j));
            // Strictly nearer only: on a tie the first found in the scan stays.
            if (d < bestDistance) {
                bestDistance = d;
                best = e;
            }
        }
    return best;
}

// Closes the longer axis first: for prey at offset (2, -3) the result is (0, -1).
eng::Vec2i EaterSlugMonster::DirToPrey(const Entity& prey) const {
    const int32_t dx = prey.Cell().x - _cell.x;
    const int32_t dy = prey.Cell().y - _cell.y;
    if (std::abs(dx) > std::abs(dy)) return {Sign(dx), 0};
    if (std::abs(dy) > std::abs(dx)) return {0, Sign(dy)};
    return eng::Random::Shared().Value() < 0.5f ? eng::Vec2i{0, Sign(dy)} : eng::Vec2i{Sign(dx), 0};
}

void EaterSlugMonster::MonsterAct() {
    if (const Entity* prey = SenseNearestPrey()) {
        const eng::Vec2i p = DirToPrey(*prey);
        if (CanMove(p)) {
            TurnTo(p);
            Face();
            MoveForward("walk");
            // Requested after MoveForward has been given "walk", so "eat" is the last animation
            // asked for while the slug advances on prey.
            PlayAnim("eat");
            return;
        }
        const bool canDig = CanDig(p);
        TurnTo(p);
        Face();
        // Digging only opens the way. The slug idles afterwards and can enter the cell on a later
        // turn; if it cannot dig either, it still faces the prey and waits.
        if (canDig) Dig(p, DigSfx, "dig");
        Idle(IdleDelay, "eat");
        return;
    }
    if (CanMove(_direction)) {
        MoveForward("walk");
    } else if (CanDig(_direction)) {
        Dig(_direction, DigSfx, "dig");
        Idle(IdleDelay, "dig");
    } else {
        if (eng::Random::Shared().Value() < 0.5f)
            TurnLeft();
        else
            TurnRight();
        Face();
        Idle(IdleDelay, "idle");
    }
}

}  // namespace tg
