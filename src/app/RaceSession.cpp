#include "app/RaceSession.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "ads/HouseAdsSetup.h"
#include "bike/AiMotorv3.h"
#include "bike/MBike.h"
#include "common/Interp.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SystemOrder.h"
#include "platform/ui/UISystem.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"
#include "race/denemeFinishv2.h"
#include "race/oynamaEkranYonetim.h"
#include "scenes/level/LevelSource.h"
#include "scenes/level/TrackShape.h"
#include "tracking/RiderDriver.h"

namespace moto {

namespace {
constexpr float kLingerSeconds = 1.0f;  // game time the finished race goes on before the run stops
constexpr float kLeastFlight = 0.1f;    // s: shorter hops off a bump are not jumps
const char* FeatureName(FeatureKind k) {
  switch (k) {
    case FeatureKind::Tabletop:
      return "tabletop";
    case FeatureKind::Double:
      return "double";
    case FeatureKind::Triple:
      return "triple";
    case FeatureKind::StepUp:
      return "stepUp";
    case FeatureKind::StepDown:
      return "stepDown";
    case FeatureKind::Whoops:
      return "whoops";
    case FeatureKind::Roller:
      return "roller";
    case FeatureKind::Berm:
      return "berm";
    case FeatureKind::OffCamber:
      return "offCamber";
  }
  return "feature";
}
constexpr float kLeastTakeoff = 10.0f;  // km/h: slower "flights" are a bike put back after a crash

MBike* PlayersBike(Engine& engine) {
  for (MBike* bike : engine.FindObjectsOfType<MBike>())
    if (!bike->ai) return bike;
  return nullptr;
}
}  // namespace

RaceSession::RaceSession(Engine& engine, RaceRequest request) : engine_(engine), request_(request) {
  if (request_.level == 0) return;
  if (const auto scene = ParseRaceSceneName(SceneName())) level_ = LevelForScene(*scene).level;
  // Only the centre line's plan is needed, so the ground under it is flat.
  if (level_) track_ = std::make_shared<TrackShape>(level_->track, [](float, float) { return 0.0f; });
}

std::string RaceSession::SceneName() const {
  return (request_.freeRide ? "lvl_freeride" : "lvl") + std::to_string(request_.level);
}

void RaceSession::EndFrame() {
  ++frames_;
  Select();
  AttachDriver();
  Observe();
  WatchFlight();
}

// The career menu's start control writes the level to the key and the
// store; the store clears both at its set-up, so this waits for that.
void RaceSession::Select() {
  playerPrefsDegerleri* store = playerPrefsDegerleri::control.get();
  if (request_.level == 0 || selected_ || !store || !store->started()) return;
  selected_ = true;
  if (request_.freeRide) {
    engine_.prefs().SetInt(prefkeys::kFreerideLvl, request_.level);
    store->freerideSecilenLevel = request_.level;
  } else {
    engine_.prefs().SetInt(prefkeys::kSecilenLevel, request_.level);
    store->secilenLevel = request_.level;
  }
}

// Every race scene that starts while --bot is given gets the driver on the
// player's bike, once the scene has kept the chosen one.
void RaceSession::AttachDriver() {
  if (!request_.bot || drivenScene_ == engine_.scenes().activeSceneHandle()) return;
  MBike* bike = PlayersBike(engine_);
  if (!bike || !bike->started()) return;
  RiderDriver& driver = bike->gameObject().AddComponent<RiderDriver>();
  bike->driver = &driver;
  drivenScene_ = engine_.scenes().activeSceneHandle();
  Log::Info("the computer riders' driver rides the player's bike");
}

void RaceSession::Observe() {
  MBike* bike = PlayersBike(engine_);
  if (!bike) return;
  crashes_ = bike->crashcount;
  if (done_) return;
  const auto* screen = engine_.FindObjectOfType<oynamaEkranYonetim>();
  const auto* finish = engine_.FindObjectOfType<denemeFinishv2>();
  if (!finished_ && !failed_) {
    if (screen && screen->isFinish && finish && finish->finishSayac > 0) {
      finished_ = true;
      time_ = finish->currentLevelTime;
      stars_ = finish->starForTime;
      coins_ = finish->totalGainedCoin;
    } else if (bike->isFailed) {
      failed_ = true;
      if (bike->aiScript) time_ = bike->aiScript->timeAi;
    }
    return;
  }
  afterEnd_ += engine_.time().deltaTime;
  if (afterEnd_ >= kLingerSeconds) done_ = true;
}

// The centre line's metres nearest the bike on the ground plan.
float RaceSession::AlongTrack(const MBike& bike, float* off) const {
  if (!track_) return 0.0f;
  const Vec3 p = bike.transform().position();
  float best = kInfinity, s = 0.0f;
  for (const TrackSample& t : track_->samples()) {
    const Vec2 d = t.xz - Vec2(p.x, p.z);
    if (const float d2 = glm::dot(d, d); d2 < best) {
      best = d2;
      s = t.s;
    }
  }
  if (off) *off = std::sqrt(best);
  return s;
}

// Both wheels off the ground from one step to the next is a flight; the
// odometer and the centre line place it along the track.
void RaceSession::WatchFlight() {
  MBike* bike = PlayersBike(engine_);
  if (!bike || !bike->rb || done_ || finished_ || !bike->coll_rearWheel || !bike->coll_frontWheel) return;
  if (!bike->dB1 || !bike->dB1->Basladi || bike->crashed || bike->restartBike || bike->flashTimer) {
    flying_ = false;
    return;
  }
  const float dt = engine_.time().deltaTime;
  ridden_ += std::fabs(bike->bikeSpeed) / 3.6f * dt;
  const bool air = !bike->coll_rearWheel->isGrounded() && !bike->coll_frontWheel->isGrounded();
  const float y = bike->transform().position().y;
  if (air && !flying_) {
    Flight f{ridden_,         0.0f, 0.0f, bike->aiScript ? bike->aiScript->timeAi : 0.0f, 0.0f,
             bike->bikeSpeed, 0.0f};
    f.along = AlongTrack(*bike, &f.off);
    flights_.push_back(f);
    takeoffY_ = y;
  }
  if (air) {
    flights_.back().airtime += dt;
    flights_.back().height = std::max(flights_.back().height, y - takeoffY_);
  } else if (flying_ && flights_.back().airtime < kLeastFlight) {
    flights_.pop_back();
  }
  flying_ = air;
}

std::string RaceSession::TelemetryJson() const {
  auto hundredths = [](float v) { return std::round(double(v) * 100.0) / 100.0; };
  nlohmann::json jumps = nlohmann::json::array();
  float total = 0.0f;
  for (const Flight& f : flights_) {
    if (f.airtime < kLeastFlight || f.takeoffKmh < kLeastTakeoff) continue;
    jumps.push_back({{"time", hundredths(f.time)},
                     {"metres", std::round(f.metres)},
                     {"along", std::round(f.along)},
                     {"off", hundredths(f.off)},
                     {"airtime", hundredths(f.airtime)},
                     {"takeoffKmh", std::round(f.takeoffKmh)},
                     {"height", hundredths(f.height)}});
    total += f.airtime;
  }
  nlohmann::json features = nlohmann::json::array();
  // m from the centre line: the ridden width and the near half of its shoulder, where the shapes still are
  const float onTrack = level_ ? 0.5f * (level_->track.width + level_->track.shoulder) : 0.0f;
  if (level_)
    for (const TrackFeature& k : level_->track.features) {
      if (k.kind == FeatureKind::Berm) continue;
      // Flights taking off on the track over the feature, or a few metres before it.
      float air = 0.0f, height = 0.0f;
      int count = 0;
      const float from = k.at - level_->pathNodeSpacing, to = k.at + k.length + level_->pathNodeSpacing;
      for (const Flight& f : flights_)
        if (f.airtime >= kLeastFlight && f.takeoffKmh >= kLeastTakeoff && f.along >= from && f.along <= to &&
            f.off <= onTrack) {
          air += f.airtime;
          height = std::max(height, f.height);
          ++count;
        }
      features.push_back({{"type", FeatureName(k.kind)},
                          {"at", k.at},
                          {"length", k.length},
                          {"height", k.height},
                          {"flights", count},
                          {"airtime", hundredths(air)},
                          {"rise", hundredths(height)}});
    }
  nlohmann::json t = {{"level", request_.level},      {"freeRide", request_.freeRide},
                      {"finished", finished_},        {"metres", std::round(ridden_)},
                      {"airtime", hundredths(total)}, {"jumps", jumps},
                      {"features", features}};
  return t.dump() + "\n";
}

float RaceSession::RaceClock() const {
  const MBike* bike = PlayersBike(engine_);
  return bike && bike->aiScript ? bike->aiScript->timeAi : 0.0f;
}

bool RaceSession::LineCrossed() const {
  const auto* finish = engine_.FindObjectOfType<denemeFinishv2>();
  return finish && finish->finishSayac > 0;
}

std::string RaceSession::ReportJson() const {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  nlohmann::json report = {{"level", request_.level}, {"freeRide", request_.freeRide},
                           {"finished", finished_},   {"failed", failed_},
                           {"time", time_},           {"stars", stars_},
                           {"coins", coins_},         {"crashes", crashes_},
                           {"frames", frames_},       {"seconds", seconds}};
  return report.dump() + "\n";
}

RaceSession& AddHeadlessRace(Engine& engine, const RaceRequest& request) {
  RaceSession& race = engine.AddSystem<RaceSession>(RaceSession::kOrder, engine, request);
  AudioSystem::Of(engine);
  UISystem::Install(engine);
  InstallHouseAds(engine);
  engine.AddSystem<RenderSystem>(system_order::kRenderer, engine);
  return race;
}

}  // namespace moto
