/*
 * Paint draws once per cell, before looking at it, so skipped cells use up a draw too. The tile is
 * handled first, then the entity.
 */
#include "editor/ChanceBrush.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/TileMap.h"
#include "world/GameTile.h"

namespace tg {

void ChanceBrush::Paint(eng::GameObject& brushTarget, eng::Vec3i position) {
    const float draw = Draw ? Draw() : eng::Random::Shared().Value();
    // With Prob 0.25, a draw of 0.25 still changes the cell and 0.26 does not.
    if (draw > Prob) return;
    GameTile* before = TileAt(brushTarget, position);
    if (!before) return;
    const bool refused = NotOnSolidTiles && IsSolidNotDiggable(before);
    if (Tile && !refused)
        if (eng::TileMap* map = Map(brushTarget)) map->SetTile(position, Tile);
    if (!Entity || refused) return;
    if (eng::GameObject* there = GetEntityAt(brushTarget, position)) {
        // The tile may already be set here; keeping the occupant stops only the new entity.
        if (DontOverwriteEntity) {
            eng::Log::Info("chance brush: another entity " + there->Name() + " already there, don't add there " +
                           position.XY().ToString());
            return;
        }
        DestroyEntity(there);
    }
    AddEntityAt(brushTarget, *Entity, position);
}

}  // namespace tg
