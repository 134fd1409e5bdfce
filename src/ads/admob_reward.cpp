/*
 * Loads rewarded videos, shows one for a given purpose and hands out the matching reward. The
 * service's callbacks raise atomic flags in Inbox, and Update picks these up to grant the reward
 * or start a delayed reload, so game state is not changed on the service's thread. ShowRewardedAd
 * stores the purpose in the data controller, and Grant reads it from there once the reward flag is
 * seen. Closing a video requests the next one.
 */
#include "ads/admob_reward.h"

#include <algorithm>
#include <atomic>

#include "engine/decimal.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "services/ad_service.h"
#include "skills/skill_manager.h"
#include "state/data_controller.h"
#include "toolkit/button.h"

namespace cavetap {

// What the service's thread may touch: flags, the log, and the service itself.
struct AdmobReward::Inbox : std::enable_shared_from_this<Inbox> {
  Inbox(AdService& service, Log& log, std::string adUnitId, std::string testDevice)
      : service(service), log(log), adUnitId(std::move(adUnitId)), request{{std::move(testDevice)}} {}

  // The service and the log are held by reference and must outlive the Inbox, which a handler can
  // keep alive after the component is gone.
  AdService& service;
  Log& log;
  // The unit and the request are const, so the service's thread can read them without a lock.
  const std::string adUnitId;
  const AdService::AdRequest request;
  std::atomic<bool> isCallbackExecuted{false};
  std::atomic<bool> loaded{false};
  std::atomic<bool> loadFailed{false};

  void Load() { service.LoadRewarded(request, adUnitId); }

  void Request() {
    Load();
    // Each handler owns a share of the Inbox, so a late callback still finds it alive. The Inbox's
    // address is the owner key that detaching and counting use as well.
    auto self = shared_from_this();
    service.Attach(AdService::VideoEvent::Loaded, this, [self](const auto&) { self->HandleRewardBasedVideoLoaded(); });
    service.Attach(AdService::VideoEvent::Rewarded, this,
                   [self](const auto& args) { self->HandleRewardBasedVideoRewarded(args); });
    service.Attach(AdService::VideoEvent::Closed, this, [self](const auto&) { self->HandleRewardBasedVideoClosed(); });
    log.Info("요청됨");
  }

  void DetachHandlers() {
    // FailedToLoad is left out on purpose: Start attaches it once, apart from Request, and it has
    // to survive the detaching after each closed video. OnDestroy removes it separately.
    for (auto event : {AdService::VideoEvent::Loaded, AdService::VideoEvent::Rewarded, AdService::VideoEvent::Closed}) {
      service.Detach(event, this);
    }
  }

  void HandleRewardBasedVideoLoaded() {
    loaded = true;
    log.Info("HandleRewardBasedVideoLoaded event received");
    log.Info("로드");
  }

  void HandleRewardBasedVideoRewarded(const AdService::VideoEventArgs& args) {
    isCallbackExecuted = true;
    log.Info("HandleRewardBasedVideoRewarded event received for " +
             FormatFloat(static_cast<float>(args.rewardAmount)) + " " + args.rewardType);
  }

