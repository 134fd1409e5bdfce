// Worker: one thread of its own that runs queued jobs in turn, for the outside
// services that answer on a thread of their own (the advertising service, the
// cloud slots). Flush waits until every job queued so far has run, so that
// what a caller sees next never depends on how fast the thread ran. Where
// there are no threads (the web page, worker_web.cpp) the jobs run in turn on
// the one thread, between frames (RunQueuedJobs) or when a caller waits for them.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace cavetap {

class Worker {
 public:
  using Job = std::function<void()>;
  // What becomes of the jobs still queued when the worker is destroyed.
  enum class AtStop { DropQueued, RunQueued };

  explicit Worker(AtStop atStop);
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  // Stops the thread after the job it is running (and, with RunQueued, every queued one).
  ~Worker();

  void Post(Job job);
  // Waits until no job is queued or running; from a job itself it returns at once.
  void Flush();
  // Runs `job` on the worker and returns once it has run (at once, from a job).
  void Run(Job job);
  // Whether the caller is a job of this worker.
  bool OnWorker() const;
  // Without threads, runs the jobs every worker has queued (the frame loop
  // calls it between frames); with threads, nothing.
  static void RunQueuedJobs();

 private:
  void Work();

  const AtStop atStop_;
  std::mutex mutex_;
  std::condition_variable workReady_;  // a job was queued, or the worker is to stop
  std::condition_variable idle_;       // no job is queued or running
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace cavetap
