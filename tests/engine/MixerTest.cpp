// What a player hears of the mixer: resampling without images or aliases, glides instead of
// steps when a sound stops, pauses or changes volume, pauses that hold only the world's
// sounds, loud overlaps that bend below full scale instead of clipping, volume options that
// reach every playing sound at once, loops of one clip that do not pile up, ducks under
// jingles and ads, streams that play as they are made, music turned off that costs nothing,
// and a bounded number of voices that keeps the ones that matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Resampler.h"
#include "sound/MixRules.h"

using namespace eng;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kRate = 44100;

ClipPtr Tone(double hz, double seconds, int rate, float level = 0.5f) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    clip->sampleRate = rate;
    const auto n = static_cast<size_t>(seconds * rate);
    for (size_t i = 0; i < n; ++i)
        clip->samples.push_back(level * static_cast<float>(std::sin(2 * kPi * hz * static_cast<double>(i) / rate)));
    return clip;
}

ClipPtr Steady(float level, size_t samples, int rate = kRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "steady";
    clip->sampleRate = rate;
    clip->samples.assign(samples, level);
    return clip;
}

std::vector<float> Render(Mixer& mixer, size_t frames, int rate = kRate) {
    std::vector<float> out(frames, 0.f);
    mixer.Render(out.data(), frames, rate);
    return out;
}

// Amplitude of one frequency in a stretch of output, in dB of a unit sine (Hann window).
double LevelDb(const std::vector<float>& x, size_t from, size_t to, double hz, int rate) {
    double re = 0, im = 0, weights = 0;
    for (size_t i = from; i < to; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i - from) / static_cast<double>(to - from));
        const double a = 2 * kPi * hz * static_cast<double>(i) / rate;
        re += x[i] * w * std::cos(a);
        im += x[i] * w * std::sin(a);
        weights += w;
    }
    return 20 * std::log10(2 * std::hypot(re, im) / weights + 1e-12);
}

float LargestStep(const std::vector<float>& x, size_t from, size_t to) {
    float step = 0;
    for (size_t i = from + 1; i < to; ++i) step = std::max(step, std::fabs(x[i] - x[i - 1]));
    return step;
}

