/*
 * Turns a parsed song into single-channel samples on demand. Render starts the notes that are due,
 * cuts the block into pieces that end where the next note or the loop point falls, lets each voice
 * add itself to a dry mix and two effect sends, and runs Effects over the result. _position counts
 * samples into the round and _next is the first note not yet started; the two must move together,
 * so Skip works out _next again after a jump. Voices point into the song, which _song keeps alive.
 */
#include "sound/SongPlayer.h"

#include <algorithm>
#include <cmath>

namespace snd {
namespace {

// Upper limit of a piece and the size of the three buffers Render keeps on the stack, so a piece
// must never be longer.
constexpr std::size_t kChunk = 256;
constexpr int kControlEvery = 16;      // samples between updates of pitch and filter
constexpr double kTailSeconds = 3.0;   // what a song that ends rings on for
constexpr double kReverbInput = 0.18;  // the reverb's combs add up: its input is scaled down
// The four lengths differ so that the repeats of the combs do not fall on top of each other and
// ring as one pitch.
constexpr double kCombSeconds[4] = {0.0253, 0.0269, 0.0290, 0.0307};
constexpr double kAllpassSeconds[2] = {0.0126, 0.0100};

// A xorshift generator: it changes the caller's state in place. A state of 0 would stay 0 for
// good, which is why Start replaces it with 1.
std::uint32_t nextNoise(std::uint32_t& x) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    return x;
}

}  // namespace

SongPlayer::SongPlayer(std::shared_ptr<const Song> song, int sampleRate)
    : _song(std::move(song)), _rate(std::max(8000, sampleRate)) {
    // At least one sample, because Render takes this length off the position at each loop and Skip
    // divides by it.
    _length = std::max<std::int64_t>(1, std::llround(_song->seconds * _rate));
    // Room for all voices is set aside now, so starting a note during Render does not allocate.
    _voices.reserve(kMaxVoices);
    // The delay follows the tempo: 0.75 beats at 120 beats a minute are 0.375 s, or 18000 samples
    // at 48000 Hz. Like the lines below it has at least one sample, since the read places wrap by
    // modulo of the size.
    const auto echo = std::max<std::int64_t>(1, std::llround(_song->echoBeats * 60.0 / _song->tempo * _rate));
    _echoLine.assign(static_cast<std::size_t>(echo), 0.f);
    for (int i = 0; i < 4; ++i)
        _combs[i].line.assign(static_cast<std::size_t>(std::max(1.0, kCombSeconds[i] * _rate)), 0.f);
    for (int i = 0; i < 2; ++i)
        _allpasses[i].line.assign(static_cast<std::size_t>(std::max(1.0, kAllpassSeconds[i] * _rate)), 0.f);
}

// Rounded from the note's own time rather than summed from note to note, so rounding errors do not
// pile up over the song.
std::int64_t SongPlayer::StartOf(std::size_t noteIndex) const {
    return std::llround(_song->notes[noteIndex].start * _rate);
}

void SongPlayer::Start(std::size_t noteIndex) {
    const Note& n = _song->notes[noteIndex];
    Voice v;
    v.note = &n;
    v.instrument = &_song->instruments[static_cast<std::size_t>(n.instrument)];
    v.length = std::max<std::int64_t>(1, std::llround(n.length * _rate));
    // The seed depends only on the note's index, so a noise note sounds the same in every round.
    v.noise = 0x9e3779b9u ^ static_cast<std::uint32_t>(noteIndex * 2654435761u);
    if (v.noise == 0) v.noise = 1;
    if (_voices.size() < kMaxVoices) {
        _voices.push_back(v);
        return;
    }
    // All places are taken, so the voice with the lowest last envelope level is overwritten on the
    // spot and does not get to finish its release.
    auto quietest = std::min_element(_voices.begin(), _voices.end(),
                                     [](const Voice& a, const Voice& b) { return a.level < b.level; });
    *quietest = v;
}

