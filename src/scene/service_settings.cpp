/*
 * Builds the service settings in two layers: the JSON file is read and checked in full, then
 * environment variables replace single values. The file must therefore be valid even when every
 * identifier is overridden. Any fault gives up the whole load with a message in `error`.
 */
#include "scene/service_settings.h"

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/text_file.h"

namespace cavetap {
namespace {

// An unset or empty variable leaves the file's value, so a setting cannot be blanked from the
// environment.
void Override(std::string& setting, const std::string& variable) {
  if (const char* value = std::getenv(variable.c_str()); value != nullptr && *value != '\0') setting = value;
}

}  // namespace

std::optional<ServiceSettings> ServiceSettings::Load(const std::filesystem::path& file, std::string& error,
                                                     Digest* read) {
  std::string problem;
  const auto content = ReadTextFile(file, problem);
  if (!content) {
    error = file.string() + " " + problem;
    return std::nullopt;
  }
  // The bytes are counted before they are checked, so a file rejected below is in the digest too;
  // the environment's overrides are not.
  if (read != nullptr) read->Add(*content);
  // With exceptions turned off, bad JSON comes back as a discarded value, which the check below
  // turns into a message.
  const auto json = nlohmann::json::parse(*content, nullptr, false);
  auto text = [&](const char* name) -> std::optional<std::string> {
    if (!json.is_object() || !json.contains(name) || !json[name].is_string()) return std::nullopt;
    return json[name].get<std::string>();
  };
  const auto rewarded = text("rewardedAdUnit"), banner = text("bannerAdUnit"), device = text("testDevice");
  if (json.is_discarded() || !rewarded || !banner || !device || !json.contains("products") ||
      !json["products"].is_object()) {
    error = file.string() + " needs rewardedAdUnit, bannerAdUnit, testDevice and products";
    return std::nullopt;
  }
  // Filled by position: the first three are all strings, so a changed member order would still
  // compile.
  ServiceSettings settings{*rewarded, *banner, *device, {}, {}};
  for (const auto& [pack, product] : json["products"].items()) {
    if (!product.is_string()) {
      error = file.string() + ": the product id of " + pack + " is not a text";
      return std::nullopt;
    }
    settings.products.emplace(pack, product.get<std::string>());
  }
  if (json.contains("prices")) {
    if (!json["prices"].is_object()) {
      error = file.string() + ": prices names each pack's price as a text";
      return std::nullopt;
    }
    for (const auto& [pack, price] : json["prices"].items()) {
      // Needs `products` to be filled already. A price for a pack that is not listed there fails
      // the load.
      if (!price.is_string() || !settings.products.contains(pack)) {
        error = file.string() + ": the price of " + pack + " is not a text of a pack in products";
        return std::nullopt;
      }
      settings.prices.emplace(pack, price.get<std::string>());
    }
  }
  Override(settings.rewardedAdUnit, "CAVETAP_REWARDED_AD_UNIT");
  Override(settings.bannerAdUnit, "CAVETAP_BANNER_AD_UNIT");
  Override(settings.testDevice, "CAVETAP_TEST_DEVICE");
  // Walks the packs from the file, so the environment can change a product id but not add a pack.
  // The pack "red8" reads CAVETAP_PRODUCT_RED8; the cast is needed because toupper is undefined
  // for negative values.
  for (auto& [pack, product] : settings.products) {
    std::string variable = "CAVETAP_PRODUCT_";
    for (const char c : pack) variable += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Override(product, variable);
  }
  return settings;
}

}  // namespace cavetap
