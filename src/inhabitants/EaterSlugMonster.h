#pragma once
// An eater slug: hunts the nearest hero or monster of another species within SenseRange,
// crawls or digs straight towards it and eats what it touches.
#include <cstdint>

#include "engine/Audio.h"
#include "inhabitants/Monster.h"

namespace tg {

class EaterSlugMonster : public Monster {
public:
    int32_t SenseRange = 3;  // cells, in a square around it
    eng::ClipPtr DigSfx;
    eng::ClipPtr EatSfx;

    // Reads SenseRange and the "DigSfx" and "EatSfx" sounds.
    void ApplyTemplate(const EntityTemplate& tmpl) override;
    void MonsterAct() override;
    // A VOID cell with nothing registered, or something edible registered.
    bool CanMove(eng::Vec2i dir) const override;
    // Eats what is edible, otherwise the base rule.
    void OnMonsterCollidedWith(Entity& other) override;

    // The hero, and monsters that are not slugs.
    static bool IsEdible(const Entity& other);
    // The nearest edible registered entity of the square; the first of the scan on a tie.
    Entity* SenseNearestPrey() const;
    // The axis of the larger distance; a diagonal is decided at random.
    eng::Vec2i DirToPrey(const Entity& prey) const;
};

}  // namespace tg
