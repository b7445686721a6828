/*
 * Finds the SpriteRenderer that frames are written to and decides from the main camera's view
 * whether the picture can be seen. FindPicture settles the renderer the other methods use, and
 * keeps one that was given beforehand. RestOutOfView registers this object as that renderer's
 * sleeper. WakeInView, RestEnded, SpriteGone and the destructor each end that hold from a
 * different side, and _restingOnSprite records whether it is still this animator's to release.
 */
#include "presentation/SpriteAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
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

bool SpriteAnimator::InView() const {
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera || !_renderer) return true;
    const eng::Rect view = camera->ViewRect();
    const eng::Vec3 p = _renderer->transform().Position();
    const eng::Vec3 scale = _renderer->transform().LossyScale();
    // Half its size, and a cell more for what glides into view during the frame.
    const float margin =
        0.5f * std::max(_renderer->size.x * std::fabs(scale.x), _renderer->size.y * std::fabs(scale.y)) + 1;
    // Touching edges count as in view. A 2 by 1 sprite at scale 1 has a margin of 0.5 * 2 + 1 = 2
    // units around its centre.
    return p.x + margin >= view.x && p.x - margin <= view.XMax() && p.y + margin >= view.y &&
           p.y - margin <= view.YMax();
}

bool SpriteAnimator::RestOutOfView() {
    const eng::Camera* camera = eng::Camera::Main();
    // A sprite held by another sleeper is left alone.
    if (!camera || !_renderer || !_renderer->Filed() || (_renderer->Sleeper() && !_restingOnSprite)) return false;
    const eng::Rect view = camera->ViewRect();
    const eng::Vec3 p = _renderer->transform().Position();
    const eng::Vec3 scale = _renderer->transform().LossyScale();
    const float margin =
        0.5f * std::max(_renderer->size.x * std::fabs(scale.x), _renderer->size.y * std::fabs(scale.y)) +
        eng::SpriteRenderer::kWakeMargin + 1;
    if (p.x + margin >= view.x && p.x - margin <= view.XMax() && p.y + margin >= view.y && p.y - margin <= view.YMax())
        return false;
    _renderer->SetSleeper(this);
    _restingOnSprite = true;
    return true;
}

void SpriteAnimator::WakeInView() {
    // Cleared before EndRest, so a RestEnded reached from there leaves the sprite's sleeper as it
    // is.
    _restingOnSprite = false;
    EndRest();
}

void SpriteAnimator::RestEnded() {
    if (_restingOnSprite && _renderer) _renderer->SetSleeper(nullptr);
    _restingOnSprite = false;
}

void SpriteAnimator::SpriteGone() {
    _restingOnSprite = false;
    // Forgotten here, so the destructor does not touch it and FindPicture searches again.
    _renderer = nullptr;
}

SpriteAnimator::~SpriteAnimator() {
    if (_restingOnSprite && _renderer && _renderer->Sleeper() == this) _renderer->SetSleeper(nullptr);
}

void SpriteAnimator::ShowFrame(const std::string& sprite) {
    if (_renderer && _renderer->sprite != sprite) _renderer->sprite = sprite;
}

}  // namespace tg
