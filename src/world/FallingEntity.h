#pragma once
// Boulders, diamonds, bonuses and items: things that fall into empty space, roll off walls
// and off each other, crush what they land on and can be pushed sideways. They sleep while
// nothing around them can change; the grid wakes them when a neighbouring cell empties.
#include <cstdint>

#include "engine/Audio.h"
#include "world/MovingEntity.h"

namespace tg {

class Cave;
class GameTile;

enum class FallRollState : int32_t { RESTING = 0, FALLING = 1, ROLLING = 2 };

class FallingEntity : public MovingEntity {
public:
    FallingEntity() { _fallingFamily = true; }
    // The entity as one of the falling family; null for none or any other class. The family's
    // turns ask it of their neighbours all the time: a flag, not a cast.
    static const FallingEntity* Of(const Entity* e) {
        return e && e->IsFallingFamily() ? static_cast<const FallingEntity*>(e) : nullptr;
    }
    static FallingEntity* Of(Entity* e) { return e && e->IsFallingFamily() ? static_cast<FallingEntity*>(e) : nullptr; }

    bool RotateWhenFallingAndRolling = true;
    float RotationSpeed = 180;  // degrees per second
    eng::ClipPtr FallLandSfx;   // played when a fall ends

    FallRollState State() const { return _fallRollState; }
    // A sticky entity never falls, never rolls and cannot be pushed (lit sticky bomb, armed mine).
    bool IsSticky() const { return _isSticky; }
    void SetIsSticky(bool sticky) {
        _isSticky = sticky;
        Wake();
    }
    bool IsAsleep() const { return _isAsleep; }
    // Makes it look at its surroundings again on its next turn.
    void WakeUp() {
        _isAsleep = false;
        Wake();
    }

    // Starts a roll of one cell to the right or left (also the push of the hero or a monster).
    void StartRolling(bool right);
    // Not sticky, not moving, not removed, and the far-side cell is free.
    bool CanBePushed(bool pushToRight) const;

    // Reads MoveTime, RotateWhenFallingAndRolling, RotationSpeed and the FallLandSfx sound.
    void ApplyTemplate(const EntityTemplate& tmpl) override;
    // Not sticky, and its turns do nothing while it rests asleep.
    bool MayLieDormant() const override { return !_isSticky && TurnIsEmptyAsleep(); }
    void RestAsLoaded() override { _isAsleep = true; }
    // At rest, asleep, nothing under way, nothing its turn could start: it may lie dormant again
    // (see Cave), keeping only its picture's turn and the way it spins.
    bool RestsAsDormant() const {
        return _fallRollState == FallRollState::RESTING && _isAsleep && !_isMoving && !_isRemoved && MayLieDormant() &&
               !IsAwake();
    }
    float PictureTurn() const;
    bool TurnsRight() const { return _rotatingRight; }
    // Built again from lying dormant: its picture as it was.
    void TakePictureTurn(float degrees, bool turnsRight);
    // Whether one of the falling family at that cell of a level just loaded neither falls nor
    // may roll on its first turn, whatever happens around it first that does not wake it: every
    // change that could make it move frees a cell beside it or below, which wakes it.
    static bool RestsWhereLoaded(const Cave& cave, eng::Vec2i cell);
    // Whether one of the falling family resting awake at that cell falls or rolls on its turn as
    // the cave stands: what a dormant one's turn is, without building it to ask.
    static bool StirsFromRest(const Cave& cave, eng::Vec2i cell);
    void OnTriggerContact(eng::BoxTrigger& mine, eng::BoxTrigger& other, bool entered) override;

protected:
    // Movement hooks: act at once when a move ends and whenever idle; spin while moving.
    void OnMoveCompleted() override;
    void OnStillMoving() override;
    void OnIdleMove() override;

    // --- extension points of the falling family, in this order ---
    // A fall has ended: back to rest, landing sound.
    virtual void OnFallLanded();
    // A roll has ended: back to rest.
    virtual void OnRollStopped();
    // Contact while falling onto other: crushes it when CanCrush allows.
    virtual void OnFallingOn(Entity& other);
    // Any other contact (the hero collecting a diamond, ...).
    virtual void OnCollisionButNotFallingOn(Entity& other) = 0;
    // Whether its turns do nothing while it rests asleep (an object with a turn of its own, a
    // lit fuse, an armed mine, says no).
    virtual bool TurnIsEmptyAsleep() const { return true; }
    virtual bool CanCrush(const Entity& entityUnder) const;
    virtual bool CanCrush(const GameTile& tileUnder) const;
    // What boulders and diamonds crush: HERO, MONSTER and SPAWNER.
    static bool IsCrushableKind(EntityKind kind) {
        return kind == EntityKind::HERO || kind == EntityKind::MONSTER || kind == EntityKind::SPAWNER;
    }

    // One look around: fall, keep falling, land, roll, or go to sleep.
    void Act();
    void Fall();
    // The rules of a look around, read from the cave (which builds nothing for them) for the
    // entity self, or for a dormant one (self null) in the cell it lies in.
    static bool FallsInto(const GameTile& tileUnder, const Entity* entityUnder);
    static bool IsOnRollingSurface(const GameTile* tileUnder, const Entity* entityUnder);
    // Walls and the falling family are round enough to roll off.
    static bool IsRollingSurface(const GameTile& tileUnder, bool fallingUnder);
    bool CanRollByItself(eng::Vec2i toSideCell) const;
    // CanRollByItself of an entity that is not moving.
    static bool CanRollInto(const Cave& cave, const Entity* self, eng::Vec2i toSideCell);
    static bool BlockedForRolling(const Cave& cave, const Entity* self, eng::Vec2i cell);
    void HandleCollision(Entity* other);

    FallRollState _fallRollState = FallRollState::RESTING;
    bool _rotatingRight = true;  // clockwise spin: the last roll went right
    bool _isSticky = false;
    bool _isAsleep = false;
};

}  // namespace tg
