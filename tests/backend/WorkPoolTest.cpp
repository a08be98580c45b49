// The pool of blocking work: bounded, and it spends nothing on clients that left.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "backend/server/WorkPool.h"

namespace moto::test {
namespace {

using backend::WorkPool;

TEST(WorkPool, DropsGoneClientsAndRefusesBeyondItsQueue) {
  // One thread, three queue places and a wait limit of 10 s, long enough that no job here is
  // dropped for its age.
  WorkPool pool(1, 3, 10);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> ran{0}, dropped{0};
  auto job = [&](bool gone) {
    return WorkPool::Job{[&] { ++ran; }, [&] { ++dropped; }, [gone] { return gone; }};
  };
  std::promise<void> started;
  // Holds the only thread until released.
  ASSERT_TRUE(pool.Submit({[&] {
                             started.set_value();
                             released.wait();
                           },
                           [] {},
                           {}}));
  // Once the holder runs it has left the queue, so the next three jobs fill it exactly; without
  // this wait it could still take a place and the third be refused.
  started.get_future().wait();
  ASSERT_TRUE(pool.Submit(job(true)));  // its client hung up while it waited
  ASSERT_TRUE(pool.Submit(job(false)));
  ASSERT_TRUE(pool.Submit(job(false)));
  EXPECT_FALSE(pool.Submit(job(false))) << "the queue holds three";
  release.set_value();
  // The jobs finish on the pool's thread, so poll for up to 200 x 5 ms = 1 s, until two have run
  // and one is dropped.
  for (int i = 0; i < 200 && ran + dropped < 3; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(dropped, 1);
  // The refused fourth job is not counted as dropped.
  EXPECT_EQ(pool.dropped(), 1u);
}

TEST(WorkPool, DropsWhatWaitedLongerThanAClientWaits) {
  WorkPool pool(1, 8, 0.05);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> ran{0}, dropped{0};
  ASSERT_TRUE(pool.Submit({[&] { released.wait(); }, [] {}, {}}));
  ASSERT_TRUE(pool.Submit({[&] { ++ran; }, [&] { ++dropped; }, {}}));
  // Twice the 0.05 s limit, so the queued job is too old once the thread is free.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  release.set_value();
  for (int i = 0; i < 200 && ran + dropped < 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(dropped, 1);
}

}  // namespace
}  // namespace moto::test
