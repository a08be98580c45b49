// The replay file keeps every step's controls exactly, stays small, and
// refuses any damaged or foreign file with a reason.
#include <gtest/gtest.h>
#include <zlib.h>

#include <bit>
#include <cmath>
#include <random>

#include "replay/ReplayFile.h"

namespace moto::replay {
namespace {

constexpr std::size_t kHundredSeconds = 100 * 50;

// The fields get non-zero values, so one that came back as zero would fail the comparison of
// infos. Keep the level name at four letters: ResealedDamageIsStillCaught counts its byte offsets
// and the start of its search from that length.
ReplayInfo SomeInfo() {
  ReplayInfo i;
  i.level = "lvl3";
  i.levelHash = 0x0123456789abcdefull;
  i.catalogueHash = 42;
  i.simVersion = 0xfeedfacecafebeefull;
  i.bike = 4;
  i.rider = 2;
  i.seed = 1234567;
  i.controlScheme = 1;
  i.sensitivity = 0.35f;
  i.finished = true;
  i.cameraView = 1;
  i.quality = 2;
  i.raceTime = 61.234f;
  i.recordedAt = 1798156800;
  return i;
}

// Keys: throttle held, steering tapped now and then, one restart.
std::vector<StepControls> KeyboardRun(std::size_t n) {
  std::vector<StepControls> steps(n);
  for (std::size_t i = 0; i < n; ++i) {
    steps[i].vertical = i < 40 ? 0 : QuantiseAxis(1.0f);
    // Steering comes in blocks of 120 steps, one block in three, and changes side every 360 steps:
    // steps 120 to 239 hold -1, steps 480 to 599 hold +1.
    if ((i / 120) % 3 == 1) steps[i].horizontal = QuantiseAxis((i / 360) % 2 ? 1.0f : -1.0f);
  }
  // The run needs at least one step, or this index is past the end.
  steps[n / 2].presses = kRestartPress;
  return steps;
}

// A trigger and a stick, or touch buttons and the tilt sensor: the analogue
// controls move on every step, with the noise a real sensor has.
std::vector<StepControls> AnalogueRun(std::size_t n, bool tilt) {
  // The fixed seed repeats the same noise on every run, so the size limits do not pass or fail by
  // chance. The exact values still depend on the standard library's normal_distribution.
  std::mt19937 rng(7);
  std::normal_distribution<float> wobble(0.0f, 0.02f);
  std::vector<StepControls> steps(n);
  float v = 0.5f, h = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    // Each step adds a little noise to the last value, so neighbouring steps stay close as on a
    // real stick; the clamp keeps the walk within the axis range.
    v = std::clamp(v + wobble(rng), -1.0f, 1.0f);
    h = std::clamp(h + wobble(rng), -1.0f, 1.0f);
    StepControls& s = steps[i];
    // With tilt the throttle is a touch button, fully on or off, and only the steering is
    // analogue.
    s.vertical = tilt ? QuantiseAxis(v > 0 ? 1.0f : 0.0f) : QuantiseAxis(v);
    (tilt ? s.tilt : s.horizontal) = tilt ? QuantiseTilt(h * 0.3f) : QuantiseAxis(h);
    // Presses are rare and fall on no round step: 5, 1002, 1999 and so on.
    s.presses = i % 997 == 5 ? kCameraPress : 0;
  }
  return steps;
}

uint32_t Crc(std::string_view s) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(s.data()), s.size()));
}

// Rewrites the checksum so that a change reaches the checks behind it.
std::string Resealed(std::string bytes) {
  // The last four bytes are the old checksum, which the new one must not cover. The input must
  // hold at least four bytes, or the subtraction wraps round.
  bytes.resize(bytes.size() - 4);
  const uint32_t crc = Crc(bytes);
  // The checksum is stored low byte first: 0x12345678 is written as 78 56 34 12.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(crc >> (8 * i)));
  return bytes;
}

// The computer riders' driver: fine float values on every step.
std::vector<StepControls> DriverRun(std::size_t n) {
  std::vector<StepControls> steps(n);
  for (std::size_t i = 0; i < n; ++i) {
    steps[i].vertical = ExactBits(0.8f + 0.2f * std::sin(0.013f * static_cast<float>(i)));
    steps[i].horizontal = ExactBits(0.37f * std::sin(0.05f * static_cast<float>(i)));
  }
  // Two values that rounding would lose: the sign of a zero, and a number far too small for steps
  // of 1/1024. The run must have at least three steps.
  steps[1].vertical = ExactBits(-0.0f);
  steps[2].horizontal = ExactBits(-1e-30f);
  return steps;
}

