#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/BoxTrigger.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "world/Direction.h"

namespace {

using eng::Vec2i;

class EntityBaseTest : public tgtest::WorldTest {};

TEST_F(EntityBaseTest, FactoryBuildsAnObjectFromTheTemplate) {
    Load({"..."});
    tg::Entity* e = tg::EntityFactory::Create(*scene, catalogue->Boulder, cave->EntitiesRoot);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name(), "Boulder");
    EXPECT_EQ(e->MapFileToken, u'O');
    EXPECT_EQ(e->Kind, tg::EntityKind::BOULDER);
    // Creating only builds: the entity takes no grid slot until a cell is set for it.
    EXPECT_EQ(e->Cell(), tg::Entity::NOT_PLACED);
    ASSERT_NE(e->BoxCol(), nullptr);
    EXPECT_EQ(e->BoxCol()->size, (eng::Vec2{0.8f, 0.8f}));
    ASSERT_NE(e->SpriteRenderer(), nullptr);
    EXPECT_EQ(e->SpriteRenderer()->sprite, "boulder");
    EXPECT_NE(e->Audio(), nullptr);
    EXPECT_EQ(e->transform().Parent(), cave->EntitiesRoot);

    tg::EntityTemplate unknown;
    unknown.Name = "Ghost";
    unknown.Class = "GhostClass";
    // The capture has to stand before the call whose error it is to catch. An unknown class gives
    // null and an error naming the class, so callers have to check the result.
    eng::LogCapture log;
    EXPECT_EQ(tg::EntityFactory::Create(*scene, unknown, nullptr), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "GhostClass"));
    EXPECT_EQ(tg::EntityFactory::Find("GhostClass"), nullptr);
}

// The cave keeps a class it found for every entity of a kind: registering it again must change
// what that class builds, where it is.
TEST_F(EntityBaseTest, AClassRegisteredAgainChangesInPlace) {
    const tg::EntityFactory::Class* found = tg::EntityFactory::Find("Boulder");
    ASSERT_NE(found, nullptr);
    int made = 0;
    // The new maker counts through a reference to a local, so this registration must not outlast
    // the test.
    tg::EntityFactory::RegisterDormant("Boulder",
                                       [&made] {
                                           ++made;
                                           return std::unique_ptr<tg::Entity>(std::make_unique<tgtest::TestFalling>());
                                       },
                                       {});
    EXPECT_EQ(tg::EntityFactory::Find("Boulder"), found);
    // Built through the pointer found before the second registration: a count of 1 shows that the
    // old pointer reaches the new maker.
    EXPECT_NE(tg::EntityFactory::CreateDormant(*found, catalogue->Boulder), nullptr);
    EXPECT_EQ(made, 1);
    tgtest::RegisterStandInClasses();
}

TEST_F(EntityBaseTest, PlacingMovesTheSlotAndThePicture) {
    Load({"...", "..."});
    tgtest::TestEntity* ent = SpawnStill({0, 0});
    EXPECT_EQ(cave->GetEntityAt({0, 0}), ent);
    EXPECT_EQ(ent->transform().Position(), (eng::Vec3{0, 0, 0}));
    // Spawning may have queued the entity already, so the checks below compare with this count and
    // not with zero.
    const size_t queued = EntitiesToSort().size();
    ent->SetCell({0, 0});  // same cell: nothing at all
    EXPECT_EQ(EntitiesToSort().size(), queued);
    ent->SetCell({2, 1});
    EXPECT_EQ(cave->GetEntityAt({0, 0}), nullptr);
    EXPECT_EQ(cave->GetEntityAt({2, 1}), ent);
    EXPECT_EQ(ent->Cell(), (Vec2i{2, 1}));
    // Neighbour cells are plain arithmetic with y growing upwards, without a check against the
    // map: (2, 2) and (3, 1) lie outside this level of 3 by 2 cells.
    EXPECT_EQ(ent->CellAbove(), (Vec2i{2, 2}));
    EXPECT_EQ(ent->CellUnder(), (Vec2i{2, 0}));
    EXPECT_EQ(ent->CellLeft(), (Vec2i{1, 1}));
    EXPECT_EQ(ent->CellRight(), (Vec2i{3, 1}));
    EXPECT_EQ(ent->transform().Position(), (eng::Vec3{2, 1, 0}));
    EXPECT_EQ(EntitiesToSort().size(), queued + 1);
}

TEST_F(EntityBaseTest, RemoveActsOnce) {
    Load({"..."});
    tgtest::TestEntity* e = SpawnStill({1, 0});
    int raised = 0;
    const eng::Subscription removal = e->OnEntityRemoved.Subscribe([&](tg::Entity& who) {
        EXPECT_EQ(&who, e);
        ++raised;
    });
    e->Remove();
    // The second call must neither raise the event nor queue the entity again. It may still be
    // read below because no step has run to collect the garbage.
    e->Remove();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(EntitiesGarbage().size(), 1u);
    EXPECT_TRUE(e->IsRemoved());
    EXPECT_FALSE(e->gameObject().ActiveSelf());
    EXPECT_FALSE(e->SpriteRenderer()->Visible());
}

TEST(DirectionTest, QuarterTurnsAndRotations) {
    struct Case {
        Vec2i dir, left, right;
        float rotation;
    };
    // Left and right are as seen when facing the direction: facing down, left is the map's right.
    // Rotations are degrees counter-clockwise from up, so left is 90 and right is -90.
    for (const Case c :
         {Case{tg::DIR_UP, tg::DIR_LEFT, tg::DIR_RIGHT, 0.f}, Case{tg::DIR_DOWN, tg::DIR_RIGHT, tg::DIR_LEFT, 180.f},
          Case{tg::DIR_LEFT, tg::DIR_DOWN, tg::DIR_UP, 90.f}, Case{tg::DIR_RIGHT, tg::DIR_UP, tg::DIR_DOWN, -90.f}}) {
        EXPECT_EQ(tg::Entity::LeftOfDir(c.dir), c.left) << c.dir.ToString();
        EXPECT_EQ(tg::Entity::RightOfDir(c.dir), c.right) << c.dir.ToString();
        EXPECT_EQ(tg::Entity::DirToRotation(c.dir), c.rotation) << c.dir.ToString();
    }
    eng::LogCapture log;
    // Only the four unit directions are valid. A diagonal or a longer vector logs an error and
    // gives the zero vector, or 0 degrees for the rotation, which is also what up gives.
    EXPECT_EQ(tg::Entity::LeftOfDir({1, 1}), (Vec2i{0, 0}));
    EXPECT_EQ(tg::Entity::RightOfDir({0, 2}), (Vec2i{0, 0}));
    EXPECT_EQ(tg::Entity::DirToRotation({0, 0}), 0.f);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "LeftOfDir: invalid dir4 (1, 1)"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "RightOfDir: invalid dir4 (0, 2)"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "DirToRotation: invaldi dir4 (0, 0)"));
}

}  // namespace
