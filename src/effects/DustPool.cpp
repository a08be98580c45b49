#include "effects/DustPool.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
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

namespace {

// An octahedron over the six axis points, and for far blobs a tetrahedron
// (the material is double-sided, so the faces' winding does not matter).
struct BlobShape {
  const Vec3* corners;
  std::size_t cornerCount;
  const std::uint32_t* faces;
  std::size_t faceIndices;
};
constexpr Vec3 kOctahedron[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
constexpr std::uint32_t kOctahedronFaces[24] = {0, 2, 4, 4, 2, 1, 1, 2, 5, 5, 2, 0,
                                                4, 3, 0, 1, 3, 4, 5, 3, 1, 0, 3, 5};
// The tetrahedron's corners 1.15 times as far out as the octahedron's: a
// pointed shape looks smaller than its reach, and the far cloud keeps its fill.
constexpr float kT = 0.66f;  // 1.15 / sqrt(3)
constexpr Vec3 kTetrahedron[4] = {{kT, kT, kT}, {kT, -kT, -kT}, {-kT, kT, -kT}, {-kT, -kT, kT}};
constexpr std::uint32_t kTetrahedronFaces[12] = {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2};
constexpr BlobShape kFine{kOctahedron, 6, kOctahedronFaces, 24};
constexpr BlobShape kCoarse{kTetrahedron, 4, kTetrahedronFaces, 12};

}  // namespace

void DustPool::WriteMesh(Mesh& m, const DustView* view) const {
  m.vertices.clear();
  m.normals.clear();
  m.colors.clear();
  m.uv.clear();
  m.indices.clear();
  for (const DustParticle& p : particles_) {
    const float r = RadiusOf(p);
    if (!(r > 0.0f)) continue;
    const BlobShape* shape = &kFine;
    if (view) {
      // The blob's stretch is at most 1.3: its box.
      const Vec3 reach(r * 1.3f + view->margin);
      if (!view->frustum.Intersects(Bounds{p.position - reach, p.position + reach})) continue;
      if (glm::distance(p.position, view->eye) > view->fineWithin) shape = &kCoarse;
    }
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (std::size_t i = 0; i < shape->cornerCount; ++i) {
      const Vec3& a = shape->corners[i];
      m.vertices.push_back(p.position + p.turn * (a * p.stretch) * r);
      m.normals.push_back(p.turn * glm::normalize(a));
      m.colors.push_back(p.color);
      m.uv.push_back({0.0f, 0.0f});
    }
    for (std::size_t i = 0; i < shape->faceIndices; ++i) m.indices.push_back(base + shape->faces[i]);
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
  if (!mesh || !renderer || renderer->headless()) return;
  const Camera* camera = Camera::main(engine());
  if (!camera) {
    pool.WriteMesh(*mesh);
    return;
  }
  // The camera may move after this in the frame: the margin covers a
  // frame's travel and turn (0.5 m at 110 km/h; 2 m is 6 degrees at 20 m).
  // Beyond 30 m a blob is a few pixels across, 30 at the most, at 720p.
  const DustView view{
      Frustum(camera->projectionMatrix(camera->aspect(engine().screen())) * camera->worldToCameraMatrix()),
      camera->transform().position(), 2.0f, 30.0f};
  pool.WriteMesh(*mesh, &view);
}

}  // namespace moto
