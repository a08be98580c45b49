// A recorded run: what the player's controls read at every fixed step, with
// everything needed to ride it again exactly (level, bike, rider, seed, the
// simulation's version) and the result it gave. The file is small (a 100 s
// race on the keyboard is a few hundred bytes, a stick run well under 16 KB)
// and versioned; a damaged one is refused with a reason, never trusted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moto::replay {

// Controls are kept in steps of 1/1024, finer than a stick or a phone's
// sensor resolves. The live run feeds the bike the same quantised values it
// records, so a replay rides bit for bit like the run.
constexpr float kAxisScale = 1024.0f;  // vertical and horizontal: -1..1
constexpr float kTiltScale = 1024.0f;  // tilt sensor x, in g: -32..32

int32_t QuantiseAxis(float value);
float AxisValue(int32_t q);
int32_t QuantiseTilt(float g);
float TiltValue(int32_t q);
// The driver's values, bit for bit.
int32_t ExactBits(float value);
float ExactValue(int32_t bits);

// Presses that happen on a step (bit flags of StepControls::presses).
enum Press : uint8_t { kRestartPress = 1, kCameraPress = 2 };

// One fixed step's controls, as the bike reads them: the player's in steps
// of the scales above; the computer riders' driver's (kDriverScheme) as the
// exact bits of its float values, so a driven run records losslessly.
struct StepControls {
  int32_t vertical = 0;    // throttle (+) and brake (-)
  int32_t horizontal = 0;  // steering held, right (+)
  int32_t tilt = 0;        // tilt sensor x when steering by tilt
  uint8_t presses = 0;     // Press flags

  bool operator==(const StepControls&) const = default;
};

// What the run was and how it ended.
struct ReplayInfo {
  std::string level;           // race scene name ("lvl3", "level7", a free ride)
  uint64_t levelHash = 0;      // HashBytes of the level file
  uint64_t catalogueHash = 0;  // HashBytes of the bike and rider entries raced
  uint64_t simVersion = 0;     // the simulation's pinned state hash
  int32_t bike = 0;            // garage index of the bike
  int32_t rider = 0;           // garage index of the rider
  uint64_t seed = 0;           // the game's seed (--seed): the rivals' variation
  int32_t controlScheme = 0;   // the "kontrol" preference (0 buttons, 1 tilt, ...), or kDriverScheme
  int32_t cameraView = 0;      // the chase camera's view at the start ("cameraIndex")
  int32_t quality = 0;         // the terrain quality preference
  float sensitivity = 0.0f;    // the steering sensitivity preference
  uint32_t fixedStepMicros = 20000;
  bool finished = false;   // crossed the line
  bool lost = false;       // lost the race (its third crash); neither: left before its end
  float raceTime = 0.0f;   // seconds on the race clock at the end
  int64_t recordedAt = 0;  // Unix seconds, for ordering the recent runs

  bool operator==(const ReplayInfo&) const = default;
};

struct Replay {
  ReplayInfo info;
  std::vector<StepControls> steps;  // one per fixed step, from the first step of the race scene
};

// The controls are the computer riders' driver's, used as they are.
constexpr int32_t kDriverScheme = 100;

// Longest run a file may hold: six hours of fixed steps at 50 Hz.
constexpr std::size_t kMaxSteps = 6u * 3600u * 50u;

// FNV-1a, 64 bits: the level file's and catalogue entries' fingerprint.
uint64_t HashBytes(std::string_view bytes, uint64_t seed = 14695981039346656037ull);

std::string Encode(const Replay& replay);
// The run in `bytes`, or nothing with the reason in *error ("not a replay
// file", "damaged: checksum", "made by a newer game (version 3)").
std::optional<Replay> Decode(std::string_view bytes, std::string* error = nullptr);

}  // namespace moto::replay