// Gives the level for the voice's present age: a straight attack, then curved decay and release.
// With a sustain of 0.7, halfway through the decay gives 0.7 + 0.3 * 0.25 = 0.775. The minimum
// times prevent a division by zero and soften the clicks of sudden starts and stops.
double SongPlayer::Envelope(Voice& v) const {
    const Instrument& in = *v.instrument;
    const double a = std::max(in.attack, 0.002) * _rate, d = std::max(in.decay, 0.001) * _rate;
    const double age = static_cast<double>(v.age);
    if (v.age < v.length) {
        double level;
        if (age < a)
            level = age / a;
        else if (age < a + d) {
            const double u = 1.0 - (age - a) / d;
            level = in.sustain + (1.0 - in.sustain) * u * u;
        } else
            level = in.sustain;
        // Kept at each held sample, so a note let go during its attack fades from the level it had
        // reached instead of jumping to the sustain level.
        v.releaseFrom = level;
        return v.level = level;
    }
    const double r = std::max(in.release, 0.005) * _rate, u = (age - static_cast<double>(v.length)) / r;
    // Negative means finished. Zero cannot serve for that, because an attack begins at 0.
    if (u >= 1) return v.level = -1;  // rung out
    return v.level = v.releaseFrom * (1.0 - u) * (1.0 - u);
}

// The buffers are added to, never cleared, so voices can share them. When the voice ends partway,
// what it added before stays in the mix.
bool SongPlayer::Play(Voice& v, float* dry, float* echo, float* reverb, std::size_t frames) {
    const Instrument& in = *v.instrument;
    const double gain = v.note->velocity * in.volume;
    const double detune = in.detune != 0 ? std::pow(2.0, in.detune / 1200.0) : 1.0;
    double dt = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double level = Envelope(v);
        if (level < 0) return false;
        const double t = static_cast<double>(v.age) / _rate;
        // dt is local and starts at 0, so the first frame of each call always sets pitch and
        // filter, and after that every sixteenth sample of the voice's age does.
        if (v.age % kControlEvery == 0 || dt == 0) {
            double semis = 0;
            // The drop fades exponentially: 12 semitones with a time of 0.05 s are about 4.4 after
            // 0.05 s. The recipe allows a time of 0, hence the lower limit.
            if (in.pitchDrop != 0) semis += in.pitchDrop * std::exp(-t / std::max(in.pitchTime, 1e-4));
            if (in.vibratoDepth != 0) semis += in.vibratoDepth * std::sin(kTwoPi * in.vibratoRate * t);
            dt = v.note->freq * (semis != 0 ? std::pow(2.0, semis / 12.0) : 1.0) / _rate;
            if (in.filter != Filter::None)
                v.filter.Tune(in.cutoff + in.filterEnv * std::exp(-t / in.filterDecay), in.filterQ, _rate);
        }
        v.phase += dt;
        // Phases count in cycles and are kept from 0 up to 1, so they do not lose precision on
        // long notes.
        v.phase -= std::floor(v.phase);
        double s = 0;
        switch (in.wave) {
            case Wave::Square: s = pulse(v.phase, dt, in.duty); break;
            case Wave::Saw: s = saw(v.phase, dt); break;
            case Wave::Triangle: s = triangle(v.phase); break;
            case Wave::Sine: {
                double bend = 0;
                if (in.fmIndex != 0) {
                    // The modulator steps by a multiple of dt, so it follows vibrato and pitch
                    // drop along with the note.
                    v.modPhase += dt * in.fmRatio;
                    v.modPhase -= std::floor(v.modPhase);
                    const double index = in.fmDecay > 0 ? in.fmIndex * std::exp(-t / in.fmDecay) : in.fmIndex;
                    bend = index * std::sin(kTwoPi * v.modPhase);
                }
                s = std::sin(kTwoPi * v.phase + bend);
                break;
            }
            // The top 24 bits are scaled to the range from -1 up to, but not including, 1.
            case Wave::Noise: s = static_cast<double>(nextNoise(v.noise) >> 8) / 8388608.0 - 1.0; break;
        }
        // Noise has no pitch to detune. For the rest, 10 cents put a second oscillator at about
        // 442.5 Hz beside 440 Hz, and averaging the two keeps the level in bounds. The second sine
        // is left without the fm bend.
        if (in.detune != 0 && in.wave != Wave::Noise) {
            const double dt2 = dt * detune;
            v.phase2 += dt2;
            v.phase2 -= std::floor(v.phase2);
            double s2 = 0;
            switch (in.wave) {
                case Wave::Square: s2 = pulse(v.phase2, dt2, in.duty); break;
                case Wave::Saw: s2 = saw(v.phase2, dt2); break;
                case Wave::Triangle: s2 = triangle(v.phase2); break;
                default: s2 = std::sin(kTwoPi * v.phase2); break;
            }
            s = 0.5 * (s + s2);
        }
        if (in.filter != Filter::None) s = v.filter(s, in.filter);
        const auto out = static_cast<float>(s * level * gain);
        dry[i] += out;
        echo[i] += out * static_cast<float>(in.echo);
        reverb[i] += out * static_cast<float>(in.reverb);
        ++v.age;
    }
    return true;
}

