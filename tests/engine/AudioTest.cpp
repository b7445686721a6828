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

// Low byte first, as WAV files store numbers, whatever the order of the machine: 0x4000 becomes
// the bytes 00 and 40.
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}
// The low half goes first, so the four bytes run from lowest to highest.
void Put32(std::string& s, uint32_t v) {
    Put16(s, static_cast<uint16_t>(v & 0xffff));
    Put16(s, static_cast<uint16_t>(v >> 16));
}

// Builds a whole file in memory. The sizes follow from the arguments: mono, 16 bits at 22050 gives
// 22050 * 1 * 16 / 8 = 44100 bytes a second and 2 bytes a frame. Nothing is checked, so the tests
// can ask for headers that a reader must refuse.
std::string Wav(int channels, int bits, int rate, const std::string& data, bool extraChunk = false) {
    std::string fmt;
    // Format 1 is plain, uncompressed PCM.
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
        // The size field says 3, without the padding byte. A reader that does not round up to an
        // even length would look for the "data" tag one byte too early.
        Put32(body, 3);
        body += "abc";
        body.push_back(0);  // padding byte of an odd chunk
    }
    body += "data";
    Put32(body, static_cast<uint32_t>(data.size()));
    body += data;
    std::string out = "RIFF";
    // The size in the outer header counts what follows it, including the "WAVE" tag.
    Put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

// Sample i has the value i / 10, so an output value tells which sample was read. At the default
// rate of 100, ten samples last 0.1 s.
ClipPtr Ramp(int n, int rate = 100) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "ramp";
    clip->sampleRate = rate;
    for (int i = 0; i < n; ++i) clip->samples.push_back(static_cast<float>(i) / 10.f);
    return clip;
}

