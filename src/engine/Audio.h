#pragma once
// Sound as an abstraction: clips (mono float samples), a mixer of voices, and sources.
// A source is a set of voices: playing a clip adds a voice over what already plays; the
// source's volume, pitch and looping apply to all its voices; destroying it stops them.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace eng {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<float> samples;  // mono, -1..1
    double Length() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

class AudioClips {
public:
    // Loads "sfx/<name>.wav" from the packaged assets once; null (and a logged error) if absent.
    static ClipPtr Get(const std::string& name);
    static void Clear();
    // 8- or 16-bit PCM, mono or stereo (mixed down). Nothing on a malformed file.
    static std::optional<AudioClip> ParseWav(const std::string& bytes, const std::string& name);
};

// Mixes voices into an output buffer, resampling each by its owner's pitch. Thread-safe:
// the audio device thread calls Render while the game thread starts and changes voices.
class Mixer {
public:
    // A one-shot voice never loops, whatever the owner's looping says later.
    int StartVoice(uint64_t owner, ClipPtr clip, float volume, float pitch, bool loop, bool oneShot = false);
    void SetOwnerParams(uint64_t owner, float volume, float pitch, bool loop);
    void StopOwner(uint64_t owner);
    bool IsOwnerPlaying(uint64_t owner) const;
    size_t VoiceCount() const;
    void StopAll();
    // Adds the voices into out (mono frames at outRate), advancing them; clamps to -1..1.
    void Render(float* out, size_t frames, int outRate);
    float masterVolume = 1;

private:
    struct Voice {
        uint64_t owner;
        ClipPtr clip;
        double position;
        float volume, pitch;
        bool loop;
        bool oneShot;
        int id;
    };
    mutable std::mutex _mutex;
    int _nextId = 0;
    std::vector<Voice> _voices;
};

struct PlayedSound {
    std::string clip;
    float volume;
    float pitch;
    bool loop;
    int64_t step;  // Time::fixedStepCount when it started
};

class Audio {
public:
    static Mixer& GetMixer();
    // Every voice started is also reported here (the headless backend records them).
    static void SetPlayListener(std::function<void(const PlayedSound&)> listener);
    static void ReportPlayed(const PlayedSound& s);
};

class AudioSource : public Component {
public:
    ClipPtr clip;
    bool playOnAwake = false;

    float Volume() const { return _volume; }
    void SetVolume(float v);
    float Pitch() const { return _pitch; }
    void SetPitch(float p);
    bool Loop() const { return _loop; }
    void SetLoop(bool l);

    void Play();                  // plays `clip` as a new voice
    void PlayOneShot(ClipPtr c);  // adds a voice of c
    void Stop();
    bool IsPlaying() const;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~AudioSource() override;

private:
    uint64_t Owner() const { return reinterpret_cast<uintptr_t>(this); }
    float _volume = 1, _pitch = 1;
    bool _loop = false;
};

}  // namespace eng
