// The soak ride: every race scene in turn (career, quick race, free ride),
// each for a slice of game time, with every bike on seeded random inputs:
// stretches ridden by the computer riders' driver mixed with stretches of
// random throttle, brake and steering. Every fixed step checks that no body
// has a NaN or runaway position, velocity or rotation, that every bike stays
// inside its level's world and is back on the terrain within 10 s of leaving
// it; a bike that makes no progress along the track for 20 s asks for the
// restart a player would press and is ridden by the driver from there; one
// that has not gained a node 60 s after its last gain is a stuck bike. After
// each scene the process's resident memory must come back to within a few MB
// of what it was after the first.
//
// Usage: bench_soak [--hours H] [--scene-seconds S] [--seed N] [--memory-slack MB] [--verbose]
//                   [--scene NAME] [--trace BIKE]   (one scene again; a bike's state every second)
// Prints simulated hours per wall second and every fault; exit status 1 when
// it found any, 2 for a bad argument.
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bike/AiMotorv3.h"
#include "bike/MBike.h"
#include "bike/RaceFacts.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/UISystem.h"
#include "scenes/Scenes.h"
#include "scenes/level/LevelSource.h"
#include "tracking/RiderDriver.h"

namespace moto {

void AddHeadlessRenderer(Engine& engine);  // HeadlessRenderer.cpp

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRestartAfter = 20.0f;  // s without progress before the rider presses restart
constexpr float kStuckAfter = 60.0f;    // s without progress: the restart did not bring it back
// The world: the terrain's square and the respawn walls around it (200 m
// deep, 2000 m high, LevelLayout.cpp), which put back a bike that leaves the
// square. Past them nothing would.
constexpr float kWorldMargin = 200.0f;  // m past the terrain's edge
constexpr float kLowest = -1000.0f;     // m
constexpr float kHighest = 1000.0f;     // m
constexpr float kOutsideFor = 10.0f;    // s off the terrain's square: the walls did not bring it back
constexpr float kFastest = 300.0f;      // m/s: no bike or ragdoll part gets near it
constexpr float kFastestSpin = 500.0f;  // rad/s

struct Options {
  double hours = 0.05;
  double sceneSeconds = 300.0;  // game time per scene visit
  std::uint64_t seed = 1;
  double memorySlackMb = 8.0;
  bool verbose = false;
  std::string scene;  // only this scene (its seed as in the full round)
  std::string trace;  // a bike whose state is printed every second
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool value = i + 1 < argc;
    char* end = nullptr;
    if (a == "--verbose")
      o.verbose = true;
    else if (a == "--hours" && value)
      o.hours = std::strtod(argv[++i], &end);
    else if (a == "--scene-seconds" && value)
      o.sceneSeconds = std::strtod(argv[++i], &end);
    else if (a == "--memory-slack" && value)
      o.memorySlackMb = std::strtod(argv[++i], &end);
    else if (a == "--seed" && value)
      o.seed = std::strtoull(argv[++i], &end, 10);
    else if (a == "--scene" && value)
      o.scene = argv[++i];
    else if (a == "--trace" && value)
      o.trace = argv[++i];
    else {
      std::fprintf(stderr, "bench_soak: unknown or incomplete option '%s'\n", a.c_str());
      return false;
    }
    if (end && *end) {
      std::fprintf(stderr, "bench_soak: '%s' is not a number\n", argv[i]);
      return false;
    }
  }
  if (!(o.hours > 0) || !(o.sceneSeconds > 0)) {
    std::fprintf(stderr, "bench_soak: --hours and --scene-seconds need a number above 0\n");
    return false;
  }
  return true;
}

