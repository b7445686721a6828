/*
 * Sets up a diamond from its template, lets it crush entities of a crushable kind, and passes it
 * to the collector that touches it.
 */
#include "inhabitants/Diamond.h"

#include "inhabitants/DiamondCollector.h"
#include "world/EntityTemplate.h"

namespace tg {

bool Diamond::CanHeroMoveIn(Hero& /*hero*/) { return !IsMoving(); }

void Diamond::ApplyTemplate(const EntityTemplate& tmpl) {
    FallingEntity::ApplyTemplate(tmpl);
    IsRequiredToWinLevel = tmpl.Setting<bool>("IsRequiredToWinLevel", IsRequiredToWinLevel);
    DiamondCollectValue = tmpl.Setting<int32_t>("DiamondCollectValue", DiamondCollectValue);
}

bool Diamond::CanCrush(const Entity& entityUnder) const { return IsCrushableKind(entityUnder.Kind); }

void Diamond::OnCollisionButNotFallingOn(Entity& other) {
    if (other.Kind != EntityKind::HERO) return;
    // The collector decides what happens next; the diamond does not remove itself here.
    if (auto* collector = dynamic_cast<DiamondCollector*>(&other)) collector->OnDiamondCollected(*this);
}

}  // namespace tg
