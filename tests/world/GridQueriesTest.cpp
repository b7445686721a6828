/*
 * Checks the cave's cell queries and changes against small maps written as text rows, where the
 * last row is y = 0 and x counts from the left. A case loads its map, puts entities into cells and
 * compares the cave's answers with the map's tiles, the catalogue's tiles and the entities' state.
 * Registration in the grid and the place of an entity's box are set apart on purpose in the probe
 * cases, because the probe reads boxes while the plain queries read slots. The digging cases add a
 * recorder for the animations the cave asks for.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/BoxTrigger.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "world/GameTile.h"

namespace {

using eng::Vec2i;
using tgtest::TestEntity;
using tgtest::TestFalling;

class GridTest : public tgtest::WorldTest {};

TEST_F(GridTest, CellsOutsideTheMapOrWithoutTileAreWall) {
    Load({"#?.", "-.."});  // 3x2; (1, 1) matched no token
    // Left of, right of, above and below the map, then the hole that the unmatched token left
    // inside it.
    for (const Vec2i c : {Vec2i{-1, 0}, Vec2i{3, 0}, Vec2i{0, 2}, Vec2i{0, -1}, Vec2i{1, 1}}) {
        SCOPED_TRACE(c.ToString());
        // Compares addresses: the answer is the catalogue's own wall object, so callers can use
        // the reference without a null test.
        EXPECT_EQ(&cave->GetTileAt(c), &catalogue->WallTile);
        EXPECT_TRUE(cave->IsCellSolid(c));
        EXPECT_FALSE(cave->IsCellFree(c));
        EXPECT_FALSE(cave->IsCellDiggable(c));
        EXPECT_FALSE(cave->IsCellFreeOrDiggable(c));
        EXPECT_FALSE(cave->IsCellFreeAndProbe(nullptr, c));
        EXPECT_FALSE(cave->IsCellFreeOrDiggableAndProbe(nullptr, c));
    }
    EXPECT_EQ(cave->GetEntityAt({-1, 0}), nullptr);
    // A cell's world position is its own coordinates, with no half-cell offset.
    EXPECT_EQ(cave->CellToWorld({2, 1}), (eng::Vec3{2, 1, 0}));
}

TEST_F(GridTest, TilesNewToTheMapAfterTheFirstQueriesAreReadToo) {
    Load({"#-.", "-.."});
    // This query has to come before the tiles are set, otherwise nothing would have been typed yet
    // and the case would prove nothing.
    EXPECT_EQ(cave->GetTileAt({2, 0}).Type, tg::TileType::VOID);
    // A kind of tile the map had not held, and a tile that is not a cave's: after the queries
    // above typed the map's kinds.
    struct EngineTile : eng::Tile {
        // Derives from the engine's tile and not from GameTile, so the cave finds no type in it
        // and has to answer with the wall.
        void GetTileData(eng::Vec3i, eng::TileMap&, eng::TileData&) override {}
    } engineTile;
    // Has the same type as the catalogue's earth but is another object, so the check below shows
    // that the map's own tile comes back and not the catalogue's tile of that type.
    tg::GameTile other;
    other.Type = tg::TileType::EARTH;
    map->SetTile({2, 0, 0}, &other);
    map->SetTile({1, 0, 0}, &engineTile);
    EXPECT_EQ(&cave->GetTileAt({2, 0}), &other);
    EXPECT_EQ(&cave->GetTileAt({1, 0}), &catalogue->WallTile);
    EXPECT_EQ(&cave->GetTileAt({0, 0}), &catalogue->EarthTile);
    // The map holds pointers to the two local tiles, so they must be out of it before the test
    // body ends.
    map->ClearAllTiles();
}

TEST_F(GridTest, FreeSolidAndDiggableByTileAndLiveness) {
    Load({".-#%...."});
    TestEntity* live = SpawnStill({4, 0});
    TestEntity* removed = SpawnStill({5, 0});
    TestEntity* inactive = SpawnStill({6, 0});
    TestEntity* disabled = SpawnStill({7, 0});
    // The removed entity is put back in its slot, as an entity overwritten in the grid would be.
    removed->Remove();
    // Remove() has already emptied the slot, so without this line the cell would be free merely
    // for being empty.
    cave->SetEntityAt({5, 0}, removed);
    inactive->gameObject().SetActive(false);
    disabled->SetEnabled(false);

    struct Case {
        int x;
        bool free, freeOrDiggable, solid, diggable;
    };
    // Solid and diggable follow the tile alone, while free also needs a cell without a live
    // entity. So x = 4 is neither free nor solid: void tile, occupied slot.
    const std::vector<Case> cases{
        {0, true, true, false, false},    // void
        {1, false, true, true, true},     // earth
        {2, false, false, true, false},   // wall
        {3, false, false, true, false},   // destructible wall
        {4, false, false, false, false},  // void with a live entity
        {5, true, true, false, false},    // removed entity
        {6, true, true, false, false},    // inactive object
        {7, true, true, false, false},    // disabled entity
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(cave->IsCellFree({c.x, 0}), c.free);
        EXPECT_EQ(cave->IsCellFreeOrDiggable({c.x, 0}), c.freeOrDiggable);
        EXPECT_EQ(cave->IsCellSolid({c.x, 0}), c.solid);
        EXPECT_EQ(cave->IsCellDiggable({c.x, 0}), c.diggable);
    }
    // The asking entity is not excluded: its own cell is not free for it.
    EXPECT_FALSE(cave->IsCellFree(live->Cell()));
    // The slot's content comes back as it is, so a caller that needs a live entity must test that
    // itself.
    EXPECT_EQ(cave->GetEntityAt({5, 0}), removed);  // no liveness test
}

TEST_F(GridTest, SetEntityAtRegistersOverwritesAndIgnoresMissingSlots) {
    Load({"...."});
    TestEntity* a = SpawnStill({0, 0});
    TestEntity* b = SpawnStill({1, 0});
    // Read after the two spawns, so that the checks below count just what the later calls add.
    const size_t queued = EntitiesToSort().size();
    // b is still registered at (1, 0) too: the call writes the one slot and does not ask who was
    // in it.
    cave->SetEntityAt({0, 0}, b);
    EXPECT_EQ(cave->GetEntityAt({0, 0}), b);
    EXPECT_EQ(EntitiesToSort().size(), queued + 1);
    EXPECT_EQ(EntitiesToSort().back(), b);
    // x = 9 lies outside the four cells, so neither the slot nor the sorting queue may change.
    cave->SetEntityAt({9, 0}, a);
    EXPECT_EQ(cave->GetEntityAt({9, 0}), nullptr);
    EXPECT_EQ(EntitiesToSort().size(), queued + 1);

    eng::LogCapture log;
    // The cell is outside the one-row map as well, and the null entity is still reported.
    cave->SetEntityAt({2, 3}, nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "setting null entity at (2, 3)"));
    EXPECT_EQ(EntitiesToSort().size(), queued + 1);
}

TEST_F(GridTest, ClearEntityAtKeepsAnEntityThatArrivedSinceAndStillWakes) {
    Load({"...", "...", "..."});
    TestEntity* a = SpawnStill({1, 1});
    TestEntity* b = SpawnStill({2, 2});
    TestFalling* above = SpawnFalling({1, 2});
    above->Sleep();
    cave->SetEntityAt({1, 1}, b);  // b arrives over a
    // The slot now belongs to b, so clearing on behalf of a must leave it alone, yet the sleeper
    // above is woken all the same.
    cave->ClearEntityAt({1, 1}, a);
    EXPECT_EQ(cave->GetEntityAt({1, 1}), b);
    EXPECT_FALSE(above->IsAsleep());
    cave->ClearEntityAt({1, 1}, b);
    EXPECT_EQ(cave->GetEntityAt({1, 1}), nullptr);
}

TEST_F(GridTest, EmptyingACellWakesExactlyTheFiveNeighboursThatMayFallIntoIt) {
    Load({".....", ".....", ".....", ".....", "....."});
    const Vec2i centre{2, 2};
    std::vector<std::pair<Vec2i, TestFalling*>> around;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            if (dx == 0 && dy == 0) continue;
            TestFalling* f = SpawnFalling(centre + Vec2i{dx, dy});
            f->Sleep();
            around.push_back({{dx, dy}, f});
        }
    // Spawned after the others are asleep, so that its leaving is what wakes them.
    TestEntity* leaving = SpawnStill(centre);
    leaving->SetCell({9, 9});  // leaves the grid: its old cell empties

    int awake = 0;
    for (auto& [offset, f] : around) {
        // Three cells in the row above (dx from -1 to 1) and the two at the sides, 3 + 2 = 5; the
        // other 19 of the 24 sleepers must stay asleep.
        const bool shouldWake =
            (offset.y == 1 && std::abs(offset.x) <= 1) || (offset.y == 0 && std::abs(offset.x) == 1);
        EXPECT_EQ(!f->IsAsleep(), shouldWake) << offset.ToString();
        awake += !f->IsAsleep();
    }
    EXPECT_EQ(awake, 5);
}

TEST_F(GridTest, WakeUpSkipsRemovedFallingObjects) {
    Load({"...", "..."});
    TestFalling* f = SpawnFalling({1, 1});
    f->Sleep();
    f->Remove();
    cave->SetEntityAt({1, 1}, f);
    // (1, 1) lies straight above (1, 0), a place that is normally woken, so staying asleep comes
    // from the removal.
    cave->WakeupEntitiesAround({1, 0});
    EXPECT_TRUE(f->IsAsleep());
}

TEST_F(GridTest, RemovalEmptiesTheSlotAtOnce) {
    Load({"..."});
    TestEntity* e = SpawnStill({1, 0});
    e->Remove();
    EXPECT_EQ(cave->GetEntityAt({1, 0}), nullptr);
    EXPECT_TRUE(cave->IsCellFree({1, 0}));
    // The removed entity waits in this list, which is why its pointer can still be compared here.
    ASSERT_EQ(EntitiesGarbage().size(), 1u);
    EXPECT_EQ(EntitiesGarbage()[0], e);
}

// A boulder that starts to fall from c is registered below at once but its box stays over c.
TEST_F(GridTest, ProbeFindsAnEntityStillLeavingItsCell) {
    Load({"...", "...", "..."});
    const Vec2i c{1, 2};
    TestFalling* boulder = SpawnFalling(c);
    TestEntity* asker = SpawnStill({0, 0});
    // Moves the registration; the picture and its box are placed by hand in the loop below.
    boulder->SetCell({1, 1});
    EXPECT_EQ(cave->GetEntityAt(c), nullptr);

    struct Case {
        float slid;  // how far the picture has travelled down from c
        bool found;
    };
    // The answer switches between 0.85 and 0.9 of a cell, so c counts as left slightly before the
    // boulder comes to rest at 1.
    for (const Case k : {Case{0.f, true}, Case{0.5f, true}, Case{0.85f, true}, Case{0.9f, false}, Case{1.f, false}}) {
        boulder->transform().SetPosition({1.f, 2.f - k.slid, 0});
        EXPECT_EQ(cave->GetOrProbeEntityAt(asker, c), k.found ? boulder : nullptr) << k.slid;
        EXPECT_EQ(cave->IsCellFreeAndProbe(asker, c), !k.found) << k.slid;
    }
}

TEST_F(GridTest, ProbeLooksOnlyAtTheFiveCellsAndNeverReturnsTheAsker) {
    Load({".....", ".....", ".....", ".....", "....."});
    const Vec2i c{2, 2};
    const eng::Vec3 over = cave->CellToWorld(c);
    struct Case {
        Vec2i registered;
        bool found;
    };
    // Found: c itself and its four side neighbours. Not found: the four corners and two cells that
    // are two steps away, although the box covers c there too.
    const std::vector<Case> cases{
        {{1, 2}, true},  {{2, 1}, true},  {{2, 2}, true},  {{2, 3}, true},  {{3, 2}, true},  {{1, 1}, false},
        {{3, 3}, false}, {{1, 3}, false}, {{3, 1}, false}, {{0, 2}, false}, {{2, 4}, false},
    };
    for (const auto& k : cases) {
        TestEntity* e = SpawnStill(k.registered);
        e->transform().SetPosition(over);  // its box covers c wherever it is registered
        EXPECT_EQ(cave->ProbeEntity(nullptr, c), k.found ? e : nullptr) << k.registered.ToString();
        // With the entity itself as the asker, the same box must be passed over.
        EXPECT_EQ(cave->ProbeEntity(e, c), nullptr) << k.registered.ToString();
        // Leaves the map empty for the next case, so a hit there can come from its own entity
        // alone.
        e->Remove();
    }
}

TEST_F(GridTest, ProbeSkipsRemovedInactiveAndBoxlessEntities) {
    Load({"...", "...", "..."});
    const Vec2i c{1, 1};
    TestEntity* e = SpawnStill(c);
    // Shows that the entity is found to begin with; each state is then undone before the next, so
    // every miss has a single cause.
    ASSERT_EQ(cave->ProbeEntity(nullptr, c), e);
    e->BoxCol()->SetEnabled(false);
    EXPECT_EQ(cave->ProbeEntity(nullptr, c), nullptr);
    e->BoxCol()->SetEnabled(true);
    e->gameObject().SetActive(false);
    EXPECT_EQ(cave->ProbeEntity(nullptr, c), nullptr);
    e->gameObject().SetActive(true);
    e->Remove();
    cave->SetEntityAt(c, e);
    EXPECT_EQ(cave->ProbeEntity(nullptr, c), nullptr);
}

TEST_F(GridTest, ProbeSquareTouchingABoxEdgeCountsAsOverlap) {
    Load({"...", "...", "..."});
    const Vec2i c{1, 1};
    const eng::Rect square = cave->ProbeSquare(c);
    // The square is 0.9 wide and not centred: it runs from c.x - 0.495 to c.x + 0.405.
    EXPECT_FLOAT_EQ(square.x, 0.505f);
    EXPECT_FLOAT_EQ(square.XMax(), 1.405f);
    TestEntity* right = SpawnStill({2, 1});
    eng::BoxTrigger* box = right->BoxCol();

    // Slide the entity until its box's left edge lies exactly on the square's right edge.
    float x = square.XMax() + box->size.x / 2;
    // Rounding can put the edge slightly off the wanted value, so x moves by one representable
    // float at a time towards it, for 64 tries at most.
    for (int i = 0; i < 64 && box->WorldBounds().x != square.XMax(); ++i) {
        right->transform().SetPosition({x, 1, 0});
        const float edge = box->WorldBounds().x;
        if (edge == square.XMax()) break;
        x = std::nextafter(x, edge < square.XMax() ? 10.f : -10.f);
    }
    // Needs exact equality, since a near miss would test overlap or a gap instead of touching.
    ASSERT_EQ(box->WorldBounds().x, square.XMax());
    EXPECT_EQ(cave->ProbeEntity(nullptr, c), right);

    // Goes on in the smallest possible steps until the edge has just passed the square, where the
    // overlap must end.
    while (box->WorldBounds().x <= square.XMax()) {
        x = std::nextafter(x, 10.f);
        right->transform().SetPosition({x, 1, 0});
    }
    EXPECT_EQ(cave->ProbeEntity(nullptr, c), nullptr);

    // At rest in the neighbouring cell nothing touches the probe square.
    right->transform().SetPosition(cave->CellToWorld({2, 1}));
    EXPECT_EQ(cave->ProbeEntity(nullptr, c), nullptr);
}

TEST_F(GridTest, ProbeQueriesByTile) {
    Load({".-#%"});
    struct Case {
        int x;
        bool freeAndProbe, freeOrDiggableAndProbe;
    };
    // Earth at x = 1 is the case that parts the two queries: not free, but diggable.
    for (const Case k : {Case{0, true, true}, Case{1, false, true}, Case{2, false, false}, Case{3, false, false}}) {
        EXPECT_EQ(cave->IsCellFreeAndProbe(nullptr, {k.x, 0}), k.freeAndProbe) << k.x;
        EXPECT_EQ(cave->IsCellFreeOrDiggableAndProbe(nullptr, {k.x, 0}), k.freeOrDiggableAndProbe) << k.x;
    }
    TestEntity* e = SpawnStill({0, 0});
    EXPECT_FALSE(cave->IsCellFreeAndProbe(nullptr, {0, 0}));
    // Unlike IsCellFree, the probing query leaves out the asker, so an entity does not block its
    // own cell.
    EXPECT_TRUE(cave->IsCellFreeAndProbe(e, {0, 0}));  // only itself there
}

// Records where the cave asks for a dig animation, so that cases can count the requests and check
// their positions.
class DigTest : public GridTest {
protected:
    void SetUp() override {
        // Runs first because the hook below is set on the cave that it prepares.
        GridTest::SetUp();
        cave->DigTileAnimTemplate = [this](eng::Vec3 at) { anims.push_back(at); };
    }
    std::vector<eng::Vec3> anims;
};

TEST_F(DigTest, DiggingTurnsTheCellToVoidRefreshesBelowAndWakes) {
    Load({"...", "O-.", ".-."});
    // The level text itself put the boulder there: O is the first token of the middle row, y = 1.
    auto* boulder = dynamic_cast<TestFalling*>(cave->GetEntityAt({0, 1}));
    ASSERT_NE(boulder, nullptr);
    boulder->Sleep();
    // The sprite of earth depends on the tile above it, so digging (1, 1) has to refresh (1, 0)
    // too.
    EXPECT_EQ(map->CellData({1, 0, 0})->sprite, "tile_earth_earth_above");

    cave->DigAt({1, 1}, true);
    EXPECT_EQ(map->GetTile({1, 1, 0}), &catalogue->VoidTile);
    EXPECT_EQ(map->CellData({1, 0, 0})->sprite, "tile_earth_void_above");
    // The boulder lies beside the dug cell, one of the five places that an emptied cell wakes.
    EXPECT_FALSE(boulder->IsAsleep());
    ASSERT_EQ(anims.size(), 1u);
    EXPECT_EQ(anims[0], (eng::Vec3{1, 1, 0}));

    cave->DigAt({1, 0}, false);
    EXPECT_EQ(map->GetTile({1, 0, 0}), &catalogue->VoidTile);
    // The second argument asks for the animation; with false the count stays at one.
    EXPECT_EQ(anims.size(), 1u);
}

TEST_F(DigTest, DiggingDoesNotTestDiggability) {
    Load({"#%"});
    // Walls turn to void as well, so a caller that must respect them has to ask IsCellDiggable
    // first.
    cave->DigAt({0, 0}, false);
    cave->DigAt({1, 0}, false);
    EXPECT_EQ(map->GetTile({0, 0, 0}), &catalogue->VoidTile);
    EXPECT_EQ(map->GetTile({1, 0, 0}), &catalogue->VoidTile);
}

TEST_F(DigTest, DiggingVoidOrNothingDoesNothing) {
    Load({"O?", ".."});
    auto* boulder = dynamic_cast<TestFalling*>(cave->GetEntityAt({0, 1}));
    ASSERT_NE(boulder, nullptr);
    // It lies beside (1, 1) and diagonally above (1, 0), so it would wake if either dig counted as
    // a change.
    boulder->Sleep();
    const uint64_t revision = map->Revision();
    cave->DigAt({1, 0}, true);   // VOID
    cave->DigAt({1, 1}, true);   // no tile
    cave->DigAt({-1, 0}, true);  // outside
    EXPECT_TRUE(boulder->IsAsleep());
    EXPECT_TRUE(anims.empty());
    EXPECT_EQ(map->GetTile({1, 1, 0}), nullptr);
    // An unchanged revision shows that no tile was written, not even void over void.
    EXPECT_EQ(map->Revision(), revision);
}

TEST_F(GridTest, GridWithoutTileMapAnswersAsWallAndIgnoresChanges) {
    // A cave with no map set: queries fall back to the wall and an empty slot, and changes must
    // return without effect.
    tg::Cave bare;
    TestEntity* e = SpawnStill({0, 0});
    EXPECT_TRUE(bare.IsCellSolid({0, 0}));
    EXPECT_EQ(bare.GetEntityAt({0, 0}), nullptr);
    bare.SetEntityAt({0, 0}, e);
    bare.ClearEntityAt({0, 0}, e);
    bare.DigAt({0, 0}, true);
    EXPECT_EQ(bare.GetEntityAt({0, 0}), nullptr);
}

}  // namespace
