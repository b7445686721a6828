#include "presentation/SpriteAnimator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"

namespace tg {

bool SpriteAnimator::FindPicture() {
    if (_renderer) return true;
    _renderer = gameObject().GetComponent<eng::SpriteRenderer>();
    if (!_renderer) _renderer = gameObject().GetComponentInChildren<eng::SpriteRenderer>(true);
    if (!_renderer) eng::Log::Error(name() + " SpriteAnimator could not find a SpriteRenderer there or in children");
    return _renderer != nullptr;
}

void SpriteAnimator::ShowFrame(const std::string& sprite) {
    if (_renderer && _renderer->sprite != sprite) _renderer->sprite = sprite;
}

}  // namespace tg
