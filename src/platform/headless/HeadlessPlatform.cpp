#include "platform/headless/HeadlessPlatform.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Music.h"
#include "engine/Time.h"

namespace eng {

HeadlessPlatform::HeadlessPlatform(int width, int height) {
    Screen::width = width;
    Screen::height = height;
    // One dp to a pixel and no notch, until a test says otherwise.
    Screen::dpi = Screen::DP_DPI;
    Screen::safeArea = {};
    // A run starts in silence at full volume, whatever an earlier run in this process left.
    Audio::GetMixer().Reset();
    Music::Reset();
    Audio::SetPlayListener([this](const PlayedSound& s) { sounds.push_back(s); });
    AudioClips::SetHeard(false);  // no device: nobody hears a sound made from a recipe
}

HeadlessPlatform::~HeadlessPlatform() {
    Audio::SetPlayListener(nullptr);
    AudioClips::SetHeard(true);
}

void HeadlessPlatform::SetRecordMix(bool record) {
    _recordMix = record;
    AudioClips::SetHeard(record);
}

bool HeadlessPlatform::PollInput() {
    if (_script) _script(_frame);
    ++_frame;
    return true;
}

void HeadlessPlatform::Render(Engine&) {
    ++_framesRendered;
    const auto frames = static_cast<size_t>(std::lround(Time::unscaledDeltaTime * kMixRate));
    if (frames == 0) return;
    if (!_recordMix) {
        Audio::GetMixer().Advance(frames, kMixRate);
        return;
    }
    _mixBuffer.assign(frames, 0.f);
    Audio::GetMixer().Render(_mixBuffer.data(), frames, kMixRate);
    mixedOutput.insert(mixedOutput.end(), _mixBuffer.begin(), _mixBuffer.end());
}

void HeadlessPlatform::RunFrames(Engine& engine, int n, double frameSeconds) {
    for (int i = 0; i < n && !engine.QuitRequested(); ++i) {
        _now += frameSeconds;
        engine.RunFrame(frameSeconds);
    }
}

}  // namespace eng
