/*
 * Keeps the state of one video and one banner under a single mutex and delivers their events on a
 * worker thread. A control goes through RunControl to the worker, checks and changes the state
 * under the lock, then raises its events with the lock let go. Raising copies the shared handler
 * pointers into a snapshot, calls them, and gives the copies back in Release. Detaching relies on
 * those copies: it takes the handler off its list and waits until the reference count shows that
 * no snapshot still holds it.
 */
#include "sim/simulated_ad_service.h"

#include <algorithm>
#include <utility>

namespace cavetap {
namespace {

// The result indexes the handler arrays unchecked, so the enumerators must stay below their
// lengths: 4 for video events, 5 for banner events.
template <class E>
std::size_t Index(E event) {
  return static_cast<std::size_t>(event);
}

template <class Entry, class Handler>
void Add(std::vector<Entry>& list, const void* owner, Handler handler) {
  // An empty handler is dropped here, so Deliver can call what it finds without a test, and
  // AttachedCount does not count it.
  if (!handler) return;
  list.push_back({owner, std::make_shared<const Handler>(std::move(handler))});
}

// Takes the copy `owner` attached last out of `list`; null if it has none.
template <class Entry>
auto TakeLast(std::vector<Entry>& list, const void* owner) {
  // An owner may be attached more than once; with owners A, B, A the search from the back takes
  // the second A.
  const auto found = std::find_if(list.rbegin(), list.rend(), [owner](const Entry& e) { return e.owner == owner; });
  decltype(Entry::handler) taken;
  if (found == list.rend()) return taken;
  taken = std::move(found->handler);
  // A reverse iterator's base() lies one element further on, hence the next: for a match at index
  // 1, found.base() is index 2 and next(found).base() is index 1.
  list.erase(std::next(found).base());
  return taken;
}

// Call with mutex_ held: each copied pointer raises a reference count that AwaitIdle reads under
// the same lock.
template <class Entry>
auto Copy(const std::vector<Entry>& list) {
  std::vector<decltype(Entry::handler)> snapshot;
  snapshot.reserve(list.size());
  for (const Entry& entry : list) snapshot.push_back(entry.handler);
  return snapshot;
}

}  // namespace

SimulatedAdService::SimulatedAdService() = default;

// Members are destroyed in reverse order, so worker_, declared last, stops before the mutex and
// handler lists its tasks use are gone.
SimulatedAdService::~SimulatedAdService() = default;

bool SimulatedAdService::OnWorker() const { return worker_.OnWorker(); }

// The references to result and control stay valid because Run returns only after the control has
// finished. Never call this with mutex_ held: the control locks it on the worker while the caller
// waits for the worker.
bool SimulatedAdService::RunControl(std::function<bool()> control) {
  bool result = false;
  worker_.Run([&result, &control] { result = control(); });
  return result;
}

// ---- Raising events ----------------------------------------------------------

void SimulatedAdService::RaiseVideo(VideoEvent event, const VideoEventArgs& args) {
  Snapshot<VideoHandler> snapshot;
  {
    std::lock_guard lock(mutex_);
    snapshot = Copy(videoHandlers_[Index(event)]);
  }
  Deliver(std::move(snapshot), args);
}

void SimulatedAdService::RaiseBanner(BannerEvent event, const std::string& message, std::uint64_t generation) {
  Snapshot<BannerHandler> snapshot;
  {
    std::lock_guard lock(mutex_);
    // A load queued for banner 1 arrives here with generation 1; if CreateBanner has since made it
    // 2, the event is dropped.
    if (generation != bannerGeneration_) return;
    snapshot = Copy(bannerHandlers_[Index(event)]);
  }
  Deliver(std::move(snapshot), message);
}

template <class Handler, class Arg>
void SimulatedAdService::Deliver(Snapshot<Handler> snapshot, const Arg& arg) {
  // A throwing handler must not skip Release: its copies would be dropped without the lock and
  // without a notification, and a waiting Detach might not wake.
  try {
    for (const auto& handler : snapshot) (*handler)(arg);
  } catch (...) {
    Release(snapshot);
    throw;
  }
  Release(snapshot);
}

template <class Handler>
void SimulatedAdService::Release(Snapshot<Handler>& snapshot) {
  // Copies of a handler are made and dropped under the lock only, so that
  // AwaitIdle can tell from the count whether an event may still call it. A
  // handler detached meanwhile from the worker may be held here alone: it is
  // destroyed once the lock is let go, in case its destruction calls back.
  Snapshot<Handler> lastCopies;
  {
    std::lock_guard lock(mutex_);
    for (auto& handler : snapshot) {
      // A count of 1 means the lists and any detaching thread have let go, so this copy is the
      // last one.
      if (handler.use_count() == 1) lastCopies.push_back(std::move(handler));
    }
    snapshot.clear();
  }
  // Wakes all waiters, since several threads may each be waiting for a different handler.
  handlerReleased_.notify_all();
}

template <class Handler>
void SimulatedAdService::AwaitIdle(std::unique_lock<std::mutex>& lock, const std::shared_ptr<const Handler>& removed) {
  // On the worker the snapshot being delivered may itself hold the handler, so waiting here would
  // never end.
  if (!removed || OnWorker()) return;
  // The one remaining reference is the caller's own. The wait lets go of the lock, which Release
  // needs to bring the count down.
  handlerReleased_.wait(lock, [&removed] { return removed.use_count() == 1; });
}

// ---- Rewarded video ----------------------------------------------------------

void SimulatedAdService::LoadRewarded(const AdRequest& request, const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  if (videoState_ == VideoState::Showing) return;
  // Also replaces a video already loaded: IsRewardedLoaded turns false until the new request is
  // answered.
  videoState_ = VideoState::Requested;
  lastAdUnitId_ = adUnitId;
  lastRequest_ = request;
}

bool SimulatedAdService::IsRewardedLoaded() const { return videoState() == VideoState::Loaded; }

void SimulatedAdService::ShowRewarded() {
  std::lock_guard lock(mutex_);
  if (videoState_ == VideoState::Loaded) videoState_ = VideoState::Showing;
}

void SimulatedAdService::Attach(VideoEvent event, const void* owner, VideoHandler handler) {
  std::lock_guard lock(mutex_);
  Add(videoHandlers_[Index(event)], owner, std::move(handler));
}

// Takes off one attachment, not all of the owner's. Off the worker, the caller must not hold a
// lock the handler needs, or each would wait for the other.
void SimulatedAdService::Detach(VideoEvent event, const void* owner) {
  std::shared_ptr<const VideoHandler> removed;  // destroyed after the lock is let go
  std::unique_lock lock(mutex_);
  removed = TakeLast(videoHandlers_[Index(event)], owner);
  AwaitIdle(lock, removed);
}

std::size_t SimulatedAdService::AttachedCount(VideoEvent event, const void* owner) const {
  std::lock_guard lock(mutex_);
  const auto& list = videoHandlers_[Index(event)];
  return static_cast<std::size_t>(
      std::count_if(list.begin(), list.end(), [owner](const auto& entry) { return entry.owner == owner; }));
}

bool SimulatedAdService::AnswerLoad(bool ok, std::string failMessage) {
  return RunControl([this, ok, failMessage = std::move(failMessage)] {
    {
      std::lock_guard lock(mutex_);
      if (videoState_ != VideoState::Requested) return false;
      // Set before the event is raised, so a Loaded handler can call ShowRewarded straight away.
      videoState_ = ok ? VideoState::Loaded : VideoState::None;
    }
    if (ok) {
      RaiseVideo(VideoEvent::Loaded, {});
    } else {
      RaiseVideo(VideoEvent::FailedToLoad, {.message = failMessage, .rewardAmount = 0, .rewardType = {}});
    }
    return true;
  });
}

bool SimulatedAdService::PlayToEnd(double amount, std::string type) {
  return RunControl([this, amount, type = std::move(type)] {
    {
      std::lock_guard lock(mutex_);
      if (videoState_ != VideoState::Showing) return false;
    }
    // The state is still Showing while these handlers run, so a LoadRewarded from one of them is
    // ignored; from a Closed handler it is accepted.
    RaiseVideo(VideoEvent::Rewarded, {.message = {}, .rewardAmount = amount, .rewardType = type});
    {
      std::lock_guard lock(mutex_);
      // A Rewarded handler may have closed the video itself.
      if (videoState_ != VideoState::Showing) return true;
      videoState_ = VideoState::None;
    }
    RaiseVideo(VideoEvent::Closed, {});
    return true;
  });
}

bool SimulatedAdService::CloseEarly() {
  return RunControl([this] {
    {
      std::lock_guard lock(mutex_);
      if (videoState_ != VideoState::Showing) return false;
      // Cleared first, so a Closed handler can request the next video and a second close returns
      // false.
      videoState_ = VideoState::None;
    }
    RaiseVideo(VideoEvent::Closed, {});
    return true;
  });
}

// ---- Banner ------------------------------------------------------------------

void SimulatedAdService::CreateBanner(const std::string& adUnitId, BannerSize size, BannerPosition position) {
  std::array<HandlerList<BannerHandler>, 5> old;  // destroyed after the lock is let go
  std::unique_lock lock(mutex_);
  // Handlers belong to the banner they were attached to: a new banner starts with none, so attach
  // after creating.
  old = std::exchange(bannerHandlers_, {});
  ++bannerGeneration_;
  bannerState_ = BannerState::Hidden;
  bannerSetup_ = {adUnitId, size, position, {}};
  // Each wait lets go of the lock, so the new banner's state is complete before the first one.
  for (const auto& list : old) {
    for (const auto& entry : list) AwaitIdle(lock, entry.handler);
  }
}

void SimulatedAdService::AttachBanner(BannerEvent event, const void* owner, BannerHandler handler) {
  std::lock_guard lock(mutex_);
  Add(bannerHandlers_[Index(event)], owner, std::move(handler));
}

void SimulatedAdService::DetachBanner(BannerEvent event, const void* owner) {
  std::shared_ptr<const BannerHandler> removed;  // destroyed after the lock is let go
  std::unique_lock lock(mutex_);
  removed = TakeLast(bannerHandlers_[Index(event)], owner);
  AwaitIdle(lock, removed);
}

void SimulatedAdService::LoadBanner(const AdRequest& request) {
  {
    std::lock_guard lock(mutex_);
    if (bannerState_ == BannerState::None) return;
    bannerSetup_.request = request;
    // Banner generation and armed failure are taken under the same lock as the request. The
    // exchange disarms the failure, so it hits one load only; a load before any banner exists
    // returns above and leaves it armed.
    worker_.Post([this, generation = bannerGeneration_, failure = std::exchange(bannerFailure_, std::nullopt)] {
      if (failure) {
        RaiseBanner(BannerEvent::FailedToLoad, *failure, generation);
      } else {
        RaiseBanner(BannerEvent::Loaded, {}, generation);
      }
    });
  }
}

void SimulatedAdService::ShowBanner() {
  std::lock_guard lock(mutex_);
  if (bannerState_ != BannerState::None) bannerState_ = BannerState::Shown;
}

void SimulatedAdService::HideBanner() {
  std::lock_guard lock(mutex_);
  if (bannerState_ != BannerState::None) bannerState_ = BannerState::Hidden;
}

void SimulatedAdService::FailNextBannerLoad(std::string message) {
  std::lock_guard lock(mutex_);
  bannerFailure_ = std::move(message);
}

bool SimulatedAdService::TapBanner() {
  return RunControl([this] {
    std::uint64_t generation = 0;
    {
      std::lock_guard lock(mutex_);
      if (bannerState_ != BannerState::Shown) return false;
      generation = bannerGeneration_;
    }
    // All three events carry the generation of the banner that was tapped: if an Opening handler
    // creates a new banner, the other two are dropped. Hiding the banner does not stop them.
    for (BannerEvent event : {BannerEvent::Opening, BannerEvent::LeavingApplication, BannerEvent::Closed}) {
      RaiseBanner(event, {}, generation);
    }
    return true;
  });
}

void SimulatedAdService::Flush() {
  // Nothing queued, nothing to wait for: no trip to the worker's thread (the
  // console settles after every command, and each trip waits for the thread
  // to be scheduled).
  worker_.Flush();
}

// ---- What a test or the console can see --------------------------------------

SimulatedAdService::VideoState SimulatedAdService::videoState() const {
  // The worker changes the state too, so even a plain read takes the lock. The mutex is not
  // recursive: do not call this with it held.
  std::lock_guard lock(mutex_);
  return videoState_;
}

SimulatedAdService::BannerState SimulatedAdService::bannerState() const {
  std::lock_guard lock(mutex_);
  return bannerState_;
}

std::string SimulatedAdService::lastAdUnitId() const {
  std::lock_guard lock(mutex_);
  return lastAdUnitId_;
}

AdService::AdRequest SimulatedAdService::lastRequest() const {
  std::lock_guard lock(mutex_);
  return lastRequest_;
}

SimulatedAdService::BannerSetup SimulatedAdService::bannerSetup() const {
  std::lock_guard lock(mutex_);
  return bannerSetup_;
}

}  // namespace cavetap
