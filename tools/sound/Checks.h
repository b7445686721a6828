#pragma once
// The build's checks of the sounds: the loudness table and its spread, a blast heard over
// burning fuses, what a phone's speaker keeps, sounds that differ, loops without a seam.
// Each prints its figures into the report; a figure out of its bound is a failure.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "sound/Recipe.h"
#include "sound/Song.h"

namespace tg::sfx {

struct CheckLimits {
    double spreadLU = 4;           // loudest effect minus quietest, integrated
    double highPassHz = 300;       // the phone speaker's stand-in
    double maxHighPassLossLU = 2;  // what an effect may lose through it
    double maxCorrelation = 0.9;   // between the average spectra of two effects
    double maxDangerCorrelation = 0.75;
    std::vector<std::string> danger;  // the cues that warn of danger, told apart more strictly
    std::string fuse = "fuse", blast = "explosion";
    int fuses = 4;
    double blastOverFusesLU = 3;         // the blast's loudest moment over the fuses burning together
    double minMusicSeconds = 90;         // a round of a looping track before it repeats
    double musicUnderEffectsLU = 6;      // a track's integrated level under the quietest effect's
    double musicPeakUnderEffectsLU = 3;  // and its loudest 3 s under it too
};

// The limits under "checks" in sounds.json (each optional); throws on a malformed entry.
CheckLimits parseCheckLimits(const nlohmann::json& sounds);

struct RenderedClip {
    const snd::Clip* recipe;
    std::vector<double> samples;  // at the table's level, as the game plays them
};

struct CheckResult {
    std::string report;
    std::vector<std::string> failures;
};

CheckResult checkEffects(const std::vector<RenderedClip>& clips, int sampleRate, const CheckLimits& limits);

// Renders `seconds` of the song as the game streams it.
std::vector<double> renderSong(const snd::Song& song, int sampleRate, double seconds);

// Each track: its round long enough and made of sections that do not repeat sooner, at its
// level and that far under the effects, running from its end into its start without a seam.
CheckResult checkMusic(const std::vector<snd::Song>& songs, int sampleRate, const CheckLimits& limits,
                       double quietestEffect);

}  // namespace tg::sfx
