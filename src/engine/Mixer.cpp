/*
 * Keeps every sounding voice in one list and turns it into limited mono samples, block by block.
 * The calls that start, change or stop sounds mostly set flags and targets; gains and positions
 * move later, in Render or Advance, which also drop the voices that are done. Each block first
 * settles loop shares and ducks, then each voice glides and reads its clip or stream into its bus,
 * and the buses glide into the output. One mutex that is not recursive guards all of it, so public
 * methods take it and the private helpers rely on it being held already.
 */
#include "engine/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio.h"
#include "engine/Resampler.h"
#include "sound/MixRules.h"

namespace eng {

// Runs under the caller's lock. Ids count up from 1, so the -1 of a refused start matches no
// voice. Setting gain and glideTarget together leaves GlideTarget no change to see, so a plain
// start sounds at full level from its first frame.
int Mixer::Add(Voice v) {
    v.id = ++_nextId;
    // A sound starts at its own level (clips begin at zero); one that must wait, or that fades
    // in, starts silent.
    if (!Paused(v) && v.settings.fadeInSeconds <= 0) v.gain = v.glideTarget = v.settings.volume;
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

int Mixer::StartVoice(uint64_t owner, ClipPtr clip, const VoiceSettings& settings) {
    if (clip) clip->Prepare();  // outside the lock: the device thread never waits for a render
    if (!clip || clip->samples.empty()) return -1;
    std::lock_guard lock(_mutex);
    // Asked before Add, so the new voice is not counted against itself or chosen as the one to go.
    if (!MakeRoom(settings.priority)) return -1;
    Voice v;
    v.owner = owner;
    v.clip = std::move(clip);
    v.settings = settings;
    return Add(std::move(v));
}

int Mixer::StartStream(uint64_t owner, std::shared_ptr<AudioStream> stream, const VoiceSettings& settings) {
    if (!stream) return -1;
    std::lock_guard lock(_mutex);
    if (!MakeRoom(settings.priority)) return -1;
    Voice v;
    v.owner = owner;
    v.stream = std::move(stream);
    v.settings = settings;
    return Add(std::move(v));
}

// Voices already fading out are not counted, so the list can hold more than kMaxVoices for a
// moment. With 32 sounding, the lowest at priority 0, a new sound of priority 0 passes the test (0
// > 0 is false) and displaces one; a new sound of priority -1 is refused.
bool Mixer::MakeRoom(float priority) {
    size_t sounding = 0;
    Voice* least = nullptr;
    for (Voice& v : _voices) {
        if (v.stopping || v.ended) continue;
        ++sounding;
        // The strict comparison keeps the first voice found among equals. New voices go to the
        // back and removal keeps the order, so that one is the oldest.
        if (!least || v.settings.priority < least->settings.priority) least = &v;
    }
    if (sounding < kMaxVoices) return true;
    if (!least || least->settings.priority > priority) return false;
    // A new sound of equal weight is the one the player just caused: the old one gives way.
    least->stopping = true;
    return true;
}

// Only the settings change here. The next block sees the new volume as a new target and glides to
// it, while a new pitch or loop flag makes ReadingFor give up the shared reading.
void Mixer::SetVoice(int id, float volume, float pitch, bool loop) {
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices)
        if (v.id == id) {
            v.settings.volume = volume;
            v.settings.pitch = pitch;
            v.settings.loop = loop;
        }
}

// Needs no test of ended: Render and Advance set that flag and erase such voices before they
// release the lock.
bool Mixer::IsVoicePlaying(int id) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_voices.begin(), _voices.end(), [id](const Voice& v) { return v.id == id && !v.stopping; });
}

void Mixer::StopOwner(uint64_t owner) {
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices)
        if (v.owner == owner) v.stopping = true;
}

// The first stop wins: a voice already stopping keeps the fade time it was given, so a later call
// can neither lengthen nor shorten it.
void Mixer::StopVoice(int id, float fadeSeconds) {
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices)
        if (v.id == id && !v.stopping) {
            v.stopping = true;
            v.fadeOutSeconds = fadeSeconds;
        }
}

bool Mixer::IsOwnerPlaying(uint64_t owner) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_voices.begin(), _voices.end(),
                       [owner](const Voice& v) { return v.owner == owner && !v.stopping; });
}