// Adds echo and reverb to out and carries its state from call to call. It must run for each piece
// even when no voice is left, or the tails would stop.
void SongPlayer::Effects(const float* echoIn, const float* reverbIn, float* out, std::size_t frames) {
    const auto feedback = static_cast<float>(_song->echoFeedback), room = static_cast<float>(_song->reverbRoom),
               damp = static_cast<float>(_song->reverbDamp);
    for (std::size_t i = 0; i < frames; ++i) {
        // The echo darkens as it repeats, like a cave wall answering.
        const float delayed = _echoLine[_echoAt];
        // The low-pass sits only in the feedback path, so the first repeat comes back as bright as
        // it went in and later ones grow duller.
        _echoTone += 0.35f * (delayed - _echoTone);
        _echoLine[_echoAt] = echoIn[i] + feedback * _echoTone;
        _echoAt = (_echoAt + 1) % _echoLine.size();

        const float x = reverbIn[i] * static_cast<float>(kReverbInput);
        float wet = 0;
        for (Comb& c : _combs) {
            const float y = c.line[c.at];
            // A blend of the new sample and the stored one, which dulls the tail more as damp
            // grows. With room below 1, what goes round the comb dies away.
            c.store = y * (1 - damp) + c.store * damp;
            c.line[c.at] = x + c.store * room;
            c.at = (c.at + 1) % c.line.size();
            wet += y;
        }
        // These spread the combs' repeats more densely in time. They run in series, each taking
        // the output of the one before.
        for (Allpass& a : _allpasses) {
            const float buffered = a.line[a.at];
            a.line[a.at] = wet + buffered * 0.5f;
            a.at = (a.at + 1) % a.line.size();
            wet = buffered - wet;
        }
        out[i] += delayed + wet;
    }
}

bool SongPlayer::Render(float* out, std::size_t frames) {
    const auto& notes = _song->notes;
    std::size_t done = 0;
    while (done < frames) {
        while (_next < notes.size() && StartOf(_next) <= _position) Start(_next++);
        // This comes after the due notes are started and before the piece is measured. Going round
        // again lets notes at sample 0 start first, so the distances used below are at least 1 and
        // the loop moves on.
        if (_song->loop && _position >= _length) {
            _position -= _length;
            _next = 0;
            continue;
        }
        // With 512 frames to fill and the only nearby note due in 100 samples, the pieces are 100,
        // 256 and 156 long.
        std::size_t n = std::min(frames - done, kChunk);
        if (_next < notes.size()) n = std::min(n, static_cast<std::size_t>(StartOf(_next) - _position));
        if (_song->loop) n = std::min(n, static_cast<std::size_t>(_length - _position));
        float dry[kChunk] = {}, echo[kChunk] = {}, reverb[kChunk] = {};
        // The test itself does the playing: each voice is rendered once, and the finished ones are
        // removed.
        std::erase_if(_voices, [&](Voice& v) { return !Play(v, dry, echo, reverb, n); });
        Effects(echo, reverb, dry, n);
        const auto gain = static_cast<float>(_song->gain);
        // Overwrites out rather than adding to it. dry holds the whole mix by now, so the gain
        // covers the effects as well.
        for (std::size_t i = 0; i < n; ++i) out[done + i] = dry[i] * gain;
        _position += static_cast<std::int64_t>(n);
        done += n;
        if (!_song->loop && _position >= _length) _rungOut += static_cast<std::int64_t>(n);
    }
    // The block is completely written even when this is false.
    return _song->loop || _rungOut < std::llround(kTailSeconds * _rate);
}

// Notes that began before the new position are not picked up midway. The echo and reverb lines are
// left as they are.
bool SongPlayer::Skip(std::size_t frames) {
    _voices.clear();
    _position += static_cast<std::int64_t>(frames);
    if (_song->loop)
        _position %= _length;
    else if (_position > _length)
        _rungOut = _position - _length;
    // The first note not yet started.
    const auto& notes = _song->notes;
    // Uses the same rounding as StartOf, so a note due exactly at the new position counts as not
    // started and the next Render plays it.
    _next = static_cast<std::size_t>(
        std::lower_bound(notes.begin(), notes.end(), _position,
                         [this](const Note& n, std::int64_t at) { return std::llround(n.start * _rate) < at; }) -
        notes.begin());
    return _song->loop || _rungOut < std::llround(kTailSeconds * _rate);
}

}  // namespace snd