TEST(MixerTest, ResamplingLeavesNoImagesAndNoAliases) {
    struct Case {
        const char* what;
        int clipRate;
        double toneHz;
        float pitch;
        double probeHz;       // where the tone, an image or an alias lands in the output
        double minDb, maxDb;  // relative to the tone as it went in
    };
    const std::vector<Case> cases{
        {"a clip at half the device rate sounds at its pitch", 22050, 1000, 1, 1000, -0.1, 0.1},
        {"...with no image above its own band", 22050, 1000, 1, 21050, -200, -60},
        {"...nor of a high tone", 22050, 7000, 1, 15050, -200, -60},
        {"a tone at pitch 2 an octave up", 44100, 5000, 2, 10000, -0.1, 0.1},
        {"15 kHz at pitch 2 is past the device's band: no alias at 14.1 kHz", 44100, 15000, 2, 14100, -200, -60},
        {"21 kHz at pitch 1.1: no alias at 21 kHz", 44100, 21000, 1.1f, 21000, -200, -60},
        {"pitch 0.9 bends a tone down", 44100, 3000, 0.9f, 2700, -0.1, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer mixer;
        mixer.StartVoice(1, Tone(c.toneHz, 1.0, c.clipRate), {1, c.pitch, true});
        const std::vector<float> out = Render(mixer, kRate / 2);
        const double in = 20 * std::log10(0.5 * Mixer::kHeadroom);
        const double level = LevelDb(out, 1000, out.size(), c.probeHz, kRate) - in;
        EXPECT_GE(level, c.minDb);
        EXPECT_LE(level, c.maxDb);
    }
}

TEST(MixerTest, LoudOverlapsBendBelowFullScale) {
    // The curve: exact up to the knee, then rising ever more slowly, never reaching the ceiling.
    EXPECT_EQ(Mixer::Limit(0.3f), 0.3f);
    EXPECT_EQ(Mixer::Limit(-Mixer::kKnee), -Mixer::kKnee);
    float last = Mixer::kKnee;
    for (float x = Mixer::kKnee + 0.01f; x < 20; x *= 1.05f) {
        const float y = Mixer::Limit(x);
        EXPECT_GE(y, last) << x;
        EXPECT_LE(y - last, x * 0.05f + 1e-6f) << "no steeper than the straight line, at " << x;
        EXPECT_LE(y, Mixer::kCeiling) << x;
        EXPECT_EQ(Mixer::Limit(-x), -y);
        last = y;
    }
    EXPECT_LT(Mixer::kCeiling, 1.f);

    // A landing, a fuse, a dig and more on top of each other, each near its clip's peak.
    for (int voices = 1; voices <= 6; ++voices) {
        SCOPED_TRACE(std::to_string(voices) + " voices");
        Mixer mixer;
        for (int v = 0; v < voices; ++v) mixer.StartVoice(static_cast<uint64_t>(v), Steady(0.9f, 1000), {1, 1, true});
        const std::vector<float> out = Render(mixer, 500);
        const float expected = Mixer::Limit(static_cast<float>(voices) * 0.9f * Mixer::kHeadroom);
        for (float s : out) {
            EXPECT_FLOAT_EQ(s, expected);
            EXPECT_LT(s, 1.f);
        }
    }

    Mixer silent;
    silent.StartVoice(1, Steady(0.9f, 1000), {0, 1, true});
    for (float s : Render(silent, 500)) EXPECT_EQ(s, 0.f);  // volume 0 is silence, exactly
}

TEST(MixerTest, StopsAndVolumeChangesGlideInsteadOfStepping) {
    const size_t glide = static_cast<size_t>(Mixer::kGlideSeconds * kRate);
    const float level = 0.5f * Mixer::kHeadroom;
    Mixer mixer;
    const int id = mixer.StartVoice(1, Steady(0.5f, 10000), {1, 1, true});
    std::vector<float> out = Render(mixer, 100);
    EXPECT_FLOAT_EQ(out[0], level);  // a sound starts at its level: the clip itself begins at zero

    mixer.SetVoice(id, 0.2f, 1, true);
    out = Render(mixer, 2 * glide);
    EXPECT_GT(out[glide / 4], 0.2f * level * 1.01f);  // still on its way down...
    EXPECT_FLOAT_EQ(out.back(), 0.2f * level);        // ...and there within the glide
    EXPECT_LE(LargestStep(out, 0, out.size()), level / static_cast<float>(glide) * 1.01f);

    mixer.StopOwner(1);
    EXPECT_FALSE(mixer.IsOwnerPlaying(1));  // stopped for the game at once
    out = Render(mixer, 2 * glide);
    EXPECT_GT(out[0], 0.f);  // fading, not cut
    EXPECT_EQ(out[glide], 0.f);
    EXPECT_LE(LargestStep(out, 0, out.size()), level / static_cast<float>(glide) * 1.01f);
    Render(mixer, 10);
    EXPECT_FALSE(mixer.IsVoicePlaying(id));
}

TEST(MixerTest, PausingHoldsTheWorldsSoundsInPlaceWhileInterfaceSoundsPlay) {
    const size_t glide = static_cast<size_t>(Mixer::kGlideSeconds * kRate);
    Mixer mixer;
    // A world sound 0.1 s long and an interface sound that loops.
    const int world = mixer.StartVoice(1, Steady(0.5f, kRate / 10), {1, 1, false, SoundGroup::World});
    const int menu = mixer.StartVoice(2, Steady(0.2f, 1000), {1, 1, true, SoundGroup::Interface});
    Render(mixer, kRate / 20);  // half of the world sound
    mixer.SetGroupPaused(SoundGroup::World, true);
    EXPECT_TRUE(mixer.IsGroupPaused(SoundGroup::World));
    std::vector<float> out = Render(mixer, kRate);  // a second of pause
    EXPECT_LE(LargestStep(out, 0, glide * 2), 0.5f * Mixer::kHeadroom / static_cast<float>(glide) * 1.01f);
    for (size_t i = glide + 1; i < out.size(); i += 97)
        EXPECT_FLOAT_EQ(out[i], 0.2f * Mixer::kHeadroom) << "only the interface sound, at " << i;
    EXPECT_TRUE(mixer.IsVoicePlaying(world));  // held, not ended
    EXPECT_TRUE(mixer.IsOwnerPlaying(1));

    // A world sound started during the pause waits for it too.
    const int late = mixer.StartVoice(3, Steady(0.5f, 1000), {1, 1, false, SoundGroup::World});
    out = Render(mixer, 100);
    EXPECT_FLOAT_EQ(out[50], 0.2f * Mixer::kHeadroom);

    mixer.SetGroupPaused(SoundGroup::World, false);
    out = Render(mixer, kRate / 50);
    EXPECT_FLOAT_EQ(out.back(), Mixer::Limit((0.5f + 0.5f + 0.2f) * Mixer::kHeadroom));
    // The rest of the first world sound: 0.05 s less what the fade into the pause took.
    Render(mixer, kRate / 40 - kRate / 50);
    EXPECT_TRUE(mixer.IsVoicePlaying(world));
    Render(mixer, kRate / 40);
    EXPECT_FALSE(mixer.IsVoicePlaying(world));
    EXPECT_FALSE(mixer.IsVoicePlaying(late));
    EXPECT_TRUE(mixer.IsVoicePlaying(menu));

    mixer.SetGroupPaused(SoundGroup::World, true);
    mixer.StopAll();  // a new screen starts with nothing held
    EXPECT_FALSE(mixer.IsGroupPaused(SoundGroup::World));
}

// Without a device (the headless tools) the voices only advance: they must end, loop, glide
// out and wait in a pause exactly as when they are mixed.
TEST(MixerTest, AdvancingEndsEveryVoiceWhereMixingWould) {
    Mixer mixed, advanced;
    for (Mixer* m : {&mixed, &advanced}) {
        m->StartVoice(1, Steady(0.5f, 3000), {1, 1, false});
        m->StartVoice(2, Steady(0.5f, 5000), {1, 1.7f, false});
        m->StartVoice(3, Steady(0.5f, 700), {1, 1, true, SoundGroup::Interface});
        m->StartVoice(4, Steady(0.5f, 9000), {0.5f, 0.8f, false});
    }
    for (int frame = 0; frame < 40; ++frame) {
        if (frame == 5)
            for (Mixer* m : {&mixed, &advanced}) m->StopOwner(2);
        if (frame == 8 || frame == 20)
            for (Mixer* m : {&mixed, &advanced}) m->SetGroupPaused(SoundGroup::World, frame == 8);
        Render(mixed, 441);
        advanced.Advance(441, kRate);
        for (uint64_t owner = 1; owner <= 4; ++owner)
            ASSERT_EQ(mixed.IsOwnerPlaying(owner), advanced.IsOwnerPlaying(owner))
                << "voice of " << owner << " at frame " << frame;
        ASSERT_EQ(mixed.VoiceCount(), advanced.VoiceCount()) << "at frame " << frame;
    }
    EXPECT_EQ(advanced.VoiceCount(), 1u);  // the loop
}

// A block of the sound device, as SDL asks for it.
constexpr size_t kBlock = 1024;

TEST(MixerTest, ABusVolumeReachesEveryPlayingSoundWithinOneBlock) {
    struct Case {
        SoundBus changed;
        float volume;
    };
    for (const Case& c : {Case{SoundBus::Effects, 0}, Case{SoundBus::Music, 0}, Case{SoundBus::Effects, 0.25f},
                          Case{SoundBus::Music, 0.5f}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.changed)) + " to " + std::to_string(c.volume));
        Mixer mixer;
        VoiceSettings effect{1, 1, true}, music{1, 1, true};
        music.bus = SoundBus::Music;
        mixer.StartVoice(1, Steady(0.3f, 700), effect);  // a fuse burning
        mixer.StartVoice(2, Steady(0.2f, 900), music);
        Render(mixer, kBlock);
        mixer.SetBusVolume(c.changed, c.volume);
        EXPECT_EQ(mixer.BusVolume(c.changed), c.volume);
        const std::vector<float> next = Render(mixer, kBlock);
        const float fx = c.changed == SoundBus::Effects ? c.volume : 1.f,
                    mu = c.changed == SoundBus::Music ? c.volume : 1.f;
        const float heard = (0.3f * fx + 0.2f * mu) * Mixer::kHeadroom;
        // Gliding there within 10 ms, well inside the block, and there for good.
        const auto glide = static_cast<size_t>(Mixer::kBusGlideSeconds * kRate);
        EXPECT_NE(next[glide / 4], heard);
        for (size_t i = glide + 1; i < kBlock; i += 61) EXPECT_FLOAT_EQ(next[i], heard) << i;
        EXPECT_LE(LargestStep(next, 0, kBlock), 0.3f * Mixer::kHeadroom / static_cast<float>(glide) * 1.01f);
    }
}

