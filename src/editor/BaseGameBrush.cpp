/*
 * Shared ground for brushes: Paint is left to the subclass, while BoxFill repeats it over cells
 * and the helpers look up tiles and find, add or destroy entities. Cells become world positions
 * through the target's tile map; without a map, the cell's x and y serve as the position directly.
 */
#include "editor/BaseGameBrush.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/TileMap.h"
#include "world/Entity.h"
#include "world/EntityFactory.h"
#include "world/GameTile.h"

namespace tg {

eng::TileMap* BaseGameBrush::Map(eng::GameObject& brushTarget) {
    // The first map found is kept, so one brush instance serves one target; a failed lookup is
    // repeated on the next call.
    if (!_map) _map = brushTarget.GetComponent<eng::TileMap>();
    return _map;
}

GameTile* BaseGameBrush::TileAt(eng::GameObject& brushTarget, eng::Vec3i position) {
    eng::TileMap* map = Map(brushTarget);
    // Null covers a missing map, an empty cell and a tile that is not a GameTile.
    return map ? dynamic_cast<GameTile*>(map->GetTile(position)) : nullptr;
}

bool BaseGameBrush::IsSolidNotDiggable(const GameTile* tile) {
    return !tile || (tile->IsSolid() && !tile->IsDiggable());
}

void BaseGameBrush::Erase(eng::GameObject&, eng::Vec3i) {}

void BaseGameBrush::BoxFill(eng::GameObject& brushTarget, eng::BoundsInt box) {
    // The upper bounds are exclusive: XMin 2 and XMax 5 paint columns 2, 3 and 4.
    for (int32_t y = box.YMin(); y < box.YMax(); ++y)
        for (int32_t x = box.XMin(); x < box.XMax(); ++x) Paint(brushTarget, {x, y, 0});
}

eng::GameObject* BaseGameBrush::GetEntityAt(eng::GameObject& brushTarget, eng::Vec3i position) {
    eng::TileMap* map = Map(brushTarget);
    const eng::Vec3 at =
        map ? map->CellToWorld(position) : eng::Vec3(static_cast<float>(position.x), static_cast<float>(position.y));
    eng::GameObject* first = nullptr;
    for (Entity* e : brushTarget.GetScene().FindObjectsOfType<Entity>(true)) {
        const eng::Vec3 p = e->transform().Position();
        // An entity offset by (0.5, 0.5) is about 0.71 away and matches; one exactly a unit away
        // does not.
        if (eng::Vec2{p.x - at.x, p.y - at.y}.Length() >= 1) continue;
        // The lowest Id wins, whatever order the search returns.
        if (!first || e->gameObject().Id() < first->Id()) first = &e->gameObject();
    }
    return first;
}

eng::GameObject* BaseGameBrush::AddEntityAt(eng::GameObject& brushTarget, const EntityTemplate& tmpl,
                                            eng::Vec3i position) {
    eng::Scene& scene = brushTarget.GetScene();
    eng::GameObject* parent = scene.Find("entities", true);
    Entity* entity = EntityFactory::Create(scene, tmpl, parent ? &parent->transform() : nullptr);
    if (!entity) return nullptr;
    eng::TileMap* map = Map(brushTarget);
    entity->transform().SetPosition(map ? map->CellToWorld(position)
                                        : eng::Vec3(static_cast<float>(position.x), static_cast<float>(position.y)));
    return &entity->gameObject();
}

void BaseGameBrush::DestroyEntity(eng::GameObject* entity) { eng::GameObject::Destroy(entity); }

}  // namespace tg
