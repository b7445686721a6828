// Every clip is a real, audible and distinct sound, clean (no offset, no click at either end,
// no aliases) and at the level its loudness table gives; the meters read known signals right.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "AssetFiles.h"
#include "sound/Loudness.h"
#include "sound/Recipe.h"
#include "sound/Spectrum.h"
#include "sound/Synth.h"

namespace fs = std::filesystem;
using namespace tgtest;

namespace {

constexpr double kPi = 3.141592653589793;

// Every clip of the packaged recipes, rendered as the game renders it.
std::map<std::string, Wav> clips() {
    // Each call parses and renders the whole book again, so a test that needs several clips keeps
    // the map in a local. The map orders the clips by name.
    const snd::SoundBook book = snd::parseSoundBook(readJson(assetsDir() + "/sounds.json"));
    std::map<std::string, Wav> out;
    for (const snd::Clip& c : book.clips) out[c.name] = Wav{book.sampleRate, 1, 16, snd::render(c, book.sampleRate)};
    return out;
}

// Looks the clip up in the packaged list. A clip that gives no "loop" is not one, and neither is a
// name that is not found.
bool isLoop(const std::string& name) {
    for (const auto& c : listOf("sounds.json", "clips"))
        if (c.at("name") == name) return c.value("loop", false);
    return false;
}

// Scales 16-bit samples to the range from -1 up to just under 1: -32768 gives -1 and 16384 gives
// 0.5.
std::vector<double> levels(const Wav& w) {
    std::vector<double> out;
    for (std::int16_t s : w.samples) out.push_back(s / 32768.0);
    return out;
}

// Starts at phase zero and holds as many whole samples as fit the time: 0.05 s at 44,100 Hz is
// 2,205.
std::vector<double> sine(double hz, double amplitude, double seconds, int rate) {
    std::vector<double> out(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = amplitude * std::sin(2 * kPi * hz * static_cast<double>(i) / rate);
    return out;
}

// Amplitude at one frequency of a Hann-windowed stretch.
double amplitudeAt(const std::vector<double>& x, double hz, int rate) {
    // Sums the signal against a cosine and a sine of the wanted frequency. Taking the length of
    // the two sums together makes the answer independent of the phase at which the tone starts.
    double re = 0, im = 0, weights = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The window falls to zero at the ends, so a tone that does not fit a whole number of
        // cycles leaks little into distant frequencies. Without it a strong harmonic could pass
        // for a line elsewhere.
        const double w = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / static_cast<double>(x.size()));
        re += x[i] * w * std::cos(2 * kPi * hz * static_cast<double>(i) / rate);
        im += x[i] * w * std::sin(2 * kPi * hz * static_cast<double>(i) / rate);
        weights += w;
    }
    // A sine of amplitude A sums to A times half the weights, so doubling and dividing by the
    // weights gives back A.
    return 2 * std::hypot(re, im) / weights;
}

}  // namespace

