#pragma once
// Reads and writes the level text format: one character per cell, first line = top row.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {
class TileMap;
}

namespace tg {

class Entity;
class GameTile;
class TilesAndEntities;
struct EntityTemplate;

// Level text lines, UTF-8, first line on top.
using LevelLines = std::vector<std::string>;

class TextLevelParser {
public:
    static constexpr int32_t MAX_LEVEL_SIDE = 1024;
    // What a byte that is not UTF-8 text reads as: one character, which no token may be.
    static constexpr char16_t NOT_TEXT = u'\uFFFD';

    using WidthHeightParsed = std::function<void(int32_t width, int32_t height)>;
    using TileParsed = std::function<void(eng::Vec3i cell, GameTile& tile)>;
    using EntityParsed = std::function<void(eng::Vec2i cell, const EntityTemplate& tmpl)>;
    using EntityAt = std::function<const Entity*(eng::Vec2i cell)>;
    using TemplateAt = std::function<const EntityTemplate*(eng::Vec2i cell)>;

    TextLevelParser() = default;
    explicit TextLevelParser(const TilesAndEntities* refs, bool verboseLog = true)
        : Refs(refs), VerboseLog(verboseLog) {}

    const TilesAndEntities* Refs = nullptr;
    bool VerboseLog = true;

    GameTile* TokenToTile(char16_t c) const;
    const EntityTemplate* TokenToEntityTemplate(char16_t c) const;

    // Reports the size, then every tile (rows bottom to top, each left to right), then every
    // entity with the VOID tile under it. Any callback may be empty. Lines that are not a
    // valid level are rejected before anything is reported: logged, false returned. The
    // lines are read as LevelRows gives them.
    bool ParseLevel(const LevelLines& lines, const WidthHeightParsed& onWidthHeightParsed,
                    const TileParsed& onTileParsed, const EntityParsed& onEntityParsed) const;

    // The level held in a tile map; getEntityAt says which entity stands on a cell.
    LevelLines LevelToLines(const eng::TileMap& map, const EntityAt& getEntityAt) const;
    // The same where the cells hold templates instead of entities (the level editor).
    LevelLines LevelToLinesOfTemplates(const eng::TileMap& map, const TemplateAt& getTemplateAt) const;

    // The rows of a level as its file holds them: a UTF-8 byte order mark before the first
    // line is skipped and blank lines after the last row are dropped.
    static LevelLines LevelRows(const LevelLines& lines);
    // Checks that the rows of lines form a level: not empty, no NUL byte, no line shorter than
    // the first, at most MAX_LEVEL_SIDE cells wide and high. On failure fills error with what
    // is wrong.
    static bool ValidateLevelLines(const LevelLines& lines, std::string* error);

    // UTF-8 <-> 16-bit characters, as tokens are compared. Each byte that is not part of a
    // valid UTF-8 sequence decodes as one NOT_TEXT.
    static std::u16string DecodeLine(const std::string& utf8);
    static std::string EncodeToken(char16_t c);

private:
    class TokenTable;
};

}  // namespace tg
