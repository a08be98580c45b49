// The computer riders race: on levels 1 and 2 the four bikes, the player's
// ridden by the driver too, all finish, none of them crashes in the first
// seconds off the grid, they seldom touch (each pair coming within a
// handlebar's width counts once), and they come home within about 10% of
// one another (MOTO_PACK_SCENE=lvl3 rides another track and prints its
// arrivals). Past the line each bike rolls on, pulls aside of the racing
// line to a spot of its own and stops there: no pile-up at the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RaceRun.h"
#include "tracking/RiderDriver.h"

namespace moto::test {
namespace {

struct Arrival {
  std::vector<float> times;  // s, every bike that finished
  std::string who;           // their names and times, in the order they finished
  int startCrashes = 0;      // in the first 7 s
  int contacts = 0;          // times two bikes came within kTouch of each other
  // Past the line, once every bike is home and has had time to stop:
  int contactsAfter = 0;     // bikes within kTouch of each other after the first was home
  float closest = 1e9f;      // m between the two nearest stopped bikes
  float leastAside = 1e9f;   // m off the path of the stopped bike nearest to it
  float leastRolled = 1e9f;  // m along the path from the line of the one that stopped soonest
  float fastest = 0.0f;      // km/h of the fastest bike at the end
};

constexpr float kTouch = 1.0f;  // m between two bikes' centres: side by side, bars touching

// Counts each pair of bikes on the track coming within kTouch once until
// they part again.
void CountContacts(const std::vector<MBike*>& bikes, std::vector<bool>& close, int& contacts) {
  std::size_t k = 0;
  for (std::size_t i = 0; i < bikes.size(); ++i)
    for (std::size_t j = i + 1; j < bikes.size(); ++j, ++k) {
      const bool near =
          !bikes[i]->rb->isKinematic() && !bikes[j]->rb->isKinematic() &&
          glm::length(bikes[i]->transform().position() - bikes[j]->transform().position()) < kTouch;
      if (near && !close[k]) ++contacts;
      close[k] = near;
    }
}

Arrival RacePack(const char* scene) {
  RaceRun run(scene);
  EXPECT_TRUE(run.Ready());
  if (!run.Ready()) return {};
  const std::vector<MBike*> bikes = run.DriveThePack();
  run.RunToStart();
  Arrival a;
  std::vector<bool> done(bikes.size(), false);
  std::vector<bool> close(bikes.size() * bikes.size(), false);
  int contactsAtFirstHome = 0;
  for (int frame = 0; frame < 300 * 50; ++frame) {
    run.engine->Frame(kFrame);
    CountContacts(bikes, close, a.contacts);
    for (std::size_t i = 0; i < bikes.size(); ++i) {
      AiMotorv3* t = bikes[i]->aiScript.get();
      if (frame < 7 * 50 && bikes[i]->crashed && !done[i]) {
        ++a.startCrashes;
        done[i] = true;
      }
      if (frame == 7 * 50) done.assign(bikes.size(), false);
      if (frame > 7 * 50 && t && t->isFinishLine && !done[i]) {
        if (a.times.empty()) contactsAtFirstHome = a.contacts;
        done[i] = true;
        a.times.push_back(t->timeAi);
        a.who += " " + bikes[i]->gameObject().name() + " " + std::to_string(t->timeAi).substr(0, 5);
      }
    }
    if (a.times.size() == bikes.size()) break;
  }
  if (a.times.size() != bikes.size()) return a;
  // The run-out: contacts counted from the first bike home on, then where
  // every bike stands 15 s after the last one came home.
  a.contactsAfter = a.contacts - contactsAtFirstHome;
  std::vector<bool> closeAfter(bikes.size() * bikes.size(), false);
  for (int frame = 0; frame < 15 * 50; ++frame) {
    run.engine->Frame(kFrame);
    CountContacts(bikes, closeAfter, a.contactsAfter);
  }
  for (std::size_t i = 0; i < bikes.size(); ++i) {
    const Vec3 p = bikes[i]->transform().position();
    // The nearest node of the start straight and the lap's first bends.
    int nearest = 0;
    for (int k = 1; k < 40; ++k)
      if (glm::length(p - run.Node(k)) < glm::length(p - run.Node(nearest))) nearest = k;
    const Vec3 way = glm::normalize(run.Node(nearest + 1) - run.Node(nearest));
    const Vec3 right = glm::normalize(Vec3(way.z, 0.0f, -way.x));
    a.leastAside = std::min(a.leastAside, std::fabs(glm::dot(p - run.Node(nearest), right)));
    a.leastRolled = std::min(a.leastRolled, 4.0f * float(nearest));
    a.fastest = std::max(a.fastest, bikes[i]->bikeSpeed);
    for (std::size_t j = i + 1; j < bikes.size(); ++j)
      a.closest = std::min(a.closest, glm::length(p - bikes[j]->transform().position()));
  }
  return a;
}

TEST(PackRace, FourRidersFinishCloseTogetherWithoutAStartPileUp) {
  const char* env = std::getenv("MOTO_PACK_SCENE");
  const std::vector<const char*> scenes =
      env ? std::vector<const char*>{env} : std::vector<const char*>{"lvl1", "lvl2"};
  for (const char* scene : scenes) {
    SCOPED_TRACE(scene);
    const Arrival a = RacePack(scene);
    std::printf("%s arrivals:%s, start crashes %d, contacts %d\n", scene, a.who.c_str(), a.startCrashes,
                a.contacts);
    ASSERT_EQ(a.times.size(), 4u);
    EXPECT_EQ(a.startCrashes, 0);
    EXPECT_LE(a.contacts, 3) << "the pack rides into one another";  // lvl1 0, lvl2 1 as they ride now
    const auto [lo, hi] = std::minmax_element(a.times.begin(), a.times.end());
    EXPECT_LT(*hi, *lo * 1.10f);
    std::printf(
        "%s run-out: contacts %d, closest %.2f m, least aside %.2f m, least rolled %.0f m, "
        "fastest %.1f km/h\n",
        scene, a.contactsAfter, a.closest, a.leastAside, a.leastRolled, a.fastest);
    EXPECT_EQ(a.contactsAfter, 0) << "the bikes home ride into one another";
    EXPECT_GT(a.closest, 2.5f) << "two bikes stopped side by side";
    EXPECT_GT(a.leastAside, 2.0f) << "a bike stopped on the racing line";
    EXPECT_GT(a.leastRolled, 20.0f) << "a bike stopped dead at the line";
    EXPECT_LT(a.fastest, 2.0f) << "a bike still rolling 15 s after the last came home";
  }
}

}  // namespace
}  // namespace moto::test
