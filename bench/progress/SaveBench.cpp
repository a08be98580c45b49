// Encode and decode of the save record (budget: well under 1 ms each; the
// flush that makes a save durable is extra), and of the leaderboard cache.
#include <benchmark/benchmark.h>

#include "progress/MotorCrossPlayerCoinData.h"
#include "progress/liderboardText.h"

namespace {

// Times encoding and decoding of a filled-in save, and decoding of a 200-row leaderboard. Both
// decode benchmarks encode their input once before the timed loop, so only Decode is measured;
// DoNotOptimize keeps the unused results from being optimised away.
moto::MotorCrossPlayerCoinData PlayedSave() {
  moto::MotorCrossPlayerCoinData d;
  d.coinData = 12345;
  d.loginusername = "rider_with_a_name";
  d.loginpassword = "";
  d.motor.fill(1);
  d.adam.fill(1);
  for (std::size_t i = 0; i < 20; ++i) {
    // Varied values: times climb from 60.0 at index 0 to about 86.03 at 19, while stars cycle 0 to
    // 5.
    d.besttimelevel[i] = 60.0f + float(i) * 1.37f;
    d.starcountlevel[i] = int(i % 6);
  }
  return d;
}

void BM_SaveEncode(benchmark::State& state) {
  const auto d = PlayedSave();
  for (auto _ : state) benchmark::DoNotOptimize(d.Encode());
  // One extra Encode, outside the timed loop, supplies the record size for the throughput figure.
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(d.Encode().size()));
}
BENCHMARK(BM_SaveEncode);

void BM_SaveDecode(benchmark::State& state) {
  const std::string bytes = PlayedSave().Encode();
  for (auto _ : state) benchmark::DoNotOptimize(moto::MotorCrossPlayerCoinData::Decode(bytes, nullptr));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_SaveDecode);

void BM_LeaderboardCacheDecode(benchmark::State& state) {
  moto::liderboardText t;
  for (std::size_t i = 0; i < 200; ++i) {
    t.names[i] = "player" + std::to_string(i);
    // The middle field stays within 10 to 59, so it needs no zero padding: i = 49 gives
    // "01:59:00", i = 50 "01:10:00".
    t.times[i] = "01:" + std::to_string(10 + i % 50) + ":00";
  }
  const std::string bytes = t.Encode();
  for (auto _ : state) benchmark::DoNotOptimize(moto::liderboardText::Decode(bytes, nullptr));
}
BENCHMARK(BM_LeaderboardCacheDecode);

}  // namespace