TEST(MixerTest, LoopsOfOneClipShareItsLoudnessAndOtherSoundsDoNot) {
    const ClipPtr fuse = Steady(0.1f, 500), other = Steady(0.1f, 500);
    struct Case {
        const char* what;
        std::vector<std::pair<ClipPtr, bool>> voices;  // clip, looping
        float heard;
    };
    const float share4 = static_cast<float>(snd::sharedLoopGain(4)),
                share2 = static_cast<float>(snd::sharedLoopGain(2));
    const Case cases[] = {
        {"one fuse", {{fuse, true}}, 0.1f},
        {"four fuses", {{fuse, true}, {fuse, true}, {fuse, true}, {fuse, true}}, 4 * 0.1f * share4},
        {"two loops of two clips", {{fuse, true}, {other, true}}, 0.2f},
        {"a one-shot of the same clip", {{fuse, true}, {fuse, true}, {fuse, false}}, 2 * 0.1f * share2 + 0.1f},
    };
    EXPECT_LT(4 * share4 * share4, 1.6f) << "four fuses are under 2 LU louder than one";
    for (const Case& c : cases) {
        Mixer mixer;
        for (const auto& [clip, loop] : c.voices) mixer.StartVoice(1, clip, {1, 1, loop});
        const std::vector<float> out = Render(mixer, 400);
        EXPECT_NEAR(out[300], c.heard * Mixer::kHeadroom, 1e-6f) << c.what;
    }
}

