/*
 * Builds one mesh of falling streaks and moves it instead of the single streaks. Build hangs the
 * mesh on a child object; LateUpdate centres the parent on the camera and slides the child down by
 * the distance fallen, wrapped to one period.
 */
#include "effects/RainCurtain.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace moto {

namespace {

// A vertical quad of the streak, across `side`.
void AddQuad(Mesh& m, const Vec3& top, const Vec3& side, float length) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const Vec3 down{0.0f, -length, 0.0f};
  for (const Vec3& p : {top - side, top + side, top + side + down, top - side + down}) {
    m.vertices.push_back(p);
    m.normals.push_back({0.0f, 0.0f, -1.0f});
    m.uv.push_back({0.0f, 0.0f});
  }
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

}  // namespace

std::shared_ptr<Mesh> BuildRainMesh(const RainSettings& s) {
  Random r(s.seed);
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Rain";
  const float w = s.streakWidth * 0.5f;
  for (int i = 0; i < s.streaks; ++i) {
    // Radius drawn linearly, not by area: denser near the camera, where
    // streaks are big enough to see.
    const float radius = s.innerRadius + (s.outerRadius - s.innerRadius) * r.Value();
    const float angle = r.Range(0.0f, 2.0f * kPi);
    const float y = r.Range(-0.5f, 0.5f) * s.period;
    const Vec3 at{radius * std::cos(angle), y, radius * std::sin(angle)};
    // The same streak is repeated exactly one period apart, which is what hides the wrap. With a
    // period of 14 m the top copy starts 7 to 21 m above the centre, so after sliding almost 14 m
    // it still fills the space from -7 to 7.
    for (int copy = -1; copy <= 1; ++copy) {
      const Vec3 top = at + Vec3(0.0f, s.period * float(copy), 0.0f);
      AddQuad(*mesh, top, {w, 0.0f, 0.0f}, s.streakLength);
      AddQuad(*mesh, top, {0.0f, 0.0f, w}, s.streakLength);
    }
  }
  mesh->RecalculateBounds();
  return mesh;
}

void RainCurtain::Build() {
  GameObject& child = engine().CreateObject("RainSheet", &transform());
  material = Material::Colored(settings.color, Shading::Unlit);
  material->doubleSided = true;
  MeshRenderer& mr = AddMeshRenderer(child, BuildRainMesh(settings), material);
  mr.shadowCastingMode = ShadowCastingMode::Off;
  mr.receiveShadows = false;
  sheet = &child;
}

void RainCurtain::LateUpdate() {
  if (const GameObject* cam = Cam.get()) transform().SetPosition(cam->transform().position());
  GameObject* s = sheet.get();
  // A period of zero has no remainder to wrap to and would put NaN into the position.
  if (!s || !(settings.period > 0.0f)) return;
  // The distance grows for as long as the game runs, so it is wrapped in double before narrowing
  // to float. After 2 s at 11 m/s, 22 m becomes an offset of 8 m.
  const double fallen = engine().time().time * static_cast<double>(settings.fallSpeed);
  const auto offset = static_cast<float>(std::fmod(fallen, static_cast<double>(settings.period)));
  // The slide is in the parent's space, so tilting the parent tilts the fall along with the
  // streaks.
  s->transform().SetLocalPosition({0.0f, -offset, 0.0f});
}

}  // namespace moto
