// SimulatedAdService: the advertising service of the desktop build and the
// console, with no ad network behind it. It keeps the state a real service
// keeps (a video requested, loaded or showing; a banner hidden or shown) and
// moves on only when told to: a request waits for AnswerLoad, a video being
// shown for PlayToEnd or CloseEarly, a tap on the banner for TapBanner.
//
// Like a service on a phone it raises every event on a worker thread of its
// own, never on the caller's, so the game's handlers meet the threading they
// will meet there. Handlers run without the service's lock held and may call
// back into it (request the next video, attach, detach); each event goes to
// the handlers attached when it is raised.
//
// Each control returns false and does nothing when the state does not allow
// it; otherwise it blocks until the handlers of the events it raises have
// returned, so that a test or the console can look at the game right after.
// A control called from inside a handler runs in place, on the worker.
//
// The destructor stops the worker: events still queued are dropped, and no
// handler runs once it has returned. The service must not be destroyed from
// inside one of its handlers.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/worker.h"
#include "services/ad_service.h"

namespace cavetap {

class SimulatedAdService final : public AdService {
 public:
  enum class VideoState { None, Requested, Loaded, Showing };
  enum class BannerState { None, Hidden, Shown };
  // The banner as last created, with the request of its last load.
  struct BannerSetup {
    std::string adUnitId;
    BannerSize size{0, 0};
    BannerPosition position = BannerPosition::Bottom;
    AdRequest request;
  };

  SimulatedAdService();
  ~SimulatedAdService() override;

  // Rewarded video. A load while a video is being shown is ignored: the video
  // on the screen plays on.
  void LoadRewarded(const AdRequest& request, const std::string& adUnitId) override;
  bool IsRewardedLoaded() const override;
  void ShowRewarded() override;
  void Attach(VideoEvent event, const void* owner, VideoHandler handler) override;
  void Detach(VideoEvent event, const void* owner) override;
  std::size_t AttachedCount(VideoEvent event, const void* owner) const override;

  // Banner. Loading, showing and hiding do nothing before a banner is
  // created. A load never blocks: its event follows on the worker (Flush
  // waits for it), and is dropped if the banner is replaced meanwhile.
  void CreateBanner(const std::string& adUnitId, BannerSize size, BannerPosition position) override;
  void AttachBanner(BannerEvent event, const void* owner, BannerHandler handler) override;
  void DetachBanner(BannerEvent event, const void* owner) override;
  void LoadBanner(const AdRequest& request) override;
  void ShowBanner() override;
  void HideBanner() override;

  // What a test or the console can see.
  VideoState videoState() const;
  BannerState bannerState() const;
  // The ad unit and request of the last video load.
  std::string lastAdUnitId() const;
  AdRequest lastRequest() const;
  BannerSetup bannerSetup() const;

  // Controls.
  // Answers the pending video request: loaded (Loaded), or not (FailedToLoad
  // with `failMessage`, and nothing is loaded). Only while Requested.
  bool AnswerLoad(bool ok, std::string failMessage = "No fill");
  // The player watches the video to the end: Rewarded, then the video is gone
  // and Closed. Only while Showing.
  bool PlayToEnd(double amount = 1, std::string type = "Reward");
  // The player closes the video before its end: it is gone, Closed, no reward.
  bool CloseEarly();
  // The next banner load, of this banner or a later one, fails with `message`.
  // It may be armed before the banner exists, since the game creates and loads
  // its banner in one step.
  void FailNextBannerLoad(std::string message = "No fill");
  // The player taps the banner, leaves the game through it and comes back:
  // Opening, LeavingApplication, Closed. Only while Shown.
  bool TapBanner();
  // Blocks until every event queued so far has been delivered. From inside a
  // handler it returns at once.
  void Flush();

 private:
  template <class Handler>
  struct Attached {
    const void* owner;
    std::shared_ptr<const Handler> handler;
  };
  template <class Handler>
  using HandlerList = std::vector<Attached<Handler>>;
  template <class Handler>
  using Snapshot = std::vector<std::shared_ptr<const Handler>>;

  bool OnWorker() const;
  // Runs `control` on the worker and returns its answer once it has finished.
  bool RunControl(std::function<bool()> control);

  void RaiseVideo(VideoEvent event, const VideoEventArgs& args);
  // Raises a banner event unless banner `generation` has been replaced since.
  void RaiseBanner(BannerEvent event, const std::string& message, std::uint64_t generation);
  template <class Handler, class Arg>
  void Deliver(Snapshot<Handler> snapshot, const Arg& arg);
  template <class Handler>
  void Release(Snapshot<Handler>& snapshot);
  // Off the worker, waits (with `lock` held on mutex_) until no event being
  // raised can still call `removed`.
  template <class Handler>
  void AwaitIdle(std::unique_lock<std::mutex>& lock, const std::shared_ptr<const Handler>& removed);

  mutable std::mutex mutex_;
  std::condition_variable handlerReleased_;  // an event has been delivered

  std::array<HandlerList<VideoHandler>, 4> videoHandlers_;
  VideoState videoState_ = VideoState::None;
  std::string lastAdUnitId_;
  AdRequest lastRequest_;

  std::array<HandlerList<BannerHandler>, 5> bannerHandlers_;
  BannerState bannerState_ = BannerState::None;
  BannerSetup bannerSetup_;
  std::uint64_t bannerGeneration_ = 0;
  std::optional<std::string> bannerFailure_;

  Worker worker_{Worker::AtStop::DropQueued};  // last: starts once everything above is ready
};

}  // namespace cavetap
