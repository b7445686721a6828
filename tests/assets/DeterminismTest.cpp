// Two runs of the generators give byte-identical files, equal to those in the build; the sound
// tool's export is, sample for sample, the clip the game makes from the same recipe.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "AssetFiles.h"
#include "engine/Audio.h"
#include "engine/Files.h"

namespace fs = std::filesystem;
using namespace tgtest;

namespace {

// Keys are paths relative to the root, so maps taken from two different folders can be compared
// name by name. The iterator throws if the root does not exist, so a tool that wrote no such
// folder fails the test at once.
std::map<std::string, std::vector<std::uint8_t>> filesUnder(const fs::path& root) {
    std::map<std::string, std::vector<std::uint8_t>> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = readBytes(e.path().string());
    return out;
}

}  // namespace

TEST(Determinism, GeneratorsGiveIdenticalBytesOnEveryRun) {
    struct Tool {
        const char* exe;
        const char* sub;
    };
    for (const Tool& t : {Tool{"tg_artgen", "gfx"}}) {
        // Other builds on the machine may run this test at the same time: a folder of our own.
        const fs::path base =
            fs::temp_directory_path() / ("tg_determinism_" + std::string(t.exe) + "_" + std::to_string(::getpid()));
        // A process id can come round again, so files left under the same name by an earlier run
        // are cleared first.
        fs::remove_all(base);
        for (const char* run_ : {"a", "b"}) {
            std::string out;
            // The tool's exit status must be 0. What it printed is shown on failure, and the
            // ASSERT ends the test there, before any missing file is read.
            ASSERT_EQ(run(toolPath(t.exe) + " " + sourceAssetsDir() + " " + (base / run_).string(), out), 0) << out;
        }
        const auto a = filesUnder(base / "a" / t.sub), b = filesUnder(base / "b" / t.sub),
                   built = filesUnder(fs::path(assetsDir()) / t.sub);
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(a.size(), b.size());
        for (const auto& [name, bytes] : a) {
            // The count goes before at(), which would throw on a missing name. With the equal
            // sizes checked above, finding the names of a in b means that both runs wrote the same
            // set.
            EXPECT_TRUE(b.count(name) && b.at(name) == bytes) << t.exe << ": " << name << " differs between runs";
            EXPECT_TRUE(built.count(name) && built.at(name) == bytes)
                << t.exe << ": " << name << " differs from the build's copy";
        }
        fs::remove_all(base);
    }
}

TEST(Determinism, TheSoundToolExportsExactlyWhatTheGamePlays) {
    const fs::path base = fs::temp_directory_path() / ("tg_determinism_sound_" + std::to_string(::getpid()));
    fs::remove_all(base);
    for (const char* run_ : {"a", "b"}) {
        std::string out;
        ASSERT_EQ(run(toolPath("tg_sfxgen") + " --export " + sourceAssetsDir() + " " + (base / run_).string(), out), 0)
            << out;
    }
    const auto a = filesUnder(base / "a" / "sfx"), b = filesUnder(base / "b" / "sfx");
    // One exported file is expected for each clip listed in sounds.json.
    EXPECT_EQ(a.size(), listOf("sounds.json", "clips").size());
    // The asset reader is set before any clip is asked for, and the clip cache is cleared so that
    // nothing made earlier in this process is compared. Both are put back at the end.
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(assetsDir()));
    eng::AudioClips::Clear();
    for (const auto& [name, bytes] : a) {
        EXPECT_TRUE(b.count(name) && b.at(name) == bytes) << name << " differs between runs";
        const Wav w = decodeWav(bytes);
        EXPECT_EQ(w.channels, 1) << name;
        EXPECT_EQ(w.bits, 16) << name;
        const eng::ClipPtr clip = eng::AudioClips::Get(fs::path(name).stem().string());
        ASSERT_TRUE(clip) << name;
        clip->Prepare();
        // An ASSERT, since the loop below indexes the clip's samples by the length of the exported
        // ones.
        ASSERT_EQ(clip->samples.size(), w.samples.size()) << name;
        EXPECT_EQ(clip->sampleRate, w.sampleRate) << name;
        size_t differ = 0;
        // Dividing by 32768, a power of two, is exact in a float: 16384 gives 0.5 and -32768 gives
        // -1. So the samples are compared with no tolerance. Counting the differences gives one
        // message for a clip rather than one for each sample.
        for (size_t i = 0; i < w.samples.size(); ++i)
            differ += clip->samples[i] != static_cast<float>(w.samples[i]) / 32768.f;
        EXPECT_EQ(differ, 0u) << name << ": the game's samples differ from the export";
    }
    eng::AudioClips::Clear();
    eng::Files::SetAssets(nullptr);
    fs::remove_all(base);
}
