/*
 * Goes through the refusals first, then clears the cell, digs and places, so a refused paint
 * changes neither tile nor entity. Erase removes just the entity and leaves the tile.
 */
#include "editor/EntityBrush.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TileMap.h"
#include "world/GameTile.h"

namespace tg {

void EntityBrush::Paint(eng::GameObject& brushTarget, eng::Vec3i position) {
    if (!Entity) {
        Erase(brushTarget, position);
        return;
    }
    if (NoEntityOnSolidTiles && IsSolidNotDiggable(TileAt(brushTarget, position))) return;
    if (eng::GameObject* there = GetEntityAt(brushTarget, position)) {
        if (DontOverwriteEntity) {
            eng::Log::Info("entity brush: another entity " + there->Name() + " already there, don't add there " +
                           position.XY().ToString());
            return;
        }
        eng::Log::Info("entity brush: overwrite entity " + there->Name());
        // The old entity goes before the new one is added, so the two never share the cell.
        DestroyEntity(there);
    }
    // With AutoDig off the entity stands on whatever tile the cell had.
    if (AutoDig)
        if (eng::TileMap* map = Map(brushTarget)) map->SetTile(position, AutoDigReplaceWithTile);
    AddEntityAt(brushTarget, *Entity, position);
}

void EntityBrush::Erase(eng::GameObject& brushTarget, eng::Vec3i position) {
    if (eng::GameObject* there = GetEntityAt(brushTarget, position)) {
        eng::Log::Info("erasing " + there->Name());
        DestroyEntity(there);
    }
}

}  // namespace tg
