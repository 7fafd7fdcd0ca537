/*
 * Steps a value toward its target with a damped spring whose velocity the caller holds, and turns
 * numbers into text.
 */
#include "engine/core/Math.h"

#include <algorithm>

#include "engine/core/FloatText.h"

namespace engine {

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    // Approximates e^-x without calling std::exp: x = 1 gives 1 / 2.715, about 0.368. For any dt
    // of zero or more it stays within 0..1, so long steps do not blow up.
    const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Landing on the target rather than passing it keeps the spring from overshooting.
    if ((target - current > 0.f) == (output > target)) {
        output = target;
        velocity = dt > 0.f ? (output - target) / dt : 0.f;
    }
    return output;
}

std::string numberText(long long value) { return std::to_string(value); }

std::string numberText(float value) { return shortestText(value); }

}  // namespace engine
