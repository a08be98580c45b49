// Where the progress store sends what the player owns and their best times:
// the player's account on the game back-end. The online services fill it in;
// until then (and whenever nobody is signed in) nothing is sent.
#pragma once

#include <string>

namespace moto {

class IProgressCloud {
 public:
  virtual ~IProgressCloud() = default;
  // User-data writes; numbers as the back-end counts (bike 2-11, rider 2-8, pack 2-5).
  virtual void SendUserMotorData(int /*bikeNumber*/) {}
  virtual void SendUserDriverData(int /*riderNumber*/) {}
  virtual void SendUserLevelPacketData(int /*packNumber*/) {}
  virtual void SendUserCoinData(int /*coin*/) {}
  virtual void SendUserNoAdsData() {}
  // One statistic update ("level7", value); replies are ignored.
  virtual void UpdateStatistic(const std::string& /*name*/, int /*value*/) {}
  // A finished career run's replay file, for the level's board as a
  // verified time; replies are ignored.
  virtual void SubmitRun(int /*levelnumber*/, const std::string& /*replay*/) {}
};

}  // namespace moto