TEST(Sounds, TheLoudnessMeterReadsKnownSignals) {
    struct Case {
        const char* what;
        std::vector<double> signal;
        int rate;
        bool loop;
        double integrated, shortTerm;
    };
    // An amplitude of 0.05 is 20 log10(0.05) = -26 dB against the full-scale part that follows it.
    std::vector<double> quietThenLoud = sine(1000, 0.05, 2.0, 44100), loud = sine(1000, 1.0, 6.0, 44100);
    quietThenLoud.insert(quietThenLoud.end(), loud.begin(), loud.end());
    // A full-scale sine has a mean square of one half, or -3.01 dB, and halving the amplitude
    // takes off another 6.02. The short signals are averaged over whole windows of 0.4 s and 3 s:
    // 50 ms fills an eighth of the first (-9.03 dB, giving -12.04) and a sixtieth of the second
    // (-17.78 dB, giving -20.79). One second fills a third of the second, which costs 4.77 dB and
    // gives -7.78.
    const std::vector<Case> cases{
        {"a full-scale 1 kHz sine", sine(1000, 1.0, 4.0, 48000), 48000, false, -3.01, -3.01},
        {"the same at 44.1 kHz", sine(1000, 1.0, 4.0, 44100), 44100, false, -3.01, -3.01},
        {"half as loud", sine(1000, 0.5, 4.0, 44100), 44100, false, -9.03, -9.03},
        // 26 LU under the rest: gated out of the integrated level, which stays that of the loud part.
        {"a quiet stretch does not pull it down", quietThenLoud, 44100, false, -3.01, -3.01},
        {"50 ms is measured over a whole window", sine(1000, 1.0, 0.05, 44100), 44100, false, -12.04, -20.79},
        {"a second is a third of a short-term window", sine(1000, 1.0, 1.0, 44100), 44100, false, -3.01, -7.78},
        // 50 ms of a 1 kHz sine holds whole cycles: round and round, it is the steady sine.
        {"a loop is heard round and round", sine(1000, 1.0, 0.05, 44100), 44100, true, -3.01, -3.01},
        // The filter already lifts 1 kHz by 0.69 dB, which the meter's offset takes back.
        {"the shelf lifts 8 kHz by 4 dB", sine(8000, 1.0, 4.0, 44100), 44100, false, -3.01 - 0.69 + 4.04,
         -3.01 - 0.69 + 4.04},
        {"the 38 Hz high-pass takes 13.3 dB of 20 Hz", sine(20, 1.0, 4.0, 44100), 44100, false, -3.01 - 0.69 - 13.27,
         -3.01 - 0.69 - 13.27},
        {"silence", std::vector<double>(44100, 0.0), 44100, false, -200, -200},
    };
    for (const Case& c : cases) {
        const snd::Loudness l = snd::measureLoudness(c.signal, c.rate, c.loop);
        // Silence has to read as the meter's floor of -200, a finite number that can be compared
        // like the others.
        EXPECT_NEAR(l.integrated, c.integrated, 0.25) << c.what;
        EXPECT_NEAR(l.maxShortTerm, c.shortTerm, 0.25) << c.what;
    }
}

TEST(Sounds, APhoneSpeakerKeepsTheMiddleAndLosesTheBass) {
    struct Case {
        double hz, lossAtLeast, lossAtMost;
    };
    // A fourth-order high-pass at 300 Hz: -3 dB at its corner, 24 dB an octave under it.
    for (const Case& c :
         {Case{1000, 0, 0.1}, Case{4000, 0, 0.05}, Case{300, 2.8, 3.2}, Case{150, 23, 25.5}, Case{75, 46, 50}})
        EXPECT_LE(snd::highPassLoss(sine(c.hz, 0.5, 2.0, 44100), 44100, false), c.lossAtMost) << c.hz << " Hz";
    // The loop above holds the five tones to their upper limits. This one adds the lower limits
    // where a loss is expected: about 3 dB at the corner, 24 an octave below it and 48 two octaves
    // below.
    for (const Case& c : {Case{300, 2.8, 3.2}, Case{150, 23, 25.5}, Case{75, 46, 50}})
        EXPECT_GE(snd::highPassLoss(sine(c.hz, 0.5, 2.0, 44100), 44100, false), c.lossAtLeast) << c.hz << " Hz";
}

TEST(Sounds, SpectraCorrelateByShapeNotByLevel) {
    const auto a = snd::averageSpectrum(sine(500, 0.5, 0.5, 44100), 44100);
    // The same tone at a tenth of the amplitude, 20 dB lower, must correlate as if it were the
    // same sound.
    const auto quieter = snd::averageSpectrum(sine(500, 0.05, 0.5, 44100), 44100);
    const auto high = snd::averageSpectrum(sine(4000, 0.5, 0.5, 44100), 44100);
    EXPECT_NEAR(snd::spectralCorrelation(a, quieter), 1.0, 1e-6);
    EXPECT_LT(snd::spectralCorrelation(a, high), 0.2);
    // A spectrum has one value for each band, so two spectra can be compared band by band.
    EXPECT_EQ(a.size(), snd::spectrumBands().size());
}

TEST(Sounds, EveryClipStartsAndEndsAtZeroWithNoOffset) {
    for (const auto& [name, w] : clips()) {
        const std::vector<double> x = levels(w);
        double sum = 0, peak = 0;
        // One pass gathers both the sum, whose mean is the offset, and the largest absolute level.
        for (double s : x) sum += s, peak = std::max(peak, std::fabs(s));
        EXPECT_LT(std::fabs(sum / static_cast<double>(x.size())), 0.01) << name << ": offset";
        // The limit of 0.01 is about 327 steps of a 16-bit sample. A clip that began or ended
        // further from zero would jump from or to silence.
        EXPECT_LT(std::fabs(x.front()), 0.01) << name << ": first sample";
        EXPECT_LT(std::fabs(x.back()), 0.01) << name << ": last sample";
        EXPECT_LT(peak, 0.9) << name << ": peaks above -1 dBFS";
    }
}

