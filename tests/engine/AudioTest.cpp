#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace eng;

namespace {

void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, static_cast<uint16_t>(v & 0xffff));
    Put16(s, static_cast<uint16_t>(v >> 16));
}

std::string Wav(int channels, int bits, int rate, const std::string& data, bool extraChunk = false) {
    std::string fmt;
    Put16(fmt, 1);
    Put16(fmt, static_cast<uint16_t>(channels));
    Put32(fmt, static_cast<uint32_t>(rate));
    Put32(fmt, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(fmt, static_cast<uint16_t>(channels * bits / 8));
    Put16(fmt, static_cast<uint16_t>(bits));
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, static_cast<uint32_t>(fmt.size()));
    body += fmt;
    if (extraChunk) {
        body += "LIST";
        Put32(body, 3);
        body += "abc";
        body.push_back(0);  // padding byte of an odd chunk
    }
    body += "data";
    Put32(body, static_cast<uint32_t>(data.size()));
    body += data;
    std::string out = "RIFF";
    Put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

ClipPtr Ramp(int n, int rate = 100) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "ramp";
    clip->sampleRate = rate;
    for (int i = 0; i < n; ++i) clip->samples.push_back(static_cast<float>(i) / 10.f);
    return clip;
}

TEST(WavTest, ReadsPcmMonoAndStereo) {
    std::string mono16;
    Put16(mono16, 0x4000);
    Put16(mono16, 0xC000);
    auto a = AudioClips::ParseWav(Wav(1, 16, 22050, mono16, true), "a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->sampleRate, 22050);
    EXPECT_EQ(a->samples, (std::vector<float>{0.5f, -0.5f}));

    const std::string stereo8 = {static_cast<char>(255), static_cast<char>(128), 0, 0};
    auto b = AudioClips::ParseWav(Wav(2, 8, 11025, stereo8), "b");
    ASSERT_TRUE(b);
    ASSERT_EQ(b->samples.size(), 2u);
    EXPECT_NEAR(b->samples[0], 127.f / 256.f, 1e-6);
    EXPECT_FLOAT_EQ(b->samples[1], -1.f);
    EXPECT_EQ(b->name, "b");
}

TEST(WavTest, RejectsMalformedFiles) {
    std::string good = Wav(1, 16, 8000, std::string(8, '\0'));
    const std::string bad[] = {
        "",
        "RIFF",
        good.substr(0, 30),  // cut inside the chunks
        Wav(3, 16, 8000, std::string(12, '\0')),
        Wav(1, 24, 8000, std::string(6, '\0')),
        Wav(1, 16, 0, std::string(4, '\0')),
        Wav(1, 16, 999, std::string(4, '\0')),
        Wav(1, 16, 192001, std::string(4, '\0')),
        Wav(1, 16, -8000, std::string(4, '\0')),  // read as more than four billion
        "RIFX" + good.substr(4),
    };
    for (const std::string& b : bad) EXPECT_FALSE(AudioClips::ParseWav(b, "x")) << b.size();
}

TEST(MixerTest, ResamplesByPitchLoopsAndEndsVoices) {
    Mixer mixer;
    ClipPtr clip = Ramp(10);
    std::vector<float> out(4, 0.f);
    mixer.StartVoice(1, clip, 1, 1, false);
    mixer.Render(out.data(), 4, 200);  // output at twice the clip rate: halfway points interpolated
    EXPECT_NEAR(out[1], 0.05f, 1e-6);
    EXPECT_NEAR(out[3], 0.15f, 1e-6);
    mixer.StopAll();

    std::fill(out.begin(), out.end(), 0.f);
    mixer.StartVoice(2, clip, 0.5f, 2, false);
    mixer.Render(out.data(), 4, 100);
    EXPECT_NEAR(out[2], 0.5f * 0.4f, 1e-6);
    std::vector<float> rest(10, 0.f);
    mixer.Render(rest.data(), 10, 100);
    EXPECT_EQ(mixer.VoiceCount(), 0u);  // the voice ended and went away

    mixer.StartVoice(3, clip, 1, 1, true);
    std::vector<float> loop(13, 0.f);
    mixer.Render(loop.data(), 13, 100);
    EXPECT_NEAR(loop[12], 0.2f, 1e-6);  // wrapped round to sample 2
    EXPECT_TRUE(mixer.IsOwnerPlaying(3));
    mixer.SetOwnerParams(3, 1, 1, false);
    mixer.Render(rest.data(), 10, 100);
    EXPECT_FALSE(mixer.IsOwnerPlaying(3));
}

TEST(MixerTest, OutputIsClamped) {
    Mixer mixer;
    auto loud = std::make_shared<AudioClip>();
    loud->samples.assign(4, 0.9f);
    mixer.StartVoice(1, loud, 1, 1, true);
    mixer.StartVoice(1, loud, 1, 1, true);
    std::vector<float> out(4, 0.f);
    mixer.Render(out.data(), 4, 22050);
    EXPECT_EQ(out[0], 1.f);
}

struct AudioSourceTest : ::testing::Test {
    HeadlessPlatform platform;
    Engine engine{&platform};
    GameObject* obj = engine.ActiveScene().CreateObject("fuse");
    AudioSource* src = obj->AddComponent<AudioSource>();
    void TearDown() override { Audio::GetMixer().StopAll(); }
};

TEST_F(AudioSourceTest, VoicesStackAndFollowTheSource) {
    ClipPtr clip = Ramp(50000, 22050);
    src->clip = clip;
    src->SetLoop(true);
    src->Play();
    src->SetPitch(1.5f);
    src->PlayOneShot(Ramp(10, 22050));
    EXPECT_EQ(Audio::GetMixer().VoiceCount(), 2u);
    EXPECT_TRUE(src->IsPlaying());
    ASSERT_EQ(platform.sounds.size(), 2u);
    EXPECT_EQ(platform.sounds[0].clip, "ramp");
    EXPECT_TRUE(platform.sounds[0].loop);
    EXPECT_FLOAT_EQ(platform.sounds[1].pitch, 1.5f);
    EXPECT_FALSE(platform.sounds[1].loop);
    platform.RunFrames(engine, 1);  // the short one-shot ends, the loop goes on
    EXPECT_EQ(Audio::GetMixer().VoiceCount(), 1u);
    GameObject::Destroy(obj);
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsAndInactiveSourcesStaySilent) {
    src->clip = Ramp(50000, 22050);
    src->Play();
    obj->SetActive(false);
    EXPECT_FALSE(src->IsPlaying());
    src->Play();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(platform.sounds.size(), 1u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAtStartAndReportsTheStep) {
    GameObject* o = engine.ActiveScene().CreateObject("music");
    auto* s = o->AddComponent<AudioSource>();
    s->clip = Ramp(100000, 22050);
    s->playOnAwake = true;
    platform.RunFrames(engine, 3);
    ASSERT_EQ(platform.sounds.size(), 1u);
    EXPECT_EQ(platform.sounds[0].step, 0);
    EXPECT_TRUE(s->IsPlaying());
}

TEST(AudioClipsTest, LoadsFromAssetsOnceAndLogsMissingClips) {
    engtest::TempDir dir;
    std::filesystem::create_directories(dir.Path("sfx"));
    engtest::WriteText(dir.Path("sfx/pop.wav"), Wav(1, 8, 8000, "\x80\xff"));
    Files::SetAssets(std::make_shared<DirAssetReader>(dir.Path()));
    AudioClips::Clear();
    LogCapture log;
    ClipPtr pop = AudioClips::Get("pop");
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->name, "pop");
    EXPECT_EQ(AudioClips::Get("pop"), pop);
    EXPECT_FALSE(AudioClips::Get("nothing"));
    EXPECT_FALSE(AudioClips::Get("nothing"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    AudioClips::Clear();
    Files::SetAssets(nullptr);
}

}  // namespace
