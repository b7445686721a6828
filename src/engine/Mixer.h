#pragma once
// Mixes voices into the output the audio device plays. A voice plays a sound clip, with its
// own volume, pitch and looping, or a stream made as it plays (the music). Changes of volume,
// a pause and a stop glide over a few milliseconds, so nothing clicks. Voices sound through
// one of two buses, each at the volume of its option and sinking under a duck; the sum passes
// the mix's headroom and a soft limiter, so overlapping sounds never reach full scale. At most
// kMaxVoices sound at once: a new voice takes the place of the least important one, or is
// not started when it matters least itself.
// Thread-safe: the device thread calls Render while the game thread starts and changes voices.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {

struct AudioClip;
using ClipPtr = std::shared_ptr<const AudioClip>;

// What a pause applies to: the world's sounds hold still with the game, the interface's go on.
enum class SoundGroup : uint8_t { World, Interface };
// Which volume option a sound follows.
enum class SoundBus : uint8_t { Effects, Music };

struct VoiceSettings {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    SoundGroup group = SoundGroup::World;
    SoundBus bus = SoundBus::Effects;
    float fadeInSeconds = 0;  // 0: the voice starts at its level
    bool ducksMusic = false;  // while it plays the music sinks under it (the end jingles)
    // Which voices go on sounding when more want to than the mixer keeps: the highest.
    float priority = 0;
};

// A sound made as it plays, block by block, on the device's thread: the music.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // Writes the next frames (mono, at rate) into out; false once it has ended (the rest silent).
    virtual bool Render(float* out, size_t frames, int rate) = 0;
    // Moves on by that many frames without making them (no device); false once it has ended.
    virtual bool Skip(size_t frames, int rate) = 0;
};

class Mixer {
public:
    static constexpr float kHeadroom = 0.8f;  // gain of the sum before the limiter (-1.9 dB)
    static constexpr float kKnee = 0.6f;      // the limiter is exact below this level...
    static constexpr float kCeiling = 0.95f;  // ...and never goes beyond this one (-0.45 dBFS)
    static constexpr double kGlideSeconds = 0.005;
    // A bus follows a new volume within this, well inside one device block (1024 frames).
    static constexpr double kBusGlideSeconds = 0.01;
    static constexpr float kAdDuck = 0.1f;      // everything under an ad (-20 dB)
    static constexpr float kJingleDuck = 0.3f;  // the music under an end jingle (-10.5 dB)
    static constexpr double kDuckDownSeconds = 0.08, kDuckUpSeconds = 0.6;
    static constexpr size_t kChunkFrames = 256;  // Render works in pieces of this, on the stack
    static constexpr size_t kMaxVoices = 32;
    // The priority of the music and of the interface's sounds: no sound of the world takes
    // their place.
    static constexpr float kAlwaysHeard = 1e9f;

    // A new voice of the clip over whatever plays; its id, or -1 for an empty clip or one that
    // matters less than every voice sounding when kMaxVoices do (the least of them otherwise
    // fades out for it). A clip made from a recipe is rendered here, on the caller's thread,
    // the first time it plays.
    int StartVoice(uint64_t owner, ClipPtr clip, const VoiceSettings& settings);
    // A voice playing the stream until it ends or is stopped (its pitch and looping unused).
    int StartStream(uint64_t owner, std::shared_ptr<AudioStream> stream, const VoiceSettings& settings);
    // Changes that one voice only; nothing once it has ended.
    void SetVoice(int id, float volume, float pitch, bool loop);
    bool IsVoicePlaying(int id) const;
    // Fades out the owner's voices; from now on they count as stopped.
    void StopOwner(uint64_t owner);
    // Fades the voice out over fadeSeconds (at least the glide) and ends it.
    void StopVoice(int id, float fadeSeconds = 0);
    // A paused voice (not yet ended) counts as playing.
    bool IsOwnerPlaying(uint64_t owner) const;
    size_t VoiceCount() const;  // voices still playing, not those fading out after a stop
    // Ends every voice at once and clears every pause.
    void StopAll();
    // As new: no voice, no pause, no duck, both buses at full volume.
    void Reset();
    // Paused voices fade out and keep their place; resumed, they go on from there. Voices
    // started while their group is paused wait in the same way.
    void SetGroupPaused(SoundGroup group, bool paused);
    bool IsGroupPaused(SoundGroup group) const;

