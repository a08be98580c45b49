// track_calibration [--levels 5,9,f2] [--bikes 0,5,10] [--skills 0.8,1] [--pack]:
// rides every track headless with the computer riders' driver on the
// player's bike, on several bikes and skills, and prints per ride the time,
// the stars the level's own thresholds give it, crashes, airtime (both
// wheels off the ground), the longest flight, seconds off the track and
// the best rival's time; then per level the star thresholds it proposes:
// five stars a little above the best bike's time at full skill (and under
// every rival's), bike 0 at full skill in the middle of the three-to-four
// star band. --pack rides on until the rivals are home too and prints every
// rider's time, place and gap to the winner, and the spread from first to
// last.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bike/AiMotorv3.h"
#include "bike/MBike.h"
#include "common/Numbering.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SystemOrder.h"
#include "platform/ui/UISystem.h"
#include "progress/PrefKeys.h"
#include "scenes/Scenes.h"
#include "scenes/level/LevelLayout.h"
#include "scenes/level/LevelSource.h"
#include "tracking/RiderDriver.h"

namespace moto {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kGiveUp = 420.0f;  // s of race time: a ride this long is stuck

struct Ride {
  int bike = 0;
  float skill = 1.0f;
  bool finished = false, failed = false;
  float time = 0.0f, airtime = 0.0f, longestFlight = 0.0f, offTrack = 0.0f;
  int crashes = 0, stars = 0;
  float rivalBest = 0.0f;  // 0: no rival finished
  // Every rider's finishing time (s, 0: not home), the player's bike first.
  std::vector<std::pair<std::string, float>> arrivals;
};

int Stars(float t, float five, float one) {
  if (five <= 0.0f || one <= five) return 1;
  const float delta = (one - five) / 3.0f;
  if (t <= five) return 5;
  if (t <= five + delta) return 4;
  if (t <= five + 2.0f * delta) return 3;
  if (t <= one) return 2;
  return 1;
}

// Metres from the bike to the track's centreline near its path node.
float FromCentreline(const LevelLayout& L, const AiMotorv3& t, const Vec3& p) {
  const float s =
      L.pathNodes[static_cast<std::size_t>(std::clamp(t.pathindex, 0, int(L.pathNodes.size()) - 1))].s;
  float best = 1e9f;
  for (float d = -24.0f; d <= 24.0f; d += TrackShape::kSampleStep)
    best = std::min(best, glm::length(L.track->At(s + d).xz - Vec2(p.x, p.z)));
  return best;
}

// The rider's name: the object two levels above the bike ("<rider>/bikes/<bike>").
std::string RiderName(const MBike& b) {
  const Transform* up = b.transform().parent();
  up = up ? up->parent() : nullptr;
  return up ? up->gameObject().name() : b.gameObject().name();
}

Ride RideOnce(const RaceSceneName& scene, const LevelLayout& layout, int bikeIndex, float skill, bool pack) {
  Ride ride;
  ride.bike = bikeIndex;
  ride.skill = skill;
  std::string dir = (std::filesystem::temp_directory_path() / "moto-calibration-XXXXXX").string();
  if (!mkdtemp(dir.data())) return ride;
  {
    Engine engine(EngineConfig{.dataDir = dir, .seed = 1, .headless = true});
    RegisterGameScenes(engine.scenes());
    AudioSystem::Of(engine);
    UISystem::Install(engine);
    engine.AddSystem<RenderSystem>(system_order::kRenderer, engine);
    engine.prefs().SetInt(prefkeys::kSecilenMotorInt, bikeIndex);
    const std::string name =
        (scene.kind == LevelKind::FreeRide ? "lvl_freeride" : "lvl") + std::to_string(scene.number);
    if (!engine.scenes().LoadScene(name)) return ride;
    MBike* bike = nullptr;
    std::vector<MBike*> rivals;
    std::vector<float> rivalHome;  // s, each rival's time at the line (0: not yet)
    bool inAir = false;
    float flight = 0.0f;
    const float edge = layout.track->width() * 0.5f + 1.0f;
    for (int frame = 0; frame < int(kGiveUp * 60.0f / 1.2f) + 600; ++frame) {
      engine.Frame(kFrame);
      if (!bike) {
        for (MBike* b : engine.FindObjectsOfType<MBike>())
          if (!b->ai && b->started())
            bike = b;
          else if (b->ai && std::find(rivals.begin(), rivals.end(), b) == rivals.end())
            rivals.push_back(b);
        if (!bike) continue;
        RiderDriver& driver = bike->gameObject().AddComponent<RiderDriver>();
        driver.settings.skill = skill;
        bike->driver = &driver;
      }
      const AiMotorv3* t = bike->aiScript.get();
      if (!t || t->timeAi <= 0.0f) continue;
      const float dt = engine.time().deltaTime;
      const bool air = bike->isFrontWheelInAir && bike->isRearWheelInAir && !bike->crashed;
      if (air) {
        ride.airtime += dt;
        flight += dt;
      }
      if (!air && inAir) ride.longestFlight = std::max(ride.longestFlight, flight), flight = 0.0f;
      inAir = air;
      const float away = FromCentreline(layout, *t, bike->transform().position());
      if (!bike->crashed && away > edge) ride.offTrack += dt;
      if (std::getenv("MOTO_TRACE") && frame % 120 == 0) {
        int zone = -1;
        const Vec3 p = bike->transform().position();
        for (std::size_t z = 0; z < layout.respawnZones.size(); ++z) {
          const Vec3 d = glm::abs(p - layout.respawnZones[z].center) - layout.respawnZones[z].size * 0.5f;
          if (d.x < 0 && d.y < 0 && d.z < 0) zone = int(z);
        }
        std::fprintf(stderr, "t %.1f node %d away %.1f speed %.0f pos %.0f %.0f %.0f zone %d/%zu\n",
                     t->timeAi, t->pathindex, away, bike->bikeSpeed, p.x, p.y, p.z, zone,
                     layout.respawnZones.size());
      }
      rivalHome.resize(rivals.size(), 0.0f);
      for (std::size_t k = 0; k < rivals.size(); ++k) {
        const MBike* r = rivals[k];
        if (rivalHome[k] > 0.0f || !r->aiScript || !r->aiScript->isFinishLine) continue;
        const float rt = rivalHome[k] = r->aiScript->timeAi;  // it counts on past the line
        ride.rivalBest = ride.rivalBest > 0.0f ? std::min(ride.rivalBest, rt) : rt;
      }
      ride.crashes = bike->crashcount;
      if (bike->isFailed) {
        ride.failed = true;
        ride.time = t->timeAi;
        break;
      }
      if (t->isFinishLine && !ride.finished) {
        ride.finished = true;
        ride.time = t->timeAi;
      }
      bool rivalsHome = true;
      for (std::size_t k = 0; k < rivals.size(); ++k)
        rivalsHome &= rivalHome[k] > 0.0f || rivals[k]->isFailed;
      if (ride.finished && (!pack || rivalsHome)) break;
      if (t->timeAi > kGiveUp) {
        if (!ride.finished) ride.time = t->timeAi;
        break;
      }
    }
    if (pack && bike) {
      ride.arrivals.push_back({RiderName(*bike) + " (bike " + std::to_string(bikeIndex) + ", " +
                                   std::to_string(bike->crashcount) + " crashes)",
                               ride.finished ? ride.time : 0.0f});
      for (std::size_t k = 0; k < rivals.size(); ++k) {
        const MBike& r = *rivals[k];
        const auto* d = dynamic_cast<const RiderDriver*>(r.driver.get());
        char who[96];
        std::snprintf(who, sizeof who, "%s (%s, skill %.3f, %d crashes)", RiderName(r).c_str(),
                      r.gameObject().name().c_str(), d ? d->settings.skill : 0.0f, r.crashcount);
        ride.arrivals.push_back({who, k < rivalHome.size() ? rivalHome[k] : 0.0f});
      }
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  ride.stars = ride.finished ? Stars(ride.time, layout.data.maxCoinTime, layout.data.minCoinTime) : 0;
  return ride;
}

// The pack's arrivals, fastest first: place, time, gap to the winner, and
// the spread from first to last (riders not home are listed last).
void PrintArrivals(const std::string& label, const Ride& r) {
  std::vector<std::pair<std::string, float>> home = r.arrivals;
  std::stable_sort(home.begin(), home.end(), [](const auto& a, const auto& b) {
    return (a.second > 0.0f) != (b.second > 0.0f) ? a.second > 0.0f : a.second < b.second;
  });
  float first = 0.0f, last = 0.0f;
  for (std::size_t i = 0; i < home.size(); ++i) {
    const auto& [who, t] = home[i];
    if (t <= 0.0f) {
      std::printf("  %-6s  -  %-44s not home\n", label.c_str(), who.c_str());
      continue;
    }
    if (first <= 0.0f) first = t;
    last = t;
    std::printf("  %-6s %2zu  %-44s %7.2f  +%6.2f\n", label.c_str(), i + 1, who.c_str(), t, t - first);
  }
  if (first > 0.0f)
    std::printf("  %-6s spread %.1f%% (%.2f .. %.2f s)\n", label.c_str(), 100.0f * (last - first) / first,
                first, last);
}

template <class T>
std::vector<T> List(const char* text) {
  std::vector<T> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(static_cast<T>(std::atof(item.c_str())));
  return out;
}

}  // namespace
}  // namespace moto

int main(int argc, char** argv) {
  using namespace moto;
  std::vector<RaceSceneName> scenes;
  std::vector<int> bikes = {0, 5, 10};
  std::vector<float> skills = {0.8f, 1.0f};
  bool pack = false;
  for (int i = 1; i < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--pack") {
      pack = true;
      --i;
    } else if (i + 1 >= argc) {
      std::fprintf(stderr, "track_calibration: %s needs a value\n", flag.c_str());
      return 2;
    } else if (flag == "--bikes")
      bikes = List<int>(argv[i + 1]);
    else if (flag == "--skills")
      skills = List<float>(argv[i + 1]);
    else if (flag == "--levels") {
      std::stringstream in(argv[i + 1]);
      std::string item;
      while (std::getline(in, item, ','))
        scenes.push_back(item[0] == 'f' ? RaceSceneName{LevelKind::FreeRide, std::atoi(item.c_str() + 1)}
                                        : RaceSceneName{LevelKind::Career, std::atoi(item.c_str())});
    } else {
      std::fprintf(stderr,
                   "usage: track_calibration [--levels 5,9,f2] [--bikes 0,5,10] [--skills 0.8,1] [--pack]\n");
      return 2;
    }
  }
  if (scenes.empty())
    for (int n = 1; n <= kCareerLevelCount; ++n) scenes.push_back({LevelKind::Career, n});
  std::printf("%-6s %4s %5s %7s %5s %7s %7s %6s %7s %7s %7s\n", "level", "bike", "skill", "time", "stars",
              "crashes", "air s", "flight", "off s", "rival", "result");
  std::vector<std::string> proposals;
  for (const RaceSceneName& scene : scenes) {
    const LevelLoadResult level = LevelForScene(scene);
    if (!level.level) {
      std::fprintf(stderr, "%s\n", level.error.c_str());
      return 1;
    }
    const LevelLayout layout = LayOutLevel(*level.level);
    const std::string label = (scene.kind == LevelKind::FreeRide ? "f" : "") + std::to_string(scene.number);
    float zero = 0.0f, best = 1e9f, rival = 1e9f;
    const int top = *std::max_element(bikes.begin(), bikes.end());
    for (int b : bikes)
      for (float s : skills) {
        const Ride r = RideOnce(scene, layout, b, s, pack);
        std::printf("%-6s %4d %5.2f %7.2f %5d %7d %7.2f %6.2f %7.1f %7.2f %7s\n", label.c_str(), r.bike,
                    r.skill, r.time, r.stars, r.crashes, r.airtime, r.longestFlight, r.offTrack, r.rivalBest,
                    r.finished ? "done"
                    : r.failed ? "lost"
                               : "stuck");
        if (pack) PrintArrivals(label, r);
        std::fflush(stdout);
        if (!r.finished) continue;
        if (b == 0 && s >= 1.0f) zero = r.time;
        if (b == top) best = std::min(best, r.time);
        if (r.rivalBest > 1.0f) rival = std::min(rival, r.rivalBest);
      }
    if (zero <= 0.0f || best >= 1e9f) {
      proposals.push_back(label + ": no proposal (bike 0 at full skill did not finish)");
      continue;
    }
    float five = 0.0f, delta = 0.0f;
    if (scene.kind == LevelKind::FreeRide) {
      // No rivals: five stars asks for 2% more than the driver does on the
      // best bike, which earns four; the four-to-three star line halfway
      // from its time to bike 0's, which earns three.
      five = std::floor(best * 0.98f);
      delta = 0.5f * (best + zero) - five;
    } else {
      // Five stars within reach of the best bike at the driver's best
      // skill, under every rival; bike 0 inside the four-star band with 5%
      // to spare, so a ride a little off its best keeps four.
      five = std::floor(std::min({best * 1.01f, rival - 1.0f, zero * 0.92f}));
      delta = 1.05f * zero - five;
    }
    const float one = std::ceil(five + 3.0f * delta);
    char line[240];
    std::snprintf(
        line, sizeof line,
        "%s: fiveStarsAtOrUnder %.0f, oneStarAbove %.0f (bike 0 %.1f s, bike %d best %.1f s%s, rivals "
        "%.1f s; now %.0f / %.0f)",
        label.c_str(), five, one, zero, top, best, best > five ? " NOT WITHIN FIVE" : "",
        rival < 1e9f ? rival : 0.0f, layout.data.maxCoinTime, layout.data.minCoinTime);
    proposals.push_back(line);
  }
  std::printf("\nproposed star times:\n");
  for (const std::string& p : proposals) std::printf("  %s\n", p.c_str());
  return 0;
}
