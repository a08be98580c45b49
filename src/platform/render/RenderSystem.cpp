#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <thread>
#include <typeinfo>

#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Terrain.h"

namespace moto {

// A renderer as this frame draws it, read once: every pass (the shadow map,
// each camera) and every test (culling, level of detail) uses these.
struct RenderSystem::Drawn {
  const Mesh* mesh;
  const Material* material;
  const std::vector<Mat4>* bones;
  Mat4 model;
  Bounds bounds;  // world space
  int layer;
  ShadowCastingMode shadowCasting;
  bool receiveShadows;
  const Mesh* coarse = nullptr;  // skinned: the coarser copy the same bones bend
  float coarseDistance = 0.0f;   // metres beyond which it is drawn
};

struct RenderSystem::Scene {
  void Clear() {
    cameras.clear();
    renderers.clear();
    terrains.clear();
    sun = nullptr;
    environment = Environment{};
  }
  std::vector<Camera*> cameras;
  std::vector<Drawn> renderers;
  std::vector<Terrain*> terrains;
  Light* sun = nullptr;
  Environment environment;
};

namespace {
// Shadow casters narrower than this many shadow-map texels are left out.
constexpr float kSmallestCasterTexels = 1.5f;
// Metres: the shadow map draws no caster finer than the camera would from
// here (a texel is 8-14 cm); the props' first stand-ins start at 30 m.
constexpr float kShadowDetailFrom = 30.5f;
}  // namespace

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<RenderBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {
  ApplyDisplayPrefs();
}

void RenderSystem::ApplyDisplayPrefs() {
  const float scale = engine_.prefs().GetFloat(kRenderScalePref, 1.0f);
  display_.renderScale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 1.0f) : 1.0f;
  display_.frameRateCap = std::clamp(engine_.prefs().GetInt(kFrameRateCapPref, 0), 0, 1000);
}

RenderSystem::~RenderSystem() = default;

// The mesh to draw at `distance` metres: the coarser stand-ins in turn, each
// beyond its own distance. Skinned meshes keep their own (their stand-ins
// would need the same bones).
const Mesh* RenderSystem::LevelOfDetail(const Mesh* mesh, bool skinned, float distance) {
  if (skinned) return mesh;
  while (mesh->lod && distance > mesh->lodDistance) mesh = mesh->lod.get();
  return mesh;
}

