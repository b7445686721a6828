#include "editor/BaseGameBrush.h"

#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/TileMap.h"
#include "world/Entity.h"
#include "world/EntityFactory.h"
#include "world/GameTile.h"

namespace tg {

eng::TileMap* BaseGameBrush::Map(eng::GameObject& brushTarget) {
    if (!_map) _map = brushTarget.GetComponent<eng::TileMap>();
    return _map;
}

GameTile* BaseGameBrush::TileAt(eng::GameObject& brushTarget, eng::Vec3i position) {
    eng::TileMap* map = Map(brushTarget);
    return map ? dynamic_cast<GameTile*>(map->GetTile(position)) : nullptr;
}

bool BaseGameBrush::IsSolidNotDiggable(const GameTile* tile) {
    return !tile || (tile->IsSolid() && !tile->IsDiggable());
}

void BaseGameBrush::Erase(eng::GameObject&, eng::Vec3i) {}

void BaseGameBrush::BoxFill(eng::GameObject& brushTarget, eng::BoundsInt box) {
    for (int32_t y = box.YMin(); y < box.YMax(); ++y)
        for (int32_t x = box.XMin(); x < box.XMax(); ++x) Paint(brushTarget, {x, y, 0});
}

BaseGameBrush::Key BaseGameBrush::KeyOf(eng::Vec3 world) {
    return {static_cast<int32_t>(std::lround(world.x)), static_cast<int32_t>(std::lround(world.y))};
}

void BaseGameBrush::Remember(eng::GameObject* entity) {
    _entities[KeyOf(entity->transform().Position())].push_back(&entity->transform());
}

void BaseGameBrush::IndexEntities(eng::Scene& scene) {
    if (_indexed) return;
    _indexed = true;
    for (Entity* e : scene.FindObjectsOfType<Entity>(true)) Remember(&e->gameObject());
}

eng::GameObject* BaseGameBrush::GetEntityAt(eng::GameObject& brushTarget, eng::Vec3i position) {
    IndexEntities(brushTarget.GetScene());
    eng::TileMap* map = Map(brushTarget);
    const eng::Vec3 at =
        map ? map->CellToWorld(position) : eng::Vec3(static_cast<float>(position.x), static_cast<float>(position.y));
    const Key centre = KeyOf(at);
    eng::GameObject* best = nullptr;
    // Anything less than a unit away has its nearest cell within one of the position's.
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            auto it = _entities.find({centre.first + dx, centre.second + dy});
            if (it == _entities.end()) continue;
            for (const NodeRef& ref : it->second) {
                eng::Transform* node = ref.Get();
                if (!node) continue;
                const eng::Vec3 p = node->Position();
                const eng::Vec2 d{p.x - at.x, p.y - at.y};
                if (d.Length() >= 1) continue;
                if (!best || node->gameObject().Id() < best->Id()) best = &node->gameObject();
            }
        }
    return best;
}

eng::GameObject* BaseGameBrush::AddEntityAt(eng::GameObject& brushTarget, const EntityTemplate& tmpl,
                                            eng::Vec3i position) {
    eng::Scene& scene = brushTarget.GetScene();
    IndexEntities(scene);
    eng::GameObject* parent = scene.Find("entities", true);
    Entity* entity = EntityFactory::Create(scene, tmpl, parent ? &parent->transform() : nullptr);
    if (!entity) return nullptr;
    eng::TileMap* map = Map(brushTarget);
    entity->transform().SetPosition(map ? map->CellToWorld(position)
                                        : eng::Vec3(static_cast<float>(position.x), static_cast<float>(position.y)));
    Remember(&entity->gameObject());
    return &entity->gameObject();
}

void BaseGameBrush::DestroyEntity(eng::GameObject* entity) { eng::GameObject::Destroy(entity); }

}  // namespace tg
