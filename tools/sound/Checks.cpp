/*
 * Measures rendered effects and songs, holds the figures against CheckLimits, and returns a
 * readable report with a separate list of failures. parseCheckLimits lays the JSON's values over
 * the defaults. checkEffects then judges each clip alone, the blast against the fuses, the effects
 * against one another, and the loop seams. checkMusic renders looping songs through renderSong and
 * judges their second round, and it needs the quietest effect's level from its caller. A figure
 * out of bounds does not stop a check, so one run can show several failures.
 */
#include "Checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "sound/Loudness.h"
#include "sound/MixRules.h"
#include "sound/SongPlayer.h"
#include "sound/Spectrum.h"

namespace tg::sfx {
namespace {

std::string fixed(double v, int decimals = 1) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Text that fills the width or exceeds it comes back uncut and without a trailing space, which
// shifts the columns after it.
std::string padded(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

// A loop played at a pitch, for `seconds`, read between its samples (plain interpolation is
// near enough for a loudness).
std::vector<double> loopAt(const std::vector<double>& loop, double pitch, double offset, std::size_t frames) {
    std::vector<double> out(frames);
    const double n = static_cast<double>(loop.size());
    for (std::size_t i = 0; i < frames; ++i) {
        // The position wraps at the loop's length. With 4 samples, pitch 1.5 and offset 0, frame 3
        // falls at 4.5, which wraps to 0.5, halfway between samples 0 and 1.
        const double pos = std::fmod(offset + static_cast<double>(i) * pitch, n);
        const auto a = static_cast<std::size_t>(pos);
        const double t = pos - static_cast<double>(a);
        // The modulo on the second index blends the last sample into the first, so the wrap is
        // read as smoothly as the rest.
        out[i] = loop[a] * (1 - t) + loop[(a + 1) % loop.size()] * t;
    }
    return out;
}

// Covers from up to but not including to, cut to the vector's end. An empty range gives 0, the
// least a power can be.
double maxOf(const std::vector<double>& powers, std::size_t from, std::size_t to) {
    double m = 0;
    for (std::size_t i = from; i < std::min(to, powers.size()); ++i) m = std::max(m, powers[i]);
    return m;
}

}  // namespace

// Starts from the defaults in CheckLimits, so a book without "checks", or with only some of its
// keys, still gives a full set of limits.
CheckLimits parseCheckLimits(const nlohmann::json& sounds) {
    CheckLimits l;
    if (!sounds.contains("checks")) return l;
    const nlohmann::json& c = sounds.at("checks");
    if (!c.is_object()) throw std::runtime_error("'checks' must be an object");
    // An absent key leaves the default in place; a value that is not a number throws with the
    // key's name in the message.
    auto number = [&](const char* key, double& field) {
        if (!c.contains(key)) return;
        if (!c[key].is_number()) throw std::runtime_error(std::string("checks: '") + key + "' must be a number");
        field = c[key].get<double>();
    };
    number("spreadLU", l.spreadLU);
    number("highPassHz", l.highPassHz);
    number("maxHighPassLossLU", l.maxHighPassLossLU);
    number("maxCorrelation", l.maxCorrelation);
    number("maxDangerCorrelation", l.maxDangerCorrelation);
    number("blastOverFusesLU", l.blastOverFusesLU);
    number("minMusicSeconds", l.minMusicSeconds);
    number("musicUnderEffectsLU", l.musicUnderEffectsLU);
    number("musicPeakUnderEffectsLU", l.musicPeakUnderEffectsLU);
    // Goes through a double to share the check in number; the cast then drops any fraction, so 4.7
    // becomes 4 fuses.
    double fuses = l.fuses;
    number("fuses", fuses);
    l.fuses = static_cast<int>(fuses);
    if (c.contains("danger")) l.danger = c.at("danger").get<std::vector<std::string>>();
    if (c.contains("fuse")) l.fuse = c.at("fuse").get<std::string>();
    if (c.contains("blast")) l.blast = c.at("blast").get<std::string>();
    return l;
}

// The clips' recipe pointers must stay valid throughout the call, as names, levels, buses and loop
// flags are read through them.
CheckResult checkEffects(const std::vector<RenderedClip>& clips, int sampleRate, const CheckLimits& limits) {
    CheckResult r;
    std::ostringstream out;
    // Writes each failure twice: into the list for the caller, and into the report right beside
    // the figures it concerns.
    auto fail = [&](const std::string& why) {
        r.failures.push_back(why);
        out << "  FAILED: " << why << "\n";
    };
    // Points into the caller's vector, without copying samples. If two clips share a name, the
    // later one is kept.
    std::map<std::string, const RenderedClip*> byName;
    for (const RenderedClip& c : clips) byName[c.recipe->name] = &c;

    // The table: each sound as heard, and what a phone speaker leaves of it.
    out << "Loudness (LUFS; integrated over the sound as heard, a loop over its length), and the loss through a "
        << fixed(limits.highPassHz, 0) << " Hz high-pass (LU)\n";
    out << "  " << padded("clip", 18) << padded("bus", 9) << padded("table", 8) << padded("integr.", 9)
        << padded("max 400ms", 11) << padded("max 3s", 8) << padded("peak dBFS", 11) << "high-pass loss\n";
    // Starting values beyond any real level, so the first effect replaces both. With no effects
    // the spread comes out hugely negative and passes.
    double loudest = -1e9, quietest = 1e9;
    std::string loudestName, quietestName;
    for (const RenderedClip& c : clips) {
        const bool effect = c.recipe->bus == snd::Bus::Effects;
        const snd::Loudness l = snd::measureLoudness(c.samples, sampleRate, c.recipe->loop);
        const double loss = snd::highPassLoss(c.samples, sampleRate, c.recipe->loop, limits.highPassHz);
        // The floor keeps log10 finite: a silent clip prints as -180 dBFS.
        double peak = 1e-9;
        for (double s : c.samples) peak = std::max(peak, std::fabs(s));
        out << "  " << padded(c.recipe->name, 18) << padded(effect ? "effects" : "music", 9)
            << padded(fixed(c.recipe->loudness), 8) << padded(fixed(l.integrated), 9)
            << padded(fixed(l.maxMomentary), 11) << padded(fixed(l.maxShortTerm), 8)
            << padded(fixed(20 * std::log10(peak)), 11) << fixed(loss) << "\n";
        // Holds for both buses: a table level of -16 accepts a measured -16.5 to -15.5.
        if (std::fabs(l.integrated - c.recipe->loudness) > 0.5)
            fail(c.recipe->name + " measures " + fixed(l.integrated) + " LUFS, its table level is " +
                 fixed(c.recipe->loudness));
        // Clips on the other bus are held only to their table level here; the high-pass bound and
        // the spread are for effects.
        if (!effect) continue;
        if (loss > limits.maxHighPassLossLU)
            fail(c.recipe->name + " loses " + fixed(loss) + " LU on a phone speaker (at most " +
                 fixed(limits.maxHighPassLossLU) + "): give it more above " + fixed(limits.highPassHz, 0) + " Hz");
        if (l.integrated > loudest) loudest = l.integrated, loudestName = c.recipe->name;
        if (l.integrated < quietest) quietest = l.integrated, quietestName = c.recipe->name;
    }
    const double spread = loudest - quietest;
    out << "Spread of the effects: " << fixed(spread) << " LU (" << loudestName << " " << fixed(loudest) << " to "
        << quietestName << " " << fixed(quietest) << "; at most " << fixed(limits.spreadLU) << ")\n";
    if (spread > limits.spreadLU) fail("the effects spread over " + fixed(spread) + " LU");

    // Fuses burning at rising pitches, then a blast: the blast must stand clear of them.
    if (byName.count(limits.fuse) && byName.count(limits.blast) && limits.fuses > 0) {
        const std::vector<double>& fuse = byName[limits.fuse]->samples;
        const std::vector<double>& blast = byName[limits.blast]->samples;
        // Two seconds of fuses alone come first, so their level can be taken before the blast
        // enters.
        const std::size_t lead = static_cast<std::size_t>(sampleRate) * 2, frames = lead + blast.size();
        std::vector<double> fuses(frames, 0.0);
        const double gain = snd::sharedLoopGain(limits.fuses);
        for (int k = 0; k < limits.fuses; ++k) {
            // Four fuses get pitches 1, 1.33, 1.67 and 2. The max keeps a single fuse from
            // dividing by zero and leaves it at pitch 1.
            const double pitch =
                1.0 + static_cast<double>(k) / std::max(1, limits.fuses - 1);  // 1 to 2, as they burn down
            // Each fuse starts elsewhere in the loop, so they do not run in step: four begin at 0,
            // 0.37, 0.74 and 1.11 of its length, the last wrapping to 0.11.
            const std::vector<double> one = loopAt(fuse, pitch, 0.37 * k * static_cast<double>(fuse.size()), frames);
            for (std::size_t i = 0; i < frames; ++i) fuses[i] += gain * one[i];
        }
        // The blast alone gets the same silent lead and length as the mix, so one window index
        // means the same moment in all three signals.
        std::vector<double> both = fuses, blastAlone(frames, 0.0);
        for (std::size_t i = 0; i < blast.size(); ++i) both[lead + i] += blast[i], blastAlone[lead + i] = blast[i];
        const std::vector<double> pf = snd::windowPowers(fuses, sampleRate, false, 0.4),
                                  pb = snd::windowPowers(blastAlone, sampleRate, false, 0.4),
                                  pm = snd::windowPowers(both, sampleRate, false, 0.4);
        // Counts windows as a tenth of a second apart: at 44100 Hz, 88200 / 4410 gives 20, the
        // index where the blast begins.
        const std::size_t from = lead / static_cast<std::size_t>(sampleRate / 10);  // windows from the blast on
        const double oneFuse = snd::measureLoudness(fuse, sampleRate, true).integrated;
        // The fuses are read only from the windows before that index, the blast and the mix only
        // from it onwards.
        const double fusesLevel = snd::powerToLufs(maxOf(pf, 0, from));
        const double blastLevel = snd::powerToLufs(maxOf(pb, from, pb.size()));
        const double mixLevel = snd::powerToLufs(maxOf(pm, from, pm.size()));
        out << "Mix of " << limits.fuses << " fuses and a blast (max 400 ms, LUFS): one fuse " << fixed(oneFuse) << ", "
            << limits.fuses << " fuses " << fixed(fusesLevel) << ", the blast alone " << fixed(blastLevel)
            << ", fuses and blast " << fixed(mixLevel) << "; the blast stands " << fixed(blastLevel - fusesLevel)
            << " LU over the fuses (at least " << fixed(limits.blastOverFusesLU) << ") and lifts the mix by "
            << fixed(mixLevel - fusesLevel) << " LU\n";
        // The margin is the blast alone against the fuses alone. The level of the mix is reported
        // but not judged.
        if (blastLevel - fusesLevel < limits.blastOverFusesLU)
            fail("the blast is only " + fixed(blastLevel - fusesLevel) + " LU over " + std::to_string(limits.fuses) +
                 " fuses");
    }

    // Average spectra, read as amplitudes and as levels (dB, floored 60 dB under the
    // strongest band): two effects may not share a shape in either reading.
    std::vector<const RenderedClip*> effects;
    for (const RenderedClip& c : clips)
        if (c.recipe->bus == snd::Bus::Effects) effects.push_back(&c);
    // Both run parallel to effects: index i is the same sound in all three.
    std::vector<std::vector<double>> amp, level;
    for (const RenderedClip* c : effects) {
        std::vector<double> a = snd::averageSpectrum(c->samples, sampleRate), d = a;
        const double top = *std::max_element(a.begin(), a.end());
        // A band at a tenth of the strongest reads -20 dB, one at a thousandth or less -60. An
        // all-zero spectrum gets -60 throughout instead of a division by zero, and the tiny inner
        // floor keeps log10 finite for single empty bands.
        for (double& x : d) x = top > 0 ? std::max(20 * std::log10(std::max(x, 1e-30) / top), -60.0) : -60.0;
        amp.push_back(std::move(a));
        level.push_back(std::move(d));
    }
    struct Pair {
        double amplitude, level;
        std::string a, b;
    };
    std::vector<Pair> pairs;
    auto isDanger = [&](const std::string& n) {
        return std::find(limits.danger.begin(), limits.danger.end(), n) != limits.danger.end();
    };
    // Starting j after i takes each pair once and no sound against itself: 5 effects make 10
    // pairs.
    for (std::size_t i = 0; i < effects.size(); ++i)
        for (std::size_t j = i + 1; j < effects.size(); ++j)
            pairs.push_back({snd::spectralCorrelation(amp[i], amp[j]), snd::spectralCorrelation(level[i], level[j]),
                             effects[i]->recipe->name, effects[j]->recipe->name});
    // Closest first, judged by the higher of the two readings: 0.2 / 0.8 comes before 0.7 / 0.7.
    // The short table below relies on this order.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) {
        return std::max(x.amplitude, x.level) > std::max(y.amplitude, y.level);
    });
    out << "Spectral correlation of the effects (amplitude / level), the closest pairs:\n";
    for (std::size_t k = 0; k < std::min<std::size_t>(pairs.size(), 12); ++k)
        out << "  " << padded(pairs[k].a + " ~ " + pairs[k].b, 36) << fixed(pairs[k].amplitude, 3) << " / "
            << fixed(pairs[k].level, 3) << "\n";
    // Goes over all pairs, not just the dozen printed, so a failure may name a pair that the table
    // does not show.
    for (const Pair& p : pairs) {
        // The stricter bound needs both sounds to be danger cues. With the default limits, a
        // correlation of 0.8 fails for two cues (0.75) but passes for a cue beside an ordinary
        // effect (0.9).
        const bool danger = isDanger(p.a) && isDanger(p.b);
        const double bound = danger ? limits.maxDangerCorrelation : limits.maxCorrelation;
        if (std::max(p.amplitude, p.level) > bound)
            fail(p.a + " and " + p.b + " sound alike (spectra correlate at " +
                 fixed(std::max(p.amplitude, p.level), 3) + ", at most " + fixed(bound, 2) +
                 (danger ? " for two danger cues)" : ")"));
    }
    if (!limits.danger.empty()) {
        out << "Danger cues, pairwise (amplitude / level):\n";
        for (const Pair& p : pairs)
            if (isDanger(p.a) && isDanger(p.b))
                out << "  " << padded(p.a + " ~ " + p.b, 36) << fixed(p.amplitude, 3) << " / " << fixed(p.level, 3)
                    << "\n";
    }

