#pragma once
// An entity that glides from its cell to a neighbouring one. The grid slot changes at the
// start of the move; the picture and the box travel over the move's duration. Where to go
// is the subclasses' business: StartMoving makes no test.
#include <cstdint>

#include "engine/Math.h"
#include "world/Entity.h"

namespace tg {

class MovingEntity : public Entity {
public:
    float MoveTime = 0.5f;  // seconds per cell; every subclass passes it to StartMoving

    bool IsMoving() const { return _isMoving; }
    // Destination of the current or last move; equals Cell() once a move has started.
    eng::Vec2i ToCell() const { return _toCell; }
    eng::Vec2i FromCell() const { return _fromCell; }
    // Time spent in the current move, from its whole number of steps.
    double MoveToTimer() const;
    int64_t MoveToSteps() const { return _moveToSteps; }
    double MoveDuration() const { return _duration; }
    // A move is under way and the next step ends it.
    bool MoveEndsNextStep() const;

    // Registers like every entity, then takes the current cell as the last destination.
    void Start() override;
    // While a move is under way it advances, otherwise OnIdleMove runs.
    void UpdateEntity() override;
    // Reads MoveTime from the template settings.
    void ApplyTemplate(const EntityTemplate& tmpl) override;

    // Takes the destination's slot now (leaving and waking the old one) and starts gliding.
    void StartMoving(eng::Vec2i toCell, double duration);
    // One step of the current move; ends it once the elapsed time exceeds the duration.
    void UpdateMove();

protected:
    // --- extension points, all empty here ---
    // In the step in which a move ends, right after reaching the cell: may start the next move.
    virtual void OnMoveCompleted() {}
    // In every step of a move that has not ended.
    virtual void OnStillMoving() {}
    // In every step without a move under way.
    virtual void OnIdleMove() {}

    bool _isMoving = false;
    eng::Vec2i _toCell = NOT_PLACED;
    eng::Vec2i _fromCell = NOT_PLACED;
    eng::Vec3 _fromWorld;
    eng::Vec3 _toWorld;
    int64_t _moveToSteps = 0;  // steps spent in the current move
    double _duration = 0;      // seconds
    int64_t _durationMicros = 0;
};

}  // namespace tg
