#pragma once
// Position, rotation about the screen axis (degrees, counter-clockwise) and scale, relative
// to a parent. World values compose parent first.
#include <vector>

#include "engine/Math.h"

namespace eng {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}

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
    float Rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 LossyScale() const;
    // Maps a point of this transform's local space to world space.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    void DetachFromParent();

private:
    // No offset, turn or scale: it only groups its children (their world values are its parent's).
    bool IsPlainGroup() const {
        return localPosition.x == 0 && localPosition.y == 0 && localPosition.z == 0 && localRotation == 0 &&
               localScale.x == 1 && localScale.y == 1 && localScale.z == 1;
    }

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

}  // namespace eng