// What a drawn frame needs, each kind from the engine's list of its type
// (kept current as objects come and go), in creation order.
void RenderSystem::Gather(Scene& scene) {
  for (Renderer* r : engine_.FindObjectsOfType<Renderer>()) {
    if (!r->enabled()) continue;
    const Mesh* coarse = nullptr;
    float coarseDistance = 0.0f;
    // The class is final: comparing the type is all a cast would do, cheaper.
    const bool isSkinned = typeid(*r) == typeid(SkinnedMeshRenderer);
    if (isSkinned) {
      auto* skinned = static_cast<SkinnedMeshRenderer*>(r);
      // The GPU bends the bind-pose mesh; only a backend that cannot has
      // the CPU skin it (culling takes the bones' reach either way).
      skinned->gpuSkinning_ = backend_->SupportsGpuSkinning() && skinned->GpuSkinnable();
      if (skinned->gpuSkinning_) {
        skinned->Pose();  // this frame's bones, or the GPU bends it with stale ones
        coarse = skinned->coarseMesh();
        coarseDistance = skinned->coarseDistance;
      } else {
        skinned->Skin();
      }
    }
    const Mesh* mesh = r->drawMesh();
    if (!mesh || mesh->triangleCount() == 0) continue;
    // A mesh renderer's box is its mesh's moved by its matrix (its
    // worldBounds), found here without asking for either twice.
    const Mat4 model = r->drawMatrix();
    const Bounds bounds = isSkinned ? r->worldBounds() : mesh->bounds.Transformed(model);
    scene.renderers.push_back({mesh, r->material.get(), r->drawBones(), model, bounds,
                               r->gameObject().layer(), r->shadowCastingMode, r->receiveShadows, coarse,
                               coarseDistance});
  }
  for (Camera* c : engine_.FindObjectsOfType<Camera>())
    if (c->enabled()) scene.cameras.push_back(c);
  for (Terrain* t : engine_.FindObjectsOfType<Terrain>())
    if (t->enabled() && t->terrainData) scene.terrains.push_back(t);
  for (Light* l : engine_.FindObjectsOfType<Light>())
    if (l->enabled()) {
      scene.sun = l;
      break;
    }
  for (RenderSettings* s : engine_.FindObjectsOfType<RenderSettings>())
    if (s->enabled()) {
      scene.environment = s->environment;
      break;
    }
  // Ties in depth keep creation order.
  std::stable_sort(scene.cameras.begin(), scene.cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

// What game logic sees (Renderer::isVisible) must not hang on how the game
// is drawn: each camera's volume at a fixed aspect out to its own far plane
// (not the quality's draw distance), whatever the window and the quality,
// headless or not. The volumes are kept; a renderer is tested against them
// only when asked, so the frame costs nothing for the thousands of props
// nobody asks about.
void RenderSystem::UpdateVisibility() {
  views_.clear();
  for (const Camera* c : engine_.FindObjectsOfType<Camera>()) {
    if (!c->isActiveAndEnabled()) continue;
    const Rect r = c->rect;
    const float w = std::clamp(r.x + r.width, 0.0f, 1.0f) - std::clamp(r.x, 0.0f, 1.0f);
    const float h = std::clamp(r.y + r.height, 0.0f, 1.0f) - std::clamp(r.y, 0.0f, 1.0f);
    if (w <= 0.0f || h <= 0.0f) continue;
    views_.push_back(
        {Frustum(c->projectionMatrix(kVisibilityAspect) * c->worldToCameraMatrix()), c->cullingMask});
  }
}

// A conservative box, where the renderer has one, settles the answer when
// it is wholly inside some volume or outside them all: the exact box inside
// it gives the same answer then. Only a box across a volume's edge asks for
// the exact one (for a rider, its posed bones).
bool RenderSystem::Sees(const Renderer& r) const {
  if (views_.empty()) return false;
  const int layer = r.gameObject().layer();
  if (Bounds outer; r.ConservativeBounds(outer)) {
    bool across = false;
    for (const VisibilityView& v : views_) {
      if (!((v.cullingMask >> (layer & 31)) & 1u) || !v.frustum.Intersects(outer)) continue;
      if (v.frustum.ContainsBox(outer)) return true;
      across = true;
    }
    if (!across) return false;
  }
  const Bounds box = r.visibilityBounds();
  if (box.IsEmpty()) return false;
  for (const VisibilityView& v : views_)
    if (((v.cullingMask >> (layer & 31)) & 1u) && v.frustum.Intersects(box)) return true;
  return false;
}

int RenderSystem::visibleRenderers() const {
  int count = 0;
  for (const Renderer* r : engine_.FindObjectsOfType<Renderer>()) count += r->isVisible() ? 1 : 0;
  return count;
}

bool Renderer::isVisible() const {
  if (!isActiveAndEnabled()) return false;
  Engine& e = engine();
  const std::int64_t frame = e.time().frameCount;
  if (visibleFrame_ != frame) {
    const RenderSystem* system = RenderSystem::Of(e);
    visible_ = system && system->Sees(*this);
    visibleFrame_ = frame;
  }
  return visible_;
}

void RenderSystem::Render() {
  UpdateVisibility();
  if (!backend_ || !drawing) return;  // headless: nothing is drawn, so nothing is skinned, culled or sorted
  if (!scene_) scene_ = std::make_unique<Scene>();
  Scene& scene = *scene_;  // kept, so its lists keep their room from frame to frame
  scene.Clear();
  Gather(scene);
  // Shadows follow the main camera: tagged "MainCamera", else the first drawn.
  const Camera* main = scene.cameras.empty() ? nullptr : scene.cameras.front();
  for (const Camera* c : scene.cameras)
    if (c->gameObject().tag == "MainCamera") {
      main = c;
      break;
    }
  backendCpu_ = 0.0;
  {
    const FrameSetup frame = MakeFrame(scene, main);
    const double start = ThreadCpuSeconds();
    backend_->BeginFrame(frame);
    backendCpu_ += ThreadCpuSeconds() - start;
  }
  for (std::size_t i = 0; i < scene.cameras.size(); ++i) DrawCamera(scene, *scene.cameras[i], i);
  const double start = ThreadCpuSeconds();
  backend_->DrawOverlay(engine_.overlay());
  if (captureRequested_) {
    capture_ = backend_->ReadPixels();
    captureRequested_ = false;
  }
  backendCpu_ += ThreadCpuSeconds() - start;
}

void RenderSystem::EndFrame() {
  if (!backend_ || !drawing) return;
  const double start = ThreadCpuSeconds();
  backend_->Present();
  backendCpu_ += ThreadCpuSeconds() - start;
  PaceFrame();
}

// Sleeps until the next frame is due at the cap; a frame that ran late
// starts the count again rather than rushing the ones after it.
void RenderSystem::PaceFrame() {
  if (display_.frameRateCap <= 0) return;
  using Clock = std::chrono::steady_clock;
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / display_.frameRateCap));
  const Clock::time_point now = Clock::now();
  if (nextFrameDue_ > now && nextFrameDue_ - now <= period) {
    std::this_thread::sleep_until(nextFrameDue_);
    nextFrameDue_ += period;
  } else {
    nextFrameDue_ = now + period;
  }
}