size_t Mixer::VoiceCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<size_t>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.stopping; }));
}

// Cuts without a fade. Bus volumes and the ad duck stay, unlike in Reset; ids go on counting in
// both, so an old id cannot match a later voice.
void Mixer::StopAll() {
    std::lock_guard lock(_mutex);
    _voices.clear();
    _paused[0] = _paused[1] = false;
}

void Mixer::Reset() {
    std::lock_guard lock(_mutex);
    _voices.clear();
    _paused[0] = _paused[1] = false;
    for (Bus& b : _buses) b = Bus{};
    _adDucked = _jingleDucked = false;
}

void Mixer::SetGroupPaused(SoundGroup group, bool paused) {
    std::lock_guard lock(_mutex);
    _paused[static_cast<size_t>(group)] = paused;
}

bool Mixer::IsGroupPaused(SoundGroup group) const {
    std::lock_guard lock(_mutex);
    return _paused[static_cast<size_t>(group)];
}

// Sets only the target; volumeGain follows it in the next blocks. Negative values become 0, and
// values above 1 are let through.
void Mixer::SetBusVolume(SoundBus bus, float volume) {
    std::lock_guard lock(_mutex);
    _buses[static_cast<size_t>(bus)].volume = std::max(0.f, volume);
}

float Mixer::BusVolume(SoundBus bus) const {
    std::lock_guard lock(_mutex);
    return _buses[static_cast<size_t>(bus)].volume;
}

void Mixer::SetAdDucked(bool ducked) {
    std::lock_guard lock(_mutex);
    _adDucked = ducked;
}

// Example: 0.95 is 0.35 above the knee and the room is 0.35, so the result is 0.6 + 0.35 *
// tanh(1), about 0.867; -0.95 gives -0.867.
float Mixer::Limit(float x) {
    const float level = std::fabs(x);
    if (level <= kKnee) return x;
    const float room = kCeiling - kKnee;
    return std::copysign(kKnee + room * std::tanh((level - kKnee) / room), x);
}

// Loops share when they hold the same clip object, and paused ones count too. The voice counts
// itself, so the count passed on is at least 1. The share enters the voice's target, so a loop
// that joins or leaves makes the others glide rather than jump.
void Mixer::ShareLoops() {
    for (Voice& v : _voices) {
        if (!v.clip || !v.settings.loop || v.stopping) {
            v.share = 1;
            continue;
        }
        int same = 0;
        for (const Voice& w : _voices) same += w.clip == v.clip && w.settings.loop && !w.stopping;
        v.share = static_cast<float>(snd::sharedLoopGain(same));
    }
}

// The ducks multiply: under an ad and a jingle together the music goes to 0.1 * 0.3 = 0.03, the
// effects only to 0.1.
float Mixer::BusTarget(size_t bus) const {
    float duck = _adDucked ? kAdDuck : 1.f;
    if (bus == static_cast<size_t>(SoundBus::Music) && _jingleDucked) duck *= kJingleDuck;
    return duck;
}

namespace {

// Never overshoots, and a fade to silence ends at exactly 0, which the tests for gain == 0 rely
// on. maxStep must not be negative, or the clamp's bounds would cross.
float MoveTowards(float value, float target, float maxStep) {
    return value + std::clamp(target - value, -maxStep, maxStep);
}

}  // namespace

// The step is worked out once, when the target changes, from the gain at that moment. At 48000 Hz
// a glide of 0.005 s is 240 frames, so 0 to 1 moves by 1/240 a frame and 0.5 to 0 by 1/480. The
// floor of one frame keeps the division valid.
float Mixer::GlideTarget(Voice& v, int outRate) {
    const bool held = Paused(v) && !v.stopping;
    const float target = held || v.stopping ? 0.f : v.settings.volume * v.share;
    if (target != v.glideTarget) {
        // A start fades in, a stop fades out over its own time; every other change glides.
        double seconds = kGlideSeconds;
        if (v.stopping) seconds = std::max<double>(seconds, v.fadeOutSeconds);
        // Position 0 marks a voice that has not begun, so one started during a pause still gets
        // its fade in afterwards, while one resumed midway takes only the short glide.
        if (v.gain == 0 && !held && !v.stopping && v.position == 0)
            seconds = std::max<double>(seconds, v.settings.fadeInSeconds);
        v.glideTarget = target;
        v.glideStep = std::fabs(target - v.gain) / static_cast<float>(std::max(1.0, seconds * outRate));
    }
    return target;
}

