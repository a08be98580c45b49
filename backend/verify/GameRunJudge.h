// The server's judge of submitted runs: the game's own headless race,
// ridden from the replay with its seed, bike and settings, against the
// level files and catalogue this server ships with (VerifyReplay).
#pragma once

#include "backend/core/RunJudge.h"

namespace moto::backend {

class GameRunJudge final : public RunJudge {
 public:
  // Reads the game's data (catalogue, fonts) once, here, so the rides on
  // the run thread find it ready.
  GameRunJudge();
  RunJudgement Judge(std::string_view replay, const std::string& scene, double cpuSeconds) override;
};

}  // namespace moto::backend
