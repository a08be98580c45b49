#include "platform/ads/HouseAdService.h"

#include <algorithm>
#include <utility>

#include "platform/ads/HouseInterstitialAd.h"
#include "platform/ads/HouseRewardBasedVideoAd.h"
#include "platform/core/Log.h"

namespace moto {

// Sections: set-up | the game's calls | the ads' calls | the frame

namespace {
// Mixed into the engine's seed so the ads draw from a stream of their own.
constexpr std::uint64_t kAdStream = 0xadadadadULL;
}  // namespace

// --- set-up ----------------------------------------------------------------------

HouseAdService& HouseAdService::Install(Engine& engine) {
  if (HouseAdService* s = engine.GetSystem<HouseAdService>()) return *s;
  return Install(engine, engine.config().headless ? HouseAdSettings::Headless() : HouseAdSettings{});
}

HouseAdService& HouseAdService::Install(Engine& engine, const HouseAdSettings& settings) {
  if (HouseAdService* s = engine.GetSystem<HouseAdService>()) {
    s->settings_ = settings;
    return *s;
  }
  return engine.AddSystem<HouseAdService>(kOrder, engine, settings);
}

HouseAdService::HouseAdService(Engine& engine, HouseAdSettings settings)
    : AdService(engine),
      engine_(engine),
      settings_(std::move(settings)),
      random_(engine.config().seed ^ kAdStream),
      video_(std::make_shared<HouseRewardBasedVideoAd>(*this)) {}

HouseAdService::~HouseAdService() {
  video_->Detach();
  for (const auto& weak : interstitials_)
    if (auto ad = weak.lock()) ad->Detach();
}

// --- the game's calls ----------------------------------------------------------------

void HouseAdService::Initialize(const std::string& applicationId) {
  applicationId_ = applicationId;
  if (!initialized_) Log::Info(Str("House ads ready for application \"", applicationId, "\""));
  initialized_ = true;
}

std::shared_ptr<InterstitialAd> HouseAdService::CreateInterstitial(const std::string& adUnitId) {
  std::erase_if(interstitials_, [](const auto& weak) { return weak.expired(); });
  auto ad = std::make_shared<HouseInterstitialAd>(*this, adUnitId);
  interstitials_.push_back(ad);
  return ad;
}

std::shared_ptr<RewardBasedVideoAd> HouseAdService::GetRewardBasedVideo() { return video_; }

// --- the ads' calls -------------------------------------------------------------------

void HouseAdService::NoteRequest(const AdRequest& request) {
  lastRequest_ = request;
  ++requestCount_;
}

std::string HouseAdService::DecideFill() {
  if (!settings_.forcedFailure.empty()) return settings_.forcedFailure;
  if (settings_.fillRate >= 1.0f) return "";
  if (settings_.fillRate > 0.0f && random_.Value() < settings_.fillRate) return "";
  return settings_.noFillMessage;
}

void HouseAdService::Post(std::function<void()> delivery) {
  if (delivery) pending_.push_back(std::move(delivery));
}

bool HouseAdService::Present(HouseAdPanel::Kind kind, bool testAd, HouseAdPanelEvents events) {
  if (panel_) {
    Log::Warning("House ads: another ad is on the screen; this one stays loaded");
    return false;
  }
  const auto& creatives = settings_.creatives;
  HouseAdCreative creative = creatives.empty() ? HouseAdSettings::DefaultCreatives().front()
                                               : creatives[std::size_t(shownCount_) % creatives.size()];
  ++shownCount_;
  panel_.emplace(kind, std::move(creative), testAd, std::move(events));
  return true;
}

// --- the frame --------------------------------------------------------------------------

void HouseAdService::BeginFrame() {
  const float dt = engine_.time().unscaledDeltaTime;
  AdvanceLoads(dt);
  AdvancePanel(dt);
  DeliverEvents();
}

void HouseAdService::AdvanceLoads(float realSeconds) {
  std::erase_if(interstitials_, [](const auto& weak) { return weak.expired(); });
  for (const auto& weak : interstitials_)
    if (auto ad = weak.lock()) ad->AdvanceLoad(realSeconds);
  video_->AdvanceLoad(realSeconds);
}

// A shown ad opens on the next frame; from then on it counts real time, pays
// a finished video once, and goes when the player (or auto-close) closes it.
void HouseAdService::AdvancePanel(float realSeconds) {
  if (!panel_) return;
  const HouseAdPanelEvents& events = panel_->events();
  if (!panel_->opened()) {
    panel_->Open();
    engine_.input().Hold();  // the panel covers the game: taps and keys are its own
    Post(events.opening);
    Post(events.started);
    return;
  }
  panel_->Advance(realSeconds);
  if (panel_->VideoFinished(settings_) && !panel_->rewardSent()) {
    panel_->MarkRewardSent();
    Post(events.rewarded);
  }
  if (panel_->CanClose(settings_) && (panel_->WantsAutoClose(settings_) || PlayerPressedClose())) {
    Post(events.closed);
    panel_.reset();
    engine_.input().LetGo();
  }
}

bool HouseAdService::PlayerPressedClose() {
  Input& input = engine_.input();
  const Input::Through through(input);
  if (input.GetKeyDown(KeyCode::Escape)) return true;
  const HouseAdRect button = HouseAdPainter::CloseButton(engine_.screen().width, engine_.screen().height);
  if (input.GetMouseButtonDown(0) && button.Contains(input.mousePosition())) return true;
  return std::any_of(input.touches().begin(), input.touches().end(), [&](const Touch& t) {
    return t.phase == TouchPhase::Began && button.Contains(t.position);
  });
}

// Events posted by handlers land in the fresh queue and wait a frame: no
// handler ever runs inside another, and a retry on failure cannot spin.
void HouseAdService::DeliverEvents() {
  const auto due = std::exchange(pending_, {});
  for (const auto& delivery : due) delivery();
}

void HouseAdService::Render() {
  if (!adOnScreen() || !engine_.overlayWanted()) return;
  const Screen& screen = engine_.screen();
  HouseAdPainter::Draw(engine_.overlay(), screen.width, screen.height, panel_->View(settings_), textPainter);
}

}  // namespace moto
