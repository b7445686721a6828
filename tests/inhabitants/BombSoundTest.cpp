// What a player hears of a lit bomb, taken from the mixed output the sound device would
// play: a fuse that burns on without a gap while the bomb falls and lands among other
// sounds, a mix that never reaches full scale, a pause that holds the cave's sounds while
// the interface's still play, and the sound slider reaching the fuse as it burns.
#include <cmath>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/ui/Slider.h"
#include "inhabitants/Bomb.h"
#include "inhabitants/MonsterTestSupport.h"
#include "menus/OptionsPanel.h"
#include "scenes/OptionsPanelBuilder.h"

namespace {

using eng::HeadlessPlatform;

class BombSoundTest : public tgtest::InhabitantTest {
protected:
    void SetUp() override {
        InhabitantTest::SetUp();
        platform->SetRecordMix(true);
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
    EXPECT_EQ(landings, 3u);              // a boulder's, the bomb's, then two boulders' together (one sound)
    EXPECT_GE(SoundsOf("mole_dig"), 1u);  // the mole digs with its own sound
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

TEST_F(BombSoundTest, TheSoundSliderReachesABurningFuseWithinOneDeviceBlock) {
    Load({"#####", "#b.@#", "#####"});
    tg::Bomb* bomb = At<tg::Bomb>({1, 1});
    ASSERT_NE(bomb, nullptr);
    bomb->IgniteFuse();
    Start();
    StepTo(25);
    ASSERT_TRUE(bomb->IsPlayingSfx());
    tg::OptionsPanel* panel = tg::BuildOptionsPanel(engine->ActiveScene(), tg::GameOptions::Current, {}).panel;
    panel->RefreshGUI();
    panel->PreviewSfx = nullptr;  // the fuse alone

    // Blocks as SDL asks for them, straight from the mixer the device reads.
    constexpr size_t kBlock = 1024;
    auto block = [](size_t blocks = 1) {
        std::vector<float> out(kBlock * blocks, 0.f);
        for (size_t b = 0; b < blocks; ++b)
            eng::Audio::GetMixer().Render(out.data() + b * kBlock, kBlock, HeadlessPlatform::kMixRate);
        return out;
    };
    auto rms = [](const std::vector<float>& x, size_t from) {
        double sum = 0;
        for (size_t i = from; i < x.size(); ++i) sum += double(x[i]) * x[i];
        return std::sqrt(sum / static_cast<double>(x.size() - from));
    };
    const double burning = rms(block(8), 0);
    const float before = eng::Audio::GetMixer().BusVolume(eng::SoundBus::Effects);
    ASSERT_GT(before, 0.f);
    ASSERT_GT(burning, 0.01);

    panel->VolumeSlider->SetValue(0);
    EXPECT_EQ(tg::GameOptions::SfxVolume, 0.f);
    const std::vector<float> changed = block();
    EXPECT_EQ(rms(changed, kBlock / 2), 0.0) << "the fuse still sounds half a block after the slider moved";
    EXPECT_EQ(rms(block(), 0), 0.0);
    EXPECT_TRUE(bomb->IsPlayingSfx()) << "silenced, not stopped";

    panel->VolumeSlider->SetValue(0.5f);
    EXPECT_GT(rms(block(), kBlock / 2), 0.0) << "back within the block";
    EXPECT_NEAR(rms(block(8), 0), burning * 0.5 / before, burning * 0.12);
}

}  // namespace
