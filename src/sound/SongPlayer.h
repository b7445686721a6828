#pragma once
// Plays a song as it goes, a block at a time, with nothing rendered ahead: cheap enough to
// run inside the sound device's callback (and on the browser's one thread). A looping song
// runs from its end into its start with its ringing notes, echo and reverb carried over, so
// the round has no seam. The same block sizes or others, the samples are the same.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "sound/Oscillators.h"
#include "sound/Song.h"

namespace snd {

class SongPlayer {
public:
    static constexpr std::size_t kMaxVoices = 40;  // a note beyond them takes the quietest one's place

    SongPlayer(std::shared_ptr<const Song> song, int sampleRate);

    // Writes the next frames into out; false once a song that does not loop has rung out.
    bool Render(float* out, std::size_t frames);
    // Moves on as far without making a sound (the notes then ringing are dropped).
    bool Skip(std::size_t frames);

    int SampleRate() const { return _rate; }
    double Seconds() const { return static_cast<double>(_position) / _rate; }  // into the round
    const Song& GetSong() const { return *_song; }
    std::size_t ActiveVoices() const { return _voices.size(); }

private:
    struct Voice {
        const Note* note = nullptr;
        const Instrument* instrument = nullptr;
        std::int64_t age = 0, length = 0;  // samples since it started; samples it is held
        double phase = 0, phase2 = 0, modPhase = 0;
        double releaseFrom = 0, level = 0;
        std::uint32_t noise = 1;
        StateVariable filter;
    };
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0;
    };
    struct Allpass {
        std::vector<float> line;
        std::size_t at = 0;
    };

    void Start(std::size_t noteIndex);
    // Adds the voice's next frames into dry (and its sends into echo and reverb); false once done.
    bool Play(Voice& v, float* dry, float* echo, float* reverb, std::size_t frames);
    double Envelope(Voice& v) const;
    void Effects(const float* echoIn, const float* reverbIn, float* out, std::size_t frames);
    std::int64_t StartOf(std::size_t noteIndex) const;

    std::shared_ptr<const Song> _song;
    int _rate;
    std::int64_t _position = 0, _length = 0, _rungOut = 0;
    std::size_t _next = 0;
    std::vector<Voice> _voices;
    std::vector<float> _echoLine;
    std::size_t _echoAt = 0;
    float _echoTone = 0;
    Comb _combs[4];
    Allpass _allpasses[2];
};

}  // namespace snd
