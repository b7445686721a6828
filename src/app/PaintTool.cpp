/*
 * Paints cells of a level file from the command line, without a window. The arguments fill one
 * options struct, the level text is loaded into a small engine scene, a brush changes that scene,
 * and the scene is turned back into text and written over the file. Names are looked up in the
 * catalogue, so the assets must be set up before the lookups, and the entity classes are
 * registered before the scene creates its entities. Bad arguments, names or cells end the run
 * before the level is written.
 */
#include "app/PaintTool.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "app/ToolAssets.h"
#include "editor/ChanceBrush.h"
#include "editor/EntityBrush.h"
#include "engine/ArgParser.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Printable.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/TileMap.h"
#include "inhabitants/EntityClasses.h"
#include "platform/headless/HeadlessPlatform.h"
#include "presentation/AnimationLibrary.h"
#include "world/Entity.h"
#include "world/EntityFactory.h"
#include "world/TextLevelParser.h"
#include "world/TilesAndEntities.h"

namespace tg {

namespace {

constexpr const char* kProgram = "tumblegrot paint";
constexpr const char* kAbout =
    "Applies an authoring brush to a level file and writes the level back in place.\n"
    "  cells: x from the left, y from the bottom row (0) up; --box paints W x H cells from X,Y\n"
    "  entity brush: --entity places that template (none: the brush erases); --dig-tile is put\n"
    "    under it (default VoidTile), --no-autodig leaves the tile; --on-solid also paints on\n"
    "    walls and cells without a tile; --overwrite replaces an entity already there\n"
    "  chance brush: each cell changes with probability --prob (0..1, default 0): --tile set,\n"
    "    --entity placed; --on-solid and --overwrite as above; --seed picks the draws (default 1)\n"
    "  NAME: a catalogue name (EarthTile, Diamond) or its level-text character (-, *)\n";

// Filled by the flag table, which keeps references to these fields. Names stay as text here
// because the catalogue they refer to is loaded only after parsing.
struct PaintOptions {
    std::string levelPath;
    std::string brush;
    std::string assetsDir;
    std::optional<eng::BoundsInt> box;  // --cell is a box of one cell
    uint32_t seed = 1;
    std::string entity;
    std::string tile;
    std::string digTile = "VoidTile";
    float prob = 0;
    bool overwrite = false;
    bool onSolid = false;
    bool noAutoDig = false;
};

// "X,Y" or "X,Y,W,H": count whole numbers separated by commas.
bool ParseNumbers(const std::string& flag, const std::string& text, size_t count, std::vector<int64_t>& out,
                  std::string& error) {
    constexpr int64_t kLimit = 1'000'000;  // far beyond any level's side, and no sum of two overflows
    out.clear();
    size_t start = 0;
    const std::string form = count == 2 ? "X,Y" : "X,Y,W,H";
    for (size_t i = 0; i < count; ++i) {
        // The last number takes the rest of the text, so surplus parts are refused: for "1,2,3"
        // with a count of 2, the second part is "2,3", which is no whole number. A missing comma
        // gives npos and fails below.
        const size_t comma = i + 1 < count ? text.find(',', start) : text.size();
        int64_t n = 0;
        std::string part = comma == std::string::npos ? "" : text.substr(start, comma - start);
        const bool whole = comma != std::string::npos && eng::Flag::ParseInt(flag, part, -kLimit, kLimit, n, error);
        // A whole number out of range says so, rather than that it is no whole number.
        const bool outOfRange =
            !whole && comma != std::string::npos && error.find(" must be between ") != std::string::npos;
        // A range error is recognised by the words " must be between " in the message from
        // ParseInt. If that wording changes, numbers out of range get the message for malformed
        // ones instead.
        if (!whole && !outOfRange) {
            error = flag + " needs " + form + " in whole numbers, got '" + eng::Printable(text) + "'";
            return false;
        }
        if (outOfRange) {
            error = flag + " needs " + form + " from " + std::to_string(-kLimit) + " to " + std::to_string(kLimit) +
                    " (a cell of the level), got '" + eng::Printable(text) + "'";
            return false;
        }
        out.push_back(n);
        // After the last number this lies one past the end of the text, but the loop stops before
        // using it.
        start = comma + 1;
    }
    return true;
}

// --cell and --box fill the same box; only one of them may be given.
eng::Flag BoxFlag(const char* name, const char* valueName, PaintOptions& o, const char* help) {
    // The callback runs later, during parsing, so it owns a copy of the name; o is held by
    // reference and must still exist then.
    const std::string flag = name;
    return eng::Flag::Custom(
        name, valueName,
        [flag, &o](const std::string& value, std::string& error) {
            // The filled box doubles as the mark that one of the two flags was seen, so a repeated
            // --cell is refused as well.
            if (o.box) {
                error = "give one --cell or one --box";
                return false;
            }
            const bool cell = flag == "--cell";
            std::vector<int64_t> n;
            if (!ParseNumbers(flag, value, cell ? 2 : 4, n, error)) return false;
            // A cell yields two numbers only, so n[2] and n[3] may be read for a box alone.
            const int64_t w = cell ? 1 : n[2], h = cell ? 1 : n[3];
            if (w < 1 || h < 1) {
                error = "--box needs a width and a height of at least 1, got '" + value + "'";
                return false;
            }
            // The numbers lie within a million either way, so the casts lose nothing. Negative
            // corners pass here and are refused later, against the level's own bounds.
            o.box = eng::BoundsInt{{static_cast<int32_t>(n[0]), static_cast<int32_t>(n[1])},
                                   {static_cast<int32_t>(w), static_cast<int32_t>(h)}};
            return true;
        },
        help);
}

// Binds each flag to its field in o, which must outlive the parser. The help functions pass a
// throwaway struct because they need only the table's text.
eng::ArgParser PaintParser(PaintOptions& o) {
    using eng::Flag;
    eng::ArgParser parser;
    parser.Group(
        "", {
                Flag::Text("--level", "FILE", &o.levelPath, "the level file to paint (written back in place)"),
                Flag::Text("--brush", "entity|chance", &o.brush, "the brush"),
                BoxFlag("--cell", "X,Y", o, "paint one cell"),
                BoxFlag("--box", "X,Y,W,H", o, "paint W x H cells from X,Y"),
                Flag::Int("--seed", "S", 0, UINT32_MAX, &o.seed, "seed of the chance brush's draws (default 1)"),
                Flag::Text("--entity", "NAME", &o.entity, "the entity template to place"),
                Flag::Text("--tile", "NAME", &o.tile, "the tile the chance brush sets"),
                Flag::Custom(
                    "--prob", "P",
                    [&o](const std::string& value, std::string& error) {
                        char* end = nullptr;
                        // strtof would skip leading white space, so " 0.5" is turned away before
                        // the call, as is an empty value. In both cases end stays null, which the
                        // next test refuses.
                        const float p = value.empty() || std::isspace(static_cast<unsigned char>(value[0]))
                                            ? -1.f
                                            : std::strtof(value.c_str(), &end);
                        // The end must sit on the terminator, so "0.5x" fails. The range test is
                        // written as a negation so that "nan", for which both comparisons are
                        // false, is refused too.
                        if (!end || *end != '\0' || !(p >= 0 && p <= 1)) {
                            error = "--prob needs a number from 0 to 1, got '" + value + "'";
                            return false;
                        }
                        o.prob = p;
                        return true;
                    },
                    "the chance brush's probability per cell, 0 to 1 (default 0)"),
                Flag::Switch("--overwrite", &o.overwrite, "replace an entity already there"),
                Flag::Switch("--on-solid", &o.onSolid, "also paint on walls and cells without a tile"),
                Flag::Switch("--no-autodig", &o.noAutoDig, "leave the tile under a placed entity"),
                Flag::Text("--dig-tile", "NAME", &o.digTile, "the tile put under a placed entity (default VoidTile)"),
                Flag::Text("--assets", "DIR", &o.assetsDir, "folder of the game data"),
            });
    return parser;
}

// What the table cannot say: which flags are required and go together.
std::string CheckPaintOptions(const PaintOptions& o) {
    // The first rule broken gives the message; an empty string means the options fit together.
    if (o.levelPath.empty()) return "--level FILE is required";
    if (o.brush != "entity" && o.brush != "chance") return "--brush needs entity or chance, got '" + o.brush + "'";
    if (!o.box) return "--cell X,Y or --box X,Y,W,H is required";
    if (o.brush == "entity" && !o.tile.empty()) return "--tile belongs to the chance brush";
    return {};
}

// A catalogue name or the level-text character that stands for it.
GameTile* FindTile(TilesAndEntities& cat, const std::string& name) {
    // The catalogue name is tried first, so it wins over a character reading. The length is tested
    // on the decoded text rather than on the bytes of the argument, and a longer unknown name
    // gives null.
    if (GameTile* t = cat.TileByName(name)) return t;
    const std::u16string chars = TextLevelParser::DecodeLine(name);
    return chars.size() == 1 ? TextLevelParser(&cat, false).TokenToTile(chars[0]) : nullptr;
}

// Keeps the order of FindTile: the full name first, then a single decoded character, else null.
const EntityTemplate* FindTemplate(const TilesAndEntities& cat, const std::string& name) {
    if (const EntityTemplate* t = cat.TemplateByName(name)) return t;
    const std::u16string chars = TextLevelParser::DecodeLine(name);
    return chars.size() == 1 ? TextLevelParser(&cat, false).TokenToEntityTemplate(chars[0]) : nullptr;
}

std::optional<std::string> ReadTextFile(const std::string& path) {
    std::error_code ec;
    // The error-code form reports trouble without throwing; a missing path or a folder gives
    // nullopt, which the caller turns into its message.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return eng::DiskFileSystem().ReadFile(path);
}

// The painted level as an engine scene: the tile map on "Grid", an entity object for each
// entity token under "entities".
class PaintScene {
public:
    explicit PaintScene(TilesAndEntities& cat) : _engine(&_platform), _parser(&cat, false) {
        // The scene is registered with an empty builder, since the constructor adds the objects
        // itself once the scene is active.
        _engine.RegisterScene("paint", [](eng::Scene&) {});
        _engine.LoadScene("paint");
        eng::Scene& scene = _engine.ActiveScene();
        _grid = scene.CreateObject("Grid");
        _map = _grid->AddComponent<eng::TileMap>();
        _entities = scene.CreateObject("entities");
    }
    eng::GameObject& Target() { return *_grid; }

