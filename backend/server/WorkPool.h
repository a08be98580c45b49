// Work that blocks is kept off the threads that serve connections, on a
// pool of threads of its own with a bounded queue (a full one is refused at
// once, 503). Sign-ins hash a password (Argon2id: ~20 ms and 19 MiB each)
// and writes wait for their group commit; reads never queue behind either.
// A job whose client has hung up, or has waited longer than a client waits,
// is dropped before it runs: under a burst the pool works for who is still
// there.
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

class WorkPool {
 public:
  struct Job {
    std::function<void()> run;
    std::function<void()> drop;  // instead of run, when it is not worth running
    std::function<bool()> gone;  // whether the client has hung up
  };

  // `patienceSeconds`: how long a client waits for an answer (the game: 10 s).
  // The threads keep the process's priority: lowered, they were preempted
  // holding locks the connection threads wait for (measured: writes' median
  // went from 33 ms to 550 ms beside sign-ins).
  WorkPool(int threads, std::size_t maxQueued, double patienceSeconds);
  ~WorkPool();  // Stop()
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // False (and nothing queued) when the queue is full or the pool stopped.
  bool Submit(Job job);
  // Running jobs finish, queued ones are dropped, and the threads end; once
  // it returns no job runs again. Idempotent.
  void Stop();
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
