// Sounds of the cave: once per clip per step, volume option, fall-off with distance, and a
// pitch variation that never touches the cave's shared generator.
#include <string>
#include <vector>

#include "StepTestSupport.h"

namespace {

using eng::Vec2i;
using tgtest::StillEntity;

class SfxTest : public tgtest::CaveTest {
protected:
    // A missing clip is reported here but null is still returned. An ASSERT cannot stand in a
    // function that returns a value.
    eng::ClipPtr Clip(const std::string& name) {
        eng::ClipPtr c = eng::AudioClips::Get(name);
        EXPECT_TRUE(c) << name;
        return c;
    }
};

TEST_F(SfxTest, BouldersLandingInTheSameStepMakeOneSound) {
    // The last line is row 0, so both boulders start in row 2, fall one cell and come to rest in
    // row 1 on the walls below. Both land in the same step, which would give two sounds if each
    // landing played its own.
    Load({"O.O@", "....", "####"});
    StartCave();  // both start falling in this step
    Step(30);
    ASSERT_EQ(SoundsOf("fall"), 1u);
    EXPECT_EQ(At<tg::FallingEntity>({0, 1})->State(), tg::FallRollState::RESTING);
    EXPECT_EQ(At<tg::FallingEntity>({2, 1})->State(), tg::FallRollState::RESTING);
}

TEST_F(SfxTest, AClipSoundsOncePerStepWhoeverAsks) {
    Load({"mm@"});
    StartCave();
    tg::Entity* a = At({0, 0});
    tg::Entity* b = At({1, 0});
    const eng::ClipPtr fall = Clip("fall"), dig = Clip("dig");
    a->PlaySfx(fall, 0.1f);
    b->PlaySfx(fall, 0.1f);
    b->PlaySfx(dig, 0.1f);   // another clip sounds
    a->PlaySfx(fall, 0.1f);  // after another clip, still the same step
    EXPECT_EQ(SoundsOf("fall"), 1u);
    EXPECT_EQ(SoundsOf("dig"), 1u);
    Step();  // a new step forgets the last clip
    a->PlaySfx(fall, 0.1f);
    EXPECT_EQ(SoundsOf("fall"), 2u);
}

// When more sounds want to play than the mixer keeps, the hero's and the items' go on first,
// then those nearest to the camera.
TEST_F(SfxTest, TheHerosAndTheItemsSoundsMatterMostThenTheNearest) {
    Load({"@.m.b.....m"});
    StartCave();
    camera->transform().SetPosition({0, 0, -10});
    auto priorityOf = [&](eng::Vec2i cell, const char* clip) {
        Step();
        tg::Entity* e = At(cell);
        e->PlaySfx(Clip(clip), 0);
        return e->Audio()->priority;
    };
    const float hero = priorityOf({0, 0}, "dig"), nearMonster = priorityOf({2, 0}, "dig"),
                item = priorityOf({4, 0}, "dig"), farMonster = priorityOf({10, 0}, "dig");
    EXPECT_GT(hero, item) << "both in front, the nearer first";
    EXPECT_GT(item, nearMonster) << "an item further away still goes before a monster";
    EXPECT_GT(nearMonster, farMonster);
    EXPECT_LT(hero, eng::Mixer::kAlwaysHeard);
    EXPECT_LT(hero, eng::AudioSource().priority) << "the sounds outside the cave (the timer's alarm) first";
}

TEST_F(SfxTest, VolumeZeroPlaysNothing) {
    tg::GameOptions::SfxVolume = 0;
    Load({"O.O@", "....", "####"});
    StartCave();
    Step(30);
    At({0, 1})->PlaySfxLoop(Clip("fuse"), 0);
    EXPECT_TRUE(platform->sounds.empty());
    EXPECT_FALSE(At({0, 1})->IsPlayingSfx());
}

TEST_F(SfxTest, VolumeFallsOffWithTheDistanceToTheCamera) {
    Load({std::string(31, '.')});
    StillEntity* source = dynamic_cast<StillEntity*>(cave->Registry().SpawnEntity(Template("MonsterMole"), {0, 0}));
    ASSERT_NE(source, nullptr);
    camera->transform().SetPosition({0, 0, -10});  // depth does not count
    struct Case {
        float option;
        int distance;
        bool attenuate;
        float volume;
    };
    // The voice's own volume is the fall-off, never under 0.1; the option is the mixer's
    // effects bus, over every sound, so it is not in the voice.
    const std::vector<Case> cases{
        {1, 0, true, 1},    {1, 4, true, 0.8f},  {1, 10, true, 0.5f}, {1, 18, true, 0.1f},  {1, 30, true, 0.1f},
        {0.5f, 0, true, 1}, {0.05f, 0, true, 1}, {1, 30, false, 1},   {0.5f, 30, false, 1}, {0.5f, 10, true, 0.5f},
    };
    const eng::ClipPtr clip = Clip("dig");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + " at " + std::to_string(c.distance));
        tg::GameOptions::SfxVolume = c.option;
        source->SetCell({c.distance, 0});
        Step();
        cave->Effects().PlaySfx(source->Audio(), clip, 0, c.attenuate, false);
        ASSERT_FALSE(platform->sounds.empty());
        EXPECT_NEAR(platform->sounds.back().volume, c.volume, 1e-5);
        EXPECT_EQ(platform->sounds.back().pitch, 1.f);  // no variation asked: exactly 1
    }
}

