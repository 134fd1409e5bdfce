/*
 * Passes events from the advertising service to the game through a shared Inbox. Handlers attached
 * to the service set atomic flags there, and Update takes the flags down once a frame to reset the
 * retry delay, schedule another load or grant a reward. The reward depends on the purpose that
 * ShowVideoFor stored before the video began. Closing a video requests the next one.
 */
#include "ads/rewarded_videos.h"

#include <algorithm>
#include <atomic>

#include "engine/decimal.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "services/ad_service.h"
#include "skills/video_offers.h"
#include "state/data_controller.h"
#include "toolkit/button.h"

namespace cavetap {

// What the service's thread may touch: flags, the log, and the service itself.
struct RewardedVideos::Inbox : std::enable_shared_from_this<Inbox> {
  Inbox(AdService& service, Log& log, std::string adUnitId, std::string testDevice)
      : service(service), log(log), adUnitId(std::move(adUnitId)), request{{std::move(testDevice)}} {}

  AdService& service;
  Log& log;
  const std::string adUnitId;
  const AdService::AdRequest request;
  // Handlers raise these three flags and Update clears them; being atomic, they need no lock
  // between the two threads.
  std::atomic<bool> rewardPending{false};
  std::atomic<bool> loaded{false};
  std::atomic<bool> loadFailed{false};

  void Load() { service.LoadRewarded(request, adUnitId); }

  void Request() {
    Load();
    // Each handler holds a shared pointer to the inbox, so the inbox outlives the component for as
    // long as a handler is attached or running. The raw pointer passed beside it is the key that
    // Detach and AttachedCount look handlers up by.
    auto self = shared_from_this();
    service.Attach(AdService::VideoEvent::Loaded, this, [self](const auto&) { self->OnVideoLoaded(); });
    service.Attach(AdService::VideoEvent::Rewarded, this,
                   [self](const auto& args) { self->OnVideoRewarded(args); });
    service.Attach(AdService::VideoEvent::Closed, this, [self](const auto&) { self->OnVideoClosed(); });
    log.Info("요청됨");
  }

  void DetachHandlers() {
    // FailedToLoad is left out because Start attaches it once and Request never adds another copy;
    // OnDestroy removes it separately.
    for (auto event : {AdService::VideoEvent::Loaded, AdService::VideoEvent::Rewarded, AdService::VideoEvent::Closed}) {
      service.Detach(event, this);
    }
  }

  void OnVideoLoaded() {
    loaded = true;
    log.Info("HandleRewardBasedVideoLoaded event received");
    log.Info("로드");
  }

  void OnVideoRewarded(const AdService::VideoEventArgs& args) {
    rewardPending = true;
    log.Info("HandleRewardBasedVideoRewarded event received for " +
             FormatFloat(static_cast<float>(args.rewardAmount)) + " " + args.rewardType);
  }