double ResidentMb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::vector<std::string> RaceScenes() {
  std::vector<std::string> names;
  for (int n = 1; n <= 20; ++n) names.push_back("lvl" + std::to_string(n));
  for (int n = 1; n <= 20; ++n) names.push_back("level" + std::to_string(n));
  for (int n = 1; n <= 4; ++n) names.push_back("lvl_freeride" + std::to_string(n));
  return names;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quat& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

// The soak's rider on every bike: the computer riders' driver on driven
// stretches, fixed random control values on the others.
class SoakDriver final : public BikeDriver {
 public:
  Ref<BikeDriver> inner;
  bool driven = true;
  float vertical = 0.0f, horizontal = 0.0f;

  void Drive(MBike& bike, float dt, float& v, float& h) override {
    if (driven && inner) {
      inner->Drive(bike, dt, v, h);
      return;
    }
    v = vertical;
    h = horizontal;
  }
};

// One bike's rider: its inputs and its progress along the track.
struct Rider {
  Ref<MBike> bike;
  Ref<SoakDriver> driver;
  std::mt19937_64 random;
  float stretchLeft = 0.0f;  // s of game time left in the current stretch
  bool driven = true;
  float vertical = 0.0f, horizontal = 0.0f;  // the random stretch's control values
  long best = -1;                            // furthest node reached, laps unwrapped
  long lap = 0;
  int lastNode = -1;
  float sinceProgress = 0.0f;  // s of game time
  float outside = 0.0f;        // s of game time off the terrain's square
  bool restarted = false, rebased = false, reportedStuck = false;
};

// Every fixed step, after the physics step: the checks and the next inputs.
class SoakMonitor final : public EngineSystem {
 public:
  static constexpr int kOrder = PhysicsWorld::kSystemOrder + 1;

  SoakMonitor(Engine& engine, std::vector<std::string>& faults, std::string trace)
      : engine_(engine), faults_(faults), trace_(std::move(trace)) {}

  void BeginScene(const std::string& name, float worldSize, std::uint64_t seed) {
    scene_ = name;
    worldSize_ = worldSize;
    seed_ = seed;
    riders_.clear();
    time_ = 0.0f;
    faultsBefore_ = faults_.size();
  }
  void EndScene() { riders_.clear(); }
  // Fixed steps that showed each fault, in the order of `faults`.
  std::vector<long> stepCounts;
  double steps = 0;
  float time() const { return time_; }
  // Every bike has finished or lost its race (nothing more to ride).
  bool AllDone() const {
    if (riders_.empty()) return false;
    for (const Rider& r : riders_)
      if (!Done(r)) return false;
    return true;
  }

  void FixedStep(float dt) override {
    if (scene_.empty()) return;
    steps += 1;
    time_ += dt;
    AdoptBikes();
    CheckBodies();
    for (Rider& r : riders_) {
      if (!r.bike) continue;
      CheckBike(r, dt);
      Progress(r, dt);
      Steer(r, dt);
      Trace(r);
    }
  }

 private:
  void Fault(const std::string& what) {
    // One line per kind of fault and scene, so a broken state does not fill the log.
    // Later steps with the same fault only count towards its line.
    const std::string key = scene_ + what.substr(0, what.find(':'));
    auto [it, first] = lines_.try_emplace(key, faults_.size());
    if (!first) {
      stepCounts[it->second] += 1;
      return;
    }
    char line[512];
    std::snprintf(line, sizeof line, "%s at %.2f s: %s", scene_.c_str(), time_, what.c_str());
    faults_.push_back(line);
    stepCounts.push_back(1);
    std::fprintf(stderr, "bench_soak: fault: %s\n", line);
  }

  static bool Done(const Rider& r) {
    const MBike* b = r.bike.get();
    if (!b) return true;
    if (b->aiScript && (b->aiScript->isFinishLine || b->aiScript->isAfterFinish)) return true;
    // The player's lost race stops every bike on the track, rivals included.
    if (b->crashFail && b->crashFail->isFail) return true;
    return b->ai && b->isFailed;
  }

  void AdoptBikes() {
    for (MBike* bike : engine_.FindObjectsOfType<MBike>()) {
      bool known = false;
      for (const Rider& r : riders_) known = known || r.bike.get() == bike;
      if (known || !bike->started()) continue;
      Rider r;
      r.bike = bike;
      r.random.seed(seed_ * 1000003u + riders_.size());
      // The player's bike gets the driver as --bot gives it; opponents keep theirs.
      Ref<BikeDriver> inner = bike->driver;
      if (!inner) inner = &bike->gameObject().AddComponent<RiderDriver>();
      SoakDriver& soak = bike->gameObject().AddComponent<SoakDriver>();
      soak.inner = inner;
      bike->driver = &soak;
      r.driver = &soak;
      riders_.push_back(std::move(r));
    }
  }

  void CheckBodies() {
    for (Rigidbody* body : engine_.FindObjectsOfType<Rigidbody>()) {
      const std::string& name = body->gameObject().name();
      const Vec3 p = body->transform().position();
      const Quat q = body->transform().rotation();
      const Vec3 v = body->velocity(), w = body->angularVelocity();
      if (!Finite(p) || !Finite(q) || !Finite(v) || !Finite(w)) {
        Fault(Str("not a number: ", name, " position ", p.x, " ", p.y, " ", p.z, " velocity ", v.x, " ", v.y,
                  " ", v.z));
      } else if (body->isKinematic()) {
        // Moved by its transform (a bike held on the grid): its velocity is
        // the last move over a step, a teleport included, and never felt.
      } else if (glm::length(v) > kFastest || glm::length(w) > kFastestSpin) {
        Fault(
            Str("runaway body: ", name, " at ", glm::length(v), " m/s spinning ", glm::length(w), " rad/s"));
      } else if (std::fabs(glm::length(q) - 1.0f) > 1e-3f) {
        Fault(Str("rotation not a unit quaternion: ", name, " length ", glm::length(q)));
      }
    }
  }

  void CheckBike(Rider& r, float dt) {
    const Vec3 p = r.bike->transform().position();
    if (!Finite(p)) return;  // told above
    const auto within = [&](float margin) {
      return p.x >= -margin && p.z >= -margin && p.x <= worldSize_ + margin && p.z <= worldSize_ + margin;
    };
    if (!within(kWorldMargin) || p.y < kLowest || p.y > kHighest)
      Fault(Str("out of the world: ", r.bike->gameObject().name(), " at ", p.x, " ", p.y, " ", p.z));
    r.outside = within(0.0f) ? 0.0f : r.outside + dt;
    if (r.outside > kOutsideFor)
      Fault(Str("not brought back: ", r.bike->gameObject().name(), " off the terrain for ", kOutsideFor,
                " s, at ", p.x, " ", p.y, " ", p.z));
  }

  void Progress(Rider& r, float dt) {
    MBike& b = *r.bike;
    if (!b.aiScript || !b.dB1 || !b.dB1->Basladi || Done(r)) {
      r.sinceProgress = 0.0f;
      return;
    }
    const int node = b.aiScript->currentPathObjv2;
    const long count = long(b.aiScript->path.size());
    if (r.lastNode >= 0 && count > 0) {
      if (node < r.lastNode - count / 2)
        ++r.lap;
      else if (node > r.lastNode + count / 2)
        --r.lap;
    }
    r.lastNode = node;
    const long at = r.lap * count + node;
    // Once the restart has put the bike back, progress counts from there.
    if (r.restarted && !r.rebased && !b.restartBike) {
      r.best = at;
      r.rebased = true;
    }
    if (at > r.best) {
      r.best = at;
      r.sinceProgress = 0.0f;
      r.restarted = r.rebased = r.reportedStuck = false;
      return;
    }
    r.sinceProgress += dt;
    if (r.sinceProgress >= kRestartAfter && !r.restarted && !b.crashed && !b.restartBike) {
      b.restartSignal = b.restartBike = true;  // the player's restart button
      r.restarted = true;
    }
    if (r.sinceProgress >= kStuckAfter && !r.reportedStuck) {
      const Vec3 p = b.transform().position();
      Fault(Str("stuck: ", b.gameObject().name(), " no progress past node ", node, " for ", kStuckAfter,
                " s, the restart and the driver did not bring it on, at ", p.x, " ", p.y, " ", p.z));
      r.reportedStuck = true;
    }
  }

  // Stretches of 0.5 .. 4 s: three in five ridden by the driver, the others
  // random throttle (mostly on), brake and steering.
  void Steer(Rider& r, float dt) {
    r.stretchLeft -= dt;
    if (r.stretchLeft <= 0.0f) {
      std::uniform_real_distribution<float> unit(0.0f, 1.0f);
      r.stretchLeft = 0.5f + 3.5f * unit(r.random);
      r.driven = unit(r.random) < 0.6f;
      r.vertical = unit(r.random) < 0.75f ? unit(r.random) : -unit(r.random);
      r.horizontal = 2.0f * unit(r.random) - 1.0f;
    }
    if (!r.driver) return;
    // After a restart the driver rides until the bike gains ground again.
    r.driver->driven = r.driven || r.restarted;
    r.driver->vertical = r.vertical;
    r.driver->horizontal = r.horizontal;
  }

  void Trace(const Rider& r) const {
    const MBike& b = *r.bike;
    if (trace_.empty() || b.gameObject().name() != trace_) return;
    const double t = double(time_);
    if (std::floor(t) == std::floor(t - 0.0199)) return;  // once a second
    const Vec3 p = b.transform().position();
    // What each wheel stands on ("-" in the air), so a bike that goes nowhere shows why.
    std::string ground;
    for (const WheelCollider* w : {b.coll_frontWheel.get(), b.coll_rearWheel.get()}) {
      WheelHit hit;
      ground += w && w->GetGroundHit(hit) && hit.collider ? " " + hit.collider->gameObject().name() : " -";
    }
    std::fprintf(stderr, "trace %.0f s node %d best %ld at %.1f %.1f %.1f %.1f km/h%s%s%s%s%s%s wheels%s%s\n",
                 t, b.aiScript ? b.aiScript->currentPathObjv2 : -1, r.best, p.x, p.y, p.z, b.bikeSpeed,
                 r.driven ? " driven" : " random", b.crashed ? " crashed" : "",
                 b.restartBike ? " restarting" : "", b.flashTimer ? " blinking" : "",
                 b.ragdoll ? " thrown" : "", Done(r) ? " done" : "", ground.c_str(),
                 b.rb && b.rb->isKinematic() ? " held" : "");
  }

  Engine& engine_;
  std::vector<std::string>& faults_;
  std::string trace_;
  std::vector<Rider> riders_;
  std::map<std::string, std::size_t> lines_;  // fault kind and scene -> its line
  std::string scene_;
  float worldSize_ = 600.0f;
  std::uint64_t seed_ = 1;
  float time_ = 0.0f;
  std::size_t faultsBefore_ = 0;
};

float WorldSize(const std::string& scene) {
  const auto name = ParseRaceSceneName(scene);
  if (!name) return 600.0f;
  const LevelLoadResult level = LevelForScene(*name);
  return level.level ? level.level->terrain.size : 600.0f;
}

}  // namespace
}  // namespace moto