TEST(MixerTest, TheMusicSinksUnderAJingleAndEverythingUnderAnAd) {
    Mixer mixer;
    VoiceSettings music{1, 1, true};
    music.bus = SoundBus::Music;
    mixer.StartVoice(1, Steady(0.2f, 900), music);
    mixer.StartVoice(2, Steady(0.1f, 700), {1, 1, true});  // an effect that goes on
    const float h = Mixer::kHeadroom;
    EXPECT_FLOAT_EQ(Render(mixer, 100).back(), 0.3f * h);

    VoiceSettings jingle{1, 1, false, SoundGroup::Interface};
    jingle.ducksMusic = true;
    mixer.StartVoice(3, Steady(0.05f, kRate / 2), jingle);  // half a second
    std::vector<float> out = Render(mixer, static_cast<size_t>(Mixer::kDuckDownSeconds * kRate) + 10);
    EXPECT_NEAR(out.back(), (0.2f * Mixer::kJingleDuck + 0.1f + 0.05f) * h, 1e-5f);
    Render(mixer, kRate / 2);  // the jingle ends; the music comes back up, slowly
    out = Render(mixer, static_cast<size_t>(Mixer::kDuckUpSeconds * kRate) + 10);
    EXPECT_LT(out[kRate / 10], 0.25f * h);
    EXPECT_FLOAT_EQ(out.back(), 0.3f * h);

    mixer.SetAdDucked(true);
    out = Render(mixer, static_cast<size_t>(Mixer::kDuckDownSeconds * kRate) + 10);
    EXPECT_NEAR(out.back(), 0.3f * Mixer::kAdDuck * h, 1e-6f);
    mixer.SetAdDucked(false);
    out = Render(mixer, static_cast<size_t>(Mixer::kDuckUpSeconds * kRate) + 10);
    EXPECT_FLOAT_EQ(out.back(), 0.3f * h);
}

// A stream of a steady level that ends after `frames`, counting what it was asked for.
class SteadyStream : public AudioStream {
public:
    SteadyStream(float level, size_t frames) : _level(level), _left(frames) {}
    bool Render(float* out, size_t frames, int) override {
        for (size_t i = 0; i < frames; ++i) out[i] = i < _left ? _level : 0.f;
        rendered += frames;
        return Take(frames);
    }
    bool Skip(size_t frames, int) override {
        skipped += frames;
        return Take(frames);
    }
    size_t rendered = 0, skipped = 0;

private:
    bool Take(size_t frames) {
        _left -= std::min(_left, frames);
        return _left > 0;
    }
    float _level;
    size_t _left;
};

