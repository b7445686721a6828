#pragma once
// A collectible the hero carries and places later (bombs, sticky bombs, mines). It falls and
// rolls like a boulder but crushes nothing; the hero picks it up when it carries nothing or
// the same kind.
#include <cstdint>
#include <string>

#include "world/FallingEntity.h"
#include "world/ItemKinds.h"

namespace tg {

class Item : public FallingEntity {
public:
    tg::ItemKind ItemKind = tg::ItemKind::NONE;

    // Not while it moves; otherwise when the hero carries nothing or the same kind.
    bool CanHeroMoveIn(Hero& hero) override;
    // Reads the "ItemKind" setting.
    void ApplyTemplate(const EntityTemplate& tmpl) override;
    // Placed by the hero on a free cell next to it: a bomb lights its fuse, a mine arms.
    virtual void OnPlacedByHero() {}

protected:
    // The hero picks it up when it carries nothing or the same kind.
    void OnCollisionButNotFallingOn(Entity& other) override;
};

}  // namespace tg
