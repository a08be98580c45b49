/*
 * Picks one recorded run when the race starts, builds a see-through model for it and replays it
 * beside the player. Start settles the choice: when it finds no ghost to ride, ghost_ stays empty
 * and each later Update returns at once. Otherwise Update takes the player's step count as the
 * ghost's clock, poses the model from it and lets ShowGap compare times at path nodes.
 */
#include "race/GhostRider.h"

#include <cmath>
#include <cstdio>

#include "bike/AiMotorv3.h"
#include "bike/MBike.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "progress/PrefKeys.h"
#include "race/RunTap.h"
#include "replay/ReplaySystem.h"

namespace moto {

namespace {

constexpr Color kGhostColor{0.75f, 0.88f, 1.0f, 0.38f};
constexpr Color kAhead{0.35f, 0.95f, 0.45f, 1.0f};
constexpr Color kBehind{1.0f, 0.45f, 0.4f, 1.0f};

// The part gets a local pose under the parent, so moving the root alone carries the whole model.
void Shape(Engine& e, Transform& parent, std::shared_ptr<Mesh> mesh, const Vec3& at, const Vec3& euler,
           const std::shared_ptr<Material>& material) {
  GameObject& o = e.CreateObject("ghostPart", &parent);
  o.transform().SetLocalPosition(at);
  o.transform().SetLocalEulerAngles(euler);
  MeshRenderer& r = AddMeshRenderer(o, std::move(mesh), material);
  r.shadowCastingMode = ShadowCastingMode::Off;
}

}  // namespace

void GhostRider::Start() {
  replay::ReplaySystem& system = replay::ReplaySystem::Of(engine());
  const std::string level = engine().scenes().activeSceneName();
  // A leaderboard entry's ghost belongs to its level: a race of another lets it go.
  if (system.boardGhost && system.boardGhost->level != level) system.boardGhost.reset();
  // A replay about to ride (taken at the bike's first step) or riding: no ghost.
  const bool watching = system.playing() || system.HasPlayback() || (run && run->playing());
  if (watching || engine().prefs().GetInt(prefkeys::kGhost) != 0) return;
  // The order is the priority: the chosen ghost, then the leaderboard's, then the level's best.
  // The chosen one is moved from and must not be read afterwards; the leaderboard ghost is copied,
  // so the replay system still has it for another race on this level.
  if (chosen) {
    ghost_ = std::move(chosen);
  } else if (system.boardGhost) {
    ghost_ = system.boardGhost;
  } else if (std::optional<replay::ReplayStore> store = system.store()) {
    ghost_ = store->Ghost(level);
  }
  // A track without positions has no pose to show, so it counts as no ghost and riding() is false.
  if (ghost_ && ghost_->positions.empty()) ghost_.reset();
  if (ghost_) BuildModel();
}

// A bike and rider of plain shapes in one see-through colour.
void GhostRider::BuildModel() {
  Engine& e = engine();
  GameObject& root = e.CreateObject("ghostBike");
  auto glass = Material::Colored(kGhostColor);
  Transform& t = root.transform();
  TyreSettings tyre;
  tyre.radius = 0.36f;
  tyre.rimRadius = 0.24f;
  for (float z : {0.72f, -0.72f}) Shape(e, t, MeshBuilder::Tyre(tyre), {0.0f, 0.0f, z}, Vec3(0.0f), glass);
  Shape(e, t, MeshBuilder::Box({0.24f, 0.3f, 0.9f}), {0.0f, 0.5f, 0.05f}, {-8.0f, 0.0f, 0.0f}, glass);
  Shape(e, t, MeshBuilder::Box({0.08f, 0.6f, 0.08f}), {0.0f, 0.55f, 0.6f}, {-25.0f, 0.0f, 0.0f}, glass);
  Shape(e, t, MeshBuilder::Box({0.7f, 0.05f, 0.05f}), {0.0f, 0.92f, 0.5f}, Vec3(0.0f), glass);
  Shape(e, t, MeshBuilder::Capsule(0.17f, 0.7f), {0.0f, 1.15f, -0.05f}, {20.0f, 0.0f, 0.0f}, glass);
  Shape(e, t, MeshBuilder::Sphere(0.16f), {0.0f, 1.62f, 0.12f}, Vec3(0.0f), glass);
  model_ = &root;
}

void GhostRider::Update() {
  if (!ghost_ || !run) return;
  Vec3 p;
  Quat q;
  if (GameObject* m = model_.get(); m && ghost_->PoseAt(static_cast<float>(run->StepsRidden()), p, q))
    m->transform().SetPositionAndRotation(p, q);
  ShowGap();
}

// At each path node the player reaches first: the player's time there less
// the ghost's.
void GhostRider::ShowGap() {
  const MBike* bike = run->bike();
  const AiMotorv3* tracker = bike ? bike->aiScript.get() : nullptr;
  // The index has to rise past the last node handled, so a node is compared once at most. If it
  // jumps from 3 to 5 between two frames, only node 5 is compared.
  if (!tracker || tracker->pathindex <= lastNode_) return;
  lastNode_ = tracker->pathindex;
  const std::optional<float> there = ghost_->TimeAtNode(lastNode_);
  Text* text = gapText.get();
  if (!there || !text) return;
  // With steps of 0.02 s, 1500 ridden steps make 30.00 s; a ghost that reached this node at 30.45
  // s gives -0.45, shown in the ahead colour.
  const float gap = static_cast<float>(run->StepsRidden()) * ghost_->stepSeconds - *there;
  char line[32];
  std::snprintf(line, sizeof line, "%+.2f", std::round(gap * 100.0f) / 100.0f);
  text->text = line;
  text->color = gap <= 0.0f ? kAhead : kBehind;
}

}  // namespace moto
