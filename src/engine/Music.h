#pragma once
// The program's music, kept across screens: one track at a time with an ambience bed under
// it, both on the music bus, both made as they play from the recipes of "music.json". A new
// track fades in while the old one fades out; the music holds still while the world's
// sounds are paused (the game's pause) and sinks under an ad and under the end jingles.
#include <cstdint>
#include <string>

namespace eng {

class Music {
public:
    enum class Layer { Track, Bed };
    static constexpr float kCrossfadeSeconds = 1.5f;
    static constexpr uint64_t kOwner = 2;  // the mixer's owner of the music's voices

    // Plays the named track or bed from its start, fading over what played on that layer;
    // the one already playing goes on. An unknown name is logged once and leaves silence.
    static void Play(Layer layer, const std::string& name, float fadeSeconds = kCrossfadeSeconds);
    static void Stop(Layer layer, float fadeSeconds = kCrossfadeSeconds);
    static const std::string& Playing(Layer layer);
    // Whether music sounds now: a layer playing, not held by a pause, its bus not at zero.
    static bool IsAudible();
    // Silence at once and the recipes read again (a new run, a test).
    static void Reset();
};

}  // namespace eng
