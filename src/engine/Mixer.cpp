/*
 * Keeps a list of voices, each a clip with a play position and a gliding gain, and sums them into
 * an output block. The calls that stop, pause or change voices only set flags and settings under
 * the mutex; Render acts on them at its next block, moving the gains and dropping voices that have
 * ended. Voices therefore fade and leave the list only as Render or Advance is called. StopAll is
 * the exception and empties the list at once.
 */
#include "engine/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio.h"
#include "engine/Resampler.h"

namespace eng {

// Ids count up from 1 and so never equal the -1 returned for a missing or empty clip.
int Mixer::StartVoice(uint64_t owner, ClipPtr clip, const VoiceSettings& settings) {
    if (!clip || clip->samples.empty()) return -1;
    std::lock_guard lock(_mutex);
    Voice v{owner, std::move(clip), 0.0, settings, 0.f, 0.f, 0.f, false, ++_nextId};
    // A sound starts at its own level (clips begin at zero); one that must wait starts silent.
    if (!Paused(v)) v.gain = v.glideTarget = settings.volume * masterVolume * kHeadroom;
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

// A voice already stopping takes the new values too, but its target stays at zero, so it fades out
// all the same.
void Mixer::SetVoice(int id, float volume, float pitch, bool loop) {
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices)
        if (v.id == id) {
            v.settings.volume = volume;
            v.settings.pitch = pitch;
            v.settings.loop = loop;
        }
}

bool Mixer::IsVoicePlaying(int id) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_voices.begin(), _voices.end(), [id](const Voice& v) { return v.id == id && !v.stopping; });
}

void Mixer::StopOwner(uint64_t owner) {
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices)
        if (v.owner == owner) v.stopping = true;
}

void Mixer::StopVoice(int id) {
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices)
        if (v.id == id) v.stopping = true;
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

// Cuts without a fade. The id counter is not reset, so an id from before does not match a voice
// started later.
void Mixer::StopAll() {
    std::lock_guard lock(_mutex);
    _voices.clear();
    _paused[0] = _paused[1] = false;
}

void Mixer::SetGroupPaused(SoundGroup group, bool paused) {
    std::lock_guard lock(_mutex);
    _paused[static_cast<size_t>(group)] = paused;
}

bool Mixer::IsGroupPaused(SoundGroup group) const {
    std::lock_guard lock(_mutex);
    return _paused[static_cast<size_t>(group)];
}

// An input of 1.0 is 0.4 above the knee with 0.35 of room, giving 0.6 + 0.35 * tanh(1.143), about
// 0.885. The sign is put back at the end.
float Mixer::Limit(float x) {
    const float level = std::fabs(x);
    if (level <= kKnee) return x;
    const float room = kCeiling - kKnee;
    return std::copysign(kKnee + room * std::tanh((level - kKnee) / room), x);
}

void Mixer::RenderVoice(Voice& v, float* out, size_t frames, int outRate) const {
    const std::vector<float>& s = v.clip->samples;
    const double length = static_cast<double>(s.size());
    // Clip samples per output frame: a 22050 Hz clip at 44100 Hz and pitch 1 moves 0.5 a frame. A
    // negative pitch counts as 0, which keeps the voice on one spot.
    const double step = static_cast<double>(std::max(0.f, v.settings.pitch)) * v.clip->sampleRate / outRate;
    const bool held = Paused(v) && !v.stopping;
    const float target = held || v.stopping ? 0.f : v.settings.volume * masterVolume * kHeadroom;
    // The step is worked out only when the target changes, so a glide keeps its pace across
    // blocks. At 48000 Hz it takes 240 frames; the minimum of 1 keeps a step from exceeding the
    // distance.
    if (target != v.glideTarget) {
        v.glideTarget = target;
        v.glideStep = std::fabs(target - v.gain) / static_cast<float>(std::max(1.0, kGlideSeconds * outRate));
    }
    for (size_t f = 0; f < frames; ++f) {
        // Comparing with exactly 0 works because the clamp below makes the last step land on the
        // target. A voice that merely has volume 0 passes this test and goes on to its end in
        // silence.
        if (v.gain == 0 && (held || v.stopping)) break;  // held in place, or faded out for good
        if (v.position >= length) {
            if (!v.settings.loop) break;
            // The remainder keeps the fraction: position 100.5 in a clip of 100 samples goes on at
            // 0.5, without a jump in timing.
            v.position = std::fmod(v.position, length);
        }
        v.gain += std::clamp(target - v.gain, -v.glideStep, v.glideStep);
        if (out) out[f] += v.gain * Resampler::At(s.data(), s.size(), v.position, step, v.settings.loop);
        v.position += step;
    }
    // Leaves the position inside the clip between blocks, so if SetVoice then turns looping off,
    // the voice plays out its last pass instead of ending at once.
    if (v.settings.loop && v.position >= length) v.position = std::fmod(v.position, length);
}

void Mixer::Render(float* out, size_t frames, int outRate) {
    if (outRate <= 0) return;
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices) RenderVoice(v, out, frames, outRate);
    // Removed only after rendering, once a stopped voice has faded to silence or a voice without
    // looping has passed its last sample.
    std::erase_if(_voices, [](const Voice& v) {
        return (v.stopping && v.gain == 0) ||
               (!v.settings.loop && v.position >= static_cast<double>(v.clip->samples.size()));
    });
    if (out)
        for (size_t f = 0; f < frames; ++f) out[f] = Limit(out[f]);
}

}  // namespace eng
