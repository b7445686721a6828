/*
 * Gives the monster species their common turn and the moves they build decisions from. Act runs
 * whenever the monster stands still or ends a move; it counts the idle delay and, once that is
 * over, calls the species' MonsterAct. The decision asks questions such as CanMove, CanDig or
 * CanPush, then calls the matching action, which relies on that answer and does not repeat the
 * test. Idle restarts the delay that Act counts. Contacts arrive separately through
 * OnTriggerContact and do not wait for a decision.
 */
#include "inhabitants/Monster.h"

#include <array>

#include "engine/BoxTrigger.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "inhabitants/MonsterSpawner.h"
#include "presentation/SpriteAnimator.h"
#include "world/Cave.h"
#include "world/EntityTemplate.h"
#include "world/FallingEntity.h"
#include "world/StepTime.h"

namespace tg {
namespace {

// PickAdjFreeCellDir turns a random index into a direction through this order, so reordering it
// changes which way the same draw leads.
constexpr std::array<eng::Vec2i, 4> kUpRightDownLeft{DIR_UP, DIR_RIGHT, DIR_DOWN, DIR_LEFT};

}  // namespace

double Monster::IdleTimer() const { return _idleDuration - eng::Time::StepsToSeconds(_idleSteps); }

void Monster::Awake() {
    MovingEntity::Awake();
    _animator = gameObject().GetComponentInChildren<SpriteAnimator>(true);
}

void Monster::Start() {
    MovingEntity::Start();
    // Needs the cell and the cave, so the base class's Start goes first; Face then shows the
    // direction chosen here.
    if (FaceFreeCellOnStart) _direction = PickAdjFreeCellDir();
    Face();
}

// The hero may walk into a monster; the contact that follows kills it in OnMonsterCollidedWith.
bool Monster::CanHeroMoveIn(Hero& /*hero*/) { return true; }

void Monster::ApplyTemplate(const EntityTemplate& tmpl) {
    MovingEntity::ApplyTemplate(tmpl);
    IdleDelay = tmpl.Setting<float>("IdleDelay", IdleDelay);
    SpriteFaceDirection = tmpl.Setting<bool>("SpriteFaceDirection", SpriteFaceDirection);
    FaceFreeCellOnStart = tmpl.Setting<bool>("FaceFreeCellOnStart", FaceFreeCellOnStart);
    if (auto it = tmpl.Sounds.find("MoveSfx"); it != tmpl.Sounds.end() && !it->second.empty())
        MoveSfx = eng::AudioClips::Get(it->second);
}

void Monster::OnTriggerContact(eng::BoxTrigger& /*mine*/, eng::BoxTrigger& other, bool /*entered*/) {
    HandleCollision(other.gameObject().GetComponent<Entity>());
}

void Monster::HandleCollision(Entity* other) {
    // Overrides of OnMonsterCollidedWith can count on both sides being live, because this drops
    // contacts with a removed entity or with an object that has no Entity.
    if (_isRemoved || !other || other->IsRemoved()) return;
    OnMonsterCollidedWith(*other);
}

void Monster::OnMonsterCollidedWith(Entity& other) {
    if (other.Kind == EntityKind::HERO) other.Explode(EntityDeath::ENEMY);
}

void Monster::Act() {
    // Counted before the test: at 0.02 s a step, Idle(0.5) holds back 24 calls and the 25th
    // decides. Before the first Idle the duration is 0, so nothing delays the first decision.
    ++_idleSteps;
    // Still waiting while the steps counted fall short of the delay.
    if (!StepsReach(_idleSteps, _idleDuration)) {
        PlayAnim(_animToPlayWhenIdle);
        return;
    }
    MonsterAct();
}

void Monster::FaceDirection() {
    if (_sr) _sr->transform().localRotation = DirToRotation(_direction);
}

void Monster::Face() {
    if (SpriteFaceDirection) FaceDirection();
}

void Monster::Idle(double duration, const std::string& animToPlayWhenIdle) {
    _animToPlayWhenIdle = animToPlayWhenIdle;
    _idleDuration = duration;
    _idleSteps = 0;
}

bool Monster::IsFree(eng::Vec2i cell) const {
    const Cave* cave = this->cave();
    return cave && cave->IsCellFree(cell);
}

bool Monster::IsSolid(eng::Vec2i cell) const {
    const Cave* cave = this->cave();
    return !cave || cave->IsCellSolid(cell);
}

bool Monster::CanMove(eng::Vec2i dir) const {
    const eng::Vec2i t = _cell + dir;
    // IsSolid also answers true when there is no cave, which is why cave() can be dereferenced
    // below without another test.
    if (IsSolid(t)) return false;
    // Only registrations count: a cell being left is free, one being entered is taken.
    const Entity* e = cave()->ReadEntityAt(t);
    return !e || e->IsRemoved() || e->Kind == EntityKind::HERO;
}

void Monster::MoveForward(const std::string& anim) {
    // The target is not tested here, so CanMove must have held for _direction in this same
    // decision.
    StartMoving(_cell + _direction, MoveTime);
    PlayAnim(anim);
    PlaySfxNearCamera(MoveSfx, 0.15f, kMoveSoundRadius, kMoveSoundGapSteps);
}

bool Monster::CanDig(eng::Vec2i dir) const {
    const Cave* cave = this->cave();
    if (!cave) return false;
    const eng::Vec2i t = _cell + dir;
    const Entity* e = cave->ReadEntityAt(t);
    // Stricter than CanMove: even the hero standing there prevents digging.
    if (e && !e->IsRemoved()) return false;
    return cave->IsCellDiggable(t);
}

void Monster::Dig(eng::Vec2i dir, const eng::ClipPtr& sfx, const std::string& anim) {
    PlayAnim(anim);
    if (Cave* cave = this->cave()) cave->DigAt(_cell + dir, true);
    PlaySfx(sfx, 0.1f);
}

bool Monster::CanPush(eng::Vec2i dir) const {
    if (dir.y != 0) return false;
    const Cave* cave = this->cave();
    if (!cave) return false;
    const FallingEntity* f = FallingEntity::Of(cave->GetEntityAt(_cell + dir));
    // The flag means "to the right": dir (1, 0) asks with true, (-1, 0) with false. Push passes it
    // the same way.
    return f && !f->IsRemoved() && f->CanBePushed(dir.x == 1);
}

void Monster::Push(eng::Vec2i dir, const eng::ClipPtr& sfx, const std::string& anim) {
    PlayAnim(anim);
    PlaySfx(sfx, 0.1f);
    if (Cave* cave = this->cave())
        if (FallingEntity* f = FallingEntity::Of(cave->GetEntityAt(_cell + dir))) f->StartRolling(dir.x == 1);
}

bool Monster::TryEnterSpawner(eng::Vec2i dir) {
    Cave* cave = this->cave();
    if (!cave) return false;
    // Read first: only a spawner is asked for, and a dormant neighbour is none.
    if (!dynamic_cast<const MonsterSpawner*>(cave->ReadEntityAt(_cell + dir))) return false;
    Entity* e = cave->GetEntityAt(_cell + dir);
    if (!e || e->IsRemoved()) return false;
    auto* spawner = dynamic_cast<MonsterSpawner*>(e);
    if (!spawner || !spawner->CanMonsterEnter(*this)) return false;
    // This removes the monster from the cave, so a caller that gets true must end its decision
    // there.
    spawner->DoMonsterEnter(*this);
    return true;
}

eng::Vec2i Monster::PickAdjFreeCellDir() const {
    std::array<eng::Vec2i, 4> free{};
    int32_t count = 0;
    for (eng::Vec2i d : kUpRightDownLeft)
        if (IsFree(_cell + d)) free[static_cast<size_t>(count++)] = d;
    // Either branch takes one draw from the shared generator. With two free cells the index is 0
    // or 1, so the unused rest of the array is not reached.
    eng::Random& rnd = eng::Random::Shared();
    if (count > 0) return free[static_cast<size_t>(rnd.Range(0, count))];
    return kUpRightDownLeft[static_cast<size_t>(rnd.Range(0, 4))];
}

void Monster::PlayAnim(const std::string& anim) {
    if (_animator && !anim.empty()) _animator->Play(anim, 1);
}

}  // namespace tg
