// Every clip is a real, audible and distinct sound in the format the mixer reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

TEST(Sounds, ARecipeOutOfRangeStopsTheSynthesiserNamingClipAndField) {
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("tg_recipes_" + std::to_string(::getpid()));
    struct Case {
        const char* voice;
        const char* error;
    } cases[] = {
        // An hour-long start would ask for a buffer no memory holds.
        {R"("wave": "sine", "start": 1e9, "duration": 0.1, "freq": [440, 440])",
         "'start' must be a number from 0 to 60"},
        {R"("wave": "sine", "duration": 1e9, "freq": [440, 440])", "'duration' must be a number from 0 to 60"},
        {R"("wave": "sine", "duration": "long", "freq": [440, 440])", "'duration' must be a number"},
        {R"("wave": "sine", "duration": 0.1, "freq": [440])", "'freq' must be two numbers"},
        {R"("wave": "sine", "duration": 0.1, "freq": [440, 440], "env": [0, 0, 2, 0])",
         "'env' must be a number from 0 to 1"},
        {R"("wave": "hum", "duration": 0.1, "freq": [440, 440])", "unknown wave 'hum'"},
    };
    for (const Case& c : cases) {
        fs::remove_all(base);
        fs::create_directories(base / "in");
        std::ofstream(base / "in" / "sounds.json")
            << R"({"clips": [{"name": "beep", "voices": [{)" << c.voice << "}]}]}";
        std::string out;
        EXPECT_EQ(run(toolPath("tg_sfxgen") + " " + (base / "in").string() + " " + (base / "out").string(), out), 1)
            << c.voice;
        EXPECT_NE(out.find(std::string("clip 'beep': ") + c.error), std::string::npos) << out;
    }
    fs::remove_all(base);
}
