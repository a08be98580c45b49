/*
 * Runs submitted jobs on a fixed set of threads, oldest first. Submit queues a job with its time,
 * and a worker takes it out under the lock but runs or drops it outside, so jobs never hold up
 * Submit. Stop sets the flag, joins the workers, then drops what they left.
 */
#include "backend/server/WorkPool.h"

#include <algorithm>

namespace moto::backend {

WorkPool::WorkPool(int threads, std::size_t maxQueued, double patienceSeconds)
    : maxQueued_(std::max<std::size_t>(1, maxQueued)),
      patience_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(patienceSeconds))) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Work(); });
}

WorkPool::~WorkPool() { Stop(); }

void WorkPool::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  // The joinable test lets the destructor call Stop again after an explicit one.
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
  std::deque<Queued> left;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so the drop callbacks run without the lock.
    left.swap(queue_);
  }
  for (Queued& q : left) q.job.drop();
}

bool WorkPool::Submit(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || queue_.size() >= maxQueued_) return false;
    queue_.push_back({std::move(job), Clock::now()});
  }
  ready_.notify_one();
  return true;
}

void WorkPool::Work() {
  for (;;) {
    Queued next;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      next = std::move(queue_.front());
      queue_.pop_front();
    }
    if (Clock::now() - next.at > patience_ || (next.job.gone && next.job.gone())) {
      ++dropped_;
      next.job.drop();
    } else {
      next.job.run();
    }
  }
}

}  // namespace moto::backend