// Adds into out, which other voices of the bus share. frames must not exceed kChunkFrames, the
// size of the stack buffer for streams.
void Mixer::RenderVoice(Voice& v, float* out, size_t frames, int outRate) {
    const bool held = Paused(v) && !v.stopping;
    const float target = GlideTarget(v, outRate);
    if (v.stream) {
        if (v.gain == 0 && (held || v.stopping)) return;  // held in place, or faded out for good
        // Catches up the frames counted while nobody listened; without this the stream would
        // resume behind its true place.
        if (v.unskipped > 0) {
            v.stream->Skip(v.unskipped, outRate);
            v.unskipped = 0;
        }
        float made[kChunkFrames];
        const bool alive = v.stream->Render(made, frames, outRate);
        for (size_t f = 0; f < frames; ++f) {
            v.gain += std::clamp(target - v.gain, -v.glideStep, v.glideStep);
            out[f] += v.gain * made[f];
        }
        v.position += static_cast<double>(frames);
        v.ended = !alive;
        return;
    }
    const std::vector<float>& s = v.clip->samples;
    const double length = static_cast<double>(s.size());
    // Clip samples per output frame: a 24000 Hz clip at pitch 1 on a 48000 Hz device moves by 0.5.
    // A negative pitch counts as 0 and the voice stands still.
    const double step = static_cast<double>(std::max(0.f, v.settings.pitch)) * v.clip->sampleRate / outRate;
    Resampled* kept = ReadingFor(v, step);
    for (size_t f = 0; f < frames; ++f) {
        // Tested on each frame, so a paused clip stops at the very frame where it fell silent and
        // resumes from there.
        if (v.gain == 0 && (held || v.stopping)) break;  // held in place, or faded out for good
        if (v.position >= length) {
            if (!v.settings.loop) break;
            v.position = std::fmod(v.position, length);
            kept = nullptr;  // round the loop: the kept reading holds the first pass only
            v.resampled.reset();
            v.ownReading = true;
        }
        v.gain += std::clamp(target - v.gain, -v.glideStep, v.glideStep);
        float sample;
        if (kept) {
            // Whichever voice is farthest along makes the samples; those behind it copy them. If
            // the reading holds 500 and this voice has played 200, nothing is computed.
            while (kept->samples.size() <= v.played) {
                kept->samples.push_back(Resampler::At(s.data(), s.size(), kept->position, step, kept->loop));
                kept->position += step;
                ++_resampledSamples;
            }
            sample = kept->samples[v.played++];
        } else {
            sample = Resampler::At(s.data(), s.size(), v.position, step, v.settings.loop);
        }
        out[f] += v.gain * sample;
        v.position += step;
    }
    if (v.settings.loop && v.position >= length) v.position = std::fmod(v.position, length);
    v.ended = !v.settings.loop && v.position >= length;
}

