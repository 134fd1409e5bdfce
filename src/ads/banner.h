// Banner: the one banner ad, a medium rectangle at the bottom of the
// screen. It is created hidden and shown only while the exit panel or the
// settings panel is open; its events are only logged.
#pragma once

#include <string>

#include "cloud/cloud_shell.h"
#include "engine/component.h"

namespace cavetap {

class AdService;

class Banner : public Component, public BannerSwitch {
 public:
  Banner(AdService& service, std::string adUnitId, std::string testDevice)
      : adUnitId(std::move(adUnitId)), service_(service), testDevice_(std::move(testDevice)) {}

  std::string adUnitId;

  // Creates and loads the banner.
  void Load();
  void Show();
  void Hide() override;

  void Start() override;
  void OnDestroy() override;
  void Expose(Inspector& inspector) override;

 private:
  AdService& service_;
  std::string testDevice_;
};

}  // namespace cavetap
