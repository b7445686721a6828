// Every clip is a real, audible and distinct sound in the format the mixer reads, clean
// (no offset, no click at either end, no aliases) and at the level its loudness table gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "AssetFiles.h"
#include "sound/Loudness.h"

namespace fs = std::filesystem;
using namespace tgtest;

namespace {

constexpr double kPi = 3.141592653589793;

// Decodes every clip listed in sounds.json afresh on each call. A missing or malformed file
// throws, which fails the test that asked.
std::map<std::string, Wav> clips() {
    std::map<std::string, Wav> out;
    for (const auto& c : listOf("sounds.json", "clips"))
        out[c.at("name")] = decodeWav(readBytes(assetsDir() + "/sfx/" + c.at("name").get<std::string>() + ".wav"));
    return out;
}

// Scales samples to -1 up to just under 1: -32768 becomes -1.0 and 16384 becomes 0.5.
std::vector<double> levels(const Wav& w) {
    std::vector<double> out;
    for (std::int16_t s : w.samples) out.push_back(s / 32768.0);
    return out;
}

std::vector<double> sine(double hz, double amplitude, double seconds, int rate) {
    std::vector<double> out(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = amplitude * std::sin(2 * kPi * hz * static_cast<double>(i) / rate);
    return out;
}

// Amplitude at one frequency of a Hann-windowed stretch.
double amplitudeAt(const std::vector<double>& x, double hz, int rate) {
    // Correlates the signal with a cosine and a sine at hz, so the result does not depend on the
    // phase of the tone.
    double re = 0, im = 0, weights = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The Hann window fades both ends to zero, which keeps a strong tone from leaking into
        // distant frequencies where the alias search looks for weak lines.
        const double w = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / static_cast<double>(x.size()));
        re += x[i] * w * std::cos(2 * kPi * hz * static_cast<double>(i) / rate);
        im += x[i] * w * std::sin(2 * kPi * hz * static_cast<double>(i) / rate);
        weights += w;
    }
    // A tone of amplitude A correlates to about A / 2 times the summed weights. Doubling and
    // dividing by that sum gives A back, whatever the length of the stretch.
    return 2 * std::hypot(re, im) / weights;
}

}  // namespace

// Checks the meter against signals whose loudness can be worked out by hand, since the clip level
// test below relies on it.
TEST(Sounds, TheLoudnessMeterReadsKnownSignals) {
    struct Case {
        const char* what;
        std::vector<double> signal;
        int rate;
        double lufs;
    };
    // Half a second at a tenth of full scale, then 0.3 s at full scale. Averaged over its whole
    // length this would read about -7.2, so the expected -3.01 shows that the loudest stretch
    // alone counts.
    std::vector<double> quietThenLoud = sine(1000, 0.1, 0.5, 44100), loud = sine(1000, 1.0, 0.3, 44100);
    quietThenLoud.insert(quietThenLoud.end(), loud.begin(), loud.end());
    // A full-scale sine has a mean square of 0.5, which is -3.01 dB. Halving the amplitude takes
    // off 6.02 dB, giving -9.03. Spreading 50 ms of tone over a 100 ms window halves the energy
    // and takes off 3.01, giving -6.02.
    const std::vector<Case> cases{
        {"a full-scale 1 kHz sine", sine(1000, 1.0, 1.0, 48000), 48000, -3.01},
        {"the same at 44.1 kHz", sine(1000, 1.0, 1.0, 44100), 44100, -3.01},
        {"half as loud", sine(1000, 0.5, 1.0, 44100), 44100, -9.03},
        {"the loudest window counts", quietThenLoud, 44100, -3.01},
        {"50 ms is measured over 100", sine(1000, 1.0, 0.05, 44100), 44100, -6.02},
        // The filter already lifts 1 kHz by 0.69 dB, which the meter's offset takes back.
        {"the shelf lifts 8 kHz by 4 dB", sine(8000, 1.0, 1.0, 44100), 44100, -3.01 - 0.69 + 4.04},
        {"the 38 Hz high-pass takes 13.3 dB of 20 Hz", sine(20, 1.0, 1.0, 44100), 44100, -3.01 - 0.69 - 13.27},
        {"silence", std::vector<double>(44100, 0.0), 44100, -200},
    };
    for (const Case& c : cases) EXPECT_NEAR(tg::sfx::loudestWindowLufs(c.signal, c.rate), c.lufs, 0.25) << c.what;
}