RenderStats RenderSystem::stats() const {
  if (!backend_) return {};
  RenderStats s = backend_->stats();
  s.backendCpuMs = backendCpu_ * 1e3;
  return s;
}

FrameSetup RenderSystem::MakeFrame(const Scene& scene, const Camera* shadowCamera) {
  FrameSetup frame;
  frame.width = std::max(1, engine_.screen().width);
  frame.height = std::max(1, engine_.screen().height);
  frame.antiAliasing = quality_.current().antiAliasing;
  frame.renderScale = std::clamp(display_.renderScale, 0.5f, 1.0f);
  frame.environment = scene.environment;
  if (scene.sun) {
    frame.hasSun = true;
    frame.sunDirection = glm::normalize(scene.sun->direction());
    const Color c = scene.sun->color;
    const float i = scene.sun->intensity;
    frame.sunColor = {c.r * i, c.g * i, c.b * i, 1.0f};
    if (scene.sun->shadows != LightShadows::None && shadowCamera && quality_.current().shadowResolution > 0)
      FitShadow(frame, scene, *shadowCamera);
  }
  return frame;
}

// Whether a caster's shadow can fall on anything the main camera sees: its
// box swept along the sun down to the lowest ground in view must meet the
// camera's view. A caster behind the camera whose shadow falls away from
// it costs the map's pass and shows nowhere.
struct RenderSystem::ShadowReach {
  Frustum view;
  Vec3 sun;       // the way the light travels
  float lowest;   // metres: no receiver in view lies below this
  float longest;  // metres along the sun a shadow is followed at most
  bool Reaches(const Bounds& b) const {
    const float drop = std::max(0.0f, b.max.y - lowest);
    const float along = sun.y < -1e-3f ? std::min(longest, drop / -sun.y) : longest;
    Bounds swept = b;
    swept.Encapsulate(b.min + sun * along);
    swept.Encapsulate(b.max + sun * along);
    return view.Intersects(swept);
  }
};

