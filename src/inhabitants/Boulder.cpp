/*
 * Lets a boulder crush entities of a crushable kind and destructible tiles, while a mere touch
 * does nothing.
 */
#include "inhabitants/Boulder.h"

#include "world/GameTile.h"

namespace tg {

bool Boulder::CanCrush(const Entity& entityUnder) const { return IsCrushableKind(entityUnder.Kind); }

bool Boulder::CanCrush(const GameTile& tileUnder) const { return tileUnder.IsDestructible(); }

void Boulder::OnCollisionButNotFallingOn(Entity& /*other*/) {}

}  // namespace tg
