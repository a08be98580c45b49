// The loading state of one house ad: empty, loading for a while, or loaded
// and waiting to be shown. Showing uses the loaded ad up.
#pragma once

namespace moto {

class HouseAdLoad {
 public:
  // Starts a load taking `seconds` (real time); one already running goes on.
  void Begin(float seconds);
  // True on the call during which the running load ends; the caller then
  // decides its outcome with Finish.
  bool Advance(float seconds);
  void Finish(bool filled) { state_ = filled ? State::Loaded : State::Empty; }
  void Consume() { state_ = State::Empty; }
  void Cancel() { state_ = State::Empty; }

  bool loaded() const { return state_ == State::Loaded; }
  bool loading() const { return state_ == State::Loading; }

 private:
  enum class State { Empty, Loading, Loaded };
  State state_ = State::Empty;
  float remaining_ = 0.0f;  // real seconds until the running load ends
};

}  // namespace moto
