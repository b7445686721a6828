#pragma once
// A collectible the hero carries and places later (bombs, sticky bombs, mines). It falls and
// rolls like a boulder but crushes nothing; the hero picks it up when it carries nothing or
// the same kind.
#include <cstdint>
#include <string>

#include "world/FallingEntity.h"

namespace tg {

enum class ItemKind : int32_t { NONE = 0, BOMB = 1, MINE = 2, STICKY_BOMB = 3 };

// Enumeration names ("BOMB"); a value outside the enumeration gives its number.
std::string ToString(ItemKind kind);
bool ItemKindFromString(const std::string& text, ItemKind& out);

class Item : public FallingEntity {
public:
    tg::ItemKind ItemKind = tg::ItemKind::NONE;

    // Not while it moves; otherwise when the hero carries nothing or the same kind.
    bool CanHeroMoveIn(Hero& hero) override;
    // Reads the "ItemKind" setting.
    void ApplyTemplate(const EntityTemplate& tmpl) override;

protected:
    // The hero picks it up when it carries nothing or the same kind.
    void OnCollisionButNotFallingOn(Entity& other) override;
};

}  // namespace tg
