#pragma once
// Animates a world sprite: the SpriteRenderer on this object, else the first in its children.
#include <string>

#include "engine/SpriteRenderer.h"
#include "presentation/AnimatorBase.h"

namespace tg {

class SpriteAnimator : public AnimatorBase, private eng::ViewSleeper {
public:
    ~SpriteAnimator() override;
    eng::SpriteRenderer* Renderer() const { return _renderer; }
    // The picture to animate, given by whoever builds the object, before it wakes (it then
    // looks for none).
    void UsePicture(eng::SpriteRenderer* renderer) { _renderer = renderer; }

protected:
    bool FindPicture() override;
    void ShowFrame(const std::string& sprite) override;
    // Its sprite near enough the main camera's view to show (always, without a camera).
    bool InView() const override;
    // Well beyond the frame's waking margin, on a filed sprite: it rests on that sprite.
    bool RestOutOfView() override;

    void RestEnded() override;
    void WakeInView() override;
    void SpriteGone() override;

private:
    eng::SpriteRenderer* _renderer = nullptr;
    bool _restingOnSprite = false;
};

}  // namespace tg
