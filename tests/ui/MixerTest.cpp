// The mixer the SDL audio device plays: voices with volume, pitch and looping, and the
// spreading of its mono output to the device's channels.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Audio.h"
#include "platform/sdl/SdlAudio.h"

namespace {

eng::ClipPtr Constant(float level, size_t samples, int rate) {
    auto clip = std::make_shared<eng::AudioClip>();
    clip->name = "tone";
    clip->sampleRate = rate;
    clip->samples.assign(samples, level);
    return clip;
}

}  // namespace

TEST(Mixer, APitchTwoVoiceEndsAtHalfLengthWhileALoopingOneGoesOn) {
    eng::Mixer mixer;
    const int rate = 22050;
    const float h = eng::Mixer::kHeadroom;
    // 0.5 s at pitch 2 lasts 0.25 s; 0.1 s looping fills the whole buffer.
    mixer.StartVoice(1, Constant(0.25f, rate / 2, rate), {1.f, 2.f, false});
    mixer.StartVoice(2, Constant(0.5f, rate / 10, rate), {0.5f, 1.f, true});
    EXPECT_EQ(mixer.VoiceCount(), 2u);

    std::vector<float> out(rate, 0.f);  // one second
    mixer.Render(out.data(), out.size(), rate);
    const size_t end = rate / 4;
    // Away from the first voice's edges, where the resampler rounds its start and end off.
    for (size_t i : {size_t{100}, size_t{1000}, end - 100})
        EXPECT_NEAR(out[i], (0.25f + 0.25f) * h, 1e-5f) << "both voices at " << i;
    for (size_t i : {end + 1, size_t{rate / 2}, size_t{rate - 1}})
        EXPECT_NEAR(out[i], 0.25f * h, 1e-6f) << "only the loop at " << i;
    EXPECT_FALSE(mixer.IsOwnerPlaying(1));
    EXPECT_TRUE(mixer.IsOwnerPlaying(2));

    // At twice the output rate the pitch-2 voice takes the same time, in twice the frames.
    eng::Mixer fast;
    fast.StartVoice(1, Constant(0.25f, rate / 2, rate), {1.f, 2.f, false});
    std::vector<float> out2(2 * rate, 0.f);
    fast.Render(out2.data(), out2.size(), 2 * rate);
    size_t last = 0;
    for (size_t i = 0; i < out2.size(); ++i)
        if (out2[i] != 0) last = i;
    EXPECT_NEAR(static_cast<double>(last + 1), rate / 2.0, 2.0);

    // Loud voices add up but the output bends below full scale.
    eng::Mixer loud;
    loud.StartVoice(1, Constant(0.9f, 100, rate), {1.f, 1.f, true});
    loud.StartVoice(2, Constant(0.9f, 100, rate), {1.f, 1.f, true});
    std::vector<float> out3(50, 0.f);
    loud.Render(out3.data(), out3.size(), rate);
    EXPECT_FLOAT_EQ(out3[10], eng::Mixer::Limit(1.8f * h));
    EXPECT_LT(out3[10], eng::Mixer::kCeiling + 1e-6f);
}

TEST(SdlAudio, MonoIsCopiedToEveryChannel) {
    const float mono[] = {0.1f, -0.2f, 0.3f};
    float stereo[6] = {};
    eng::sdl::SdlAudio::SpreadMono(mono, 3, 2, stereo);
    EXPECT_EQ(std::vector<float>(stereo, stereo + 6), (std::vector<float>{0.1f, 0.1f, -0.2f, -0.2f, 0.3f, 0.3f}));
}
