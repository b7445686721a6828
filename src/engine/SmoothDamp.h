#pragma once
// Critically damped spring step: glides a value towards a target without overshooting, the
// velocity kept by the caller between frames. Used by the camera to follow and to drag.
#include <limits>

#include "engine/Math.h"

namespace eng {

constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

// One step of deltaTime seconds; smoothTime is roughly the time to reach the target.
// A step of 0 seconds (or less) changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kNoSpeedLimit);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = kNoSpeedLimit);

}  // namespace eng
