// What a player hears of a lit bomb, taken from the mixed output the sound device would
// play: a fuse that burns on without a gap while the bomb falls and lands among other
// sounds, a mix that never reaches full scale, and a pause that holds the cave's sounds
// while the interface's still play.
#include <cmath>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "inhabitants/Bomb.h"
#include "inhabitants/MonsterTestSupport.h"

namespace {

using eng::HeadlessPlatform;

class BombSoundTest : public tgtest::InhabitantTest {
protected:
    void SetUp() override {
        InhabitantTest::SetUp();
        platform->recordMix = true;
    }
    void TearDown() override {
        eng::Audio::GetMixer().StopAll();
        InhabitantTest::TearDown();
    }

    // Where the mixed output stands now, in frames.
    size_t Now() const { return platform->mixedOutput.size(); }

    // The quietest stretch of `window` seconds between two points of the output, as RMS.
    double QuietestRms(size_t from, size_t to, double window = 0.005) const {
        const auto n = static_cast<size_t>(window * HeadlessPlatform::kMixRate);
        double quietest = 1e9;
        for (size_t at = from; at + n <= to; at += n / 2) {
            double sum = 0;
            for (size_t i = at; i < at + n; ++i) sum += double(platform->mixedOutput[i]) * platform->mixedOutput[i];
            quietest = std::min(quietest, std::sqrt(sum / static_cast<double>(n)));
        }
        return quietest;
    }
    float Peak(size_t from, size_t to) const {
        float peak = 0;
        for (size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(platform->mixedOutput[i]));
        return peak;
    }
    size_t FramesOf(double seconds) const { return static_cast<size_t>(seconds * HeadlessPlatform::kMixRate); }

    // The game's pause, made as the play screen makes it: the step stops, the cave's sounds wait.
    void Pause(bool pause) {
        cave->Registry().SetPaused(pause);
        eng::Audio::GetMixer().SetGroupPaused(eng::SoundGroup::World, pause);
    }
};

TEST_F(BombSoundTest, AFallingFuseBurnsOnThroughItsLandingAndTheMixNeverClips) {
    // The lit bomb drops three cells and lands on its own, between the landings of boulders
    // falling two and four cells, while a mole digs a tunnel under the floor.
    Load({
        "###########",
        "#..O.O...@#",
        "#b........#",
        "#...O.....#",
        "#.........#",
        "#.........#",
        "###########",
        "#m--------#",
        "###########",
    });
    tg::Bomb* bomb = At<tg::Bomb>({1, 6});
    ASSERT_NE(bomb, nullptr);
    WatchRemoval(bomb, "bomb");
    bomb->IgniteFuse();
    Steer({1, 1}, {1, 0});  // the mole faces the earth
    const size_t fuseStart = Now();
    Start();
    StepTo(149);
    const size_t blast = Now();
    StepTo(175);  // the blast rings out over the rest
    ASSERT_EQ(RemovedAt("bomb"), startStep + 150);

    // One fuse from lighting to blast: it never ran out and had to start again.
    EXPECT_EQ(SoundsOf("fuse"), 1u);
    size_t landings = 0;
    for (const eng::PlayedSound& s : platform->sounds) {
        if (s.clip != "fall") continue;
        ++landings;
        EXPECT_NEAR(s.pitch, 1.f, 0.1f) << "a landing plays at its own pitch, not the fuse's";
    }
    EXPECT_EQ(landings, 3u);  // a boulder's, the bomb's, then two boulders' together (one sound)
    EXPECT_GE(SoundsOf("dig"), 1u);
    EXPECT_GE(SoundsOf("explosion"), 1u);

    // No 5 ms of the fuse's stretch falls silent; nothing in the whole run reaches full scale.
    EXPECT_GT(QuietestRms(fuseStart + FramesOf(0.01), blast), 0.01);
    EXPECT_LE(Peak(0, Now()), eng::Mixer::kCeiling);
    EXPECT_LT(Peak(0, Now()), 1.f);
}

TEST_F(BombSoundTest, PauseHoldsTheCavesSoundsAndResumesThemWhileInterfaceSoundsPlay) {
    Load({"#####", "#b.@#", "#####"});
    tg::Bomb* bomb = At<tg::Bomb>({1, 1});
    ASSERT_NE(bomb, nullptr);
    WatchRemoval(bomb, "bomb");
    bomb->IgniteFuse();
    Start();
    StepTo(50);  // a second of fuse
    ASSERT_TRUE(bomb->IsPlayingSfx());

    // An interface sound, as a menu button would play.
    eng::GameObject* ui = engine->ActiveScene().CreateObject("Menu Sound");
    auto* click = ui->AddComponent<eng::AudioSource>();
    click->group = eng::SoundGroup::Interface;
    const eng::ClipPtr reward = eng::AudioClips::Get("reward");
    ASSERT_TRUE(reward);

    const size_t paused = Now();
    Pause(true);
    Step(10);
    const size_t beforeClick = Now();
    click->PlayOneShot(reward, 1, 1);
    Step(50);  // a second: the reward jingle plays through and ends
    const size_t afterClick = Now();
    Step(25);
    const size_t resumed = Now();
    Pause(false);
    Step(25);
    const size_t end = Now();

    // The fuse fades out within a few milliseconds of the pause and stays silent...
    EXPECT_EQ(Peak(paused + FramesOf(0.01), beforeClick), 0.f);
    EXPECT_EQ(Peak(beforeClick + FramesOf(reward->Length()) + FramesOf(0.01), resumed), 0.f);
    // ...while the interface sound plays...
    EXPECT_GT(Peak(beforeClick, afterClick), 0.05f);
    // ...and comes back where it was when the game goes on: the same fuse, not a new one.
    EXPECT_GT(QuietestRms(resumed + FramesOf(0.01), end), 0.01);
    EXPECT_EQ(SoundsOf("fuse"), 1u);
    EXPECT_TRUE(bomb->IsIgnited());
    EXPECT_EQ(RemovedAt("bomb"), -1);  // the fuse timer waited too
}

}  // namespace
