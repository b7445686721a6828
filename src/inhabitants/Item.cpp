/*
 * Lets the hero take an item: CanHeroMoveIn opens the cell only while the item rests, but a
 * contact hands it over even in motion, if CanPickupItem agrees.
 */
#include "inhabitants/Item.h"

#include "inhabitants/Hero.h"
#include "world/EntityTemplate.h"

namespace tg {

bool Item::CanHeroMoveIn(Hero& hero) { return !IsMoving() && hero.CanPickupItem(*this); }

void Item::ApplyTemplate(const EntityTemplate& tmpl) {
    FallingEntity::ApplyTemplate(tmpl);
    ItemKindFromString(tmpl.Setting<std::string>("ItemKind", ToString(ItemKind)), ItemKind);
}

void Item::OnCollisionButNotFallingOn(Entity& other) {
    auto* hero = dynamic_cast<Hero*>(&other);
    if (hero && hero->CanPickupItem(*this)) hero->OnItemCollected(*this);
}

}  // namespace tg
