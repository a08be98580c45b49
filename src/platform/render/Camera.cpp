/*
 * Turns a camera's transform and lens fields into view and projection matrices, and chains them to
 * carry a world point to viewport fractions and then to screen pixels. Nothing is cached, so each
 * call reads the transform as it stands.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace moto {

Camera* Camera::main(Engine& engine) {
  Camera* first = nullptr;
  for (Camera* c : engine.FindObjectsOfType<Camera>()) {
    if (!c->enabled()) continue;
    if (c->gameObject().tag == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

float Camera::aspect(const Screen& screen) const {
  const float w = std::max(1.0f, rect.width * screen.width), h = std::max(1.0f, rect.height * screen.height);
  return w / h;
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Scale is left out, so a scaled object does not stretch the view.
  const Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float aspect, float farOverride) const {
  const float nearPlane = std::max(0.01f, nearClipPlane);
  const float farPlane = std::max(nearPlane + 0.01f, farOverride > 0.0f ? farOverride : farClipPlane);
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect, nearPlane,
                               farPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world, const Screen& screen) const {
  const Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = projectionMatrix(aspect(screen)) * view;
  // In the camera's own plane w is 0, and the tiny value avoids dividing by it. Points behind the
  // camera come out mirrored, so callers must also look at z.
  const float w = std::abs(clip.w) < 1e-9f ? 1e-9f : clip.w;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, const Screen& screen) const {
  const Vec3 v = WorldToViewportPoint(world, screen);
  return {(rect.x + v.x * rect.width) * screen.width, (rect.y + v.y * rect.height) * screen.height, v.z};
}

}  // namespace moto