  void OnVideoClosed() {
    log.Info("HandleRewardBasedVideoClosed event received");
    // Handler counts go from one to two here and back to one after the detach below, so a later
    // reward still raises its flag through a single handler.
    Request();
    log.Info("닫힘");
    // The request attached a second copy of each handler; one of each stays.
    DetachHandlers();
  }
};

RewardedVideos::RewardedVideos(DataController& data, AdService& service, std::string adUnitId, std::string testDevice)
    : adUnitId(adUnitId), data_(data), service_(service) {
  inbox_ = std::make_shared<Inbox>(service, data.log(), std::move(adUnitId), std::move(testDevice));
}

void RewardedVideos::Start() {
  // A failed load would leave the video offers empty until a restart: listen for it and try again.
  std::weak_ptr<Inbox> inbox = inbox_;
  // Attached before the first request, so that a failure of that very load is noticed too. The
  // weak pointer keeps this handler from prolonging the inbox's life; once the inbox is gone, the
  // handler does nothing.
  service_.Attach(AdService::VideoEvent::FailedToLoad, inbox_.get(), [inbox](const AdService::VideoEventArgs& args) {
    if (auto alive = inbox.lock()) {
      alive->loadFailed = true;
      alive->log.Warning("Rewarded ad failed to load: " + args.message);
    }
  });
  RequestVideo();
}

void RewardedVideos::RequestVideo() { inbox_->Request(); }

bool RewardedVideos::rewardPending() const { return inbox_->rewardPending; }

std::size_t RewardedVideos::attachedHandlers(int event) const {
  return service_.AttachedCount(static_cast<AdService::VideoEvent>(event), inbox_.get());
}

void RewardedVideos::ShowVideoFor(AdPurpose purpose) {
  // Stored before the video starts, because Grant reads it back when the reward arrives.
  data_.SetAdPurpose(purpose);
  if (!service_.IsRewardedLoaded()) {
    engine().log().Info("Rewarded ad not loaded");
    return;
  }
  service_.ShowRewarded();
  engine().log().Info("버튼작동");
}

void RewardedVideos::Update() {
  // Exchange reads and clears in one step, so an event arriving in between is not lost. Successive
  // failures wait 30, 60, 120, 240 and then 300 seconds, since doubling 240 to 480 meets the cap;
  // a successful load returns the wait to 30.
  if (inbox_->loaded.exchange(false)) retryDelay_ = kFirstRetry;
  if (inbox_->loadFailed.exchange(false)) {
    StartSequence(RetryLoad(retryDelay_));
    retryDelay_ = std::min(retryDelay_ * 2, kLongestRetry);
  }
  if (!inbox_->rewardPending) return;
  // Lowered before Grant runs, so a reward reported meanwhile raises it again for the next frame.
  inbox_->rewardPending = false;
  Grant();
}

void RewardedVideos::Grant() {
  switch (data_.adPurpose()) {
    case AdPurpose::Recharge:
      if (offers != nullptr) offers->PayRechargeVideo();
      break;
    case AdPurpose::RandomBox:
      if (offers != nullptr) offers->PayRandomBoxVideo();
      break;
    case AdPurpose::ShopBonus:
      if (offers != nullptr) offers->PayShopBonusVideo();
      break;
    case AdPurpose::WelcomeBack:
      if (videoRewards != nullptr) videoRewards->PayDoubleWelcomeBack();
      break;
    case AdPurpose::FoundGem:
      if (videoRewards != nullptr) videoRewards->PayFoundGem();
      break;
    default:
      break;  // no reward goes with any other code
  }
}

Task RewardedVideos::RetryLoad(double delay) {
  engine().log().Info("Trying the rewarded ad again in " + FormatFloat(static_cast<float>(delay)) + " seconds");
  co_await WaitSeconds(delay);
  // Calls Load rather than Request: the handlers are still attached, and Request would add a
  // second copy of each.
  inbox_->Load();
}

void RewardedVideos::OnDestroy() {
  inbox_->DetachHandlers();
  service_.Detach(AdService::VideoEvent::FailedToLoad, inbox_.get());
}

void RewardedVideos::Expose(Inspector& inspector) {
  auto target = inspector.Expose("AdmobReward", *this);
  target
      .Link("interfacess", videoRewards)
      .Link("skillss", offers)
      .Field("real_rewardID", adUnitId)
      .Value("isCallbackExecuted", {[this] { return std::string(rewardPending() ? "true" : "false"); },
                                    [this](std::string_view text) -> std::optional<std::string> {
                                      if (text != "true" && text != "false") return "expected true or false";
                                      // Setting true from the inspector makes the next Update
                                      // grant the reward of the stored purpose, with no video
                                      // shown.
                                      inbox_->rewardPending = text == "true";
                                      return std::nullopt;
                                    }})
      .Call("RequestRewardedAd", [this] { RequestVideo(); });
  // The five video buttons, what each video grants; each takes no press while its offer is switched off.
  const struct {
    const char* name;
    AdPurpose purpose;
    GameObject* button;
  } videos[] = {
      {"ShowRewardedAd_Recharge", AdPurpose::Recharge, offers ? &offers->parts.recharge.button : nullptr},
      {"ShowRewardedAd_Skill", AdPurpose::RandomBox, offers ? &offers->parts.randomBox.button : nullptr},
      {"ShowRewardedAd_Shop", AdPurpose::ShopBonus, offers ? &offers->parts.shopBonus.button : nullptr},
      {"ShowRewardedAd_Start", AdPurpose::WelcomeBack, videoRewards ? videoRewards->doubleOfferButton() : nullptr},
      {"ShowRewardedAd_Find", AdPurpose::FoundGem, videoRewards ? videoRewards->foundOfferButton() : nullptr},
  };
  for (const auto& video : videos) {
    // The purpose is copied into the callback, because the table it comes from ends with this
    // function.
    target.Call(video.name, PressOf(video.button, [this, purpose = video.purpose] { ShowVideoFor(purpose); }));
  }
}

}  // namespace cavetap
