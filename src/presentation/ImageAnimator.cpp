/*
 * Gives AnimatorBase a UI image to draw on, writing a sprite name only when it differs from the
 * current one and ignoring frames when no image was found.
 */
#include "presentation/ImageAnimator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"

namespace tg {

bool ImageAnimator::FindPicture() {
    _image = gameObject().GetComponent<eng::ui::Image>();
    if (!_image) _image = gameObject().GetComponentInChildren<eng::ui::Image>(true);
    if (!_image) eng::Log::Error(name() + " ImageAnimator could not find an Image there or in children");
    return _image != nullptr;
}

void ImageAnimator::ShowFrame(const std::string& sprite) {
    if (_image && _image->sprite != sprite) _image->sprite = sprite;
}

}  // namespace tg