    void Load(const LevelLines& lines) {
        eng::Scene& scene = _engine.ActiveScene();
        _parser.ParseLevel(
            lines,
            [this](int32_t w, int32_t h) {
                _map->SetBounds({0, 0}, {w, h});
            },
            [this](eng::Vec3i cell, GameTile& tile) { _map->SetTile(cell, &tile); },
            [&](eng::Vec2i cell, const EntityTemplate& tmpl) {
                // Create may return null, and the cell then gets no entity object. The world
                // position set here is what Lines later uses to find the entity's cell.
                if (Entity* e = EntityFactory::Create(scene, tmpl, &_entities->transform()))
                    e->transform().SetPosition(_map->CellToWorld(cell));
            });
    }

    // Each live entity on the cell nearest to it.
    LevelLines Lines() {
        // Built from the scene as it stands, so call this after the brush has finished. World
        // positions are read as cell coordinates: an entity at x 2.9, y 4.1 belongs to cell (3,
        // 4).
        std::map<std::pair<int32_t, int32_t>, const Entity*> at;
        for (const Entity* e : _engine.ActiveScene().FindObjectsOfType<Entity>(true)) {
            const eng::Vec3 p = e->transform().Position();
            // emplace keeps the entry already there, so if two entities round to the same cell,
            // the first one found is written and the other left out.
            at.emplace(std::pair{static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y))}, e);
        }
        return _parser.LevelToLines(*_map, [&at](eng::Vec2i c) -> const Entity* {
            auto it = at.find({c.x, c.y});
            return it == at.end() ? nullptr : it->second;
        });
    }

