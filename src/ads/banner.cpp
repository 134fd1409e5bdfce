/*
 * Drives a single banner through the ad service: Start creates, loads and then hides it, while
 * Show and Hide pass straight on to the service. Load registers the event handlers under this
 * object's address, the key by which OnDestroy removes them.
 */
#include "ads/banner.h"

#include "engine/engine.h"
#include "engine/inspector.h"
#include "services/ad_service.h"

namespace cavetap {
namespace {
using Event = AdService::BannerEvent;
// Must match the events Load attaches, since OnDestroy detaches just these.
constexpr Event kEvents[] = {Event::Loaded, Event::FailedToLoad, Event::Opening, Event::Closed,
                             Event::LeavingApplication};
}  // namespace

void Banner::Start() {
  Load();
  Hide();
}

void Banner::Load() {
  service_.CreateBanner(adUnitId, AdService::kMediumRectangle, AdService::BannerPosition::Bottom);
  // The handlers run on the service's thread: they only write to the log.
  Log& log = engine().log();
  service_.AttachBanner(Event::Loaded, this, [&log](const std::string&) { log.Info("HandleAdLoaded event received"); });
  service_.AttachBanner(Event::FailedToLoad, this, [&log](const std::string& message) {
    log.Info("HandleFailedToReceiveAd event received with message: " + message);
  });
  service_.AttachBanner(Event::Opening, this, [&log](const std::string&) { log.Info("HandleAdOpened event received"); });
  service_.AttachBanner(Event::Closed, this, [&log](const std::string&) { log.Info("HandleAdClosed event received"); });
  service_.AttachBanner(Event::LeavingApplication, this,
                        [&log](const std::string&) { log.Info("HandleAdLeavingApplication event received"); });
  // Loading comes last, so that the banner exists and its handlers are in place when the first
  // event of this load arrives.
  service_.LoadBanner({{testDevice_}});
}

void Banner::Show() { service_.ShowBanner(); }

void Banner::Hide() { service_.HideBanner(); }

void Banner::OnDestroy() {
  for (Event event : kEvents) service_.DetachBanner(event, this);
}

void Banner::Expose(Inspector& inspector) {
  // These strings differ from the C++ names: InitAd reaches Load, for instance. Renaming a member
  // must leave them unchanged for callers that go through the inspector.
  inspector.Expose("AdmobBanner", *this)
      .Field("unit_banner_ID", adUnitId)
      .Calls(*this, {{"InitAd", &Banner::Load},
                     {"AdmobShow", &Banner::Show},
                     {"AdmobHide", &Banner::Hide}});
}

}  // namespace cavetap
