#pragma once
// Animates a world sprite: the SpriteRenderer on this object, else the first in its children.
#include <string>

#include "presentation/AnimatorBase.h"

namespace eng {
class SpriteRenderer;
}

namespace tg {

class SpriteAnimator : public AnimatorBase {
public:
    eng::SpriteRenderer* Renderer() const { return _renderer; }
    // The picture to animate, given by whoever builds the object, before it wakes (it then
    // looks for none).
    void UsePicture(eng::SpriteRenderer* renderer) { _renderer = renderer; }

protected:
    bool FindPicture() override;
    void ShowFrame(const std::string& sprite) override;
    // Its sprite near enough the main camera's view to show (always, without a camera).
    bool InView() const override;

private:
    eng::SpriteRenderer* _renderer = nullptr;
};

}  // namespace tg