TEST(ReplayFile, RoundTripsEveryKindOfRun) {
  struct Case {
    const char* name;
    std::vector<StepControls> steps;
  };
  // Both ends of the axis range (1024) and of the tilt range (32767), with the largest jumps
  // between neighbouring steps.
  std::vector<StepControls> extremes = {{1024, -1024, 32767, 3}, {-1024, 1024, -32767, 0}, {0, 0, 0, 1}};
  const Case cases[] = {
      {"empty", {}},
      {"keyboard", KeyboardRun(kHundredSeconds)},
      {"stick", AnalogueRun(kHundredSeconds, false)},
      {"tilt", AnalogueRun(kHundredSeconds, true)},
      {"extremes", extremes},
      {"presses only", std::vector<StepControls>(50, StepControls{0, 0, 0, kRestartPress})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Replay run{SomeInfo(), c.steps};
    std::string why;
    const std::optional<Replay> back = Decode(Encode(run), &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->info, run.info);
    EXPECT_EQ(back->steps, run.steps);
  }
}

TEST(ReplayFile, TheDriversValuesComeBackBitForBit) {
  Replay run{SomeInfo(), DriverRun(kHundredSeconds)};
  // The scheme in the header decides how the steps are read, so it must be set before encoding.
  run.info.controlScheme = kDriverScheme;
  const std::string bytes = Encode(run);
  RecordProperty("driver_bytes", static_cast<int>(bytes.size()));
  const std::optional<Replay> back = Decode(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->steps, run.steps);
  // Compared as bits, because -0 == 0 is true for floats and would hide a lost sign.
  EXPECT_EQ(std::bit_cast<uint32_t>(ExactValue(back->steps[1].vertical)), 0x80000000u);  // -0 stays -0
  // The same steps read as rounded player controls are out of range: refused.
  run.info.controlScheme = 0;
  EXPECT_FALSE(Decode(Encode(run)));
}

TEST(ReplayFile, AHundredSecondRaceIsSmall) {
  RecordProperty("keyboard_bytes",
                 static_cast<int>(Encode({SomeInfo(), KeyboardRun(kHundredSeconds)}).size()));
  RecordProperty("stick_bytes",
                 static_cast<int>(Encode({SomeInfo(), AnalogueRun(kHundredSeconds, false)}).size()));
  RecordProperty("tilt_bytes",
                 static_cast<int>(Encode({SomeInfo(), AnalogueRun(kHundredSeconds, true)}).size()));
  // 1024 bytes for 5000 steps is about a fifth of a byte per step, which only works because held
  // keys repeat. The analogue runs change on nearly every step and are allowed about 3.3 bytes
  // each.
  EXPECT_LT(Encode({SomeInfo(), KeyboardRun(kHundredSeconds)}).size(), 1024u);
  EXPECT_LT(Encode({SomeInfo(), AnalogueRun(kHundredSeconds, false)}).size(), 16u * 1024u);
  EXPECT_LT(Encode({SomeInfo(), AnalogueRun(kHundredSeconds, true)}).size(), 16u * 1024u);
}

TEST(ReplayFile, QuantisedControlsStayInRange) {
  EXPECT_EQ(QuantiseAxis(1.0f), 1024);
  EXPECT_EQ(QuantiseAxis(-3.0f), -1024);
  // NaN passes through an ordinary clamp unchanged, so it needs its own answer: a centred control.
  EXPECT_EQ(QuantiseAxis(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(QuantiseTilt(100.0f), 32767);
  // The tilt range is symmetric, so the lowest value is -32767 and not the -32768 a 16-bit integer
  // could hold.
  EXPECT_EQ(QuantiseTilt(-100.0f), -32767);
  EXPECT_FLOAT_EQ(AxisValue(QuantiseAxis(0.5f)), 0.5f);
  EXPECT_EQ(QuantiseAxis(AxisValue(345)), 345);  // the live run and the replay read the same value
}

TEST(ReplayFile, EveryTruncationAndFlippedByteIsRefused) {
  // A short run, because every byte position costs two decodes of the file, one cut and one
  // flipped.
  const std::string good = Encode({SomeInfo(), KeyboardRun(600)});
  for (std::size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(Decode(good.substr(0, n))) << "cut at " << n;
  for (std::size_t at = 0; at < good.size(); ++at) {
    std::string bad = good;
    // A CRC-32 detects any single flipped bit, so no position can slip through, not even one
    // inside the checksum itself.
    bad[at] = static_cast<char>(bad[at] ^ 0x10);
    EXPECT_FALSE(Decode(bad)) << "byte " << at;
  }
}

TEST(ReplayFile, ResealedDamageIsStillCaught) {
  const std::string good = Encode({SomeInfo(), KeyboardRun(600)});
  struct Case {
    const char* name;
    std::size_t at;
    char value;
    const char* why;
  };
  // Offsets: magic 0-3, version 4, level name length 5, "lvl3" 6-9.
  const Case cases[] = {
      {"other magic", 0, 'Z', "not a replay file"},
      {"newer format", 4, 2, "made by another version of the game (replay format 2)"},
      {"name longer than the file", 5, 120, "damaged: header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bad = good;
    bad[c.at] = c.value;
    std::string why;
    // With the checksum made right again, the refusal has to come from the check behind it, and
    // the exact reason shows which one that was.
    EXPECT_FALSE(Decode(Resealed(bad), &why));
    EXPECT_EQ(why, c.why);
  }
  // A step count that disagrees with the stream: re-encode one step short.
  Replay shorter{SomeInfo(), KeyboardRun(600)};
  std::string bytes = Encode(shorter);
  // A varint holds seven bits per byte, lowest first, with the top bit set while more follow: 600
  // = 4 * 128 + 88, so 88 + 128 = 0xd8 and then 4.
  const std::string countAs600 = "\xd8\x04";  // varint 600
  // The search starts just past the level name and takes the first match. If a value in SomeInfo()
  // encoded to the same two bytes ahead of the count, the wrong field would be changed.
  const std::size_t at = bytes.find(countAs600, 6 + 4);
  ASSERT_NE(at, std::string::npos);
  bytes[at] = '\xd7';  // 599
  std::string why;
  EXPECT_FALSE(Decode(Resealed(bytes), &why));
  EXPECT_EQ(why, "damaged: step stream");
}

TEST(ReplayFile, HashTellsFilesApart) {
  EXPECT_NE(HashBytes("{\"level\":1}"), HashBytes("{\"level\":2}"));
  EXPECT_EQ(HashBytes(""), 14695981039346656037ull);
}

}  // namespace
}  // namespace moto::replay
