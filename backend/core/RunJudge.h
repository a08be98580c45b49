// The service's check of a submitted run: ride its replay again with the
// game's own simulation and say whether it gives what it claims. The game's
// code lives outside the service (backend/verify plugs it in), so a service
// without one simply does not take runs.
#pragma once

#include <string>
#include <string_view>

namespace moto::backend {

struct RunJudgement {
  enum class Outcome {
    Matches,
    Malformed,        // not a replay file, damaged, or no finished run
    UnknownLevel,     // not the level claimed, or a level or catalogue this service does not have
    OtherSimulation,  // made by a build whose simulation differs
    Differs,          // rides to another time or result than it claims
    OverBudget,       // the ride took more CPU time than it was given
  };
  Outcome outcome = Outcome::Malformed;
  std::string reason;  // one line, for the refusal's details
  float time = 0.0f;   // s, what the ride gave (when it matches)
};

class RunJudge {
 public:
  virtual ~RunJudge() = default;
  // Blocks for the ride; callable from any thread. `scene` is the race
  // scene the run must have been recorded in ("lvl3").
  virtual RunJudgement Judge(std::string_view replay, const std::string& scene, double cpuSeconds) = 0;
};

}  // namespace moto::backend
