#include "engine/parallel.h"

#if !defined(__EMSCRIPTEN__)
#include <pthread.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace cavetap {

namespace {

unsigned Cores(unsigned most) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  const unsigned cores = 1;
#else
  // Asked once: the answer reads the system's files each time.
  static const unsigned known = std::max(1u, std::thread::hardware_concurrency());
  const unsigned cores = known;
#endif
  return most != 0 ? std::min(most, cores) : cores;
}

// One call's pieces, shared by the caller and the helpers that join it.
struct Batch {
  std::size_t count = 0;
  const std::function<void(std::size_t)>* job = nullptr;
  std::atomic<std::size_t> next{0};
  int joined = 0;    // helpers that took it from the queue (under the pool's lock)
  int finished = 0;  // of those, the ones done (under the pool's lock)
  bool spread = true;  // pieces spread over the cores, which a waiting caller may take too (not work ahead)

  void Work() {
    for (std::size_t i = next++; i < count; i = next++) (*job)(i);
  }
};

// Helper threads started once and kept, one fewer than the cores: starting a
// thread costs far more than waking one (a tenth of a millisecond or more on
// a virtual machine), and a launch spreads work many times over. A caller
// works on its own pieces too and, once none is left to take, takes back the
// places it queued that no helper has taken, so it never waits for a helper
// that has not started: a piece may spread work of its own, however busy the
// helpers are.
class Pool {
 public:
  explicit Pool(unsigned helpers) {
    threads_.reserve(helpers);
    for (unsigned i = 0; i < helpers; ++i) threads_.emplace_back([this] { Serve(); });
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // The pool of this process. A child made by fork has none of the parent's
  // threads (and may find its lock held), so it makes a pool of its own.
  static Pool& Get() {
#if !defined(__EMSCRIPTEN__)
    static std::once_flag registered;
    std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, [] { Current().store(nullptr); }); });
#endif
    Pool* pool = Current().load(std::memory_order_acquire);
    if (pool == nullptr) {
      static std::mutex making;
      const std::lock_guard<std::mutex> lock(making);
      pool = Current().load(std::memory_order_acquire);
      if (pool == nullptr) {
        // Never destroyed: its threads wait until the process ends.
        pool = new Pool(Cores(0) - 1);
        Current().store(pool, std::memory_order_release);
      }
    }
    return *pool;
  }

  // Runs the batch's pieces on up to `helpers` helpers and on the caller, which runs `beside` first.
  void Run(Batch& batch, std::size_t helpers, const std::function<void()>* beside) {
    Queue(batch, helpers);
    // The helpers hold the batch until they are done with it, even when a piece here throws.
    std::exception_ptr failed;
    try {
      if (beside != nullptr) (*beside)();
      batch.Work();
    } catch (...) {
      batch.next = batch.count;
      failed = std::current_exception();
    }
    Settle(batch);
    if (failed) std::rethrow_exception(failed);
  }

  // Offers the batch to up to `helpers` helpers.
  void Queue(Batch& batch, std::size_t helpers) {
    helpers = std::min(helpers, threads_.size());
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      for (std::size_t i = 0; i < helpers; ++i) queue_.push_back(&batch);
    }
    for (std::size_t i = 0; i < helpers; ++i) work_.notify_one();
  }

  // Takes back the batch's places that no helper took, then waits for the helpers that did.
  // The pieces no one took are left for the caller.
  // While it waits, the caller works on pieces spread by others (a first
  // frame waits for the backdrop being made in bands: one more core for them).
  void Settle(Batch& batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.erase(std::remove(queue_.begin(), queue_.end(), &batch), queue_.end());
    while (batch.finished != batch.joined) {
      const auto other = std::find_if(queue_.begin(), queue_.end(), [](const Batch* each) { return each->spread; });
      if (other == queue_.end()) {
        done_.wait(lock);
        continue;
      }
      Join(**other, other, lock);
    }
  }

 private:
  static std::atomic<Pool*>& Current() {
    static std::atomic<Pool*> pool{nullptr};
    return pool;
  }

  void Serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      work_.wait(lock, [&] { return !queue_.empty(); });
      Join(*queue_.front(), queue_.begin(), lock);
    }
  }

  // Takes the batch's place at `place` and works on its pieces, without the lock meanwhile.
  void Join(Batch& batch, std::deque<Batch*>::iterator place, std::unique_lock<std::mutex>& lock) noexcept {
    queue_.erase(place);
    ++batch.joined;
    lock.unlock();
    batch.Work();  // a piece that throws here ends the program, as on a thread of its own
    lock.lock();
    ++batch.finished;
    done_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable work_;  // a place was queued
  std::condition_variable done_;  // a helper finished its part of a batch
  std::deque<Batch*> queue_;      // a batch once for each helper it asks for
  std::vector<std::thread> threads_;  // last: they start once the rest is ready
};

void Spread(std::size_t count, const std::function<void(std::size_t)>& job, const std::function<void()>* beside,
            std::size_t helpers) {
  Batch batch;
  batch.count = count;
  batch.job = &job;
  Pool::Get().Run(batch, helpers, beside);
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

// Work ahead is a batch of one piece for one helper; a wait that finds no
// helper has taken it yet runs it on the waiting thread.
struct Ahead::Started {
  std::function<void()> work;
  std::function<void(std::size_t)> piece;
  Batch batch;
};

Ahead::Ahead() = default;

Ahead::Ahead(std::function<void()> work) {
  if (Cores(0) <= 1) {
    work_ = std::move(work);
    return;
  }
  started_ = std::make_unique<Started>();
  started_->work = std::move(work);
  // What the work holds goes as soon as it has run, wherever it ran: an Ahead may be kept long after.
  started_->piece = [started = started_.get()](std::size_t) { std::exchange(started->work, nullptr)(); };
  started_->batch.count = 1;
  started_->batch.spread = false;
  started_->batch.job = &started_->piece;
  Pool::Get().Queue(started_->batch, 1);
}

Ahead::~Ahead() { Wait(); }

void Ahead::Wait() {
  if (started_ != nullptr) {
    auto started = std::move(started_);
    Pool::Get().Settle(started->batch);
    started->batch.Work();  // here, unless a helper ran it
  }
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
