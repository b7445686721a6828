// The authoring brushes on a scene's tile map: what the entity brush places, refuses and
// replaces, the chance brush's draws, and which entity counts as standing on a cell.
#include <gtest/gtest.h>

#include "editor/ChanceBrush.h"
#include "editor/EntityBrush.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TileMap.h"
#include "inhabitants/EntityClasses.h"
#include "presentation/AnimationLibrary.h"
#include "support/HeadlessEngineTest.h"
#include "world/Entity.h"
#include "world/EntityFactory.h"
#include "world/EntityTemplate.h"
#include "world/TextLevelParser.h"
#include "world/TilesAndEntities.h"

namespace tg {
namespace {

// Rows top first: a wall, earth, empty space and a diamond; below, a cell without a tile.
const LevelLines kLevel{"#-.*", "# ..", "####"};

// The loops over cases call StartEngine() for every row and count on the hook below to rebuild the
// scene, so paint from one row can't leak into the next. The pointers below are set anew each
// time, so nothing fetched from the map or the scene may be kept across a restart.
class BrushTest : public HeadlessEngineTest {
protected:
    void OnEngineStarted() override {
        eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
        // The library is shared by the whole process and outlives one engine start, so it is
        // loaded only while it is still empty.
        if (AnimationLibrary::Shared().Size() == 0) AnimationLibrary::Shared().LoadFromAssets();
        RegisterEntityClasses();
        cat = TilesAndEntities::Shared();
        grid = scene().CreateObject("Grid");
        map = grid->AddComponent<eng::TileMap>();
        entities = scene().CreateObject("entities");
        // The parser hands the level over through three callbacks: its size, its tiles and its
        // entities. Text rows run top first while y grows upward, so the diamond at the end of the
        // first row lands on (3, 2) and the space in the second row leaves (1, 1) without a tile.
        TextLevelParser(cat, false)
            .ParseLevel(
                kLevel,
                [this](int32_t w, int32_t h) {
                    map->SetBounds({0, 0}, {w, h});
                },
                [this](eng::Vec3i c, GameTile& t) { map->SetTile(c, &t); },
                [this](eng::Vec2i c, const EntityTemplate& t) {
                    Place(t, {static_cast<float>(c.x), static_cast<float>(c.y)});
                });
    }
    // The position need not be a whole cell; the distance test at the end places entities between
    // cells.
    Entity* Place(const EntityTemplate& t, eng::Vec3 at) {
        Entity* e = EntityFactory::Create(scene(), t, &entities->transform());
        e->transform().SetPosition(at);
        return e;
    }
    // The live entity templates' tokens standing on a cell, nearest first.
    std::string On(eng::Vec2i cell) {
        // The position is compared exactly, so an entity at (2.5, 1) counts for no cell here. Two
        // entities on one cell give two characters, which is how a replaced entity that stayed
        // behind would show.
        std::string out;
        for (Entity* e : scene().FindObjectsOfType<Entity>())
            if (e->transform().Position() == eng::Vec3(static_cast<float>(cell.x), static_cast<float>(cell.y), 0))
                out += static_cast<char>(e->MapFileToken);
        return out;
    }
    // A cell without a tile gives null, and the tests compare with null to tell it from a cell
    // holding VoidTile.
    const GameTile* Tile(eng::Vec2i cell) { return dynamic_cast<const GameTile*>(map->GetTile(cell)); }

