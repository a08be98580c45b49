// Scenes shared by the physics tests and benchmark: terrain heightfields and
// a two-wheel rig built like the bike (one body, front and rear wheel
// colliders, centre of mass low, below the axles and the tyres' contact line).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/WheelCollider.h"

namespace moto::test {

// A square terrain centred on the origin: flat for roughness 0, otherwise
// bumps of about `roughness` metres a few metres apart.
inline TerrainCollider& MakeTerrain(Engine& engine, int samples, float spacing, float roughness,
                                    int layer = 8) {
  GameObject& g = engine.CreateObject("Terrain");
  g.SetLayer(layer);
  const float half = (samples - 1) * spacing * 0.5f;
  g.transform().SetPosition(Vec3(-half, 0, -half));
  TerrainCollider& t = g.AddComponent<TerrainCollider>();
  t.terrain.samplesX = t.terrain.samplesZ = samples;
  t.terrain.spacing = spacing;
  t.terrain.height.resize(static_cast<std::size_t>(samples) * samples);
  for (int z = 0; z < samples; ++z)
    for (int x = 0; x < samples; ++x) {
      const float fx = x * spacing, fz = z * spacing;
      const float h =
          roughness * (0.5f * std::sin(fx * 0.9f) * std::cos(fz * 0.7f) +
                       0.3f * std::sin(fx * 2.3f + fz * 1.7f) + 0.2f * std::cos(fz * 3.1f - fx * 0.4f));
      t.terrain.height[static_cast<std::size_t>(z) * samples + x] = h;
    }
  return t;
}

struct TwoWheelRig {
  Rigidbody* body = nullptr;
  WheelCollider* front = nullptr;
  WheelCollider* rear = nullptr;
};

inline WheelCollider& MakeWheel(Engine& engine, GameObject& body, const char* name, float z) {
  GameObject& w = engine.CreateObject(name, &body.transform());
  w.transform().SetLocalPosition(Vec3(0, 0, z));
  WheelCollider& wc = w.AddComponent<WheelCollider>();
  wc.mass = 15.0f;
  wc.radius = 0.35f;
  wc.suspensionDistance = 0.25f;
  wc.suspensionSpring = {35000.0f, 3500.0f, 0.5f};
  // The bike's curves: extremum slip 0.8, asymptote 0.9 / 1.4, stiffness 4 / 3.5.
  wc.forwardFriction = {0.8f, 1.0f, 0.9f, 1.4f, 4.0f};
  wc.sidewaysFriction = {0.8f, 1.0f, 0.9f, 1.4f, 3.5f};
  return wc;
}

// Axles 0.6 m above `at`, wheelbase 1.4 m, 200 kg, facing +z.
inline TwoWheelRig MakeTwoWheelRig(Engine& engine, const Vec3& at, const std::string& name = "Rig") {
  auto batch = engine.DeferAwake();
  GameObject& o = engine.CreateObject(name);
  o.transform().SetPosition(at + Vec3(0, 0.6f, 0));
  BoxCollider& frame = o.AddComponent<BoxCollider>();
  frame.size = Vec3(0.3f, 0.4f, 1.2f);
  frame.center = Vec3(0, 0.35f, 0);
  TwoWheelRig rig;
  rig.front = &MakeWheel(engine, o, "FrontWheel", 0.7f);
  rig.rear = &MakeWheel(engine, o, "RearWheel", -0.7f);
  rig.body = &o.AddComponent<Rigidbody>();
  rig.body->SetMass(200.0f);
  rig.body->angularDrag = 0.5f;
  rig.body->drag = 0.05f;
  rig.body->maxAngularVelocity = 2.0f;
  return rig;
}

// After the rig woke: the mass properties the bike sets.
inline void SetRigMassProperties(TwoWheelRig& rig) {
  rig.body->SetInertiaTensor(Vec3(60.0f, 40.0f, 30.0f));
  rig.body->SetCenterOfMass(Vec3(0, -0.6f, 0));
}

}  // namespace moto::test
