#pragma once
// Mixes voices of sound clips into the output the audio device plays. Each voice keeps its
// own volume, pitch and looping; changes of volume, a pause and a stop glide over a few
// milliseconds, so nothing clicks. The sum passes the mix's headroom and a soft limiter, so
// overlapping sounds never reach full scale. Thread-safe: the device thread calls Render
// while the game thread starts and changes voices.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {

struct AudioClip;
using ClipPtr = std::shared_ptr<const AudioClip>;

// What a pause applies to: the world's sounds hold still with the game, the interface's go on.
enum class SoundGroup : uint8_t { World, Interface };

struct VoiceSettings {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    SoundGroup group = SoundGroup::World;
};

class Mixer {
public:
    static constexpr float kHeadroom = 0.8f;  // gain of the sum before the limiter (-1.9 dB)
    static constexpr float kKnee = 0.6f;      // the limiter is exact below this level...
    static constexpr float kCeiling = 0.95f;  // ...and never goes beyond this one (-0.45 dBFS)
    static constexpr double kGlideSeconds = 0.005;

    // A new voice of the clip over whatever plays; its id, or -1 for an empty clip.
    int StartVoice(uint64_t owner, ClipPtr clip, const VoiceSettings& settings);
    // Changes that one voice only; nothing once it has ended.
    void SetVoice(int id, float volume, float pitch, bool loop);
    bool IsVoicePlaying(int id) const;
    // Fades out the owner's voices; from now on they count as stopped.
    void StopOwner(uint64_t owner);
    void StopVoice(int id);
    // A paused voice (not yet ended) counts as playing.
    bool IsOwnerPlaying(uint64_t owner) const;
    size_t VoiceCount() const;  // voices still playing, not those fading out after a stop
    // Ends every voice at once and clears every pause.
    void StopAll();
    // Paused voices fade out and keep their place; resumed, they go on from there. Voices
    // started while their group is paused wait in the same way.
    void SetGroupPaused(SoundGroup group, bool paused);
    bool IsGroupPaused(SoundGroup group) const;

    // Adds the voices into out (mono frames at outRate), advancing them, then limits the sum;
    // a null out only advances them.
    void Render(float* out, size_t frames, int outRate);
    // Advances the voices as Render would, to the same ends, without making a sound (no device).
    void Advance(size_t frames, int outRate) { Render(nullptr, frames, outRate); }
    float masterVolume = 1;

    // The limiter's curve: y = x up to the knee K; above it y = K + (C - K) tanh((|x| - K) / (C - K))
    // with the sign of x, C the ceiling. It leaves the knee with slope 1 and flattens towards C
    // without reaching it, so loud overlaps round off instead of clipping flat.
    static float Limit(float x);

private:
    struct Voice {
        uint64_t owner;
        ClipPtr clip;
        double position = 0;
        VoiceSettings settings;
        float gain = 0;                        // what the voice sounds at now, gliding towards its target...
        float glideTarget = 0, glideStep = 0;  // ...in kGlideSeconds, whatever the distance
        bool stopping = false;
        int id;
    };
    bool Paused(const Voice& v) const { return _paused[static_cast<size_t>(v.settings.group)]; }
    void RenderVoice(Voice& v, float* out, size_t frames, int outRate) const;

    mutable std::mutex _mutex;
    int _nextId = 0;
    std::vector<Voice> _voices;
    bool _paused[2] = {false, false};
};

}  // namespace eng