TEST(MixerTest, AStreamFadesInPlaysUntilItEndsAndWaitsInAPause) {
    const float h = Mixer::kHeadroom;
    Mixer mixer;
    auto stream = std::make_shared<SteadyStream>(0.4f, kRate);
    VoiceSettings settings;
    settings.fadeInSeconds = 0.1f;
    const int id = mixer.StartStream(7, stream, settings);
    std::vector<float> out = Render(mixer, kRate / 5);
    EXPECT_LT(out[kRate / 20], 0.4f * h * 0.6f);  // halfway up its fade
    EXPECT_FLOAT_EQ(out.back(), 0.4f * h);
    EXPECT_LE(LargestStep(out, 0, out.size()), 0.4f * h / (0.1f * kRate) * 1.01f);

    mixer.SetGroupPaused(SoundGroup::World, true);
    Render(mixer, kRate / 10);
    const size_t held = stream->rendered;
    out = Render(mixer, kRate / 10);
    EXPECT_EQ(stream->rendered, held) << "a paused stream is not made";
    EXPECT_EQ(out.back(), 0.f);
    EXPECT_TRUE(mixer.IsVoicePlaying(id));
    mixer.SetGroupPaused(SoundGroup::World, false);

    mixer.Advance(kRate, kRate);  // no device: only moved on, to its end
    EXPECT_GT(stream->skipped, 0u);
    EXPECT_FALSE(mixer.IsVoicePlaying(id));
    EXPECT_EQ(mixer.VoiceCount(), 0u);

    // Stopped with a fade, it glides out over that time.
    const int next = mixer.StartStream(8, std::make_shared<SteadyStream>(0.4f, 10 * kRate), {});
    Render(mixer, 100);
    mixer.StopVoice(next, 0.5f);
    EXPECT_FALSE(mixer.IsVoicePlaying(next));
    out = Render(mixer, kRate);
    EXPECT_NEAR(out[kRate / 4], 0.2f * h, 0.01f);
    EXPECT_EQ(out[kRate / 2 + 10], 0.f);
}

// Music turned all the way down is only moved on, never made; turned up again it is heard.
TEST(MixerTest, AStreamOnABusAtZeroIsNotMadeButKeepsItsPlace) {
    Mixer mixer;
    mixer.SetBusVolume(SoundBus::Music, 0);
    auto stream = std::make_shared<SteadyStream>(0.4f, 10 * kRate);
    VoiceSettings music;
    music.bus = SoundBus::Music;
    const int id = mixer.StartStream(7, stream, music);
    std::vector<float> out = Render(mixer, kRate / 2);
    // Made only while the bus glides down from where it stood, then moved on.
    const size_t made = stream->rendered;
    EXPECT_LE(made, static_cast<size_t>(Mixer::kBusGlideSeconds * kRate) + Mixer::kChunkFrames);
    EXPECT_EQ(out.back(), 0.f);
    EXPECT_TRUE(mixer.IsVoicePlaying(id));

    mixer.SetBusVolume(SoundBus::Music, 1);
    out = Render(mixer, kBlock);
    EXPECT_EQ(made + stream->skipped, static_cast<size_t>(kRate / 2)) << "it goes on where it would be";
    EXPECT_GT(stream->rendered, made);
    EXPECT_FLOAT_EQ(out.back(), 0.4f * Mixer::kHeadroom);
}