// Does in one sum what RenderVoice does frame by frame, so gain and position must follow the same
// rules in both.
void Mixer::AdvanceVoice(Voice& v, size_t frames, int outRate) {
    const bool held = Paused(v) && !v.stopping;
    const float target = GlideTarget(v, outRate);
    // Held or stopping, a voice goes on only until it has faded out.
    size_t going = frames;
    if (held || v.stopping) {
        if (v.gain == 0) return;
        // Frames left until silence: a gain of 0.5 falling by 0.125 a frame gives 4, and the clip
        // moves on by no more than that.
        if (v.glideStep > 0) going = std::min(frames, static_cast<size_t>(std::ceil(v.gain / v.glideStep)));
    }
    if (v.stream) {
        // Moved on in pieces of a second: a stream nobody hears costs nothing from block to block.
        v.unskipped += frames;
        // At 48000 Hz in pieces of 256 the stream is called on the 188th piece, with 48128 frames.
        // Its end is therefore noticed up to about a second late.
        if (v.unskipped >= static_cast<size_t>(outRate)) {
            v.ended = !v.stream->Skip(v.unskipped, outRate);
            v.unskipped = 0;
        }
        v.gain = MoveTowards(v.gain, target, v.glideStep * static_cast<float>(frames));
        v.position += static_cast<double>(frames);
        return;
    }
    const double length = static_cast<double>(v.clip->samples.size());
    const double step = static_cast<double>(std::max(0.f, v.settings.pitch)) * v.clip->sampleRate / outRate;
    // Moved on at once, it is no longer where the kept reading's sums would put it.
    v.resampled.reset();
    v.ownReading = true;
    if (!v.settings.loop && step > 0) {
        // Frames until the end of the clip: length 1000, position 990 and step 4 give ceil(2.5) =
        // 3, which lands on 1002 and marks the voice as ended.
        const double left = std::max(0.0, std::ceil((length - v.position) / step));
        going = std::min(going, static_cast<size_t>(left));
    }
    v.gain = MoveTowards(v.gain, target, v.glideStep * static_cast<float>(going));
    v.position += step * static_cast<double>(going);
    if (v.settings.loop && length > 0 && v.position >= length) v.position = std::fmod(v.position, length);
    v.ended = !v.settings.loop && v.position >= length;
}

