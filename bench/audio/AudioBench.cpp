// Cost of sound per frame (ten bikes of four sources each, pitched and moved
// every frame, headless and through OpenAL's null driver), and the time to
// make the game's clips at start-up.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "sounds/GameSounds.h"

namespace moto {
namespace {

struct Race {
  explicit Race(bool device)
      : audio(engine.AddSystem<AudioSystem>(AudioSystem::kOrder, engine, AudioSettings{device, ""})) {
    const GameSoundSet clips = GameSounds().BuildAll();
    engine.CreateObject("MovingCamera").AddComponent<AudioListener>();
    for (int bike = 0; bike < 10; ++bike) {
      GameObject& go = engine.CreateObject("bike" + std::to_string(bike));
      go.transform().SetPosition(Vec3(3.0f * static_cast<float>(bike), 0.0f, 10.0f));
      for (const ClipRef& clip : {clips.engineIdle, clips.engineHigh, clips.tyreRoll, clips.tyreSkid}) {
        AudioSource& s = go.AddComponent<AudioSource>();
        s.clip = clip;
        s.loop = clip != clips.tyreSkid;
        s.spatialBlend = 1.0f;
        s.Play();
        sources.push_back(&s);
      }
    }
  }
  // What the bike sound does every frame: new pitch and volume, moved bikes.
  void Drive(int frame) {
    const float f = static_cast<float>(frame % 600) / 600.0f;
    for (std::size_t i = 0; i < sources.size(); ++i) {
      sources[i]->pitch = 0.5f + f;
      sources[i]->volume = 0.3f + 0.5f * f;
      if (!sources[i]->isPlaying()) sources[i]->Play();
    }
    for (int i = 0; i < 40; i += 4) sources[i]->transform().Translate(Vec3(0.0f, 0.0f, 0.1f), Space::World);
  }

  Engine engine;  // headless: only the audio system runs in its frame
  AudioSystem& audio;
  std::vector<AudioSource*> sources;
};

void BM_AudioFrame40Sources(benchmark::State& state) {
  Log::SetStderr(false);
  Race race(state.range(0) != 0);
  int frame = 0;
  for (auto _ : state) {
    race.Drive(frame++);
    race.audio.BeginFrame();
    race.audio.EndFrame();
  }
  state.SetLabel(race.audio.deviceOpen() ? "null OpenAL device" : "headless");
  state.counters["voices"] = static_cast<double>(race.audio.mix().size());
}
BENCHMARK(BM_AudioFrame40Sources)->Arg(0)->Arg(1)->ArgName("device");

void BM_SynthesiseGameSounds(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(GameSounds().BuildAll());
  state.SetLabel("11 clips, 15 s of sound at 22050 Hz");
}
BENCHMARK(BM_SynthesiseGameSounds)->Unit(benchmark::kMillisecond);

void BM_SynthesiseEngineIdle(benchmark::State& state) {
  GameSounds sounds;
  for (auto _ : state) benchmark::DoNotOptimize(sounds.EngineIdle());
}
BENCHMARK(BM_SynthesiseEngineIdle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace moto

BENCHMARK_MAIN();
