#include "presentation/AnimatorBase.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Time.h"

namespace tg {

void AnimatorBase::Play(const std::string& name, float speed) {
    for (const auto& anim : Animations) {
        if (anim && anim->AnimName == name) {
            Play(anim, speed);
            return;
        }
    }
    eng::Log::Error(this->name() + ": undefined anim of name " + name);
}

void AnimatorBase::Play(int index, float speed) {
    if (index < 0 || index >= static_cast<int>(Animations.size())) {
        eng::Log::Error(name() + ": anim index " + std::to_string(index) + " out of bounds");
        return;
    }
    Play(Animations[static_cast<size_t>(index)], speed);
}

void AnimatorBase::Play(const SpriteAnimationRef& anim, float speed) {
    _playbackSpeed = speed;
    if (anim == _currentAnim) return;
    _currentAnim = anim;
    Rewind();
    // A new animation may be one that runs wherever it is.
    EndRest();
}

void AnimatorBase::Rewind() {
    _currentFrame = 0;
    _currentFrameTime = 0;
    _currentAnimTime = 0;
    _currentAnimCycles = 0;
    // No frame has index -1, so the next Advance hands frame 0 to the picture even if it is
    // already showing.
    _shownFrame = -1;
}

void AnimatorBase::Pause(bool paused) {
    _isPaused = paused;
    EndRest();
}

float AnimatorBase::SecondsBehind() const {
    return RestingLateUpdate() ? _behind + static_cast<float>(eng::Time::time - _restingSince) : _behind;
}

void AnimatorBase::EndRest() {
    if (!RestingLateUpdate()) return;
    // The frames it slept through, up to the one now running, whose LateUpdate adds its own.
    _behind += static_cast<float>(eng::Time::time - eng::Time::deltaTime - _restingSince);
    ResumeLateUpdate();
    RestEnded();
}

void AnimatorBase::OnEnable() { EndRest(); }

float AnimatorBase::CurrentFrameRelativeTime() const {
    return _currentAnim ? eng::Clamp01(_currentFrameTime / _currentAnim->TimePerFrame) : 0.f;
}

float AnimatorBase::CurrentAnimRelativeTime() const {
    return _currentAnim ? eng::Clamp01(_currentAnimTime / _currentAnim->Duration()) : 0.f;
}

void AnimatorBase::Awake() { FindPicture(); }

void AnimatorBase::Start() {
    // By index, so an animator without animations logs instead of failing.
    if (PlayFirstAnimOnStart) Play(0, 1);
}

void AnimatorBase::LateUpdate() {
    if (!_currentAnim || _isPaused) return;
    const SpriteAnimation& anim = *_currentAnim;
    if (!anim.IsLooping && _currentAnimCycles > 0) return;  // finished: it rests on its last picture
    if (anim.IsLooping && !InView()) {
        if (RestOutOfView()) {
            _restingSince = eng::Time::time - eng::Time::deltaTime;
            RestLateUpdate();
            return;
        }
        _behind += eng::Time::deltaTime;
        return;
    }
    const int cycles = _currentAnimCycles;
    Advance(eng::Time::deltaTime + _behind);
    _behind = 0;
    if (!anim.IsLooping && _currentAnimCycles > cycles) {
        eng::RequestFrame();  // its end is seen, and acted on, in the next frame
        return;
    }
    const float speed = _playbackSpeed * eng::Time::timeScale;
    if ((anim.IsLooping && anim.FrameCount() < 2) || anim.TimePerFrame <= 0 || speed <= 0) return;
    // A frame changes once its time is strictly past; a moment later is soon enough.
    constexpr double kJustAfter = 5e-4;
    eng::RequestFrameAt(eng::Time::unscaledTime + (anim.TimePerFrame - _currentFrameTime) / speed + kJustAfter);
}

void AnimatorBase::Advance(float seconds) {
    if (!_currentAnim || _isPaused) return;
    const SpriteAnimation& anim = *_currentAnim;
    if (!anim.IsLooping && _currentAnimCycles > 0) return;

    float step = seconds * _playbackSpeed;
    // Whole cycles at once: an animation back in view after a long while catches up in one go.
    if (anim.IsLooping && anim.Duration() > 0 && step > anim.Duration()) {
        const float whole = std::floor(step / anim.Duration());
        _currentAnimCycles += static_cast<int>(whole);
        step -= whole * anim.Duration();
    }
    _currentFrameTime += step;
    _currentAnimTime += step;
    const int frames = anim.FrameCount();
    // A zero frame time would never leave the loop: such an animation holds its first frame.
    while (anim.TimePerFrame > 0 && _currentFrameTime > anim.TimePerFrame) {
        _currentFrameTime -= anim.TimePerFrame;
        ++_currentFrame;
        if (_currentFrame >= frames) {
            _currentAnimTime -= anim.Duration();
            ++_currentAnimCycles;
            if (anim.IsLooping) {
                _currentFrame = 0;
                continue;
            }
            _currentFrame = frames > 0 ? frames - 1 : 0;
            _currentFrameTime = anim.TimePerFrame;
            _currentAnimTime = anim.Duration();
            break;
        }
    }
    if (_currentFrame < frames && (&anim != _shownAnim || _currentFrame != _shownFrame)) {
        ShowFrame(anim.Frames[static_cast<size_t>(_currentFrame)]);
        _shownAnim = &anim;
        _shownFrame = _currentFrame;
    }
}

}  // namespace tg
