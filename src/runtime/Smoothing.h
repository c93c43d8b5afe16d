#pragma once

namespace ct {

// Scalar easing helpers with the behaviour level designers expect from an engine.

float clamp01(float t);
// a + (b - a) * t with t clamped to [0, 1].
float lerp(float a, float b, float t);
// t wrapped into [0, length).
float repeat(float t, float length);
// The shortest signed difference from `current` to `target`, degrees in (-180, 180].
float deltaAngle(float current, float target);

// Critically damped spring towards `target`; `velocity` carries the state between calls.
// A step of zero (a paused clock) changes nothing.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
// The same for angles in degrees, taking the shorter way across the 0/360 seam.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = 1e30f);

}  // namespace ct
