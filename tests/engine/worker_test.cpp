/*
 * Checks a queue of jobs run by a worker: they run in the order posted, Flush returns once the
 * queue has drained, and calls made from inside a job must not wait on the worker itself.
 */
#include "engine/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace cavetap {
namespace {

TEST(Worker, RunsJobsInTurnAndFlushWaitsForAllOfThem) {
  std::vector<int> ran;  // touched by the worker only until Flush returns
  Worker worker(Worker::AtStop::DropQueued);
  for (int i = 0; i < 100; ++i) worker.Post([&ran, i] { ran.push_back(i); });
  worker.Flush();
  ASSERT_EQ(ran.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
}

TEST(Worker, AJobThatPostsMoreIsFlushedWithThem) {
  std::atomic<int> ran = 0;
  Worker worker(Worker::AtStop::DropQueued);
  worker.Post([&] {
    ++ran;
    // Posted while the outer job is still running, so Flush has to count work that was not yet
    // queued when it was called.
    worker.Post([&] { ++ran; });
  });
  worker.Flush();
  EXPECT_EQ(ran, 2);
}

TEST(Worker, FromAJobRunIsAtOnceAndFlushDoesNotWait) {
  bool onWorker = false, inner = false;
  Worker worker(Worker::AtStop::RunQueued);
  EXPECT_FALSE(worker.OnWorker());
  worker.Run([&] {
    onWorker = worker.OnWorker();
    worker.Flush();                      // would wait for itself
    worker.Run([&] { inner = true; });  // would queue behind itself
    EXPECT_TRUE(inner) << "run at once";
  });
  EXPECT_TRUE(onWorker);
  EXPECT_TRUE(inner);
}

TEST(Worker, RunQueuedFinishesEveryQueuedJobBeforeItGoes) {
  // Outlives the worker, whose destructor still runs jobs that write to it; no Flush is called
  // here.
  std::atomic<int> ran = 0;
  {
    Worker worker(Worker::AtStop::RunQueued);
    for (int i = 0; i < 50; ++i) worker.Post([&] { ++ran; });
  }
  EXPECT_EQ(ran, 50);
}

}  // namespace
}  // namespace cavetap
