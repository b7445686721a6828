#pragma once
// Sound as an abstraction: clips (mono float samples), the mixer of voices, and sources.
// A source has a sound of its own (its clip, started by Play) that follows the source's
// volume, pitch and looping while it plays, and may add one-shot sounds over it, each with
// the volume and pitch it started with. Disabling or destroying the source stops them all.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Mixer.h"

namespace eng {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<float> samples;  // mono, -1..1
    double Length() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0; }
};

class AudioClips {
public:
    // Loads "sfx/<name>.wav" from the packaged assets once; null (and a logged error) if absent.
    static ClipPtr Get(const std::string& name);
    static void Clear();
    // 8- or 16-bit PCM, mono or stereo (mixed down). Nothing on a malformed file.
    static std::optional<AudioClip> ParseWav(const std::string& bytes, const std::string& name);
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
    SoundGroup group = SoundGroup::World;  // Interface: keeps playing while the world is paused

    // The source's settings: those of the sounds it starts, and of its own sound while it plays.
    float Volume() const { return _volume; }
    void SetVolume(float v);
    float Pitch() const { return _pitch; }
    void SetPitch(float p);
    bool Loop() const { return _loop; }
    void SetLoop(bool l);

    void Play();  // (re)starts `clip` as the source's own sound
    // Adds c at the source's volume and pitch; it never loops, and later settings leave it be.
    void PlayOneShot(ClipPtr c);
    // Adds c at a volume and pitch of its own, leaving the source's settings as they are.
    void PlayOneShot(ClipPtr c, float volume, float pitch);
    void Stop();  // every sound of the source fades out at once
    bool IsPlaying() const;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~AudioSource() override;

private:
    uint64_t Owner() const { return reinterpret_cast<uintptr_t>(this); }
    void UpdateOwnSound() const;
    float _volume = 1, _pitch = 1;
    bool _loop = false;
    int _ownVoice = -1;
};

}  // namespace eng
