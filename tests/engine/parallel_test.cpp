#include "engine/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace cavetap {
namespace {

TEST(Parallel, EveryPieceRunsOnceAndTheCallersOwnWorkStaysOnItsThread) {
  struct Case {
    std::size_t count;
    unsigned most;  // 0: every core
  };
  const Case cases[] = {{0, 0}, {1, 0}, {7, 0}, {200, 0}, {50, 1}, {50, 2}, {3, 64}};
  for (const Case& c : cases) {
    std::vector<std::atomic<int>> runs(c.count);
    int besides = 0;
    std::thread::id besideThread;
    ParallelForBeside(
        c.count, [&](std::size_t i) { ++runs[i]; },
        [&] {
          ++besides;
          besideThread = std::this_thread::get_id();
        },
        c.most);
    EXPECT_EQ(besides, 1) << c.count << " pieces on " << c.most;
    EXPECT_EQ(besideThread, std::this_thread::get_id()) << c.count << " pieces on " << c.most;
    for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(runs[i].load(), 1) << "piece " << i << " of " << c.count;
    std::vector<std::atomic<int>> again(c.count);
    ParallelFor(c.count, [&](std::size_t i) { ++again[i]; }, c.most);
    for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(again[i].load(), 1) << "piece " << i << " of " << c.count;
  }
}

TEST(Parallel, APieceMaySpreadWorkOfItsOwnWhileEveryHelperIsBusy) {
  // Every helper takes an outer piece that spreads again: the inner pieces run
  // however few helpers are free to take them.
  constexpr std::size_t kOuter = 64, kInner = 40;
  std::vector<std::atomic<int>> runs(kOuter * kInner);
  ParallelFor(kOuter, [&](std::size_t outer) {
    ParallelFor(kInner, [&](std::size_t inner) {
      ParallelFor(2, [&](std::size_t half) {
        if (half == 0) ++runs[outer * kInner + inner];
      });
    });
  });
  for (std::size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i].load(), 1) << "piece " << i;
}

TEST(Parallel, WorkAheadWaitedForWhileEveryHelperIsBusyRunsAll) {
  // Pieces on every helper each start work ahead and wait for it: what no helper is free to take runs where it is waited for.
  constexpr std::size_t kPieces = 64;
  std::vector<std::atomic<int>> runs(kPieces);
  ParallelFor(kPieces, [&](std::size_t i) {
    Ahead ahead([&runs, i] { ParallelFor(3, [&runs, i](std::size_t part) { if (part == 0) ++runs[i]; }); });
    ahead.Wait();
  });
  for (std::size_t i = 0; i < kPieces; ++i) ASSERT_EQ(runs[i].load(), 1) << "piece " << i;
}

TEST(Parallel, WorkAheadHasRunOnceWhenWaitedFor) {
  int runs = 0;
  {
    Ahead ahead([&] { ++runs; });
    ahead.Wait();
    EXPECT_EQ(runs, 1);
    ahead.Wait();  // a second wait waits for nothing
    EXPECT_EQ(runs, 1);
  }
  EXPECT_EQ(runs, 1);
  {
    Ahead left([&] { ++runs; });  // never waited for: going waits
  }
  EXPECT_EQ(runs, 2);
  Ahead none;
  none.Wait();
}

}  // namespace
}  // namespace cavetap
