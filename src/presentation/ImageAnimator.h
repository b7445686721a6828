#pragma once
// Animates a UI image: the Image on this object, else the first in its children.
#include <string>

#include "presentation/AnimatorBase.h"

namespace eng::ui {
class Image;
}

namespace tg {

class ImageAnimator : public AnimatorBase {
public:
    eng::ui::Image* Picture() const { return _image; }

protected:
    bool FindPicture() override;
    void ShowFrame(const std::string& sprite) override;

private:
    eng::ui::Image* _image = nullptr;
};

}  // namespace tg