TEST_F(SfxTest, PitchVariesWithoutDrawingFromTheSharedGenerator) {
    Load({"m"});
    tg::Entity* e = At({0, 0});
    const eng::Random::State shared = eng::Random::Shared().GetState();
    const eng::Random::State cosmetic = eng::Random::Cosmetic().GetState();
    const eng::ClipPtr clip = Clip("dig");
    for (int i = 0; i < 20; ++i) {
        Step();
        e->PlaySfx(clip, 0.1f);
        ASSERT_FALSE(platform->sounds.empty());
        EXPECT_GE(platform->sounds.back().pitch, 0.9f);
        EXPECT_LE(platform->sounds.back().pitch, 1.1f);
    }
    EXPECT_EQ(eng::Random::Shared().GetState(), shared);
    // The cosmetic generator must have moved, or the unchanged shared state would prove nothing
    // about where the variation comes from.
    EXPECT_NE(eng::Random::Cosmetic().GetState(), cosmetic);
}

// Walks to a random free neighbour whenever idle: its choices come from the shared generator.
class Wanderer : public tg::MovingEntity {
protected:
    void OnIdleMove() override {
        static constexpr eng::Vec2i dirs[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
        const eng::Vec2i to = _cell + dirs[eng::Random::Shared().Range(0, 4)];
        if (cave()->IsCellFree(to)) StartMoving(to, MoveTime);
    }
};

TEST_F(SfxTest, TheSoundVolumeNeverChangesTheCave) {
    // Must come before the loads in run, because entities are created through the factory. The
    // next SetUp registers StillEntity under this name again.
    tgtest::RegisterTestClass<Wanderer>("MoleMonster");
    const tg::LevelLines level{
        "@.O.O.O.O.", "....*.....", ".O...m..O.", "..........", "m...O...*.", "...m......", "##########",
    };
    struct Outcome {
        tg::LevelLines lines;
        eng::Random::State shared;
        size_t sounds;
    };
    auto run = [&](float volume) {
        tg::GameOptions::SfxVolume = volume;
        // Both runs start from the same seed, so one extra draw in either would show up in the
        // final state and probably in the moves of the Wanderers.
        eng::Random::Shared().InitState(1234);
        platform->sounds.clear();
        engine->LoadScene("cave");
        Load(level);
        StartCave();
        Step(400);
        return Outcome{Lines(), eng::Random::Shared().GetState(), platform->sounds.size()};
    };
    const Outcome loud = run(1);
    const Outcome silent = run(0);
    EXPECT_GT(loud.sounds, 0u);  // things did land, with pitch variation
    EXPECT_EQ(silent.sounds, 0u);
    EXPECT_EQ(loud.lines, silent.lines);
    EXPECT_EQ(loud.shared, silent.shared);
}

}  // namespace
