#include "app/RaceSession.h"

#include <nlohmann/json.hpp>

#include "bike/AiMotorv3.h"
#include "bike/MBike.h"
#include "platform/core/Log.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"
#include "race/denemeFinishv2.h"
#include "race/oynamaEkranYonetim.h"
#include "tracking/RiderDriver.h"

namespace moto {

namespace {
constexpr float kLingerSeconds = 1.0f;  // game time the finished race goes on before the run stops

MBike* PlayersBike(Engine& engine) {
  for (MBike* bike : engine.FindObjectsOfType<MBike>())
    if (!bike->ai) return bike;
  return nullptr;
}
}  // namespace

RaceSession::RaceSession(Engine& engine, RaceRequest request) : engine_(engine), request_(request) {}

std::string RaceSession::SceneName() const {
  return (request_.freeRide ? "lvl_freeride" : "lvl") + std::to_string(request_.level);
}

void RaceSession::EndFrame() {
  ++frames_;
  Select();
  AttachDriver();
  Observe();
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

}  // namespace moto
