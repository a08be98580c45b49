#include "common/Rotation.h"

#include <algorithm>
#include <cmath>

#include "common/Interp.h"

namespace moto {

Quat AngleAxis(float degrees, const Vec3& axis) {
  const float len = glm::length(axis);
  if (len < 1e-12f) return IdentityQuat();
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quat Euler(float x, float y, float z) {
  return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}

Quat Euler(const Vec3& d) { return Euler(d.x, d.y, d.z); }

// For R = Ry * Rx * Rz the matrix entries give
//   m(1,2) = -sin x, m(0,2) = cos x sin y, m(2,2) = cos x cos y,
//   m(1,0) = cos x sin z, m(1,1) = cos x cos z
// (row, column). At |sin x| = 1 only y + z or y - z is defined; z is put to 0.
Vec3 EulerAngles(const Quat& qIn) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  auto at = [&](int row, int col) { return m[col][row]; };  // GLM is column-major
  const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::fabs(sx) < 0.9999999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0.0f;
  }
  return {WrapAngle360(x * kRad2Deg), WrapAngle360(y * kRad2Deg), WrapAngle360(z * kRad2Deg)};
}

float WrapAngle360(float d) {
  float r = std::fmod(d, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;  // -1e-8 + 360 rounds to 360 in float
  return r;
}

float WrapAngle180(float d) {
  float r = WrapAngle360(d);
  return r > 180.0f ? r - 360.0f : r;
}

float DeltaAngle(float from, float to) { return WrapAngle180(to - from); }

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-12f) return IdentityQuat();
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Looking straight along `up`: any right axis at right angles will do.
    r = glm::cross(std::fabs(f.x) < 0.9f ? kRight : kForward, f);
    r = glm::cross(f, r);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  // Columns are the images of x, y and z.
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  const float sign = glm::dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const Quat q(a.w + (sign * b.w - a.w) * t, a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
               a.z + (sign * b.z - a.z) * t);
  return glm::normalize(q);
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  Quat end = b;
  float cosTheta = glm::dot(a, b);
  if (cosTheta < 0.0f) {
    end = -b;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 0.9995f) return Nlerp(a, end, t);
  const float theta = std::acos(cosTheta);
  const float s = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / s;
  const float wb = std::sin(t * theta) / s;
  return glm::normalize(
      Quat(wa * a.w + wb * end.w, wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z));
}

float AngleBetween(const Quat& a, const Quat& b) {
  const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  const float lf = glm::length(from), lt = glm::length(to);
  if (lf < 1e-12f || lt < 1e-12f) return IdentityQuat();
  const Vec3 f = from / lf, t = to / lt;
  const float c = glm::dot(f, t);
  if (c < -0.999999f) {
    Vec3 axis = glm::cross(kRight, f);
    if (glm::dot(axis, axis) < 1e-12f) axis = glm::cross(kUp, f);
    return glm::angleAxis(kPi, glm::normalize(axis));
  }
  const Vec3 axis = glm::cross(f, t);
  return glm::normalize(Quat(1.0f + c, axis.x, axis.y, axis.z));
}

}  // namespace moto
