#pragma once
// Small enumerations shared by the cave: what a tile is, what an entity is, how it died.
#include <cstdint>
#include <string>

namespace tg {

enum class TileType : int32_t { VOID = 0, EARTH = 1, WALL = 2, DESTRUCTIBLE_WALL = 3 };

enum class EntityKind : int32_t {
    HERO = 0,
    BOULDER = 1,
    DIAMOND = 2,
    MONSTER = 3,
    EXIT = 4,
    DESTRUCTIBLE = 5,
    BONUS = 6,
    ITEM = 7,
    SPAWNER = 8,
};

enum class EntityDeath : int32_t { NONE = 0, CRUSHED = 1, ENEMY = 2, EXPLOSION = 3, TIMEOUT = 4 };

// Enumeration names ("EARTH"); a value outside the enumeration gives its number.
std::string ToString(TileType type);
std::string ToString(EntityDeath death);

// Parses an enumeration name; false when the text names no value.
bool TileTypeFromString(const std::string& text, TileType& out);
bool EntityKindFromString(const std::string& text, EntityKind& out);

}  // namespace tg