TEST(Sounds, ClipsSitAtTheirTableLevelsWithTheBlastLoudest) {
    // The levels are read from the source recipes while the clips are rendered from the packaged
    // ones, so a packaged copy that has drifted away in level fails here too.
    const nlohmann::json recipes = readJson(sourceAssetsDir() + "/sounds.json");
    const nlohmann::json& table = recipes.at("loudness");
    std::map<std::string, double> measured;
    // Starting values at the far ends of the scale, so that the first effect measured replaces
    // both.
    double loudest = -200, quietest = 0;
    for (const auto& [name, w] : clips()) {
        // A loop is measured as it is heard, round and round, so the meter has to be told which
        // clips loop.
        const double lufs = snd::measureLoudness(levels(w), w.sampleRate, isLoop(name)).integrated;
        ASSERT_TRUE(table.contains(name)) << name;
        EXPECT_NEAR(lufs, table.at(name).get<double>(), 0.5) << name;
        // A clip that names no bus is an effect. Clips on another bus are held to their table
        // level but left out of the comparison between effects.
        bool effect = true;
        for (const auto& c : recipes.at("clips"))
            if (c.at("name") == name) effect = c.value("bus", "effects") == "effects";
        if (!effect) continue;
        measured[name] = lufs;
        loudest = std::max(loudest, lufs), quietest = std::min(quietest, lufs);
    }
    EXPECT_LE(loudest - quietest, 4.0) << "loudest and quietest effects too far apart";
    // Exact equality is right here: the loudest level is copied from one of the measured values,
    // so it equals the explosion's just when no effect is louder.
    EXPECT_EQ(measured.at("explosion"), loudest);
    for (const char* frequent : {"fuse", "dig", "step"})
        EXPECT_LE(measured.at(frequent), measured.at("explosion") - 1.5) << frequent << " is too close to the blast";
}

TEST(Sounds, ATonalClipHasNoAliasLines) {
    // The timer alarm's first beep: a 1,319 Hz square wave, alone from 0.01 s to 0.11 s. Every
    // line of it lies on a multiple of 1,319 Hz; an edge drawn without band-limiting would fold
    // its upper harmonics back in between.
    const Wav w = clips().at("timer_alarm");
    // The map from clips() is a temporary, so the clip is copied out of it before its samples are
    // used.
    const std::vector<double> all = levels(w);
    // Cuts out a tenth of a second, 4,410 samples at 44,100 Hz, in which the beep sounds alone.
    // Any other note in the stretch would show as lines off the multiples.
    const std::vector<double> note(all.begin() + static_cast<long>(0.01 * w.sampleRate),
                                   all.begin() + static_cast<long>(0.11 * w.sampleRate));
    const double f0 = 1319, fundamental = amplitudeAt(note, f0, w.sampleRate);
    double worst = 0, worstHz = 0;
    // Steps through the range up to half the sample rate, above which a sampled signal holds no
    // frequencies of its own.
    for (double hz = 100; hz < w.sampleRate / 2.0; hz += 5) {
        // Passes over what lies within 100 Hz of a multiple, where the harmonic itself still shows
        // through the window. At 1,400 Hz the nearest multiple is 1,319, only 81 away, so it is
        // skipped; 1,425 Hz is 106 away and is measured. Zero counts as a multiple too.
        if (std::fabs(hz - std::round(hz / f0) * f0) < 100) continue;
        const double a = amplitudeAt(note, hz, w.sampleRate);
        if (a > worst) worst = a, worstHz = hz;
    }
    // -50 dB means that the strongest line between the harmonics stays under about 1/316 of the
    // fundamental's amplitude.
    EXPECT_LT(20 * std::log10(worst / fundamental), -50.0) << "a line at " << worstHz << " Hz";
}