    eng::BoundsInt Bounds() const { return _map->CellBounds(); }

private:
    // The engine is given the platform's address, so the platform stays declared before it:
    // members are built in this order and destroyed in reverse.
    eng::HeadlessPlatform _platform;
    eng::Engine _engine;
    TextLevelParser _parser;
    // Pointers to objects made in the engine's scene; this class does not delete them, and they
    // are of use only while the engine lives.
    eng::GameObject* _grid = nullptr;
    eng::TileMap* _map = nullptr;
    eng::GameObject* _entities = nullptr;
};

// Returns the exit status for unusable input, so a caller can report and leave in one statement.
int Fail(std::ostream& err, const std::string& message) {
    err << kProgram << ": " << message << "\n";
    return 2;
}

}  // namespace

std::string PaintToolSynopsis() {
    PaintOptions unused;
    return PaintParser(unused).Synopsis(kProgram);
}

std::string PaintToolHelp() {
    PaintOptions unused;
    const eng::ArgParser parser = PaintParser(unused);
    return "usage: " + parser.Synopsis(kProgram) + "\n" + kAbout + "\n" + parser.FlagHelp();
}

// Exit status 0 means painted or help shown, 2 means unusable arguments, level or assets, and 1
// means the painted level could not be written.
int RunPaintTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    PaintOptions o;
    const eng::ParsedArgs parsed = PaintParser(o).Parse(args);
    if (parsed.help) {
        out << PaintToolHelp();
        return 0;
    }
    // The rules between flags are checked only after a clean parse, so a parse error keeps its own
    // message.
    std::string error = parsed.ok ? CheckPaintOptions(o) : parsed.error;
    if (!error.empty()) {
        PaintOptions unused;
        err << PaintParser(unused).Complaint(kProgram, error);
        return 2;
    }

    const std::optional<std::string> text = ReadTextFile(o.levelPath);
    if (!text) return Fail(err, "cannot read level file '" + o.levelPath + "'");
    // What a paint killed while writing left beside the level goes before this one writes.
    if (eng::Files::ClearStaleTemp(o.levelPath))
        err << kProgram << ": removed " << eng::Files::TempPathOf(o.levelPath) << ", left by an unfinished paint\n";
    const LevelLines lines = eng::Files::SplitLines(*text);
    // The level text is checked before the assets are set up, so a broken level is reported
    // without needing any game data.
    if (!TextLevelParser::ValidateLevelLines(lines, &error))
        return Fail(err, o.levelPath + " is not a level: " + error);
    if (!SetUpToolAssets(o.assetsDir, error)) return Fail(err, error);
    TilesAndEntities* cat = TilesAndEntities::Shared();
    if (!cat) return Fail(err, "cannot read the catalogue from the assets");

    // A null template makes the entity brush erase. An unknown name must therefore stop here, or a
    // typo in --entity would wipe the cells instead of painting them.
    const EntityTemplate* entity = o.entity.empty() ? nullptr : FindTemplate(*cat, o.entity);
    if (!o.entity.empty() && !entity) return Fail(err, "no entity template '" + o.entity + "' in the catalogue");
    GameTile* tile = o.tile.empty() ? nullptr : FindTile(*cat, o.tile);
    if (!o.tile.empty() && !tile) return Fail(err, "no tile '" + o.tile + "' in the catalogue");
    // Looked up for both brushes although only the entity brush receives it, so an unknown
    // --dig-tile also stops a chance paint.
    GameTile* digTile = FindTile(*cat, o.digTile);
    if (!digTile) return Fail(err, "no tile '" + o.digTile + "' in the catalogue");

    // The library is shared by the process, so it is loaded only if nothing has filled it yet.
    if (AnimationLibrary::Shared().Size() == 0) AnimationLibrary::Shared().LoadFromAssets();
    RegisterEntityClasses();
    PaintScene scene(*cat);
    scene.Load(lines);
    const eng::BoundsInt level = scene.Bounds(), box = *o.box;
    // A box reaching over the edge is refused whole, not clipped. In a level 40 wide, a box from x
    // 38 with width 3 would need column 40, while the last column is 39.
    if (box.XMin() < level.XMin() || box.YMin() < level.YMin() || box.XMax() > level.XMax() ||
        box.YMax() > level.YMax())
        return Fail(err, "the cells to paint go outside the " + std::to_string(level.size.x) + "x" +
                             std::to_string(level.size.y) + " level (x 0.." + std::to_string(level.size.x - 1) +
                             ", y 0.." + std::to_string(level.size.y - 1) + " from the bottom)");

    // Seeding comes after loading and just before painting, so the chance brush's draws start from
    // --seed whatever was drawn earlier.
    eng::Random::Shared().InitState(o.seed);
    std::unique_ptr<BaseGameBrush> brush;
    if (o.brush == "entity") {
        auto b = std::make_unique<EntityBrush>();
        b->Entity = entity;
        // The brush fields state prohibitions while the flags give permissions, hence the
        // negations: without --on-solid and --overwrite, both prohibitions hold.
        b->NoEntityOnSolidTiles = !o.onSolid;
        b->DontOverwriteEntity = !o.overwrite;
        b->AutoDig = !o.noAutoDig;
        b->AutoDigReplaceWithTile = digTile;
        brush = std::move(b);
    } else {
        auto b = std::make_unique<ChanceBrush>();
        b->Prob = o.prob;
        // A tile or template that was not asked for stays null here; names that were given but not
        // found have already ended the run.
        b->Tile = tile;
        b->Entity = entity;
        b->NotOnSolidTiles = !o.onSolid;
        b->DontOverwriteEntity = !o.overwrite;
        brush = std::move(b);
    }
    // A box of one cell, whether from --cell or from --box with size 1,1, takes the brush's
    // single-cell path.
    if (box.size.x == 1 && box.size.y == 1)
        brush->Paint(scene.Target(), {box.XMin(), box.YMin(), 0});
    else
        brush->BoxFill(scene.Target(), box);

    const LevelLines painted = scene.Lines();
    int changed = 0;
    // Counts the positions where the new text differs from the old, not the cells the brush
    // visited: repainting a cell with what it already held adds nothing. The inner loop stops at
    // the shorter of the two lines.
    for (size_t y = 0; y < lines.size(); ++y)
        for (size_t x = 0; x < painted[y].size() && x < lines[y].size(); ++x) changed += lines[y][x] != painted[y][x];
    std::string data;
    // The last line gets its line break too.
    for (const std::string& line : painted) data += line + "\n";
    // The atomic write keeps a failure from leaving a half-written level behind; the reason
    // arrives in error.
    if (!eng::DiskFileSystem().WriteFileAtomic(o.levelPath, data, &error)) {
        err << "tumblegrot paint: cannot write '" << o.levelPath << "': " << error << "\n";
        return 1;
    }
    out << "painted " << o.levelPath << ": " << changed << " cell" << (changed == 1 ? "" : "s") << " changed\n";
    return 0;
}

}  // namespace tg
