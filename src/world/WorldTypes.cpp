/*
 * Converts between enumerations and their names through tables in which a name's position is its
 * enumerator's number. The tables must therefore keep the order of the enumerations in the header.
 */
#include "world/WorldTypes.h"

#include <array>

namespace tg {
namespace {

constexpr std::array<const char*, 4> kTileTypeNames{"VOID", "EARTH", "WALL", "DESTRUCTIBLE_WALL"};
constexpr std::array<const char*, 9> kKindNames{"HERO",         "BOULDER", "DIAMOND", "MONSTER", "EXIT",
                                                "DESTRUCTIBLE", "BONUS",   "ITEM",    "SPAWNER"};
constexpr std::array<const char*, 5> kDeathNames{"NONE", "CRUSHED", "ENEMY", "EXPLOSION", "TIMEOUT"};

template <size_t N>
std::string NameOf(const std::array<const char*, N>& names, int32_t value) {
    // Value 2 in the death table gives "ENEMY", while 7 lies past its end and comes back as "7".
    if (value >= 0 && static_cast<size_t>(value) < N) return names[static_cast<size_t>(value)];
    return std::to_string(value);
}

template <size_t N, class E>
bool Parse(const std::array<const char*, N>& names, const std::string& text, E& out) {
    // The match is exact, so "earth" fails; on failure out keeps whatever the caller put there.
    for (size_t i = 0; i < N; ++i)
        if (text == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

}  // namespace

std::string ToString(TileType type) { return NameOf(kTileTypeNames, static_cast<int32_t>(type)); }
std::string ToString(EntityDeath death) { return NameOf(kDeathNames, static_cast<int32_t>(death)); }

bool TileTypeFromString(const std::string& text, TileType& out) { return Parse(kTileTypeNames, text, out); }
bool EntityKindFromString(const std::string& text, EntityKind& out) { return Parse(kKindNames, text, out); }

}  // namespace tg