    // A loop runs on from its last sample to its first as it runs between any two of its own.
    for (const RenderedClip& c : clips) {
        // Loops of both buses are checked. A single sample has no inner step to compare with.
        if (!c.recipe->loop || c.samples.size() < 2) continue;
        double step = 0;
        for (std::size_t i = 1; i < c.samples.size(); ++i)
            step = std::max(step, std::fabs(c.samples[i] - c.samples[i - 1]));
        const double seam = std::fabs(c.samples.front() - c.samples.back());
        out << "Loop " << c.recipe->name << ": seam step " << fixed(seam, 4) << ", largest step inside "
            << fixed(step, 4) << "\n";
        // The clip's own largest step is the measure: if it moves by up to 0.2 between neighbours,
        // a seam of 0.15 passes and one of 0.25 fails.
        if (seam > step) fail("the loop " + c.recipe->name + " jumps at its seam");
    }
    r.report = out.str();
    return r;
}

// Runs the song through SongPlayer in blocks and widens its floats to doubles for the measuring
// functions. The player gets its own shared copy of the song, so it does not depend on the
// caller's.
std::vector<double> renderSong(const snd::Song& song, int sampleRate, double seconds) {
    snd::SongPlayer player(std::make_shared<const snd::Song>(song), sampleRate);
    std::vector<double> out;
    std::vector<float> block(1024);
    const auto total = static_cast<std::size_t>(seconds * sampleRate);
    while (out.size() < total) {
        // The last block is cut to fit: 44100 frames are 43 blocks of 1024 and one of 68.
        const std::size_t n = std::min(block.size(), total - out.size());
        player.Render(block.data(), n);
        out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return out;
}

CheckResult checkMusic(const std::vector<snd::Song>& songs, int sampleRate, const CheckLimits& limits,
                       double quietestEffect) {
    CheckResult r;
    std::ostringstream out;
    auto fail = [&](const std::string& why) {
        r.failures.push_back(why);
        out << "  FAILED: " << why << "\n";
    };
    out << "Music (a round rendered after a first, so its end has run into its start; LUFS, LU):\n";
    for (const snd::Song& song : songs) {
        out << "  " << song.name << ": " << fixed(song.seconds) << " s a round, form";
        std::vector<std::string> distinct;
        for (const std::string& s : song.form) {
            out << " " << s;
            // Kept in order of first appearance, and used only for the count in the report.
            if (std::find(distinct.begin(), distinct.end(), s) == distinct.end()) distinct.push_back(s);
        }
        out << " (" << distinct.size() << " different sections)\n";
        // A song that does not loop is listed in the report but held to no limit, as the checks
        // below concern its repeating round.
        if (!song.loop) continue;
        if (song.seconds < limits.minMusicSeconds)
            fail(song.name + " repeats after " + fixed(song.seconds) + " s (at least " +
                 fixed(limits.minMusicSeconds, 0) + ")");
        // The form may not be a shorter form played over again.
        const std::size_t n = song.form.size();
        // Tries each length that divides the form evenly. For A B A B, period 1 fails at the first
        // B, while period 2 holds, so the song really repeats when its third section starts.
        for (std::size_t period = 1; period < n; ++period) {
            if (n % period != 0) continue;
            bool repeats = true;
            for (std::size_t i = period; i < n && repeats; ++i) repeats = song.form[i] == song.form[i - period];
            // The start of section number period is the length of the repeated part. A repeating
            // form is allowed if that part alone lasts long enough.
            if (repeats && song.sectionStarts[period] < limits.minMusicSeconds)
                fail(song.name + " repeats its first " + std::to_string(period) + " sections, " +
                     fixed(song.sectionStarts[period]) + " s");
        }
        // Two rounds in one go, since the seam and the sound carried over it exist only when the
        // player runs on from the first into the second.
        const std::vector<double> two = renderSong(song, sampleRate, 2 * song.seconds);
        // Rounds to the nearest frame while renderSong cuts off the fraction, so the second round
        // can be a frame shorter than the first.
        const auto round = static_cast<std::size_t>(std::llround(song.seconds * sampleRate));
        const std::vector<double> second(two.begin() + static_cast<std::ptrdiff_t>(round), two.end());
        const snd::Loudness l = snd::measureLoudness(second, sampleRate, true);
        double peak = 1e-9;
        for (double s : second) peak = std::max(peak, std::fabs(s));
        out << "    integrated " << fixed(l.integrated) << " (table " << fixed(song.loudness) << "), loudest 3 s "
            << fixed(l.maxShortTerm) << ", peak " << fixed(20 * std::log10(peak)) << " dBFS, high-pass loss "
            << fixed(snd::highPassLoss(second, sampleRate, true, limits.highPassHz)) << "\n";
        // The message gives the correction directly: measured -20 against a table level of -18
        // asks for 2.0 dB more.
        if (std::fabs(l.integrated - song.loudness) > 1)
            fail(song.name + " measures " + fixed(l.integrated) + " LUFS, its table level is " + fixed(song.loudness) +
                 ": change its gain by " + fixed(song.loudness - l.integrated) + " dB");
        // With the quietest effect at -14 and the default limits, a track may measure at most -20
        // overall and -17 in its loudest 3 s.
        if (l.integrated > quietestEffect - limits.musicUnderEffectsLU)
            fail(song.name + " at " + fixed(l.integrated) + " LUFS is not " + fixed(limits.musicUnderEffectsLU, 0) +
                 " LU under the quietest effect (" + fixed(quietestEffect) + ")");
        if (l.maxShortTerm > quietestEffect - limits.musicPeakUnderEffectsLU)
            fail(song.name + " reaches " + fixed(l.maxShortTerm) + " LUFS over 3 s, not " +
                 fixed(limits.musicPeakUnderEffectsLU, 0) + " LU under the quietest effect");
        // 0.89 is -1 dBFS as an amplitude: 10 to the power -1/20 is about 0.891.
        if (peak > 0.89) fail(song.name + " peaks past -1 dBFS");
        // The seam: no jump bigger than the music's own, and no gap in the windows around it.
        std::vector<double> steps;
        // Taken from the later half of the first round, which leads up to the seam; the step
        // across the seam itself is left out.
        for (std::size_t i = round / 2; i < round; ++i) steps.push_back(std::fabs(two[i] - two[i - 1]));
        std::sort(steps.begin(), steps.end());
        // The 99.9th percentile instead of the largest step, so a few sharp attacks in the music
        // do not excuse a click. Of 100000 sorted steps it takes index 99900, with 99 above it.
        const double usual = steps[steps.size() * 999 / 1000], seam = std::fabs(two[round] - two[round - 1]);
        const std::size_t window = static_cast<std::size_t>(0.4 * sampleRate);
        // Takes 0.4 s from each side of the seam, measured below as a plain stretch and not as a
        // loop.
        const std::vector<double> around(two.begin() + static_cast<std::ptrdiff_t>(round - window),
                                         two.begin() + static_cast<std::ptrdiff_t>(round + window));
        const double aroundLevel = snd::measureLoudness(around, sampleRate, false).integrated;
        out << "    seam: a step of " << fixed(seam, 4) << " (99.9% of its steps are under " << fixed(usual, 4) << "), "
            << fixed(aroundLevel) << " LUFS over the 0.8 s around it\n";
        if (seam > usual) fail(song.name + " clicks at its seam");
        // A dip is allowed, a gap is not: a track at -20 LUFS fails when the stretch around its
        // seam measures below -35.
        if (aroundLevel < l.integrated - 15) fail(song.name + " falls silent at its seam");
    }
    r.report = out.str();
    return r;
}

}  // namespace tg::sfx
