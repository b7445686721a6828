// Sounds of the cave, explosion effects and blown-up tiles.
#include <cmath>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TileMap.h"
#include "levels/GameOptions.h"
#include "presentation/AnimationLibrary.h"
#include "presentation/PlayOneTimeSpriteAnim.h"
#include "presentation/SpriteAnimator.h"
#include "world/EffectTemplate.h"
#include "world/ExplosionFx.h"
#include "world/GameController.h"
#include "world/GameTile.h"
#include "world/TilesAndEntities.h"

namespace tg {

void GameController::PlaySfx(eng::AudioSource* source, const eng::ClipPtr& clip, float pitchVariation,
                             bool volumeDistanceToCamera, bool looping) {
    if (!clip || !source) return;
    float v = GameOptions::SfxVolume;
    // The memory holds one clip, the last one played. A muted call returns here without touching
    // it.
    if (v <= 0 || clip == _lastSfxPlayed) return;
    if (volumeDistanceToCamera)
        if (const eng::Camera* cam = eng::Camera::Main()) {
            // Distance is measured in the plane only; the camera's depth would otherwise make each
            // sound quieter.
            const eng::Vec2 d = source->transform().Position().XY() - cam->transform().Position().XY();
            // Volume drops by 5% of its value per world unit. At 0.8 and 10 units it is 0.8 * 0.5
            // = 0.4; from 20 units on the product is zero or negative and the clamp holds it at
            // 0.1, so far sounds stay faintly audible.
            v = eng::Clamp(v * (1.f - 0.05f * d.Length()), 0.1f, 1.f);
        }
    // Cosmetic generator: the volume option must never change what the cave decides.
    const float pitch =
        pitchVariation != 0 ? 1.f + eng::Random::Cosmetic().Range(-pitchVariation, pitchVariation) : 1.f;
    // A looping sound takes over the source itself: volume, loop flag, pitch and clip are all set
    // before Play, replacing what the source held.
    if (looping) {
        source->SetVolume(v);
        source->SetLoop(true);
        source->SetPitch(pitch);
        source->clip = clip;
        source->Play();
    } else {
        // Its own volume and pitch: a fuse burning on the same source keeps its loop and pitch.
        source->PlayOneShot(clip, v, pitch);
    }
    // Reached only when a sound was really started, so a call without a clip or source does not
    // silence a later one.
    _lastSfxPlayed = clip;
}

namespace {

// A top-level object showing the effect's animation, with its own audio source.
eng::GameObject* CreateEffectObject(eng::Scene& scene, const EffectTemplate& fx, eng::Vec3 world,
                                    const std::function<void(eng::GameObject&)>& addBehaviour) {
    eng::GameObject* obj = scene.Instantiate(fx.Name, [&](eng::GameObject& o) {
        o.transform().SetPosition(world);
        auto* sr = o.AddComponent<eng::SpriteRenderer>();
        sr->sortingOrder = fx.SortingOrder;
        o.AddComponent<eng::AudioSource>();
        auto* animator = o.AddComponent<SpriteAnimator>();
        // An effect whose animation is not in the library still gets its object and behaviour,
        // just without a picture.
        if (auto anim = AnimationLibrary::Shared().Get(fx.Animation)) {
            animator->Animations = {anim};
            // The first frame goes on the renderer at once, so the object has a picture before the
            // animator has advanced.
            if (!anim->Frames.empty()) sr->sprite = anim->Frames.front();
        }
        // Added last, so the behaviour finds the renderer, audio source and animator already on
        // the object.
        addBehaviour(o);
    });
    return obj;
}

}  // namespace

const EffectTemplate* GameController::FindEffect(const std::string& effect) const {
    if (effect.empty()) return nullptr;
    // Without a catalogue each non-empty name ends up as unknown and is logged; only the empty
    // name is a quiet "no effect".
    const EffectTemplate* fx = Refs ? Refs->EffectByName(effect) : nullptr;
    if (!fx) eng::Log::Error(name() + ": unknown effect " + effect);
    return fx;
}

void GameController::PlayExplosion(const std::string& effect, eng::Vec3 world, eng::Color tint) {
    const EffectTemplate* fx = FindEffect(effect);
    if (!fx) return;
    CreateEffectObject(gameObject().GetScene(), *fx, world, [&](eng::GameObject& o) {
        auto* explosion = o.AddComponent<ExplosionFx>();
        // An effect without a sound name leaves Sfx unset instead of looking up an empty name.
        if (!fx->Sfx.empty()) explosion->Sfx = eng::AudioClips::Get(fx->Sfx);
        explosion->SetTint(tint);
    });
}

void GameController::PlayExplosion(const std::string& effect, eng::Vec2i cell, eng::Color tint) {
    PlayExplosion(effect, CellToWorld(cell), tint);
}

void GameController::PlayOneShotEffect(const std::string& effect, eng::Vec3 world) {
    const EffectTemplate* fx = FindEffect(effect);
    if (!fx) return;
    // Unlike PlayExplosion, this passes on neither the effect's sound nor a tint.
    CreateEffectObject(gameObject().GetScene(), *fx, world,
                       [](eng::GameObject& o) { o.AddComponent<PlayOneTimeSpriteAnim>(); });
}

std::function<void(eng::Vec3)> GameController::OneShotEffect(const std::string& effect) {
    // The name is copied into the function but the controller is held by bare pointer, so the
    // function must not be called after the controller is gone. Keeping it in this controller's
    // own DigTileAnimTemplate satisfies that.
    return [this, effect](eng::Vec3 world) { PlayOneShotEffect(effect, world); };
}

void GameController::ExplodeTileAt(eng::Vec2i cell, bool playExplosionFx) {
    if (!_tileMap || !Refs) return;
    // The cast gives null for an empty cell and for a tile that is not a GameTile; both are left
    // alone by the next check.
    auto* tile = dynamic_cast<GameTile*>(_tileMap->GetTile({cell.x, cell.y, 0}));
    if (!tile || !tile->IsDestructible()) return;
    _tileMap->SetTile({cell.x, cell.y, 0}, &Refs->VoidTile);
    // Rows grow upwards, so y - 1 is the cell below.
    _tileMap->RefreshTile({cell.x, cell.y - 1, 0});
    WakeupEntitiesAround(cell);
    // The pointer still refers to the old wall, which the map no longer holds: its effect and tint
    // are read after the replacement, so tile objects must outlive their place in the map.
    if (playExplosionFx && !tile->ExplosionFx.empty()) PlayExplosion(tile->ExplosionFx, cell, tile->ExplosionTint);
}

}  // namespace tg
