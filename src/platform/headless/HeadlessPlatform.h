#pragma once
// Runs the engine without a window: fixed frame time chosen by the caller, input set by a
// script callback each frame, sounds recorded instead of played.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Audio.h"
#include "engine/Platform.h"

namespace eng {

class HeadlessPlatform : public Platform {
public:
    // screen size in pixels for camera and UI maths
    explicit HeadlessPlatform(int width = 1280, int height = 720);
    ~HeadlessPlatform() override;

    bool PollInput() override;
    // Counts the frame and advances the mixer by the frame's time, so voices end as they would.
    void Render(Engine&) override;
    double NowSeconds() override { return _now; }
    void OpenURL(const std::string& url) override { openedUrls.push_back(url); }

    // Called once per frame inside PollInput (after Input::BeginFrame): set keys here.
    void SetInputScript(std::function<void(int64_t frame)> script) { _script = std::move(script); }
    // Runs n frames of frameSeconds each through the engine.
    void RunFrames(Engine& engine, int n, double frameSeconds = 0.02);

    static constexpr int kMixRate = 44100;  // the rate the window asks of the sound device

    std::vector<PlayedSound> sounds;  // every voice started, in order
    // When set, every mixed frame is kept in mixedOutput, as the device would have played it.
    // Otherwise nobody hears the mix: sounds made from recipes are not rendered (their voices
    // only move on), nor is the music.
    void SetRecordMix(bool record);
    std::vector<float> mixedOutput;
    std::vector<std::string> openedUrls;
    int64_t FramesRendered() const { return _framesRendered; }

private:
    std::function<void(int64_t)> _script;
    double _now = 0;
    int64_t _frame = 0;
    int64_t _framesRendered = 0;
    std::vector<float> _mixBuffer;
    bool _recordMix = false;
};

}  // namespace eng
