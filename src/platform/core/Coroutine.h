// Cooperative timed sequences on the main thread (the countdown, the loading
// dots, blinks). A component's member function returning `Coroutine` may
// co_await:
//   WaitForSeconds{s}          s seconds of scaled game time (paused by timeScale 0)
//   WaitForSecondsRealtime{s}  s seconds of real time (runs through a pause)
//   NextFrame{}                the next frame's coroutine phase
//   EndOfFrame{}               after this frame has been rendered
//   WaitUntil{pred}, WaitWhile{pred}  checked once per frame
//   std::shared_ptr<AsyncOperation>   until the scene load is done
//   another Coroutine, or a CoroutineHandle   until that one has ended
// Waits end at the earliest in the next frame. See Engine.h for the phases.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Object.h"

namespace moto {

class Behaviour;
class CoroutineScheduler;

struct WaitForSeconds {
  float seconds = 0.0f;
};
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

struct CoroutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const CoroutineHandle&) const = default;
};

// What a suspended coroutine waits for.
struct CoroutineWait {
  enum class Kind { None, Frame, GameTime, RealTime, EndOfFrame, Until, While, Operation, Child };
  Kind kind = Kind::None;
  double until = 0.0;      // GameTime / RealTime deadline
  int notBeforeFrame = 0;  // never resumes before this frame
  std::function<bool()> condition;
  std::shared_ptr<AsyncOperation> operation;
  std::uint64_t child = 0;
};

class Coroutine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct Suspend {
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    CoroutineScheduler* scheduler = nullptr;
    std::uint64_t id = 0;
    CoroutineWait wait;
    std::exception_ptr exception;

    Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    Suspend await_transform(WaitForSeconds w);
    Suspend await_transform(WaitForSecondsRealtime w);
    Suspend await_transform(NextFrame);
    Suspend await_transform(EndOfFrame);
    Suspend await_transform(WaitUntil w);
    Suspend await_transform(WaitWhile w);
    Suspend await_transform(std::shared_ptr<AsyncOperation> op);
    Suspend await_transform(Coroutine child);
    Suspend await_transform(CoroutineHandle child);
  };

  Coroutine() = default;
  Coroutine(Coroutine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Coroutine& operator=(Coroutine&& other) noexcept;
  ~Coroutine();

  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Coroutine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Owns every running coroutine and delayed call of one engine.
class CoroutineScheduler {
 public:
  struct Clock {
    double gameTime = 0.0;
    double realTime = 0.0;
    int frame = 0;
    bool inEndOfFrame = false;
  };

  explicit CoroutineScheduler(const Clock& clock) : clock_(clock) {}
  ~CoroutineScheduler();
  CoroutineScheduler(const CoroutineScheduler&) = delete;
  CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

  CoroutineHandle Start(Behaviour& owner, Coroutine routine);
  // A coroutine awaited by a running one runs for the same owner.
  CoroutineHandle StartChildOf(std::uint64_t parentId, Coroutine routine);
  void Stop(CoroutineHandle handle);
  void StopAll(const Behaviour* owner);
  bool IsRunning(CoroutineHandle handle) const;
  std::size_t runningCount() const;

  void AddInvoke(Behaviour& owner, std::function<void()> operation, float delay);
  void CancelInvokes(const Behaviour* owner);
  bool HasInvokes(const Behaviour* owner) const;

  // The coroutine phase (after Update): due delayed calls, then every
  // coroutine whose wait has ended.
  void RunFramePhase();
  // After rendering: coroutines waiting for the end of the frame.
  void RunEndOfFramePhase();

  const Clock& clock() const { return clock_; }
  // Frees ended and stopped coroutines that are not running.
  void Sweep();

 private:
  struct Record {
    std::uint64_t id = 0;
    Ref<Behaviour> owner;
    Coroutine::Handle handle;
    bool cancelled = false;
    bool running = false;
  };
  struct DelayedCall {
    Ref<Behaviour> owner;
    double due = 0.0;
    std::uint64_t order = 0;
    std::function<void()> operation;
  };

  void Resume(std::size_t index);
  bool WaitEnded(const CoroutineWait& wait, bool endOfFramePhase) const;
  Record* FindRecord(std::uint64_t id);
  const Record* FindRecord(std::uint64_t id) const;

  const Clock& clock_;
  std::vector<Record> records_;
  std::vector<DelayedCall> delayed_;
  std::uint64_t nextId_ = 1;
  std::uint64_t nextInvokeOrder_ = 1;
};

}  // namespace moto
