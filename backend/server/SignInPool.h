// Sign-ins hash a password (Argon2id: ~20 ms and 19 MiB each), so they run
// on threads of their own, never on the threads that serve reads. The queue
// is bounded (a full one is refused at once, 503), and a sign-in whose
// client has hung up, or has waited longer than a client waits, is dropped
// before any hashing: under a burst the pool works for who is still there.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace moto::backend {

class SignInPool {
 public:
  struct Job {
    std::function<void()> run;
    std::function<void()> drop;  // instead of run, when it is not worth running
    std::function<bool()> gone;  // whether the client has hung up
  };

  // `patienceSeconds`: how long a client waits for an answer (the game: 10 s).
  SignInPool(int threads, std::size_t maxQueued, double patienceSeconds);
  ~SignInPool();  // running jobs finish; queued ones are dropped
  SignInPool(const SignInPool&) = delete;
  SignInPool& operator=(const SignInPool&) = delete;

  // False (and nothing queued) when the queue is full.
  bool Submit(Job job);
  std::size_t dropped() const { return dropped_; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Queued {
    Job job;
    Clock::time_point at;
  };
  void Work();

  std::size_t maxQueued_;
  Clock::duration patience_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Queued> queue_;
  bool stopping_ = false;
  std::atomic<std::size_t> dropped_{0};
  std::vector<std::thread> threads_;
};

}  // namespace moto::backend
