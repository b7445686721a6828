#pragma once
// Base of the adventure level generators: the catalogue tokens they write and a toolkit of
// grid operations. Every draw comes from eng::Random::Shared(), so one seed gives one level.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "levels/GenGrid.h"
#include "levels/PlayState.h"

namespace tg {

class LevelsPack;
class TilesAndEntities;

// The catalogue tokens a generator writes or looks for, and what one time bonus is worth in
// seconds.
struct GenRefs {
    char16_t EmptyTile = u' ';
    char16_t WallTile = u'#';
    char16_t DestructibleWallTile = u'%';
    char16_t EarthTile = u'-';
    char16_t VoidTile = u'.';
    char16_t Hero = u'@';
    char16_t Exit = u'&';
    char16_t Diamond = u'*';
    char16_t ExtraDiamond = u'+';
    char16_t Boulder = u'O';
    char16_t BonusTime = u't';
    int32_t BonusTimeValue = 10;
    std::vector<char16_t> Spawners = {u'A', u'G', u'M'};  // templates of kind SPAWNER
    std::vector<char16_t> Bombs = {u'b', u'k'};           // templates of class Bomb

    static GenRefs FromCatalogue(const TilesAndEntities& catalogue);
};

class AdventureGenerator {
public:
    virtual ~AdventureGenerator() = default;

    std::string Name = "AdventureGenerator";  // asset name, starts the generator's log lines
    GenRefs Refs;

    // The level lines for this seed and size, or nothing when the seed gives no valid level.
    virtual std::optional<std::vector<std::string>> GenerateAdventureLevel(const LevelsPack& adventurePack,
                                                                           int32_t seed, LevelSize levelSize) = 0;
    // False (with the reason) when the settings can never give a level, so that nobody keeps
    // drawing seeds for nothing.
    virtual bool IsUsable(std::string* why) const = 0;

    // Toolkit.
    static std::vector<std::string> LevelArrayToLevelLines(const LevelArray& array);
    static void Set(LevelArray& array, int32_t x, int32_t y, char16_t token);
    void Clear(LevelArray& array, int32_t x, int32_t y) const;
    // Outline only: top and bottom rows, left and right columns.
    static void SetRect(LevelArray& array, int32_t x, int32_t y, int32_t width, int32_t height, char16_t tile);
    static GenCell RollPos(int32_t x, int32_t y, int32_t width, int32_t height);
    // Redraws until the cell is not empty; the rectangle must hold a non-empty cell.
    static GenCell RollPosNotEmpty(const LevelArray& array, int32_t x, int32_t y, int32_t width, int32_t height);
    static bool IsEmpty(const LevelArray& array, int32_t x, int32_t y);
    static void ReplaceEmptySpaces(LevelArray& array, int32_t x, int32_t y, int32_t width, int32_t height,
                                   char16_t replaceWith);
    // Writes the entity, then turns the cells within range around it into earth, sparing
    // walls, heroes, exits, column 0 and line 0.
    void Place(LevelArray& array, int32_t x, int32_t y, char16_t entity, int32_t range) const;
    static bool IsEntity(const LevelArray& array, int32_t x, int32_t y, const std::vector<char16_t>& entities);
    // Labels every cell with the area of the entity of interest it connects to (smallest label
    // wins where areas touch). The grid must have a ring of walls as its border.
    AreaLabels MapReachableEntitiesAreas(const LevelArray& array,
                                         const std::vector<char16_t>& entitiesOfInterest) const;
};

}  // namespace tg
