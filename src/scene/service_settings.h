// ServiceSettings: how the game is known to its outside services: the ad unit
// identifiers of the rewarded video and the banner, the test device that ad
// requests register, and the store's product id of each gem pack. They are read
// from data/services.json; each can be overridden from the environment
// (CAVETAP_REWARDED_AD_UNIT, CAVETAP_BANNER_AD_UNIT, CAVETAP_TEST_DEVICE,
// CAVETAP_PRODUCT_<PACK>, e.g. CAVETAP_PRODUCT_RED8).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/digest.h"
#include "services/purchase_service.h"

namespace cavetap {

struct ServiceSettings {
  std::string rewardedAdUnit;
  std::string bannerAdUnit;
  std::string testDevice;
  ProductCatalog products;
  // What the store lists each pack for, as the store writes it ("US$0.99"); a pack may have none.
  std::map<std::string, std::string, std::less<>> prices;

  // Reads the file, then the environment's overrides; nothing and a message if
  // the file is unusable. The bytes read are added to `read`, when given.
  static std::optional<ServiceSettings> Load(const std::filesystem::path& file, std::string& error,
                                             Digest* read = nullptr);
};

}  // namespace cavetap