// Past kMaxVoices a new sound takes the place of the least important one, unless it is the
// least important itself; the music and the interface are never the ones that give way.
TEST(MixerTest, AtMostMaxVoicesSoundAndTheLeastImportantGiveWay) {
    struct Case {
        const char* what;
        float newcomer;
        bool started;
        uint64_t silenced;  // the owner that gave way; 0: none
    };
    // Owners 1..32 sound with priorities -1..-32 (owner 32 matters least).
    const Case cases[] = {
        {"above the least", -10, true, 32},
        {"equal to the least: the newer sound wins", -32, true, 32},
        {"below all of them", -40, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer mixer;
        for (uint64_t owner = 1; owner <= Mixer::kMaxVoices; ++owner) {
            VoiceSettings s{0.01f, 1, true};
            s.priority = -static_cast<float>(owner);
            ASSERT_GE(mixer.StartVoice(owner, Steady(0.5f, 500), s), 0);
        }
        VoiceSettings s{0.01f, 1, true};
        s.priority = c.newcomer;
        EXPECT_EQ(mixer.StartVoice(100, Steady(0.5f, 500), s) >= 0, c.started);
        EXPECT_EQ(mixer.VoiceCount(), Mixer::kMaxVoices);
        for (uint64_t owner = 1; owner <= Mixer::kMaxVoices; ++owner)
            EXPECT_EQ(mixer.IsOwnerPlaying(owner), owner != c.silenced) << owner;
        Render(mixer, kBlock);  // the one that gave way has faded out
        EXPECT_EQ(mixer.VoiceCount(), Mixer::kMaxVoices);
    }

    Mixer mixer;
    VoiceSettings always{0.01f, 1, true, SoundGroup::Interface};
    always.priority = Mixer::kAlwaysHeard;
    for (uint64_t owner = 1; owner <= Mixer::kMaxVoices; ++owner) mixer.StartVoice(owner, Steady(0.5f, 500), always);
    VoiceSettings loud{1, 1, false};
    loud.priority = 1e6f;
    EXPECT_EQ(mixer.StartVoice(100, Steady(0.5f, 500), loud), -1) << "nothing of the world takes their place";
    EXPECT_EQ(mixer.VoiceCount(), Mixer::kMaxVoices);
}

}  // namespace

// A sound played again at a pitch heard before copies what the first play made between the
// clip's samples: to the same values, whether it plays alone, over an earlier play, is retuned
// on its way or goes round its loop, and without making the kept samples again.
TEST(MixerTest, ASoundPlayedAgainAtTheSamePitchSoundsTheSame) {
    const ClipPtr clip = Tone(440, 0.1, 22050);
    struct Case {
        const char* what;
        bool loop;
        size_t retuneAt;  // frames in, 0: never
        size_t secondAt;  // a second voice started that many frames in, 0: none
    };
    // One mixer for all, in this order: what a retuned voice made is not read at the first tune.
    const std::vector<Case> cases{
        {"retuned on its way", false, 2000, 0},
        {"alone", false, 0, 0},
        {"over an earlier play", false, 0, 1500},
        {"round its loop", true, 0, 0},
    };
    Mixer mixer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto play = [&] {
            std::vector<float> out;
            const int id = mixer.StartVoice(1, clip, {0.5f, 1.1f, c.loop});
            for (size_t done = 0; done < 12000; done += 500) {
                if (c.retuneAt && done == c.retuneAt) mixer.SetVoice(id, 0.5f, 0.93f, c.loop);
                if (c.secondAt && done == c.secondAt) mixer.StartVoice(1, clip, {0.5f, 1.1f, c.loop});
                const std::vector<float> part = Render(mixer, 500);
                out.insert(out.end(), part.begin(), part.end());
            }
            mixer.StopAll();
            Render(mixer, 4000);  // faded out and gone
            return out;
        };
        const std::vector<float> first = play();
        if (!c.secondAt) {
            // What the voice reads of the clip itself, step by step.
            std::vector<float> own;
            const std::vector<float>& in = clip->samples;
            const double length = static_cast<double>(in.size());
            double pos = 0;
            for (size_t f = 0; f < first.size(); ++f) {
                const double step = static_cast<double>(c.retuneAt && f >= c.retuneAt ? 0.93f : 1.1f) * 22050 / kRate;
                if (pos >= length && !c.loop) {
                    own.push_back(0);
                    continue;
                }
                if (pos >= length) pos = std::fmod(pos, length);
                const float mix = 0.f + 0.5f * Resampler::At(in.data(), in.size(), pos, step, c.loop);
                own.push_back(Mixer::Limit(mix * 1.f * 1.f * Mixer::kHeadroom));
                pos += step;
            }
            ASSERT_EQ(first.size(), own.size());
            for (size_t f = 0; f < own.size(); ++f)
                if (first[f] != own[f]) {
                    ADD_FAILURE() << "frame " << f << ": " << first[f] << " against its own reading " << own[f];
                    break;
                }
        }
        const size_t kept = mixer.ResampledSamples();
        EXPECT_GT(kept, 0u);
        EXPECT_EQ(play(), first);
        EXPECT_EQ(mixer.ResampledSamples(), kept) << "made once";
    }
}