TEST(Sounds, TheSynthesiserRefusesABadLevelTable) {
    // The table is JSON text placed into the recipe as its "loudness". The two clips, beep and
    // boop, stay the same, so only the table decides which error comes.
    struct Case {
        const char* what;
        const char* table;
        const char* message;
    };
    const Case cases[] = {
        {"a clip with no level", R"({"beep": -15})", "'boop': no level in the loudness table"},
        {"a level for no clip", R"({"beep": -15, "boop": -15, "bleep": -15})", "'bleep', which is no clip"},
        {"a level that would clip", R"({"beep": -1, "boop": -15})", "'beep': at -1"},
    };
    for (const Case& c : cases) {
        const fs::path root = fs::temp_directory_path() / "tg_sfxgen_levels";
        fs::remove_all(root);
        fs::create_directories(root / "assets");
        // The stream is a temporary that is closed at the end of this statement, so the file is
        // complete before the tool is started.
        std::ofstream(root / "assets/sounds.json")
            << R"({"sampleRate": 44100, "loudness": )" << c.table << R"(, "clips": [
                {"name": "beep", "voices": [{"wave": "square", "duration": 0.2, "freq": [440, 440]}]},
                {"name": "boop", "voices": [{"wave": "sine", "duration": 0.2, "freq": [220, 220]}]}]})";
        std::string out;
        const int rc =
            run(toolPath("tg_sfxgen") + " " + (root / "assets").string() + " " + (root / "out").string(), out);
        // A refusal is exit status 1, and the reason has to be in what the tool printed.
        EXPECT_EQ(rc, 1) << c.what;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.what << ": " << out;
        fs::remove_all(root);
    }
}

TEST(Sounds, EveryClipIsAudible) {
    for (const auto& [name, w] : clips()) {
        EXPECT_TRUE(w.sampleRate == 22050 || w.sampleRate == 44100) << name;
        // At 44,100 Hz a fiftieth of a second is 882 samples. The ASSERT also means that the mean
        // square below never divides by zero.
        ASSERT_GT(w.samples.size(), static_cast<std::size_t>(w.sampleRate) / 50) << name << " is shorter than 20 ms";
        EXPECT_LT(w.samples.size(), static_cast<std::size_t>(w.sampleRate) * 3) << name << " is longer than 3 s";
        double sum = 0;
        int peak = 0;
        // The sample is widened to int before abs, so -32768 becomes 32768 instead of overflowing,
        // and the squares are added up as doubles.
        for (std::int16_t s : w.samples) sum += double(s) * s, peak = std::max(peak, std::abs(int{s}));
        // Out of 32768, a peak of 8,000 is about -12 dB of full scale and an RMS of 600 about -35.
        // The RMS check catches a clip that is one spike in near silence.
        EXPECT_GT(peak, 8000) << name;
        EXPECT_GT(std::sqrt(sum / static_cast<double>(w.samples.size())), 600.0) << name << " is nearly silent";
    }
}

TEST(Sounds, AClipsLengthIsKnownWithoutRenderingIt) {
    std::vector<snd::Clip> all = snd::parseSoundBook(readJson(assetsDir() + "/sounds.json")).clips;
    // Made-up clips join the shipped ones to reach awkward lengths. This voice starts at 0.31 s,
    // which at 22,050 Hz is sample 6,835.5, so the predicted length must round just as the
    // synthesiser does.
    snd::Voice late;
    late.start = 0.31;
    late.duration = 0.12;
    // Repeats with jitter: the predicted length has to take account of where the jittered repeats
    // fall.
    snd::Voice repeated;
    repeated.duration = 0.05;
    repeated.repeats = 4;
    repeated.repeatEvery = 0.07;
    repeated.repeatJitter = 0.5;
    // A clip without voices: its predicted length must still match what the synthesiser returns.
    all.push_back({"silent", -18, false, snd::Bus::Effects, 0, {}});
    all.push_back({"late", -18, false, snd::Bus::Effects, 0, {late, repeated}});
    // The same two voices as a loop and in the other order, since the end of a loop may be treated
    // differently and the voice that ends last is now listed last.
    all.push_back({"late loop", -18, true, snd::Bus::Effects, 0, {repeated, late}});
    all.push_back({"driven loop", -18, true, snd::Bus::Effects, 2, {repeated}});
    // The lengths must agree to the sample at both rates.
    for (const snd::Clip& c : all)
        for (int rate : {22050, 44100})
            EXPECT_EQ(snd::renderedLength(c, rate), snd::synthesise(c, rate).size()) << c.name << " at " << rate;
}

