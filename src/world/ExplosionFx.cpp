/*
 * Starts the clip and tint once, then polls both animation and sound in LateUpdate until its own
 * object can be destroyed.
 */
#include "world/ExplosionFx.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "presentation/SpriteAnimator.h"
#include "world/Cave.h"

namespace tg {

void ExplosionFx::Awake() {
    _audio = gameObject().GetComponent<eng::AudioSource>();
    _sr = gameObject().GetComponentInChildren<eng::SpriteRenderer>(true);
    _animator = gameObject().GetComponent<SpriteAnimator>();
}

void ExplosionFx::Start() {
    if (Sfx && _audio && Cave) Cave->Effects().PlaySfx(_audio, Sfx, 0.1f, true, false);
    if (_sr) _sr->color = _tint;
}

void ExplosionFx::LateUpdate() {
    // A missing animator or animation counts as finished, so the object does not wait for a cycle
    // that cannot come.
    const bool animDone = !_animator || !_animator->CurrentAnim() || _animator->CurrentAnimCycles() > 0;
    if (!animDone) return;
    if (_sr) _sr->SetVisible(false);
    if (!_audio || !_audio->IsPlaying()) eng::GameObject::Destroy(&gameObject());
}

}  // namespace tg
