#pragma once
// Position, rotation about the screen axis (degrees, counter-clockwise) and scale, relative
// to a parent. World values compose parent first.
// A transform moved by SetPosition during a fixed step remembers where it stood before that
// step, so that frames drawn between two steps show it between its two places
// (DrawnPosition) while every rule reads where the steps put it (Position). A write of
// localPosition, or a transform made during the step, jumps.
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace eng {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner);
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_owner; }
    Transform* Parent() const { return _parent; }
    // Keeps the local values (not the world ones) unless worldPositionStays is set.
    void SetParent(Transform* parent, bool worldPositionStays = false);
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int i) const { return _children.at(static_cast<size_t>(i)); }
    int SiblingIndex() const;
    void SetAsLastSibling();

    Vec3 localPosition;
    float localRotation = 0;  // degrees
    Vec3 localScale{1, 1, 1};

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    // Where a frame draws it: between its places after the last two fixed steps, at the
    // frame's time (Time::stepFraction); its Position when the last step did not move it
    // or any of its parents.
    Vec3 DrawnPosition() const;
    // Where this fixed step's frames should end up drawing it, when that is not where the step
    // put it (a glide drawn evenly over its steps although its last step is a short one). Call
    // after the step's SetPosition; a later step that moves it without this draws its Position.
    void SetDrawnPosition(Vec3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 LossyScale() const;
    // Maps a point of this transform's local space to world space.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    void DetachFromParent();

    // The transforms given a new place (SetPosition, SetParent) since the sprite index last
    // looked, each once; their children moved with them. What the index re-files.
    static void TakeMoved(std::vector<Transform*>& out);
    // Sprites the index filed under this transform's place (kept by the index).
    uint32_t filedSprites = 0;

private:
    Vec3 DrawnLocalPosition() const;
    Vec3 DrawnTransformPoint(Vec3 local) const;
    // No offset, turn or scale: it only groups its children (their world values are its parent's).
    bool IsPlainGroup() const {
        return localPosition.x == 0 && localPosition.y == 0 && localPosition.z == 0 && localRotation == 0 &&
               localScale.x == 1 && localScale.y == 1 && localScale.z == 1;
    }

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    int64_t _bornInStep;               // the fixed step it was made in; -1 outside a step
    int64_t _movedInStep = -1;         // the last fixed step that moved it by SetPosition
    Vec3 _localBeforeStep;             // where it was drawn when that step began
    int64_t _drawnSetInStep = -1;      // the last fixed step that gave it a drawn place of its own
    Vec3 _drawnLocal;                  // that place
    uint32_t _movedSlot = UINT32_MAX;  // its place in the list of moved transforms
    // The step's first move: keeps where the step began.
    void NoteMoveInStep();
    void NoteMoved();
};

}  // namespace eng