    TilesAndEntities* cat = nullptr;
    eng::GameObject* grid = nullptr;
    eng::TileMap* map = nullptr;
    eng::GameObject* entities = nullptr;
};

// Each row paints a boulder on one cell of a fresh level with its own four settings, then checks
// the cell's entities, its tile and, where one is named, the log line.
TEST_F(BrushTest, TheEntityBrushPlacesRefusesAndReplacesAsItsSettingsSay) {
    struct Case {
        const char* what;
        eng::Vec2i cell;
        bool noEntityOnSolid, dontOverwrite, autoDig, digToVoid;
        std::string after;  // tokens on the cell afterwards
        const char* tileAfter;
        std::string log;
    } cases[] = {
        {"earth, dug", {1, 2}, true, true, true, true, "O", "VoidTile", ""},
        {"a wall", {0, 2}, true, true, true, true, "", "WallTile", ""},
        {"a wall, allowed", {0, 2}, false, true, true, true, "O", "VoidTile", ""},
        {"no tile", {1, 1}, true, true, true, true, "", nullptr, ""},
        {"no tile, allowed, not dug", {1, 1}, false, true, false, true, "O", nullptr, ""},
        {"a diamond",
         {3, 2},
         true,
         true,
         true,
         true,
         "*",
         "VoidTile",
         "entity brush: another entity Diamond already there, don't add there (3, 2)"},
        {"a diamond, overwritten",
         {3, 2},
         true,
         false,
         true,
         true,
         "O",
         "VoidTile",
         "entity brush: overwrite entity Diamond"},
        {"empty space, dug with no tile", {2, 2}, true, true, true, false, "O", nullptr, ""},
    };
    for (const Case& c : cases) {
        // Rows reuse cells: (0, 2) is first refused and then dug, (3, 2) first kept and then
        // overwritten. Without the restart the second of each pair would meet the first one's
        // result.
        StartEngine();
        EntityBrush brush;
        brush.Entity = &cat->Boulder;
        brush.NoEntityOnSolidTiles = c.noEntityOnSolid;
        brush.DontOverwriteEntity = c.dontOverwrite;
        brush.AutoDig = c.autoDig;
        // With no replacement tile, digging leaves the cell without a tile: the last row starts on
        // VoidTile at (2, 2) and ends on null.
        brush.AutoDigReplaceWithTile = c.digToVoid ? &cat->VoidTile : nullptr;
        // The capture starts after the level is built, so it holds just the messages of this one
        // paint.
        eng::LogCapture log;
        brush.Paint(*grid, {c.cell.x, c.cell.y, 0});
        EXPECT_EQ(On(c.cell), c.after) << c.what;
        EXPECT_EQ(Tile(c.cell), c.tileAfter ? cat->TileByName(c.tileAfter) : nullptr) << c.what;
        // An empty string means that the row makes no claim about the log, not that the log must
        // be silent.
        if (!c.log.empty()) {
            EXPECT_TRUE(log.Contains(c.log)) << c.what;
        }
    }
    StartEngine();
    EntityBrush brush;
    brush.Entity = &cat->Boulder;
    brush.Paint(*grid, {1, 2, 0});
    EXPECT_EQ(brush.GetEntityAt(*grid, {1, 2, 0})->GetComponent<Entity>()->MapFileToken, u'O');
    // The brush is handed the grid and a cell, not the parent, so it has to find the "entities"
    // object by itself.
    EXPECT_EQ(&brush.GetEntityAt(*grid, {1, 2, 0})->transform().Parent()->gameObject(), entities)
        << "a placed entity goes under \"entities\"";
}

// Entity is left unset for the first paint, which turns painting into erasing; the second half
// shows that Erase ignores a boulder held by the brush.
TEST_F(BrushTest, AnEntityBrushWithoutAnEntityErasesOnPaintAndOnErase) {
    EntityBrush brush;
    eng::LogCapture log;
    brush.Paint(*grid, {3, 2, 0});
    EXPECT_EQ(On({3, 2}), "");
    EXPECT_TRUE(log.Contains("erasing Diamond"));
    EXPECT_EQ(Tile({3, 2}), &cat->VoidTile) << "erasing takes only the entity";

    Place(cat->Diamond, {2, 2, 0});
    brush.Entity = &cat->Boulder;  // erase erases whatever the brush holds
    brush.Erase(*grid, {2, 2, 0});
    EXPECT_EQ(On({2, 2}), "");
}

TEST_F(BrushTest, BoxFillPaintsEveryCellOfTheBox) {
    EntityBrush brush;
    brush.Entity = cat->TemplateByName("ItemBomb");
    brush.AutoDigReplaceWithTile = &cat->VoidTile;
    // The box is a corner and a size, so (1, 1) with 3 by 2 covers x 1 to 3 and y 1 to 2, six
    // cells in all.
    brush.BoxFill(*grid, {{1, 1}, {3, 2}});
    EXPECT_EQ(On({1, 2}) + On({2, 2}) + On({3, 2}), "bb*") << "the diamond is not overwritten";
    EXPECT_EQ(On({1, 1}) + On({2, 1}) + On({3, 1}), "bb") << "no tile at (1, 1)";
}

// The limit itself counts as a hit: a draw of 0.5 passes a Prob of 0.5 and 0.50001 does not, and a
// Prob of 0 still passes a draw of exactly 0. One draw decides for tile and entity together. The
// entity lands although the painted tile is a wall, because the cell held earth before.
TEST_F(BrushTest, TheChanceBrushChangesACellOnlyWhenItsDrawIsAtMostProb) {
    struct Case {
        float prob, draw;
        bool changed;
    } cases[] = {
        {0, 0, true}, {0, 1e-7f, false},  {0, 1, false},           {1, 1, true},
        {1, 0, true}, {0.5f, 0.5f, true}, {0.5f, 0.50001f, false},
    };
    for (const Case& c : cases) {
        StartEngine();
        ChanceBrush brush;
        brush.Prob = c.prob;
        brush.Tile = &cat->WallTile;
        brush.Entity = &cat->BonusTime;
        brush.Draw = [&c] { return c.draw; };
        brush.Paint(*grid, {1, 2, 0});
        EXPECT_EQ(Tile({1, 2}) == &cat->WallTile, c.changed) << c.prob << " " << c.draw;
        EXPECT_EQ(On({1, 2}), c.changed ? "t" : "") << c.prob << " " << c.draw;
    }
}

TEST_F(BrushTest, TheChanceBrushDrawsForEachCellAndKeepsOffWallsAndEmptyCells) {
    // One draw per cell, from left to right: 0 would pass on the wall, 1 fails on the earth, and
    // 0.2 passes on the empty space.
    std::vector<float> draws{0, 1, 0.2f};
    size_t next = 0;
    ChanceBrush brush;
    brush.Prob = 0.5f;
    brush.Entity = cat->TemplateByName("ItemMine");
    brush.Draw = [&] { return draws[next++ % draws.size()]; };
    brush.BoxFill(*grid, {{0, 2}, {3, 1}});  // wall, earth, empty space
    // The refused wall uses up a draw too; if it did not, the count would be 2 and the earth would
    // get the 0.
    EXPECT_EQ(next, 3u);
    EXPECT_EQ(On({0, 2}) + "|" + On({1, 2}) + "|" + On({2, 2}), "||x")
        << "the wall is refused, the earth lost its draw";

    // A draw of 0 passes the chance, so whatever is refused from here on is refused by a rule and
    // not by luck.
    brush.Draw = [] { return 0.f; };
    brush.Tile = &cat->EarthTile;
    brush.NotOnSolidTiles = false;
    brush.Paint(*grid, {1, 1, 0});  // no tile: never
    EXPECT_EQ(Tile({1, 1}), nullptr);
    EXPECT_EQ(On({1, 1}), "");
    brush.Paint(*grid, {0, 2, 0});  // the wall, now allowed
    EXPECT_EQ(Tile({0, 2}), &cat->EarthTile);
    EXPECT_EQ(On({0, 2}), "x");

    eng::LogCapture log;
    brush.Paint(*grid, {3, 2, 0});
    EXPECT_EQ(On({3, 2}), "*");
    EXPECT_TRUE(log.Contains("chance brush: another entity Diamond already there, don't add there (3, 2)"));
    brush.DontOverwriteEntity = false;
    brush.Paint(*grid, {3, 2, 0});
    EXPECT_EQ(On({3, 2}), "x");
}

// The distance is a straight line and must stay below 1. From (2, 1), the point (1.3, 1.7) is
// about 0.99 away and counts, while (2.71, 1.71) is about 1.004 away and does not. The level's own
// diamond at (3, 2) is 1.41 away, so it can't be the one found.
TEST_F(BrushTest, AnEntityLessThanOneUnitFromTheCellStandsOnIt) {
    struct Case {
        eng::Vec3 at;
        bool found;
    } cases[] = {
        {{2.99f, 1, 0}, true},   {{3, 1, 0}, false},      {{2, 0.01f, 0}, true},      {{2, 0, 0}, false},
        {{1.3f, 1.7f, 0}, true}, {{1.3f, 0.3f, 0}, true}, {{2.71f, 1.71f, 0}, false},
    };
    for (const Case& c : cases) {
        StartEngine();
        Entity* e = Place(cat->Boulder, c.at);
        EntityBrush brush;
        eng::GameObject* got = brush.GetEntityAt(*grid, {2, 1, 0});
        EXPECT_EQ(got == &e->gameObject(), c.found) << c.at.x << "," << c.at.y;
    }
    StartEngine();
    // The first boulder is half a unit off and the second exactly on the cell, so a search for the
    // nearest would return the second.
    Entity* first = Place(cat->Boulder, {2.5f, 1, 0});
    Place(cat->Boulder, {2, 1, 0});
    EntityBrush brush;
    EXPECT_EQ(brush.GetEntityAt(*grid, {2, 1, 0}), &first->gameObject()) << "the first of the scene, not the nearest";
}

}  // namespace
}  // namespace tg
