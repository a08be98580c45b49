/*
 * Builds a jagged bolt mesh and plays a flash that recolours the sky, fog, ambient light, scene
 * light and listed materials. Enabling draws random stroke times, places the bolt, saves the
 * scene's look and applies the first stroke. Each update turns the flash's age into one
 * brightness, and everything is blended from its resting value by that number. Disabling writes
 * the saved look back. Without AddBolt there is no mesh or material, and the steps that need them
 * are skipped.
 */
#include "effects/LightningFlash.h"

#include <algorithm>
#include <cmath>

#include "common/Interp.h"
#include "common/Rotation.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"

namespace moto {

namespace {

Color Mix(const Color& a, const Color& b, float t) {
  return {LerpUnclamped(a.r, b.r, t), LerpUnclamped(a.g, b.g, t), LerpUnclamped(a.b, b.b, t),
          LerpUnclamped(a.a, b.a, t)};
}

Color Scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// One straight piece of channel as a quad in the x-y plane.
void AddSegment(Mesh& m, const Vec2& a, const Vec2& b, float width) {
  Vec2 d = b - a;
  // The floor on the length keeps the division below finite when both points coincide.
  const float len = std::max(1e-4f, std::sqrt(d.x * d.x + d.y * d.y));
  const Vec2 n = Vec2(-d.y, d.x) / len * (width * 0.5f);
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (const Vec2& p : {a - n, a + n, b + n, b - n}) {
    m.vertices.push_back({p.x, p.y, 0.0f});
    m.normals.push_back({0.0f, 0.0f, -1.0f});
    m.uv.push_back({0.0f, 0.0f});
  }
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A channel that wanders sideways as it falls; returns its points.
std::vector<Vec2> Channel(Random& r, Vec2 from, float drop, float lean, int steps) {
  std::vector<Vec2> pts{from};
  for (int i = 0; i < steps; ++i) {
    // Each step falls 0.6 to 1.4 times an even share, so the channel ends near `drop`, not exactly
    // on it. A 77 m drop in 22 steps has a share of 3.5 m and falls 2.1 to 4.9 m at a time.
    from.y -= drop / float(steps) * r.Range(0.6f, 1.4f);
    from.x += lean * drop / float(steps) + r.Range(-0.45f, 0.45f) * drop / float(steps);
    pts.push_back(from);
  }
  return pts;
}

}  // namespace

std::shared_ptr<Mesh> BuildBoltMesh(float top, float bottom, float width, std::uint32_t seed) {
  Random r(seed);
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "LightningBolt";
  const std::vector<Vec2> main = Channel(r, {0.0f, top}, top - bottom, r.Range(-0.25f, 0.25f), 22);
  for (std::size_t i = 1; i < main.size(); ++i) AddSegment(*mesh, main[i - 1], main[i], width);
  const int branches = r.Range(2, 5);
  for (int b = 0; b < branches; ++b) {
    // The main channel holds 23 points, so these indices stay inside it and leave the lowest
    // stretch without branches.
    const Vec2 start = main[static_cast<std::size_t>(r.Range(2, 14))];
    const float side = r.Value() < 0.5f ? -1.0f : 1.0f;
    const auto arm = Channel(r, start, (top - bottom) * r.Range(0.15f, 0.35f), side * r.Range(0.5f, 1.1f), 8);
    // An arm has eight pieces and narrows along them, from 0.56 of the main width at i = 1 to 0.28
    // at i = 8. Many more steps would bring the width down to zero.
    for (std::size_t i = 1; i < arm.size(); ++i)
      AddSegment(*mesh, arm[i - 1], arm[i], width * (0.6f - 0.04f * float(i)));
  }
  mesh->RecalculateBounds();
  return mesh;
}

void LightningFlash::AddBolt() {
  GameObject& child = engine().CreateObject("Bolt", &transform());
  boltMaterial_ = Material::Colored(settings.boltColor, Shading::Unlit);
  boltMaterial_->doubleSided = true;
  // This first shape is a placeholder: PlaceBolt overwrites it with a newly seeded one at every
  // enable.
  boltMesh_ = BuildBoltMesh(settings.boltTop, settings.boltBottom, settings.boltWidth, 1);
  MeshRenderer& mr = AddMeshRenderer(child, boltMesh_, boltMaterial_);
  mr.shadowCastingMode = ShadowCastingMode::Off;
  mr.receiveShadows = false;
  bolt = &mr;
}

// Each stroke leaps to its amplitude and dies away; between them the cloud
// keeps a faint glow for as long as the flash lasts.
float LightningFlash::Brightness(float age) const {
  float b = settings.afterglow;
  for (std::size_t i = 0; i < strokes_.size(); ++i) {
    // Strokes still to come have a negative t and add nothing. With the default settings the flash
    // opens at 0.22 + 1 = 1.22, and after 0.055 s the first stroke's share has dropped to about
    // 0.37.
    const float t = age - strokes_[i];
    if (t >= 0.0f) b += amps_[i] * std::exp(-t / settings.strokeDecay);
  }
  return std::min(b, 1.25f);
}

void LightningFlash::FindScene() {
  if (!renderSettings) renderSettings = engine().FindObjectOfType<RenderSettings>();
  if (!sceneLight) sceneLight = engine().FindObjectOfType<Light>();
  if (!camera) camera = Camera::main(engine());
}

// A new bolt somewhere ahead of the camera, facing it, with its own shape.
void LightningFlash::PlaceBolt() {
  Random& r = engine().random();
  Vec3 eye{0.0f}, heading{0.0f, 0.0f, 1.0f};
  if (Camera* c = camera.get()) {
    eye = c->transform().position();
    heading = c->transform().forward();
  }
  // Only the heading's yaw is kept, so a camera pitched up or down still gets an upright bolt. The
  // angle is measured from +z: a heading along +x gives 90 degrees before the random spread.
  const float yaw =
      std::atan2(heading.x, heading.z) * kRad2Deg + r.Range(-settings.boltSpread, settings.boltSpread);
  const float distance = r.Range(settings.boltDistanceMin, settings.boltDistanceMax);
  const Vec3 along = Euler(0.0f, yaw, 0.0f) * kForward;
  transform().SetPositionAndRotation(eye + along * distance, LookRotation(along));
  boltTopWorld_ = transform().position() + Vec3(0.0f, settings.boltTop, 0.0f);
  // The new shape is copied into the existing mesh object, because the renderer was given that
  // one.
  if (boltMesh_) {
    *boltMesh_ = *BuildBoltMesh(settings.boltTop, settings.boltBottom, settings.boltWidth, r.NextU32());
    boltMesh_->MarkChanged();
  }
}

void LightningFlash::OnEnable() {
  FindScene();
  Random& r = engine().random();
  strokes_.assign(1, 0.0f);
  amps_.assign(1, 1.0f);
  const int extra = r.Range(1, 4);
  for (int i = 0; i < extra; ++i) {
    // Gaps add up from the previous stroke, which keeps the times in ascending order.
    strokes_.push_back(strokes_.back() + r.Range(0.05f, 0.16f));
    amps_.push_back(r.Range(0.45f, 0.95f));
  }
  age_ = 0.0f;
  // This has to come before Apply, which aims the scene light from the bolt's top.
  PlaceBolt();
  // The look is saved only while no flash is applied; otherwise a repeated enable would store
  // flash colours as the resting state.
  if (!applied_) {
    if (RenderSettings* s = renderSettings.get()) saved_.environment = s->environment;
    if (Light* l = sceneLight.get()) {
      saved_.lightColor = l->color;
      saved_.lightIntensity = l->intensity;
      saved_.lightRotation = l->transform().rotation();
    }
    applied_ = true;
  }
  Apply(Brightness(0.0f));
}

void LightningFlash::Update() {
  age_ += engine().time().deltaTime;
  Apply(Brightness(age_));
}

void LightningFlash::OnDisable() { Restore(); }

void LightningFlash::Apply(float k) {
  if (RenderSettings* s = renderSettings.get()) {
    // Blending starts from the saved look every time, never from the current one, so the changes
    // do not pile up from frame to frame. A brightness above 1 overshoots the sky and fog colours
    // slightly.
    const Environment& base = saved_.environment;
    Environment& e = s->environment;
    e.skyZenith = Mix(base.skyZenith, settings.skyZenith, k);
    e.skyHorizon = Mix(base.skyHorizon, settings.skyHorizon, k);
    e.fogColor = Mix(base.fogColor, settings.fogColor, k);
    e.ambientSky = Mix(base.ambientSky, settings.ambientSky, k);
  }
  if (Light* l = sceneLight.get()) {
    l->color = Mix(saved_.lightColor, settings.lightColor, std::min(k, 1.0f));
    l->intensity = LerpUnclamped(saved_.lightIntensity, settings.lightIntensity, k);
    const Vec3 eye = camera ? camera->transform().position() : Vec3(0.0f);
    // The light shines along the line from the bolt's top to the camera, or to the world's origin
    // when there is no camera.
    l->transform().SetRotation(LookRotation(glm::normalize(eye - boltTopWorld_)));
  }
  // The bolt never goes fully dark while shown: at an afterglow of 0.22 it has about 0.65 of its
  // full colour, 0.55 + 0.45 * 0.22.
  if (boltMaterial_)
    boltMaterial_->color = Mix(Scaled(settings.boltColor, 0.55f), settings.boltColor, std::min(k, 1.0f));
  for (FlashTarget& t : targets)
    if (t.material) t.material->color = Mix(t.dark, t.lit, std::min(k, 1.0f));
}

void LightningFlash::Restore() {
  // Clearing the flag makes a second call harmless and lets the next enable save the scene afresh.
  if (!applied_) return;
  applied_ = false;
  if (RenderSettings* s = renderSettings.get()) s->environment = saved_.environment;
  if (Light* l = sceneLight.get()) {
    l->color = saved_.lightColor;
    l->intensity = saved_.lightIntensity;
    l->transform().SetRotation(saved_.lightRotation);
  }
  // Targets go back to their `dark` colour, not to a saved one, so `dark` must match the
  // material's normal look.
  for (FlashTarget& t : targets)
    if (t.material) t.material->color = t.dark;
}

}  // namespace moto
