// Blown-up tiles, explosion effects and the explosion entity.
#include <string>
#include <vector>

#include "StepTestSupport.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "presentation/SpriteAnimator.h"
#include "world/ExplosionFx.h"
#include "world/GameTile.h"

namespace {

using eng::Vec2i;

class ExplosionTest : public tgtest::CaveTest {
protected:
    // Searches the scene anew at each call. Pointers from an earlier result hold only until their
    // effect has ended and its object is gone.
    std::vector<tg::ExplosionFx*> Effects() const { return engine->ActiveScene().FindObjectsOfType<tg::ExplosionFx>(); }
    // A boulder resting on a destructible wall between two walls, earth under the wall.
    void LoadPillar() {
        // The last line is row 0, so the boulder is at (1, 3), the destructible wall at (1, 2) and
        // the earth at (1, 1). The walls on both sides leave the boulder no way but down, and only
        // once the cell under it is void.
        Load({"#O#@", "#%#.", "#-#.", "####"});
        StartCave();
        boulder = At<tg::FallingEntity>({1, 3});
        ASSERT_NE(boulder, nullptr);
        ASSERT_TRUE(boulder->IsAsleep());
    }
    tg::FallingEntity* boulder = nullptr;
};

TEST_F(ExplosionTest, EveryEffectThatTilesAndTemplatesNameIsInTheCatalogue) {
    std::vector<std::string> named;
    // Effects are named by plain strings, so a misspelt one would show only when something blows
    // up. Gathering the names here finds it for tiles and entities alike.
    for (const tg::GameTile* t : catalogue->Tiles) named.push_back(t->ExplosionFx);
    for (const tg::EntityTemplate* t : catalogue->Entities) named.push_back(t->ExplosionTemplate);
    for (const std::string& n : named) {
        // An empty name means that there is no effect, which is allowed.
        if (n.empty()) continue;
        SCOPED_TRACE(n);
        const tg::EffectTemplate* fx = catalogue->EffectByName(n);
        ASSERT_NE(fx, nullptr);
        EXPECT_TRUE(tg::AnimationLibrary::Shared().Has(fx->Animation));
    }
    // This effect is asked for by its name in code, as the dig test below does, so it gets its own
    // check.
    ASSERT_NE(catalogue->EffectByName("dig_fx"), nullptr);
    EXPECT_TRUE(catalogue->EffectByName("dig_fx")->Sfx.empty());
}

TEST_F(ExplosionTest, OnlyDestructibleWallsAreBlownUp) {
    LoadPillar();
    // In turn: earth, a plain wall, a void, and two cells outside the map of 4 by 4.
    for (const Vec2i c : {Vec2i{1, 1}, Vec2i{0, 2}, Vec2i{3, 2}, Vec2i{-1, 2}, Vec2i{5, 5}}) {
        SCOPED_TRACE(c.ToString());
        const eng::Tile* before = map->GetTile({c.x, c.y, 0});
        cave->ExplodeTileAt(c, true);
        EXPECT_EQ(map->GetTile({c.x, c.y, 0}), before);
        EXPECT_TRUE(boulder->IsAsleep());  // not even a wake-up
    }
    // An effect starts its sound and tint in a step, so one is run before looking for effects a
    // last time.
    Step();
    EXPECT_TRUE(Effects().empty());
}

TEST_F(ExplosionTest, ADestructibleWallBecomesVoidWithItsEffectAndWakesItsNeighbours) {
    LoadPillar();
    cave->ExplodeTileAt({1, 2}, true);
    // Tiles are compared by address: the cell refers to the catalogue's own tile, not to a copy.
    EXPECT_EQ(&cave->GetTileAt({1, 2}), &catalogue->VoidTile);
    // The earth below has a picture of its own for a void above it, so blowing up a cell must also
    // refresh the cell under it.
    EXPECT_EQ(map->CellData({1, 1, 0})->sprite, catalogue->EarthTile.SpriteWhenVoidAbove);
    // The wake-up comes within the call, but the boulder moves only when its turn comes in the
    // next step.
    EXPECT_FALSE(boulder->IsAsleep());
    auto fx = Effects();
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0]->name(), catalogue->DestructibleWallTile.ExplosionFx);
    EXPECT_EQ(fx[0]->Tint(), catalogue->DestructibleWallTile.ExplosionTint);
    EXPECT_EQ(fx[0]->transform().Position(), cave->CellToWorld({1, 2}));
    Step();  // the effect starts: its sound and its tint
    EXPECT_EQ(SoundsOf("explosion"), 1u);
    EXPECT_EQ(fx[0]->gameObject().GetComponent<eng::SpriteRenderer>()->color,
              catalogue->DestructibleWallTile.ExplosionTint);
    EXPECT_TRUE(boulder->IsMoving());  // falls into the blown cell
    // The cell changes when the move begins, not when it ends: the boulder is still gliding from
    // (1, 3) but already holds (1, 2).
    EXPECT_EQ(boulder->Cell(), (Vec2i{1, 2}));
}

