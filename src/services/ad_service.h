// AdService: the advertising service as the game sees it. It holds one
// rewarded video and one banner. The rewarded video is requested for an ad
// unit, reports when it has loaded (or failed to), is shown when the player
// asks, and reports that it was watched to the end (the reward) and that it
// closed. The banner is created for an ad unit at a size and a screen
// position, loaded, shown and hidden; it reports its load and what the player
// does with it (opening it, leaving the game through it, coming back).
//
// Handlers are attached per event and per owner, the way a component
// subscribes: one owner may attach to the same event several times and every
// copy is called; a detach removes one copy, the owner's most recent.
//
// A service may raise its events on a thread of its own. A handler must only
// touch state that is safe to share between threads (an atomic flag, the
// log), must not wait for the game's main thread, and must not throw. It may
// call back into the service, to request the next video for instance.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace cavetap {

class AdService {
 public:
  // What goes with every load: the devices that are to be served test ads.
  struct AdRequest {
    std::vector<std::string> testDevices;
    friend bool operator==(const AdRequest&, const AdRequest&) = default;
  };

  enum class VideoEvent { Loaded, FailedToLoad, Rewarded, Closed };
  // `message` says why a load failed; the reward fields come with Rewarded.
  struct VideoEventArgs {
    std::string message;
    double rewardAmount = 0;
    std::string rewardType;
  };
  using VideoHandler = std::function<void(const VideoEventArgs&)>;

  enum class BannerEvent { Loaded, FailedToLoad, Opening, Closed, LeavingApplication };
  struct BannerSize {
    int width;
    int height;
    friend bool operator==(const BannerSize&, const BannerSize&) = default;
  };
  static constexpr BannerSize kMediumRectangle{300, 250};
  enum class BannerPosition { Top, Bottom };
  // `message` says why a load failed; it is empty for the other events.
  using BannerHandler = std::function<void(const std::string& message)>;

  AdService() = default;
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;
  virtual ~AdService() = default;

  // Rewarded video. A load replaces the video loaded or still loading; the
  // answer comes as Loaded or FailedToLoad. Showing does nothing unless a
  // video is loaded.
  virtual void LoadRewarded(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool IsRewardedLoaded() const = 0;
  virtual void ShowRewarded() = 0;

  // Adds a copy of `handler` for `owner` (an empty handler is not attached).
  virtual void Attach(VideoEvent event, const void* owner, VideoHandler handler) = 0;
  // Removes the copy `owner` attached last, if any. Called from outside the
  // service's own handlers, it returns once that copy is no longer running,
  // and the copy is never called after. Called from inside a handler, an
  // event already being raised may still reach it.
  virtual void Detach(VideoEvent event, const void* owner) = 0;
  virtual std::size_t AttachedCount(VideoEvent event, const void* owner) const = 0;

  // Banner. Creating one replaces the previous banner together with every
  // handler attached to it; a new banner is hidden. Attach and detach work
  // as for the video.
  virtual void CreateBanner(const std::string& adUnitId, BannerSize size, BannerPosition position) = 0;
  virtual void AttachBanner(BannerEvent event, const void* owner, BannerHandler handler) = 0;
  virtual void DetachBanner(BannerEvent event, const void* owner) = 0;
  virtual void LoadBanner(const AdRequest& request) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
};

}  // namespace cavetap
