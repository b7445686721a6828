/*
 * Opens an SDL device whose own thread calls Callback, which turns the byte count into frames and
 * lets Fill render them in pieces. Open settles the rate, channel count and mono buffer before
 * playback starts, because that thread reads them without a lock.
 */
#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <string>

#include "engine/Audio.h"
#include "engine/Log.h"

namespace eng::sdl {

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open(int rate, int bufferFrames) {
    Close();
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The rate and channel count may differ from those asked for, so they are read back from have.
    // The sample format may not, which is what lets Callback treat the stream as floats.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (_device == 0) {
        Log::Warning(std::string("no audio device: ") + SDL_GetError());
        return false;
    }
    _rate = have.freq;
    _channels = std::max<int>(1, have.channels);
    // Never empty, or the loop in Fill would make no progress.
    _mono.assign(static_cast<size_t>(std::max<int>(have.samples, 256)), 0.f);
    // SDL opens a device paused; starting it comes last, once everything the callback reads is
    // set.
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudio::Close() {
    if (_device != 0) SDL_CloseAudioDevice(_device);
    _device = 0;
}

void SdlAudio::SetPaused(bool paused) {
    if (_device != 0) SDL_PauseAudioDevice(_device, paused ? 1 : 0);
}

void SdlAudio::SpreadMono(const float* mono, size_t frames, int channels, float* out) {
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = mono[i];
}

void SdlAudio::Callback(void* self, Uint8* stream, int len) {
    auto* audio = static_cast<SdlAudio*>(self);
    // A frame holds one float per channel: 8192 bytes in stereo are 1024 frames.
    const size_t frames = static_cast<size_t>(len) / (sizeof(float) * static_cast<size_t>(audio->_channels));
    audio->Fill(reinterpret_cast<float*>(stream), frames);
}

void SdlAudio::Fill(float* out, size_t frames) {
    // Sized for the device's block when opened; a larger request is split, never allocated here.
    size_t done = 0;
    while (done < frames) {
        // With a buffer of 1024, a request for 2500 frames is rendered as 1024, 1024 and 452.
        const size_t n = std::min(frames - done, _mono.size());
        std::fill(_mono.begin(), _mono.begin() + static_cast<std::ptrdiff_t>(n), 0.f);
        Audio::GetMixer().Render(_mono.data(), n, _rate);
        SpreadMono(_mono.data(), n, _channels, out + done * static_cast<size_t>(_channels));
        done += n;
    }
}

}  // namespace eng::sdl