TEST(Sounds, NoTwoClipsAreTheSame) {
    // Held in a local because the loops below walk it with iterators. The second loop starts after
    // the first one's place, so a pair is compared once and no clip is compared with itself.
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
        // Starts at 1, so the largest step covers neighbours inside the clip and leaves out the
        // jump back to the front. The limit thus does not depend on the jump it is used to judge.
        for (std::size_t i = 1; i < w.samples.size(); ++i)
            step = std::max(step, std::abs(w.samples[i] - w.samples[i - 1]));
        EXPECT_LE(std::abs(w.samples.front() - w.samples.back()), step) << c.at("name");
        // A silent clip would pass the check above with a jump and a step of zero.
        EXPECT_GT(peak, 8000);
    }
    // Without a looping clip the body above would not run, and the test would pass having checked
    // nothing.
    EXPECT_GE(loops, 1);  // the fuse
}

TEST(Sounds, ARecipeOutOfRangeStopsTheSynthesiserNamingClipAndField) {
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("tg_recipes_" + std::to_string(::getpid()));
    // The voice is the inside of a JSON object, to which the test adds the braces, and the error
    // is the text expected after the clip's name.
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
        // Cleared for each case, so that a file left by the last one cannot stand in for this one.
        fs::remove_all(base);
        fs::create_directories(base / "in");
        std::ofstream(base / "in" / "sounds.json")
            << R"({"loudness": {"beep": -20}, "clips": [{"name": "beep", "voices": [{)" << c.voice << "}]}]}";
        std::string out;
        EXPECT_EQ(run(toolPath("tg_sfxgen") + " " + (base / "in").string() + " " + (base / "out").string(), out), 1)
            << c.voice;
        // The clip's name and the field's error must come together in this form, so that a reader
        // of the output knows which entry to mend.
        EXPECT_NE(out.find(std::string("clip 'beep': ") + c.error), std::string::npos) << out;
    }
    fs::remove_all(base);
}

// The build's sound checks, each shown a set of recipes that breaks it.
TEST(Sounds, TheBuildChecksCatchEachFaultOfTheMix) {
    const fs::path base = fs::temp_directory_path() / ("tg_sound_checks_" + std::to_string(::getpid()));
    // Unlike the recipes above, these are well formed: the tool can render the clips, and it is
    // the comparison between them that must fail.
    struct Case {
        const char* what;
        const char* loudness;
        const char* clips;
        const char* message;
    };
    // Each set is built around one fault. The first asks for -15 and -22, a spread of 7. The
    // second puts a clip at 90 to 60 Hz, where a small speaker gives little. The third has two
    // square waves only 5 Hz apart, and the fourth sets the looping fuse 2 LU above the explosion.
    const Case cases[] = {
        {"levels too far apart", R"({"beep": -15, "boop": -22})",
         R"({"name": "beep", "voices": [{"wave": "sine", "duration": 0.3, "freq": [880, 880]}]},
            {"name": "boop", "voices": [{"wave": "noise", "duration": 0.3, "freq": [40000, 40000]}]})",
         "the effects spread over 7.0 LU"},
        {"all bass", R"({"thud": -20, "tick": -20})",
         R"({"name": "thud", "voices": [{"wave": "sine", "duration": 0.3, "freq": [90, 60]}]},
            {"name": "tick", "voices": [{"wave": "noise", "duration": 0.3, "freq": [40000, 40000]}]})",
         "thud loses"},
        {"two of a kind", R"({"beep": -20, "bleep": -20})",
         R"({"name": "beep", "voices": [{"wave": "square", "duration": 0.3, "freq": [880, 880]}]},
            {"name": "bleep", "voices": [{"wave": "square", "duration": 0.25, "freq": [885, 885]}]})",
         "beep and bleep sound alike"},
        {"a blast lost in its fuses", R"({"fuse": -18, "explosion": -20})",
         R"({"name": "fuse", "loop": true, "voices": [{"wave": "noise", "duration": 0.5, "freq": [40000, 40000],
              "env": [0, 0, 1, 0]}]},
            {"name": "explosion", "voices": [{"wave": "saw", "duration": 0.8, "freq": [300, 200]}]})",
         "the blast is only"},
    };
    for (const Case& c : cases) {
        fs::remove_all(base);
        fs::create_directories(base / "in");
        std::ofstream(base / "in" / "sounds.json")
            << R"({"loudness": )" << c.loudness << R"(, "clips": [)" << c.clips << "]}";
        std::string out;
        // The fault must stop the tool with status 1, not merely be printed, and the message shows
        // that it was the expected check which stopped it.
        EXPECT_EQ(run(toolPath("tg_sfxgen") + " " + (base / "in").string() + " " + (base / "report.txt").string(), out),
                  1)
            << c.what;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.what << ": " << out;
    }
    fs::remove_all(base);
}
