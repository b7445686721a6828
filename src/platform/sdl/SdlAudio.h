#pragma once
// SDL's audio device fed by the engine's mixer: the device thread asks for a block, the mixer
// renders it in mono and the block is spread to every channel.
#include <cstddef>
#include <vector>

#include <SDL.h>

namespace eng::sdl {

class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the default device (float samples); false (logged) when there is none.
    bool Open(int rate = 44100, int bufferFrames = 1024);
    void Close();
    void SetPaused(bool paused);
    bool IsOpen() const { return _device != 0; }
    int Rate() const { return _rate; }
    int Channels() const { return _channels; }

    // Copies each mono sample into all channels of an interleaved frame.
    static void SpreadMono(const float* mono, size_t frames, int channels, float* out);

private:
    static void Callback(void* self, Uint8* stream, int len);
    void Fill(float* out, size_t frames);

    SDL_AudioDeviceID _device = 0;
    int _rate = 44100;
    int _channels = 2;
    std::vector<float> _mono;
};

}  // namespace eng::sdl