  void HandleRewardBasedVideoClosed() {
    log.Info("HandleRewardBasedVideoClosed event received");
    Request();
    log.Info("닫힘");
    // The request attached a second copy of each handler; one of each stays.
    DetachHandlers();
  }
};

AdmobReward::AdmobReward(DataController& data, AdService& service, std::string adUnitId, std::string testDevice)
    : real_rewardID(adUnitId), data_(data), service_(service) {
  // The Inbox takes its own copy of the unit, and that copy is the one its loads use.
  inbox_ = std::make_shared<Inbox>(service, data.log(), std::move(adUnitId), std::move(testDevice));
}

void AdmobReward::Start() {
  // A failed load would leave the video offers empty until a restart: listen for it and try again.
  std::weak_ptr<Inbox> inbox = inbox_;
  // A weak pointer is enough here: the handler does not prolong the Inbox's life and does nothing
  // once it is gone. It is attached before the first request so that an early failure is caught
  // too.
  service_.Attach(AdService::VideoEvent::FailedToLoad, inbox_.get(), [inbox](const AdService::VideoEventArgs& args) {
    if (auto alive = inbox.lock()) {
      alive->loadFailed = true;
      alive->log.Warning("Rewarded ad failed to load: " + args.message);
    }
  });
  RequestRewardedAd();
}

void AdmobReward::RequestRewardedAd() { inbox_->Request(); }

bool AdmobReward::isCallbackExecuted() const { return inbox_->isCallbackExecuted; }

std::size_t AdmobReward::attachedHandlers(int event) const {
  return service_.AttachedCount(static_cast<AdService::VideoEvent>(event), inbox_.get());
}

void AdmobReward::ShowRewardedAd(AdPurpose purpose) {
  // The reward event carries no purpose, so it is noted before the video starts. It is overwritten
  // even when no video is loaded and nothing is shown.
  data_.SetAdPurpose(purpose);
  if (!service_.IsRewardedLoaded()) {
    engine().log().Info("Rewarded ad not loaded");
    return;
  }
  service_.ShowRewarded();
  engine().log().Info("버튼작동");
}

void AdmobReward::Update() {
  // exchange reads and clears in one step, so a flag raised in between is not lost. Success is
  // handled first: if both flags are up, the retry below starts from kFirstRetry again.
  if (inbox_->loaded.exchange(false)) retryDelay_ = kFirstRetry;
  if (inbox_->loadFailed.exchange(false)) {
    // The sequence gets the current delay before it is doubled. Repeated failures thus wait one,
    // two, then four times kFirstRetry, and so on up to kLongestRetry.
    StartSequence(RetryLoad(retryDelay_));
    retryDelay_ = std::min(retryDelay_ * 2, kLongestRetry);
  }
  if (!inbox_->isCallbackExecuted) return;
  // Lowered before granting, so one raised flag pays out once and not again on the next Update.
  inbox_->isCallbackExecuted = false;
  Grant();
}

void AdmobReward::Grant() {
  switch (data_.adPurpose()) {
    case AdPurpose::Recharge:
      // With its target unset a case does nothing, and as the flag is already lowered the reward
      // is not tried again later.
      if (skillss != nullptr) skillss->RechargeSkill();
      break;
    case AdPurpose::RandomBox:
      if (skillss != nullptr) skillss->SkillAd();
      break;
    case AdPurpose::ShopBonus:
      if (skillss != nullptr) skillss->GetAd();
      break;
    case AdPurpose::WelcomeBack:
      if (interfacess != nullptr) interfacess->AdStartGem();
      break;
    case AdPurpose::FoundGem:
      if (interfacess != nullptr) interfacess->AdFindGema();
      break;
    default:
      break;  // no reward goes with any other code
  }
}

Task AdmobReward::RetryLoad(double delay) {
  engine().log().Info("Trying the rewarded ad again in " + FormatFloat(static_cast<float>(delay)) + " seconds");
  co_await WaitSeconds(delay);
  // Load and not Request, because the handlers of the earlier request are still attached and would
  // be doubled.
  inbox_->Load();
}

void AdmobReward::OnDestroy() {
  inbox_->DetachHandlers();
  service_.Detach(AdService::VideoEvent::FailedToLoad, inbox_.get());
}

void AdmobReward::Expose(Inspector& inspector) {
  // The button pointers are read while Expose runs, so both links must be set by then; with a link
  // unset, PressOf gets null.
  inspector.Expose("AdmobReward", *this)
      .Link("interfacess", interfacess)
      .Link("skillss", skillss)
      .Field("real_rewardID", real_rewardID)
      .Value("isCallbackExecuted", {[this] { return std::string(isCallbackExecuted() ? "true" : "false"); },
                                    [this](std::string_view text) -> std::optional<std::string> {
                                      if (text != "true" && text != "false") return "expected true or false";
                                      // Setting true here acts like the service's reward event:
                                      // the next Update grants whatever purpose is stored.
                                      inbox_->isCallbackExecuted = text == "true";
                                      return std::nullopt;
                                    }})
      // The five video buttons; each takes no press while its offer is switched off.
      .Call("ShowRewardedAd_Recharge", PressOf(skillss ? skillss->skillRecharge : nullptr,
                                               [this] { ShowRewardedAd_Recharge(); }))
      .Call("ShowRewardedAd_Skill", PressOf(skillss ? skillss->skillFree : nullptr, [this] { ShowRewardedAd_Skill(); }))
      .Call("ShowRewardedAd_Shop", PressOf(skillss ? skillss->shopGet : nullptr, [this] { ShowRewardedAd_Shop(); }))
      .Call("ShowRewardedAd_Start", PressOf(interfacess ? interfacess->doubleOfferButton() : nullptr,
                                            [this] { ShowRewardedAd_Start(); }))
      .Call("ShowRewardedAd_Find", PressOf(interfacess ? interfacess->foundOfferButton() : nullptr, [this] { ShowRewardedAd_Find(); }))
      .Call("RequestRewardedAd", [this] { RequestRewardedAd(); });
}

}  // namespace cavetap