RenderSystem::ShadowReach RenderSystem::ReachOfShadows(const Scene& scene, const Camera& camera, float far,
                                                       const Vec3& sun) const {
  const Mat4 viewProjection =
      camera.projectionMatrix(camera.aspect(engine_.screen()), far) * camera.worldToCameraMatrix();
  // The view's corners, and under them the ground's lowest point.
  const Mat4 inverse = glm::inverse(viewProjection);
  float lowest = 1e30f;
  for (int i = 0; i < 8; ++i) {
    const Vec4 p =
        inverse * Vec4((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f);
    lowest = std::min(lowest, p.y / p.w);
  }
  float ground = 1e30f;
  for (Terrain* t : scene.terrains)
    for (const TerrainChunk& chunk : t->Chunks(quality_.current().detailDensity))
      ground = std::min(ground, chunk.bounds.min.y);
  return {Frustum(viewProjection), sun, ground < 1e29f ? std::max(lowest, ground) : lowest, far * 2.0f};
}

// An orthographic box along the sun around the near part of the main
// camera's view (out to the quality's shadow distance), its centre snapped
// to whole shadow texels so the edges do not crawl as the camera moves.
void RenderSystem::FitShadow(FrameSetup& frame, const Scene& scene, const Camera& camera) {
  const QualityLevel& q = quality_.current();
  const float reach = std::min(q.shadowDistance, camera.farClipPlane);
  const float halfHeight = reach * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  const float radius =
      glm::length(Vec3(halfHeight * camera.aspect(engine_.screen()), halfHeight, reach * 0.5f));
  const Vec3 centre = camera.transform().position() + camera.transform().forward() * (reach * 0.5f);
  const Vec3 dir = frame.sunDirection;
  const Vec3 up = std::abs(dir.y) > 0.99f ? kForward : kUp;
  const float depthReach = radius * 2.0f + 60.0f;  // tall casters up-sun of the box still shade it
  Mat4 view = glm::lookAtLH(Vec3(0.0f), dir, up);
  const float texel = 2.0f * radius / q.shadowResolution;
  Vec3 c = Vec3(view * Vec4(centre, 1.0f));
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  view = glm::translate(Mat4(1.0f), Vec3(-c.x, -c.y, -c.z + depthReach * 0.5f)) * view;
  const Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, depthReach + radius);
  frame.lightViewProjection = proj * view;
  frame.shadowResolution = q.shadowResolution;
  frame.shadowTaps = q.shadowTaps;
  frame.shadowStrength = scene.sun->shadowStrength;
  // A texel's width in metres of slope, plus the light's own bias.
  frame.shadowBiasDepth = (scene.sun->shadowBias + texel) / (depthReach + radius);
  const Frustum box(frame.lightViewProjection);
  // The map shades whatever in view lies in its box, which runs far along
  // the sun: a receiver may be anywhere the camera draws.
  const ShadowReach shadows = ReachOfShadows(scene, camera, camera.farClipPlane * q.drawDistance, dir);
  // A caster narrower than this casts a shadow of a texel or so, which the
  // map's filtering all but wipes out: the small parts of the bikes.
  const float smallest = kSmallestCasterTexels * texel;
  for (const Drawn& r : scene.renderers) {
    if (r.shadowCasting == ShadowCastingMode::Off || !r.material) continue;
    const Vec3 size = r.bounds.size();
    if (std::max({size.x, size.y, size.z}) < smallest || !box.Intersects(r.bounds)) continue;
    if (!shadows.Reaches(r.bounds)) continue;
    // Each caster as the camera would draw it from at least kShadowDetailFrom
    // (a skinned one from its coarse copies, which the same bones bend).
    const Mesh* mesh = r.coarse ? r.coarse : r.mesh;
    if (mesh->lod) {
      const Vec3 eye = camera.transform().position();
      const float distance = glm::distance(glm::clamp(eye, r.bounds.min, r.bounds.max), eye);
      mesh = LevelOfDetail(mesh, r.bones != nullptr && !r.coarse, std::max(distance, kShadowDetailFrom));
    }
    DrawItem item{mesh, r.material, r.model, false};
    item.bones = r.bones;
    frame.shadowCasters.push_back(item);
  }
  for (Terrain* t : scene.terrains) {
    if (!t->castShadows) continue;
    for (const TerrainChunk& chunk : t->Chunks(q.detailDensity))
      for (const TerrainQuarter& quarter : chunk.quarters)
        if (quarter.lods[0] && box.Intersects(quarter.bounds))
          frame.shadowCasters.push_back({quarter.lods[0].get(), t->material.get(), Mat4(1.0f), false});
  }
  // The depth pass batches by mesh alone.
  std::stable_sort(frame.shadowCasters.begin(), frame.shadowCasters.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.mesh->id() < b.mesh->id(); });
  // Merged parts are moved by bones: a backend that cannot bend meshes draws them one by one.
  if (backend_->SupportsGpuSkinning()) shadowBatcher_.Batch(frame.shadowCasters, true);
}

// The ground's chunks and blocks in view, each block whole where it is far
// enough for one coarse mesh, and the tufts near the camera.
void RenderSystem::AddTerrain(Terrain& t, const Frustum& frustum, const Vec3& eye) {
  const QualityLevel& q = quality_.current();
  // Tufts sink tuft by tuft over their reach, none left at its end.
  const float reach = t.detailObjectDistance * q.detailDistance;
  const std::vector<TerrainChunk>& chunks = t.Chunks(q.detailDensity);
  if (t.detailMaterial()) t.detailMaterial()->bladeFadeDistance = reach;
  const auto distanceTo = [&eye](const Bounds& b) {
    return glm::distance(glm::clamp(eye, b.min, b.max), eye);
  };
  const auto addGround = [&](const Mesh& mesh, float distance) {
    items_.push_back({&mesh, t.material.get(), Mat4(1.0f), true, DrawOrder::Ground, distance});
  };
  const auto addChunk = [&](const TerrainChunk& chunk) {
    if (!frustum.Intersects(chunk.bounds)) return;
    const float distance = distanceTo(chunk.bounds);
    if (!TerrainChunk::DrawnInQuarters(distance)) {
      addGround(chunk.ground(distance), distance);
    } else {
      for (const TerrainQuarter& quarter : chunk.quarters)
        if (quarter.lods[0] && frustum.Intersects(quarter.bounds)) {
          const float d = distanceTo(quarter.bounds);
          addGround(quarter.ground(d), d);
        }
    }
    // Beyond a share of the reach only the tufts still standing are
    // sent; they are too thin to show a shadow falling on them.
    const Mesh* tufts = distance < TerrainChunk::kDetailFarFrom * reach || !chunk.detailFar
                            ? chunk.detail.get()
                            : chunk.detailFar.get();
    if (tufts && distance < reach)
      items_.push_back({tufts, t.detailMaterial().get(), Mat4(1.0f), false, DrawOrder::Detail, distance});
  };
  const std::vector<TerrainBlock>& blocks = t.blocks();
  const auto addBlock = [&](const auto& self, const TerrainBlock& block) -> void {
    if (!frustum.Intersects(block.bounds)) return;
    const float distance = distanceTo(block.bounds);
    if (distance > block.drawnWholeFrom() && distance > reach) {
      items_.push_back({block.mesh.get(), t.material.get(), Mat4(1.0f), true, DrawOrder::Ground, distance});
      return;
    }
    for (int child : block.children)
      if (block.level == 1)
        addChunk(chunks[child]);
      else
        self(self, blocks[child]);
  };
  if (t.rootBlocks().empty())
    for (const TerrainChunk& chunk : chunks) addChunk(chunk);
  for (int root : t.rootBlocks()) addBlock(addBlock, blocks[root]);
}

