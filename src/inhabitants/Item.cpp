/*
 * Converts item kinds to and from their names and decides when the hero may step onto an item and
 * take it. Both the entry test and the contact ask Hero::CanPickupItem, and the contact hands the
 * item to the hero.
 */
#include "inhabitants/Item.h"

#include "inhabitants/Hero.h"
#include "world/EntityTemplate.h"

namespace tg {

std::string ToString(ItemKind kind) {
    switch (kind) {
        case ItemKind::NONE: return "NONE";
        case ItemKind::BOMB: return "BOMB";
        case ItemKind::MINE: return "MINE";
        case ItemKind::STICKY_BOMB: return "STICKY_BOMB";
    }
    return std::to_string(static_cast<int32_t>(kind));
}

bool ItemKindFromString(const std::string& text, ItemKind& out) {
    // Compares with ToString's names, so a number such as "7" is refused and out stays untouched.
    for (ItemKind k : {ItemKind::NONE, ItemKind::BOMB, ItemKind::MINE, ItemKind::STICKY_BOMB})
        if (ToString(k) == text) {
            out = k;
            return true;
        }
    return false;
}

bool Item::CanHeroMoveIn(Hero& hero) { return !IsMoving() && hero.CanPickupItem(*this); }

void Item::ApplyTemplate(const EntityTemplate& tmpl) {
    FallingEntity::ApplyTemplate(tmpl);
    // The current kind is the default, and an unknown name leaves it unchanged.
    ItemKindFromString(tmpl.Setting<std::string>("ItemKind", ToString(ItemKind)), ItemKind);
}

void Item::OnCollisionButNotFallingOn(Entity& other) {
    auto* hero = dynamic_cast<Hero*>(&other);
    if (hero && hero->CanPickupItem(*this)) hero->OnItemCollected(*this);
}

}  // namespace tg
