// A camera: what part of the world is drawn, into which part of the screen,
// in which order. Cameras draw by ascending `depth`; the race's mini-map is
// a second, overhead camera with a corner viewport and a higher depth.
#pragma once

#include <cstdint>

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Screen.h"

namespace moto {

class Engine;

// A viewport as fractions of the screen, origin at the bottom-left corner.
struct Rect {
  float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Behaviour {
 public:
  float fieldOfView = 60.0f;                // degrees, vertical
  float nearClipPlane = 0.3f;               // metres
  float farClipPlane = 1000.0f;             // metres
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n set: objects on layer n are drawn
  Rect rect;                                // viewport, fractions of the screen
  float depth = 0.0f;                       // draw order, lowest first
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  // The enabled camera on an active object tagged "MainCamera"; failing
  // that, the first enabled camera; nullptr when there is none.
  static Camera* main(Engine& engine);

  bool DrawsLayer(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }
  float aspect(const Screen& screen) const;
  // Left-handed: the camera looks along its +z.
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix(float aspect, float farOverride = 0.0f) const;
  // x, y in 0..1 of the viewport, z metres in front of the camera.
  Vec3 WorldToViewportPoint(const Vec3& world, const Screen& screen) const;
  // Pixels of the drawable area, origin bottom-left; z metres in front.
  Vec3 WorldToScreenPoint(const Vec3& world, const Screen& screen) const;
};

}  // namespace moto