TEST(WavTest, ReadsPcmMonoAndStereo) {
    std::string mono16;
    // As signed 16-bit values these are 16384 and -16384, which divided by 32768 give 0.5 and
    // -0.5. The extra chunk before the data must be skipped.
    Put16(mono16, 0x4000);
    Put16(mono16, 0xC000);
    auto a = AudioClips::ParseWav(Wav(1, 16, 22050, mono16, true), "a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->sampleRate, 22050);
    EXPECT_EQ(a->samples, (std::vector<float>{0.5f, -0.5f}));

    // 8-bit samples are unsigned with silence at 128. The first frame holds 127/128 and 0, whose
    // mean is 127/256; the second holds -1 twice. Stereo is mixed down, so two frames give two
    // samples.
    const std::string stereo8 = {static_cast<char>(255), static_cast<char>(128), 0, 0};
    auto b = AudioClips::ParseWav(Wav(2, 8, 11025, stereo8), "b");
    ASSERT_TRUE(b);
    ASSERT_EQ(b->samples.size(), 2u);
    EXPECT_NEAR(b->samples[0], 127.f / 256.f, 1e-6);
    EXPECT_FLOAT_EQ(b->samples[1], -1.f);
    EXPECT_EQ(b->name, "b");
}

TEST(WavTest, RejectsMalformedFiles) {
    // The cut at 30 bytes falls inside the format chunk, which covers bytes 20 to 35. The other
    // files are complete but ask for three channels, 24 bits or a rate out of range, or begin with
    // the wrong tag.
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
    const float h = Mixer::kHeadroom;
    ClipPtr clip = Ramp(10);
    std::vector<float> out(10, 0.f);
    // The first argument is the owner that IsOwnerPlaying asks for, and the settings are volume,
    // pitch and loop. The returned id names this one voice.
    const int id = mixer.StartVoice(1, clip, {1, 1, false});
    mixer.Render(out.data(), 4, 100);  // at the clip's own rate each sample comes through as it is
    EXPECT_FLOAT_EQ(out[1], 0.1f * h);
    EXPECT_FLOAT_EQ(out[3], 0.3f * h);
    EXPECT_TRUE(mixer.IsVoicePlaying(id));
    // Clears the first voice, which has six samples left, so the count after the next render
    // concerns the second voice alone.
    mixer.StopAll();

    mixer.StartVoice(2, clip, {0.5f, 2, false});
    mixer.Render(out.data(), 5, 100);   // pitch 2 runs through the ten samples in five frames
    EXPECT_EQ(mixer.VoiceCount(), 0u);  // the voice ended and went away

    const int loop = mixer.StartVoice(3, clip, {1, 1, true});
    std::vector<float> looped(13, 0.f);
    // Thirteen frames over ten samples: frame 12 reads sample 12 - 10 = 2, hence 0.2.
    mixer.Render(looped.data(), 13, 100);
    EXPECT_FLOAT_EQ(looped[12], 0.2f * h);  // wrapped round to sample 2
    EXPECT_TRUE(mixer.IsOwnerPlaying(3));
    // Switching the loop off does not cut the voice. It stands at sample 3 with seven left, so the
    // ten frames below carry it past the end.
    mixer.SetVoice(loop, 1, 1, false);
    std::vector<float> rest(10, 0.f);
    mixer.Render(rest.data(), 10, 100);
    EXPECT_FALSE(mixer.IsOwnerPlaying(3));
}

// The platform is declared before the engine that takes its address, so it is built first and
// destroyed last. The mixer is reached through Audio and not through this fixture, which is why
// TearDown has to empty it.
struct AudioSourceTest : ::testing::Test {
    HeadlessPlatform platform;
    Engine engine{&platform};
    GameObject* obj = engine.ActiveScene().CreateObject("fuse");
    AudioSource* src = obj->AddComponent<AudioSource>();
    void TearDown() override { Audio::GetMixer().StopAll(); }
};

TEST_F(AudioSourceTest, VoicesStackAndFollowTheSource) {
    // 50000 samples at 22050 last more than two seconds, far beyond the single frame run below,
    // while the ten-sample one-shot is over within it.
    ClipPtr clip = Ramp(50000, 22050);
    src->clip = clip;
    src->SetLoop(true);
    src->Play();
    src->SetPitch(1.5f);
    // Given no settings of its own, a one-shot takes the source's pitch of 1.5 at that moment, but
    // not its loop.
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

// A lit bomb's fuse loops on the bomb's source; its landing thud is a one-shot on the same
// source, with a pitch of its own. Neither may change the other.
TEST_F(AudioSourceTest, OneShotsKeepTheirSettingsAndLeaveTheOwnSoundLooping) {
    // Lengths are written as parts of the mixing rate, so rate / 10 samples are a tenth of a
    // second whatever that rate is.
    const int rate = HeadlessPlatform::kMixRate;
    src->clip = Ramp(rate / 10, rate);  // a 0.1 s loop
    src->SetLoop(true);
    src->Play();
    src->SetPitch(1.33f);
    src->PlayOneShot(Ramp(rate / 20, rate), 0.8f, 0.95f);  // 0.05 s at pitch 0.95: 0.0526 s
    EXPECT_FLOAT_EQ(src->Pitch(), 1.33f);
    EXPECT_TRUE(src->Loop());
    ASSERT_EQ(platform.sounds.size(), 2u);
    EXPECT_FLOAT_EQ(platform.sounds[1].volume, 0.8f);
    EXPECT_FLOAT_EQ(platform.sounds[1].pitch, 0.95f);

    platform.RunFrames(engine, 2, 0.02);  // 0.04 s: at the loop's pitch 1.33 it would be over
    EXPECT_EQ(Audio::GetMixer().VoiceCount(), 2u);
    // Now 0.06 s have passed, more than the 0.0526 s the one-shot lasts at its own pitch, so the
    // loop alone is left.
    platform.RunFrames(engine, 1, 0.02);
    EXPECT_EQ(Audio::GetMixer().VoiceCount(), 1u);
    src->SetPitch(2);                         // changes the own sound; nothing else is left to change
    src->PlayOneShot(Ramp(rate / 20, rate));  // at the source's settings: pitch 2, 0.025 s
    platform.RunFrames(engine, 1, 0.03);
    EXPECT_EQ(Audio::GetMixer().VoiceCount(), 1u);
    platform.RunFrames(engine, 50, 0.02);  // a second: the loop is still going
    EXPECT_TRUE(src->IsPlaying());
    // The voice plays on to the end of its current round and stops there. Three frames make 0.06
    // s, longer than one round at pitch 2.
    src->SetLoop(false);
    platform.RunFrames(engine, 3, 0.02);  // within one more length (0.05 s at pitch 2) it has run out
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheOwnSoundAndStopFadesEverything) {
    src->clip = Ramp(50000, 22050);
    src->Play();
    // The second Play replaces the voice of the first, so the count stays at one. One-shots stack
    // instead, as the next lines show.
    src->Play();
    EXPECT_EQ(Audio::GetMixer().VoiceCount(), 1u);
    src->PlayOneShot(Ramp(50000, 22050));
    EXPECT_EQ(Audio::GetMixer().VoiceCount(), 2u);
    src->Stop();
    EXPECT_FALSE(src->IsPlaying());  // stopped at once for the game, fading out for the ear
    EXPECT_EQ(Audio::GetMixer().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, DisablingStopsAndInactiveSourcesStaySilent) {
    src->clip = Ramp(50000, 22050);
    src->Play();
    obj->SetActive(false);
    EXPECT_FALSE(src->IsPlaying());
    // Play on an inactive object is ignored without a trace: the list of sounds still holds only
    // the first one.
    src->Play();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(platform.sounds.size(), 1u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAtStartAndReportsTheStep) {
    GameObject* o = engine.ActiveScene().CreateObject("music");
    auto* s = o->AddComponent<AudioSource>();
    s->clip = Ramp(100000, 22050);
    // Clip and flag are set after the component was added, so the sound cannot begin in
    // AddComponent. It has to wait for the first step, which is the step 0 checked below.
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
    // Clips cached by an earlier test would hide the new asset folder, so the cache is emptied
    // before the first Get.
    AudioClips::Clear();
    LogCapture log;
    ClipPtr pop = AudioClips::Get("pop");
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->name, "pop");
    // The same pointer comes back, so the file was not decoded a second time.
    EXPECT_EQ(AudioClips::Get("pop"), pop);
    EXPECT_FALSE(AudioClips::Get("nothing"));
    EXPECT_FALSE(AudioClips::Get("nothing"));
    // Two requests for the missing clip leave one error: the miss is remembered as well, which
    // keeps a sound asked for again and again from flooding the log.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // The temporary folder does not outlive this test, so neither its clip nor its reader may stay
    // in the shared state.
    AudioClips::Clear();
    Files::SetAssets(nullptr);
}

TEST(AudioClipsTest, ARecipeIsMadeOnlyWhenFirstPlayedOrWhenTheWindowHasAMoment) {
    engtest::TempDir dir;
    engtest::WriteText(dir.Path("sounds.json"), R"({"loudness": {"beep": -20, "hum": -24}, "clips": [
        {"name": "beep", "voices": [{"wave": "square", "duration": 0.1, "freq": [880, 880]}]},
        {"name": "hum", "bus": "music", "voices": [{"wave": "sine", "duration": 0.2, "freq": [220, 220]}]}]})");
    Files::SetAssets(std::make_shared<DirAssetReader>(dir.Path()));
    AudioClips::Clear();
    const ClipPtr beep = AudioClips::Get("beep"), hum = AudioClips::Get("hum");
    ASSERT_TRUE(beep && hum);
    EXPECT_FALSE(beep->IsPrepared());
    EXPECT_TRUE(beep->samples.empty()) << "nothing rendered by asking for it";
    EXPECT_EQ(beep->bus, SoundBus::Effects);
    EXPECT_EQ(hum->bus, SoundBus::Music);

    Mixer mixer;
    EXPECT_GE(mixer.StartVoice(1, beep, {}), 0);  // the first play makes it
    EXPECT_TRUE(beep->IsPrepared());
    EXPECT_NEAR(static_cast<double>(beep->samples.size()), 4410, 50);  // 0.1 s, and the filter's ring
    EXPECT_TRUE(AudioClips::PrepareNext());                            // the other, at a moment of the window's
    EXPECT_TRUE(hum->IsPrepared());
    EXPECT_FALSE(AudioClips::PrepareNext());

    // Nobody hears a headless run: a clip's first play there makes silence of its length, and
    // the clip is rendered once it is heard.
    const size_t heardLength = beep->samples.size();
    AudioClips::Clear();
    const ClipPtr unheard = AudioClips::Get("beep");
    AudioClips::SetHeard(false);
    EXPECT_GE(mixer.StartVoice(1, unheard, {}), 0);
    EXPECT_EQ(unheard->samples, std::vector<float>(heardLength, 0.f));
    EXPECT_FALSE(unheard->IsPrepared());
    AudioClips::SetHeard(true);
    EXPECT_GE(mixer.StartVoice(1, unheard, {}), 0);
    EXPECT_TRUE(unheard->IsPrepared());
    EXPECT_EQ(unheard->samples, beep->samples);

    // Broken recipes are reported once; the clips are looked for as sound files instead.
    engtest::WriteText(dir.Path("sounds.json"), "{\"clips\": 3");
    AudioClips::Clear();
    LogCapture log;
    EXPECT_FALSE(AudioClips::Get("beep"));
    EXPECT_FALSE(AudioClips::Get("hum"));
    EXPECT_TRUE(log.Contains("malformed sound recipes sounds.json"));
    EXPECT_TRUE(log.Contains("missing sound file sfx/beep.wav"));
    AudioClips::Clear();
    Files::SetAssets(nullptr);
}

}  // namespace
