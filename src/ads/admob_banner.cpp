/*
 * Creates one bottom banner through the ad service, loads an ad into it and hides it at once,
 * leaving it to AdmobShow to bring it up. Event handlers are registered with this object's address
 * as their owner, and OnDestroy gives the same address to take them off again.
 */
#include "ads/admob_banner.h"

#include "engine/engine.h"
#include "engine/inspector.h"
#include "services/ad_service.h"

namespace cavetap {
namespace {
using Event = AdService::BannerEvent;
// OnDestroy walks this list, so an event attached in InitAd must also be named here, or its
// handler would stay behind under a dead owner.
constexpr Event kEvents[] = {Event::Loaded, Event::FailedToLoad, Event::Opening, Event::Closed,
                             Event::LeavingApplication};
}  // namespace

void AdmobBanner::Start() {
  InitAd();
  AdmobHide();
}

void AdmobBanner::InitAd() {
  service_.CreateBanner(unit_banner_ID, AdService::kMediumRectangle, AdService::BannerPosition::Bottom);
  // The handlers run on the service's thread: they only write to the log.
  Log& log = engine().log();
  // The lambdas capture the log and not this, so no member of the component is touched from the
  // other thread.
  service_.AttachBanner(Event::Loaded, this, [&log](const std::string&) { log.Info("HandleAdLoaded event received"); });
  service_.AttachBanner(Event::FailedToLoad, this, [&log](const std::string& message) {
    log.Info("HandleFailedToReceiveAd event received with message: " + message);
  });
  service_.AttachBanner(Event::Opening, this, [&log](const std::string&) { log.Info("HandleAdOpened event received"); });
  service_.AttachBanner(Event::Closed, this, [&log](const std::string&) { log.Info("HandleAdClosed event received"); });
  service_.AttachBanner(Event::LeavingApplication, this,
                        [&log](const std::string&) { log.Info("HandleAdLeavingApplication event received"); });
  service_.LoadBanner({{testDevice_}});
}

void AdmobBanner::AdmobShow() { service_.ShowBanner(); }

void AdmobBanner::AdmobHide() { service_.HideBanner(); }

void AdmobBanner::OnDestroy() {
  for (Event event : kEvents) service_.DetachBanner(event, this);
}

void AdmobBanner::Expose(Inspector& inspector) {
  inspector.Expose("AdmobBanner", *this)
      .Field("unit_banner_ID", unit_banner_ID)
      .Call("InitAd", [this] { InitAd(); })
      .Call("AdmobShow", [this] { AdmobShow(); })
      .Call("AdmobHide", [this] { AdmobHide(); });
}

}  // namespace cavetap