TEST(Sounds, EveryClipStartsAndEndsAtZeroWithNoOffset) {
    for (const auto& [name, w] : clips()) {
        const std::vector<double> x = levels(w);
        double sum = 0, peak = 0;
        for (double s : x) sum += s, peak = std::max(peak, std::fabs(s));
        // The mean of all samples is the constant offset, held under one hundredth of full scale.
        EXPECT_LT(std::fabs(sum / static_cast<double>(x.size())), 0.01) << name << ": offset";
        EXPECT_LT(std::fabs(x.front()), 0.01) << name << ": first sample";
        EXPECT_LT(std::fabs(x.back()), 0.01) << name << ": last sample";
        EXPECT_LT(peak, 0.9) << name << ": peaks above -1 dBFS";
    }
}

TEST(Sounds, ClipsSitAtTheirTableLevelsWithTheBlastLoudest) {
    const nlohmann::json table = readJson(sourceAssetsDir() + "/sounds.json").at("loudness");
    std::map<std::string, double> measured;
    // The starting values lie at the far ends of the scale, so the first clip measured replaces
    // both.
    double loudest = -200, quietest = 0;
    for (const auto& [name, w] : clips()) {
        const double lufs = tg::sfx::loudestWindowLufs(levels(w), w.sampleRate);
        measured[name] = lufs;
        loudest = std::max(loudest, lufs), quietest = std::min(quietest, lufs);
        // A clip without a table entry stops the test here with its name, before at() would throw
        // without saying which clip it was.
        ASSERT_TRUE(table.contains(name)) << name;
        EXPECT_NEAR(lufs, table.at(name).get<double>(), 0.5) << name;
    }
    EXPECT_LE(loudest - quietest, 6.0) << "loudest and quietest clips too far apart";
    // Exact equality is sound here: loudest is a copy of one of the measured values, not a second
    // calculation.
    EXPECT_EQ(measured.at("explosion"), loudest);
    for (const char* steady : {"fuse", "dig"})
        EXPECT_LE(measured.at(steady), measured.at("explosion") - 4.0) << steady << " is too close to the blast";
}

TEST(Sounds, ATonalClipHasNoAliasLines) {
    // collect_diamond's second note: a 1,976 Hz pulse over a triangle an octave up, alone from
    // 0.08 s to 0.2 s. Every line of it lies on a multiple of 1,976 Hz; an edge drawn without
    // band-limiting would fold its upper harmonics back in between.
    const Wav w = decodeWav(readBytes(assetsDir() + "/sfx/collect_diamond.wav"));
    const std::vector<double> all = levels(w);
    // Cuts 0.12 s out of the clip, 5,292 samples at 44.1 kHz, so that the first note adds no lines
    // of its own.
    const std::vector<double> note(all.begin() + static_cast<long>(0.08 * w.sampleRate),
                                   all.begin() + static_cast<long>(0.2 * w.sampleRate));
    const double f0 = 1976, fundamental = amplitudeAt(note, f0, w.sampleRate);
    double worst = 0, worstHz = 0;
    for (double hz = 100; hz < w.sampleRate / 2.0; hz += 5) {
        // Skips 100 Hz either side of each multiple of f0, where real harmonics and their window
        // skirts lie. 2,050 Hz is 74 from 1,976 and is skipped; 3,000 Hz is 952 from the nearest
        // multiple, 3,952, and is measured.
        if (std::fabs(hz - std::round(hz / f0) * f0) < 100) continue;
        const double a = amplitudeAt(note, hz, w.sampleRate);
        if (a > worst) worst = a, worstHz = hz;
    }
    // -50 dB is about 1/316 of the fundamental's amplitude.
    EXPECT_LT(20 * std::log10(worst / fundamental), -50.0) << "a line at " << worstHz << " Hz";
}

TEST(Sounds, TheSynthesiserRefusesABadLevelTable) {
    struct Case {
        const char* what;
        const char* table;
        const char* message;
    };
    // The recipe below always defines the clips beep and boop, so each table is wrong in just one
    // way: an entry too few, an entry too many, or a level too high.
    const Case cases[] = {
        {"a clip with no level", R"({"beep": -15})", "'boop': no level in the loudness table"},
        {"a level for no clip", R"({"beep": -15, "boop": -15, "bleep": -15})", "'bleep', which is no clip"},
        {"a level that would clip", R"({"beep": -1, "boop": -15})", "'beep': at -1"},
    };
    for (const Case& c : cases) {
        const fs::path root = fs::temp_directory_path() / "tg_sfxgen_levels";
        fs::remove_all(root);
        fs::create_directories(root / "assets");
        std::ofstream(root / "assets/sounds.json")
            << R"({"sampleRate": 44100, "loudness": )" << c.table << R"(, "clips": [
                {"name": "beep", "voices": [{"wave": "square", "duration": 0.2, "freq": [440, 440]}]},
                {"name": "boop", "voices": [{"wave": "sine", "duration": 0.2, "freq": [220, 220]}]}]})";
        std::string out;
        const int rc =
            run(toolPath("tg_sfxgen") + " " + (root / "assets").string() + " " + (root / "out").string(), out);
        // Asks for exactly 1, which tells the tool's own refusal from the -1 that run() gives for
        // a crash and the 127 a shell gives for a command it cannot find.
        EXPECT_EQ(rc, 1) << c.what;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.what << ": " << out;
        fs::remove_all(root);
    }
}

