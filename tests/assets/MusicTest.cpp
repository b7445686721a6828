// The music as the game streams it: the same whatever the device's block, a round that
// runs on into the next without a seam, long and varied tracks under the effects, and
// recipes refused with what is wrong named.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "AssetFiles.h"
#include "sound/Loudness.h"
#include "sound/Song.h"
#include "sound/SongPlayer.h"

using namespace tgtest;

namespace {

std::vector<snd::Song> shippedSongs() { return snd::parseSongBook(readJson(assetsDir() + "/music.json")).songs; }

// Renders the frames in calls of the given block, the last one cut to what is left: 132,300 frames
// in blocks of 97 are 1,363 full calls and one of 89. The block must be above zero or the loop
// would not advance. Render's answer is not looked at, so this suits songs that loop.
std::vector<float> play(snd::SongPlayer& player, std::size_t frames, std::size_t block) {
    std::vector<float> out(frames);
    for (std::size_t at = 0; at < frames; at += block) player.Render(out.data() + at, std::min(block, frames - at));
    return out;
}

// A song of two bars of two beats at 240 beats a minute (one second): a held chord and a hit.
nlohmann::json tinySong() {
    // The numbers the tests rest on: a beat lasts 60 / 240 = 0.25 s, a bar of two beats 0.5 s and
    // a step, a quarter of a bar, 0.125 s. In the patterns '+' joins the notes of a chord, '-'
    // holds the note before it, '.' is silent and '|' parts the bars. The beat is written for one
    // bar and repeats to fill the section's two.
    return nlohmann::json::parse(R"({"songs": [{"name": "tiny", "tempo": 240, "beatsPerBar": 2, "stepsPerBar": 4,
        "instruments": {"organ": {"wave": "triangle", "env": [0.01, 0.1, 0.8, 0.3], "reverb": 0.5},
                        "hit": {"wave": "noise", "env": [0.001, 0.05, 0, 0.02], "note": "C4", "drum": true}},
        "patterns": {"chord": {"instrument": "organ", "steps": "C4+E4+G4 - - - | A3 - . ."},
                     "beat": {"instrument": "hit", "steps": "x . X ."}},
        "sections": {"all": {"bars": 2, "parts": [{"pattern": "chord"}, {"pattern": "beat"}]}},
        "form": ["all"]}]})");
}

}  // namespace

TEST(Music, ThePatternsBecomeNotesInSeconds) {
    const snd::Song song = snd::parseSongBook(tinySong()).songs.at(0);
    EXPECT_DOUBLE_EQ(song.seconds, 1.0);
    ASSERT_EQ(song.notes.size(), 3u + 1u + 4u);  // the chord's three, the A, two hits a bar
    // The first note in the list is the C4 of the opening chord.
    EXPECT_NEAR(song.notes[0].freq, 261.63, 0.01);
    EXPECT_DOUBLE_EQ(song.notes[0].length, 0.5);  // a step and three holds
    double aLength = 0, lastHit = 0;
    for (const snd::Note& n : song.notes) {
        // A3 is 220 Hz, and no other note of the song lies there (the chord is about 262, 330 and
        // 392 Hz), so the frequency alone picks it out.
        if (std::fabs(n.freq - 220) < 0.01) aLength = n.length;
        // Overwritten at each hit, so it ends as the start of the last one in list order. The
        // check below therefore also needs the hits to be listed by time.
        if (song.instruments[static_cast<std::size_t>(n.instrument)].name == "hit") lastHit = n.start;
    }
    // "A3 -" is a step and one hold: 2 x 0.125 s.
    EXPECT_DOUBLE_EQ(aLength, 0.25);
    // The second bar starts at 0.5 s and its second hit is two steps in: 0.5 + 2 x 0.125 = 0.75 s.
    EXPECT_DOUBLE_EQ(lastHit, 0.75);
    EXPECT_NEAR(snd::noteFrequency("A4"), 440, 1e-9);
    EXPECT_NEAR(snd::noteFrequency("Bb2"), 116.54, 0.01);
}

TEST(Music, EveryBlockSizeGivesTheSameSamplesAndTheRoundRunsOnWithoutASeam) {
    const auto song = std::make_shared<const snd::Song>(snd::parseSongBook(tinySong()).songs.at(0));
    // Both players share one constant song, while the place reached and the sounding voices belong
    // to each player. Playing one must not disturb the other.
    snd::SongPlayer small(song, 44100), large(song, 44100);
    // Three rounds, across two seams.
    const std::vector<float> a = play(small, 3 * 44100, 97), b = play(large, 3 * 44100, 1024);
    EXPECT_EQ(a, b);
    // The end's release and reverb ring on over the seam into the next round, which the
    // first round, started in silence, had not.
    float carried = 0;
    // At 44,100 frames a second and one second a round, a[44100 + i] is the same moment of the
    // second round as a[i] is of the first. The notes there are the same, so the difference over
    // this first tenth of a second is what rang over from the round before.
    for (std::size_t i = 0; i < 4410; ++i) carried = std::max(carried, std::fabs(a[44100 + i] - a[i]));
    EXPECT_GT(carried, 1e-3f);
    float step = 0;
    for (std::size_t i = 1; i < a.size(); ++i) step = std::max(step, std::fabs(a[i] - a[i - 1]));
    EXPECT_LE(std::fabs(a[44100] - a[44099]), step);
}

