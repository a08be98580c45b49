// A headless engine with helpers that build small physics scenes: ground,
// boxes, balls, terrain and a two-wheel rig laid out like the bike.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "physics/Rigs.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace moto::test {

// Gives each test an engine of its own, since gtest makes a new fixture object per test, and fills
// it with simple bodies. The builders return references to objects that live in that engine, so a
// test can place bodies, advance time with Step and then read where they ended up. Sizes are full
// edge lengths and positions are centres.
class PhysicsTest : public ::testing::Test {
 public:
  static constexpr float kDt = 0.02f;
  static bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

 protected:
  // One rendered frame of exactly one fixed step.
  void Step(int n = 1) {
    // Simulated time is n * 0.02 s, so Step(100) runs two seconds.
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  PhysicsWorld& world() { return PhysicsWorld::Of(engine); }

  GameObject& Ground(float topY = 0.0f, int layer = 0) {
    GameObject& g = engine.CreateObject("Ground");
    g.SetLayer(layer);
    // The slab is 1 m thick, so its centre goes half a metre below the wanted surface: topY = 0
    // makes it span -1 to 0.
    g.transform().SetPosition(Vec3(0, topY - 0.5f, 0));
    g.AddComponent<BoxCollider>().size = Vec3(200, 1, 200);
    return g;
  }

  Rigidbody& Box(const Vec3& at, const Vec3& size = Vec3(1.0f), float mass = 1.0f,
                 const std::string& name = "Box") {
    GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>().size = size;
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.SetMass(mass);
    return rb;
  }

  Rigidbody& Ball(const Vec3& at, float radius = 0.5f, float mass = 1.0f) {
    GameObject& o = engine.CreateObject("Ball");
    o.transform().SetPosition(at);
    o.AddComponent<SphereCollider>().radius = radius;
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.SetMass(mass);
    return rb;
  }

  Engine engine;
};

}  // namespace moto::test