TEST(Sounds, EveryClipIsMono16BitPcmAndAudible) {
    for (const auto& [name, w] : clips()) {
        EXPECT_EQ(w.channels, 1) << name;
        EXPECT_EQ(w.bits, 16) << name;
        EXPECT_TRUE(w.sampleRate == 22050 || w.sampleRate == 44100) << name;
        // At 44.1 kHz this is 882 samples. Sample counts stand for time only because the clip has
        // one channel.
        ASSERT_GT(w.samples.size(), static_cast<std::size_t>(w.sampleRate) / 50) << name << " is shorter than 20 ms";
        EXPECT_LT(w.samples.size(), static_cast<std::size_t>(w.sampleRate) * 3) << name << " is longer than 3 s";
        double sum = 0;
        int peak = 0;
        // The product is taken in double, so the sum cannot overflow. Widening to int first lets
        // abs() take -32768.
        for (std::int16_t s : w.samples) sum += double(s) * s, peak = std::max(peak, std::abs(int{s}));
        EXPECT_GT(peak, 8000) << name;
        // The RMS is needed beside the peak: one loud spike in a silent clip would pass the peak
        // check alone.
        EXPECT_GT(std::sqrt(sum / static_cast<double>(w.samples.size())), 600.0) << name << " is nearly silent";
    }
}

TEST(Sounds, NoTwoClipsAreTheSame) {
    // Compares each pair once by starting b after a. Only identical samples count as the same, so
    // clips differing in a single sample pass.
    const auto all = clips();
    for (auto a = all.begin(); a != all.end(); ++a)
        for (auto b = std::next(a); b != all.end(); ++b)
            EXPECT_NE(a->second.samples, b->second.samples) << a->first << " vs " << b->first;
}

TEST(Sounds, LoopingClipsRunOnWithoutAClick) {
    int loops = 0;
    // Kept in a variable because w below refers into it.
    const auto all = clips();
    for (const auto& c : listOf("sounds.json", "clips")) {
        // The loop key is optional, and a clip without it counts as not looping.
        if (!c.value("loop", false)) continue;
        ++loops;
        const Wav& w = all.at(c.at("name"));
        int peak = 0;
        for (std::int16_t s : w.samples) peak = std::max(peak, std::abs(int{s}));
        // The jump from the last sample back to the first is no bigger than the clip's own steps.
        int step = 0;
        for (std::size_t i = 1; i < w.samples.size(); ++i)
            step = std::max(step, std::abs(w.samples[i] - w.samples[i - 1]));
        // When the clip repeats, the first sample follows the last, so this jump is heard like any
        // other step between neighbours.
        EXPECT_LE(std::abs(w.samples.front() - w.samples.back()), step) << c.at("name");
        EXPECT_GT(peak, 8000);
    }
    // Without the count, a list with no looping clip would pass with nothing checked.
    EXPECT_GE(loops, 1);  // the fuse
}

TEST(Sounds, ARecipeOutOfRangeStopsTheSynthesiserNamingClipAndField) {
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("tg_recipes_" + std::to_string(::getpid()));
    // Each voice is the inside of one JSON object, which the loop wraps in a clip named beep with
    // a valid level, leaving the voice as the only thing to refuse.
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
        // Clears the previous case's input and output together, so each case starts from an empty
        // folder.
        fs::remove_all(base);
        fs::create_directories(base / "in");
        std::ofstream(base / "in" / "sounds.json")
            << R"({"loudness": {"beep": -20}, "clips": [{"name": "beep", "voices": [{)" << c.voice << "}]}]}";
        std::string out;
        EXPECT_EQ(run(toolPath("tg_sfxgen") + " " + (base / "in").string() + " " + (base / "out").string(), out), 1)
            << c.voice;
        // The clip's name is part of the expected text, so a message with the right reason but no
        // clip fails too.
        EXPECT_NE(out.find(std::string("clip 'beep': ") + c.error), std::string::npos) << out;
    }
    fs::remove_all(base);
}