Mixer::Resampled* Mixer::ReadingFor(Voice& v, double step) {
    // Once a voice reads for itself it does so for the rest of its life; nothing clears this flag.
    if (v.ownReading) return nullptr;
    if (v.resampled) {
        if (v.resampled->step == step && v.resampled->loop == v.settings.loop) return v.resampled.get();
        v.resampled.reset();  // retuned on its way
        v.ownReading = true;
        return nullptr;
    }
    // Only a voice at its very start can join a reading. A step of 0 is kept out because its
    // reading would grow by a sample each frame without ever reaching the end.
    if (v.position != 0 || v.played != 0 || step == 0) {
        v.ownReading = true;
        return nullptr;
    }
    ++_useClock;
    for (const auto& r : _resampled)
        if (r->clip == v.clip && r->step == step && r->loop == v.settings.loop) {
            r->lastUse = _useClock;
            v.resampled = r;
            return r.get();
        }
    // Over the budget, the readings no voice holds go, the longest unused first.
    if (_resampledSamples > kResampledBudget) {
        std::sort(_resampled.begin(), _resampled.end(),
                  [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
        // Trims to half the budget, so that the next new reading does not have to sort and trim
        // again at once.
        for (auto it = _resampled.begin(); it != _resampled.end() && _resampledSamples > kResampledBudget / 2;) {
            // The list itself holds one reference; more means a voice is still copying from it.
            // Such readings stay, so the total may remain over the budget.
            if (it->use_count() > 1) {
                ++it;
                continue;
            }
            // Must come before the erase, which may destroy the reading whose size is subtracted.
            _resampledSamples -= (*it)->samples.size();
            it = _resampled.erase(it);
        }
    }
    auto r = std::make_shared<Resampled>();
    r->clip = v.clip;
    r->step = step;
    r->loop = v.settings.loop;
    r->lastUse = _useClock;
    _resampled.push_back(r);
    v.resampled = std::move(r);
    return v.resampled.get();
}

size_t Mixer::ResampledSamples() const {
    std::lock_guard lock(_mutex);
    return _resampledSamples;
}

// Expects UpdateDucks to have run in this block, since BusTarget reads the jingle flag.
bool Mixer::Silent() const {
    for (size_t b = 0; b < 2; ++b) {
        const Bus& bus = _buses[b];
        if (bus.volumeGain != bus.volume || bus.duckGain != BusTarget(b)) return false;  // still gliding
    }
    return std::all_of(_voices.begin(), _voices.end(), [this](const Voice& v) {
        const Bus& bus = _buses[static_cast<size_t>(v.settings.bus)];
        return bus.volume == 0 || (v.gain == 0 && (v.stopping || Paused(v)));
    });
}

// Must run before Silent and the bus glides. A jingle that is stopped or paused releases the music
// at once, while it is still fading itself.
void Mixer::UpdateDucks() {
    ShareLoops();
    _jingleDucked = std::any_of(_voices.begin(), _voices.end(), [this](const Voice& v) {
        return v.settings.ducksMusic && !v.stopping && !v.ended && !Paused(v);
    });
}

void Mixer::Render(float* out, size_t frames, int outRate) {
    if (!out) {
        Advance(frames, outRate);
        return;
    }
    if (outRate <= 0) return;
    std::lock_guard lock(_mutex);
    UpdateDucks();
    if (Silent()) {
        // Nothing to hear (no voice, or only music turned off): the voices move on, out stays
        // silent, and the device's block costs next to nothing.
        for (Voice& v : _voices) AdvanceVoice(v, frames, outRate);
        std::erase_if(_voices, [](const Voice& v) { return (v.stopping && v.gain == 0) || v.ended; });
        return;
    }
    // Buses move at a fixed pace, not in a fixed time as voices do: at 48000 Hz the volume moves
    // 1/480 a frame, so 1 to 0.5 takes 240 frames. An ad's duck from 1 to 0.1 takes 3456 frames,
    // 72 ms.
    const float volumeStep = static_cast<float>(1.0 / (kBusGlideSeconds * outRate));
    const float duckDown = static_cast<float>(1.0 / (kDuckDownSeconds * outRate)),
                duckUp = static_cast<float>(1.0 / (kDuckUpSeconds * outRate));
    for (size_t done = 0; done < frames;) {
        // A block of 1000 frames is mixed as 256, 256, 256 and 232. The mix buffer starts at zero
        // for each piece because voices add into it.
        const size_t n = std::min(kChunkFrames, frames - done);
        float mix[2][kChunkFrames] = {};
        for (Voice& v : _voices) {
            const size_t b = static_cast<size_t>(v.settings.bus);
            // Nobody hears a bus turned all the way down: its voices only move on.
            if (_buses[b].volume == 0 && _buses[b].volumeGain == 0)
                AdvanceVoice(v, n, outRate);
            else
                RenderVoice(v, mix[b], n, outRate);
        }
        for (size_t b = 0; b < 2; ++b) {
            Bus& bus = _buses[b];
            const float duck = BusTarget(b);
            for (size_t f = 0; f < n; ++f) {
                bus.volumeGain += std::clamp(bus.volume - bus.volumeGain, -volumeStep, volumeStep);
                bus.duckGain += std::clamp(duck - bus.duckGain, -duckDown, duckUp);
                out[done + f] += mix[b][f] * bus.volumeGain * bus.duckGain * kHeadroom;
            }
        }
        done += n;
    }
    std::erase_if(_voices, [](const Voice& v) { return (v.stopping && v.gain == 0) || v.ended; });
    // The limiter is not linear, so it must see the finished sum: two buses limited apart could
    // still add up to nearly 1.9.
    for (size_t f = 0; f < frames; ++f) out[f] = Limit(out[f]);
}

void Mixer::Advance(size_t frames, int outRate) {
    if (outRate <= 0 || frames == 0) return;
    std::lock_guard lock(_mutex);
    UpdateDucks();
    // In pieces of a device block, so that a glide set in one piece goes on in the next as it
    // would when mixed.
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min(kChunkFrames, frames - done);
        for (Voice& v : _voices) AdvanceVoice(v, n, outRate);
        const float k = static_cast<float>(n);
        for (size_t b = 0; b < 2; ++b) {
            Bus& bus = _buses[b];
            // A whole piece in one move: 256 frames at 48000 Hz allow a change of 256/480, about
            // 0.53, the same pace as in Render.
            bus.volumeGain =
                MoveTowards(bus.volumeGain, bus.volume, k / static_cast<float>(kBusGlideSeconds * outRate));
            const float duck = BusTarget(b);
            bus.duckGain += std::clamp(duck - bus.duckGain, -k / static_cast<float>(kDuckDownSeconds * outRate),
                                       k / static_cast<float>(kDuckUpSeconds * outRate));
        }
        done += n;
    }
    // A clip that ended in an early piece stays in the list until here; it has no frames left, so
    // the later pieces do not move it.
    std::erase_if(_voices, [](const Voice& v) { return (v.stopping && v.gain == 0) || v.ended; });
}

}  // namespace eng
