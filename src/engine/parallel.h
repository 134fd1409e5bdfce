// ParallelFor: the one place that spreads work over the machine's cores, for
// work that is many independent pieces (pictures to make, to read, to scale).
// It returns once every piece ran; a piece may spread work of its own. The
// helper threads are started once, at the first use, and kept. Where there are
// no threads (the browser build) or one core, the pieces run in turn on the
// caller's thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

namespace cavetap {

// Runs job(0) .. job(count - 1), each once, on up to `most` threads (0: one per core).
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& job, unsigned most = 0);
// The same while the caller's thread runs `beside` first (work of its own that
// must stay on it); it then takes the pieces still left. Without threads,
// `beside` runs, then the pieces in turn.
void ParallelForBeside(std::size_t count, const std::function<void(std::size_t)>& job,
                       const std::function<void()>& beside, unsigned most = 0);

// Whether there are threads to spread work over: not in the browser build, nor on one core.
bool HasHelperThreads();

// Work started now on a helper thread, for what comes next to wait for;
// where there are no threads (or one core), or when no helper has taken it by
// the time it is waited for, it runs on the thread that waits.
class Ahead {
 public:
  Ahead();
  explicit Ahead(std::function<void()> work);
  Ahead(const Ahead&) = delete;
  Ahead& operator=(const Ahead&) = delete;
  ~Ahead();
  // Returns once the work has run (at once if there was none).
  void Wait();

 private:
  struct Started;
  std::function<void()> work_;  // still to run, where there are no threads
  std::unique_ptr<Started> started_;
};

}  // namespace cavetap
