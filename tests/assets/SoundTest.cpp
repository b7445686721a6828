// Every clip is a real, audible and distinct sound in the format the mixer reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "AssetFiles.h"

using namespace tgtest;

namespace {

std::map<std::string, Wav> clips() {
    std::map<std::string, Wav> out;
    for (const auto& c : listOf("sounds.json", "clips"))
        out[c.at("name")] = decodeWav(readBytes(assetsDir() + "/sfx/" + c.at("name").get<std::string>() + ".wav"));
    return out;
}

}  // namespace

TEST(Sounds, EveryClipIsMono16BitPcmAndAudible) {
    for (const auto& [name, w] : clips()) {
        EXPECT_EQ(w.channels, 1) << name;
        EXPECT_EQ(w.bits, 16) << name;
        EXPECT_TRUE(w.sampleRate == 22050 || w.sampleRate == 44100) << name;
        ASSERT_GT(w.samples.size(), static_cast<std::size_t>(w.sampleRate) / 50) << name << " is shorter than 20 ms";
        EXPECT_LT(w.samples.size(), static_cast<std::size_t>(w.sampleRate) * 3) << name << " is longer than 3 s";
        double sum = 0;
        int peak = 0;
        for (std::int16_t s : w.samples) sum += double(s) * s, peak = std::max(peak, std::abs(int{s}));
        EXPECT_GT(peak, 8000) << name;
        EXPECT_GT(std::sqrt(sum / static_cast<double>(w.samples.size())), 600.0) << name << " is nearly silent";
    }
}

TEST(Sounds, NoTwoClipsAreTheSame) {
    const auto all = clips();
    for (auto a = all.begin(); a != all.end(); ++a)
        for (auto b = std::next(a); b != all.end(); ++b)
            EXPECT_NE(a->second.samples, b->second.samples) << a->first << " vs " << b->first;
}

TEST(Sounds, LoopingClipsRunOnWithoutAClick) {
    int loops = 0;
    const auto all = clips();
    for (const auto& c : listOf("sounds.json", "clips")) {
        if (!c.value("loop", false)) continue;
        ++loops;
        const Wav& w = all.at(c.at("name"));
        int peak = 0;
        for (std::int16_t s : w.samples) peak = std::max(peak, std::abs(int{s}));
        // The jump from the last sample back to the first is no bigger than the clip's own steps.
        int step = 0;
        for (std::size_t i = 1; i < w.samples.size(); ++i)
            step = std::max(step, std::abs(w.samples[i] - w.samples[i - 1]));
        EXPECT_LE(std::abs(w.samples.front() - w.samples.back()), step) << c.at("name");
        EXPECT_GT(peak, 8000);
    }
    EXPECT_GE(loops, 1);  // the fuse
}
