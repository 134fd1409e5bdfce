#include "engine/parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace cavetap {

namespace {

unsigned Cores(unsigned most) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  const unsigned cores = 1;
#else
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
#endif
  return most != 0 ? std::min(most, cores) : cores;
}

// The pieces on `helpers` threads of their own and then on the caller's, once `beside` has run there.
void Spread(std::size_t count, const std::function<void(std::size_t)>& job, const std::function<void()>* beside,
            std::size_t helpers) {
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) job(i);
  };
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
  if (beside != nullptr) (*beside)();
  work();
  for (auto& thread : threads) thread.join();
}

}  // namespace

bool HasHelperThreads() { return Cores(0) > 1; }

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& job, unsigned most) {
  const std::size_t threads = std::min<std::size_t>(count, Cores(most));
  if (threads <= 1) {
    for (std::size_t i = 0; i < count; ++i) job(i);
    return;
  }
  Spread(count, job, nullptr, threads - 1);
}

Ahead::Ahead(std::function<void()> work) {
  if (Cores(0) <= 1) {
    work_ = std::move(work);
  } else {
    thread_ = std::thread(std::move(work));
  }
}

void Ahead::Wait() {
  if (thread_.joinable()) thread_.join();
  if (work_) {
    auto work = std::move(work_);
    work_ = nullptr;
    work();
  }
}

void ParallelForBeside(std::size_t count, const std::function<void(std::size_t)>& job,
                       const std::function<void()>& beside, unsigned most) {
  // The caller is busy with `beside` at first, so the helpers alone start on the pieces.
  const std::size_t helpers = std::min<std::size_t>(count, Cores(most) - 1);
  if (helpers == 0) {
    beside();
    for (std::size_t i = 0; i < count; ++i) job(i);
    return;
  }
  Spread(count, job, &beside, helpers);
}

}  // namespace cavetap
