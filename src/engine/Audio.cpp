#include "engine/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace eng {

namespace {

uint32_t ReadU32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

uint16_t ReadU16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

struct ClipCache {
    std::mutex mutex;
    std::map<std::string, ClipPtr> clips;
};

ClipCache& Cache() {
    static ClipCache cache;
    return cache;
}

struct ListenerState {
    std::mutex mutex;
    std::function<void(const PlayedSound&)> listener;
};

ListenerState& Listener() {
    static ListenerState state;
    return state;
}

}  // namespace

std::optional<AudioClip> AudioClips::ParseWav(const std::string& bytes, const std::string& name) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
    int channels = 0, bits = 0, rate = 0;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const size_t size = ReadU32(bytes, at + 4);
        const size_t body = at + 8;
        if (size > bytes.size() - body) return std::nullopt;
        if (id == "fmt ") {
            if (size < 16) return std::nullopt;
            const uint16_t format = ReadU16(bytes, body);
            channels = ReadU16(bytes, body + 2);
            rate = static_cast<int>(ReadU32(bytes, body + 4));
            bits = ReadU16(bytes, body + 14);
            // Rates far outside what any sound card plays are a damaged header.
            if (format != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate < 1000 ||
                rate > 192000)
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return std::nullopt;
            const size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
            const size_t frames = size / frameBytes;
            AudioClip clip;
            clip.name = name;
            clip.sampleRate = rate;
            clip.samples.resize(frames);
            for (size_t f = 0; f < frames; ++f) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const size_t p = body + f * frameBytes + static_cast<size_t>(c) * static_cast<size_t>(bits / 8);
                    if (bits == 8)
                        sum += (static_cast<float>(static_cast<uint8_t>(bytes[p])) - 128.f) / 128.f;
                    else
                        sum += static_cast<float>(static_cast<int16_t>(ReadU16(bytes, p))) / 32768.f;
                }
                clip.samples[f] = sum / static_cast<float>(channels);
            }
            return clip;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

ClipPtr AudioClips::Get(const std::string& name) {
    ClipCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.clips.find(name); it != cache.clips.end()) return it->second;
    ClipPtr result;
    const std::string path = "sfx/" + name + ".wav";
    if (auto bytes = Files::ReadAsset(path)) {
        if (auto clip = ParseWav(*bytes, name))
            result = std::make_shared<const AudioClip>(std::move(*clip));
        else
            Log::Error("malformed sound file " + path);
    } else {
        Log::Error("missing sound file " + path);
    }
    cache.clips[name] = result;  // a missing clip is reported once, not at every play
    return result;
}

void AudioClips::Clear() {
    std::lock_guard lock(Cache().mutex);
    Cache().clips.clear();
}

int Mixer::StartVoice(uint64_t owner, ClipPtr clip, float volume, float pitch, bool loop, bool oneShot) {
    if (!clip || clip->samples.empty()) return -1;
    std::lock_guard lock(_mutex);
    const int id = ++_nextId;
    _voices.push_back({owner, std::move(clip), 0.0, volume, pitch, loop && !oneShot, oneShot, id});
    return id;
}

void Mixer::SetOwnerParams(uint64_t owner, float volume, float pitch, bool loop) {
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices)
        if (v.owner == owner) {
            v.volume = volume;
            v.pitch = pitch;
            v.loop = loop && !v.oneShot;
        }
}

void Mixer::StopOwner(uint64_t owner) {
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [owner](const Voice& v) { return v.owner == owner; });
}

bool Mixer::IsOwnerPlaying(uint64_t owner) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_voices.begin(), _voices.end(), [owner](const Voice& v) { return v.owner == owner; });
}

size_t Mixer::VoiceCount() const {
    std::lock_guard lock(_mutex);
    return _voices.size();
}

void Mixer::StopAll() {
    std::lock_guard lock(_mutex);
    _voices.clear();
}

void Mixer::Render(float* out, size_t frames, int outRate) {
    if (outRate <= 0) return;
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices) {
        const std::vector<float>& s = v.clip->samples;
        const double length = static_cast<double>(s.size());
        const double step = static_cast<double>(std::max(0.f, v.pitch)) * v.clip->sampleRate / outRate;
        const float gain = v.volume * masterVolume;
        for (size_t f = 0; f < frames; ++f) {
            if (v.position >= length) {
                if (!v.loop) break;
                v.position = std::fmod(v.position, length);
            }
            const size_t i = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(i));
            const float s0 = s[i];
            const float s1 = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : s0);
            out[f] += (s0 + (s1 - s0) * frac) * gain;
            v.position += step;
        }
        if (v.loop && v.position >= length) v.position = std::fmod(v.position, length);
    }
    std::erase_if(_voices,
                  [](const Voice& v) { return !v.loop && v.position >= static_cast<double>(v.clip->samples.size()); });
    for (size_t f = 0; f < frames; ++f) out[f] = std::clamp(out[f], -1.f, 1.f);
}

Mixer& Audio::GetMixer() {
    static Mixer mixer;
    return mixer;
}

void Audio::SetPlayListener(std::function<void(const PlayedSound&)> listener) {
    std::lock_guard lock(Listener().mutex);
    Listener().listener = std::move(listener);
}

void Audio::ReportPlayed(const PlayedSound& s) {
    std::function<void(const PlayedSound&)> listener;
    {
        std::lock_guard lock(Listener().mutex);
        listener = Listener().listener;
    }
    if (listener) listener(s);
}

void AudioSource::SetVolume(float v) {
    _volume = v;
    Audio::GetMixer().SetOwnerParams(Owner(), _volume, _pitch, _loop);
}

void AudioSource::SetPitch(float p) {
    _pitch = p;
    Audio::GetMixer().SetOwnerParams(Owner(), _volume, _pitch, _loop);
}

void AudioSource::SetLoop(bool l) {
    _loop = l;
    Audio::GetMixer().SetOwnerParams(Owner(), _volume, _pitch, _loop);
}

void AudioSource::Play() {
    if (!clip || (HasOwner() && !IsActiveAndEnabled())) return;
    Audio::GetMixer().StartVoice(Owner(), clip, _volume, _pitch, _loop);
    Audio::ReportPlayed({clip->name, _volume, _pitch, _loop, Time::fixedStepCount});
}

void AudioSource::PlayOneShot(ClipPtr c) {
    if (!c || (HasOwner() && !IsActiveAndEnabled())) return;
    Audio::GetMixer().StartVoice(Owner(), c, _volume, _pitch, false, true);
    Audio::ReportPlayed({c->name, _volume, _pitch, false, Time::fixedStepCount});
}

void AudioSource::Stop() { Audio::GetMixer().StopOwner(Owner()); }

bool AudioSource::IsPlaying() const { return Audio::GetMixer().IsOwnerPlaying(Owner()); }

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }
AudioSource::~AudioSource() { Stop(); }

}  // namespace eng