    // The volume of every voice on the bus, those playing included (the options).
    void SetBusVolume(SoundBus bus, float volume);
    float BusVolume(SoundBus bus) const;
    // While an ad shows, the whole mix sinks by kAdDuck.
    void SetAdDucked(bool ducked);

    // Adds the voices into out (mono frames at outRate), advancing them, then limits the sum;
    // a null out only advances them (as Advance). A stream on a bus at zero volume is only
    // moved on: music turned off costs nothing.
    void Render(float* out, size_t frames, int outRate);
    // Advances the voices as Render would, to the same ends, without making a sound (no
    // device): each voice moves on by the whole stretch at once, no sample is mixed.
    void Advance(size_t frames, int outRate);

    // The limiter's curve: y = x up to the knee K; above it y = K + (C - K) tanh((|x| - K) / (C - K))
    // with the sign of x, C the ceiling. It leaves the knee with slope 1 and flattens towards C
    // without reaching it, so loud overlaps round off instead of clipping flat.
    static float Limit(float x);

    // Samples kept of clips as voices read them between their samples (see Resampled), in all.
    size_t ResampledSamples() const;

private:
    // A clip as a voice reads it at one step from its start: the output samples made as far as
    // a voice of it has gone, so that the next voice of that clip at that step copies them
    // (a sound plays again and again at a few pitches). Made by the same sums as a voice makes
    // its own, to the same values.
    struct Resampled {
        ClipPtr clip;
        double step = 0;
        bool loop = false;
        double position = 0;  // in the clip, of the next sample to make
        std::vector<float> samples;
        uint64_t lastUse = 0;
    };
    static constexpr size_t kResampledBudget = 8u << 20;  // samples kept at most (32 MiB)
    struct Voice {
        uint64_t owner = 0;
        ClipPtr clip;
        std::shared_ptr<AudioStream> stream;
        double position = 0;
        VoiceSettings settings;
        float gain = 0;                        // what the voice sounds at now, gliding towards its target...
        float glideTarget = 0, glideStep = 0;  // ...in its glide time, whatever the distance
        float fadeOutSeconds = 0;
        float share = 1;       // of the loudness its clip's loops share
        size_t unskipped = 0;  // frames a stream nobody hears has still to move on by
        // Its clip as read at its step, while it has gone on from its start at that step.
        std::shared_ptr<Resampled> resampled;
        size_t played = 0;
        bool ownReading = false;  // moved otherwise (skipped, wrapped, retuned): reads the clip itself
        bool stopping = false, ended = false;
        int id = 0;
    };
    // A bus's gain glides to its volume times its ducks, at its own pace up and down.
    struct Bus {
        float volume = 1, volumeGain = 1, duckGain = 1;
    };
    bool Paused(const Voice& v) const { return _paused[static_cast<size_t>(v.settings.group)]; }
    int Add(Voice v);
    // Room for a voice of that priority: true when fewer than kMaxVoices sound, or after the
    // least important of them (below priority; the oldest of equals) began its fade out.
    bool MakeRoom(float priority);
    void ShareLoops();
    float BusTarget(size_t bus) const;
    void RenderVoice(Voice& v, float* out, size_t frames, int outRate);
    // The glide towards what the voice sounds at now (its volume, or silence held or stopping).
    float GlideTarget(Voice& v, int outRate);
    void AdvanceVoice(Voice& v, size_t frames, int outRate);
    void UpdateDucks();
    // The kept reading of the voice's clip at step, made or found; null when it reads its own.
    Resampled* ReadingFor(Voice& v, double step);
    // Nothing in the mix can be heard now, and the buses rest where they stand.
    bool Silent() const;

    mutable std::mutex _mutex;
    int _nextId = 0;
    std::vector<Voice> _voices;
    bool _paused[2] = {false, false};
    Bus _buses[2];
    bool _adDucked = false, _jingleDucked = false;
    std::vector<std::shared_ptr<Resampled>> _resampled;
    size_t _resampledSamples = 0;
    uint64_t _useClock = 0;
};

}  // namespace eng
