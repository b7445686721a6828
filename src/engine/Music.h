#pragma once
// The program's music, kept across screens: one track at a time with an ambience bed under
// it, both on the music bus, both made as they play from the recipes of "music.json". A new
// track fades in while the old one fades out; the music holds still while the world's
// sounds are paused (the game's pause) and sinks under an ad and under the end jingles.
// The recipes are read only once a song must really sound: where nothing hears the mix (the
// headless tools) they never are, and the music only moves on as if it played.
#include <cstdint>
#include <string>

namespace eng {

class Music {
public:
    enum class Layer { Track, Bed };
    static constexpr float kCrossfadeSeconds = 1.5f;
    static constexpr uint64_t kOwner = 2;  // the mixer's owner of the music's voices

    // Plays the named track or bed from its start, fading over what played on that layer;
    // the one already playing goes on. An unknown name is logged once, when it would first
    // sound, and leaves silence.
    static void Play(Layer layer, const std::string& name, float fadeSeconds = kCrossfadeSeconds);
    static void Stop(Layer layer, float fadeSeconds = kCrossfadeSeconds);
    static const std::string& Playing(Layer layer);
    // Whether music sounds now: a layer playing, not held by a pause, its bus not at zero.
    static bool IsAudible();
    // Reads the recipes while music plays and they are not read yet, so that the device's
    // thread need not when it first mixes it; false when there is nothing to do. A window
    // calls it once a frame; the tools never do.
    static bool PrepareNext();
    // Silence at once and the recipes read again (a new run, a test).
    static void Reset();
};

}  // namespace eng
