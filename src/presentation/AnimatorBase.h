#pragma once
// Plays flip-book animations once per rendered frame (late update) on some picture; the
// members of the family differ only in what they draw on (world sprite, UI image).
// A looping animation runs only while its picture is in view: out of view it keeps its time
// and, back in view, shows the picture it would have reached. Well out of view it rests (no
// call per frame at all) until its picture is found near the view again. A one-shot runs to its end
// wherever it is, since its end is what removes it. Between two pictures it asks the frame
// loop for the moment of the next one, so a still screen wakes only for them.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "presentation/SpriteAnimation.h"

namespace tg {

class AnimatorBase : public eng::Component {
public:
    bool PlayFirstAnimOnStart = true;
    std::vector<SpriteAnimationRef> Animations;

    // The first animation whose AnimName matches exactly; unknown names are logged.
    void Play(const std::string& name, float speed = 1);
    void Play(int index, float speed = 1);
    // Playing the current animation again only changes the speed.
    void Play(const SpriteAnimationRef& anim, float speed = 1);
    void Rewind();
    void Pause(bool paused);

    const SpriteAnimation* CurrentAnim() const { return _currentAnim.get(); }
    int CurrentFrame() const { return _currentFrame; }
    float CurrentFrameTime() const { return _currentFrameTime; }
    float CurrentAnimTime() const { return _currentAnimTime; }
    float CurrentFrameRelativeTime() const;
    float CurrentAnimRelativeTime() const;
    bool IsPaused() const { return _isPaused; }
    int CurrentAnimCycles() const { return _currentAnimCycles; }
    float PlaybackSpeed() const { return _playbackSpeed; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnEnable() override;

    // Advances by seconds of frame time and shows the frame reached (LateUpdate uses deltaTime).
    void Advance(float seconds);
    // Seconds of frame time a looping animation out of view has still to catch up.
    float SecondsBehind() const;

protected:
    // Finds the picture on this object or its children; logs and returns false when none.
    virtual bool FindPicture() = 0;
    virtual void ShowFrame(const std::string& sprite) = 0;
    // Whether the player may see the picture now (the UI's always).
    virtual bool InView() const { return true; }
    // Rests until its picture is near the view again, when a picture that can be woken is
    // far enough out of it; false keeps it looking every frame.
    virtual bool RestOutOfView() { return false; }
    // Back from a rest (its picture near the view, or a change of animation): it catches up
    // on the time it missed.
    void EndRest();
    // Its rest ended, however: what it rested on forgets it.
    virtual void RestEnded() {}

private:
    SpriteAnimationRef _currentAnim;
    int _currentFrame = 0;
    float _currentFrameTime = 0;
    float _currentAnimTime = 0;
    float _playbackSpeed = 1;
    bool _isPaused = false;
    int _currentAnimCycles = 0;
    float _behind = 0;
    double _restingSince = 0;  // scaled time its rest began, counting that frame's time
    // The frame last handed to the picture: a frame is shown once, when it is reached.
    const SpriteAnimation* _shownAnim = nullptr;
    int _shownFrame = -1;
};

}  // namespace tg
