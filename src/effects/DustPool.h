// The dust and clods the bikes throw up: a fixed pool of particles that fly,
// slow in the air, fall and swell into puffs before they vanish. The pool
// draws from its own random numbers, never the game's, so dust can never
// change a race; it is drawn as one mesh of small lit blobs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace moto {

struct DustSettings {
  int capacity = 700;           // particles alive at once; a full pool reuses the oldest
  float gravity = 6.0f;         // m/s^2: dust is light, the air holds it up
  float drag = 2.2f;            // 1/s: share of the speed the air takes each second
  float groundDrag = 6.0f;      // 1/s once a particle has come down to its floor
  float grow = 3.5f;            // size gained per second of age, in multiples of the start size
  std::uint32_t seed = 0x5eed;  // the pool's own random numbers
};

// One burst of particles: where, how fast, how wide the spray, how they look.
struct DustBurst {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};  // m/s, the spray's mean
  float spread = 1.0f;  // m/s of random speed added in every direction
  Color color{0.58f, 0.45f, 0.31f, 1.0f};
  float size = 0.12f;  // m, radius at birth
  float life = 1.2f;   // s
  int count = 1;
};

struct DustParticle {
  Vec3 position{0.0f}, velocity{0.0f};
  Color color{};
  float size = 0.0f, age = 0.0f, life = 0.0f;
  float floor = -1e9f;                // m: a particle never sinks below the ground it came from
  Quat turn{1.0f, 0.0f, 0.0f, 0.0f};  // each blob at its own angle, so a cloud never looks like a lattice
  Vec3 stretch{1.0f};                 // and of its own shape
  bool alive = false;
};

// What the camera sees of the dust.
struct DustView {
  Frustum frustum;
  Vec3 eye{0.0f};
  float margin = 0.0f;      // metres each blob's box is grown by (for a view a frame behind the camera)
  float fineWithin = 1e9f;  // metres from the eye within which blobs keep every face
};

class DustPool {
 public:
  explicit DustPool(DustSettings settings = {});

  void Emit(const DustBurst& burst);
  void Step(float dt);
  // The live particles as blobs (one octahedron each) into `mesh`; with a
  // view, only those whose blob reaches into it, and those beyond its
  // `fineWithin` as tetrahedra (half the triangles; a blob there is a few
  // pixels across).
  void WriteMesh(Mesh& mesh, const DustView* view = nullptr) const;

  int alive() const;
  int capacity() const { return static_cast<int>(particles_.size()); }
  const std::vector<DustParticle>& particles() const { return particles_; }
  const DustSettings& settings() const { return settings_; }
  // Radius of a particle now: it swells with age and shrinks away at the
  // end of its life (the blobs are opaque, so they fade by size).
  float RadiusOf(const DustParticle& p) const;

 private:
  DustSettings settings_;
  std::vector<DustParticle> particles_;
  std::size_t next_ = 0;  // the slot the next particle takes
  Random random_;
};

// The pool in the scene: steps with the game's time (so it holds still in
// a pause) and redraws its mesh every frame, of the blobs the main camera
// can see (the dust behind it or off to the side is most of the pool, and
// every blob sent is six vertices uploaded and shaded on the main thread).
// Every bike's WheelDust feeds one.
class DustCloud : public Behaviour {
 public:
  DustPool pool;
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;

  // The mesh on this object; call once when building the scene.
  void Build();
  void LateUpdate() override;
};

}  // namespace moto
