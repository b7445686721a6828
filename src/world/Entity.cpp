/*
 * Carries an entity through its life on the grid: it finds its parts, joins the cave's registry,
 * changes cells, sleeps and wakes, makes sounds and leaves. The cell, the grid slot and the
 * registry's view of it change together in SetCell and Remove. Cave work is skipped while no cave
 * is attached, so the cave must be set before Start for the entity to be registered.
 */
#include "world/Entity.h"

#include "engine/Audio.h"
#include "engine/BoxTrigger.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "world/Cave.h"
#include "world/Direction.h"
#include "world/EntityTemplate.h"

namespace tg {

// Fields not listed here keep their defaults, so a new setting must be added or copies silently
// lose it.
Entity::Entity(const Entity& settings)
    : PassiveComponent(settings),
      MapFileToken(settings.MapFileToken),
      Kind(settings.Kind),
      ExplosionTemplate(settings.ExplosionTemplate),
      ExplosionTint(settings.ExplosionTint),
      _fallingFamily(settings._fallingFamily) {}

void Entity::Awake() {
    if (!_partsTaken) {
        _audio = gameObject().GetComponent<eng::AudioSource>();
        _sr = gameObject().GetComponentInChildren<eng::SpriteRenderer>(true);
        _boxCol = gameObject().GetComponent<eng::BoxTrigger>();
    }
    // Still until it glides: its box costs the contact pass nothing while it stays in its cell.
    // Whatever moves it tells its box (SetCell, a move, the hero's exit).
    if (_boxCol) {
        _boxCol->SetResting(true);
        _boxCol->SetTracked(true);
    }
}

void Entity::Start() {
    if (_cave) _cave->Registry().OnEntityStart(*this);
}

void Entity::OnDestroy() {
    if (_cave) _cave->Registry().Forget(*this);
}

void Entity::ApplyTemplate(const EntityTemplate& tmpl) {
    MapFileToken = tmpl.MapFileToken;
    Kind = tmpl.Kind;
    ExplosionTemplate = tmpl.ExplosionTemplate;
    ExplosionTint = tmpl.ExplosionTint;
}

void Entity::OnSpawned(eng::Vec2i cell) { SetCell(cell); }

void Entity::SetCell(eng::Vec2i cell, bool moveObject) {
    if (cell == _cell) return;
    // Must run while _cell still holds the old cell; the registry is told only after the new one
    // is stored.
    if (_cave) _cave->ClearEntityAt(_cell, this);
    _cell = cell;
    if (_cave) _cave->Registry().NoteCellChanged(*this);
    if (moveObject) {
        // Without a cave one cell is one unit: cell (3, -2) lands at (3, -2, 0).
        transform().SetPosition(_cave ? _cave->CellToWorld(cell)
                                      : eng::Vec3(static_cast<float>(cell.x), static_cast<float>(cell.y), 0));
        if (_boxCol) _boxCol->Moved();
    }
    if (_cave) _cave->SetEntityAt(cell, this);
}

void Entity::Remove() {
    if (_isRemoved) return;
    // Set before anything else, so a listener that calls Remove again returns at once and the
    // event is raised once.
    _isRemoved = true;
    if (_sr) _sr->SetVisible(false);
    if (_cave) {
        _cave->ClearEntityAt(_cell, this);
        _cave->Registry().UnregisterEntity(*this);
    }
    gameObject().SetActive(false);
    OnEntityRemoved.Invoke(*this);
}

void Entity::Explode(EntityDeath /*cause*/) {
    Remove();
    // Position and cave are read after Remove, so both must outlast it.
    if (!ExplosionTemplate.empty() && _cave)
        _cave->Effects().PlayExplosion(ExplosionTemplate, transform().Position(), ExplosionTint);
}

bool Entity::CanHeroMoveIn(Hero& /*hero*/) { return false; }

void Entity::Wake() {
    // Entities begin awake, so the registry hears only of a change from asleep to awake.
    if (_turns.awake) return;
    _turns.awake = true;
    if (_cave) _cave->Registry().OnEntityWoken(*this);
}

void Entity::Sleep() { _turns.awake = false; }

eng::AudioSource* Entity::Audio() {
    if (!_audio && HasOwner()) _audio = gameObject().AddComponent<eng::AudioSource>();
    return _audio;
}

void Entity::PlaySfx(const eng::ClipPtr& clip, float pitchVariation, float volume) {
    // Ten units from the camera at volume 0.5, the clip plays at (1 - 0.05 * 10) * 0.5 = 0.25.
    if (_cave && _cave->Effects().WouldPlay(clip))
        _cave->Effects().PlaySfx(Audio(), clip, pitchVariation, true, false, volume);
}

void Entity::PlaySfxLoop(const eng::ClipPtr& clip, float pitchVariation) {
    if (_cave && _cave->Effects().WouldPlay(clip)) _cave->Effects().PlaySfx(Audio(), clip, pitchVariation, true, true);
}

void Entity::PlaySfxNearCamera(const eng::ClipPtr& clip, float pitchVariation, float radius, int64_t minGapSteps) {
    // Asked first, so that a monster far away never gets a sound source for nothing.
    if (_cave && _cave->Effects().WouldPlay(clip) && _cave->Effects().IsNearCamera(transform().Position(), radius))
        _cave->Effects().PlaySfxNearCamera(Audio(), clip, pitchVariation, radius, minGapSteps);
}

// Reads _audio directly, because Audio() would add a source just to answer.
bool Entity::IsPlayingSfx() const { return _audio && _audio->IsPlaying(); }

// The tg:: prefix is needed: unqualified, the member would call itself forever.
eng::Vec2i Entity::LeftOfDir(eng::Vec2i dir) { return tg::LeftOfDir(dir); }
eng::Vec2i Entity::RightOfDir(eng::Vec2i dir) { return tg::RightOfDir(dir); }
float Entity::DirToRotation(eng::Vec2i dir) { return tg::DirToRotation(dir); }

}  // namespace tg
