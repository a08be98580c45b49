/*
 * Counts a load down over repeated Advance calls; at zero the state stays Loading until the caller
 * calls Finish.
 */
#include "platform/ads/HouseAdLoad.h"

namespace moto {

void HouseAdLoad::Begin(float seconds) {
  if (state_ == State::Loading) return;
  state_ = State::Loading;
  remaining_ = seconds > 0.0f ? seconds : 0.0f;
}

bool HouseAdLoad::Advance(float seconds) {
  if (state_ != State::Loading) return false;
  remaining_ -= seconds;
  return remaining_ <= 0.0f;
}

}  // namespace moto
