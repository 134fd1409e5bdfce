// The worker where there are no threads: its jobs wait in the queue and run in
// turn on the one thread, between frames or when a caller waits for them.
#include "engine/worker.h"

#include <algorithm>
#include <vector>

namespace cavetap {
namespace {

// The live workers, for RunQueuedJobs.
std::vector<Worker*>& LiveWorkers() {
  static std::vector<Worker*> workers;
  return workers;
}

}  // namespace

Worker::Worker(AtStop atStop) : atStop_(atStop) { LiveWorkers().push_back(this); }

Worker::~Worker() {
  std::erase(LiveWorkers(), this);
  if (atStop_ == AtStop::RunQueued) Flush();
  stopping_ = true;
  std::deque<Job> dropped;
  dropped.swap(jobs_);
}

bool Worker::OnWorker() const { return busy_; }

void Worker::Post(Job job) { jobs_.push_back(std::move(job)); }

void Worker::Flush() {
  if (busy_) return;  // from a job: the jobs after it run when it is over
  while (!jobs_.empty()) {
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    job();
    job = nullptr;
    busy_ = false;
  }
}

void Worker::Run(Job job) {
  if (busy_) {
    job();
    return;
  }
  Post(std::move(job));
  Flush();
}

void Worker::RunQueuedJobs() {
  // A job may make or end a worker: walk a copy, and skip the ones gone since.
  const std::vector<Worker*> workers = LiveWorkers();
  for (Worker* worker : workers) {
    if (std::find(LiveWorkers().begin(), LiveWorkers().end(), worker) != LiveWorkers().end()) worker->Flush();
  }
}

}  // namespace cavetap
