/*
 * Works out world values by walking the parent chain on each read; nothing is cached, so a
 * parent's change shows in its children at once and a read costs the depth of the tree. Two pieces
 * of state hang on the order of calls. A shared list holds the moved transforms until TakeMoved
 * empties it, each transform knowing its own slot. Step stamps, compared with
 * Time::fixedStepCount, tell the drawing methods whether to blend between an old and a new place.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace eng {

namespace {

// Turns about z, which is kept: 90 degrees takes (1, 0) to (0, 1). Zero degrees returns v itself,
// with no rounding.
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A zero scale flattens its axis and cannot be undone; 0 keeps infinities out of the results.
float SafeInverse(float v) { return v == 0 ? 0 : 1 / v; }

std::vector<Transform*>& MovedList() {
    static std::vector<Transform*> moved;
    return moved;
}

}  // namespace

// The -1 matches no running step, so a transform made outside a step can record its start at its
// first move.
Transform::Transform(GameObject& owner) : _owner(&owner), _bornInStep(Time::inFixedStep ? Time::fixedStepCount : -1) {}

Transform::~Transform() {
    if (_movedSlot == UINT32_MAX) return;
    std::vector<Transform*>& moved = MovedList();
    // The last entry takes over the freed slot and learns its new number, so removal needs no
    // search. When this is the last entry, it overwrites itself and is then popped.
    Transform* last = moved.back();
    moved[_movedSlot] = last;
    last->_movedSlot = _movedSlot;
    moved.pop_back();
}

void Transform::NoteMoved() {
    // A slot number also means already listed, which keeps each transform in the list once however
    // often it moves.
    if (_movedSlot != UINT32_MAX) return;
    _movedSlot = static_cast<uint32_t>(MovedList().size());
    MovedList().push_back(this);
}

void Transform::TakeMoved(std::vector<Transform*>& out) {
    std::vector<Transform*>& moved = MovedList();
    // Slots are cleared first so that the next move lists the transform again. The caller's vector
    // is swapped in as the new list, and its old contents are dropped.
    for (Transform* t : moved) t->_movedSlot = UINT32_MAX;
    out.swap(moved);
    moved.clear();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // Refuse cycles: the new parent may not be this transform or one of its descendants.
    for (Transform* at = parent; at; at = at->_parent)
        if (at == this) return;

    // Read before detaching, because all three depend on the old parent.
    const Vec3 worldPos = Position();
    const float worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    DetachFromParent();
    _parent = parent;
    // Even with unchanged local values, the new parent gives it another place in the world.
    NoteMoved();
    if (parent) parent->_children.push_back(this);
    if (worldPositionStays) {
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        // These setters convert through _parent, so the new parent must be in place by now. For
        // the scale, a world 6 under a parent's 2 becomes a local 3.
        SetPosition(worldPos);
        SetRotation(worldRot);
        localScale = {worldScale.x * SafeInverse(parentScale.x), worldScale.y * SafeInverse(parentScale.y),
                      worldScale.z * SafeInverse(parentScale.z)};
    }
    // A child of a destroyed object goes with it; it would outlive its parent otherwise.
    if (parent && parent->gameObject().IsDestroyed())
        GameObject::Destroy(_owner);
    else
        _owner->RefreshActivation();
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

int Transform::SiblingIndex() const {
    if (_parent) {
        const auto& siblings = _parent->_children;
        return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
    }
    const auto roots = _owner->GetScene().Roots();
    return static_cast<int>(std::find(roots.begin(), roots.end(), _owner) - roots.begin());
}

void Transform::SetAsLastSibling() {
    // Roots keep their creation order (Find and FindObjectOfType rely on it).
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.push_back(this);
}

// Scale, then turn, then offset, then the parent's own mapping. With scale 2, 90 degrees and
// offset (5, 0), the point (1, 0) becomes (2, 0), (0, 2) and finally (5, 2).
Vec3 Transform::TransformPoint(Vec3 local) const {
    if (IsPlainGroup()) return _parent ? _parent->TransformPoint(local) : local;
    const Vec3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    const Vec3 inParent = localPosition + Rotate(scaled, localRotation);
    return _parent ? _parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse, outermost parent first: (5, 2) goes back through (0, 2) and
// (2, 0) to (1, 0).
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
    // A grouping object (no offset, turn or scale) changes nothing: the same value, exactly.
    if (IsPlainGroup()) return inParent;
    const Vec3 r = Rotate(inParent - localPosition, -localRotation);
    return {r.x * SafeInverse(localScale.x), r.y * SafeInverse(localScale.y), r.z * SafeInverse(localScale.z)};
}

Vec3 Transform::Position() const { return _parent ? _parent->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vec3 world) {
    const Vec3 local = _parent ? _parent->InverseTransformPoint(world) : world;
    // Must come before the write below, since it saves the old localPosition as the start of the
    // glide.
    NoteMoveInStep();
    localPosition = local;
    NoteMoved();
    // A place of its own to draw holds only until the next move.
    if (_drawnSetInStep == _movedInStep) _drawnSetInStep = -1;
}

void Transform::NoteMoveInStep() {
    // The first move of a step keeps where it began (where the last step's frames ended up
    // drawing it); something made in this step has no place before it to come from.
    if (!Time::inFixedStep || _movedInStep == Time::fixedStepCount || _bornInStep == Time::fixedStepCount) return;
    // A drawn place counts only if it was set in the step just before. If step 7 left it at 3 but
    // drawn at 2.8, step 8 glides from 2.8, so the picture does not skip.
    const bool drawnApart = _drawnSetInStep == _movedInStep && _movedInStep == Time::fixedStepCount - 1;
    _localBeforeStep = drawnApart ? _drawnLocal : localPosition;
    _movedInStep = Time::fixedStepCount;
}

void Transform::SetDrawnPosition(Vec3 world) {
    if (!Time::inFixedStep) return;
    NoteMoveInStep();
    if (_movedInStep != Time::fixedStepCount) return;  // made in this step: it is drawn where it is
    // Kept in the parent's space, so it follows the parent. A SetPosition later in the same step
    // discards it.
    _drawnLocal = _parent ? _parent->InverseTransformPoint(world) : world;
    _drawnSetInStep = Time::fixedStepCount;
}

Vec3 Transform::DrawnLocalPosition() const {
    if (_movedInStep != Time::fixedStepCount) return localPosition;
    const Vec3 after = _drawnSetInStep == _movedInStep ? _drawnLocal : localPosition;
    // A move from 1 to 2 at stepFraction 0.25 is drawn at 1.25.
    return _localBeforeStep + (after - _localBeforeStep) * Time::stepFraction;
}

// Each level uses its drawn offset, but its current turn and scale. There is no shortcut for plain
// groups here: one that now has no offset may still be gliding towards zero.
Vec3 Transform::DrawnTransformPoint(Vec3 local) const {
    const Vec3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    const Vec3 inParent = DrawnLocalPosition() + Rotate(scaled, localRotation);
    return _parent ? _parent->DrawnTransformPoint(inParent) : inParent;
}

Vec3 Transform::DrawnPosition() const {
    const Vec3 local = DrawnLocalPosition();
    return _parent ? _parent->DrawnTransformPoint(local) : local;
}

// Angles add up without wrapping: 270 under 180 reads 450.
float Transform::Rotation() const { return _parent ? _parent->Rotation() + localRotation : localRotation; }

void Transform::SetRotation(float worldDegrees) {
    localRotation = _parent ? worldDegrees - _parent->Rotation() : worldDegrees;
}

// Multiplies axis by axis and ignores turns, so a child turned 90 degrees under a (2, 1) parent
// still reads (2, 1).
Vec3 Transform::LossyScale() const {
    if (!_parent) return localScale;
    if (IsPlainGroup()) return _parent->LossyScale();
    const Vec3 p = _parent->LossyScale();
    return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

}  // namespace eng
