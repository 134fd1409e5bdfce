/*
 * Runs coroutines as timed sequences: a Task owns one coroutine, and Sequences resumes those whose
 * wait is over. Start and Resume stamp each new wait through Schedule, Due tests the stamp against
 * the clock, and Pending sums up the waits for the scene's schedule.
 */
#include "engine/task.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/constants.h"
#include "engine/frame_clock.h"

namespace cavetap {

void Task::promise_type::unhandled_exception() noexcept {
  std::fputs("cavetap: a timed sequence threw an exception\n", stderr);
  std::terminate();
}

Task& Task::operator=(Task&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    // Leaves one owner, so the coroutine is not destroyed twice.
    other.handle_ = nullptr;
  }
  return *this;
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

void Sequences::Schedule(Task::promise_type& promise, const FrameClock& clock) {
  promise.waitedAt = promise.waitFor == WaitFor::FixedStep ? clock.fixedIndex() : clock.frameIndex();
  promise.resumeAt = clock.Now() + promise.seconds;
}

bool Sequences::Due(const Task::promise_type& promise, Phase phase, const FrameClock& clock) {
  // A wait that began in a frame is over at the earliest in the next one.
  switch (promise.waitFor) {
    case WaitFor::FixedStep:
      return phase == Phase::FixedStep && clock.fixedIndex() > promise.waitedAt;
    case WaitFor::Frame:
      return phase == Phase::Frame && clock.frameIndex() > promise.waitedAt;
    case WaitFor::Seconds:
      // A wait of 0.5 seconds begun at 10.0 in frame 100 needs frame 101 or later and a clock at
      // 10.5, less the slack. A wait of zero seconds still lasts until the next frame.
      return phase == Phase::Frame && clock.frameIndex() > promise.waitedAt &&
             clock.Now() + kTimeSlackSeconds >= promise.resumeAt;
    case WaitFor::Nothing:
      return false;
  }
  return false;
}

void Sequences::Start(Task task, const FrameClock& clock) {
  if (task.done()) return;
  Schedule(task.handle_.promise(), clock);
  tasks_.push_back(std::move(task));
}

void Sequences::Resume(Phase phase, const FrameClock& clock) {
  if (tasks_.empty()) return;
  resuming_ = true;
  // Sequences started while these run are appended and wait for their own turn.
  const std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The handle is copied because a sequence may start another, and the growing list then moves
    // its Tasks.
    Task::Handle handle = tasks_[i].handle_;
    if (handle.done() || handle.promise().cancelled || !Due(handle.promise(), phase, clock)) continue;
    handle.resume();
    if (!handle.done()) Schedule(handle.promise(), clock);
  }
  resuming_ = false;
  DropFinished();
}

Sequences::Waits Sequences::Pending() const {
  Waits waits;
  for (const Task& task : tasks_) {
    const Task::promise_type& promise = task.handle_.promise();
    if (task.handle_.done() || promise.cancelled) continue;
    switch (promise.waitFor) {
      case WaitFor::FixedStep: waits.fixedStep = true; break;
      case WaitFor::Frame: waits.frame = true; break;
      case WaitFor::Seconds:
        // A wait for no number of seconds (NaN) is never over.
        if (promise.resumeAt < waits.at) waits.at = promise.resumeAt;
        break;
      case WaitFor::Nothing: break;
    }
  }
  return waits;
}

void Sequences::StopAll() {
  // A sequence may stop its own component's sequences; destroying a coroutine while it runs is
  // undefined, so it is only marked, and Resume drops it at the end.
  if (!resuming_) {
    tasks_.clear();
    return;
  }
  for (Task& task : tasks_) task.handle_.promise().cancelled = true;
}

void Sequences::DropFinished() {
  std::erase_if(tasks_, [](const Task& task) { return task.done() || task.handle_.promise().cancelled; });
}

}  // namespace cavetap
