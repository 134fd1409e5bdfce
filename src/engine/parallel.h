// ParallelFor: the one place that spreads work over the machine's cores, for
// work that is many independent pieces (pictures to make, to read, to scale).
// It returns once every piece ran; a piece may spread work of its own. The
// helper threads are started once, at the first use, and kept. Where there are
// no threads (the browser build) or one core, the pieces run in turn on the
// caller's thread.
#pragma once

#include <cstddef>
#include <functional>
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

// Work started now on a thread of its own, for what comes next to wait for;
// where there are no threads (or one core), it runs when it is waited for.
class Ahead {
 public:
  Ahead() = default;
  explicit Ahead(std::function<void()> work);
  Ahead(const Ahead&) = delete;
  Ahead& operator=(const Ahead&) = delete;
  ~Ahead() { Wait(); }
  // Returns once the work has run (at once if there was none).
  void Wait();

 private:
  std::function<void()> work_;  // still to run, where there are no threads
  std::thread thread_;
};

}  // namespace cavetap
