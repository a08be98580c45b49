// The game's rotation rules: Euler angles in degrees applied z, then x, then
// y (q = qy * qx * qz), read back in 0..360; look rotations; interpolation.
// Local Euler x is pitch: values just below 360 mean nose up.
#pragma once

#include "common/MathTypes.h"

namespace moto {

Quat AngleAxis(float degrees, const Vec3& axis);
Quat Euler(float x, float y, float z);
Quat Euler(const Vec3& degrees);
// Euler angles of a rotation, each in 0..360 (x from its -90..90 range).
Vec3 EulerAngles(const Quat& q);

// An angle in degrees mapped to -180..180 (180 stays 180).
float WrapAngle180(float degrees);
// An angle in degrees mapped to 0..360.
float WrapAngle360(float degrees);
// Shortest signed difference from `from` to `to`, in -180..180.
float DeltaAngle(float from, float to);
// Interpolates along the shorter arc, t clamped to 0..1.
float LerpAngle(float a, float b, float t);

// Rotation whose forward is `forward` and whose up is as near `up` as it can
// be (world up unless given). A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

// Normalised linear and spherical interpolation, t clamped to 0..1, along the
// shorter way round.
Quat Nlerp(const Quat& a, const Quat& b, float t);
Quat Slerp(const Quat& a, const Quat& b, float t);

// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);
// Rotation that turns direction `from` onto `to`.
Quat FromToRotation(const Vec3& from, const Vec3& to);

}  // namespace moto
