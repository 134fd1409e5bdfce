// Task: a timed sequence written as a C++20 coroutine. Its body reads like the
// rule it implements:
//
//   Task Blink() {
//     light.SetActive(true);
//     co_await WaitSeconds(1);
//     light.SetActive(false);
//   }
//
// Starting a sequence runs its first step at once, up to its first wait. A Task
// is move-only and owns its coroutine: its component keeps it in a Sequences
// list, resumes it when its wait is over, and destroys it with the component.
#pragma once

#include <coroutine>
#include <cstdint>
#include <limits>
#include <vector>

namespace cavetap {

class FrameClock;

enum class WaitFor : std::uint8_t { Nothing, Seconds, Frame, FixedStep };

class Task {
 public:
  struct promise_type {
    WaitFor waitFor = WaitFor::Nothing;
    double seconds = 0;          // asked for by the last WaitSeconds
    double resumeAt = 0;         // play time at which a seconds wait is over
    std::uint64_t waitedAt = 0;  // frame (or fixed step) in which the wait began
    bool cancelled = false;

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    [[noreturn]] void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Task& operator=(Task&& other) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  bool done() const { return !handle_ || handle_.done(); }

 private:
  friend class Sequences;
  explicit Task(Handle handle) : handle_(handle) {}

  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  WaitFor what;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle handle) const noexcept {
    handle.promise().waitFor = what;
    handle.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Go on once `seconds` of play have passed (at the earliest in the next frame).
inline detail::WaitAwaiter WaitSeconds(double seconds) { return {WaitFor::Seconds, seconds}; }
// Go on in the next frame, after its update.
inline detail::WaitAwaiter NextFrame() { return {WaitFor::Frame, 0}; }
// Go on after the next fixed step.
inline detail::WaitAwaiter NextFixedStep() { return {WaitFor::FixedStep, 0}; }

// The running sequences of one component.
class Sequences {
 public:
  enum class Phase { FixedStep, Frame };

  Sequences() = default;
  Sequences(Sequences&&) = default;
  Sequences& operator=(Sequences&&) = default;
  ~Sequences() = default;

  // Takes a sequence that has run its first step; a finished one is dropped.
  void Start(Task task, const FrameClock& clock);
  // Resumes every sequence whose wait is over in this phase.
  void Resume(Phase phase, const FrameClock& clock);
  // Ends every sequence. Safe from inside a running sequence: the running one
  // ends at its next wait.
  void StopAll();

  bool empty() const { return tasks_.empty(); }
  std::size_t size() const { return tasks_.size(); }

  // What the sequences wait for: the next frame, the next fixed step, and the
  // earliest play time at which a wait for seconds may be over (infinity:
  // none). A frame in which none of these holds resumes none of them.
  struct Waits {
    bool frame = false;
    bool fixedStep = false;
    double at = std::numeric_limits<double>::infinity();
  };
  Waits Pending() const;

 private:
  static void Schedule(Task::promise_type& promise, const FrameClock& clock);
  static bool Due(const Task::promise_type& promise, Phase phase, const FrameClock& clock);
  void DropFinished();

  std::vector<Task> tasks_;
  bool resuming_ = false;
};

}  // namespace cavetap
