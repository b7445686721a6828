// The program's music as the mixer plays it: its recipes read only once a song must sound, and
// a song moved on unheard sounding from where it would have been had it been heard all along.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "TempDir.h"
#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Music.h"

using namespace eng;

namespace {

constexpr int kMixRate = 44100;

// A looping bar of two beats at 240 beats a minute: a held chord and a hit.
const char* const kBook = R"({"songs": [{"name": "tune", "tempo": 240, "beatsPerBar": 2, "stepsPerBar": 4,
    "instruments": {"organ": {"wave": "triangle", "env": [0.01, 0.1, 0.8, 0.3], "reverb": 0.5},
                    "hit": {"wave": "noise", "env": [0.001, 0.05, 0, 0.02], "note": "C4", "drum": true}},
    "patterns": {"chord": {"instrument": "organ", "steps": "C4+E4+G4 - A3 ."},
                 "beat": {"instrument": "hit", "steps": "x . X ."}},
    "sections": {"all": {"bars": 1, "parts": [{"pattern": "chord"}, {"pattern": "beat"}]}},
    "form": ["all"]}]})";

class MusicPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::SetAssets(std::make_shared<DirAssetReader>(dir.Path()));
        Audio::GetMixer().Reset();
        Music::Reset();
    }
    void TearDown() override {
        Music::Reset();
        Audio::GetMixer().Reset();
        Files::SetAssets(nullptr);
    }
    void WriteBook(const std::string& text) { engtest::WriteText(dir.Path("music.json"), text); }
    static std::vector<float> Mix(size_t frames) {
        std::vector<float> out(frames, 0.f);
        Audio::GetMixer().Render(out.data(), frames, kMixRate);
        return out;
    }

    engtest::TempDir dir;
};

TEST_F(MusicPlayTest, TheRecipesAreReadOnlyOnceASongMustSound) {
    struct Case {
        const char* book;
        const char* song;
        const char* error;
    };
    for (const Case& c : {Case{"{\"songs\": 3", "tune", "malformed music recipes music.json"},
                          Case{kBook, "hymn", "no music named hymn"}}) {
        SCOPED_TRACE(c.error);
        SetUp();
        WriteBook(c.book);
        LogCapture log;
        Music::Play(Music::Layer::Track, c.song);
        Audio::GetMixer().Advance(kMixRate, kMixRate);  // no device: the music only moves on
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "nothing heard, nothing read";
        EXPECT_EQ(Music::Playing(Music::Layer::Track), c.song);
        Mix(512);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        const size_t reported = log.Count(LogLevel::Error);
        Mix(512);
        Music::Play(Music::Layer::Track, c.song);
        Mix(512);
        EXPECT_EQ(log.Count(LogLevel::Error), reported) << "reported once";
    }
}

TEST_F(MusicPlayTest, ASongMovedOnUnheardSoundsFromWhereItWouldHaveBeen) {
    WriteBook(kBook);
    // Moved on first without its recipes, then heard: they are read as it first sounds.
    Music::Play(Music::Layer::Track, "tune", 0);
    Audio::GetMixer().Advance(30000, kMixRate);
    const std::vector<float> late = Mix(4096);

    // The same with the recipes read ahead, as a window does while the music plays.
    SetUp();
    EXPECT_FALSE(Music::PrepareNext()) << "no music plays";
    Music::Play(Music::Layer::Track, "tune", 0);
    EXPECT_TRUE(Music::PrepareNext());
    EXPECT_FALSE(Music::PrepareNext()) << "read once";
    Audio::GetMixer().Advance(30000, kMixRate);
    const std::vector<float> early = Mix(4096);

    EXPECT_EQ(late, early);
    double energy = 0;
    for (float s : early) energy += static_cast<double>(s) * s;
    EXPECT_GT(energy, 1.0) << "it sounds";
}

}  // namespace