TEST_F(ExplosionTest, AWallWithoutEffectStillTurnsVoid) {
    // Cleared before the level is loaded. The call below still asks for an effect, so only the
    // missing name can keep it away.
    catalogue->DestructibleWallTile.ExplosionFx.clear();
    LoadPillar();
    cave->ExplodeTileAt({1, 2}, true);
    EXPECT_EQ(&cave->GetTileAt({1, 2}), &catalogue->VoidTile);
    EXPECT_TRUE(Effects().empty());
    // And with the effect switched off by the caller.
    catalogue->DestructibleWallTile.ExplosionFx = "explosion_rubble_fx";
    // The wall at (1, 2) is void by now, so the earth under it is made a destructible wall for the
    // second case. With the name set again, only the false argument can keep the effect away.
    map->SetTile({1, 1, 0}, &catalogue->DestructibleWallTile);
    cave->ExplodeTileAt({1, 1}, false);
    EXPECT_EQ(&cave->GetTileAt({1, 1}), &catalogue->VoidTile);
    EXPECT_TRUE(Effects().empty());
}

TEST_F(ExplosionTest, AnExplodingEntityIsRemovedAndShowsItsEffect) {
    Load({"m.@"});
    StartCave();
    tg::Entity* mole = At({0, 0});
    // No step follows: the removal, the emptied slot and the effect all come from this call. The
    // mole can still be read because it has not been collected yet.
    mole->Explode(tg::EntityDeath::EXPLOSION);
    EXPECT_TRUE(mole->IsRemoved());
    EXPECT_EQ(cave->GetEntityAt({0, 0}), nullptr);
    auto fx = Effects();
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0]->name(), Template("MonsterMole").ExplosionTemplate);
    EXPECT_EQ(fx[0]->Tint(), Template("MonsterMole").ExplosionTint);
    EXPECT_EQ(fx[0]->transform().Position(), cave->CellToWorld({0, 0}));
}

TEST_F(ExplosionTest, TheEffectGoesOnceItsAnimationAndSoundHaveEnded) {
    Load({"..@"});
    cave->Effects().PlayExplosion("explosion_fx", Vec2i{0, 0}, eng::Color::White());
    Step();
    ASSERT_EQ(Effects().size(), 1u);
    auto* sr = Effects()[0]->gameObject().GetComponent<eng::SpriteRenderer>();
    // Starts at 1 for the step above, which already played part of the animation. The limit of 100
    // makes an animation that never ends fail the test instead of hanging it.
    int frames = 1;
    while (sr->Visible() && frames < 100) {
        Step();
        ++frames;
    }
    // The renderer is hidden but its object still exists, because the effect waits for its sound
    // too; that is why it can be read here.
    EXPECT_FALSE(sr->Visible());  // the animation (0.36 s) has played once
    // 0.36 s over 18 steps is 0.02 s a step; fewer steps would mean that the picture was hidden
    // too early.
    EXPECT_GE(frames, 18);
    Step(200);  // and the sound has ended
    EXPECT_TRUE(Effects().empty());
}

TEST_F(ExplosionTest, UnknownOrEmptyEffectNames) {
    Load({"..@"});
    eng::LogCapture log;
    cave->Effects().PlayExplosion("no_such_fx", Vec2i{0, 0}, eng::Color::White());
    cave->Effects().PlayExplosion("", Vec2i{0, 0}, eng::Color::White());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "cave: unknown effect no_such_fx"));
    // Two calls but one error: the empty name is passed over silently.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(Effects().empty());
}

TEST_F(ExplosionTest, TheDigEffectPlaysOnceAndGoes) {
    Load({"-.@"});
    // Has to be set before the digging, which takes its effect from here.
    cave->DigTileAnimTemplate = cave->Effects().OneShotEffect("dig_fx");
    cave->DigAt({0, 0}, true);
    ASSERT_NE(engine->ActiveScene().Find("dig_fx"), nullptr);
    // Together 0.24 s, well within 30 steps. The effect has no sound that could keep it longer.
    Step(30);  // four frames of 0.06 s
    EXPECT_EQ(engine->ActiveScene().Find("dig_fx"), nullptr);
}

TEST_F(ExplosionTest, TheExplosionEntityRemovesItselfAfterOneCycle) {
    // Made by hand instead of taken from the catalogue, so the test depends only on the class and
    // on the animation and sound named here.
    tg::EntityTemplate tmpl;
    tmpl.Name = "TestExplosion";
    tmpl.Class = "Explosion";
    tmpl.Kind = tg::EntityKind::DESTRUCTIBLE;
    tmpl.Animations = {{"explosion", "explosion_fx"}};
    tmpl.Sounds = {{"ExplosionSfx", "explosion"}};
    Load({"...@"});
    StartCave();
    tg::Entity* e = cave->Registry().SpawnEntity(tmpl, {0, 0});
    ASSERT_NE(e, nullptr);
    auto* animator = e->gameObject().GetComponentInChildren<tg::SpriteAnimator>(true);
    ASSERT_NE(animator, nullptr);
    Step();
    EXPECT_EQ(SoundsOf("explosion"), 1u);  // when it starts
    int steps = 1;
    // The entity looks at the cycle count in its own turn, so it is still there after the step in
    // which the first cycle ends and goes in the next one.
    while (animator->CurrentAnimCycles() == 0 && steps < 100) {
        EXPECT_FALSE(e->IsRemoved());
        Step();
        ++steps;
    }
    ASSERT_GT(animator->CurrentAnimCycles(), 0);
    EXPECT_FALSE(e->IsRemoved());
    bool removedInNextTurn = false;
    // The hook runs after the turns but before the garbage is collected, the one moment when the
    // removal can be read from the entity. It refers to locals, so it is taken off again right
    // after the step.
    engine->SetAfterStepHook([&] { removedInNextTurn = e->IsRemoved(); });
    Step();  // collected at the end of this step: e is not touched afterwards
    engine->SetAfterStepHook(nullptr);
    EXPECT_TRUE(removedInNextTurn);
}

}  // namespace