TEST(Music, ASongThatDoesNotLoopRingsOutAndEnds) {
    nlohmann::json j = tinySong();
    // The recipe names no "loop" elsewhere, and the seam test above relies on a song looping when
    // it is left out.
    j["songs"][0]["loop"] = false;
    snd::SongPlayer player(std::make_shared<const snd::Song>(snd::parseSongBook(j).songs.at(0)), 44100);
    std::vector<float> out(44100 / 2);
    // Counts the calls, the one that answers false included: seven true answers take it from 1 to
    // 8. The limit of 100 ends the loop if the song never does.
    int halves = 1;
    while (player.Render(out.data(), out.size()) && halves < 100) ++halves;
    // Eight half-second buffers are four seconds: one of song and three of ringing out.
    EXPECT_EQ(halves, 2 + 6);  // the song, then three seconds of its ringing
    float loudest = 0;
    // The buffer is overwritten by each call, so this looks at the last half second only, which
    // must have died away.
    for (float s : out) loudest = std::max(loudest, std::fabs(s));
    EXPECT_LT(loudest, 1e-4f);
}

TEST(Music, SkippingMovesOnAsFarAsPlaying) {
    const auto song = std::make_shared<const snd::Song>(snd::parseSongBook(tinySong()).songs.at(0));
    snd::SongPlayer played(song, 22050), skipped(song, 22050);
    // At 22,050 frames a second a round is 22,050 frames, so 30,000 go over the seam and 7,950
    // into the second round. The skip has to wrap round just as playing does.
    play(played, 30000, 512);
    skipped.Skip(30000);
    EXPECT_DOUBLE_EQ(played.Seconds(), skipped.Seconds());
    // Skipping moves the place in the song without leaving notes sounding.
    EXPECT_EQ(skipped.ActiveVoices(), 0u);
}

TEST(Music, TheShippedTracksAreLongVariedAndUnderTheEffects) {
    const std::vector<snd::Song> songs = shippedSongs();
    std::vector<std::string> names;
    for (const snd::Song& s : songs) names.push_back(s.name);
    // These names must be present. Further songs may be in the book, and they have to meet the
    // checks below as well.
    for (const char* track : {"menu_theme", "cave_depths", "cave_pulse", "cave_ambience"})
        EXPECT_NE(std::find(names.begin(), names.end(), track), names.end()) << track;
    for (const snd::Song& s : songs) {
        EXPECT_TRUE(s.loop) << s.name;
        EXPECT_GE(s.seconds, 90) << s.name;
        EXPECT_LE(s.loudness, -26) << s.name << " is not quiet under the effects";
        // The ambience has already been held to the loop, length and loudness checks. Only the
        // demands on sections and instruments are waived for it.
        if (s.name == "cave_ambience") continue;
        std::vector<std::string> distinct;
        // The form lists section names in playing order with repeats, so a form of A B A C counts
        // as three.
        for (const std::string& f : s.form)
            if (std::find(distinct.begin(), distinct.end(), f) == distinct.end()) distinct.push_back(f);
        EXPECT_GE(distinct.size(), 4u) << s.name << " has too few sections to vary over its round";
        std::vector<int> used(s.instruments.size(), 0);
        // Counts the notes that use each instrument, so one that is declared but never played adds
        // nothing to the totals below.
        for (const snd::Note& n : s.notes) ++used[static_cast<std::size_t>(n.instrument)];
        int drums = 0, tonal = 0;
        for (std::size_t i = 0; i < used.size(); ++i)
            if (used[i]) (s.instruments[i].drum ? drums : tonal)++;
        EXPECT_GE(drums, 2) << s.name << ": percussion";
        EXPECT_GE(tonal, 3) << s.name << ": melody, harmony and bass";
    }
}

TEST(Music, ARecipeWithAFaultIsRefusedWithItsPlaceNamed) {
    // The spoil function damages one song object in place, and the message is a part of the error
    // that must come back.
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"an unknown instrument", [](nlohmann::json& s) { s["patterns"]["beat"]["instrument"] = "gong"; },
         "song 'tiny': pattern 'beat': no instrument 'gong'"},
        {"no note", [](nlohmann::json& s) { s["patterns"]["chord"]["steps"] = "C4 H4 . ."; },
         "pattern 'chord': 'H4' is no note"},
        {"part of a bar", [](nlohmann::json& s) { s["patterns"]["beat"]["steps"] = "x . x"; },
         "pattern 'beat': its 3 steps are not whole bars of 4"},
        {"a part past its section",
         [](nlohmann::json& s) {
             // The part starts one bar in and asks for two, so it would end at bar 3 of a section
             // that has 2.
             s["sections"]["all"]["parts"][0]["from"] = 1, s["sections"]["all"]["parts"][0]["bars"] = 2;
         },
         "section 'all': 'chord' runs past the section's 2 bars"},
        {"an unknown section", [](nlohmann::json& s) { s["form"].push_back("coda"); }, "no section 'coda'"},
        {"a velocity out of range", [](nlohmann::json& s) { s["patterns"]["chord"]["steps"] = "C4:2 . . . | . . . ."; },
         "'C4:2': a velocity is a number from 0 to 1"},
        {"fm on a square",
         [](nlohmann::json& s) {
             s["instruments"]["organ"]["wave"] = "square", s["instruments"]["organ"]["fm"] = {2, 1};
         },
         "instrument 'organ': 'fm' bends a sine only"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one fault is not still there to be reported in the
        // next.
        nlohmann::json j = tinySong();
        c.spoil(j["songs"][0]);
        try {
            snd::parseSongBook(j);
            // Reached only if the parser threw nothing. It records a failure without ending the
            // test, so the remaining cases still run.
            ADD_FAILURE() << c.what << " was taken";
        } catch (const std::exception& e) {
            // Looks for the message anywhere in the error, which may carry more of the place in
            // front of it, such as the song's name.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}