ViewSetup RenderSystem::MakeView(const Camera& camera, float farPlane) const {
  const Screen& screen = engine_.screen();
  ViewSetup view;
  view.view = camera.worldToCameraMatrix();
  view.projection = camera.projectionMatrix(camera.aspect(screen), farPlane);
  view.position = camera.transform().position();
  const Rect r = camera.rect;
  const int x0 = static_cast<int>(std::lround(std::clamp(r.x, 0.0f, 1.0f) * screen.width));
  const int y0 = static_cast<int>(std::lround(std::clamp(r.y, 0.0f, 1.0f) * screen.height));
  const int x1 = static_cast<int>(std::lround(std::clamp(r.x + r.width, 0.0f, 1.0f) * screen.width));
  const int y1 = static_cast<int>(std::lround(std::clamp(r.y + r.height, 0.0f, 1.0f) * screen.height));
  view.viewport = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  view.clearFlags = camera.clearFlags;
  view.background = camera.backgroundColor;
  return view;
}

void RenderSystem::DrawCamera(Scene& scene, Camera& camera, std::size_t cameraIndex) {
  const float farPlane = camera.farClipPlane * quality_.current().drawDistance;
  const ViewSetup view = MakeView(camera, farPlane);
  if (view.viewport[2] <= 0 || view.viewport[3] <= 0) return;
  const Frustum frustum(view.projection * view.view);
  items_.clear();
  for (const Drawn& r : scene.renderers) {
    if (r.shadowCasting == ShadowCastingMode::ShadowsOnly || !r.material) continue;
    if (!camera.DrawsLayer(r.layer) || !frustum.Intersects(r.bounds)) continue;
    const Mesh* mesh = r.mesh;
    if (mesh->lod || r.coarse) {
      const float distance =
          glm::distance(glm::clamp(view.position, r.bounds.min, r.bounds.max), view.position);
      mesh = r.coarse ? (distance > r.coarseDistance ? LevelOfDetail(r.coarse, false, distance) : mesh)
                      : LevelOfDetail(mesh, r.bones != nullptr, distance);
    }
    DrawItem item{mesh, r.material, r.model, r.receiveShadows};
    item.bones = r.bones;
    items_.push_back(item);
  }
  if (backend_)
    for (Terrain* t : scene.terrains)
      if (camera.DrawsLayer(t->gameObject().layer())) AddTerrain(*t, frustum, view.position);
  // Objects first, grouped by material and mesh so the backend can draw
  // equal ones instanced; then the ground and the tufts, each nearest
  // first. A software rasteriser skips the shading of a fragment that
  // fails the depth test, and the near things hide most of the far ground.
  std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.order != DrawOrder::Objects) return a.distance < b.distance;
    if (a.material != b.material) return a.material < b.material;
    return a.mesh->id() < b.mesh->id();
  });
  if (!backend_) return;
  if (cameraIndex >= viewBatchers_.size()) viewBatchers_.resize(cameraIndex + 1);
  const Mat4 viewProjection = view.projection * view.view;
  if (backend_->SupportsGpuSkinning())
    viewBatchers_[cameraIndex].Batch(items_, false, &viewProjection, view.viewport[2], view.viewport[3]);
  const double start = ThreadCpuSeconds();
  backend_->DrawView(view, items_);
  backendCpu_ += ThreadCpuSeconds() - start;
}

}  // namespace moto
