#include "effects/DustPool.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace moto {

DustPool::DustPool(DustSettings settings)
    : settings_(settings),
      particles_(static_cast<std::size_t>(std::max(1, settings.capacity))),
      random_(settings.seed) {}

void DustPool::Emit(const DustBurst& b) {
  for (int i = 0; i < b.count; ++i) {
    DustParticle& p = particles_[next_];
    next_ = (next_ + 1) % particles_.size();
    const Vec3 jitter(random_.Range(-1.0f, 1.0f), random_.Range(0.0f, 1.0f), random_.Range(-1.0f, 1.0f));
    p.position = b.position;
    p.velocity = b.velocity + jitter * b.spread;
    // Each grain a little lighter or darker than the surface's mid colour.
    const float shade = random_.Range(0.82f, 1.12f);
    p.color = {std::min(b.color.r * shade, 1.0f), std::min(b.color.g * shade, 1.0f),
               std::min(b.color.b * shade, 1.0f), 1.0f};
    p.size = b.size * random_.Range(0.7f, 1.3f);
    p.life = b.life * random_.Range(0.7f, 1.3f);
    p.age = 0.0f;
    p.floor = b.position.y;
    p.turn = glm::normalize(Quat(random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f),
                                 random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)) +
                            Quat(0.01f, 0.0f, 0.0f, 0.0f));
    p.stretch = Vec3(random_.Range(0.7f, 1.3f), random_.Range(0.6f, 1.1f), random_.Range(0.7f, 1.3f));
    p.alive = p.life > 0.0f && p.size > 0.0f;
  }
}

void DustPool::Step(float dt) {
  if (!(dt > 0.0f)) return;
  const float airKeep = std::exp(-settings_.drag * dt);
  const float groundKeep = std::exp(-settings_.groundDrag * dt);
  for (DustParticle& p : particles_) {
    if (!p.alive) continue;
    p.age += dt;
    if (p.age >= p.life) {
      p.alive = false;
      continue;
    }
    p.velocity *= airKeep;
    p.velocity.y -= settings_.gravity * dt;
    p.position += p.velocity * dt;
    if (p.position.y < p.floor) {
      p.position.y = p.floor;
      p.velocity.y = 0.0f;
      p.velocity *= groundKeep;
    }
  }
}

int DustPool::alive() const {
  return static_cast<int>(
      std::count_if(particles_.begin(), particles_.end(), [](const DustParticle& p) { return p.alive; }));
}

float DustPool::RadiusOf(const DustParticle& p) const {
  if (!p.alive || !(p.life > 0.0f)) return 0.0f;
  const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
  const float swell = 1.0f + settings_.grow * p.age;
  const float fade = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
  return p.size * swell * fade;
}

void DustPool::WriteMesh(Mesh& m) const {
  m.vertices.clear();
  m.normals.clear();
  m.colors.clear();
  m.uv.clear();
  m.indices.clear();
  static const Vec3 kAxes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // The eight faces of an octahedron over the six axis points (the
  // material is double-sided, so their winding does not matter).
  static const std::uint32_t kFaces[24] = {0, 2, 4, 4, 2, 1, 1, 2, 5, 5, 2, 0,
                                           4, 3, 0, 1, 3, 4, 5, 3, 1, 0, 3, 5};
  for (const DustParticle& p : particles_) {
    const float r = RadiusOf(p);
    if (!(r > 0.0f)) continue;
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vec3& a : kAxes) {
      const Vec3 n = p.turn * a;
      m.vertices.push_back(p.position + p.turn * (a * p.stretch) * r);
      m.normals.push_back(n);
      m.colors.push_back(p.color);
      m.uv.push_back({0.0f, 0.0f});
    }
    for (std::uint32_t i : kFaces) m.indices.push_back(base + i);
  }
  m.RecalculateBounds();
  m.MarkChanged();
}

void DustCloud::Build() {
  mesh = std::make_shared<Mesh>();
  mesh->name = "Dust";
  material = Material::Colored({1, 1, 1, 1}, Shading::Lit);
  material->vertexColor = true;
  material->doubleSided = true;
  MeshRenderer& mr = AddMeshRenderer(gameObject(), mesh, material);
  mr.shadowCastingMode = ShadowCastingMode::Off;
  mr.receiveShadows = false;
}

void DustCloud::LateUpdate() {
  pool.Step(engine().time().deltaTime);
  // Only drawing reads the mesh: a headless run leaves it be.
  const RenderSystem* renderer = engine().GetSystem<RenderSystem>();
  if (mesh && renderer && !renderer->headless()) pool.WriteMesh(*mesh);
}

}  // namespace moto
