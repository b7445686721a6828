#include "inhabitants/ExplosiveItem.h"

#include "inhabitants/Bomb.h"
#include "world/Cave.h"
#include "world/GameTile.h"

namespace tg {

void ExplosiveItem::Explode(EntityDeath cause) {
    if (_isRemoved) return;
    const eng::Vec2i center = _cell;
    Item::Explode(cause);
    Cave* cave = this->cave();
    if (!cave) return;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = 1; dx >= -1; --dx) {
            if (dx == 0 && dy == 0) continue;
            const eng::Vec2i c = center + eng::Vec2i{dx, dy};
            // Only the registered entity: one in transit is hit where it is going.
            Entity* e = cave->GetEntityAt(c);
            if (e && !e->IsRemoved() && e->Kind != EntityKind::EXIT) {
                if (auto* bomb = dynamic_cast<Bomb*>(e)) {
                    // A bomb this blast (or another in the same step) has just lit waits for its fuse.
                    if (!bomb->IsIgnited())
                        bomb->IgniteFuse();
                    else if (!bomb->HasJustBeenIgnitedThisFrame())
                        bomb->Explode(EntityDeath::EXPLOSION);
                } else {
                    e->Explode(EntityDeath::EXPLOSION);
                }
            }
            cave->Effects().PlayExplosion(ExplosionTemplate, c, ExplosionTint);
            const GameTile& tile = cave->GetTileAt(c);
            if (tile.IsDiggable())
                cave->DigAt(c, false);
            else if (tile.IsDestructible())
                cave->ExplodeTileAt(c, true);
        }
}

}  // namespace tg
