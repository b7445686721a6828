#include "world/MovingEntity.h"

#include "engine/BoxTrigger.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "world/Cave.h"
#include "world/EntityTemplate.h"
#include "world/StepTime.h"

namespace tg {

double MovingEntity::MoveToTimer() const { return eng::Time::StepsToSeconds(_moveToSteps); }

bool MovingEntity::MoveEndsNextStep() const {
    return _isMoving && (_moveToSteps + 1) * eng::Time::kFixedStepMicros > _durationMicros;
}

void MovingEntity::Start() {
    Entity::Start();
    _toCell = _cell;
}

void MovingEntity::UpdateEntity() {
    if (_isMoving)
        UpdateMove();
    else
        OnIdleMove();
}

void MovingEntity::ApplyTemplate(const EntityTemplate& tmpl) {
    Entity::ApplyTemplate(tmpl);
    MoveTime = tmpl.Setting<float>("MoveTime", MoveTime);
}

void MovingEntity::StartMoving(eng::Vec2i toCell, double duration) {
    Wake();
    _moveToSteps = 0;
    _duration = duration;
    _durationMicros = SecondsToMicros(duration);
    _toCell = toCell;
    const Cave* c = cave();
    _fromWorld = c ? c->CellToWorld(_cell) : transform().Position();
    _toWorld = c ? c->CellToWorld(toCell) : eng::Vec3(static_cast<float>(toCell.x), static_cast<float>(toCell.y), 0);
    _isMoving = true;
    _fromCell = _cell;
    SetCell(toCell, false);  // the glide starts from the cell it leaves
    transform().SetPosition(_fromWorld);
    // Its box leaves its rest where it starts (its bounds read once), or goes on moving.
    if (_boxCol) {
        if (_boxCol->Resting())
            _boxCol->SetResting(false);
        else
            _boxCol->Moved();
    }
}

void MovingEntity::UpdateMove() {
    ++_moveToSteps;
    // StepsExceed(_moveToSteps, _duration), the duration in micros taken once per move.
    if (_moveToSteps * eng::Time::kFixedStepMicros > _durationMicros) {
        _isMoving = false;
        transform().SetPosition(_toWorld);
        if (_boxCol) _boxCol->SetResting(true);
        if (Cave* c = cave()) c->WakeupEntitiesAround(_fromCell);
        OnMoveCompleted();
        return;
    }
    const float t = _duration > 0 ? eng::Clamp01(static_cast<float>(MoveToTimer() / _duration)) : 1.f;
    transform().SetPosition(_fromWorld + (_toWorld - _fromWorld) * t);
    // The glide reaches the cell before the move's last step, which is then a short one: drawn
    // evenly over all of the move's steps, a walk moves by the same distance in every frame.
    const int64_t steps = _durationMicros / eng::Time::kFixedStepMicros + 1;
    const float drawn = static_cast<float>(_moveToSteps) / static_cast<float>(steps);
    transform().SetDrawnPosition(_fromWorld + (_toWorld - _fromWorld) * drawn);
    if (_boxCol) _boxCol->Moved();
    OnStillMoving();
}

}  // namespace tg
