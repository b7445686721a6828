#pragma once
// Base of the four monster species: a facing, a decision whenever it stands still and its
// idle delay is over (MonsterAct), one-cell moves, digging and pushing in place, going home
// into a spawner of its own template, and killing the hero on contact.
#include <cstdint>
#include <string>

#include "engine/Audio.h"
#include "engine/Math.h"
#include "world/Direction.h"
#include "world/MovingEntity.h"

namespace tg {

class SpriteAnimator;

class Monster : public MovingEntity {
public:
    float IdleDelay = 0.5f;  // seconds of pause after a turn, dig, push or attack
    // Its kind's sound as it walks on, heard near the camera only and not too often.
    eng::ClipPtr MoveSfx;
    static constexpr float kMoveSoundRadius = 7;       // cells from the camera
    static constexpr int64_t kMoveSoundGapSteps = 15;  // 0.3 s between two of one kind
    bool SpriteFaceDirection = true;
    bool FaceFreeCellOnStart = true;

    eng::Vec2i Direction() const { return _direction; }
    // Seconds left before the next decision (negative once it is overdue).
    double IdleTimer() const;
    const std::string& AnimToPlayWhenIdle() const { return _animToPlayWhenIdle; }

    void Awake() override;
    // Registers, takes its cell as the last destination, and faces a free neighbour.
    void Start() override;
    bool CanHeroMoveIn(Hero& hero) override;
    // Reads IdleDelay, SpriteFaceDirection, FaceFreeCellOnStart and the MoveSfx sound.
    void ApplyTemplate(const EntityTemplate& tmpl) override;
    void OnTriggerContact(eng::BoxTrigger& mine, eng::BoxTrigger& other, bool entered) override;

    // --- extension points of the monsters, in this order ---
    // The species' decision.
    virtual void MonsterAct() = 0;
    // Whether it may walk one cell in dir: a VOID cell with nothing registered but the hero.
    virtual bool CanMove(eng::Vec2i dir) const;
    // A trigger contact with a live entity: the hero dies (ENEMY).
    virtual void OnMonsterCollidedWith(Entity& other);

protected:
    void OnIdleMove() override { Act(); }
    void OnMoveCompleted() override { Act(); }
    // Counts the idle delay down; once it is over, decides.
    void Act();

    eng::Vec2i MyLeftCell() const { return _cell + LeftOfDir(_direction); }
    eng::Vec2i MyRightCell() const { return _cell + RightOfDir(_direction); }
    eng::Vec2i MyBackCell() const { return _cell - _direction; }
    eng::Vec2i MyFrontLeftCell() const { return _cell + _direction + LeftOfDir(_direction); }
    eng::Vec2i MyFrontRightCell() const { return _cell + _direction + RightOfDir(_direction); }
    eng::Vec2i MyBackLeftCell() const { return _cell - _direction + LeftOfDir(_direction); }
    eng::Vec2i MyBackRightCell() const { return _cell - _direction + RightOfDir(_direction); }

    // Turns the picture to the facing direction (sprites are drawn facing up).
    void FaceDirection();
    // FaceDirection when SpriteFaceDirection is set.
    void Face();
    void TurnTo(eng::Vec2i direction) { _direction = direction; }
    void TurnLeft() { _direction = LeftOfDir(_direction); }
    void TurnRight() { _direction = RightOfDir(_direction); }
    void Idle(double duration, const std::string& animToPlayWhenIdle);
    bool IsFree(eng::Vec2i cell) const;
    // No tile, or a tile that is not VOID.
    bool IsSolid(eng::Vec2i cell) const;
    void MoveForward(const std::string& anim);
    // Nothing registered there and an EARTH tile.
    bool CanDig(eng::Vec2i dir) const;
    // Digs the cell with the dig animation; the monster stays where it is.
    void Dig(eng::Vec2i dir, const eng::ClipPtr& sfx, const std::string& anim);
    // Horizontal only: a falling entity there that can be pushed that way.
    bool CanPush(eng::Vec2i dir) const;
    // Rolls it one cell on; the monster stays where it is.
    void Push(eng::Vec2i dir, const eng::ClipPtr& sfx, const std::string& anim);
    // A waiting spawner of its own template in that cell takes it in.
    bool TryEnterSpawner(eng::Vec2i dir);
    // A random free neighbour (up, right, down, left), or any of the four when none is free.
    eng::Vec2i PickAdjFreeCellDir() const;
    void PlayAnim(const std::string& anim);

    eng::Vec2i _direction = DIR_UP;
    std::string _animToPlayWhenIdle;
    SpriteAnimator* _animator = nullptr;

private:
    void HandleCollision(Entity* other);

    // The idle timer, from whole steps: Idle(d) starts it at d, each Act takes one step off.
    double _idleDuration = 0;
    int64_t _idleSteps = 0;
};

}  // namespace tg
