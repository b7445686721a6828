/*
 * Converts between level text and cells, where a cell is one 16-bit character. Reading trims and
 * validates the lines, decodes the rows that are not plain ASCII, then walks the cells twice, for
 * tiles and then for entities, and reports through callbacks. Characters are looked up in a table
 * built for that one parse. Writing walks a tile map from its top row down and encodes each cell's
 * token as UTF-8. The catalogue in Refs supplies the tokens for reading and the empty character
 * for writing, and it must stay alive while the parser is used.
 */
#include "world/TextLevelParser.h"

#include "engine/Log.h"
#include "engine/TileMap.h"
#include "world/Entity.h"
#include "world/EntityTemplate.h"
#include "world/GameTile.h"
#include "world/TilesAndEntities.h"

namespace tg {
namespace {

// Length in bytes of the UTF-8 sequence at s[i], or 0 when it is not valid UTF-8
// (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut short).
size_t Utf8SequenceLength(const std::string& s, size_t i) {
    // Where char is signed, a lead byte such as 0xE2 would be negative and pass as ASCII without
    // this cast.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return 1;
    size_t len;
    uint32_t cp;
    // The top bits of the lead byte give the length and the others begin the code point. For E2 82
    // AC the length is 3 and cp goes from 2 to 0x82 to 0x20AC.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1Fu;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0Fu;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07u;
    } else {
        return 0;
    }
    // Must come before the loop, which reads the bytes that follow without a bounds check.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // Indexed by length. A smaller code point was written with more bytes than it needs: C0 80
    // gives 0, below the 0x80 for two bytes, and is refused.
    static constexpr uint32_t kMinForLength[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinForLength[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

bool IsAscii(const std::string& s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// 16-bit characters of a valid UTF-8 line (characters beyond U+FFFF take two).
size_t Utf16Length(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        const size_t len = Utf8SequenceLength(s, i);
        // An invalid byte counts as one character, just as DecodeLine emits one for it, so the
        // width checked in validation is the width ParseLevel can index.
        n += len == 4 ? 2 : 1;
        i += len == 0 ? 1 : len;
    }
    return n;
}

}  // namespace

std::u16string TextLevelParser::DecodeLine(const std::string& utf8) {
    std::u16string out;
    // No line gives more 16-bit characters than it has bytes, so one reservation is enough.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const size_t len = Utf8SequenceLength(utf8, i);
        // Only the one bad byte is consumed, so a valid sequence right behind it is still read.
        if (len <= 1) {
            out.push_back(len == 1 ? static_cast<char16_t>(utf8[i]) : NOT_TEXT);
            ++i;
            continue;
        }
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = b0 & (len == 2 ? 0x1Fu : len == 3 ? 0x0Fu : 0x07u);
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        // Split into a surrogate pair, which takes two cells. U+1F600 leaves 0xF600, whose upper
        // bits 0x3D give 0xD83D and whose lower bits 0x200 give 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

// Undoes DecodeLine for one character: 0xE9 becomes C3 A9. A lone surrogate would give bytes that
// DecodeLine does not accept, so it must not be a token; the catalogue's ReadToken refuses it.
std::string TextLevelParser::EncodeToken(char16_t c) {
    const auto cp = static_cast<uint32_t>(c);
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

LevelLines TextLevelParser::LevelRows(const LevelLines& lines) {
    LevelLines rows = lines;
    // The mark goes first, so that a file holding nothing else is left with a blank line, which is
    // then dropped.
    if (!rows.empty() && rows.front().rfind("\xEF\xBB\xBF", 0) == 0) rows.front().erase(0, 3);
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

bool TextLevelParser::ValidateLevelLines(const LevelLines& levelLines, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    const LevelLines lines = LevelRows(levelLines);
    if (lines.empty()) return fail("the level has no lines");
    if (lines.size() > static_cast<size_t>(MAX_LEVEL_SIDE))
        return fail("the level is " + std::to_string(lines.size()) + " lines high, more than " +
                    std::to_string(MAX_LEVEL_SIDE));
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        // Character 0 stands for "no entity" in WriteLines, so it must not get in as a token
        // either; the catalogue's ReadToken relies on this check.
        if (line.find('\0') != std::string::npos) return fail("line " + std::to_string(k + 1) + " holds a NUL byte");
    }
    const size_t width = Utf16Length(lines.front());
    if (width == 0) return fail("the first line of the level is empty");
    if (width > static_cast<size_t>(MAX_LEVEL_SIDE))
        return fail("the level is " + std::to_string(width) + " cells wide, more than " +
                    std::to_string(MAX_LEVEL_SIDE));
    // Only shorter lines fail. A longer one passes, and ParseLevel ignores what lies beyond the
    // width of the first line.
    for (size_t k = 1; k < lines.size(); ++k) {
        const size_t len = Utf16Length(lines[k]);
        if (len < width)
            return fail("line " + std::to_string(k + 1) + " is " + std::to_string(len) +
                        " characters long, shorter than the first line (" + std::to_string(width) + ")");
    }
    return true;
}

// Null is an ordinary answer here, for instance for an entity's token. The tile returned belongs
// to the catalogue.
GameTile* TextLevelParser::TokenToTile(char16_t c) const {
    if (!Refs) return nullptr;
    for (GameTile* tile : Refs->Tiles)
        if (tile->MapFileToken == c) return tile;
    return nullptr;
}

const EntityTemplate* TextLevelParser::TokenToEntityTemplate(char16_t c) const {
    if (!Refs) return nullptr;
    for (const EntityTemplate* tmpl : Refs->Entities)
        if (tmpl->MapFileToken == c) return tmpl;
    return nullptr;
}

// Each token's tile and template at one look (ASCII) instead of a search of the catalogue per
// cell; the first of the catalogue with a token wins, as TokenToTile and TokenToEntityTemplate say.
class TextLevelParser::TokenTable {
public:
    // Characters without a tile or template are stored as null. The table refers to the parser, so
    // the parser must outlive it, and the catalogue must not change while it is in use.
    explicit TokenTable(const TextLevelParser& parser) : _parser(parser) {
        for (char16_t c = 0; c < 128; ++c) {
            _tiles[c] = parser.TokenToTile(c);
            _entities[c] = parser.TokenToEntityTemplate(c);
        }
    }
    GameTile* Tile(char16_t c) const { return c < 128 ? _tiles[c] : _parser.TokenToTile(c); }
    const EntityTemplate* Entity(char16_t c) const { return c < 128 ? _entities[c] : _parser.TokenToEntityTemplate(c); }

private:
    const TextLevelParser& _parser;
    GameTile* _tiles[128];
    const EntityTemplate* _entities[128];
};

bool TextLevelParser::ParseLevel(const LevelLines& lines, const WidthHeightParsed& onWidthHeightParsed,
                                 const TileParsed& onTileParsed, const EntityParsed& onEntityParsed) const {
    std::string error;
    if (!ValidateLevelLines(lines, &error)) {
        eng::Log::Error("cannot parse level: " + error);
        return false;
    }
    if (!Refs) {
        eng::Log::Error("cannot parse level: no catalogue");
        return false;
    }
    if (VerboseLog) eng::Log::Info("parsing level...");

    // Lines of plain ASCII, the usual, are read as they are; others are decoded.
    const LevelLines levelRows = LevelRows(lines);
    std::vector<std::u16string> decoded(levelRows.size());
    // An empty entry in decoded marks an ASCII row for tokenAt. It can mean nothing else, as
    // validation lets no empty row through.
    for (size_t k = 0; k < levelRows.size(); ++k)
        if (!IsAscii(levelRows[k])) decoded[k] = DecodeLine(levelRows[k]);
    auto rowLength = [&](size_t k) { return IsAscii(levelRows[k]) ? levelRows[k].size() : decoded[k].size(); };
    const auto width = static_cast<int32_t>(rowLength(0));
    const auto height = static_cast<int32_t>(levelRows.size());
    if (VerboseLog) eng::Log::Info("...level is " + std::to_string(width) + "x" + std::to_string(height));
    if (onWidthHeightParsed) onWidthHeightParsed(width, height);

    auto tokenAt = [&](int32_t x, int32_t y) -> char16_t {
        // Turns the row upside down: with a height of 3, y = 0 reads the last line, index 2, and y
        // = 2 reads index 0.
        const auto k = static_cast<size_t>(height - 1 - y);
        return decoded[k].empty()
                   ? static_cast<char16_t>(static_cast<unsigned char>(levelRows[k][static_cast<size_t>(x)]))
                   : decoded[k][static_cast<size_t>(x)];
    };
    const TokenTable tokens(*this);

    // A character without a tile is passed over silently, so one that is in neither list leaves
    // its cell unreported.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (GameTile* tile = tokens.Tile(tokenAt(x, y)); tile && onTileParsed) onTileParsed({x, y, 0}, *tile);

    // Relies on OnEnable putting VoidTile at the front of Tiles; the list must not be empty.
    GameTile& voidTile = *Refs->Tiles.front();
    // A separate pass, so that the tiles of the whole level have been reported before the first
    // entity is.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const EntityTemplate* tmpl = tokens.Entity(tokenAt(x, y));
            if (!tmpl) continue;
            if (VerboseLog)
                eng::Log::Info("spawning a " + tmpl->Name + " at " + std::to_string(x) + "," + std::to_string(y));
            if (onTileParsed) onTileParsed({x, y, 0}, voidTile);
            if (onEntityParsed) onEntityParsed({x, y}, *tmpl);
        }

    if (VerboseLog) eng::Log::Info("parsing level done.");
    return true;
}

namespace {

// One line per row, top row first; for each cell the entity token (0: none), else the
// tile's token, else the empty character.
LevelLines WriteLines(const eng::TileMap& map, char16_t empty, const std::function<char16_t(eng::Vec2i)>& entityToken) {
    const eng::BoundsInt b = map.CellBounds();
    LevelLines lines(static_cast<size_t>(b.size.y > 0 ? b.size.y : 0));
    for (int32_t y = b.YMax() - 1; y >= b.YMin(); --y) {
        std::string& line = lines[static_cast<size_t>(b.YMax() - 1 - y)];
        line.reserve(static_cast<size_t>(b.size.x));
        for (int32_t x = b.XMin(); x < b.XMax(); ++x) {
            char16_t token = entityToken({x, y});
            if (token == 0) {
                // The tile beneath an entity is not written; reading the text back puts the void
                // tile there.
                const GameTile* tile = GameTile::Of(map.GetTile({x, y, 0}));
                token = tile ? tile->MapFileToken : empty;
            }
            if (token < 0x80)
                line.push_back(static_cast<char>(token));
            else
                line += TextLevelParser::EncodeToken(token);
        }
    }
    return lines;
}

}  // namespace

LevelLines TextLevelParser::LevelToLines(const eng::TileMap& map, const EntityAt& getEntityAt) const {
    return WriteLines(map, Refs ? Refs->EmptyTile : u' ', [&](eng::Vec2i cell) -> char16_t {
        // With no callback, the cells are written from their tiles alone.
        const Entity* e = getEntityAt ? getEntityAt(cell) : nullptr;
        return e ? e->MapFileToken : 0;
    });
}

LevelLines TextLevelParser::LevelToLinesOfTemplates(const eng::TileMap& map, const TemplateAt& getTemplateAt) const {
    return WriteLines(map, Refs ? Refs->EmptyTile : u' ', [&](eng::Vec2i cell) -> char16_t {
        const EntityTemplate* t = getTemplateAt ? getTemplateAt(cell) : nullptr;
        return t ? t->MapFileToken : 0;
    });
}

}  // namespace tg
