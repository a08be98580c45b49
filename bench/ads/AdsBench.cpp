// What the house ads cost a frame: nothing to speak of while no ad is up,
// and the panel's few hundred quads while one is.
#include <benchmark/benchmark.h>

#include "platform/ads/HouseAdService.h"
#include "platform/core/Log.h"

namespace moto {
namespace {

void DrawPanel(benchmark::State& state, HouseAdCreative::Subject subject, bool video) {
  HouseAdCreative creative;
  creative.subject = subject;
  HouseAdView view;
  view.creative = &creative;
  view.video = video;
  view.seconds = 1.5f;
  view.videoProgress = 0.5f;
  OverlayDrawList list;
  for (auto _ : state) {
    list.Clear();
    HouseAdPainter::Draw(list, 1920, 1080, view, nullptr);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["quads"] = double(list.indices.size() / 6);
}

void BM_DrawBikeInterstitial(benchmark::State& state) {
  DrawPanel(state, HouseAdCreative::Subject::Bike, false);
}
void BM_DrawLevelVideo(benchmark::State& state) { DrawPanel(state, HouseAdCreative::Subject::Level, true); }
BENCHMARK(BM_DrawBikeInterstitial);
BENCHMARK(BM_DrawLevelVideo);

// The service's two slots of one frame, with one interstitial and the
// video loaded and (range 1) an interstitial on the screen.
void BM_ServiceFrame(benchmark::State& state) {
  Log::SetStderr(false);
  Engine engine;
  HouseAdSettings settings = HouseAdSettings::Headless();
  settings.autoClose = false;
  HouseAdService& ads = HouseAdService::Install(engine, settings);
  auto interstitial = ads.CreateInterstitial("unit");
  interstitial->LoadAd(AdRequest());
  ads.GetRewardBasedVideo()->LoadAd(AdRequest(), "unit");
  engine.Frame(1.0f / 60.0f);
  if (state.range(0) == 1) {
    interstitial->Show();
    engine.Frame(1.0f / 60.0f);
  }
  for (auto _ : state) {
    engine.overlay().Clear();
    ads.BeginFrame();
    ads.Render();
  }
  Log::SetStderr(true);
}
BENCHMARK(BM_ServiceFrame)->Arg(0)->Arg(1);

}  // namespace
}  // namespace moto

BENCHMARK_MAIN();