int main(int argc, char** argv) {
  using namespace moto;
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  const std::string dir = std::filesystem::temp_directory_path() / ("moto-soak-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  Log::SetStderr(options.verbose);

  std::vector<std::string> faults;
  EngineConfig config;
  config.dataDir = dir;
  config.seed = options.seed;
  Engine engine(config);
  RegisterGameScenes(engine.scenes());
  engine.scenes().Register("soak_between", [](Engine& e) { e.CreateObject("between"); });
  AudioSystem::Of(engine);
  UISystem::Install(engine);
  AddHeadlessRenderer(engine);
  SoakMonitor& monitor = engine.AddSystem<SoakMonitor>(SoakMonitor::kOrder, engine, faults, options.trace);

  const std::vector<std::string> scenes = RaceScenes();
  std::size_t only = scenes.size();  // --scene: its place in the round
  for (std::size_t k = 0; k < scenes.size(); ++k)
    if (scenes[k] == options.scene) only = k;
  if (!options.scene.empty() && only == scenes.size()) {
    std::fprintf(stderr, "bench_soak: there is no race scene '%s'\n", options.scene.c_str());
    return 2;
  }
  const double target = options.hours * 3600.0;
  const auto wallStart = std::chrono::steady_clock::now();
  double simulated = 0.0, firstMb = 0.0, highestMb = 0.0, lastMb = 0.0;
  int rides = 0;
  for (std::size_t i = 0; simulated < target; ++i) {
    const std::size_t visit = only < scenes.size() ? only + i * scenes.size() : i;
    const std::string& scene = scenes[visit % scenes.size()];
    monitor.BeginScene(scene, WorldSize(scene), options.seed + visit);
    engine.scenes().LoadScene(scene);
    const double slice = std::min(options.sceneSeconds, target - simulated);
    float linger = 0.0f;
    while (monitor.time() < slice && engine.scenes().activeSceneName() == scene) {
      engine.Frame(kFrame);
      if (monitor.AllDone() && (linger += kFrame) > 2.0f) break;
    }
    simulated += monitor.time();
    monitor.EndScene();
    engine.scenes().LoadScene("soak_between");
    for (int f = 0; f < 3; ++f) engine.Frame(kFrame);
    malloc_trim(0);
    lastMb = ResidentMb();
    if (rides++ == 0) firstMb = lastMb;
    highestMb = std::max(highestMb, lastMb);
    // One line a scene, so a long run can be read while it goes on.
    std::fprintf(stderr,
                 "bench_soak: %s %.0f s of game time, %.2f simulated hours so far, resident %.1f MB\n",
                 scene.c_str(), monitor.time(), simulated / 3600.0, lastMb);
    if (lastMb > firstMb + options.memorySlackMb) {
      char line[256];
      std::snprintf(line, sizeof line, "%s: resident memory %.1f MB after the scene, %.1f MB after the first",
                    scene.c_str(), lastMb, firstMb);
      faults.push_back(line);
      monitor.stepCounts.push_back(1);
      std::fprintf(stderr, "bench_soak: fault: %s\n", line);
      firstMb = lastMb;  // told once per step up
    }
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf(
      "soak: %.2f simulated hours (%d scene rides, %.0f fixed steps) in %.0f s of wall time: %.2f simulated "
      "hours per wall second\n",
      simulated / 3600.0, rides, monitor.steps, wall, simulated / 3600.0 / wall);
  std::printf(
      "soak: resident memory after the first scene %.1f MB, after the last %.1f MB, highest %.1f MB\n",
      firstMb, lastMb, highestMb);
  std::printf("soak: %zu faults\n", faults.size());
  for (std::size_t i = 0; i < faults.size(); ++i)
    std::printf("  %s (%ld steps)\n", faults[i].c_str(), monitor.stepCounts[i]);
  std::filesystem::remove_all(dir);
  return faults.empty() ? 0 : 1;
}
