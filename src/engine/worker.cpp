/*
 * Runs posted jobs one at a time, in order, on a single thread. One mutex guards the queue and
 * both flags, and is released while a job runs, so a job may post more.
 */
#include "engine/worker.h"

namespace cavetap {

Worker::Worker(AtStop atStop) : atStop_(atStop), thread_([this] { Work(); }) {}

Worker::~Worker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  workReady_.notify_all();
  idle_.notify_all();
  thread_.join();
}

void Worker::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    workReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // DropQueued leaves at once; RunQueued goes on until the queue is empty.
    if (stopping_ && (atStop_ == AtStop::DropQueued || jobs_.empty())) break;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    job();
    job = nullptr;  // what it holds goes before the lock is taken again
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
  std::deque<Job> dropped;
  dropped.swap(jobs_);
  idle_.notify_all();
  lock.unlock();  // what the dropped jobs hold goes without the lock
}

bool Worker::OnWorker() const { return std::this_thread::get_id() == thread_.get_id(); }

void Worker::RunQueuedJobs() {}

void Worker::Post(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  workReady_.notify_all();
}

void Worker::Flush() {
  // A job that waited here would wait for itself, as busy_ stays set until it returns.
  if (OnWorker()) return;
  std::unique_lock lock(mutex_);
  // Stopping also ends the wait, since dropped jobs will never run.
  idle_.wait(lock, [this] { return stopping_ || (jobs_.empty() && !busy_); });
}

void Worker::Run(Job job) {
  if (OnWorker()) {
    job();
    return;
  }
  Post(std::move(job));
  Flush();
}

}  // namespace cavetap
