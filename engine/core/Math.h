// Value types shared by the whole engine and the game, and the rotation conventions.
// Axes: +x right, +y up, +z forward (left-handed); Euler angles are in degrees and
// compose as yaw(y) * pitch(x) * roll(z), so a rotation applies roll first, then pitch, then yaw.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdint>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Vec2i = glm::ivec2;
using Vec3i = glm::ivec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kVecForward{0.f, 0.f, 1.f};
inline constexpr Vec3 kVecBack{0.f, 0.f, -1.f};
inline constexpr Vec3 kVecUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kVecRight{1.f, 0.f, 0.f};
inline constexpr float kRadToDeg = 57.29578f;
inline constexpr float kDegToRad = 0.01745329252f;

inline Quat QuatIdentity() { return Quat(1.f, 0.f, 0.f, 0.f); }

// Rotation from Euler angles in degrees (roll about z, then pitch about x, then yaw about y).
Quat EulerToQuat(Vec3 degrees);
// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 QuatToEuler(Quat q);
// Rotation whose forward (+z) looks along `forward` with `up` as near as possible to +y of
// the result; a zero forward gives the identity.
Quat LookRotation(Vec3 forward, Vec3 up = kVecUp);
// Turns `from` toward `to` by at most `maxDegrees`; never overshoots.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
// Angle between two rotations in degrees, in [0, 180].
float AngleBetween(Quat a, Quat b);

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundToEven(float value);

// Colour with straight (not premultiplied) alpha, each channel in [0, 1].
struct Color {
  float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.f) : r(red), g(green), b(blue), a(alpha) {}
  static constexpr Color Rgb(uint32_t hex, float alpha = 1.f) {
    return Color(float((hex >> 16) & 0xff) / 255.f, float((hex >> 8) & 0xff) / 255.f, float(hex & 0xff) / 255.f, alpha);
  }
  constexpr Color WithAlpha(float alpha) const { return Color(r, g, b, alpha); }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
