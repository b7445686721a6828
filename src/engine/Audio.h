#pragma once
// Sound as an abstraction: clips (mono float samples), the mixer of voices, and sources.
// A source has a sound of its own (its clip, started by Play) that follows the source's
// volume, pitch and looping while it plays, and may add one-shot sounds over it, each with
// the volume and pitch it started with. Disabling or destroying the source stops them all.
// Clips are made from the recipes of sounds.json, each the first time it is played.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Mixer.h"

namespace eng {

struct ClipRecipe;

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    // Mono, -1..1. A clip made from a recipe holds none until it is prepared.
    mutable std::vector<float> samples;
    SoundBus bus = SoundBus::Effects;
    std::shared_ptr<ClipRecipe> recipe;  // how to make the samples; null for a clip read or built whole

    // Renders a recipe's samples once (any thread; later calls return at once). While nobody
    // hears the mix (AudioClips::SetHeard) it makes as many silent samples instead: moving a
    // voice on needs only its length, and the recipe is rendered once somebody hears it.
    void Prepare() const;
    bool IsPrepared() const;
    double Length() const;
};

class AudioClips {
public:
    // The clip of that name: made from its recipe in the packaged "sounds.json" (rendered when
    // first played), or else read from "sfx/<name>.wav"; kept once; null (and a logged error)
    // when neither exists.
    static ClipPtr Get(const std::string& name);
    // Forgets every clip and the recipes (they are read again from the assets).
    static void Clear();
    // Whether anybody hears what the mixer makes: yes but where there is no device and nothing
    // records the mix (the headless tools), so that no recipe is rendered for nobody.
    static void SetHeard(bool heard);
    // Renders one clip asked for but not yet made, so that its first play costs nothing; false
    // when there is none. A window calls it once a frame; the tools never do.
    static bool PrepareNext();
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
    // Plays a one-shot of the interface that no screen owns, so it outlives the screen that
    // started it: a click on a button that changes screen, an end jingle under "continue".
    static void PlayInterface(const ClipPtr& clip, float volume = 1, bool ducksMusic = false);
    static constexpr uint64_t kInterfaceOwner = 1;  // no source lives at this address
    // Every voice started is also reported here (the headless backend records them).
    static void SetPlayListener(std::function<void(const PlayedSound&)> listener);
    static void ReportPlayed(const PlayedSound& s);
};

class AudioSource : public Component {
public:
    ClipPtr clip;
    bool playOnAwake = false;
    SoundGroup group = SoundGroup::World;  // Interface: keeps playing while the world is paused
    float priority = 0;                    // of the sounds it starts (VoiceSettings::priority)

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
