/*
 * Grid toolkit for level generators: it takes the tokens from the catalogue, writes and fills
 * cells, rolls random positions, labels connected areas, and turns a grid into text lines. The
 * methods work on a grid the caller owns and keep no state beyond Refs. Random positions come from
 * one shared generator, so the number and order of draws are part of what a seed produces. Set
 * drops writes outside the grid, while IsEmpty and IsEntity expect coordinates inside it.
 */
#include "levels/AdventureGenerator.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Random.h"
#include "world/TextLevelParser.h"
#include "world/TilesAndEntities.h"

namespace tg {

GenRefs GenRefs::FromCatalogue(const TilesAndEntities& catalogue) {
    GenRefs r;
    r.EmptyTile = catalogue.EmptyTile;
    r.WallTile = catalogue.WallTile.MapFileToken;
    r.DestructibleWallTile = catalogue.DestructibleWallTile.MapFileToken;
    r.EarthTile = catalogue.EarthTile.MapFileToken;
    r.VoidTile = catalogue.VoidTile.MapFileToken;
    r.Hero = catalogue.Hero.MapFileToken;
    r.Exit = catalogue.Exit.MapFileToken;
    r.Diamond = catalogue.Diamond.MapFileToken;
    r.ExtraDiamond = catalogue.ExtraDiamond.MapFileToken;
    r.Boulder = catalogue.Boulder.MapFileToken;
    r.BonusTime = catalogue.BonusTime.MapFileToken;
    r.BonusTimeValue = catalogue.BonusTime.Setting<int32_t>("BonusValue", 0);
    // The defaults already hold tokens, which would otherwise stay beside those of the catalogue.
    r.Spawners.clear();
    r.Bombs.clear();
    for (const EntityTemplate* t : catalogue.Entities) {
        if (t->Kind == EntityKind::SPAWNER) r.Spawners.push_back(t->MapFileToken);
        if (t->Class == "Bomb") r.Bombs.push_back(t->MapFileToken);
    }
    return r;
}

std::vector<std::string> AdventureGenerator::LevelArrayToLevelLines(const LevelArray& array) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(array.Height()));
    for (int32_t y = 0; y < array.Height(); ++y) {
        std::string line;
        line.reserve(static_cast<size_t>(array.Width()));
        for (int32_t x = 0; x < array.Width(); ++x) {
            const char16_t c = array(x, y);
            // Tokens below 0x80 are one byte; others go through the encoder and may take several,
            // so a line can have more bytes than the grid has columns.
            if (c < 0x80)
                line += static_cast<char>(c);
            else
                line += TextLevelParser::EncodeToken(c);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void AdventureGenerator::Set(LevelArray& array, int32_t x, int32_t y, char16_t token) {
    if (array.Contains(x, y)) array(x, y) = token;
}

void AdventureGenerator::Clear(LevelArray& array, int32_t x, int32_t y) const { Set(array, x, y, Refs.EmptyTile); }

// With x 2, y 3, width 4 and height 3 this writes rows 3 and 5 and columns 2 and 5. Parts outside
// the grid are dropped by Set.
void AdventureGenerator::SetRect(LevelArray& array, int32_t x, int32_t y, int32_t width, int32_t height,
                                 char16_t tile) {
    for (int32_t i = x; i < x + width; ++i) {
        Set(array, i, y, tile);
        Set(array, i, y + height - 1, tile);
    }
    for (int32_t j = y; j < y + height; ++j) {
        Set(array, x, j, tile);
        Set(array, x + width - 1, j, tile);
    }
}

GenCell AdventureGenerator::RollPos(int32_t x, int32_t y, int32_t width, int32_t height) {
    auto& rng = eng::Random::Shared();
    GenCell c;
    // x is drawn before y; swapping them would change the level a seed gives. The upper ends are
    // excluded: x 1 and width 3 give 1 to 3.
    c.x = rng.Range(x, x + width);
    c.y = rng.Range(y, y + height);
    return c;
}

GenCell AdventureGenerator::RollPosNotEmpty(const LevelArray& array, int32_t x, int32_t y, int32_t width,
                                            int32_t height) {
    // Each rejected cell costs another two draws, so the grid's content affects the rolls that
    // follow.
    GenCell c = RollPos(x, y, width, height);
    while (IsEmpty(array, c.x, c.y)) c = RollPos(x, y, width, height);
    return c;
}

bool AdventureGenerator::IsEmpty(const LevelArray& array, int32_t x, int32_t y) {
    const char16_t c = array(x, y);
    return c == 0 || c == u' ';
}

void AdventureGenerator::ReplaceEmptySpaces(LevelArray& array, int32_t x, int32_t y, int32_t width, int32_t height,
                                            char16_t replaceWith) {
    // The rectangle is cut to the grid first, because the cells are accessed without Set.
    for (int32_t i = std::max(x, 0); i < std::min(x + width, array.Width()); ++i)
        for (int32_t j = std::max(y, 0); j < std::min(y + height, array.Height()); ++j)
            if (IsEmpty(array, i, j)) array(i, j) = replaceWith;
}

// Entities placed earlier are overwritten too, so a diamond next to a later placement with range 1
// becomes earth; the order of calls matters.
void AdventureGenerator::Place(LevelArray& array, int32_t x, int32_t y, char16_t entity, int32_t range) const {
    Set(array, x, y, entity);
    if (range <= 0) return;
    for (int32_t i = std::max(x - range, 1); i <= x + range && i < array.Width(); ++i) {
        for (int32_t j = std::max(y - range, 1); j <= y + range && j < array.Height(); ++j) {
            if (i == x && j == y) continue;
            const char16_t c = array(i, j);
            if (c == Refs.WallTile || c == Refs.Hero || c == Refs.Exit) continue;
            array(i, j) = Refs.EarthTile;
        }
    }
}

bool AdventureGenerator::IsEntity(const LevelArray& array, int32_t x, int32_t y,
                                  const std::vector<char16_t>& entities) {
    const char16_t c = array(x, y);
    return std::find(entities.begin(), entities.end(), c) != entities.end();
}

// Gives each entity of interest its own number, then lets smaller numbers spread between
// neighbours until a full pass changes nothing. Numbers only appear or get smaller, so this ends.
// Entities 1 and 2 joined by earth both finish as 1, while cells that no label reached stay 0.
AreaLabels AdventureGenerator::MapReachableEntitiesAreas(const LevelArray& array,
                                                         const std::vector<char16_t>& entitiesOfInterest) const {
    const int32_t w = array.Width();
    const int32_t h = array.Height();
    AreaLabels labels(w, h, 0);
    int32_t next = 1;
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y)
            if (IsEntity(array, x, y, entitiesOfInterest)) labels(x, y) = next++;

    auto label = [&](int32_t x, int32_t y) { return labels.Contains(x, y) ? labels(x, y) : 0; };
    auto open = [&](int32_t x, int32_t y) {
        if (!array.Contains(x, y)) return false;
        const char16_t c = array(x, y);
        return c == Refs.EarthTile || c == Refs.VoidTile;
    };

    bool changed = true;
    while (changed) {
        changed = false;
        for (int32_t x = 0; x < w; ++x) {
            for (int32_t y = 0; y < h; ++y) {
                const char16_t c = array(x, y);
                // Walls and exits never take a label from a neighbour, but an exit seeded as an
                // entity of interest still passes its own on.
                if (c == Refs.WallTile || c == Refs.Exit) continue;
                // Neighbours in a fixed order; on equal labels the first one is the giver.
                const GenCell around[4] = {{x - 1, y}, {x, y - 1}, {x, y + 1}, {x + 1, y}};
                int32_t best = 0;
                int giver = -1;
                for (int k = 0; k < 4; ++k) {
                    const int32_t l = label(around[k].x, around[k].y);
                    if (l != 0 && (best == 0 || l < best)) {
                        best = l;
                        giver = k;
                    }
                }
                if (best == 0) continue;
                int32_t& mine = labels(x, y);
                if (mine != 0 && mine <= best) continue;
                if (c == Refs.Boulder) {
                    // Coming down onto a boulder, or reaching one boxed in, does not count as
                    // getting past it.
                    if (giver == 1) continue;
                    // Two of left, below and right must be earth or void. Earth on the left and
                    // void on the right is enough; a boulder with one open side takes no label.
                    const int room = (open(x - 1, y) ? 1 : 0) + (open(x, y + 1) ? 1 : 0) + (open(x + 1, y) ? 1 : 0);
                    if (room < 2) continue;
                }
                mine = best;
                changed = true;
            }
        }
    }
    return labels;
}

}  // namespace tg
