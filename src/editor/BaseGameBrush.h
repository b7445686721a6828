#pragma once
// Authoring brushes: a level author paints entities and tiles into a scene's tile map cell by
// cell or over a box (the paint command-line tool drives them). Entities a brush places are
// ordinary entity objects of the scene, on their cell's world position.
#include "engine/Math.h"

namespace eng {
class GameObject;
class Scene;
class TileMap;
}  // namespace eng

namespace tg {

class GameTile;
struct EntityTemplate;

class BaseGameBrush {
public:
    virtual ~BaseGameBrush() = default;

    // brushTarget holds the tile map painted into; position is a cell (z 0).
    virtual void Paint(eng::GameObject& brushTarget, eng::Vec3i position) = 0;
    virtual void Erase(eng::GameObject& brushTarget, eng::Vec3i position);
    // Paint on every cell of the box.
    virtual void BoxFill(eng::GameObject& brushTarget, eng::BoundsInt box);

    // The first entity object (by creation) less than 1 unit from the cell's world position.
    // Brushes only run while a level is authored, so this looks at every entity of the scene:
    // whoever placed them, and wherever they stand.
    eng::GameObject* GetEntityAt(eng::GameObject& brushTarget, eng::Vec3i position);
    // An entity object of tmpl on the cell's world position, under the scene's "entities"
    // object when there is one; null (logged) when its class is unknown.
    eng::GameObject* AddEntityAt(eng::GameObject& brushTarget, const EntityTemplate& tmpl, eng::Vec3i position);
    // Destroys an entity object at once.
    static void DestroyEntity(eng::GameObject* entity);

protected:
    eng::TileMap* Map(eng::GameObject& brushTarget);
    GameTile* TileAt(eng::GameObject& brushTarget, eng::Vec3i position);
    // No tile, or a solid one that cannot be dug.
    static bool IsSolidNotDiggable(const GameTile* tile);

    eng::TileMap* _map = nullptr;  // found on first use
};

}  // namespace tg
