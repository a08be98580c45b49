// A bike put on the grid or back on the track after a restart is moved there
// in one step while held still; nothing hanging on it (the rider's sway body
// on its joint, the ragdoll's bones) may take that jump as a speed. Every
// body of the race stays under a sane speed through the start and a respawn.
#include <gtest/gtest.h>

#include <string>

#include "RaceRun.h"
#include "platform/physics/Rigidbody.h"

namespace moto::test {
namespace {

constexpr float kSane = 60.0f;  // m/s: 216 km/h, faster than anything rides

struct Fastest {
  float speed = 0.0f;
  std::string body;
};

void Watch(Engine& e, Fastest& f) {
  for (Rigidbody* r : e.FindObjectsOfType<Rigidbody>()) {
    const float v = glm::length(r->velocity());
    if (v > f.speed) f = {v, r->gameObject().name()};
  }
}

TEST(StartAndRespawn, NoBodyIsFlungByTheMoveIntoPlace) {
  RaceRun run("lvl1");
  ASSERT_TRUE(run.Ready());
  Fastest start;
  for (int i = 0; i < 600 && !run.countdown->Basladi; ++i) {
    run.engine->Frame(kFrame);
    Watch(*run.engine, start);
  }
  for (int i = 0; i < 60; ++i) {
    run.engine->Frame(kFrame);
    Watch(*run.engine, start);
  }
  EXPECT_LT(start.speed, kSane) << start.body << " at the start";

  // Ridden off the grid for a few seconds, then put back by the restart.
  run.bike->outsideControls->Vertical = 1.0f / 1.112f;
  for (int i = 0; i < 240; ++i) run.engine->Frame(kFrame);
  run.bike->restartSignal = run.bike->restartBike = true;
  Fastest respawn;
  for (int i = 0; i < 150; ++i) {
    run.engine->Frame(kFrame);
    Watch(*run.engine, respawn);
  }
  EXPECT_LT(respawn.speed, kSane) << respawn.body << " after the respawn";
}

}  // namespace
}  // namespace moto::test
