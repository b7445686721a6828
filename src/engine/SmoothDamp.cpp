#include "engine/SmoothDamp.h"

#include <algorithm>

namespace eng {

namespace {

// Decay factor e^(-x) of the spring over one step, by a cubic fit that stays accurate for
// the step sizes of a frame loop and never turns negative.
float Decay(float x) { return 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x); }

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    if (deltaTime <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float decay = Decay(omega * deltaTime);
    const float maxOffset = maxSpeed * smoothTime;
    const float offset = std::clamp(current - target, -maxOffset, maxOffset);
    const float goal = current - offset;  // the target, pulled closer when the speed is limited
    const float drive = (velocity + omega * offset) * deltaTime;
    velocity = (velocity - omega * drive) * decay;
    float result = goal + (offset + drive) * decay;
    // Passing the target means the spring would swing back: rest on it instead.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    if (deltaTime <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float decay = Decay(omega * deltaTime);
    Vec3 offset = current - target;
    const float maxOffset = maxSpeed * smoothTime;
    const float length = offset.Length();
    if (length > maxOffset) offset = offset * (maxOffset / length);
    const Vec3 goal = current - offset;
    const Vec3 drive = (velocity + offset * omega) * deltaTime;
    velocity = (velocity - drive * omega) * decay;
    Vec3 result = goal + (offset + drive) * decay;
    if (Dot(target - current, result - target) > 0) {
        result = target;
        velocity = Vec3{};
    }
    return result;
}

}  // namespace eng
